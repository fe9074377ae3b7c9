#pragma once
// The base of every wave kind. A wave is a formation: a template object whose child slots
// (EnemySpawnerLocation) are where its enemies appear. The level manager builds one instance
// per spawn and asks it to spawn once; the wave takes enemies from the pools, counts the
// destroyed ones and reports the clear. It does not remove itself afterwards: an instance
// lives until the scene is rebuilt, and its enemies return to their pools by deactivating.
#include <vector>

#include "platform/GameObject.h"
#include "world/SpawnerLocation.h"

class MasterPoolManager;

class WaveManager : public Component {
public:
    std::vector<Handle<EnemySpawnerLocation>> enemySpawnerLocation;  // hierarchy order
    int extraScoreWhenWaveCleared = 0;
    int numberOfEnemy = 0;  // starts at the template's value
    int numberOfChildrenEnemyDestroyed = 0;
    float delayNextWave = 0.0f;

    // Places the wave's enemies; returns the time until the level manager's next wave.
    virtual float SpawnEnemy(MasterPoolManager* masterPoolManager, bool shouldFlyDown) = 0;
    // An enemy or boss of this wave was destroyed.
    void EnemyGotDestroyed(int extraScore, Vec3 position);

protected:
    // Every slot among the wave's descendants, inactive ones included, in hierarchy order.
    void CollectSpawnerLocations();
    // Records `enemy` in slot `index` and puts it under this wave, keeping its local values
    // rather than its world placement.
    void TakeSlot(int index, GameObject* enemy);
};
