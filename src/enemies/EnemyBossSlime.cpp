/*
 * Runs a tree of slime pieces in which each piece owns the two it breaks into. PrepareForPlay()
 * builds the tree ahead, and a piece's destruction either calls Split(), which wakes its children,
 * or reports a final piece to the game manager. The jumping_ and inDetector_ flags tie the trigger
 * to the landing: whichever comes last makes the piece hittable.
 */
#include "enemies/EnemyBossSlime.h"

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

void EnemyBossSlime::ExtraFunctionOnEnable() {
    bossSequence.Kill();
    entry_.Kill();
    entry_ = Tweens::MoveZ(transform(), 20.0f, 1.0f);
    if (enemyBossWaveSpawnerTemplate.valid()) Instantiate(enemyBossWaveSpawnerTemplate);
}

void EnemyBossSlime::OnDisable() {
    EnemyBoss::OnDisable();
    entry_.Kill();
    jump_.Kill();
    jumping_ = false;
    inDetector_ = false;
}

void EnemyBossSlime::SetupHealthBar() {
    const size_t g = static_cast<size_t>(slimeIndex);
    // Chosen before the base call that sets up the bar; a generation without an entry keeps the
    // current template.
    if (g < healthBarTemplates.size() && healthBarTemplates[g].valid()) healthBarTemplate = healthBarTemplates[g];
    if (g < healthBarOffsets.size()) healthBarOffset = healthBarOffsets[g];
    EnemyBoss::SetupHealthBar();
}

void EnemyBossSlime::OnTriggerEnter(Collider& other) {
    // A piece in mid-jump is not hittable yet: it becomes so when it lands.
    if (other.gameObject().layer() == CONSTANTS::LAYER_ENEMY_DETECTOR) {
        // Remembered because the entry may come in mid-jump; the landing step in Split() reads it.
        inDetector_ = true;
        if (jumping_) return;
    }
    EnemyBoss::OnTriggerEnter(other);
}

void EnemyBossSlime::OnEnemyDestroyed() {
    // With slimeIteration 2, generations 0 and 1 split and generation 2 reports, so one boss ends
    // as four final pieces.
    if (slimeIndex < slimeIteration)
        Split();
    else
        GameManager::BossSlimeDestroyed(numberOfFinalSlimeNeedToBeDestroyed);
}

EnemyBossSlime* EnemyBossSlime::TakeChild() {
    // Only a sleeping child is free to take, so a piece still in play is not reused.
    for (const Handle<EnemyBossSlime>& h : children_)
        if (EnemyBossSlime* c = h.Get(); c && !c->gameObject().activeSelf()) return c;
    return AddChild();
}

void EnemyBossSlime::PrepareForPlay() {
    EnemyBoss::PrepareForPlay();
    if (slimeIndex >= slimeIteration) return;
    while (children_.size() < 2)
        if (!AddChild()) return;
    for (const Handle<EnemyBossSlime>& h : children_)
        if (EnemyBossSlime* c = h.Get()) {
            // The generation is set before the recursion, as it picks the child's bar and ends the
            // descent: 2 + 4 = 6 pieces below a first boss with slimeIteration 2.
            c->slimeIndex = slimeIndex + 1;
            c->PrepareForPlay();
        }
}

EnemyBossSlime* EnemyBossSlime::AddChild() {
    if (!bossSlimeTemplate.valid()) return nullptr;
    GameObject* g = Instantiate(bossSlimeTemplate);
    if (!g) return nullptr;
    EnemyBossSlime* c = g->GetComponent<EnemyBossSlime>();
    if (!c) {
        Destroy(g);
        return nullptr;
    }
    g->SetActive(false);
    children_.emplace_back(c);
    return c;
}

void EnemyBossSlime::Split() {
    const Vec3 p = transform().position();
    const size_t g = static_cast<size_t>(slimeIndex);
    const Vec3 o = g < slimeOffset.size() ? slimeOffset[g] : Vec3(3, 0, 2);
    const float scale = 0.75f * transform().localScale().x;
    for (int side = 0; side < 2; ++side) {
        EnemyBossSlime* c = TakeChild();
        if (!c) return;
        c->slimeIndex = slimeIndex + 1;
        // Worked out from this piece's values and not the child's own, so reuse does not shrink
        // them again. The casts cut fractions: a minimum of 30 coins becomes 15, then 7.
        c->minCoinDrop = static_cast<int>(coinDropMultiplicationForEachIteration * static_cast<float>(minCoinDrop));
        c->maxCoinDrop = static_cast<int>(coinDropMultiplicationForEachIteration * static_cast<float>(maxCoinDrop));
        c->maxHealth = static_cast<int>(baseHPMultiplicationForEachIteration * static_cast<float>(maxHealth));
        c->waveParentInstance.Reset();
        Transform& t = c->transform();
        t.SetPosition(p);
        // Set before the child is activated, so a detector entry from then on counts as mid-jump.
        c->jumping_ = true;
        c->gameObject().SetActive(true);
        // Its template scale is its own; this life's is set after the enable reset it.
        t.SetLocalScale(Vec3(scale));
        const Vec3 to(side == 0 ? p.x - o.x : p.x + o.x, 0.0f, p.z - o.z);
        // The callback holds a handle, not the pointer, so it can check that the piece still
        // exists.
        Handle<EnemyBossSlime> h(c);
        c->jump_ = Tweens::Jump(t, to, 3.0f, 1, 1.0f).OnComplete([h] {
            if (EnemyBossSlime* s = h.Get()) {
                s->jumping_ = false;
                if (s->inDetector_) s->shootable = true;
            }
        });
    }
}
