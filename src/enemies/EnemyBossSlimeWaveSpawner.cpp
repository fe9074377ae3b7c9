/*
 * Calls in escorts on a timer for as long as the splitting boss's fight lasts. Awake() starts the
 * timer and listens for the end event, whose handler stops the timer and destroys the object.
 */
#include "enemies/EnemyBossSlimeWaveSpawner.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"

void EnemyBossSlimeWaveSpawner::Awake() {
    InvokeRepeating(kSpawnEnemyWaves, 1.0f, delayBetweenWaves, [this] { SpawnEnemyWaves(); });
    EventManager::StartListening(CONSTANTS::EVENT_BOSS_SLIME_DESTROYED,
                                 EventListener::Of(this, &EnemyBossSlimeWaveSpawner::SlimeBossDestroyed));
}

void EnemyBossSlimeWaveSpawner::OnDestroy() {
    // Must name the same object and method as in Awake() to match that listener.
    EventManager::StopListening(CONSTANTS::EVENT_BOSS_SLIME_DESTROYED,
                                EventListener::Of(this, &EnemyBossSlimeWaveSpawner::SlimeBossDestroyed));
}

void EnemyBossSlimeWaveSpawner::SlimeBossDestroyed() {
    CancelInvoke(kSpawnEnemyWaves);
    Destroy(&gameObject());
}

void EnemyBossSlimeWaveSpawner::SpawnEnemyWaves() {
    if (enemyWaveTemplates.empty()) return;
    // The count wraps round the list: three templates give 0, 1, 2, 0.
    const size_t index = static_cast<size_t>(enemyWaveIndex) % enemyWaveTemplates.size();
    ++enemyWaveIndex;
    escorts_.Spawn(enemyWaveTemplates[index], Vec3(0, 0, 24));
}
