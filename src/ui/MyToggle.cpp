/*
 * Ties the button's plate to the toggle's value: the starting value is applied in Start, later
 * ones arrive through the listener, and lifting or sliding off raises the plate only while the
 * value is off.
 */
#include "ui/MyToggle.h"

void MyToggle::Start() {
    MyButton::Start();
    if (!myToggle) myToggle = GetComponent<Toggle>();
    Toggle* t = myToggle.Get();
    if (!t) return;
    isToggleOn = t->isOn();
    if (isToggleOn) PressButton();
    listener_ = t->onValueChanged.AddListener([this](bool v) { OnValueChanged(v); });
}

void MyToggle::OnDestroy() {
    if (Toggle* t = myToggle.Get(); t && listener_) t->onValueChanged.RemoveListener(listener_);
}

void MyToggle::OnValueChanged(bool value) {
    isToggleOn = value;
    if (value)
        PressButton();
    else
        ReleaseButton();
}

// The toggle's value, not the finger, decides the resting look.
void MyToggle::OnPointerUp(PointerEventData&) {
    buttonPressed = false;
    if (!isToggleOn) ReleaseButton();
}

void MyToggle::OnPointerExit(PointerEventData&) {
    if (!isToggleOn) ReleaseButton();
}
