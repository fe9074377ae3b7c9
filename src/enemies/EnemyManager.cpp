/*
 * Queues what enters its trigger and hands out the oldest entry still present, discarding gone
 * ones on the way. The returned entry stays queued.
 */
#include "enemies/EnemyManager.h"

#include "platform/physics/Collider.h"

void EnemyManager::OnTriggerEnter(Collider& other) { enemyList.emplace_back(&other.gameObject()); }

GameObject* EnemyManager::GetEnemy() {
    EnemyManager* m = instance.Get();
    if (!m) return nullptr;
    while (!m->enemyList.empty()) {
        GameObject* first = m->enemyList.front().Get();
        if (first && !first->IsGone()) return first;
        m->enemyList.erase(m->enemyList.begin());
    }
    return nullptr;
}
