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
    enemyList.emplace_back(&other.gameObject(), &other);
}

void EnemyManager::Entries::emplace_back(GameObject* g, const Collider* by) {
    if (items_.size() == items_.capacity()) CloseUp();
    Entry& e = items_.emplace_back();
    e.object = g;
    if (by) {
        e.collider = const_cast<Collider*>(by);
        e.epoch = by->activationEpoch();
        e.byCollider = true;
    }
}

bool EnemyManager::Entries::StillThisLife(const Entry& e) {
    if (!Live(e.object.Get())) return false;
    if (!e.byCollider) return true;
    const Collider* c = e.collider.Get();
    return c && c->activationEpoch() == e.epoch;
}

void EnemyManager::Entries::CloseUp() {
    size_t out = 0;
    for (size_t i = head_; i < items_.size(); ++i)
        if (StillThisLife(items_[i])) items_[out++] = items_[i];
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
