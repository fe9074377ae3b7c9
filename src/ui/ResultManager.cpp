/*
 * Runs the result screen in three stages. ShowStageClearResult fades in the backdrop and title,
 * hands the run's totals to the figures panel and puts the suggestions and navigation buttons
 * away. ShowNextSteps fades the title out and brings those two in. HideResultScreen clears the
 * screen and deactivates the object later. Before fading an image or text, a stage kills the
 * tweens still running on it, so two fades never pull at one alpha.
 */
#include "ui/ResultManager.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "platform/localization/Localization.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "player/PowerUpManager.h"
#include "player/VehicleManager.h"

void ResultManager::OnEnable() {
    CancelInvoke("DeactivateResultScreen");  // shown again within a second of being hidden
    // The upgrade badges on the navigation buttons.
    if (GameManager* gm = GameManager::instance.Get()) {
        if (PowerUpManager* p = gm->powerUpManagerInstance.Get()) p->UpdateNotificationBadge();
        if (VehicleManager* v = gm->vehicleManagerInstance.Get()) v->UpdateNotificationBadge();
    }
}

void ResultManager::ShowStageClearResult(bool isStageCleared) {
    if (Image* overlay = overlayImage.Get()) {
        overlay->gameObject().SetActive(true);
        Tweens::Kill(overlay);
        // Starts from fully transparent black, so a repeated showing fades in again, and stops at
        // 0.7 so that the scene stays faintly visible.
        overlay->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
        Tweens::Fade(*overlay, 0.7f, 0.2f);
    }
    if (Text* info = resultInfoText.Get()) {
        info->gameObject().SetActive(true);
        Tweens::Kill(info);
        info->SetText(Localization::Term(isStageCleared ? "STAGE CLEARED" : "GAME OVER"));
        info->color = info->color.WithAlpha(0.0f);
        Tweens::Fade(*info, 1.0f, 0.2f);
    }
    stageCleared = isStageCleared;
    if (ResultRunFigures* figures = runFigures.Get()) {
        // The run's totals live in GameManager; without it the panel is left as it was.
        if (GameManager* gm = GameManager::instance.Get())
            figures->Show(gm->currentScore, GameManager::CurrentLevel(), gm->thisGameCoin, gm->thisGameBolt);
    }
    if (NextStepManager* steps = nextStepManagerInstance.Get()) steps->gameObject().SetActive(false);
    if (TabsButtonController* tabs = tabButtons.Get()) tabs->gameObject().SetActive(false);
}

void ResultManager::ShowNextSteps() {
    if (Text* info = resultInfoText.Get()) {
        Tweens::Kill(info);
        Tweens::Fade(*info, 0.0f, 0.2f);
    }
    if (NextStepManager* steps = nextStepManagerInstance.Get()) {
        // ShowStageClearResult switched the panel off, so it is activated before it chooses and
        // animates its suggestion.
        steps->gameObject().SetActive(true);
        steps->DecideNextSteps();
        steps->AnimateNextStep();
    }
    if (TabsButtonController* tabs = tabButtons.Get())
        tabs->ShowGameOverButtonWithDelayAndRestartButton(0.5f, false);
}

void ResultManager::HideResultScreen() {
    if (NextStepManager* steps = nextStepManagerInstance.Get()) steps->HideNextSteps();
    if (TabsButtonController* tabs = tabButtons.Get()) tabs->HideTabsButton();
    if (Image* overlay = overlayImage.Get()) {
        Tweens::Kill(overlay);
        Tweens::Fade(*overlay, 0.0f, 0.2f);
    }
    if (Text* info = resultInfoText.Get()) info->gameObject().SetActive(false);
    if (ResultRunFigures* figures = runFigures.Get()) figures->Hide();
    // One second leaves room for the 0.2 s backdrop fade and the buttons' staggered exit: with
    // four buttons the last one ends at 0.3 + 0.2 = 0.5 s.
    Invoke("DeactivateResultScreen", 1.0f, [this] { gameObject().SetActive(false); });
}

void ResultManager::OnPressNextButton() {
    SoundManager::PlayTapSFX();
    GameManager::NextLevelShouldHideBanner(true);
}

void ResultManager::OnPressBackButton() {
    GameManager::RestartGame();
}

void ResultManager::OnPressRestartButton() {
    SoundManager::PlayTapSFX();
    // PLAY AGAIN means play: the rebuilt scene starts the next run without another tap.
    if (GameSingleton* g = GameSingleton::instance.Get()) g->playAgainRequested = true;
    // Comes after the flag is set, because the flag is meant for the scene this call rebuilds.
    GameManager::RestartGame();
}

void ResultManager::OnPressVehicleButton() {
    SoundManager::PlayTapSFX();
    GameManager::ShowVehiclePage();
    // Goes at once, without the fades of HideResultScreen, as the vehicle page takes over.
    gameObject().SetActive(false);
}

void ResultManager::OnPressSettingButton() {
    SoundManager::PlayTapSFX();
    GameManager::ShowSettingMenu();
}

void ResultManager::OnPressShopButton() {
    SoundManager::PlayTapSFX();
    GameManager::ShowShopPageWithNotEnoughCoinOrBolt(false, false);
}
