/*
 * Turns an enemy or boss kind into an array index and takes an object from the pool in that slot,
 * passing on null when there is none.
 */
#include "core/MasterPoolManager.h"

#include "enemies/Enemy.h"

GameObject* MasterPoolManager::GetNormalEnemyType(NormalType enemyType) {
    const int i = static_cast<int>(enemyType);
    if (i < 0 || i >= kNormalTypeCount) return nullptr;
    PoolManager* pool = enemyTypePool[static_cast<size_t>(i)].Get();
    GameObject* g = pool ? pool->GetPooledObject() : nullptr;
    // Stamped on each handout, so the enemy carries the index of the pool it came from.
    if (g)
        if (Enemy* e = g->GetComponent<Enemy>()) e->normalTypeIndex = i;
    return g;
}

GameObject* MasterPoolManager::GetBossEnemyType(BossType bossType) {
    const int i = static_cast<int>(bossType);
    if (i < 0 || i >= kBossTypeCount) return nullptr;
    PoolManager* pool = enemyBossTypePool[static_cast<size_t>(i)].Get();
    return pool ? pool->GetPooledObject() : nullptr;
}
