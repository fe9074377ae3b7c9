#pragma once
// A yes/no dialog: yes runs the stored callback; either answer closes it.
#include <functional>

#include "platform/GameObject.h"

class ConfirmationMenuManager : public Component {
public:
    std::function<void()> callbackFct;

    void ShowMenuWithCallBack(std::function<void()> callback);
    void OnPressYesButton();
    void OnPressNoButton();
};
