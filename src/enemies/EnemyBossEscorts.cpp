/*
 * Turns a wave template into a placed, running wave.
 */
#include "enemies/EnemyBossEscorts.h"

#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "world/WaveManager.h"

void EnemyBossEscorts::Spawn(const Prefab& wave, Vec3 at) {
    // Counted before the checks, so a call that gets no wave still counts.
    ++calls_;
    GameObject* instance = WaveManager::TakeInstance(wave);
    WaveManager* w = instance ? instance->GetComponent<WaveManager>() : nullptr;
    if (!w) return;
    MasterPoolManager* pools = nullptr;
    if (GameManager* gm = GameManager::instance.Get()) pools = gm->masterPoolManagerInstance.Get();
    // The wave is placed before it spawns its enemies.
    instance->transform().SetPosition(at);
    w->SpawnEnemy(pools, true);
}
