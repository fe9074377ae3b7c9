#pragma once
// Runs its action the moment the finger goes down on the element, not on release. The
// continue button uses it: the countdown takes a second off for every press, so a press in
// the last second must stop the countdown in that same frame, before it can run out.
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

class ButtonDownTrigger : public Component, public PointerDownHandler {
public:
    bool interactable = true;
    UiEvent<> onDown;
    void OnPointerDown(PointerEventData&) override {
        if (interactable) onDown.Invoke();
    }
};
