// Which boss each level meets: levels 1–12 have one boss group each, and the entry serving
// level 13 and above takes its groups in turn by level, so 13 … 23 each meet their own boss
// and later levels go round all twenty-three.
#include <gtest/gtest.h>

#include "world/LevelWaveManager.h"
#include "world/WorldContent.h"

namespace {

TEST(BossOrder, EveryLevelUpTo23MeetsADifferentBossAndLaterLevelsGoRound) {
    const WorldContent& c = WorldContent::Get();
    ASSERT_EQ(c.levels.size(), 13u);
    auto bossOf = [&](int level) {
        const size_t entry = static_cast<size_t>(std::min(level, 13) - 1);
        const LevelDef& def = c.levels[entry];
        int group = 0;
        if (def.bossGroupsInTurn)
            group = LevelWaveManager::BossGroupInTurn(level, static_cast<int>(entry) + 1,
                                                      static_cast<int>(def.bossGroups.size()));
        else
            EXPECT_EQ(def.bossGroups.size(), 1u) << "level " << level << " draws its boss at random";
        const std::string& wave = def.bossGroups[static_cast<size_t>(group)][0];
        return c.waves.at(wave).bossType;
    };
    for (int level = 1; level <= 23; ++level) EXPECT_EQ(static_cast<int>(bossOf(level)), level - 1) << level;
    for (int level = 24; level <= 24 + 22; ++level)
        EXPECT_EQ(static_cast<int>(bossOf(level)), level - 24) << level;
}

TEST(BossOrder, InTurnWrapsBothWays) {
    EXPECT_EQ(LevelWaveManager::BossGroupInTurn(13, 13, 23), 0);
    EXPECT_EQ(LevelWaveManager::BossGroupInTurn(36, 13, 23), 0);
    EXPECT_EQ(LevelWaveManager::BossGroupInTurn(12, 13, 23), 22);  // a level below its entry
    EXPECT_EQ(LevelWaveManager::BossGroupInTurn(5, 1, 0), 0);
}

}  // namespace
