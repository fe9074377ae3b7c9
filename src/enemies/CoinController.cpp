#include "enemies/CoinController.h"

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "enemies/CoinDropTween.h"
#include "enemies/GemController.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace {
// Uniform in [lo, hi).
float Between(float lo, float hi) {
    return lo + (hi - lo) * Random::Source().NextFloat01();
}
}  // namespace

void CoinController::Awake() {
    isTaken = false;
}  // every collider here is a trigger already

void CoinController::OnEnable() {
    isTaken = false;
    // A pickup put back into play starts free of any magnet of a past life.
    magnetInstance.Reset();
}

void CoinController::Spawned() {
    ++spawnedCount;
    Tweens::Kill(&gameObject());
    Transform& t = transform();
    // Drawn in turn, never as two arguments of one call: compilers evaluate those in different
    // orders, and the same seed must give the same run on every platform.
    const float endX = Between(-8.0f, 8.0f);
    const Vec3 end(endX, 0.0f, static_cast<float>(Random::Range(-9, -7)));

    const float spin = Between(1.0f, 3.0f);
    const Vec3 p = t.position();
    const Vec3 pop(p.x + (end.x - p.x) * 0.5f, 0.0f, p.z + static_cast<float>(Random::Range(2, 4)));
    const float slide = Between(2.0f, 3.0f);
    // Spins while it pops up and slides down past the player; missed at the end of the slide.
    CoinDropTween::Start(t, pop, end, spin, slide).OnComplete([this] {
        Tweens::Kill(&gameObject());
        gameObject().SetActive(false);
    });
}

void CoinController::ShowUpWithDelay(float delay) {
    Tweens::Scale(transform(), 1.0f, 0.3f).SetDelay(delay);
}

void CoinController::Update() {
    if (isTaken) return;
    GameObject* radar = magnetInstance.Get();
    if (!radar) return;
    transform().SetPosition(
        MoveTowards(transform().position(), radar->transform().position(), Time::deltaTime() * kMagnetSpeed));
}

void CoinController::OnTriggerEnter(Collider& other) {
    if (GameManager::CurrentState() != GameState::PlayState) return;
    const int layer = other.gameObject().layer();
    if (layer == CONSTANTS::LAYER_PLAYER) {
        Taken();
    } else if (layer == CONSTANTS::LAYER_MAGNET_RADAR) {
        magnetInstance = &other.gameObject();
        Tweens::Kill(&gameObject());  // spin and slide give way to the pull
    }
}

void CoinController::Taken() {
    if (isTaken) return;
    Tweens::Kill(&gameObject());
    if (!randomCollectSFX.empty())
        SoundManager::PlaySFXInArray(randomCollectSFX[static_cast<size_t>(
                                         Random::Range(0, static_cast<int>(randomCollectSFX.size())))],
                                     transform().position(), 1.0f);
    isTaken = true;
    if (magnetInstance.WasSet()) {
        EventManager::TriggerEvent(GameEvents::CollectCoinMagnetPowerUp);
        magnetInstance.Reset();
    }
    DeliverValueToGM();
    gameObject().SetActive(false);
}

void CoinController::DeliverValueToGM() {
    GameManager::ExtraCoinFromGameplay(value, transform().position());
}

void GemController::DeliverValueToGM() {
    EventManager::TriggerEvent(GameEvents::CollectBolts);
    GameManager::ExtraGems(value);
}
