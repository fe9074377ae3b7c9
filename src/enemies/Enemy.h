#pragma once
// The base of every enemy: level-scaled HP, the downward drift, becoming hittable inside the
// enemy-detector volume, player-bullet hits (on contact, then again at the bullet's repeat
// interval while it stays), the hit blink, the lazily made health bar, damage popups, and
// destruction with its sound, effect, one drop, the score report and "ShootTotal".
//
// Enemies are pooled: every per-life value is reset in OnEnable, which runs before the wave
// places the enemy; one-time set-up happens in Awake. Kinds change behaviour through the
// virtual hooks below and override only what they change. What the enemy leaves to others:
// the wave decides where it sits and counts it, the game controller picks the drop, and the
// bullet reacts to the hit itself (AfterHitEnemy).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "enemies/NormalType.h"
#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/audio/AudioClip.h"

class Collider;
class HealthBarController;
class MeshRenderer;
class WaveManager;

// What a player bullet brings to a hit, read from the bullet's object.
struct BulletHit {
    int damage = 0;
    std::string damageValue;              // the damage as it is shown
    float shootRate = 0.0f;               // seconds between repeat hits while it stays in contact
    std::function<void()> afterHitEnemy;  // the bullet's own reaction
};

class Enemy : public Component {
public:
    // --- template values ---
    int maxHealth = 1000;
    float enemySpeed = 6.0f;
    int scoreValue = 0;
    float powerUpDropProbability = 0.0f;
    bool shouldBlinkWhenShot = true;
    Prefab healthBarTemplate;
    Vec3 healthBarOffset{0, 0, 0};
    Prefab destroyedParticle;
    std::vector<AudioClipPtr> destroyedArraySFX;

    // --- state ---
    int enemyHP = 0;
    int currentHealth = 0;
    float currentEnemySpeed = 6.0f;
    bool shootable = false;
    float currentShootRate = 0.0f;
    bool firstShot = false;
    bool destroyed = false;
    int destroyedSFXLength = 0;
    Handle<MeshRenderer> myRenderer;
    Handle<HealthBarController> healthBarInstance;
    // The wave to notify on destruction; empty for enemies made outside a wave.
    Handle<WaveManager> waveParentInstance;
    // The kind it was taken from the pools as (set by the pool look-up); -1 for enemies made
    // otherwise (bosses, split pieces, tests).
    int normalTypeIndex = -1;

    // Enemies destroyed so far in this process, by NormalType (the run summary reports it).
    static std::array<int, kNormalTypeCount> destroyedByKind;

    // Destruction bursts kept ready when the first enemy wakes, shared by every enemy of the
    // template: the most that were ever showing at once in long runs and the crowded
    // benchmarks was 15 (each shows for about 1.4 s).
    static constexpr int kBurstsMadeAhead = 24;

    // How a bullet's collider is read as a hit; false when it carries no player bullet.
    // Set to the player bullets' reader; tests may put their own in.
    static std::function<bool(Collider& bullet, BulletHit& hit)> readBullet;

    // --- hooks, in slot order ---
    // Places the enemy inside its wave (local position of its slot); every kind decides how.
    virtual void SetInitialPosition(Vec3 localPos, bool shouldFlyDown) = 0;
    virtual void ExtraFunctionOnEnable() {}
    virtual void SpecialEffectOnFirstHit() {}
    virtual void OnEnemyDestroyed() {}
    virtual void OnStartFunction() {}
    virtual void OnAwakeFunction() {}
    virtual void OnEnterEnemyManagerCollider() {}
    virtual void OnExitEnemyManagerCollider() {}
    virtual void DestroyEnemy();
    virtual bool ShouldDestroyEnemy() { return true; }
    virtual void SetUpInitialHP();
    virtual void SetupHealthBar();
    virtual void OnTriggerEnemyTriggerDisabler();

    void ApplyDamage(int bulletDamage, const std::string& damageValue);
    int GetCurrentEnemyHP() const { return currentHealth; }
    // The common bullet hit: blink, the bullet's reaction, the first-hit set-up, damage.
    void ActionWhenHitByBullet(Collider& bullet);

    // The one difficulty rule: base + truncate(base × 0.75 × (level / 2)).
    static int ScaleByLevel(int base, int level);

    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    // The destruction burst: a copy of `destroyedParticle` kept by the template (SpawnKept).
    void ShowDestroyedEffect(const Vec3& at);
    // Builds, once for all enemies sharing them, the kept copies of what this enemy shows when
    // it is destroyed (Awake).
    virtual void PrepareDestroyedEffects();

    static bool IsPlayerBulletLayer(int layer);
    // The repeat-hit rule for a bullet that stays in contact (one accumulator for all).
    void RepeatHit(Collider& bullet);
    // The per-frame drift and the bar following the enemy.
    void Drift();
    void HealthBarFollow();
    void HideHealthBar();
};
