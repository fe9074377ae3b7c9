#pragma once
// The splitting boss. Destroyed before its last generation it breaks into two smaller,
// tougher-per-size copies that jump apart and become hittable when they land; each piece
// of the last generation counts toward the level's end (GameManager.BossSlimeDestroyed),
// and the first generation may bring a spawner that calls in escorts until then. Every
// piece drops its own coins and power-up.
//
// Children are made from `bossSlimeTemplate` and reused from then on (the pieces of the next
// fight come from the same objects), so a long run does not pile up dead slimes. They are
// made while the boss waits in its pool (PrepareForPlay), so a split builds nothing in play.
#include <vector>

#include "enemies/EnemyBoss.h"

class EnemyBossSlime : public EnemyBoss {
public:
    // --- template values ---
    int slimeIteration = 2;  // generations after the first
    int numberOfFinalSlimeNeedToBeDestroyed = 4;
    float coinDropMultiplicationForEachIteration = 0.5f;
    float baseHPMultiplicationForEachIteration = 0.6f;
    std::vector<Vec3> slimeOffset;  // per generation: the jump offset of the two children
    std::vector<Prefab> healthBarTemplates;
    std::vector<Vec3> healthBarOffsets;
    Prefab bossSlimeTemplate;
    Prefab enemyBossWaveSpawnerTemplate;

    // --- state ---
    int slimeIndex = 0;  // this piece's generation (0: the one its wave spawned)

    void ExtraFunctionOnEnable() override;
    void OnEnemyDestroyed() override;
    void SetupHealthBar() override;
    // Its bar, then its two children of the next generation, each prepared in turn.
    void PrepareForPlay() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDisable() override;
    static Needs Requirements() { return {0, 0}; }

    bool IsJumping() const { return jumping_; }
    // The pieces this one has made (tests).
    const std::vector<Handle<EnemyBossSlime>>& children() const { return children_; }

private:
    EnemyBossSlime* TakeChild();
    // A new child from bossSlimeTemplate, asleep and kept; null when it builds none.
    EnemyBossSlime* AddChild();
    void Split();

    std::vector<Handle<EnemyBossSlime>> children_;
    Tween entry_;
    Tween jump_;
    bool jumping_ = false;
    bool inDetector_ = false;
};
