#include "enemies/EnemyBossEscorts.h"

#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "enemies/Enemy.h"
#include "world/EnemyWaveManager.h"

bool EnemyBossEscorts::Spent(EnemyWaveManager& wave) {
    for (const auto& h : wave.enemySpawnerLocation) {
        const EnemySpawnerLocation* slot = h.Get();
        if (!slot) continue;
        const GameObject* enemy = slot->activeEnemy.Get();
        if (!enemy || !enemy->activeInHierarchy()) continue;  // gone, or back in its pool
        // Out of its pool again, for another wave.
        if (enemy->transform().parent() != &wave.transform()) continue;
        return false;
    }
    return true;
}

void EnemyBossEscorts::Spawn(const Prefab& wave, int index, Vec3 at) {
    ++calls_;
    MasterPoolManager* pools = nullptr;
    if (GameManager* gm = GameManager::instance.Get()) pools = gm->masterPoolManagerInstance.Get();
    for (Copy& c : copies_) {
        EnemyWaveManager* w = c.wave.Get();
        if (c.index != index || !w || !Spent(*w)) continue;
        for (const auto& h : w->enemySpawnerLocation)
            if (EnemySpawnerLocation* slot = h.Get()) slot->activeEnemy.Reset();
        w->numberOfEnemy = c.templateCount;
        w->numberOfChildrenEnemyDestroyed = 0;
        w->transform().SetPosition(at);
        w->SpawnEnemy(pools, true);
        return;
    }
    GameObject* made = Instantiate(wave, at, Quat(1, 0, 0, 0));
    if (!made) return;
    if (auto* formation = made->GetComponent<EnemyWaveManager>()) {
        copies_.push_back({index, formation, formation->numberOfEnemy});
        formation->SpawnEnemy(pools, true);
    } else if (WaveManager* other = made->GetComponent<WaveManager>()) {
        other->SpawnEnemy(pools, true);
    }
}
