#pragma once
// The heads-up panel shown during play.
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
    float chargeBarFill = 0.0f;  // the bar's target fraction
};
