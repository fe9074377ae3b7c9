/*
 * Trades the player's progress for bolts and a higher prestige count. Awake computes the reward
 * and fills the labels; the confirm button checks the level, starts the effects and hands over to
 * StartPrestigeSequence, which saves the change, tells listeners and schedules the restart.
 * isPrestiging is set at the confirmation and not cleared here, so neither button can act again
 * before the restart.
 */
#include "meta/PrestigeScreenController.h"

#include <algorithm>
#include <cstdio>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/SaveBatch.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "player/VehiclePageController.h"
#include "ui/MasterMenuManager.h"

namespace {

VehiclePageController* VehiclePage() {
    GameManager* gm = GameManager::instance.Get();
    MasterMenuManager* menu = gm ? gm->masterMenuManagerInstance.Get() : nullptr;
    // Gives null when the menu's page is of another type, so callers check the result before use.
    return menu ? dynamic_cast<VehiclePageController*>(menu->Get_UI_Verhicle()) : nullptr;
}

std::string Multiplier(int numberOfPrestige) {
    char buf[32];
    // No prestige gives x1.0 and three give x2.5 (3 * 0.5 + 1).
    std::snprintf(buf, sizeof buf, "x%.1f", static_cast<double>(numberOfPrestige) * 0.5 + 1.0);
    return buf;
}

}  // namespace

// With a base of 100, 2 prestiges, level 25 and requirement 20, the base step is 100 * 3 = 300 and
// the 5 extra levels add 5 * 0.1 * 300 = 150, so 450. A level below the requirement adds nothing
// and takes nothing away.
int PrestigeScreenController::RewardFor(int baseReward, int numberOfPrestige, int currentLevel,
                                        int requirement) {
    const int reward = baseReward * (numberOfPrestige + 1);
    const int extraLevels = std::max(currentLevel - requirement, 0);
    // Single precision, truncated toward zero: 10 % of the base step per extra level.
    return reward + static_cast<int>(static_cast<float>(extraLevels) * 0.1f * static_cast<float>(reward));
}

bool PrestigeScreenController::allowed() const {
    return GameManager::CurrentLevel() >= levelRequirement;
}

void PrestigeScreenController::Awake() {
    const int count = GameManager::NumberOfPrestige();
    const int level = GameManager::CurrentLevel();
    // Kept in the field because the payout uses this same number, so the player receives what the
    // label showed.
    rewardBolt = RewardFor(baseRewardBolt, count, level, levelRequirement);
    if (Text* t = rewardBoltText.Get())
        t->SetText(GameManager::CurrencyToString(static_cast<float>(rewardBolt)));
    if (Text* t = prestigeInfo.Get()) t->SetText("You have prestiged " + std::to_string(count) + " times.");
    if (Text* t = prestigeRequirementText.Get()) {
        t->SetText("LEVEL " + std::to_string(levelRequirement) + " is required to Prestige");
        // At exactly the required level the label stays up.
        if (levelRequirement < level) t->gameObject().SetActive(false);
    }
    if (Text* t = currentLevelText.Get()) t->SetText("LEVEL " + std::to_string(level));
    if (Text* t = strengthText.Get())
        t->SetText("STRENGTH " + Multiplier(count) + " > " + Multiplier(count + 1));
}

void PrestigeScreenController::OnReadyOpenUI() {
    // The vehicle list is switched off while this page is open; OnPressNotToPrestige switches it
    // back on before closing.
    if (VehiclePageController* page = VehiclePage()) page->Set_Active_Layout_Scroll_Car(false);
}

void PrestigeScreenController::OnPressNotToPrestige() {
    if (isPrestiging) return;  // the sequence is under way; nothing is left to decline
    SoundManager::PlayCancelSFX();
    if (VehiclePageController* page = VehiclePage()) page->Set_Active_Layout_Scroll_Car(true);
    Close_UI();
}

void PrestigeScreenController::OnPressOkToPrestige() {
    SoundManager::PlayTapSFX();
    if (isPrestiging) return;
    // The level is read again at the press instead of relying on what Awake showed.
    if (GameManager::CurrentLevel() < levelRequirement) {
        Text* label = prestigeRequirementText.Get();
        if (!label) return;
        Transform& t = label->transform();
        // A press during an earlier shake would stop it partway and leave the label tilted, so the
        // rotation is set back to zero before the new one starts.
        Tweens::Kill(&t);
        t.SetLocalEulerAngles(Vec3(0.0f));
        Sequence s = Tweens::NewSequence();
        // The growth takes 0.1 s and the shake 1 s, so the shrink inserted at 1.1 s begins just as
        // the shake ends. A change to either length has to move that time too.
        s.Append(Tweens::Scale(t, 1.2f, 0.1f))
            .Append(Tweens::ShakeRotation(t, 1.0f, Vec3(0.0f, 0.0f, 30.0f), 10, 10.0f, true))
            .Insert(1.1f, Tweens::Scale(t, 1.0f, 0.2f));
        s.SetTarget(&t);
        return;
    }
    if (ParticleSystem* p = prestigeParticle.Get()) {
        p->gameObject().SetActive(true);
        p->Play();
    }
    if (prestigingSFX) SoundManager::PlaySFXInArray(prestigingSFX, transform().position(), 1.0f);
    // Set before the sequence starts, so a second tap or the back key during the 3 s wait cannot
    // pay twice or close the page.
    isPrestiging = true;
    StartPrestigeSequence();
}

void PrestigeScreenController::StartPrestigeSequence() {
    // The burst is only decoration: without a prefab, or if no object is created, the prestige
    // goes ahead all the same.
    if (boltBurstParticle.valid()) {
        if (GameObject* burst = Instantiate(boltBurstParticle))
            burst->transform().SetParent(&transform(), false);
    }
    if (coinBurstSFX) SoundManager::PlaySFXInArray(coinBurstSFX, transform().position(), 1.0f);
    {
        // The reward and every reset in one write: never a paid reward without the reset.
        SaveBatch batch;
        // Pays the amount from Awake, worked out with the old count and level, so the resets below
        // do not change it.
        GameManager::ExtraGems(rewardBolt);
        GameManager::ResetCoin();
        GameManager::ApplyPrestige();
    }
    // Raised after the batch's scope has closed, so listeners that read the balances find the new
    // values.
    EventManager::TriggerEvent(CONSTANTS::EVENT_COINS_CHANGES);
    EventManager::TriggerEvent(CONSTANTS::EVENT_BOLT_CHANGES);
    StartRoutine(Routine().Wait(3.0f).Do([] { GameManager::RestartGame(); }));
}
