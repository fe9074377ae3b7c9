/*
 * Drives the player through a run: Update picks input handling from the game state, a menu press
 * goes through StartRun, and in play each frame asks for fire, may release the charge and steers
 * from the first touch. Trigger contacts turn into damage on the vehicle, and CheckDeath then
 * reads its HP and calls PlayerDie. Timed modes set a flag or object and schedule a named Invoke,
 * which the next activation cancels first. Death turns the magnet off and remembers it, and
 * PrepareToContinueGame later revives the same vehicle. The vehicle, bar and effects are held by
 * handles that may be empty, so each use checks for null.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "enemies/BulletEnemy.h"
#include "enemies/Enemy.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "player/BulletKinds.h"
#include "player/HealthBarController.h"
#include "player/PlayerSound.h"
#include "player/PowerUp.h"
#include "player/SaturatingInt.h"
#include "player/Vehicle.h"
#include "player/VehicleInfo.h"
#include "player/VehicleManager.h"

namespace {

// Pick-up effects may rest on a switched-off object, so the object is activated before Play.
// PlayIf and StopIf leave the active flag alone.
void Show(const Handle<ParticleSystem>& h) {
    if (ParticleSystem* p = h.Get()) {
        p->gameObject().SetActive(true);
        p->Play();
    }
}
void PlayIf(const Handle<ParticleSystem>& h) {
    if (ParticleSystem* p = h.Get()) p->Play();
}
void StopIf(const Handle<ParticleSystem>& h) {
    if (ParticleSystem* p = h.Get()) p->Stop();
}

}  // namespace

// Resolves the handle on each call, so the result is null when there is no vehicle. Callers must
// check it and not store it across frames.
Vehicle* PlayerController::vehicle() const {
    return vehicleInstance.Get();
}

// ---------------------------------------------------------------- creation

void PlayerController::Awake() {
    isJoystickStarted = false;
    forwardSpeed = static_cast<float>(currentForwardSpeed);
    isOnPowerUp = false;
    PlayerSound::SetPlayerSource(playerAudioSource.Get());
    PlayerSound::SetPowerUpSource(powerUpAudioSource.Get());
    UpdateSensitivity();
    UpdateVehicle();
    // The field is scaled in place, so running this twice would multiply twice: 500 with a
    // multiplier of 2 becomes 1000 here, and 2000 on a second pass.
    shieldDamage = SaturatingInt(static_cast<float>(shieldDamage) * GameManager::StrengthMultiplier());
}

void PlayerController::UpdateSensitivity() {
    float s = Prefs::GetFloat(CONSTANTS::JOYSTICK_SENSITIVITY,
                              CONSTANTS::PLAYER_PREFS_DEFAULT_JOYSTICK_SENSITIVITY);
    // A stored value of 0, a negative one or garbage would stop or reverse steering.
    if (!std::isfinite(s) || s <= 0.0f) s = CONSTANTS::PLAYER_PREFS_DEFAULT_JOYSTICK_SENSITIVITY;
    // Higher sensitivity means a shorter drag for the same distance. A setting of 2 gives a range
    // of 50, so a drag of 50 moves the target by horizontalSpeed, 4 units by default. The check
    // above also keeps this from dividing by zero.
    movementRange = 100.0f / s;
}

void PlayerController::UpdateVehicle() {
    VehicleManager* manager = vehicleManagerInstance.Get();
    Vehicle* v = manager ? manager->GetMainVehicle() : nullptr;
    // Stored even when null, so a vehicle from an earlier call is not kept once the manager has
    // none to offer.
    vehicleInstance = v;
    if (!v) return;
    v->transform().SetParent(&transform(), false);
    v->transform().SetPosition(Vec3(0.0f));
    v->UpdatePreferredGunForMainPlayer(true);
    v->SetHealthBar(healthBarInstance.Get());
}

void PlayerController::Start() {
    // The bar only means something in a run; the menu shows the tank alone.
    ShowHealthBar(false);
    transform().SetPosition(Vec3(0, 0, -20));
    // Set before the drive-in has even begun, so a press during the delay or the drive already
    // starts the run. StartRun then finishes the move itself.
    playerArrived = true;
    Tweens::MoveZ(transform(), 0.0f, 1.0f).SetDelay(GameSingleton::IsRestarted() ? 0.5f : 2.0f);
}

// ---------------------------------------------------------------- per frame

void PlayerController::Update() {
    switch (GameManager::CurrentState()) {
        case GameState::MenuState:
            MenuPress();
            break;
        case GameState::PlayState:
            DetectTap();
            DetectTrackpad();
            break;
        case GameState::TutorialState:
            DetectTap();
            break;
        default:
            break;
    }
}

void PlayerController::MenuPress() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        // Fingers just lifted are skipped. One finger still resting on a UI element is enough to
        // keep the press from starting a run.
        const Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        if (Input::IsPointerOverUi(t.position)) return;
    }
    if (!Input::GetMouseButtonDown(0) || !playerArrived) return;
    StartRun();
}

void PlayerController::StartRun() {
    // Must come before the new tweens: it removes the entrance, which may still be waiting out its
    // delay, and placed later it would remove the new ones too.
    Tweens::Kill(&transform());
    // A press during the entrance cut its drive-in short; the tank still has to reach its
    // row, or it would play the whole run below the edge of the screen.
    if (const float z = transform().position().z; z < -0.001f)
        Tweens::MoveZ(transform(), 0.0f, std::clamp(-z / 20.0f, 0.1f, 0.5f));
    GameManager::StartGame();
    ShowHealthBar(true);
    Tweens::Rotate(transform(), Quat(1, 0, 0, 0), 0.1f);
    forwardSpeed = static_cast<float>(currentForwardSpeed);
}

void PlayerController::ShowHealthBar(bool show) {
    if (HealthBarController* bar = healthBarInstance.Get()) bar->gameObject().SetActive(show);
}

// Runs every frame in play and in the tutorial, so fire is requested again each time. The charge
// is read once, handed to the vehicle and then reset, so that the next frame does not release the
// same amount again.
void PlayerController::DetectTap() {
    Vehicle* v = vehicle();
    if (!v) return;
    v->StartShooting();
    const float charge = GameManager::GetCurrentCharge();
    if (charge > CONSTANTS::CHARGE_RELEASE_FRACTION) {
        EventManager::TriggerEvent(GameEvents::ReleaseFingerToReleaseSpc);
        v->ReleaseSecondaryCharge(charge);
        GameManager::ResetCharge();
    }
}

// Steering is relative: the first frame of a touch only stores the finger and tank positions, and
// later frames add the scaled drag to the stored x. Lifting the finger clears the anchor, so the
// next touch can begin anywhere without making the tank jump.
void PlayerController::DetectTrackpad() {
    if (Input::touchCount() == 0) {
        isJoystickStarted = false;
        return;
    }
    const Touch touch = Input::GetTouch(0);
    const Vec3 p = transform().position();
    float offset = 0.0f;
    if (!isJoystickStarted) {
        startJoystick = touch.position;
        isJoystickStarted = true;
        initialPlayerXPos = p.x;
        // The tank's row is z = 0: a touch that begins while it is still driving in (a quick
        // replay) steers it up to its row instead of holding it where it was.
        initialPlayerZPos = std::max(p.z, 0.0f);
    } else {
        // With a range of 50 and a speed of 4, a finger 25 to the right of its start gives an
        // offset of 2 units.
        offset = (touch.position.x - startJoystick.x) / movementRange * horizontalSpeed;
        // A real drag (not a resting finger): the game can stop teaching it.
        if (!steeredOnce_ && std::fabs(touch.position.x - startJoystick.x) > 40.0f) {
            steeredOnce_ = true;
            EventManager::TriggerEvent(GameEvents::PlayerSteered);
        }
    }
    // Only the target is clamped, the anchor stays. From x = 5 an offset of 4 asks for 9 and gets
    // 7, and the finger must come back until the offset is below 2 before the tank leaves the
    // edge.
    const float targetX = Mathf::Clamp(initialPlayerXPos + offset, minX, maxX);
    const float targetZ = Mathf::Clamp(initialPlayerZPos, minZ, maxZ);
    // Each call closes 85% of the gap in x but only 15% in z. Toward x = 4 the tank goes from 0 to
    // 3.4 and then 3.91, while a start at z = -20 climbs gently, first to -17.
    transform().SetPosition(Vec3(Mathf::Lerp(p.x, targetX, 0.85f), p.y, Mathf::Lerp(p.z, targetZ, 0.15f)));
}

// ---------------------------------------------------------------- contacts

void PlayerController::CheckDeath() {
    // Called after each hit rather than from Update. Without a vehicle there is no HP to read, so
    // nothing dies.
    Vehicle* v = vehicle();
    if (v && v->currentHP <= 0) PlayerDie();
}

void PlayerController::OnTriggerEnter(Collider& other) {
    if (GameManager::CurrentState() != GameState::PlayState) return;
    GameObject& o = other.gameObject();
    const int layer = o.layer();
    if (layer == CONSTANTS::LAYER_ENEMY || layer == CONSTANTS::LAYER_ENEMY_BOSS) {
        // Invincibility is tested inside the enemy and bullet branches rather than at the top, so
        // that power-ups can still be collected. In a ram it spares the enemy as well.
        if (isInvincible) return;
        GameManager::HurtEffects();
        Vehicle* v = vehicle();
        if (Enemy* enemy = o.GetComponent<Enemy>(); enemy && v) {
            // A ram trades the two health values.
            const int hpBefore = v->currentHP;
            if (enemy->currentHealth > 0) v->ApplyDamage(enemy->currentHealth);
            enemy->ApplyDamage(hpBefore,
                               GameManager::CurrencyToString(static_cast<float>(hpBefore) / 100.0f));
        }
        CheckDeath();
    } else if (layer == CONSTANTS::LAYER_ENEMY_BULLET) {
        if (isInvincible) return;
        GameManager::HurtEffects();
        if (BulletEnemy* bullet = o.GetComponent<BulletEnemy>()) {
            if (Vehicle* v = vehicle()) v->ApplyDamage(bullet->damage);
            bullet->AfterHitPlayer();
        }
        CheckDeath();
    } else if (layer == CONSTANTS::LAYER_POWER_UP) {
        if (PowerUp* p = o.GetComponent<PowerUp>()) {
            // Activation comes first because PowerUpCollected cancels the pickup's delayed calls
            // and switches its object off.
            p->ActivatePowerUp();
            p->PowerUpCollected();
        }
    }
}

// Repeats damage while a bullet stays in contact; the first hit comes from OnTriggerEnter. Unlike
// there, the bullet is not told about the hit.
void PlayerController::OnTriggerStay(Collider& other) {
    if (other.gameObject().layer() != CONSTANTS::LAYER_ENEMY_BULLET) return;
    if (GameManager::CurrentState() != GameState::PlayState || isInvincible) return;
    BulletEnemy* bullet = other.gameObject().GetComponent<BulletEnemy>();
    if (!bullet) return;
    // One accumulator serves every bullet in contact.
    currentEnemyBulletShootRate += Time::deltaTime();
    if (currentEnemyBulletShootRate < bullet->shootRate) return;
    currentEnemyBulletShootRate = 0.0f;
    GameManager::HurtEffects();
    if (Vehicle* v = vehicle()) v->ApplyDamage(bullet->damage);
    CheckDeath();
}

// ---------------------------------------------------------------- pick-ups and modes

void PlayerController::HealHP(float amount) {
    if (Vehicle* v = vehicle()) v->HealHP(amount);
    Show(hpPickUpParticle);
}

void PlayerController::PlayXPPickUp() {
    Show(xpPickUpParticle);
}

void PlayerController::ActivateRapidMode(float duration) {
    if (Vehicle* v = vehicle()) v->ActivateRapidMode(duration);
}

// Cancelling the old timer makes a second pickup restart the full time: with a duration of 10 s,
// one taken after 6 s ends the mode at 16 s, not at 10 s. The three clips are the start sound, the
// loop and the end sound. The radar object is what pickups react to in PowerUp::OnTriggerEnter.
void PlayerController::ActivateMagnetMode(float duration) {
    CancelInvoke("DeactivateMagnetMode");
    PlayerSound::PlayAt(magnetSFX[0], transform().position(), 0.5f);
    PlayerSound::PlayPowerUpLoop(magnetSFX[1], 0.5f);
    isMagnetMode = true;
    isOnPowerUp = true;
    if (GameObject* radar = magnetRadar.Get()) radar->SetActive(true);
    PlayIf(magnetParticle);
    Invoke("DeactivateMagnetMode", duration, [this] { DeactivateMagnetMode(); });
}

// Reached from the timer and from PlayerDie. It does not cancel the timer, so an early caller must
// do that first or the end sound plays again later.
void PlayerController::DeactivateMagnetMode() {
    isMagnetMode = false;
    isOnPowerUp = false;
    if (GameObject* radar = magnetRadar.Get()) radar->SetActive(false);
    StopIf(magnetParticle);
    PlayerSound::StopPowerUpLoop();
    PlayerSound::PlayAt(magnetSFX[2], transform().position(), 0.5f);
}

// Stops the visual only; the mode, the radar, the loop sound and the timer carry on.
void PlayerController::DeactivateMagnetParticleFX() {
    StopIf(magnetParticle);
}

void PlayerController::ActivateShieldMode(float duration) {
    CancelInvoke("DeactivateShieldMode");
    // Removes both a running blink and a pending one, so a renewed shield does not start with the
    // warning of the previous one.
    if (Vehicle* v = vehicle()) v->StopBlinking();
    CancelInvoke("BlinkVehicle");
    isInvincible = true;
    GameObject* shield = shieldObject.Get();
    if (shield) {
        shield->SetActive(true);
        shield->transform().SetLocalScale(Vec3(0.0f));
        if (auto* ball = shield->GetComponent<BulletShieldBall>()) {
            const Vehicle* v = vehicle();
            const float attack = static_cast<float>(v ? v->attackLevel() : 0);
            // Each attack level adds a tenth of the base: at level 5 with a base of 500 this is
            // 1.5 * 500 = 750. Without a vehicle the base is used as it is.
            ball->SetDamageAmount(SaturatingInt((attack * 0.1f + 1.0f) * static_cast<float>(shieldDamage)));
            ball->shootRate = shieldShootRate;
        }
        Tweens::Scale(shield->transform(), 1.0f, 0.5f);
    }
    // The blink warns of the end, and the last half second is left for the shrink. For 10 s,
    // blinking starts at 8 s, the shrink at 9.5 s, and the shield object is off at 10 s. The
    // duration should therefore be at least 2 s.
    Invoke("BlinkVehicle", duration - 2.0f, [this] { BlinkVehicle(); });
    Invoke("DeactivateShieldMode", duration - 0.5f, [this] { DeactivateShieldMode(); });
}

void PlayerController::DeactivateShieldMode() {
    GameObject* shield = shieldObject.Get();
    if (!shield) return;
    // Stops a growth still under way, which would otherwise compete with the shrink over the same
    // scale.
    Tweens::Kill(&shield->transform());
    // The callback runs half a second later, when the shield object may be gone, so it holds a
    // handle and not a pointer.
    Handle<GameObject> h(shield);
    Tweens::Scale(shield->transform(), 0.0f, 0.5f).OnComplete([h] {
        if (GameObject* g = h.Get()) g->SetActive(false);
    });
}

// The latest call decides the end, even if it is shorter: 3 s requested 2 s into an earlier call
// ends 5 s after that one began. The name given to Invoke must match the CancelInvoke string
// exactly, odd spelling included, or the old timer would survive.
void PlayerController::SetInvincibleFor(float duration) {
    CancelInvoke("DeactivateInvicible");
    isInvincible = true;
    if (Vehicle* v = vehicle()) {
        v->StopBlinking();
        v->BlinkVehicle();
    }
    Invoke("DeactivateInvicible", duration, [this] { DeactivateInvicible(); });
}

void PlayerController::DeactivateInvicible() {
    if (Vehicle* v = vehicle()) v->StopBlinking();
    isInvincible = false;
}

void PlayerController::BlinkVehicle() {
    if (Vehicle* v = vehicle()) v->BlinkVehicle();
}

// ---------------------------------------------------------------- death and continue

void PlayerController::PlayerDie() {
    PlayerSound::StopPlayerLoop();
    Vehicle* v = vehicle();
    if (v) {
        v->StopShooting();
        v->StopReleasingSecondaryCharge();
    }
    const Vec3 at = transform().position();
    PlayerSound::PlayAt(hitSFX, at, 1.0f);
    // Spawned at the position read above, before DestroyVehicle is called on the vehicle that
    // holds the template.
    if (v && v->explodeParticleTemplate.valid())
        Instantiate(v->explodeParticleTemplate, at, Quat(1, 0, 0, 0));
    if (v) v->DestroyVehicle();
    GameManager::SetGameOver();
    if (isMagnetMode) {
        // Every other pending mode timer goes too.
        CancelInvoke();
        StopIf(magnetParticle);
        DeactivateMagnetMode();
        // Set after the mode is switched off, since isMagnetMode no longer tells that the magnet
        // was running at death.
        shouldContinueInMagnetMode = true;
    }
    StopIf(runningParticle);
}

// The vehicle is revived before SetInvincibleFor makes it blink. The magnet flag is cleared only
// after ContinueTotal is raised, so a listener called during the event can still read it.
void PlayerController::PrepareToContinueGame() {
    transform().SetPosition(Vec3(0.0f));
    if (Vehicle* v = vehicle()) v->RessurectVehicle();
    EventManager::TriggerEvent(GameEvents::ContinueTotal);
    shouldContinueInMagnetMode = false;
    SetInvincibleFor(3.0f);
    forwardSpeed = static_cast<float>(currentForwardSpeed);
}

void PlayerController::PlayerEnter() {
    Tweens::MoveZ(transform(), 0.0f, 1.0f);
}

// ---------------------------------------------------------------- small operations

float PlayerController::GetHPPercentage() const {
    const HealthBarController* bar = healthBarInstance.Get();
    return bar ? bar->FillAmount() : 1.0f;
}

void PlayerController::StartShooting() {
    if (Vehicle* v = vehicle()) v->StartShooting();
}
void PlayerController::StopShooting() {
    if (Vehicle* v = vehicle()) v->StopShooting();
}
void PlayerController::StartCharging() {
    PlayIf(chargingParticle);
}
void PlayerController::StopCharging() {
    StopIf(chargingParticle);
}

void PlayerController::StartRunning() {
    isInvincible = false;
    isOnPowerUp = false;
    forwardSpeed = static_cast<float>(currentForwardSpeed);
}

void PlayerController::LerpSpeedTo(float speed) {
    // Two live tweens would both write forwardSpeed, so the old one goes first. The new one
    // targets this component and not the transform, which keeps it apart from the movement tweens
    // that StartRun kills.
    speedTween.Kill();
    speedTween =
        Tweens::To([this] { return forwardSpeed; }, [this](float v) { forwardSpeed = v; }, speed, 1.0f)
            .SetTarget(this);
}

void PlayerController::RespawnAtPosition(Vec3 pos) {
    transform().SetPosition(pos);
}

void PlayerController::ResetPlayerPosition() {
    Tweens::Move(transform(), Vec3(0.0f), 0.5f);
}

// After the delay the tank drives off to z = 40 in one second, then jumps to z = -20, the entrance
// spot used in Start, from where PlayerEnter can bring it back to its row.
void PlayerController::PlayerExitArenaWithDelay(float delay) {
    StopShooting();
    Handle<PlayerController> self(this);
    Tweens::MoveZ(transform(), 40.0f, 1.0f).SetDelay(delay).OnComplete([self] {
        if (PlayerController* p = self.Get()) p->transform().SetPosition(Vec3(0, 0, -20));
    });
}
