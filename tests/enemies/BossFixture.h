#pragma once
// The real game at its menu, with a boss taken straight out of its pool (as its boss wave
// would) and helpers to watch the fight: coins on the field, escort waves called in, the
// markers missiles leave, and player bullets the test places itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "enemies/BossType.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBoss.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "support/World.h"
#include "world/EnemyWaveManager.h"

// What the boss tests fire: a player bullet with its damage and repeat rate, read in place
// of the game's own bullets while a BossWorld lives.
class BossTestBullet : public Component {
public:
    int damage = 100;
    float shootRate = 0.1f;
};

struct BossWorld : World {
    BossWorld() {
        savedReader_ = Enemy::readBullet;
        Enemy::readBullet = [real = savedReader_](Collider& c, BulletHit& hit) {
            const BossTestBullet* b = c.GetComponent<BossTestBullet>();
            if (!b) return real && real(c, hit);
            hit.damage = b->damage;
            hit.damageValue = std::to_string(b->damage / 100);
            hit.shootRate = b->shootRate;
            return true;
        };
        Step(4.0f);  // the splash is over: the menu
    }
    ~BossWorld() { Enemy::readBullet = savedReader_; }

    template <class T = EnemyBoss>
    T* Take(BossType type) {
        GameObject* g = gm().masterPoolManagerInstance->GetBossEnemyType(type);
        if (!g) return nullptr;
        g->transform().SetPosition(Vec3(0, 0, 30));
        g->SetActive(true);
        return dynamic_cast<T*>(g->GetComponent<EnemyBoss>());
    }
    int ActiveCoins() {
        int n = 0;
        for (auto* list : {&gm().coinList, &gm().coinBigList, &gm().boltList})
            for (auto& h : *list)
                if (h && h->activeSelf()) ++n;
        return n;
    }
    // Escort waves called in so far (they stay in the scene once made).
    int EscortWaves() {
        int n = 0;
        for (Transform* r : engine().scene().roots())
            if (r->gameObject().GetComponent<EnemyWaveManager>()) ++n;
        return n;
    }
    // A player bullet on `layer` standing at `at` until the test removes it.
    BossTestBullet* Bullet(Vec3 at, int layer, int damage, float shootRate) {
        GameObject* g = GameObject::Create("test bullet");
        g->SetLayer(layer);
        g->AddComponent<BoxCollider>(Vec3(0.5f));
        g->transform().SetPosition(at);
        auto* b = g->AddComponent<BossTestBullet>();
        b->damage = damage;
        b->shootRate = shootRate;
        return b;
    }
    // Kills a boss piece outright (its HP and one more).
    static void Kill(EnemyBoss& b) { b.ApplyDamage(b.currentHealth + 1, "1"); }

private:
    std::function<bool(Collider&, BulletHit&)> savedReader_;
};
