#pragma once
// The wave source of one level entry: normal groups drawn at random (never the same group
// twice in a row unless there is only one), played wave by wave, and after
// numberOfWavesBeforeBoss completed groups the first wave of a random boss group. The
// progress fields are reset by the level manager whenever this entry becomes current.
#include <vector>

#include "platform/GameObject.h"
#include "world/ManualWavesManager.h"

class LevelWaveManager : public Component {
public:
    int numberOfWavesBeforeBoss = 10;
    std::vector<Handle<ManualWavesManager>> wavesList;
    std::vector<Handle<ManualWavesManager>> bossWaveList;
    Handle<ManualWavesManager> currentManualWaves;
    int lineCount = 0;             // next wave within currentManualWaves
    int currentNumberOfWaves = 0;  // group changes since the level began
    int previousIndex = -1;        // wavesList index drawn last

    ManualWavesManager* CurrentManualWaves() const { return currentManualWaves.Get(); }
    // The next wave template to build; an empty template when the entry has nothing to give
    // (no groups, or an empty group), which the level manager skips.
    WaveTemplate GetNextWave();
    void UpdateRandomWave();
    // Back to the start of the level (the drawn group itself is kept).
    void ResetProgress();
};
