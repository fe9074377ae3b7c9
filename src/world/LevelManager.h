#pragma once
// The level number and the wave clock. The level is saved under "AchievedLevel" at every
// change and read back at creation, so a run resumes at the level it reached; the progress
// inside a level is not saved. While the game is in PlayState the clock counts scaled time
// and spawns the level's next wave whenever it reaches the last wave's delay: waves come on
// time whether or not the previous one was cleared. A boss wave holds the clock, enters
// after a warning, and only the level change that follows its kill starts spawning again.
//
// Entry i of levelWaveManagerList serves level i + 1; the last entry (index 12 in the game's
// scene) serves that level and every level above it.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "world/LevelWaveManager.h"

class MasterPoolManager;
class HUDMenuController;

class LevelManager : public Component {
public:
    static constexpr int kLastLevelEntry = 12;
    // A saved level above this is treated as damaged save data.
    static constexpr int kHighestSavedLevel = 1000000;
    // Where every wave instance is placed.
    static inline const Vec3 kWavePosition{0, 0, 32};

    int currentLevel = 1;
    int currentLevelIndex = 0;
    std::vector<Handle<LevelWaveManager>> levelWaveManagerList;
    // Every wave template of the content (the levels' and the bosses' escorts); each gets
    // its first instance when the scene wakes, so no wave is built in play.
    WaveTemplateTable waveTemplates;
    Handle<LevelWaveManager> currentLevelWaveManager;
    float delayBeforeSpawningNextWaves = 1.5f;
    float currentDelayBeforeSpawningNextWaves = 0.0f;
    bool stopAutoSpawning = false;
    Handle<MasterPoolManager> masterPoolManager;
    Handle<HUDMenuController> hudMenuInstance;

    int wavesSpawned = 0;  // wave instances made this run (run summary)
    // Set before the scene loads (the --boss command line): the next level manager created
    // makes its level's boss the first wave it gives, once.
    static inline bool bossWaveFirst = false;

    void Awake() override;
    void Update() override;

    void NextLevel();
    void SpawnNextWave();
    void PlayerPrestige();
    void SaveLevel();

    // The entry that serves a zero-based level index.
    LevelWaveManager* WaveSourceFor(int levelIndex) const;

private:
    void UseWaveSourceOfCurrentLevel();
    void ShowLevel();
    void BuildWave(const WaveTemplate& wave);
    // One kept instance of each template that has none yet.
    void PrepareWaveInstances();
};
