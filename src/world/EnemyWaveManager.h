#pragma once
// The normal formation: every slot gets an enemy. The amounts put that many enemies of each
// listed kind in random free slots; the first kind fills the slots left over. EnemyEmpty is
// a placeholder: it takes a slot so nothing else goes there, and the wave neither positions
// it nor waits for it.
#include <vector>

#include "enemies/NormalType.h"
#include "world/WaveManager.h"

class EnemyWaveManager : public WaveManager {
public:
    std::vector<NormalType> enemyType;
    std::vector<int> enemyTypeToSpawnAmount;  // same indexing as enemyType

    void Awake() override;
    void OnEnable() override;
    float SpawnEnemy(MasterPoolManager* masterPoolManager, bool shouldFlyDown) override;

protected:
    // Takes an enemy of `type` for slot `index`; false when its pool gave nothing (the slot
    // stays free).
    bool PlaceEnemy(MasterPoolManager& pools, NormalType type, int index, bool shouldFlyDown);
    int FreeSlotCount() const;
};
