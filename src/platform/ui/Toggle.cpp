/*
 * Holds an on/off state that clicks flip, updating the graphic before listeners hear of it.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Button.h"

void Toggle::SetIsOn(bool on) {
    // Setting the current value again does nothing, so listeners hear only real changes.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

bool Toggle::IsInteractable() const {
    return IsControlInteractable(*this, interactable);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}
