#pragma once
// The snake formation: every slot gets an enemy of the first kind, and each sets off along
// its path 0.2 s after the one before. The enemies are placed exactly at their slots (the
// path does the entry) and are not added to numberOfEnemy: the template's value is what a
// clear waits for.
#include "world/EnemyWaveManager.h"

class EnemyWaveSnakesManager : public EnemyWaveManager {
public:
    float SpawnEnemy(MasterPoolManager* masterPoolManager, bool shouldFlyDown) override;
};
