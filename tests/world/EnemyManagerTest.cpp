// The enemy-detection zone and the guns' target.
#include <gtest/gtest.h>

#include "core/CONSTANTS.h"
#include "platform/physics/Collider.h"
#include "support/AllocCounter.h"
#include "support/World.h"
#include "world/EnemyManager.h"

namespace {

GameObject* EnemyAt(Vec3 position, const std::string& name) {
    Scene::BuildScope scope(Engine::Current().scene());
    GameObject* g = GameObject::Create(name);
    g->SetLayer(CONSTANTS::LAYER_ENEMY);
    g->transform().SetPosition(position);
    g->AddComponent<SphereCollider>(0.5f);
    return g;
}

TEST(EnemyZone, RecordsEnemiesInOrderOfEntryAndTargetsTheEarliestStillAlive) {
    World w;
    w.Step(0.1f);
    ASSERT_NE(EnemyManager::instance.Get(), nullptr);
    EXPECT_EQ(EnemyManager::GetEnemy(), nullptr);

    std::vector<GameObject*> enemies;
    for (int i = 0; i < 5; ++i) {
        enemies.push_back(EnemyAt(Vec3(static_cast<float>(i) - 2.0f, 0, 20), "enemy " + std::to_string(i)));
        w.Step(0.05f);  // one entry per fixed step, in this order
    }
    // Outside the zone: not recorded.
    EnemyAt(Vec3(0, 0, 200), "far away");
    w.Step(0.05f);
    auto& list = EnemyManager::instance->enemyList;
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(EnemyManager::GetEnemy(), enemies[0]);

    // The first three die in different ways; the fourth becomes the target and the list's head.
    enemies[0]->SetActive(false);
    Destroy(enemies[1]);
    w.Frames(1);
    GameObject* holder = GameObject::Create("holder");
    enemies[2]->transform().SetParent(&holder->transform());
    holder->SetActive(false);  // inactive in the hierarchy, though active itself
    EXPECT_EQ(EnemyManager::GetEnemy(), enemies[3]);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().Get(), enemies[3]);

    // A pruned enemy that comes back re-enters at the end of the list.
    enemies[0]->SetActive(true);
    w.Step(0.05f);
    EXPECT_EQ(list.back().Get(), enemies[0]);
    EXPECT_EQ(EnemyManager::GetEnemy(), enemies[3]);
}

// A boss at the front of the list for a whole fight, pooled escorts entering and leaving
// behind it wave after wave: the entries of lives that ended are closed up instead of
// piling up (a pooled escort back in play enters again), so the list stops growing and
// allocating, and the order of the live ones is kept.
TEST(EnemyZone, EntriesBehindALongLivedFrontDoNotPileUp) {
    World w;
    GameObject* boss = EnemyAt(Vec3(0, 0, 200), "boss");
    std::vector<GameObject*> escorts;
    for (int i = 0; i < 6; ++i) escorts.push_back(EnemyAt(Vec3(0, 0, 200), "escort " + std::to_string(i)));
    EnemyManager::Entries list;
    list.emplace_back(boss, boss->GetComponent<Collider>());
    auto enter = [&] {
        for (GameObject* e : escorts) {
            e->SetActive(true);
            list.emplace_back(e, e->GetComponent<Collider>());
        }
    };
    auto wave = [&] {
        enter();
        for (GameObject* e : escorts) e->SetActive(false);
    };
    for (int i = 0; i < 8; ++i) wave();  // warm: the array reaches what a wave needs
    AllocCounter::Scope scope;
    for (int i = 0; i < 200; ++i) {
        wave();
        ASSERT_LE(list.size(), 4 * escorts.size()) << "wave " << i;
    }
    EXPECT_EQ(scope.Allocations(), 0u);
    ASSERT_EQ(list.front().Get(), boss);
    // One more wave of which two die early; once the boss goes, the third is the target.
    enter();
    escorts[0]->SetActive(false);
    Destroy(escorts[1]);
    w.Frames(1);
    boss->SetActive(false);
    while (!list.empty() && !EnemyManager::Entries::Live(list.front().Get())) list.pop_front();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().Get(), escorts[2]);
}

}  // namespace
