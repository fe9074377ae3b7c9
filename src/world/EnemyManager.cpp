/*
 * Appends whatever enters the trigger to a list and serves the earliest live entry through a
 * static lookup on the current instance.
 */
#include "world/EnemyManager.h"

#include "platform/physics/Collider.h"

void EnemyManager::Awake() {
    instance = this;
}

void EnemyManager::Start() {
    enemyList.clear();
    enemyList.reserve(kEntriesMadeAhead);
}

void EnemyManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void EnemyManager::OnTriggerEnter(Collider& other) {
    enemyList.emplace_back(&other.gameObject());
}

// Survivors slide down in order: with head_ at 2, the items A, B, C, null, D become C, D.
void EnemyManager::Entries::CloseUp() {
    size_t out = 0;
    for (size_t i = head_; i < items_.size(); ++i)
        if (items_[i]) items_[out++] = items_[i];
    items_.resize(out);
    head_ = 0;
}

GameObject* EnemyManager::GetEnemy() {
    EnemyManager* zone = instance.Get();
    if (!zone) return nullptr;
    auto& list = zone->enemyList;
    while (!list.empty()) {
        GameObject* front = list.front().Get();
        if (Entries::Live(front)) return front;
        list.pop_front();
    }
    return nullptr;
}
