#include "world/WaveManager.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "enemies/Enemy.h"

void WaveManager::EnemyGotDestroyed(int extraScore, Vec3 position) {
    ++numberOfChildrenEnemyDestroyed;
    GameManager::ExtraScore(extraScore, position, "+");
    // Equality, not "at least": the clear is reported once, by the destruction that makes
    // the counts meet.
    if (numberOfEnemy == numberOfChildrenEnemyDestroyed) {
        EventManager::TriggerEvent(CONSTANTS::M_WAVE_CLEARED);
        GameManager::ExtraScore(extraScoreWhenWaveCleared, position + Vec3(0, 2, 0), "wave cleared +");
        GameManager::ExtraCharge(10);
    }
}

void WaveManager::CollectSpawnerLocations() {
    enemySpawnerLocation.clear();
    for (EnemySpawnerLocation* slot : gameObject().GetComponentsInChildren<EnemySpawnerLocation>(true))
        enemySpawnerLocation.emplace_back(slot);
}

void WaveManager::TakeSlot(int index, GameObject* enemy) {
    EnemySpawnerLocation* slot = enemySpawnerLocation[static_cast<size_t>(index)].Get();
    if (slot) slot->activeEnemy = enemy;
    enemy->transform().SetParent(&transform(), false);
}
