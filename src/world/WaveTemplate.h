#pragma once
// A wave template: the factory that builds one wave instance, and whether that instance
// carries an EnemyBossWaveManager. The level manager must tell a boss wave from a normal one
// before it builds anything (a boss wave is built only after the warning), so the flag
// travels with the factory.
#include <functional>
#include <map>
#include <string>

#include "platform/Prefab.h"

struct WaveTemplate {
    Prefab prefab;
    bool isBossWave = false;

    bool valid() const { return prefab.valid(); }
    bool IsBossWave() const { return isBossWave; }
};

// The content's wave templates by name. One template per wave, shared by every level and
// boss that names it, so all of them take their instances from the same kept list.
using WaveTemplateTable = std::map<std::string, WaveTemplate, std::less<>>;
