#pragma once
// The main menu: its tab buttons pop in when it is shown; when hidden they pop out and the
// menu object goes away 0.5 s later.
#include "platform/GameObject.h"
#include "ui/Base_UI.h"
#include "ui/TabsButtonController.h"

class MainMenuController : public Component {
public:
    Handle<TabsButtonController> tabButtonInstance;
    bool isChinese = false;
    Handle<Base_UI> powerUpPage;  // opened by the POWER-UPS tab

    void ShowMainMenuWithDelay(float delay);
    void HideMainMenu();
    void OnPressVehicleButton();
    void OnPressPowerUpButton();
};
