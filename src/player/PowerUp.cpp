/*
 * Moves a pickup through one life in the field and returns it for reuse by switching its object
 * off. Spawned starts a tweened slide; touching the magnet radar kills that slide and stores the
 * radar, and from then on Update does the moving. So magnetInstance decides what moves the pickup,
 * and it is cleared at each start and on collection.
 */
#include "player/PowerUp.h"

#include <cmath>
#include <cstdio>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "persistence/RecordNames.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "player/PowerUpManager.h"

// Keeps four significant digits and turns NaN or infinity into 0. For example 12.346 gives
// "12.35", while 12346 gives "1.235e+04".
std::string PowerUpNumber(float value) {
    if (!std::isfinite(value)) value = 0.0f;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(value));
    return buf;
}

int PowerUp::CurrentLevel() const {
    GameManager* gm = GameManager::instance.Get();
    PowerUpManager* manager = gm ? gm->powerUpManagerInstance.Get() : nullptr;
    return manager ? manager->GetLevelForPowerUp(powerUpType) : 0;
}

void PowerUp::OnEnable() {
    // A pickup put back into play starts free of any magnet of a past life.
    magnetInstance.Reset();
}

void PowerUp::Spawned() {
    ++spawnedCount;
    magnetInstance.Reset();
    Transform& t = transform();
    // The object is reused, so a tween left from its last life must not move it now.
    Tweens::Kill(&t);
    const Vec3 p = t.position();
    const Vec3 end(Random::Range(-5.0f, 5.0f), 0.0f, -10.0f);
    // A short hop forward, halfway toward the end column, then the slide past the player.
    Sequence drift = Tweens::NewSequence();
    // From x = 4 with an end column of -2, the hop lands at x = 1 and 2 units further up; the
    // whole drift takes 2.5 s.
    drift.Append(Tweens::Move(t, Vec3(p.x + (end.x - p.x) * 0.5f, 0.0f, p.z + 2.0f), 0.5f));
    drift.Append(Tweens::Move(t, end, 2.0f).SetEase(Ease::InQuad));
    drift.SetTarget(&t);
    Handle<GameObject> self(&gameObject());
    drift.OnComplete([self] {
        if (GameObject* g = self.Get()) g->SetActive(false);  // missed
    });
}

void PowerUp::Update() {
    GameObject* radar = magnetInstance.Get();
    if (!radar) return;
    // At 60 frames per second this is half a unit per frame, toward where the radar is now, so a
    // moving player is followed.
    transform().SetPosition(
        MoveTowards(transform().position(), radar->transform().position(), kMagnetSpeed * Time::deltaTime()));
}

void PowerUp::OnTriggerEnter(Collider& other) {
    if (other.gameObject().layer() != CONSTANTS::LAYER_MAGNET_RADAR) return;
    magnetInstance = &other.gameObject();
    Tweens::Kill(&transform());  // the pull replaces the slide
}

void PowerUp::PowerUpCollected() {
    if (!powerUpCollectSFX.empty()) {
        const int i = Random::Range(0, static_cast<int>(powerUpCollectSFX.size()));
        SoundManager::PlaySFXInArray(powerUpCollectSFX[static_cast<size_t>(i)], transform().position(), 1.0f);
    }
    if (powerUpType != PowerUpType::TwinBee)
        EventManager::TriggerEventPowerUp(GameEvents::CollectPowerUp, powerUpType);
    if (Debug::Logs(LogLevel::Debug))  // the line is built only when it is written
        Debug::LogDebug("power-up collected: " + RecordNames::PowerUp(static_cast<int>(powerUpType)) +
                        " at " + PowerUpNumber(Time::unscaledTime()) + " s");
    magnetInstance.Reset();
    CancelInvoke();
    // Also drops the slide's completion callback, which could otherwise switch the object off in
    // its next life.
    Tweens::Kill(&transform());
    gameObject().SetActive(false);
}
