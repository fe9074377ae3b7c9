#pragma once
// An on/off control: a click flips isOn while interactable and runs onValueChanged with the
// new value. `graphic` (a check mark), when set, is shown only while on.
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

class Toggle : public Component, public PointerClickHandler {
public:
    bool interactable = true;
    Handle<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Runs onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    bool IsInteractable() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override { ShowGraphic(); }

private:
    void ShowGraphic();
    bool isOn_ = false;
};
