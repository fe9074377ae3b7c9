/*
 * Hands out wave templates one at a time. lineCount walks through the current group, and when the
 * group runs out another is drawn and currentNumberOfWaves goes up. When that count equals
 * numberOfWavesBeforeBoss, a boss wave is returned instead.
 */
#include "world/LevelWaveManager.h"

#include "core/GameManager.h"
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
        // Stepping past the threshold keeps the next call from giving the boss again, even when no
        // boss could be found.
        currentNumberOfWaves = k + 1;
        if (bossWaveList.empty()) return {};
        const int groups = static_cast<int>(bossWaveList.size());
        const int index = bossGroupsInTurn ? BossGroupInTurn(GameManager::CurrentLevel(), firstLevel, groups)
                                           : Random::Range(0, groups);
        ManualWavesManager* boss = bossWaveList[static_cast<size_t>(index)].Get();
        if (!boss || boss->manualWaves.empty()) return {};
        // lineCount stays: after the boss the group just drawn starts at its first wave.
        return boss->manualWaves[0];
    }
    if (!group || lineCount >= static_cast<int>(group->manualWaves.size())) return {};
    return group->manualWaves[static_cast<size_t>(lineCount++)];
}

int LevelWaveManager::BossGroupInTurn(int level, int firstLevel, int groupCount) {
    if (groupCount <= 0) return 0;
    // Level 15 with firstLevel 13 and 4 groups gives 2. Level 12 gives a remainder of -1, which
    // the next line turns into 3.
    const int k = (level - firstLevel) % groupCount;
    return k < 0 ? k + groupCount : k;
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
    // No index matches -1, so the first draw after a reset may be any group.
    previousIndex = -1;
}
