#pragma once
// The player: carries the main vehicle, turns one finger into sideways steering (relative to
// where the finger went down), keeps the guns firing in play, releases the charge when the
// bar is almost full, takes hits from enemies and enemy bullets, collects power-ups, and runs
// the timed modes (invincibility with blink, shield, magnet, rapid fire) and its part of
// death and continue. Each timed mode ends by its own named delayed call (scaled time, so a
// pause holds them); re-activating one cancels and reschedules that call.
#include <array>

#include "platform/GameObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/tween/Tween.h"

class AudioSource;
class HealthBarController;
class ParticleSystem;
class Vehicle;
class VehicleManager;

enum class InputMode { Relative = 0, Track = 1 };
enum class PlayerMode { Normal = 0, Giant = 1, Rocket = 2, Magnet = 3 };

class PlayerController : public Component {
public:
    Handle<VehicleManager> vehicleManagerInstance;
    Handle<Vehicle> vehicleInstance;
    Handle<HealthBarController> healthBarInstance;
    int shieldDamage = 500;
    float shieldShootRate = 0.25f;
    Handle<GameObject> shieldObject;
    Handle<GameObject> magnetRadar;
    Handle<ParticleSystem> runningParticle, magnetParticle;
    Handle<ParticleSystem> chargingParticle, hpPickUpParticle, xpPickUpParticle;
    float movementRange = 125.0f;
    float horizontalSpeed = 4.0f;
    float minX = -7.0f, maxX = 7.0f;
    float minZ = -2.0f, maxZ = 25.0f;
    Vec2 startJoystick{0, 0};
    float initialPlayerXPos = 0.0f, initialPlayerZPos = 0.0f;
    bool isJoystickStarted = false;
    float forwardSpeed = 0.0f;
    int currentForwardSpeed = 10;
    Tween speedTween;
    bool isInvincible = false;
    bool isMagnetMode = false;
    bool isOnPowerUp = false;
    bool playerArrived = false;
    bool shouldContinueInMagnetMode = false;
    float currentEnemyBulletShootRate = 0.0f;
    Handle<AudioSource> playerAudioSource, powerUpAudioSource;
    AudioClipPtr hitSFX;
    std::array<AudioClipPtr, 3> magnetSFX;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    void UpdateSensitivity();
    void UpdateVehicle();
    void HealHP(float amount);
    void PlayXPPickUp();
    void ActivateRapidMode(float duration);
    void ActivateMagnetMode(float duration);
    void DeactivateMagnetMode();
    void DeactivateMagnetParticleFX();
    void ActivateShieldMode(float duration);
    void DeactivateShieldMode();
    void SetInvincibleFor(float duration);
    void DeactivateInvicible();
    void TurnOffInvincible() { isInvincible = false; }
    void BlinkVehicle();
    void PlayerDie();
    void PrepareToContinueGame();
    void PlayerEnter();
    void ResetJoystickStarted() { isJoystickStarted = false; }
    float GetHPPercentage() const;
    void StartShooting();
    void StopShooting();
    void StartCharging();
    void StopCharging();
    void StartRunning();
    void LerpSpeedTo(float speed);
    void RespawnAtPosition(Vec3 pos);
    void ResetPlayerPosition();
    void PlayerExitArenaWithDelay(float delay);
    void ContinueGame() {}
    // Starts the run from the menu: what the first playfield press does (PLAY AGAIN too).
    void StartRun();

private:
    bool steeredOnce_ = false;
    void DetectTap();
    void DetectTrackpad();
    void MenuPress();
    void ShowHealthBar(bool show);
    void CheckDeath();
    Vehicle* vehicle() const;
};
