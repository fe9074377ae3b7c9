#include "ui/Base_UI.h"

#include <vector>

#include "audio/SoundController.h"

namespace {
// Every page that has been opened or started, for the back key; dead ones drop out when
// the list is next looked at. A handful of entries, read only when the back key is released.
std::vector<Handle<Base_UI>>& Pages() {
    static std::vector<Handle<Base_UI>> pages;
    return pages;
}
uint64_t lastOpened = 0;
}  // namespace

void Base_UI::NoteOpened() {
    std::vector<Handle<Base_UI>>& pages = Pages();
    std::erase_if(pages, [this](const Handle<Base_UI>& h) { return !h.IsAlive() || h.Get() == this; });
    pages.emplace_back(this);
}

Base_UI* Base_UI::TopOpenPage() {
    std::vector<Handle<Base_UI>>& pages = Pages();
    std::erase_if(pages, [](const Handle<Base_UI>& h) { return !h.IsAlive(); });
    Base_UI* top = nullptr;
    for (const Handle<Base_UI>& h : pages) {
        Base_UI* page = h.Get();
        if (!page->gameObject().activeInHierarchy() || !page->enabled()) continue;
        if (!top || page->openedOrder_ >= top->openedOrder_) top = page;
    }
    return top;
}

void Base_UI::Open_UI() {
    openedOrder_ = ++lastOpened;
    NoteOpened();
    isUIOpening = false;
    gameObject().SetActive(true);
    if (isStart && !isUIOpening) {
        isUIOpening = true;
        OnReadyOpenUI();
    }
}

void Base_UI::Start() {
    if (openedOrder_ == 0) NoteOpened();  // shown by activation alone
    isStart = true;
    OnReadyStart();
    OnThemeChange();
}

void Base_UI::OnReadyStart() {
    if (!isUIOpening) {
        isUIOpening = true;
        OnReadyOpenUI();
    }
}

void Base_UI::Close_UI() {
    Perpare_Before_Close_UI();
    gameObject().SetActive(false);
}

void Base_UI::_Btn_Close_OnClick() {
    SoundController::PlaySound(SoundType::Click);
    Close_UI();
}
