#pragma once
// Small pieces the world tests share: stand-in enemies that record what their wave asks of
// them, pools of them wired into the scene's pool lookup, and waves built from definitions.
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "core/PoolManager.h"
#include "enemies/EnemyGalaga.h"
#include "platform/Engine.h"
#include "platform/Prefab.h"
#include "platform/Scene.h"
#include "scene/WorldScene.h"
#include "world/WaveManager.h"
#include "world/WorldContent.h"

// An enemy that is placed where its wave says and can be shot down on demand.
class TestEnemy : public Enemy {
public:
    Vec3 placedAt{-999, -999, -999};
    bool flewDown = false;
    int placements = 0;
    void SetInitialPosition(Vec3 localPos, bool shouldFlyDown) override {
        placedAt = localPos;
        flewDown = shouldFlyDown;
        ++placements;
        transform().SetLocalPosition(localPos);
    }
    // What destruction does for the wave: report, then go back to the pool.
    void Kill(int score = 10) {
        if (WaveManager* w = waveParentInstance.Get()) w->EnemyGotDestroyed(score, transform().position());
        gameObject().SetActive(false);
    }
};

class TestGalaga : public EnemyGalaga {
public:
    void Kill() {
        if (WaveManager* w = waveParentInstance.Get()) w->EnemyGotDestroyed(10, transform().position());
        gameObject().SetActive(false);
    }
};

template <class E>
Prefab EnemyTemplate(const std::string& name) {
    return Prefab(name, [name](Scene& s) {
        GameObject* g = s.CreateObject(name);
        g->AddComponent<E>();
        return g;
    });
}

inline Prefab PlainTemplate(const std::string& name) {
    return Prefab(name, [name](Scene& s) { return s.CreateObject(name); });
}

// A pool of `amount` objects from `templ`, as the scene builds them (configured before it wakes).
inline PoolManager* MakePool(const Prefab& templ, int amount = 20, bool willGrow = true) {
    PoolManager* pool = nullptr;
    {
        Scene::BuildScope scope(Engine::Current().scene());
        pool = GameObject::Create("Pool " + templ.name())->AddComponent<PoolManager>();
        pool->pooledObjectTemplates = {templ};
        pool->pooledAmount = amount;
        pool->willGrow = willGrow;
    }
    return pool;
}

inline void UsePool(NormalType type, PoolManager* pool) {
    GameManager::instance->masterPoolManagerInstance->enemyTypePool[static_cast<size_t>(type)] = pool;
}
inline void UsePool(BossType type, PoolManager* pool) {
    GameManager::instance->masterPoolManagerInstance->enemyBossTypePool[static_cast<size_t>(type)] = pool;
}

// A wave definition with `slots` slots in one row along x, 2 units apart.
inline WaveDef RowWave(const std::string& name, WaveKind kind, int slots) {
    WaveDef d;
    d.name = name;
    d.kind = kind;
    for (int i = 0; i < slots; ++i)
        d.slots.emplace_back(2.0f * static_cast<float>(i), 0.0f, 1.0f + static_cast<float>(i % 3));
    return d;
}

// Builds an instance of the wave and returns its wave component.
template <class W = WaveManager>
W* BuildWave(const WaveDef& def) {
    GameObject* g = Instantiate(MakeWaveTemplate(def).prefab);
    return g ? g->GetComponent<W>() : nullptr;
}

// The objects placed in the wave's slots, in slot order (null for free slots).
inline std::vector<GameObject*> Occupants(const WaveManager& wave) {
    std::vector<GameObject*> out;
    for (const auto& slot : wave.enemySpawnerLocation) out.push_back(slot->activeEnemy.Get());
    return out;
}
