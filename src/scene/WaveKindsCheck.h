#pragma once
// Start-up check of the scene's wiring against the waves: every enemy kind a wave names must
// have a pool. The enemy and weapons readers already refuse a file that leaves a kind out, so
// this only fires on a scene-builder mistake; it names the wave's field so the fault is found
// at once rather than as slots quietly taken by the wave's first kind.
#include <string>
#include <vector>

class MasterPoolManager;
struct WorldContent;

// One line per wave field whose kind has no pool ("content/waves/waves.json:
// waves.NAME.enemyType[i]: ..."); empty when everything is wired.
std::vector<std::string> WaveKindsWithoutPool(const WorldContent& content, const MasterPoolManager& pools);

// Logs each of those lines as an error. Call once the whole scene is built.
void CheckWaveKindsHavePools(const WorldContent& content, const MasterPoolManager& pools);
