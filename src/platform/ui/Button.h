#pragma once
// A clickable element: a click (press and release over the same button, without the press
// turning into a drag) runs onClick while the button is interactable. It draws nothing
// itself; its look is the Image on its object or children (and game-side press effects).
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

class Button : public Component,
               public PointerClickHandler,
               public PointerDownHandler,
               public PointerUpHandler {
public:
    bool interactable = true;
    UiEvent<> onClick;

    // Its own flag, every canvas group above, and active and enabled.
    bool IsInteractable() const;
    // Between a press on it and the release.
    bool isPressed() const { return pressed_; }

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

// The check shared by the controls: own flag, canvas groups, active and enabled.
bool IsControlInteractable(const Component& c, bool ownFlag);
