#pragma once
// An enemy pool: pre-made scene objects of one kind. An object is free while it is
// inactive; it is handed out by activating it and "returns" by deactivating itself, so
// nothing is ever given back explicitly. An exhausted pool grows by one object per request
// (when willGrow) and never shrinks. Finding a free object is a scan in creation order.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Prefab.h"

class PoolManager : public Component {
public:
    std::vector<Prefab> pooledObjectTemplates;
    int pooledAmount = 20;
    bool willGrow = true;
    bool addRandomly = false;
    std::vector<Handle<GameObject>> pooledObjectsList;

    void Awake() override;
    virtual void StartPooling();

    // The first inactive object, activated; a new one when all are in use and the pool may
    // grow; else null.
    GameObject* GetPooledObject();
    // A new object from template i (cycling through the templates), inactive.
    GameObject* AddNewObject(int i);
    // A new object from a random template, left as the template made it.
    GameObject* AddNewObjectRandomly();
};

// Its pools may hold twice pooledAmount: one object in turn plus one random per step.
class EnemyPoolManager : public PoolManager {
public:
    void StartPooling() override;
};

// A boss pool: once the scene has started (after the player's guns have made their bullets),
// each pooled boss builds what its first fight would otherwise build in play.
class BossPoolManager : public EnemyPoolManager {
public:
    void Start() override;
};
