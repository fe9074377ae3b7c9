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

// A boss at the front of the list for a long fight, pooled escorts entering behind it wave
// after wave: every entry waits its turn (an escort back from its pool is found by its first
// entry), and the room made when the zone started takes them all without allocating.
TEST(EnemyZone, ALongBossFightsEntriesTakeRoomMadeAhead) {
    World w;
    w.Step(0.1f);
    EnemyManager* zone = EnemyManager::instance.Get();
    ASSERT_NE(zone, nullptr);
    GameObject* boss = GameObject::Create("boss");
    std::vector<GameObject*> escorts;
    for (int i = 0; i < 6; ++i) escorts.push_back(GameObject::Create("escort " + std::to_string(i)));
    auto& list = zone->enemyList;
    list.emplace_back(boss);
    AllocCounter::Scope scope;
    const size_t waves = (EnemyManager::kEntriesMadeAhead - 1) / escorts.size();
    for (size_t i = 0; i < waves; ++i) {
        for (GameObject* e : escorts) {
            e->SetActive(true);
            list.emplace_back(e);
        }
        for (GameObject* e : escorts) e->SetActive(false);
    }
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_EQ(list.size(), 1 + waves * escorts.size());
    EXPECT_EQ(EnemyManager::GetEnemy(), boss);
    // The boss goes; the fourth escort is the one back in play: its first entry is next.
    boss->SetActive(false);
    escorts[3]->SetActive(true);
    EXPECT_EQ(EnemyManager::GetEnemy(), escorts[3]);
    EXPECT_EQ(list.size(), (waves - 1) * escorts.size() + 3);
}

}  // namespace
