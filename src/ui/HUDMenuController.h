#pragma once
// The heads-up panel shown during play.
#include <string>

#include "platform/GameObject.h"

class HUDMenuController : public Component {
public:
    void OnShowGamePlayHUD();
    void OnShowPauseHUD();
    void OnShowMainMenuHUD();
    void ShowPauseButton();
    void HidePauseButton();
    void UpdateChargeBar(float progress, float duration);
    void HurtEffects();
    void ShowCoinBurstParticle(int amount);
    void ShowBoltBurstParticle(int amount);
    // "LEVEL", a space and the level number.
    void UpdateLevelTo(const std::string& level);
    std::string levelText;
    float chargeBarFill = 0.0f;  // the bar's target fraction
};
