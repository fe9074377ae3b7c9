/*
 * Fills lists of ready-made objects from templates and lends them out by active state: an inactive
 * object is free, an active one is in use. Awake fills the list, GetPooledObject activates a free
 * entry or grows the list, and deactivating an object makes it available again.
 */
#include "core/PoolManager.h"

#include "enemies/EnemyBoss.h"
#include "platform/Log.h"
#include "platform/Random.h"

void PoolManager::Awake() {
    pooledObjectsList.clear();
    StartPooling();
}

void PoolManager::StartPooling() {
    for (int i = 0; i < pooledAmount; ++i) AddNewObject(i);
}

void EnemyPoolManager::StartPooling() {
    for (int i = 0; i < pooledAmount; ++i) {
        AddNewObject(i);
        // With addRandomly set, each pass adds a second object, so the list can reach twice
        // pooledAmount.
        if (addRandomly) AddNewObjectRandomly();
    }
}

// Runs after Awake has filled the list, so the pooled bosses are prepared before play needs them.
void BossPoolManager::Start() {
    for (const auto& h : pooledObjectsList)
        if (GameObject* g = h.Get())
            if (EnemyBoss* boss = g->GetComponent<EnemyBoss>()) boss->PrepareForPlay();
}

GameObject* PoolManager::AddNewObject(int i) {
    if (pooledObjectTemplates.empty()) {
        // Scene data must give every pool a template; report it instead of crashing.
        Debug::LogError("PoolManager '" + gameObject().name() + "' has no template to pool");
        return nullptr;
    }
    // The remainder cycles through the templates: with 3 templates, i = 0 to 4 picks 0, 1, 2, 0,
    // 1.
    const Prefab& templ = pooledObjectTemplates[static_cast<size_t>(i) % pooledObjectTemplates.size()];
    GameObject* obj = Instantiate(templ);
    if (!obj) return nullptr;
    obj->SetActive(false);
    pooledObjectsList.emplace_back(obj);
    return obj;
}

GameObject* PoolManager::AddNewObjectRandomly() {
    if (pooledObjectTemplates.empty()) {
        Debug::LogError("PoolManager '" + gameObject().name() + "' has no template to pool");
        return nullptr;
    }
    const int index = Random::Range(0, static_cast<int>(pooledObjectTemplates.size()));
    GameObject* obj = Instantiate(pooledObjectTemplates[static_cast<size_t>(index)]);
    if (!obj) return nullptr;
    pooledObjectsList.emplace_back(obj);
    return obj;
}

GameObject* PoolManager::GetPooledObject() {
    for (const auto& h : pooledObjectsList) {
        GameObject* obj = h.Get();
        // An object destroyed by someone else is skipped, not handed out.
        if (obj && !obj->IsDestroyPending() && !obj->activeSelf()) {
            obj->SetActive(true);
            return obj;
        }
    }
    // No free entry is left here. A pool that may grow keeps the new object in its list for later
    // reuse.
    if (!willGrow) return nullptr;
    GameObject* obj = AddNewObjectRandomly();
    if (obj) obj->SetActive(true);
    return obj;
}
