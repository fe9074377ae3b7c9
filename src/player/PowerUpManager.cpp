/*
 * Answers questions about levels and prices by scanning the record list, where a type without a
 * record reads as level 0 and price 0. UpgradePowerUp raises and saves the level, then refreshes
 * the cached cheapest price. It checks neither coins nor the top level, so the caller has to do
 * both first.
 */
#include "player/PowerUpManager.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "player/PowerUp.h"
#include "player/PowerUpInfo.h"

void PowerUpManager::Start() {
    UpdateCheapestUpgradeCost();
    if (EventManager::instance()) {
        EventManager::StartListening(CONSTANTS::EVENT_COINS_CHANGES,
                                     EventListener::Of(this, &PowerUpManager::UpdateNotificationBadge));
        listening_ = true;
    }
}

void PowerUpManager::OnDestroy() {
    // Unsubscribes only if Start subscribed and the event manager still exists, since it can be
    // gone before this component.
    if (!listening_ || !EventManager::eventManager) return;
    EventManager::StopListening(CONSTANTS::EVENT_COINS_CHANGES,
                                EventListener::Of(this, &PowerUpManager::UpdateNotificationBadge));
}

PowerUpInfo* PowerUpManager::InfoOf(PowerUpType type) const {
    // Dead handles are skipped and the first record of the type wins, whereas the template search
    // in GetInfoForPowerUp runs from the back.
    for (const auto& h : powerUpInfoList)
        if (PowerUpInfo* info = h.Get(); info && info->powerUpType == type) return info;
    return nullptr;
}

int PowerUpManager::GetLevelForPowerUp(PowerUpType type) const {
    const PowerUpInfo* info = InfoOf(type);
    return info ? info->level : 0;
}

int PowerUpManager::GetCurrentUpgradeCost(PowerUpType type) const {
    const PowerUpInfo* info = InfoOf(type);
    return info ? info->GetUpgradeCost() : 0;
}

std::string PowerUpManager::GetInfoForPowerUp(PowerUpType type, int level) const {
    // The last template of the type answers.
    for (auto it = powerUpKindTemplates.rbegin(); it != powerUpKindTemplates.rend(); ++it)
        if (PowerUp* p = it->Get(); p && p->powerUpType == type) return p->GetPowerUpInfoForLevel(level);
    return {};
}

void PowerUpManager::UpgradePowerUp(PowerUpType type) {
    for (const auto& h : powerUpInfoList) {
        PowerUpInfo* info = h.Get();
        if (!info || info->powerUpType != type) continue;
        // The level is raised before the save so that the record stores the new one.
        ++info->level;
        info->SaveProgress();
    }
    UpdateCheapestUpgradeCost();
}

void PowerUpManager::UpdateCheapestUpgradeCost() {
    // Zero doubles as "no price yet", so the first open record sets the price and later ones only
    // lower it: 300, 100, 200 leaves 300, then 100, then 100. With no open record it stays 0 and
    // allUpgradeMaxed stays true.
    cheapestUpgradeCost = 0;
    allUpgradeMaxed = true;
    for (const auto& h : powerUpInfoList) {
        const PowerUpInfo* info = h.Get();
        if (!info || info->IsMaxed()) continue;
        const int price = info->GetUpgradeCost();
        if (cheapestUpgradeCost == 0 || price < cheapestUpgradeCost) cheapestUpgradeCost = price;
        allUpgradeMaxed = false;
    }
}

void PowerUpManager::PlayerPrestige() {
    for (const auto& h : powerUpInfoList)
        if (PowerUpInfo* info = h.Get()) info->ResetProgress();
}
