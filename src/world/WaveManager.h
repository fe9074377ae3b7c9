#pragma once
// The base of every wave kind. A wave is a formation: a template object whose child slots
// (EnemySpawnerLocation) are where its enemies appear. The level manager takes an instance
// per spawn (TakeInstance) and asks it to spawn once; the wave takes enemies from the pools,
// counts the destroyed ones and reports the clear. Its enemies return to their pools by
// deactivating; the instance itself stays in the scene and is used again.
//
// Reuse: an instance is finished once every enemy it placed is gone (inactive, or taken by
// a later wave, which puts it under another parent); placeholders (objects without an Enemy,
// EnemyEmpty) are not waited for. TakeInstance hands out a finished instance of the same
// template before it builds a new one, so the number of instances is the most that were
// ever unfinished at once, not one per spawn. A reused instance is reset to what the
// template built: the enemy count back to the template's value, no enemy counted as
// destroyed, every slot free, and the placeholders still under it given back to their pool
// (deactivated). Everything else (clear score, delay, kinds and amounts) is never changed by
// a spawn. Whoever takes it sets its position.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Prefab.h"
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

    // A finished instance of `waveTemplate`, reset, or a new one (kept for later); null when
    // the template builds nothing.
    static GameObject* TakeInstance(const Prefab& waveTemplate);
    bool Finished() const;
    void ResetForReuse();

protected:
    // Every slot among the wave's descendants, inactive ones included, in hierarchy order;
    // also notes the template's enemy count for ResetForReuse. Called from Awake.
    void CollectSpawnerLocations();
    // Records `enemy` in slot `index` and puts it under this wave, keeping its local values
    // rather than its world placement.
    void TakeSlot(int index, GameObject* enemy);

private:
    int templateNumberOfEnemy_ = 0;
};
