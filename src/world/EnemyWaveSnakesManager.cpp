/*
 * Walks the free slots in order, takes one enemy of the first kind for each, and starts its path
 * with a growing delay. The inherited random placement is not used here.
 */
#include "world/EnemyWaveSnakesManager.h"

#include "core/MasterPoolManager.h"
#include "enemies/EnemyGalaga.h"
#include "platform/Log.h"

float EnemyWaveSnakesManager::SpawnEnemy(MasterPoolManager* masterPoolManager, bool) {
    Debug::LogDebug("spawning galaga ");
    if (!masterPoolManager || enemyType.empty()) return delayNextWave;
    int n = 0;
    for (size_t s = 0; s < enemySpawnerLocation.size(); ++s) {
        EnemySpawnerLocation& slot = *enemySpawnerLocation[s];
        if (!slot.IsFree()) continue;
        // The third free slot gets 0.4 s. The count advances before the pool is asked, so an enemy
        // the pool cannot supply leaves a gap in the line.
        const float delay = static_cast<float>(n++) * 0.2f;
        GameObject* enemy = masterPoolManager->GetNormalEnemyType(enemyType[0]);
        if (!enemy) continue;
        TakeSlot(static_cast<int>(s), enemy);
        if (Enemy* e = enemy->GetComponent<Enemy>()) e->waveParentInstance = this;
        enemy->transform().SetLocalPosition(slot.transform().localPosition());
        enemy->SetActive(true);
        if (EnemyGalaga* galaga = enemy->GetComponent<EnemyGalaga>()) galaga->StartAnimatingWithDelay(delay);
    }
    return delayNextWave;
}
