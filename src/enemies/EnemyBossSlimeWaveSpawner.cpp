#include "enemies/EnemyBossSlimeWaveSpawner.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "world/WaveManager.h"

void EnemyBossSlimeWaveSpawner::Awake() {
    InvokeRepeating(kSpawnEnemyWaves, 1.0f, delayBetweenWaves, [this] { SpawnEnemyWaves(); });
    EventManager::StartListening(CONSTANTS::EVENT_BOSS_SLIME_DESTROYED,
                                 EventListener::Of(this, &EnemyBossSlimeWaveSpawner::SlimeBossDestroyed));
}

void EnemyBossSlimeWaveSpawner::OnDestroy() {
    EventManager::StopListening(CONSTANTS::EVENT_BOSS_SLIME_DESTROYED,
                                EventListener::Of(this, &EnemyBossSlimeWaveSpawner::SlimeBossDestroyed));
}

void EnemyBossSlimeWaveSpawner::SlimeBossDestroyed() {
    CancelInvoke(kSpawnEnemyWaves);
    Destroy(&gameObject());
}

void EnemyBossSlimeWaveSpawner::SpawnEnemyWaves() {
    if (enemyWaveTemplates.empty()) return;
    const size_t index = static_cast<size_t>(enemyWaveIndex) % enemyWaveTemplates.size();
    ++enemyWaveIndex;
    GameObject* wave = Instantiate(enemyWaveTemplates[index], Vec3(0, 0, 24), Quat(1, 0, 0, 0));
    if (!wave) return;
    if (WaveManager* w = wave->GetComponent<WaveManager>()) {
        MasterPoolManager* pools = nullptr;
        if (GameManager* gm = GameManager::instance.Get()) pools = gm->masterPoolManagerInstance.Get();
        w->SpawnEnemy(pools, true);
    }
}
