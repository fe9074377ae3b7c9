/*
 * Fills the wave's slots from the enemy pools in two passes, both through PlaceEnemy. The first
 * pass spreads the listed amounts over random free slots, and the second gives what is left to the
 * first kind. PlaceEnemy claims the slot, links the enemy to this wave and counts it.
 */
#include "world/EnemyWaveManager.h"

#include "core/MasterPoolManager.h"
#include "enemies/Enemy.h"
#include "platform/Random.h"

void EnemyWaveManager::Awake() {
    if (delayNextWave == 0.0f) delayNextWave = 2.0f;
    CollectSpawnerLocations();
}

void EnemyWaveManager::OnEnable() {
    // A wave instance is reused, so kills from its last use must not count toward the new one.
    numberOfChildrenEnemyDestroyed = 0;
}

float EnemyWaveManager::SpawnEnemy(MasterPoolManager* masterPoolManager, bool shouldFlyDown) {
    const int slots = static_cast<int>(enemySpawnerLocation.size());
    if (!masterPoolManager || slots == 0 || enemyType.empty()) return delayNextWave;
    MasterPoolManager& pools = *masterPoolManager;

    int a = Random::Range(0, slots);
    // Stops at the shorter of the two arrays, so an entry without a partner is ignored.
    for (size_t i = 0; i < enemyTypeToSpawnAmount.size() && i < enemyType.size(); ++i) {
        for (int n = 0; n < enemyTypeToSpawnAmount[i]; ++n) {
            // More enemies than slots would make the search below endless; the content check
            // refuses such waves, and this keeps a bad one from hanging the game.
            if (FreeSlotCount() == 0) break;
            while (!enemySpawnerLocation[static_cast<size_t>(a)]->IsFree()) a = Random::Range(0, slots);
            // If the pool gives nothing, slot a stays free and the next round tries it again
            // without a new draw.
            PlaceEnemy(pools, enemyType[i], a, shouldFlyDown);
        }
    }
    // With 5 slots and amounts 2 and 1, three are taken by now and two go to the first kind.
    for (int s = 0; s < slots; ++s)
        if (enemySpawnerLocation[static_cast<size_t>(s)]->IsFree())
            PlaceEnemy(pools, enemyType[0], s, shouldFlyDown);
    return delayNextWave;
}

bool EnemyWaveManager::PlaceEnemy(MasterPoolManager& pools, NormalType type, int index, bool shouldFlyDown) {
    GameObject* enemy = pools.GetNormalEnemyType(type);
    if (!enemy) return false;  // no pool for the kind, or an exhausted one that may not grow
    TakeSlot(index, enemy);
    if (type == NormalType::EnemyEmpty) return true;
    const Vec3 local = enemySpawnerLocation[static_cast<size_t>(index)]->transform().localPosition();
    if (Enemy* e = enemy->GetComponent<Enemy>()) {
        e->waveParentInstance = this;
        e->SetInitialPosition(local, shouldFlyDown);
    } else {
        enemy->transform().SetLocalPosition(local);
    }
    ++numberOfEnemy;
    return true;
}

int EnemyWaveManager::FreeSlotCount() const {
    int free = 0;
    for (const auto& slot : enemySpawnerLocation)
        if (slot->IsFree()) ++free;
    return free;
}
