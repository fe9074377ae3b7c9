#pragma once
// A toggle with the pressed look: it stays pressed while the toggle is on. Pointer down
// presses; the toggle's value decides whether it comes back up.
#include "platform/ui/Toggle.h"
#include "ui/MyButton.h"

class MyToggle : public MyButton {
public:
    Handle<Toggle> myToggle;
    bool isToggleOn = false;

    void Start() override;
    void OnDestroy() override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnValueChanged(bool value);

private:
    int listener_ = 0;
};
