// A level's wave source: groups drawn at random, played wave by wave, the boss after the set
// number of groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/World.h"
#include "world/LevelWaveManager.h"

namespace {

// The builder captures the name by value, so the prefab stays usable after the caller's string is
// gone. The selection tests read only the prefab's name and never build the object.
WaveTemplate Named(const std::string& name, bool boss = false) {
    return {Prefab(name, [name](Scene& s) { return s.CreateObject(name); }), boss};
}

// A wave source of `groups` groups of `wavesPerGroup` waves ("g1w0" …) and two boss groups.
struct Source {
    // The fixed seed makes the random group draws the same on each run.
    World world{World::Options{.seed = 7, .buildScene = false}};
    LevelWaveManager* source = nullptr;

    Source(int groups, int wavesPerGroup, int beforeBoss) {
        // Objects made inside this scope wake only when it closes, so the source and its groups
        // have their fields and lists filled by then.
        Scene::BuildScope scope(world.engine().scene());
        GameObject* root = GameObject::Create("Level");
        source = root->AddComponent<LevelWaveManager>();
        source->numberOfWavesBeforeBoss = beforeBoss;
        for (int g = 0; g < groups; ++g) {
            auto* group = GameObject::Create("Group", &root->transform())->AddComponent<ManualWavesManager>();
            for (int i = 0; i < wavesPerGroup; ++i)
                group->manualWaves.push_back(Named("g" + std::to_string(g) + "w" + std::to_string(i)));
            source->wavesList.emplace_back(group);
        }
        for (int b = 0; b < 2; ++b) {
            auto* group = GameObject::Create("Boss", &root->transform())->AddComponent<ManualWavesManager>();
            // The second wave is there to show that it is not played: after a boss the tests
            // expect a normal group's "w0".
            group->manualWaves = {Named("boss" + std::to_string(b), true), Named("after boss")};
            source->bossWaveList.emplace_back(group);
        }
    }
    std::string Next() { return source->GetNextWave().prefab.name(); }
};

TEST(WaveSelection, TheThirtyFirstRequestWithGroupsOfThreeIsTheBoss) {
    // Ten groups of three waves take 10 × 3 = 30 requests, so index 30, the 31st request, is the
    // boss.
    Source s(4, 3, 10);
    std::vector<std::string> got;
    for (int i = 0; i < 33; ++i) got.push_back(s.Next());
    for (int i = 0; i < 30; ++i) EXPECT_EQ(got[static_cast<size_t>(i)][0], 'g') << "request " << i + 1;
    // Either boss group may be drawn, so only the common prefix is compared.
    EXPECT_EQ(got[30].substr(0, 4), "boss");
    // After the boss the group drawn at the boss request starts at its first wave.
    EXPECT_EQ(got[31].substr(2), "w0");
    EXPECT_EQ(got[32].substr(2), "w1");
    // Characters 0 and 1 of "g1w0" are the group and the rest is the wave, which holds while group
    // numbers have one digit.
    EXPECT_EQ(got[31].substr(0, 2), got[32].substr(0, 2));
    // The counter moves by group, not by wave: 33 requests leave it at 11.
    EXPECT_EQ(s.source->currentNumberOfWaves, 11);
}

TEST(WaveSelection, GroupsPlayInOrderAndNeverRepeatBackToBack) {
    // 200 groups are played against a limit of 1000, so no boss comes in between.
    Source s(3, 2, 1000);
    std::string previousGroup;
    for (int n = 0; n < 200; ++n) {
        const std::string first = s.Next();
        const std::string second = s.Next();
        ASSERT_EQ(first.substr(2), "w0");
        ASSERT_EQ(second.substr(2), "w1");
        ASSERT_EQ(first.substr(0, 2), second.substr(0, 2));
        ASSERT_NE(first.substr(0, 2), previousGroup) << "group " << n;
        previousGroup = first.substr(0, 2);
    }
}

TEST(WaveSelection, ASingleGroupRepeatsAndAResetStartsTheLevelOver) {
    // With one group the rule against repeats cannot apply. Two groups of two waves make four
    // requests, and the fifth is the boss.
    Source s(1, 2, 2);
    const std::vector<std::string> expected = {"g0w0", "g0w1", "g0w0", "g0w1", "boss", "g0w0"};
    // Comparing only the length of the expected text lets "boss" match either boss0 or boss1.
    for (const std::string& e : expected) EXPECT_EQ(s.Next().substr(0, e.size()), e);
    s.source->ResetProgress();
    EXPECT_EQ(s.source->currentNumberOfWaves, 0);
    EXPECT_EQ(s.source->previousIndex, -1);
    // The group drawn before the reset is kept; the wave index starts over.
    EXPECT_EQ(s.Next(), "g0w0");
}

TEST(WaveSelection, BossFirstWhenNoGroupsComeBeforeIt) {
    Source s(2, 3, 0);
    EXPECT_EQ(s.Next().substr(0, 4), "boss");
    EXPECT_EQ(s.Next().substr(2), "w0");
}

TEST(WaveSelection, AnEmptySourceGivesNothing) {
    Source s(0, 0, 10);
    // The fixture always adds two boss groups, so they are removed to leave both lists empty.
    s.source->bossWaveList.clear();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(s.source->GetNextWave().valid());
}

}  // namespace
