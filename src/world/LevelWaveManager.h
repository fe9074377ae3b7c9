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
    // Boss groups taken in turn by level instead of drawn at random: the entry's first
    // level (firstLevel) meets group 0, the next level group 1, and so on round the list.
    // Content sets it on the entry that serves every level from 13 on, so that each of
    // those levels meets its own boss and later ones go round them all.
    bool bossGroupsInTurn = false;
    int firstLevel = 1;

    // The boss group index `level` meets on an entry that takes them in turn.
    static int BossGroupInTurn(int level, int firstLevel, int groupCount);

    ManualWavesManager* CurrentManualWaves() const { return currentManualWaves.Get(); }
    // The next wave template to build; an empty template when the entry has nothing to give
    // (no groups, or an empty group), which the level manager skips.
    WaveTemplate GetNextWave();
    void UpdateRandomWave();
    // Back to the start of the level (the drawn group itself is kept).
    void ResetProgress();
};
