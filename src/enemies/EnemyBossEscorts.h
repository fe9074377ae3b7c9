#pragma once
// The escort waves a boss (or a splitting boss's spawner) calls in. Each call takes an
// instance of one of its wave templates the way the level manager does
// (WaveManager::TakeInstance: a finished instance of that template, reset, before a new
// one), places it and has its enemies fly down from the game's pools, so a long fight
// neither allocates per escort nor fills the scene with spent waves.
#include "platform/GameObject.h"
#include "platform/Prefab.h"

class EnemyBossEscorts {
public:
    // Spawns an instance of `wave` with its origin at `at`.
    void Spawn(const Prefab& wave, Vec3 at);
    // Escorts called in so far.
    int calls() const { return calls_; }

private:
    int calls_ = 0;
};
