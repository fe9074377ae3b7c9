#pragma once
// The boss wave: one boss in slot 0. Its default delay (1,000,000 s) keeps the level
// manager's clock from ever reaching the next wave; the level change after the kill starts
// spawning again.
#include "enemies/BossType.h"
#include "world/WaveManager.h"

class EnemyBossWaveManager : public WaveManager {
public:
    BossType bossType = BossType::Boss01;

    void Awake() override;
    float SpawnEnemy(MasterPoolManager* masterPoolManager, bool shouldFlyDown) override;
};
