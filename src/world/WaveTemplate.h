#pragma once
// A wave template: the factory that builds one wave instance, and whether that instance
// carries an EnemyBossWaveManager. The level manager must tell a boss wave from a normal one
// before it builds anything (a boss wave is built only after the warning), so the flag
// travels with the factory.
#include "platform/Prefab.h"

struct WaveTemplate {
    Prefab prefab;
    bool isBossWave = false;

    bool valid() const { return prefab.valid(); }
    bool IsBossWave() const { return isBossWave; }
};
