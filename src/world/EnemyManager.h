#pragma once
// The enemy-detection zone: a trigger volume over the playfield that records every object
// entering it, in order of entry. The guns take their target from here: the earliest entry
// that is still alive and active. Dead entries are not removed when they die; GetEnemy
// prunes them from the front when it meets them. Which objects can enter is the layer
// matrix's decision, not this component's.
#include <deque>

#include "platform/GameObject.h"

class EnemyManager : public Component {
public:
    static inline Handle<EnemyManager> instance;
    std::deque<Handle<GameObject>> enemyList;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

    // The guns' target, or null.
    static GameObject* GetEnemy();
};
