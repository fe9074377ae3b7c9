// Idle income: what an absence earns, the page's showing and payout, and when it opens.
#include <gtest/gtest.h>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "meta/IdleIncomeManager.h"
#include "persistence/DataSaved.h"
#include "persistence/SaveTimeStamp.h"
#include "platform/clock/TrustedClock.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "support/World.h"

namespace {

// Past the splash, in the menu, with the idle page at hand.
struct IdleWorld : World {
    IdleWorld() { Step(3.8f); }
    IdleIncomeManager& idle() { return *gm().idleIncomeManagerInstance; }
};

// The inputs use mixed units: the cap is in hours, coinRate is per second, boltRate per minute and
// `away` in seconds. The last three fields are what the page must then hold and show.
struct EarningCase {
    const char* name;
    int maxAwayHour;
    float coinRate, boltRate;
    int multiplier;
    float away;
    int coins, bolts;
    const char* time;
};

class IdleEarnings : public ::testing::TestWithParam<EarningCase> {};

// The rates, the cap and the multiplier are set before the absence is handed over, because
// idleCoin and idleBolt are checked right after that call. Passing the seconds directly leaves the
// clock and the saved quit stamp out of the sum.
TEST_P(IdleEarnings, AreCappedAndTruncated) {
    const EarningCase& c = GetParam();
    IdleWorld w;
    IdleIncomeManager& idle = w.idle();
    idle.maxAwayHour = c.maxAwayHour;
    idle.baseCoinEarningPerSecond = c.coinRate;
    idle.baseBoltEarningPerMinute = c.boltRate;
    w.gm().coinMultiplier = c.multiplier;
    GameManager::ShowIdleIncomePage();
    idle.ShowIdleScreenWithAway(c.away);
    EXPECT_EQ(idle.idleCoin, c.coins) << c.name;
    EXPECT_EQ(idle.idleBolt, c.bolts) << c.name;
    EXPECT_EQ(idle.awayTimeText->text, c.time) << c.name;
    w.Step(2.5f);  // counted up
    EXPECT_EQ(idle.earningText[0]->text, GameManager::CurrencyToString(static_cast<float>(c.coins))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    IdleIncome, IdleEarnings,
    ::testing::Values(EarningCase{"10 h away, 8 h cap", 8, 0.05f, 0.05f, 3, 36000.0f, 4320, 24, "8:00:00 (MAX)"},
                      EarningCase{"exactly the cap", 8, 0.05f, 0.05f, 1, 28800.0f, 1440, 24, "8:00:00 (MAX)"},
                      EarningCase{"599 s: no bolt yet", 8, 0.0f, 0.1f, 1, 599.0f, 0, 0, "09:59"},
                      EarningCase{"600 s: one bolt", 8, 0.0f, 0.1f, 1, 600.0f, 0, 1, "10:00"},
                      EarningCase{"coins truncate", 8, 0.3f, 0.0f, 1, 1001.0f, 300, 0, "16:41"},
                      EarningCase{"a day and more", 48, 0.0f, 0.0f, 1, 90061.0f, 0, 0, "1:1:01:01"},
                      EarningCase{"cap of 0 hours", 0, 1.0f, 1.0f, 1, 5000.0f, 0, 0, "00:00 (MAX)"}));

TEST(IdleIncome, OkPaysOnceAndTheDoubleButtonNeverPays) {
    IdleWorld w;
    IdleIncomeManager& idle = w.idle();
    GameManager::ShowIdleIncomePage();
    idle.ShowIdleScreenWithAway(36000.0f);
    // The balances are taken after the page has opened and before a button is pressed, so the
    // differences below come from the buttons alone.
    const int coins = DataSaved::Get_Sum_Coin(), bolts = DataSaved::Get_Sum_Gem();
    const int owed = idle.idleCoin, owedBolts = idle.idleBolt;
    // With nothing owed, the payment checks below would pass even if OK paid nothing or paid
    // twice.
    ASSERT_GT(owed, 0);
    idle.OnPressWatchAdsToDouble();  // no video in this version: a feedback flash only
    EXPECT_TRUE(idle.feedbackText->gameObject().activeSelf());
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), coins);
    idle.OnPressOkButton();
    // The second press comes while the page is still closing, since no time has been stepped; it
    // must add nothing to the balance.
    idle.OnPressOkButton();
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), coins + owed);
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), bolts + owedBolts);
    EXPECT_EQ(idle.coinsPaidThisLoad, owed);
    // The absence is paid: the next one counts from now.
    int64_t since = -1;
    // `since` starts at -1, so a call that reported success without writing a value would fail the
    // check for 0.
    ASSERT_TRUE(SaveTimeStamp::SecondsSince(CONSTANTS::QUIT_TIME_STAMP_FOR_IDLE_INCOME, since));
    EXPECT_EQ(since, 0);
    w.Step(0.5f);
    EXPECT_FALSE(idle.gameObject().activeSelf());
    EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);  // back in the menu
}

// The 14400 s are four hours against a cap of one. The full time gives 0.05 * 14400 * 2 = 1440
// coins, where the capped time would give 360.
TEST(IdleIncome, EstimateForTheNotificationIgnoresTheCap) {
    IdleWorld w;
    w.idle().baseCoinEarningPerSecond = 0.05f;
    w.idle().maxAwayHour = 1;
    w.gm().coinMultiplier = 2;
    EXPECT_FLOAT_EQ(w.idle().GetEarningEstimateForTime(14400.0f), 0.05f * 14400.0f * 2.0f);
}

// A launch after an absence opens the page, not only a return to a running game.
TEST(IdleIncome, OpensAtStartUpAfterFiveMinutesAwayOrMore) {
    struct Case {
        int64_t away;
        bool opens;
    };
    // 300 s is the first absence that opens the page and 299 s the last that doesn't. The negative
    // one, three days, is what a clock set back would give, and it must leave the page closed.
    for (const Case& c : {Case{36000, true}, Case{300, true}, Case{299, false}, Case{-86400 * 3, false}}) {
        IdleWorld w;
        w.Relaunch(c.away);
        w.Step(4.0f);
        EXPECT_EQ(w.idle().gameObject().activeSelf(), c.opens) << c.away;
        if (c.opens) {
            EXPECT_EQ(w.idle().maxed, c.away >= 8 * 3600) << c.away;
            // A loose upper bound of one coin per second over the eight hours, so it holds through
            // changes to the shipped rate as long as the rate times the multiplier stays at 1 or
            // less.
            EXPECT_LE(w.idle().idleCoin, 8 * 3600) << c.away;
        }
    }
}

// Five days are 432000 s, yet the page must show the eight hours of the shipped cap and not the
// time the clock claims.
TEST(IdleIncome, AClockMovedForwardByDaysPaysAtMostTheCap) {
    IdleWorld w;
    w.Relaunch(5 * 86400);
    w.Step(4.0f);
    ASSERT_TRUE(w.idle().gameObject().activeSelf());
    EXPECT_TRUE(w.idle().maxed);
    EXPECT_EQ(w.idle().awayTimeText->text, "8:00:00 (MAX)");
}

}  // namespace
