#pragma once
// The base of every boss: an enemy whose behaviour is a scripted tween sequence that
// repeats without end. It owns one shot controller per shot pattern (made when it is
// created), takes bullet hits only from the player's and the sidekicks' bullets while
// shootable, may turn to face the player, regrows instead of dying while it has regrowths
// left, calls in escort waves of normal enemies, and on destruction drops a heap of coins
// and one power-up and ends the level.
//
// Kinds build their sequence in ExtraFunctionOnEnable (BuildSequence helpers below) and
// override only the hooks they change. What the boss leaves to others: its wave places it
// and is told of its end, the emitter moves the bullets, the game controller moves on to
// the next level.
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/EnemyBossEscorts.h"
#include "platform/tween/Tween.h"

class ShotController;
struct ShotPattern;

class EnemyBoss : public Enemy {
public:
    // --- template values ---
    int numberOfGrowAfterDestroyed = 0;
    int minCoinDrop = 30;
    int maxCoinDrop = 35;  // exclusive
    std::vector<const ShotPattern*> shotPatterns;
    bool shouldLoopShoot = false;
    std::vector<Prefab> enemyWaveTemplates;  // escort waves (EnemyWaveManager templates)
    Prefab bigExplosion;                     // the burst of the boss's end (optional)

    // --- state ---
    Handle<Transform> playerTarget;
    bool shouldLookAtPlayerTarget = false;
    Sequence bossSequence;
    std::vector<Handle<ShotController>> shotControllers;
    int enemyWaveIndex = 0;

    // The boss whose fight is on (the last one enabled and not yet gone), for the HUD bar.
    static Handle<EnemyBoss> current;

    // --- hooks ---
    void SetInitialPosition(Vec3 localPos, bool shouldFlyDown) override;
    void ExtraFunctionOnEnable() override;
    void OnEnemyDestroyed() override;
    void OnAwakeFunction() override;
    bool ShouldDestroyEnemy() override;
    void DestroyEnemy() override;
    void PrepareDestroyedEffects() override;
    // The 14th hook: after the common hit of a bullet that entered (not its repeat hits).
    virtual void ExtraBossActionWhenHitByBullet(GameObject& other);

    // --- operations ---
    // Builds, while it waits in its pool, what its first fight would otherwise build in
    // play: its health bar (a splitting boss also every piece it can break into).
    virtual void PrepareForPlay();
    // A boss's end shows its burst and its big explosion, kept by their templates (shared by
    // every boss); a splitting boss's last pieces can end close together.
    static constexpr int kBossEndsMadeAhead = 4;
    void SpawnEnemyWaves();
    void SpawnEnemyWaves(int index);
    void GrowEnemy();
    // One shot controller per shot pattern, once per boss (at pool fill or, for a boss made
    // in play, when it wakes).
    void MakeShotControllers();
    // Starts shot controller k; a missing one is a template error, logged once and skipped.
    void Fire(int k);
    bool IsGrowing() const { return growing_; }
    const EnemyBossEscorts& escorts() const { return escorts_; }
    // The fraction of HP left (1 before the first hit of a life).
    float HealthFraction() const;

    // --- lifecycle ---
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // What a kind's sequence needs from its template; the start-up content check holds
    // every boss to it.
    struct Needs {
        int controllers = 0;
        int escortWaves = 0;
    };

protected:
    // The sequence helpers: a fresh sequence that repeats the kind's build on completion.
    Sequence NewBossSequence(bool repeatOnComplete = true);
    void InsertEntry(Sequence& s, float z = 20.0f, bool turn = true);
    void InsertFire(Sequence& s, float at, int k);
    void InsertMoveX(Sequence& s, float from, float to, float x);
    void InsertEscort(Sequence& s, float at, int index);
    void InsertShake(Sequence& s, float at, float seconds);
    // Tints the boss's material toward `color` over the range (the charge warning).
    void InsertColor(Sequence& s, float from, float to, const Color& color);
    // Ends the sequence at `seconds` (when nothing else runs that long).
    static void PadTo(Sequence& s, float seconds);

    EnemyBossEscorts escorts_;
    Vec3 templateScale_{1, 1, 1};
    int templateGrowCount_ = 0;

private:
    Sequence growSequence_;
    bool growing_ = false;
    bool reportedMissingController_ = false;
    bool shotControllersMade_ = false;
};
