#include "enemies/Enemy.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "enemies/EffectAutoDestroy.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/RenderAudioTweens.h"
#include "platform/tween/Tweens.h"
#include "player/Bullet.h"
#include "player/HealthBarController.h"
#include "world/WaveManager.h"

namespace {

bool ReadPlayerBullet(Collider& other, BulletHit& hit) {
    Bullet* bullet = other.GetComponent<Bullet>();
    if (!bullet) return false;
    hit.damage = bullet->damage;
    hit.damageValue = bullet->damageValue;
    hit.shootRate = bullet->shootRate;
    // Called before this hit returns, while the bullet still lives: a plain pointer keeps
    // the function small enough to need no allocation.
    hit.afterHitEnemy = [bullet] { bullet->AfterHitEnemy(); };
    return true;
}

}  // namespace

std::function<bool(Collider&, BulletHit&)> Enemy::readBullet = ReadPlayerBullet;
std::array<int, kNormalTypeCount> Enemy::destroyedByKind{};

int Enemy::ScaleByLevel(int base, int level) {
    // Formed in single precision and truncated toward zero, as the level tables expect; far
    // levels saturate at the int range instead of overflowing it.
    const float extra = static_cast<float>(base) * 0.75f * static_cast<float>(level / 2);
    constexpr float kLimit = 2147483648.0f;  // 2^31: the first float past INT_MAX
    int64_t add = 0;
    if (extra >= kLimit)
        add = INT32_MAX;
    else if (extra <= -kLimit)
        add = INT32_MIN;
    else if (extra == extra)  // NaN adds nothing
        add = static_cast<int64_t>(extra);
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(base) + add, INT32_MIN, INT32_MAX));
}

bool Enemy::IsPlayerBulletLayer(int layer) {
    return layer == CONSTANTS::LAYER_BULLETS || layer == CONSTANTS::LAYER_SHIELD_BULLETS ||
           layer == CONSTANTS::LAYER_BULLETS_SIDEKICK;
}

// ---------------------------------------------------------------- lifecycle

void Enemy::Awake() {
    destroyedSFXLength = static_cast<int>(destroyedArraySFX.size());
    OnAwakeFunction();
    // The hit blink and the kinds' tints colour this renderer's own material: it gets its
    // copy now rather than on the first hit in play.
    if (MeshRenderer* r = myRenderer.Get()) r->material();
    PrepareDestroyedEffects();
}

void Enemy::PrepareDestroyedEffects() {
    EffectAutoDestroy::PrepareUpTo(destroyedParticle, kBurstsMadeAhead);
}

void Enemy::Start() {
    OnStartFunction();
}

void Enemy::OnEnable() {
    destroyed = false;
    firstShot = false;
    shootable = false;
    SetUpInitialHP();
    ExtraFunctionOnEnable();
    currentEnemySpeed = enemySpeed;
}

void Enemy::OnDisable() {
    HideHealthBar();
    CancelInvoke();
}

void Enemy::Update() {
    Drift();
}

void Enemy::Drift() {
    Vec3 p = transform().position();
    p.z -= Time::deltaTime() * currentEnemySpeed;
    transform().SetPosition(p);
    HealthBarFollow();
}

void Enemy::HealthBarFollow() {
    HealthBarController* bar = healthBarInstance.Get();
    if (!bar) return;
    const Vec3 p = transform().position();
    bar->transform().SetPosition(Vec3(p.x, p.y + healthBarOffset.y, p.z + healthBarOffset.z));
}

void Enemy::HideHealthBar() {
    if (HealthBarController* bar = healthBarInstance.Get()) bar->gameObject().SetActive(false);
}

// ---------------------------------------------------------------- HP and the bar

void Enemy::SetUpInitialHP() {
    enemyHP = ScaleByLevel(maxHealth, GameManager::CurrentLevel());
    currentHealth = enemyHP;
}

void Enemy::SetupHealthBar() {
    if (!healthBarTemplate.valid()) return;
    GameObject* made = Instantiate(healthBarTemplate);
    if (!made) return;
    HealthBarController* bar = made->GetComponent<HealthBarController>();
    if (!bar) bar = made->AddComponent<HealthBarController>();
    if (GameObject* canvas = GameManager::WorldCanvas())
        made->transform().SetParent(&canvas->transform(), true);
    const Vec3 p = transform().position();
    made->transform().SetPosition(Vec3(p.x, p.y, p.z - healthBarOffset.z));
    made->SetActive(false);
    healthBarInstance = bar;
}

// ---------------------------------------------------------------- contacts

void Enemy::OnTriggerEnter(Collider& other) {
    const int layer = other.gameObject().layer();
    if (layer == CONSTANTS::LAYER_ENEMY_TRIGGER_DISABLER) {
        OnTriggerEnemyTriggerDisabler();
    } else if (layer == CONSTANTS::LAYER_ENEMY_DETECTOR) {
        OnEnterEnemyManagerCollider();
        shootable = true;
    } else if (IsPlayerBulletLayer(layer)) {
        if (shootable) ActionWhenHitByBullet(other);
    }
}

void Enemy::OnTriggerStay(Collider& other) {
    if (IsPlayerBulletLayer(other.gameObject().layer())) RepeatHit(other);
}

void Enemy::RepeatHit(Collider& bullet) {
    BulletHit hit;
    if (!readBullet || !readBullet(bullet, hit)) return;
    currentShootRate += Time::deltaTime();
    if (currentShootRate >= hit.shootRate) {
        currentShootRate = 0.0f;
        if (shootable) ActionWhenHitByBullet(bullet);
    }
}

void Enemy::OnTriggerExit(Collider& other) {
    if (other.gameObject().layer() == CONSTANTS::LAYER_ENEMY_DETECTOR) {
        OnExitEnemyManagerCollider();
        shootable = false;
    }
}

void Enemy::OnTriggerEnemyTriggerDisabler() {
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------- hits and damage

void Enemy::ActionWhenHitByBullet(Collider& bullet) {
    BulletHit hit;
    if (!readBullet || !readBullet(bullet, hit)) return;

    if (shouldBlinkWhenShot) {
        if (MeshRenderer* r = myRenderer.Get()) {
            Sequence blink = Tweens::NewSequence();
            blink.Append(Tweens::EmissionColor(*r, Color::White(), 0.05f));
            blink.Append(Tweens::EmissionColor(*r, Color::Black(), 0.05f));
            blink.SetTarget(r);
        }
    }
    if (hit.afterHitEnemy) hit.afterHitEnemy();
    // The bullet's reaction may have ended this enemy's life (an explosion); a hit on an
    // inactive enemy changes nothing more.
    if (!gameObject().activeInHierarchy()) return;

    if (!firstShot) {
        firstShot = true;
        SetUpInitialHP();
        if (!healthBarInstance) SetupHealthBar();
        if (HealthBarController* bar = healthBarInstance.Get()) {
            bar->gameObject().SetActive(true);
            bar->ResetHealthBar();
        }
        SpecialEffectOnFirstHit();
    }
    ApplyDamage(hit.damage, hit.damageValue);
}

void Enemy::ApplyDamage(int bulletDamage, const std::string& damageValue) {
    currentHealth -= bulletDamage;
    // A hit that takes a large share of the enemy's health shows a bigger number.
    const float share = enemyHP > 0 ? static_cast<float>(bulletDamage) / static_cast<float>(enemyHP) : 1.0f;
    GameManager::ShowValue(damageValue, transform().position() + healthBarOffset, ScoreType::Damage,
                           0.8f + 0.7f * std::clamp(share, 0.0f, 1.0f));
    if (HealthBarController* bar = healthBarInstance.Get())
        bar->SetHealthBarTo(static_cast<float>(currentHealth) / static_cast<float>(enemyHP));
    if (currentHealth <= 0 && ShouldDestroyEnemy()) DestroyEnemy();
}

void Enemy::ShowDestroyedEffect(const Vec3& at) {
    // Copies are kept by the template, shared by every enemy of the kind: one that has
    // finished showing is shown again, a new one is made only when all are busy.
    EffectAutoDestroy::Show(destroyedParticle, at);
}

void Enemy::DestroyEnemy() {
    if (destroyed) return;
    const Vec3 position = transform().position();
    if (destroyedParticle.valid()) ShowDestroyedEffect(position);
    if (destroyedSFXLength > 0)
        SoundManager::PlaySFXInArray(
            destroyedArraySFX[static_cast<size_t>(Random::Range(0, destroyedSFXLength))], position, 1.0f);
    OnEnemyDestroyed();
    EventManager::TriggerEvent(GameEvents::ShootTotal);
    if (normalTypeIndex >= 0 && normalTypeIndex < kNormalTypeCount)
        ++destroyedByKind[static_cast<size_t>(normalTypeIndex)];

    destroyed = true;
    HideHealthBar();

    // Exactly one pickup: a coin-like one, or a power-up with the template's chance.
    const float r = Random::Source().NextFloat01();  // [0, 1)
    if (r < 1.0f - powerUpDropProbability)
        GameManager::SpawnCoin(Vec3(position.x, 0.4f, position.z));
    else
        GameManager::SpawnPowerUp(position);

    if (WaveManager* wave = waveParentInstance.Get()) wave->EnemyGotDestroyed(scoreValue, position);
    gameObject().SetActive(false);
}
