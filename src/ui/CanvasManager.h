#pragma once
// Screen switching on the UI canvas: main menu, HUD, pause, continue and result panels.
// For now it forwards to the HUD and shows or hides the panel objects; the panel motion
// comes with the screens work. The counters record what was asked (tests, summary).
#include "platform/GameObject.h"
#include "ui/HUDMenuController.h"

class CanvasManager : public Component {
public:
    Handle<HUDMenuController> hudMenuInstance;
    Handle<GameObject> mainMenuObject;
    Handle<GameObject> pauseMenuObject;
    Handle<GameObject> continuePanel;
    Handle<GameObject> resultPanel;
    Handle<GameObject> bossOverlay;

    void ShowMainMenu(bool shouldShow);
    void ShowGamePlayHUD();
    void ShowPauseMenu();
    void HidePauseMenu();
    void HidePauseButton();
    void UpdateChargeBar(float progress, float duration);
    void ShowContinue();
    void HideContinueWithPauseButton(bool showPauseButton);
    void ShowResultWithStageClear(bool isStageCleared);
    void ShowNextSteps();
    void HideResultScreen();
    void WarnBossWave();

    int continueShownCount = 0;
    int resultShownCount = 0;
    int nextStepsShownCount = 0;
    bool lastResultStageCleared = false;
};
