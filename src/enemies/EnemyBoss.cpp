#include "enemies/EnemyBoss.h"

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "enemies/EffectAutoDestroy.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/emitter/ShotController.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/RenderAudioTweens.h"
#include "platform/tween/Tweens.h"
#include "player/HealthBarController.h"
#include "player/PlayerController.h"
#include "world/WaveManager.h"

Handle<EnemyBoss> EnemyBoss::current;

// ---------------------------------------------------------------- creation and lives

void EnemyBoss::OnAwakeFunction() {
    // The boss wakes as it is taken into play, before its look counts as active: look among
    // the inactive too (without it no hit blink and no red charge).
    myRenderer = GetComponentInChildren<MeshRenderer>(true);
    templateScale_ = transform().localScale();
    templateGrowCount_ = numberOfGrowAfterDestroyed;
    MakeShotControllers();
}

void EnemyBoss::MakeShotControllers() {
    if (shotControllersMade_) return;
    shotControllersMade_ = true;
    // One controller per pattern, in order: controller i fires pattern i.
    shotControllers.reserve(shotPatterns.size());
    for (const ShotPattern* pattern : shotPatterns) {
        auto* controller = gameObject().AddComponent<ShotController>();
        controller->ResetToGorlundDefault(shouldLoopShoot);
        controller->AddPattern(pattern, 0.0f);
        shotControllers.emplace_back(controller);
    }
}

void EnemyBoss::OnEnable() {
    // A pooled boss starts every life as its template made it: regrowths undone.
    transform().SetLocalScale(templateScale_);
    numberOfGrowAfterDestroyed = templateGrowCount_;
    growing_ = false;
    growSequence_.Kill();
    enemyWaveIndex = 0;
    shouldLookAtPlayerTarget = false;
    current = this;
    Enemy::OnEnable();
}

void EnemyBoss::OnDisable() {
    Enemy::OnDisable();
    // Tweens outlive their target's activity: a boss back in its pool must not go on moving.
    bossSequence.Kill();
    growSequence_.Kill();
    growing_ = false;
    if (current == this) current.Reset();
}

void EnemyBoss::SetInitialPosition(Vec3 localPos, bool) {
    transform().SetLocalPosition(localPos);
}

void EnemyBoss::ExtraFunctionOnEnable() {
    bossSequence.Kill();
    bossSequence = Tweens::NewSequence();
    bossSequence.Insert(0.0f, Tweens::Move(transform(), Vec3(0, 0, 20), 1.0f));
    bossSequence.SetTarget(this);
}

void EnemyBoss::OnEnemyDestroyed() {
    GameManager::BossDestroyed();
}

// ---------------------------------------------------------------- per frame and hits

void EnemyBoss::Update() {
    HealthBarFollow();
    // When the boss of the fight goes and pieces of it live on (a split slime), one of them
    // takes the fight over.
    if (!current && !destroyed) current = this;
    if (!shouldLookAtPlayerTarget) return;
    Transform* target = playerTarget.Get();
    if (!target) return;
    const Vec3 d = target->position() - transform().position();
    if (glm::length(d) < 1e-4f) return;
    const float t = Mathf::Clamp01(Time::deltaTime() * 50.0f);
    transform().SetRotation(Mathf::Slerp(transform().rotation(), LookRotation(d), t));
}

void EnemyBoss::OnTriggerEnter(Collider& other) {
    const int layer = other.gameObject().layer();
    if (layer == CONSTANTS::LAYER_ENEMY_DETECTOR) {
        OnEnterEnemyManagerCollider();
        shootable = true;
    } else if (layer == CONSTANTS::LAYER_BULLETS || layer == CONSTANTS::LAYER_BULLETS_SIDEKICK) {
        // The shield ball (24) and the disabler (12) do nothing on entry; the shield's
        // repeat hits still count (the common stay rule).
        if (!shootable) return;
        ActionWhenHitByBullet(other);
        if (!destroyed && gameObject().activeInHierarchy()) ExtraBossActionWhenHitByBullet(other.gameObject());
    }
}

void EnemyBoss::ExtraBossActionWhenHitByBullet(GameObject&) {}

float EnemyBoss::HealthFraction() const {
    if (!firstShot || enemyHP <= 0) return 1.0f;
    return Mathf::Clamp01(static_cast<float>(currentHealth) / static_cast<float>(enemyHP));
}

// ---------------------------------------------------------------- regrowth and the end

bool EnemyBoss::ShouldDestroyEnemy() {
    if (growing_) return false;  // a ram while it regrows changes nothing
    if (numberOfGrowAfterDestroyed <= 0) return true;
    GrowEnemy();
    return false;
}

void EnemyBoss::GrowEnemy() {
    numberOfGrowAfterDestroyed -= 1;
    shootable = false;
    growing_ = true;
    bossSequence.Pause();
    Transform& t = transform();
    growSequence_.Kill();
    growSequence_ = Tweens::NewSequence();
    growSequence_.Append(Tweens::ShakeRotation(t, 2.0f, 30.0f, 200, 90.0f, true));
    growSequence_.Append(Tweens::Scale(t, t.localScale() + Vec3(2.5f), 1.5f).SetEase(Ease::InOutElastic));
    growSequence_.AppendCallback([this] {
        growing_ = false;
        SetUpInitialHP();
        shootable = true;
        bossSequence.Play();
    });
    growSequence_.SetTarget(this);
}

void EnemyBoss::DestroyEnemy() {
    if (destroyed) return;
    CancelInvoke();
    const Vec3 position = transform().position();
    OnEnemyDestroyed();
    EffectAutoDestroy::Show(destroyedParticle, position);
    EffectAutoDestroy::Show(bigExplosion, position);
    if (destroyedSFXLength > 0)
        SoundManager::PlaySFXInArray(
            destroyedArraySFX[static_cast<size_t>(Random::Range(0, destroyedSFXLength))], position, 1.0f);
    EventManager::TriggerEvent(GameEvents::ShootTotal);
    destroyed = true;
    const int coins = maxCoinDrop > minCoinDrop ? Random::Range(minCoinDrop, maxCoinDrop) : minCoinDrop;
    for (int i = 0; i < coins; ++i) GameManager::SpawnCoin(Vec3(position.x, 0.4f, position.z));
    GameManager::SpawnPowerUp(position);
    HideHealthBar();
    if (WaveManager* wave = waveParentInstance.Get()) wave->EnemyGotDestroyed(scoreValue, position);
    bossSequence.Kill();
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------- shots and escorts

void EnemyBoss::Fire(int k) {
    if (k < 0 || static_cast<size_t>(k) >= shotControllers.size() || !shotControllers[static_cast<size_t>(k)]) {
        if (!reportedMissingController_) {
            reportedMissingController_ = true;
            Debug::LogError(gameObject().name() + ": its sequence fires shot controller " + std::to_string(k) +
                            " but it has " + std::to_string(shotControllers.size()) + " (a template error)");
        }
        return;
    }
    ShotController* c = shotControllers[static_cast<size_t>(k)].Get();
    if (PlayerController* player = GameManager::Player()) c->aimTarget = &player->gameObject();
    c->StartShotRoutine();
}

void EnemyBoss::PrepareForPlay() {
    // A pooled boss wakes only as its wave takes it into play: its controllers are made
    // here, at pool fill, so that waking builds nothing.
    MakeShotControllers();
    if (!healthBarInstance) SetupHealthBar();
    PrepareDestroyedEffects();
    // The look its Awake will take as myRenderer (a pooled boss wakes only as it comes into
    // play): its own material for the blink and the tints, made now.
    if (MeshRenderer* r = GetComponentInChildren<MeshRenderer>(true)) r->material();
}

void EnemyBoss::PrepareDestroyedEffects() {
    EffectAutoDestroy::PrepareUpTo(destroyedParticle, kBossEndsMadeAhead);
    EffectAutoDestroy::PrepareUpTo(bigExplosion, kBossEndsMadeAhead);
}

void EnemyBoss::SpawnEnemyWaves() {
    if (enemyWaveTemplates.empty()) return;
    SpawnEnemyWaves(enemyWaveIndex % static_cast<int>(enemyWaveTemplates.size()));
    ++enemyWaveIndex;
}

void EnemyBoss::SpawnEnemyWaves(int index) {
    if (index < 0 || static_cast<size_t>(index) >= enemyWaveTemplates.size()) return;
    escorts_.Spawn(enemyWaveTemplates[static_cast<size_t>(index)], Vec3(0, 0, 24));
}

// ---------------------------------------------------------------- sequence helpers

Sequence EnemyBoss::NewBossSequence(bool repeatOnComplete) {
    bossSequence.Kill();
    Sequence s = Tweens::NewSequence();
    s.SetTarget(this);
    if (repeatOnComplete) s.OnComplete([this] { ExtraFunctionOnEnable(); });
    bossSequence = s;
    return s;
}

void EnemyBoss::InsertEntry(Sequence& s, float z, bool turn) {
    s.Insert(0.0f, Tweens::MoveZ(transform(), z, 1.0f));
    if (turn) s.Insert(0.0f, Tweens::Rotate(transform(), Vec3(0, 180, 0), 0.1f));
}

void EnemyBoss::InsertFire(Sequence& s, float at, int k) {
    s.InsertCallback(at, [this, k] { Fire(k); });
}

void EnemyBoss::InsertMoveX(Sequence& s, float from, float to, float x) {
    s.Insert(from, Tweens::MoveX(transform(), x, to - from).SetEase(Ease::Linear));
}

void EnemyBoss::InsertEscort(Sequence& s, float at, int index) {
    s.InsertCallback(at, [this, index] { SpawnEnemyWaves(index); });
}

void EnemyBoss::InsertShake(Sequence& s, float at, float seconds) {
    s.Insert(at, Tweens::ShakeRotation(transform(), seconds, 30.0f, 200, 90.0f, true));
}

void EnemyBoss::InsertColor(Sequence& s, float from, float to, const Color& color) {
    if (MeshRenderer* r = myRenderer.Get()) s.Insert(from, Tweens::MaterialColor(*r, color, to - from));
}

void EnemyBoss::PadTo(Sequence& s, float seconds) {
    s.InsertCallback(seconds, [] {});
}
