#pragma once
// The level counter and the wave clock. The counter is read from the save at creation and
// saved on every level up; the wave clock comes with the waves work.
#include "platform/GameObject.h"

class LevelManager : public Component {
public:
    int currentLevel = 1;

    void Awake() override;
    void NextLevel();
    void SpawnNextWave();
    void PlayerPrestige();
    void SaveLevel();

    int wavesSpawned = 0;  // waves started this run
};
