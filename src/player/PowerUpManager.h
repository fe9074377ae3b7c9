#pragma once
// Power-up levels between runs: owns the upgradable power-ups' records (their order is the
// power-up page's row order), answers level and price questions, upgrades, and deletes the
// records on prestige. The kinds' page texts come from templates of the kinds, kept
// inactive under the manager.
//
// cheapestUpgradeCost and allUpgradeMaxed are worked out when the manager starts and after
// every upgrade.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "player/PowerUpType.h"

class PowerUp;
class PowerUpInfo;

class PowerUpManager : public Component {
public:
    std::vector<Handle<PowerUpInfo>> powerUpInfoList;
    std::vector<Handle<PowerUp>> powerUpKindTemplates;
    std::vector<Handle<GameObject>> notificationBadge;  // not driven
    int cheapestUpgradeCost = 0;                        // 0 when every power-up is at the top
    bool allUpgradeMaxed = false;

    void Start() override;
    void OnDestroy() override;

    int GetLevelForPowerUp(PowerUpType type) const;
    int GetCurrentUpgradeCost(PowerUpType type) const;
    std::string GetInfoForPowerUp(PowerUpType type, int level) const;
    void UpgradePowerUp(PowerUpType type);
    void UpdateCheapestUpgradeCost();
    // Subscribed to "EventCoinChanges" and called when the result screen opens; there is no
    // badge to drive.
    void UpdateNotificationBadge() {}
    void PlayerPrestige();

    PowerUpInfo* InfoOf(PowerUpType type) const;

private:
    bool listening_ = false;
};
