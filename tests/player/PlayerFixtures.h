#pragma once
// Small stand-ins for the enemy side, for the player's tests: an enemy that stays put and
// takes player bullets the way enemies do (the bullet's AfterHitEnemy, then its damage, on
// entry and again every shootRate seconds of contact), an enemy bullet, and a world that is
// already in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "enemies/BulletEnemy.h"
#include "enemies/Enemy.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "player/Bullet.h"
#include "player/PlayerController.h"
#include "player/Vehicle.h"
#include "support/World.h"

class FixtureEnemy : public Enemy {
public:
    struct Hit {
        int damage;
        float time;
    };
    std::vector<Hit> hits;
    float contact = 0.0f;

    void SetInitialPosition(Vec3, bool) override {}
    void ExtraFunctionOnEnable() override {}
    void SpecialEffectOnFirstHit() override {}
    void OnEnemyDestroyed() override {}
    void OnStartFunction() override {}
    void OnAwakeFunction() override {}
    void Update() override {}        // stays where the test puts it
    void DestroyEnemy() override {}  // and survives its hits

    static bool IsBullet(const Collider& c) {
        const int l = c.gameObject().layer();
        return l == CONSTANTS::LAYER_BULLETS || l == CONSTANTS::LAYER_SHIELD_BULLETS ||
               l == CONSTANTS::LAYER_BULLETS_SIDEKICK;
    }
    void TakeHit(Bullet& b) {
        b.AfterHitEnemy();
        hits.push_back({b.damage, Time::time()});
    }
    void OnTriggerEnter(Collider& other) override {
        if (!IsBullet(other)) return;
        if (Bullet* b = other.gameObject().GetComponent<Bullet>()) TakeHit(*b);
    }
    void OnTriggerStay(Collider& other) override {
        if (!IsBullet(other)) return;
        Bullet* b = other.gameObject().GetComponent<Bullet>();
        if (!b) return;
        contact += Time::deltaTime();
        if (contact < b->shootRate) return;
        contact = 0.0f;
        TakeHit(*b);
    }
    int TotalDamage() const {
        int n = 0;
        for (const Hit& h : hits) n += h.damage;
        return n;
    }

    static FixtureEnemy* At(Vec3 pos, float radius = 1.0f, int layer = CONSTANTS::LAYER_ENEMY) {
        GameObject* g = GameObject::Create("FixtureEnemy");
        g->SetLayer(layer);
        g->transform().SetPosition(pos);
        g->AddComponent<SphereCollider>(radius);
        return g->AddComponent<FixtureEnemy>();
    }
};

inline BulletEnemy* EnemyBulletAt(Vec3 pos, int damage, float shootRate) {
    GameObject* g = GameObject::Create("EnemyBullet");
    g->SetLayer(CONSTANTS::LAYER_ENEMY_BULLET);
    g->transform().SetPosition(pos);
    g->AddComponent<SphereCollider>(0.5f);
    auto* b = g->AddComponent<BulletEnemy>();
    b->damage = damage;
    b->shootRate = shootRate;
    return b;
}

// The real scene, past the splash and the entrance, with the run started by a press.
struct InPlay : World {
    InPlay() : World() {
        Step(3.8f);
        Tap(Vec2(540, 500));
        Step(0.2f);
    }
    PlayerController& player() { return *gm().playerInstance; }
    Vehicle& vehicle() { return *player().vehicleInstance; }
    Vec3 pos() { return player().transform().position(); }
};
