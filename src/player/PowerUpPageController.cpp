/*
 * Draws the page's rows from the manager's records and carries out purchases. Awake fetches the
 * manager, and without it both drawing and buying do nothing. A purchase checks the record, takes
 * the coins, raises the level, redraws the rows and only then announces the coin change.
 */
#include "player/PowerUpPageController.h"

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/store/SaveBatch.h"
#include "platform/ui/Text.h"
#include "player/PowerUpInfo.h"
#include "player/PowerUpManager.h"

void PowerUpPageController::Awake() {
    if (GameManager* gm = GameManager::instance.Get()) powerUpManagerInstance = gm->powerUpManagerInstance;
}

void PowerUpPageController::UpdateInfo() {
    PowerUpManager* manager = powerUpManagerInstance.Get();
    if (!manager) return;
    // The index i ties a record to its widgets in the parallel lists. Each list is bounds-checked
    // by itself, so a short list or a dead handle leaves out that one widget and the rest of the
    // row is still filled.
    for (size_t i = 0; i < manager->powerUpInfoList.size(); ++i) {
        const PowerUpInfo* record = manager->powerUpInfoList[i].Get();
        if (!record) continue;
        Text* level = i < levelText.size() ? levelText[i].Get() : nullptr;
        Text* cost = i < costText.size() ? costText[i].Get() : nullptr;
        GameObject* button = i < buttonList.size() ? buttonList[i].Get() : nullptr;
        if (record->IsMaxed()) {
            if (level) level->SetText("MAX LEVEL");
            if (button) button->SetActive(false);
        } else {
            // Levels are stored from 0 and shown from 1, so a stored level of 2 reads "LEVEL 3".
            if (level) level->SetText("LEVEL " + std::to_string(record->level + 1));
            if (cost)
                cost->SetText(GameManager::CurrencyToString(static_cast<float>(record->GetUpgradeCost())));
            if (button) button->SetActive(true);  // shown again after a prestige
        }
        // Maxed rows get their effect text too, and it takes the stored level without the added 1
        // because the per-level arrays start at index 0.
        if (Text* info = i < infoText.size() ? infoText[i].Get() : nullptr)
            info->SetText(manager->GetInfoForPowerUp(record->powerUpType, record->level));
    }
}

void PowerUpPageController::OnPressUpgradeButton(PowerUpType type) {
    Purchase(type);
}

void PowerUpPageController::Purchase(PowerUpType type) {
    PowerUpManager* manager = powerUpManagerInstance.Get();
    if (!manager) return;
    const PowerUpInfo* record = manager->InfoOf(type);
    SoundManager::PlayTapSFX();
    // A maxed row has no button; a stray press on it buys nothing and costs nothing.
    if (!record || record->IsMaxed()) return;
    // Read before the upgrade, which raises the level the record's price is asked for.
    const int price = manager->GetCurrentUpgradeCost(type);
    {
        // The coins paid and the level bought reach the disk together, before the handler returns.
        SaveBatch batch;
        // A refused payment returns before the level is touched, and leaving the scope ends the
        // batch on both paths.
        if (!GameManager::ReduceCoinByShouldOfferShop(price, true)) return;
        manager->UpgradePowerUp(type);
    }
    UpdateInfo();
    // Sent after the batch has closed, so the coins and the level have both changed by then.
    EventManager::TriggerEvent(CONSTANTS::EVENT_COINS_CHANGES);
}

void PowerUpPageController::OnPressBackButtonAndroid() {
    GameManager::RestartGame();
}

void PowerUpPageController::ShowPage() {
    GameManager::ShowMenuPage(this);
}

void PowerUpPageController::HidePage() {
    SoundManager::PlayCancelSFX();
    GameManager::HideMenuPage(this);
}
