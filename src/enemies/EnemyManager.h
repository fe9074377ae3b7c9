#pragma once
// The enemy zone: a trigger volume that lists enemies in the order they entered it, so guns
// that pick targets take the earliest one still alive. Dead entries are pruned lazily.
#include <vector>

#include "platform/GameObject.h"

class EnemyManager : public Component {
public:
    static inline Handle<EnemyManager> instance;
    std::vector<Handle<GameObject>> enemyList;

    void Awake() override { instance = this; }
    void Start() override { enemyList.clear(); }
    void OnDestroy() override {
        if (instance.Get() == this) instance.Reset();
    }
    void OnTriggerEnter(Collider& other) override;

    // The first enemy in the list that is alive and active, or null.
    static GameObject* GetEnemy();
};
