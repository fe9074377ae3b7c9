/*
 * Turns single calls into the right order of steps on the screens, each reached through a handle
 * that is checked before use, so an unset screen is skipped. Activation comes before the call that
 * animates or fills a screen. The continue panel is moved here by tweens on its RectTransform, and
 * SlideContinueOut takes a callback so that the result screen can wait for the slide to end. The
 * counters and lastResultStageCleared record requests, whether or not a screen was there to show
 * them.
 */
#include "ui/CanvasManager.h"

#include "audio/SoundManager.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"

void CanvasManager::ShowMainMenu(bool shouldShow) {
    MainMenuController* menu = mainMenuInstance.Get();
    if (shouldShow) {
        if (menu) {
            menu->gameObject().SetActive(true);
            menu->ShowMainMenuWithDelay(0.0f);
        }
        if (HUDMenuController* hud = hudMenuInstance.Get()) hud->OnShowMainMenuHUD();
    } else if (menu) {
        // The menu object is not deactivated here; its own HideMainMenu takes care of the hiding.
        menu->HideMainMenu();
    }
}

void CanvasManager::ShowGamePlayHUD() {
    if (HUDMenuController* hud = hudMenuInstance.Get()) hud->OnShowGamePlayHUD();
}

void CanvasManager::ShowPauseMenu() {
    if (HUDMenuController* hud = hudMenuInstance.Get()) hud->OnShowPauseHUD();
    if (PauseMenuController* pause = pauseMenuInstance.Get()) pause->gameObject().SetActive(true);
}

void CanvasManager::HidePauseMenu() {
    if (HUDMenuController* hud = hudMenuInstance.Get()) hud->OnShowGamePlayHUD();
    if (PauseMenuController* pause = pauseMenuInstance.Get()) pause->HidePauseMenu();
}

void CanvasManager::HidePauseButton() {
    if (HUDMenuController* hud = hudMenuInstance.Get()) hud->HidePauseButton();
}

void CanvasManager::UpdateChargeBar(float progress, float duration) {
    if (HUDMenuController* hud = hudMenuInstance.Get()) hud->UpdateChargeBar(progress, duration);
}

void CanvasManager::ShowContinue() {
    ++continueShownCount;
    HidePauseButton();
    ContinueMenuManager* panel = continueMenuInstance.Get();
    if (!panel) return;
    panel->gameObject().SetActive(true);
    if (RectTransform* rect = panel->GetComponent<RectTransform>()) {
        // Stops a slide-out still under way, which would otherwise pull the panel down again and
        // deactivate it.
        Tweens::Kill(rect);
        // Each entrance starts from y = -1000, wherever the last slide stopped; OutBack carries
        // the panel a little past 0 before it settles.
        rect->SetAnchoredPosition(Vec2(0.0f, -1000.0f));
        Tweens::AnchorPosY(*rect, 0.0f, 0.3f).SetEase(Ease::OutBack);
    }
}

// Runs the callback at once when there is nothing to slide (no panel, no RectTransform, or a panel
// already inactive), otherwise after the 0.2 s slide. A caller can therefore hang its next step on
// it without checking for the panel. An empty callback is allowed.
void CanvasManager::SlideContinueOut(std::function<void()> arrived) {
    ContinueMenuManager* panel = continueMenuInstance.Get();
    if (!panel) {
        if (arrived) arrived();
        return;
    }
    RectTransform* rect = panel->GetComponent<RectTransform>();
    if (!rect || !panel->gameObject().activeSelf()) {
        panel->gameObject().SetActive(false);
        if (arrived) arrived();
        return;
    }
    Tweens::Kill(rect);
    Tweens::AnchorPosY(*rect, -1000.0f, 0.2f).SetEase(Ease::InBack).OnComplete([panel, arrived] {
        panel->gameObject().SetActive(false);
        if (arrived) arrived();
    });
}

void CanvasManager::HideContinueWithPauseButton(bool showPauseButton) {
    // Nothing waits for this slide, so the pause button starts to fade in while the panel is still
    // moving.
    SlideContinueOut(nullptr);
    if (showPauseButton)
        if (HUDMenuController* hud = hudMenuInstance.Get()) hud->ShowPauseButton();
}

void CanvasManager::HideContinueAndShowResult() {
    SoundManager::PlayTapSFX();
    // The result, shown as not cleared, waits until the panel has left, so the two screens do not
    // overlap.
    SlideContinueOut([this] { ShowResultWithStageClear(false); });
}

void CanvasManager::ShowResultWithStageClear(bool isStageCleared) {
    ++resultShownCount;
    lastResultStageCleared = isStageCleared;
    if (ResultManager* result = resultManagerInstance.Get()) {
        result->gameObject().SetActive(true);
        result->ShowStageClearResult(isStageCleared);
    }
    HidePauseButton();
}

void CanvasManager::ShowNextSteps() {
    ++nextStepsShownCount;
    if (ResultManager* result = resultManagerInstance.Get()) result->ShowNextSteps();
}

void CanvasManager::HideResultScreen() {
    if (ResultManager* result = resultManagerInstance.Get()) result->HideResultScreen();
}

void CanvasManager::WarnBossWave() {
    BossIncomingOverlayController* boss = bossIncomingInstance.Get();
    if (!boss) return;
    // Activated first: OnEnable refreshes the level label, and the blinking needs the group and
    // resting alpha that Awake stores.
    boss->gameObject().SetActive(true);
    boss->StartBlinkingTexts();
}
