#pragma once
// The page base of the full-screen menu pages (idle income, prestige, settings, vehicles).
// A page is open while its object is active. OnReadyOpenUI runs exactly once per opening:
// the first opening runs it from the page's first frame (a page's first frame comes after
// its creation, when its references are ready), every later one from Open_UI.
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
};
