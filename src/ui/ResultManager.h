#pragma once
// The result screen: a dark backdrop with "GAME OVER" (or "STAGE CLEARED"), which gives way
// after a second to the next-step suggestions and the navigation buttons.
#include "ui/ResultRunFigures.h"
#include "meta/NextStepManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/TabsButtonController.h"

class ResultManager : public Component {
public:
    Handle<Image> overlayImage;
    Handle<Text> resultInfoText;
    bool stageCleared = false;
    Handle<NextStepManager> nextStepManagerInstance;  // on the next-step panel
    Handle<TabsButtonController> tabButtons;
    Handle<ResultRunFigures> runFigures;  // score, level, coins and bolts of the run

    void OnEnable() override;
    void ShowStageClearResult(bool isStageCleared);
    void ShowNextSteps();
    void HideResultScreen();
    static bool ShouldShowShareButton() { return true; }

    void OnPressNextButton();
    void OnPressBackButton();
    void OnPressRestartButton();
    void OnPressVehicleButton();
    void OnPressSettingButton();
    void OnPressShopButton();
};
