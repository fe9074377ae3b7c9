#include "world/EnemyManager.h"

#include "platform/physics/Collider.h"

void EnemyManager::Awake() {
    instance = this;
}

void EnemyManager::Start() {
    enemyList.clear();
}

void EnemyManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void EnemyManager::OnTriggerEnter(Collider& other) {
    enemyList.emplace_back(&other.gameObject());
}

GameObject* EnemyManager::GetEnemy() {
    EnemyManager* zone = instance.Get();
    if (!zone) return nullptr;
    auto& list = zone->enemyList;
    while (!list.empty()) {
        GameObject* front = list.front().Get();
        if (front && !front->IsDestroyPending() && front->activeInHierarchy()) return front;
        list.pop_front();
    }
    return nullptr;
}
