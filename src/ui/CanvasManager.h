#pragma once
// The switchboard of the UI canvas that the game controller talks to: it shows and hides the
// main menu, the gameplay HUD, the pause menu, the continue and result screens and the
// boss-incoming overlay, and passes charge-bar updates to the HUD. The continue panel slides
// in from below and out again; it is active only between ShowContinue and the end of its
// slide-out.
#include "platform/GameObject.h"
#include "ui/BossIncomingOverlayController.h"
#include "ui/ContinueMenuManager.h"
#include "ui/HUDMenuController.h"
#include "ui/MainMenuController.h"
#include "ui/PauseMenuController.h"
#include "ui/ResultManager.h"

class CanvasManager : public Component {
public:
    Handle<MainMenuController> mainMenuInstance;
    Handle<HUDMenuController> hudMenuInstance;
    Handle<PauseMenuController> pauseMenuInstance;
    Handle<ContinueMenuManager> continueMenuInstance;
    Handle<ResultManager> resultManagerInstance;
    Handle<BossIncomingOverlayController> bossIncomingInstance;

    void ShowMainMenu(bool shouldShow);
    void ShowGamePlayHUD();
    void ShowPauseMenu();
    void HidePauseMenu();
    void HidePauseButton();
    void UpdateChargeBar(float progress, float duration);
    void ShowContinue();
    void HideContinueWithPauseButton(bool showPauseButton);
    void HideContinueAndShowResult();
    void ShowResultWithStageClear(bool isStageCleared);
    void ShowNextSteps();
    void HideResultScreen();
    void WarnBossWave();

    // What was shown this scene load (diagnostics and flow tests).
    int continueShownCount = 0;
    int resultShownCount = 0;
    int nextStepsShownCount = 0;
    bool lastResultStageCleared = false;

private:
    void SlideContinueOut(std::function<void()> arrived);
};
