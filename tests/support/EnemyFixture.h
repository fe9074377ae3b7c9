#pragma once
// A small play field for enemy tests: the game controller, the event bus, the enemy pools
// and pickups the game builds from content, the world canvas and a level counter, plus a
// player bullet that reports its hits. Nothing else of the scene exists.
#include <gtest/gtest.h>

#include <string>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "enemies/Enemy.h"
#include "persistence/DataSaved.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tweens.h"
#include "player/PowerUp.h"
#include "scene/EnemyScene.h"
#include "support/World.h"
#include "world/LevelManager.h"

// What the tests fire at enemies: a player bullet with its damage, text and repeat rate.
class TestBullet : public Component {
public:
    int damage = 100;
    std::string damageValue = "1";
    float shootRate = 0.1f;
    int afterHits = 0;  // times its own reaction ran
};

struct EnemyWorld : World {
    explicit EnemyWorld(uint64_t seed = 1) : World(Options{seed, false}) {
        savedReader = Enemy::readBullet;
        // Test bullets are read here; the game's own (a bomb's explosion) as the game reads them.
        Enemy::readBullet = [real = savedReader](Collider& c, BulletHit& hit) {
            TestBullet* b = c.GetComponent<TestBullet>();
            if (!b) return real && real(c, hit);
            hit.damage = b->damage;
            hit.damageValue = b->damageValue;
            hit.shootRate = b->shootRate;
            Handle<TestBullet> h(b);
            hit.afterHitEnemy = [h] {
                if (TestBullet* t = h.Get()) ++t->afterHits;
            };
            return true;
        };
        Scene& scene = engine().scene();
        Scene::BuildScope scope(scene);
        gm_ = scene.CreateObject("GameManager")->AddComponent<GameManager>();
        scene.CreateObject("EventManager")->AddComponent<EventManager>();
        auto* data = scene.CreateObject("DataSaved")->AddComponent<DataSaved>();
        data->m_Live_Data_Coin_Change = std::make_shared<Bool_Global_Variable>();
        data->m_Live_Data_Gem_Change = std::make_shared<Bool_Global_Variable>();
        level = scene.CreateObject("LevelManager")->AddComponent<LevelManager>();
        gm_->levelManagerInstance = level;
        master = scene.CreateObject("MasterPoolManager")->AddComponent<MasterPoolManager>();
        gm_->masterPoolManagerInstance = master;
        gm_->worldCanvasInstance = scene.CreateObject("WorldCanvas");
        for (int i = 0; i < 5; ++i)
            gm_->powerUpTemplates[static_cast<size_t>(i)] = Prefab("powerup", [](Scene& s) {
                GameObject* g = s.CreateObject("powerup");
                g->AddComponent<PowerUp>();
                return g;
            });
        gm_->powerUpDropProbability = {0.25f, 0.25f, 0.25f, 0.25f};
        BuildEnemyScene(scene, *gm_, *master);
        PhysicsWorld& physics = PhysicsWorld::Get();
        physics.SetAllLayersMeet(false);
        for (int other :
             {CONSTANTS::LAYER_BULLETS, CONSTANTS::LAYER_SHIELD_BULLETS, CONSTANTS::LAYER_BULLETS_SIDEKICK,
              CONSTANTS::LAYER_ENEMY_DETECTOR, CONSTANTS::LAYER_ENEMY_TRIGGER_DISABLER})
            physics.SetLayersMeet(CONSTANTS::LAYER_ENEMY, other, true);
        physics.SetLayersMeet(CONSTANTS::LAYER_PLAYER, CONSTANTS::LAYER_COIN, true);
        physics.SetLayersMeet(CONSTANTS::LAYER_MAGNET_RADAR, CONSTANTS::LAYER_COIN, true);
    }
    ~EnemyWorld() { Enemy::readBullet = savedReader; }

    // An enemy of a plain kind out of its pool, at rest (no drift) at `at`.
    Enemy* TakeEnemy(NormalType type, Vec3 at = Vec3(0, 0, 10)) {
        GameObject* g = master->GetNormalEnemyType(type);
        if (!g) return nullptr;
        Enemy* e = g->GetComponent<Enemy>();
        e->currentEnemySpeed = 0.0f;
        g->transform().SetPosition(at);
        return e;
    }
    // A trigger volume on `layer`, a cube of side `size` at `at`.
    GameObject* Volume(const char* name, int layer, Vec3 at, float size = 2.0f) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(layer);
        g->AddComponent<BoxCollider>(Vec3(size));
        g->transform().SetPosition(at);
        return g;
    }
    TestBullet* Bullet(Vec3 at, int damage = 100, float shootRate = 0.1f,
                       int layer = CONSTANTS::LAYER_BULLETS) {
        GameObject* g = Volume("bullet", layer, at, 0.5f);
        auto* b = g->AddComponent<TestBullet>();
        b->damage = damage;
        b->damageValue = std::to_string(damage / 100);
        b->shootRate = shootRate;
        return b;
    }
    // Runs frames until exactly n more fixed steps have run (a 1/60 s frame holds at most one).
    void FixedSteps(int n) {
        const double until = Time::fixedTime() + n * 0.02 - 0.001;
        while (Time::fixedTime() < until) Frames(1);
    }
    GameManager& game() { return *gm_; }

    LevelManager* level = nullptr;
    MasterPoolManager* master = nullptr;

private:
    GameManager* gm_ = nullptr;
    std::function<bool(Collider&, BulletHit&)> savedReader;
};
