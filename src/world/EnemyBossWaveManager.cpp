/*
 * Claims slot 0 for the pooled boss, links it to this wave and places it before switching it on,
 * and returns delayNextWave on every path, spawned or not.
 */
#include "world/EnemyBossWaveManager.h"

#include "core/MasterPoolManager.h"
#include "enemies/Enemy.h"

void EnemyBossWaveManager::Awake() {
    // Zero counts as unset; a delay given by content is kept.
    if (delayNextWave == 0.0f) delayNextWave = 1000000.0f;
    CollectSpawnerLocations();
}

float EnemyBossWaveManager::SpawnEnemy(MasterPoolManager* masterPoolManager, bool) {
    if (!masterPoolManager || enemySpawnerLocation.empty()) return delayNextWave;
    GameObject* boss = masterPoolManager->GetBossEnemyType(bossType);
    if (!boss) return delayNextWave;  // no template for this boss yet: the level waits
    TakeSlot(0, boss);
    if (Enemy* e = boss->GetComponent<Enemy>()) e->waveParentInstance = this;
    boss->transform().SetLocalPosition(enemySpawnerLocation[0]->transform().localPosition());
    boss->SetActive(true);
    return delayNextWave;
}
