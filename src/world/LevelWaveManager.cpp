#include "world/LevelWaveManager.h"

#include "platform/Random.h"

WaveTemplate LevelWaveManager::GetNextWave() {
    if (!currentManualWaves) UpdateRandomWave();
    ManualWavesManager* group = currentManualWaves.Get();
    if (!group) return {};
    int k = currentNumberOfWaves;
    if (lineCount >= static_cast<int>(group->manualWaves.size())) {
        UpdateRandomWave();
        group = currentManualWaves.Get();
        ++currentNumberOfWaves;
        lineCount = 0;
        k = currentNumberOfWaves;
    }
    if (k == numberOfWavesBeforeBoss) {
        currentNumberOfWaves = k + 1;
        if (bossWaveList.empty()) return {};
        ManualWavesManager* boss =
            bossWaveList[static_cast<size_t>(Random::Range(0, static_cast<int>(bossWaveList.size())))].Get();
        if (!boss || boss->manualWaves.empty()) return {};
        // lineCount stays: after the boss the group just drawn starts at its first wave.
        return boss->manualWaves[0];
    }
    if (!group || lineCount >= static_cast<int>(group->manualWaves.size())) return {};
    return group->manualWaves[static_cast<size_t>(lineCount++)];
}

void LevelWaveManager::UpdateRandomWave() {
    const int count = static_cast<int>(wavesList.size());
    if (count == 0) return;
    int index = Random::Range(0, count);
    while (count > 1 && index == previousIndex) index = Random::Range(0, count);
    previousIndex = index;
    currentManualWaves = wavesList[static_cast<size_t>(index)];
}

void LevelWaveManager::ResetProgress() {
    currentNumberOfWaves = 0;
    lineCount = 0;
    previousIndex = -1;
}
