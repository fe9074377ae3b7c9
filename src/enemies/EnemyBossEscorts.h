#pragma once
// The escort waves a boss (or a splitting boss's spawner) calls in. Each call spawns a copy
// of one of its wave templates, its enemies flying down from the game's pools. A copy whose
// enemies are all gone (destroyed, or back in their pools) is cleared and used again rather
// than a new one made, so a long fight neither allocates per escort nor fills the scene with
// spent waves. Copies that are not formation waves are made afresh each time.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Prefab.h"

class EnemyWaveManager;

class EnemyBossEscorts {
public:
    // Spawns escort number `index` (a copy of `wave`) with its origin at `at`.
    void Spawn(const Prefab& wave, int index, Vec3 at);
    // Escorts called in so far, and copies made for them (reused ones counted once).
    int calls() const { return calls_; }
    size_t copies() const { return copies_.size(); }

private:
    struct Copy {
        int index = 0;
        Handle<EnemyWaveManager> wave;
        int templateCount = 0;  // the template's enemy count, before any spawn
    };
    static bool Spent(EnemyWaveManager& wave);
    std::vector<Copy> copies_;
    int calls_ = 0;
};
