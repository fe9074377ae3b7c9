#pragma once
// The heads-up panel shown during play: level label, charge bar (with its glow and sound when
// full), pause button, hurt flash, frost overlay and the coin and bolt bursts of mission
// rewards. It is driven entirely from outside (game controller, canvas manager); it has no
// per-frame logic. Effects that must play while time is frozen run on unscaled time.
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class HUDMenuController : public Component {
public:
    Handle<Text> levelText;
    Handle<Button> pauseButton;
    Handle<Image> chargeBarImage;
    Handle<Image> chargeBarGlowImage;
    Color originalChargeBarColor = Color::White();
    bool chargeBarFull = false;
    AudioClipPtr chargeBarFullSFX;
    Handle<Image> hurtImage;
    Handle<Image> freezeImage;
    Handle<ParticleSystem> coinBurstParticle;
    Handle<Text> coinBurstText;
    Handle<GameObject> coinBurstObject;
    Handle<ParticleSystem> boltBurstParticle;
    Handle<Text> boltBurstText;
    Handle<GameObject> boltBurstObject;
    AudioClipPtr coinBurstSFX;
    Handle<Image> tutorialOverlay;
    Tween slowDownTween;

    float chargeBarFill = 0.0f;  // the fraction last asked for (diagnostics)

    void Awake() override;
    void Start() override;

    void OnShowGamePlayHUD();
    void OnShowPauseHUD();
    void OnShowMainMenuHUD() {}
    void ShowPauseButton();
    void HidePauseButton();
    void UpdateChargeBar(float progress, float duration);
    void UpdateLevelTo(const std::string& levelInfo);
    void HurtEffects();
    void FreezeEffects();
    void NormalEffects();
    void ShowCoinBurstParticle(int amount);
    void ShowBoltBurstParticle(int amount);
    void ReleaseFingerTriggered();

private:
    std::string levelLine_;  // the level label's text, put together in place
    void Burst(ParticleSystem* particle, Text* text, GameObject* object, int amount);
    Tween FadePauseButton(float alpha);
    float glowAlpha_ = 1.0f;  // the glow's alpha as built
};
