#pragma once
// The main menu: its tab buttons pop in when it is shown; when hidden they pop out and the
// menu object goes away 0.5 s later.
#include "platform/GameObject.h"
#include "ui/TabsButtonController.h"

class MainMenuController : public Component {
public:
    Handle<TabsButtonController> tabButtonInstance;
    bool isChinese = false;

    void ShowMainMenuWithDelay(float delay);
    void HideMainMenu();
    void OnPressVehicleButton();
    void OnPressPowerUpButton();
};
