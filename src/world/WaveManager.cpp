#include "world/WaveManager.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "enemies/Enemy.h"

void WaveManager::EnemyGotDestroyed(int extraScore, Vec3 position) {
    ++numberOfChildrenEnemyDestroyed;
    GameManager::ExtraScore(extraScore, position, "+");
    // Equality, not "at least": the clear is reported once, by the destruction that makes
    // the counts meet.
    if (numberOfEnemy == numberOfChildrenEnemyDestroyed) {
        EventManager::TriggerEvent(GameEvents::WaveCleared);
        GameManager::ExtraScore(extraScoreWhenWaveCleared, position + Vec3(0, 2, 0), "wave cleared +");
        GameManager::ExtraCharge(10);
    }
}

GameObject* WaveManager::TakeInstance(const Prefab& waveTemplate) {
    GameObject* g = FindKept(waveTemplate, [](GameObject& o) {
        const WaveManager* w = o.GetComponent<WaveManager>();
        return w && w->Finished();
    });
    if (!g) return InstantiateKept(waveTemplate);
    g->GetComponent<WaveManager>()->ResetForReuse();
    return g;
}

bool WaveManager::Finished() const {
    for (const Handle<EnemySpawnerLocation>& h : enemySpawnerLocation) {
        const EnemySpawnerLocation* slot = h.Get();
        const GameObject* e = slot ? slot->activeEnemy.Get() : nullptr;
        if (!e || !e->activeSelf() || e->transform().parent() != &transform()) continue;
        if (e->GetComponent<Enemy>()) return false;  // still in play
    }
    return true;
}

void WaveManager::ResetForReuse() {
    numberOfEnemy = templateNumberOfEnemy_;
    numberOfChildrenEnemyDestroyed = 0;
    for (const Handle<EnemySpawnerLocation>& h : enemySpawnerLocation) {
        EnemySpawnerLocation* slot = h.Get();
        if (!slot) continue;
        if (GameObject* e = slot->activeEnemy.Get()) {
            Enemy* enemy = e->GetComponent<Enemy>();
            // An enemy of the last use that reports to this wave no more (were it taken from
            // its pool by anything but a wave, its death would count in this new use).
            if (enemy && enemy->waveParentInstance == this) enemy->waveParentInstance.Reset();
            if (!enemy && e->activeSelf() && e->transform().parent() == &transform()) e->SetActive(false);
        }
        slot->activeEnemy.Reset();
    }
}

void WaveManager::CollectSpawnerLocations() {
    templateNumberOfEnemy_ = numberOfEnemy;
    enemySpawnerLocation.clear();
    for (EnemySpawnerLocation* slot : gameObject().GetComponentsInChildren<EnemySpawnerLocation>(true))
        enemySpawnerLocation.emplace_back(slot);
    // Each slot's enemy becomes a child of the wave: room for them now, not in play.
    transform().ReserveChildren(transform().children().size() + enemySpawnerLocation.size());
}

void WaveManager::TakeSlot(int index, GameObject* enemy) {
    EnemySpawnerLocation* slot = enemySpawnerLocation[static_cast<size_t>(index)].Get();
    if (slot) slot->activeEnemy = enemy;
    enemy->transform().SetParent(&transform(), false);
}
