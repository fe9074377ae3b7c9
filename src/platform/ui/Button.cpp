/*
 * Runs a button's click event and tracks its pressed state, both gated by one interactability
 * check.
 */
#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"

bool IsControlInteractable(const Component& c, bool ownFlag) {
    return ownFlag && c.isActiveAndEnabled() && CanvasGroupStateOf(c.gameObject()).interactable;
}

bool Button::IsInteractable() const {
    return IsControlInteractable(*this, interactable);
}

void Button::OnPointerClick(PointerEventData&) {
    // Checked again at click time, so a button made non-interactable after the press does not
    // fire.
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
}
void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}
