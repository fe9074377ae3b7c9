#pragma once
// The power-up page: one row per upgradable power-up, in the manager's record order, with
// its level ("LEVEL 3", or "MAX LEVEL" and no button at the top), its effect at that level
// and the price of the next level on its upgrade button. A purchase spends coins through
// the game controller's payment (refused without enough coins: nothing changes); the coins
// paid and the level bought are on disk together, in one save transaction, when the
// handler returns.
//
// Opened from the menu's POWER-UPS tab; its close button goes back to the menu, the back key
// (handed over by the game controller while the page is on top) restarts the game.
#include <vector>

#include "platform/GameObject.h"
#include "player/PowerUpType.h"
#include "ui/Base_UI.h"

class PowerUpManager;
class Text;

class PowerUpPageController : public Base_UI {
public:
    std::vector<Handle<Text>> levelText, infoText, costText;
    std::vector<Handle<GameObject>> buttonList;
    Handle<PowerUpManager> powerUpManagerInstance;  // taken from the game controller when created

    void Awake() override;
    void OnReadyOpenUI() override { UpdateInfo(); }

    void UpdateInfo();
    void OnPressUpgradeRapidFireButton() { Purchase(PowerUpType::RapidFire); }
    void OnPressUpgradeHealButton() { Purchase(PowerUpType::Heal); }
    void OnPressUpgradeMagnetButton() { Purchase(PowerUpType::Magnet); }
    void OnPressUpgradeShieldButton() { Purchase(PowerUpType::Shield); }
    void OnPressBackButtonAndroid();
    void OnBackKey() override { OnPressBackButtonAndroid(); }
    // The handler of a row's upgrade button by its power-up.
    void OnPressUpgradeButton(PowerUpType type);

    // Shows the page over the menu, and takes it away again (the close button).
    void ShowPage();
    void HidePage();

private:
    void Purchase(PowerUpType type);
};
