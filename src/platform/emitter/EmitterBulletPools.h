#pragma once
// The emitter's bullets, pooled (Object Pool): one pool per bullet kind, filled from a
// template when the component wakes, then handed out by activation and taken back when the
// bullet deactivates itself. A pool grows by one object when every bullet of its kind is
// in the air, and never shrinks. While it lives it is the emitter's supply.
//
// The game builds it in its scene with its own bullet templates (their components decide
// what a bullet does on contact); the emitter only places and moves them.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Prefab.h"
#include "platform/emitter/BulletEmitter.h"

class EmitterBulletPools : public Component, public BulletSupply {
public:
    struct Kind {
        std::string name;
        Prefab bulletTemplate;
        int prewarm = 64;  // objects made when the pools wake
    };
    // In the order the patterns were loaded with (a kind's index is its place here).
    std::vector<Kind> kinds;

    GameObject* TakeBullet(int kind) override;
    // Objects made so far for a kind (pool size).
    size_t PoolSize(int kind) const;

    void Awake() override;
    void OnDestroy() override;

private:
    struct Pool {
        std::vector<Handle<GameObject>> objects;
        size_t cursor = 0;
    };
    GameObject* Grow(int kind);
    std::vector<Pool> pools_;
};
