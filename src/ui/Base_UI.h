#pragma once
// The page base of the full-screen menu pages (idle income, prestige, settings, vehicles).
// A page is open while its object is active. OnReadyOpenUI runs exactly once per opening:
// the first opening runs it from the page's first frame (a page's first frame comes after
// its creation, when its references are ready), every later one from Open_UI.
//
// The back key (Escape, a phone's back) belongs to the page on top: the open page opened
// last. The game controller hands it to TopOpenPage()->OnBackKey() before anything else, so
// the back key closes a page and only the bare menu quits. A page's OnBackKey does what its
// own close or back button does.
#include <cstdint>
#include <functional>

#include "platform/GameObject.h"

class Base_UI : public Component {
public:
    bool isUIOpening = false;
    bool isStart = false;

    virtual void OnThemeChange() {}
    virtual void OnReadyOpenUI() {}
    virtual void Perpare_Before_Close_UI() {}
    virtual void Open_UI(std::function<void()> actionClose) { (void)actionClose; }
    void Start() override;  // the first-frame step
    virtual void Open_UI();
    virtual void _Btn_Close_OnClick();

    void OnReadyStart();
    void Close_UI();

    // What the back key does while this page is on top; by default the close button.
    virtual void OnBackKey() { _Btn_Close_OnClick(); }
    // The open page (active in the hierarchy) opened last, or nullptr when none is open.
    static Base_UI* TopOpenPage();

private:
    void NoteOpened();
    uint64_t openedOrder_ = 0;  // when it was last opened; 0 = shown without Open_UI
};
