// The mission kinds: what each counts, how it completes, what it keeps between runs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "meta/MissionCollectPowerUp.h"
#include "meta/MissionFixture.h"
#include "meta/MissionPlaceholder.h"
#include "meta/MissionTimedKinds.h"
#include "persistence/RecordData.h"
#include "platform/Log.h"
#include "platform/localization/Localization.h"
#include "platform/store/RecordStore.h"
#include "platform/store/StoreModule.h"
#include "platform/ui/Text.h"
#include "support/AllocCounter.h"

namespace {

std::string Description(Mission* m) {
    return m && m->missionDescriptionText ? m->missionDescriptionText->text : "";
}

TEST(Mission, CountsToTheGoalReportingEachStepThenCompletesOnce) {
    MissionWorld w;
    Mission* m = w.InSlot(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->savedFileName, "Mission_Shoot10");
    w.Step(0.1f);
    EXPECT_EQ(Description(m), "Destroy 10 (10 left)");
    Text& toast = *w.missions().missionProgressText;
    for (int i = 1; i <= 9; ++i) MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL);
    EXPECT_EQ(toast.text, "9/10");
    EXPECT_FALSE(m->isCompleted);
    EXPECT_FALSE(w.missions().needToShowMissionComplete);
    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL);
    EXPECT_EQ(toast.text, "10/10");
    EXPECT_TRUE(toast.gameObject().activeSelf());
    EXPECT_TRUE(m->isCompleted);
    EXPECT_EQ(Description(m), "Destroy 10 (0 left)");
    EXPECT_TRUE(w.missions().needToShowMissionComplete);
    EXPECT_TRUE(w.missions().isShowingMissionComplete);
    EXPECT_EQ(Prefs::GetInt(CONSTANTS::NUMBER_OF_MISSION_COMPLETED, 0), 1);
    // It stops listening: more kills change nothing and are not counted again.
    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL, 3);
    EXPECT_EQ(m->progressAmount, 10);
    EXPECT_EQ(Prefs::GetInt(CONSTANTS::NUMBER_OF_MISSION_COMPLETED, 0), 1);
    // The toast fades after a second and is gone at 1.5 s.
    w.Step(1.6f);
    EXPECT_FALSE(toast.gameObject().activeSelf());
}

TEST(Mission, EachCountingKindListensToItsOwnEvent) {
    struct Case {
        int templateIndex;
        const char* event;
    };
    const Case cases[] = {{kShoot10, CONSTANTS::M_SHOOT_TOTAL},
                          {kWaves2, CONSTANTS::M_WAVE_CLEARED},
                          {kBolts2, CONSTANTS::M_COLLECT_BOLTS},
                          {kMagnetCoins, CONSTANTS::M_COLLECT_COIN_MAGNET_POWER_UP}};
    const char* all[] = {CONSTANTS::M_SHOOT_TOTAL,     CONSTANTS::M_WAVE_CLEARED,
                         CONSTANTS::M_COLLECT_BOLTS,   CONSTANTS::M_COLLECT_COIN_MAGNET_POWER_UP,
                         CONSTANTS::M_SHOOT_BOSS,      CONSTANTS::M_CONTINUE_TOTAL,
                         CONSTANTS::M_SHOOT_ENEMY_BOMB_TOTAL};
    // One slot: with several, two slots may hold one template and share its record.
    std::string json = kTestMissions;
    json.replace(json.find("\"slots\": 3"), 10, "\"slots\": 1");
    MissionWorld w(json);
    for (const Case& c : cases) {
        Mission* m = w.Put(0, c.templateIndex);
        w.Frames(1);  // the one it replaced is gone
        ASSERT_NE(m, nullptr);
        for (const char* e : all) MissionWorld::Raise(e);
        EXPECT_EQ(m->progressAmount, 1) << m->KindName();
    }
}

TEST(Mission, TheMiniBossMissionNeverProgressesAsNothingRaisesItsEvent) {
    MissionWorld w;
    Mission* m = w.Put(0, kMiniBoss);
    ASSERT_NE(m, nullptr);
    for (const char* e : {CONSTANTS::M_SHOOT_TOTAL, CONSTANTS::M_WAVE_CLEARED, CONSTANTS::M_SHOOT_BOSS,
                          CONSTANTS::M_COLLECT_BOLTS, CONSTANTS::M_CONTINUE_TOTAL, CONSTANTS::M_TIMER_END,
                          CONSTANTS::M_SHOOT_ENEMY_BOMB_TOTAL, CONSTANTS::M_COLLECT_COIN_MAGNET_POWER_UP})
        MissionWorld::Raise(e, 5);
    EXPECT_EQ(m->progressAmount, 0);
    EXPECT_FALSE(m->isCompleted);
}

TEST(Mission, PowerUpMissionCountsOnlyItsType) {
    MissionWorld w;
    auto* m = dynamic_cast<MissionCollectPowerUp*>(w.Put(0, kMagnet2));
    ASSERT_NE(m, nullptr);
    w.Step(0.1f);
    EXPECT_EQ(Description(m), "Collect 2 Magnet (2 left)");
    EventManager::TriggerEventPowerUp(CONSTANTS::M_COLLECT_POWER_UP, PowerUpType::Shield);
    EXPECT_EQ(m->progressAmount, 0);
    EventManager::TriggerEventPowerUp(CONSTANTS::M_COLLECT_POWER_UP, PowerUpType::Magnet);
    EXPECT_EQ(m->progressAmount, 1);
    MissionCollectPowerUpRecord saved;
    ASSERT_TRUE(RecordStore::Load(m->savedFileName, saved));
    EXPECT_EQ(saved.powerUpType, static_cast<int>(PowerUpType::Magnet));
    EXPECT_EQ(saved.progressAmount, 1);
}

TEST(Mission, RandomGoalIsDrawnOnceAndTheSavedRecordKeepsIt) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        MissionWorld w(kTestMissions, seed);
        Mission* m = w.Put(0, kShootRandom);
        ASSERT_NE(m, nullptr);
        const int goal = m->successAmount;
        EXPECT_TRUE(goal == 5 || goal == 10 || goal == 20) << goal;
        seen.insert(goal);
        MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL, 2);
        // Later runs draw again but load the record: the goal and progress stand.
        for (uint64_t run = 1; run <= 2; ++run) {
            w.RelaunchReseeded(seed * 100 + run);
            Mission* again = w.InSlot(0);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->savedFileName, "Mission_ShootRandom");
            EXPECT_EQ(again->successAmount, goal);
            EXPECT_EQ(again->progressAmount, 2);
        }
    }
    EXPECT_GE(seen.size(), 2u);  // the draw does vary
}

// A kill is counted in memory: no save transaction of its own. The count reaches the save
// with its next flush (here a coin picked up, which flushes the balance), in that flush's
// one transaction, and the last counts at the latest when the game quits.
TEST(Mission, KillsAreSavedWithTheNextFlushNotOneWriteEach) {
    MissionWorld w;
    Mission* m = w.InSlot(0);
    ASSERT_NE(m, nullptr);
    w.Step(0.1f);
    SaveDatabase& db = w.engine().Module<StoreModule>().database();
    auto savedProgress = [&db, m] {
        std::string type;
        std::vector<uint8_t> bytes;
        if (!db.ReadRecord(m->savedFileName, type, bytes)) return -1;
        RecordReader r(bytes);
        r.ReadBool();
        r.ReadFloat();
        r.ReadInt();
        return static_cast<int>(r.ReadInt());
    };
    const uint64_t commits = SaveDatabase::commitsMade();
    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL, 4);
    EXPECT_EQ(SaveDatabase::commitsMade(), commits);
    EXPECT_EQ(savedProgress(), 0);
    DataSaved::Increase_Coin(1, true);
    EXPECT_EQ(SaveDatabase::commitsMade(), commits + 1);
    EXPECT_EQ(savedProgress(), 4);
    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL, 2);
    w.Relaunch();
    ASSERT_NE(w.InSlot(0), nullptr);
    EXPECT_EQ(w.InSlot(0)->progressAmount, 6);
}

// A count once the mission is warm: no allocation, its record kept for the next flush and
// read back at once, the toast written, and the description (on the banner, away above the
// screen in play) rebuilt only once the banner comes down; while it shows, at once.
TEST(Mission, AWarmCountAllocatesNothingAndTheBannerShowsTheCountWhenItComes) {
    std::string json = kTestMissions;
    // Goals of 20, so the counts below stay short of completion.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{R"x("Magnet", "successAmount": 2)x",
                                                                       R"x("Magnet", "successAmount": 20)x"},
                                   {R"x(left)", "successAmount": 10)x", R"x(left)", "successAmount": 20)x"}})
        json.replace(json.find(from), from.size(), to);
    struct Case {
        const char* name;
        int templateIndex;
        void (*count)();
        const char* toast;   // after the counts made while measuring
        const char* hidden;  // the description while the banner is away, after the first count
        const char* shown;   // once the banner is down
        const char* more;    // after one more count with the banner showing
    };
    const Case cases[] = {
        {"kills", kShoot10, [] { MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL); }, "10/20",
         "Destroy 20 (20 left)", "Destroy 20 (10 left)", "Destroy 20 (9 left)"},
        {"power-ups", kMagnet2,
         [] { EventManager::TriggerEventPowerUp(CONSTANTS::M_COLLECT_POWER_UP, PowerUpType::Magnet); },
         "10/20", "Collect 20 Magnet (20 left)", "Collect 20 Magnet (10 left)", "Collect 20 Magnet (9 left)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionWorld w(json);
        Mission* m = w.Put(0, c.templateIndex);
        ASSERT_NE(m, nullptr);
        w.Step(0.1f);
        // Warm: the toast's tweens have been through a frame of five counts once.
        for (int i = 0; i < 5; ++i) c.count();
        w.Step(2.0f);
        EXPECT_EQ(Description(m), c.hidden) << "the banner is away: the text waits for it";

        AllocCounter::Scope scope;
        for (int i = 0; i < 5; ++i) c.count();
        EXPECT_EQ(scope.Allocations(), 0u);
        EXPECT_EQ(m->progressAmount, 10);
        EXPECT_EQ(w.missions().missionProgressText->text, c.toast);
        const uint64_t commits = SaveDatabase::commitsMade();
        ASSERT_TRUE(w.engine().Module<StoreModule>().Flush());
        EXPECT_EQ(SaveDatabase::commitsMade(), commits + 1);
        MissionShootTotalRecord shoot;
        MissionCollectPowerUpRecord powerUp;
        const bool loaded = c.templateIndex == kShoot10 ? RecordStore::Load(m->savedFileName, shoot)
                                                        : RecordStore::Load(m->savedFileName, powerUp);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(c.templateIndex == kShoot10 ? shoot.progressAmount : powerUp.progressAmount, 10);

        w.missions().ShowMissionBanner();
        w.Step(0.5f);
        EXPECT_EQ(Description(m), c.shown);
        scope.Restart();
        c.count();
        EXPECT_EQ(scope.Allocations(), 0u);
        EXPECT_EQ(Description(m), c.more) << "shown: rebuilt with the count";
    }
}

// The kill that completes a mission, and the flush that a coin pickup makes after it (the
// count's kept record, the completed-missions counter) allocate nothing: the counter's key
// is found when the mission is made, and stopping listening builds no listener. (The
// completion toast's timeline is the tween pool's; this world has no banner for it.)
TEST(Mission, TheCompletingKillAndTheFlushAfterItAllocateNothing) {
    MissionWorld w;
    Mission* m = w.InSlot(0);  // ten kills
    ASSERT_NE(m, nullptr);
    w.missions().missionCanvas = Handle<GameObject>();
    w.Step(0.1f);
    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL, 8);
    ASSERT_TRUE(Prefs::Flush());
    w.Step(0.1f);

    AllocCounter::Scope scope;
    EventManager::TriggerEvent(GameEvents::ShootTotal);
    EventManager::TriggerEvent(GameEvents::ShootTotal);  // the tenth
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_TRUE(m->isCompleted);
    EXPECT_EQ(Prefs::GetInt(CONSTANTS::NUMBER_OF_MISSION_COMPLETED, 0), 1);
    MissionShootTotalRecord r;
    ASSERT_TRUE(RecordStore::Load(m->savedFileName, r));
    EXPECT_EQ(r.progressAmount, 10);
    EventManager::TriggerEvent(GameEvents::ShootTotal);
    EXPECT_EQ(m->progressAmount, 10) << "it stopped listening";
}

TEST(Mission, CoinRewardCarriesTheCoinMultiplierOnceBoltsNone) {
    MissionWorld w(kTestMissions, 1, 3);
    Mission* coins = w.InSlot(0);  // 100 coins
    Mission* bolts = w.InSlot(2);  // 5 bolts
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(bolts, nullptr);
    EXPECT_EQ(coins->rewardAmount, 300);
    EXPECT_EQ(coins->rewardDescription->text, "300");
    EXPECT_TRUE(coins->rewardObject->activeSelf());
    EXPECT_EQ(bolts->rewardAmount, 5);
    EXPECT_EQ(bolts->rewardDescription->text, "5");

    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL, 10);
    w.Step(2.1f);  // the completion toast is over
    const int before = DataSaved::Get_Sum_Coin();
    w.missions().StartMissionToReward();
    w.Step(2.0f);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), before + 300);
    EXPECT_EQ(GameManager::ThisGameCoin(), 300);
}

// The two timed kinds are decided when the timer runs out.
struct TimedCase {
    const char* name;
    int templateIndex;
    float health;       // the bar's fill at the end
    int powerUpsTaken;  // collected before the end
    bool completes;
};

class TimedMissionEnd : public ::testing::TestWithParam<TimedCase> {};

TEST_P(TimedMissionEnd, DecidesWhenTheTimerEnds) {
    const TimedCase& c = GetParam();
    MissionWorld w;
    Mission* m = w.Put(0, c.templateIndex);
    ASSERT_NE(m, nullptr);
    w.Step(0.1f);
    EXPECT_FLOAT_EQ(w.missions().missionTimerInstance->currentTime, 2.5f);
    w.healthBar->fillAmount = c.health;
    for (int i = 0; i < c.powerUpsTaken; ++i)
        EventManager::TriggerEventPowerUp(CONSTANTS::M_COLLECT_POWER_UP, PowerUpType::Heal);
    MissionWorld::Raise(CONSTANTS::M_TIMER_END);
    EXPECT_EQ(m->isCompleted, c.completes) << c.name;
    if (c.completes) {
        EXPECT_EQ(m->progressAmount, m->successAmount) << c.name;
        EXPECT_TRUE(w.missions().needToShowMissionComplete) << c.name;
    }
    // Timed missions keep nothing: the next run starts them afresh.
    EXPECT_FALSE(RecordStore::Exists(m->savedFileName)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Mission, TimedMissionEnd,
    ::testing::Values(TimedCase{"health exactly 80 %", kHealth80, 0.8f, 0, true},
                      TimedCase{"health 79 %", kHealth80, 0.79f, 0, false},
                      TimedCase{"full health", kHealth80, 1.0f, 0, true},
                      TimedCase{"no power-up taken", kNoPowerUp, 1.0f, 0, true},
                      TimedCase{"one power-up taken", kNoPowerUp, 1.0f, 1, false}));

TEST(Mission, DescriptionFollowsTheLanguage) {
    MissionWorld w;
    Localization& loc = w.engine().Module<Localization>();
    loc.AddLanguage({"English", "en"});
    loc.AddLanguage({"Testish", "tt"}, {{"Destroy {0} ({1} left)", "Zap {0}, {1} more"}});
    Mission* m = w.InSlot(0);
    w.Step(0.1f);
    loc.SetCurrentLanguage("tt");
    EXPECT_EQ(Description(m), "Zap 10, 10 more");
    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL);
    w.missions().ShowMissionBanner();  // the count shows once the banner is down
    w.Step(0.1f);
    EXPECT_EQ(Description(m), "Zap 10, 9 more");
}

TEST(Mission, ReEnablingDoesNotCountTwice) {
    MissionWorld w;
    Mission* m = w.InSlot(0);
    m->gameObject().SetActive(false);
    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL);
    EXPECT_EQ(m->progressAmount, 0);
    m->gameObject().SetActive(true);
    m->gameObject().SetActive(false);
    m->gameObject().SetActive(true);
    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL);
    EXPECT_EQ(m->progressAmount, 1);
}

TEST(MissionRecord, DamagedRecordIsLoggedAndTheMissionStartsAfreshOthersUntouched) {
    MissionWorld w;
    MissionWorld::Raise(CONSTANTS::M_WAVE_CLEARED);  // slot 1: 1 of 2
    DataSaved::Set_Sum_Coin(77, false);
    struct Damage {
        const char* field;
        int goal, progress;
    };
    for (const Damage& d : {Damage{"progressAmount", 10, -5}, Damage{"progressAmount", 10, 11},
                            Damage{"successAmount", -3, 0}}) {
        MissionShootTotalRecord bad;
        bad.successAmount = d.goal;
        bad.progressAmount = d.progress;
        ASSERT_TRUE(RecordStore::Save(bad, "Mission_Shoot10"));
        LogCapture log;
        w.Relaunch();
        EXPECT_TRUE(log.Contains("Mission record \"Mission_Shoot10\": " + std::string(d.field))) << log.Text();
        ASSERT_NE(w.InSlot(0), nullptr);
        EXPECT_EQ(w.InSlot(0)->progressAmount, 0);
        EXPECT_EQ(w.InSlot(0)->successAmount, 10);
        MissionShootTotalRecord fresh;
        ASSERT_TRUE(RecordStore::Load("Mission_Shoot10", fresh));
        EXPECT_EQ(fresh.progressAmount, 0);
        EXPECT_EQ(w.InSlot(1)->progressAmount, 1);
        EXPECT_EQ(DataSaved::Get_Sum_Coin(), 77);
    }
    // A record that does not even read (another kind's layout) counts as missing.
    ASSERT_TRUE(RecordStore::Save(MissionCollectPowerUpRecord{}, "Mission_Shoot10"));
    w.Relaunch();
    EXPECT_EQ(w.InSlot(0)->progressAmount, 0);
    EXPECT_EQ(w.InSlot(1)->progressAmount, 1);
}

TEST(MissionText, CompositeFormatting) {
    struct Case {
        const char* format;
        const char* expected;
    };
    for (const Case& c : {Case{"{0}/{1}", "3/10"}, Case{"{1} of {0}", "10 of 3"}, Case{"{0:0.0} s", "3 s"},
                          Case{"{{0}} {0}", "{0} 3"}, Case{"{2} stays", "{2} stays"}, Case{"open {", "open {"},
                          Case{"{x}", "{x}"}})
        EXPECT_EQ(Mission::FormatDescription(c.format, {"3", "10"}), c.expected) << c.format;
    EXPECT_EQ(Mission::ShortDecimal(30.0f), "30");
    EXPECT_EQ(Mission::ShortDecimal(2.5f), "2.5");
}

}  // namespace
