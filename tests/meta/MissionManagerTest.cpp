// Mission slots, the banner's flows, the reward pass and the slot countdowns.
#include <gtest/gtest.h>

#include "meta/MissionFixture.h"
#include "persistence/SaveTimeStamp.h"
#include "platform/Log.h"
#include "platform/clock/TrustedClock.h"
#include "platform/store/RecordStore.h"
#include "platform/ui/Text.h"

namespace {

// One slot and the test list: the slot goes through the templates as a single-slot game does.
std::string OneSlot() {
    // An exact text edit of the shared list: `"slots": 3` is 10 characters long. If the list
    // spells it differently, find() gives npos and replace() throws, so the test can't run on
    // three slots unnoticed.
    std::string json = kTestMissions;
    json.replace(json.find("\"slots\": 3"), 10, "\"slots\": 1");
    return json;
}

// The banner's anchored height. Tests compare it with HiddenY(), ToastY() and ResultY() to tell
// which resting place it has reached.
float BannerY(MissionWorld& w) {
    return w.missions().missionCanvas->GetComponent<RectTransform>()->anchoredPosition().y;
}

// Reads 1 at rest and more once the payout animation has begun, so the reward pass can be timed
// without looking at the balance.
float IconScale(Mission* m) {
    return m->rewardObject->transform().localScale().x;
}

// Completes the slot's counting mission and lets its toast go by.
void Complete(MissionWorld& w, int slot) {
    Mission* m = w.InSlot(slot);
    ASSERT_NE(m, nullptr);
    // Raises just what is missing, so a mission already at 4 of 10 gets 6 more events.
    const int left = m->successAmount - m->progressAmount;
    // Kinds other than waves and bolts fall through to the kill event. One that doesn't count
    // kills stays incomplete and stops at the assertion below, which leaves this helper but not
    // the calling test.
    const char* event = m->savedFileName == "Mission_Waves2"   ? CONSTANTS::M_WAVE_CLEARED
                        : m->savedFileName == "Mission_Bolts2" ? CONSTANTS::M_COLLECT_BOLTS
                                                               : CONSTANTS::M_SHOOT_TOTAL;
    MissionWorld::Raise(event, left);
    ASSERT_TRUE(m->isCompleted) << m->savedFileName;
    // The toast is gone about 2.0 s after completion. Waiting past that matters because a reward
    // pass started earlier would wait for it and shift the caller's timings.
    w.Step(2.1f);
}

TEST(MissionSlots, NewPlayerGoesThroughTheFirstTemplatesInOrderThenAtRandom) {
    MissionWorld w(OneSlot());
    // Each round must pay the mission before the next index can appear, as completing alone leaves
    // it in the slot. Slot 0 refills without a countdown, so 3 s per round is enough.
    for (int expected : {0, 1, 2}) {
        ASSERT_NE(w.InSlot(0), nullptr);
        EXPECT_EQ(w.InSlot(0)->missionIndex, expected);
        // The default of -1 keeps a missing key from passing as template 0.
        EXPECT_EQ(Prefs::GetInt("Mission0", -1), expected);
        Complete(w, 0);
        w.missions().StartMissionToReward();
        w.Step(3.0f);  // paid, the banner gone, the slot refreshed
    }
    // With three missions completed the choice is random, so the test can check just the range:
    // past the three opening templates and inside the list.
    const int fourth = w.InSlot(0)->missionIndex;
    EXPECT_GE(fourth, 3);
    EXPECT_LT(fourth, static_cast<int>(w.content.templates.size()));
}

TEST(MissionSlots, SeveralSlotsOfANewPlayerTakeDifferentTemplates) {
    MissionWorld w;
    EXPECT_EQ(w.InSlot(0)->missionIndex, 0);
    EXPECT_EQ(w.InSlot(1)->missionIndex, 1);
    EXPECT_EQ(w.InSlot(2)->missionIndex, 2);
}

TEST(MissionSlots, QuitAndRestartKeepsEachSlotsMissionAndProgress) {
    MissionWorld w;
    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL, 4);
    MissionWorld::Raise(CONSTANTS::M_WAVE_CLEARED);
    // A new seed rules out the same missions coming back merely because the same random draws were
    // repeated.
    w.RelaunchReseeded(99);
    EXPECT_EQ(w.InSlot(0)->savedFileName, "Mission_Shoot10");
    EXPECT_EQ(w.InSlot(0)->progressAmount, 4);
    EXPECT_EQ(w.InSlot(1)->savedFileName, "Mission_Waves2");
    EXPECT_EQ(w.InSlot(1)->progressAmount, 1);
    // Completed but not yet rewarded comes back completed, without counting it again.
    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL, 6);
    // The 4 kills kept from before plus these 6 reach the goal of 10, so the mission is saved as
    // completed but unpaid.
    w.Relaunch();
    EXPECT_TRUE(w.InSlot(0)->isCompleted);
    EXPECT_EQ(Prefs::GetInt(CONSTANTS::NUMBER_OF_MISSION_COMPLETED, 0), 1);
    EXPECT_TRUE(w.missions().IsAnyMissionCompleted());
}

TEST(MissionSlots, DamagedSlotIndexGetsAFreshMissionOthersUntouched) {
    // One index past the end of the list and one below zero, each in a new world.
    for (int bad : {999, -4}) {
        MissionWorld w;
        // Gives slot 1 some progress, so that a reset of the neighbouring slot would show as 0
        // instead of 1.
        MissionWorld::Raise(CONSTANTS::M_WAVE_CLEARED);
        Prefs::SetInt("Mission0", bad);
        // Capturing starts before the relaunch because the bad index is read, and logged, while
        // the slots load.
        LogCapture log;
        w.Relaunch();
        EXPECT_TRUE(log.Contains("\"Mission0\": template index " + std::to_string(bad))) << log.Text();
        ASSERT_NE(w.InSlot(0), nullptr);
        EXPECT_NE(w.InSlot(0)->missionIndex, bad);
        EXPECT_EQ(w.InSlot(1)->missionIndex, 1);
        EXPECT_EQ(w.InSlot(1)->progressAmount, 1);
    }
}

TEST(MissionSlots, RejectedTemplateKeepsItsPlaceAndIsNeverHandedOut) {
    std::string json = kTestMissions;
    // Template 1 asks for a goal of "two": rejected, logged with the file, field and reason.
    json.replace(json.find("\"successAmount\": 2, \"reward\": \"RewardCoin\""), 18, "\"successAmount\": \"two\"");
    // Must exist before the world, whose construction parses the list and logs the rejection.
    LogCapture log;
    MissionWorld w(json);
    EXPECT_TRUE(log.Contains("missions.json: templates[1].successAmount: expected a whole number")) << log.Text();
    // Both lists keep an entry for the rejected template. Slots save a template's position, so
    // dropping the entry would make saved indices above it point to different missions.
    EXPECT_FALSE(w.content.templates[1].valid);
    EXPECT_FALSE(w.missions().missionTemplates[1].valid());
    EXPECT_EQ(w.missions().missionTemplates.size(), w.content.templates.size());
    EXPECT_EQ(w.InSlot(0)->missionIndex, 0);
    EXPECT_EQ(w.InSlot(1)->missionIndex, 2);  // passed over
    EXPECT_NE(w.InSlot(2)->missionIndex, 1);
}

TEST(MissionBanner, RunStartShowsItForItsDurationOnUnscaledTime) {
    MissionWorld w;
    w.Step(0.1f);
    MissionManager& m = w.missions();
    EXPECT_FLOAT_EQ(BannerY(w), m.HiddenY());
    EXPECT_FLOAT_EQ(m.ToastY(), -40.0f - 290.0f);
    // Stays at zero for the rest of the test, so the later show and hide are checked on unscaled
    // time too.
    Time::SetTimeScale(0.0f);  // unscaled: it moves even with the game frozen
    m.ShowMissionBannerIfAnyActiveForDuration(1.5f);
    w.Step(0.35f);
    EXPECT_FLOAT_EQ(BannerY(w), m.ToastY());
    // Now 1.75 s after the call and still in place: the 1.5 s are not counted from the call
    // itself, but leave room for the slide down.
    w.Step(1.4f);
    EXPECT_FLOAT_EQ(BannerY(w), m.ToastY());
    w.Step(0.45f);
    EXPECT_FLOAT_EQ(BannerY(w), m.HiddenY());
    m.ShowMissionBanner();  // pause and result
    w.Step(0.35f);
    // Shown without a duration, the banner rests at ResultY(), and it stays until it is told to
    // hide.
    EXPECT_FLOAT_EQ(BannerY(w), m.ResultY());
    m.HideMissionBanner();
    w.Step(0.25f);
    EXPECT_FLOAT_EQ(BannerY(w), m.HiddenY());
}

TEST(MissionBanner, CompletionToastShowsForOneAndAHalfSeconds) {
    MissionWorld w;
    w.Step(0.1f);
    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL, 10);
    EXPECT_TRUE(w.missions().isShowingMissionComplete);
    w.Step(0.35f);
    EXPECT_FLOAT_EQ(BannerY(w), w.missions().ToastY());
    // 0.35 + 1.5 = 1.85 s after completion the toast still counts as showing; the flag clears by
    // 2.1 s, when the banner is back up.
    w.Step(1.5f);
    EXPECT_TRUE(w.missions().isShowingMissionComplete);
    w.Step(0.25f);
    EXPECT_FALSE(w.missions().isShowingMissionComplete);
    EXPECT_FLOAT_EQ(BannerY(w), w.missions().HiddenY());
}

TEST(MissionBanner, PausingDuringTheCompletionToastEndsItSoTheRewardPassDoesNotWaitForever) {
    MissionWorld w;
    w.Step(0.1f);
    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL, 10);
    w.Step(0.5f);
    // Showing the banner for the pause takes over from the toast, so this call has to clear the
    // flag itself. The reward pass waits on that flag.
    w.missions().ShowMissionBanner();
    EXPECT_FALSE(w.missions().isShowingMissionComplete);
}

TEST(MissionRewardPass, TwoCompletionsArePaidAtAQuarterAndThreeQuartersThenTheBannerHides) {
    MissionWorld w;
    w.Step(0.1f);
    Complete(w, 0);
    Complete(w, 1);
    Mission* first = w.InSlot(0);
    Mission* second = w.InSlot(1);
    w.missions().StartMissionToReward();
    // The banner slides in for 0.5 s on the game's time; the pass pays from then on.
    const double t0 = Time::unscaledTime() + 0.5;
    // Steps frame by frame to a time measured from t0, so errors don't add up from one check to
    // the next. The 1e-4 slack avoids an extra frame when rounding leaves the clock just short of
    // the target.
    auto stepTo = [&](double t) {
        while (Time::unscaledTime() < t0 + t - 1e-4) w.Frames(1);
    };
    // The checks bracket each payout: 0.23 and 0.30 around the first at 0.25 s, 0.73 and 0.80
    // around the second at 0.75 s.
    stepTo(0.23);
    EXPECT_FLOAT_EQ(IconScale(first), 1.0f);
    stepTo(0.30);
    EXPECT_GT(IconScale(first), 1.0f);
    EXPECT_FLOAT_EQ(IconScale(second), 1.0f);
    stepTo(0.73);
    EXPECT_FLOAT_EQ(IconScale(second), 1.0f);
    stepTo(0.80);
    EXPECT_GT(IconScale(second), 1.0f);
    EXPECT_EQ(w.missions().completedMission, 2);
    // Both paid, the banner holds until 2 × 0.35 + 1.18 = 1.88 s.
    stepTo(1.86);
    // Read while the banner is still down. Afterwards slot 0 holds another mission, and the old
    // pointer is just compared, not followed.
    EXPECT_TRUE(first->isRewarded);
    EXPECT_TRUE(second->isRewarded);
    EXPECT_FLOAT_EQ(BannerY(w), w.missions().ToastY());
    stepTo(1.92);
    EXPECT_NE(BannerY(w), w.missions().ToastY());  // in-back: it first dips, then goes up
    stepTo(2.2);
    EXPECT_FLOAT_EQ(BannerY(w), w.missions().HiddenY());
    // Slot 0 has its next mission; slot 1 waits out its countdown.
    EXPECT_NE(w.InSlot(0), first);
    EXPECT_GE(w.InSlot(0)->missionIndex, 3);  // two completed: now at random from 3 on
    EXPECT_FALSE(w.InSlot(0)->isCompleted);
    EXPECT_GT(w.slot(1).timeRemaining, 590.0f);
    EXPECT_TRUE(w.slot(1).MissionCountdown->activeSelf());
    EXPECT_EQ(w.slot(1).description->text, "New Mission in 09:57");
    // Paying clears both the slot's saved index and the mission's record, so neither is left to
    // load while the slot waits.
    EXPECT_FALSE(Prefs::HasKey("Mission1"));
    EXPECT_FALSE(RecordStore::Exists("Mission_Waves2"));
    EXPECT_EQ(w.missions().rewardsPaidThisLoad, 2);
    EXPECT_EQ(w.missions().rewardCoinsPaidThisLoad, 200);
}

TEST(MissionRewardPass, WaitsForTheCompletionToastToGo) {
    MissionWorld w;
    w.Step(0.1f);
    // Taken before the completion, so the later checks measure the payout alone.
    const int coins = DataSaved::Get_Sum_Coin();
    MissionWorld::Raise(CONSTANTS::M_SHOOT_TOTAL, 10);
    w.missions().StartMissionToReward();  // the run ends at once
    w.Step(1.9f);
    EXPECT_TRUE(w.missions().isShowingMissionComplete);
    EXPECT_TRUE(w.missions().needToShowMissionComplete);
    // Toast gone at 2.0 s, slide 0.5 s, payout 0.85 s later: nothing before 3.35 s.
    w.Step(1.4f);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), coins);
    // 1.9 + 1.4 + 0.2 = 3.5 s after the completion, just past the payout at 3.35 s.
    w.Step(0.2f);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), coins + 100);
    EXPECT_FALSE(w.missions().needToShowMissionComplete);
}

TEST(MissionCountdown, EarliestCountdownIsTheSmallestRunningOne) {
    MissionWorld w;
    w.slot(0).timeRemaining = 0.0f;
    w.slot(1).timeRemaining = 120.0f;
    w.slot(2).timeRemaining = 45.0f;
    // Zero means no countdown is running, so slot 0 is left out of the minimum: the answer is 45,
    // not 0. Zero comes back when no slot is waiting.
    EXPECT_FLOAT_EQ(w.missions().GetTheEarliestTimeCountdown(), 45.0f);
    w.slot(2).timeRemaining = 0.0f;
    EXPECT_FLOAT_EQ(w.missions().GetTheEarliestTimeCountdown(), 120.0f);
    w.slot(1).timeRemaining = 0.0f;
    EXPECT_FLOAT_EQ(w.missions().GetTheEarliestTimeCountdown(), 0.0f);
}

TEST(MissionCountdown, AWaitStartedTwoDaysAgoEndsAtOnce) {
    MissionWorld w;
    MissionSlotManager& slot = w.slot(1);
    Mission* before = w.InSlot(1);
    const int64_t now = w.engine().Module<TrustedClock>().Now();
    // This slot never began a wait, so the test sets up by hand what one leaves behind: the key's
    // name and a start stamp in clock ticks, 172,810 s in the past.
    slot.savedCountdownTimeString = "StartCountdownTime1";
    SaveTimeStamp::Write("StartCountdownTime1", now - (2 * 86400 + 10) * TrustedClock::kTicksPerSecond);
    // No frame is stepped: this one call must find the wait over, delete the stamp and put the
    // next mission in the slot.
    slot.UpdateTimeRemaining();
    EXPECT_FALSE(Prefs::HasKey("StartCountdownTime1"));
    EXPECT_FLOAT_EQ(slot.timeRemaining, 0.0f);
    EXPECT_NE(w.InSlot(1), before);
    EXPECT_NE(w.InSlot(1), nullptr);
}

TEST(MissionCountdown, WaitCountsDownAndThenBringsTheNextMission) {
    MissionWorld w;
    MissionSlotManager& slot = w.slot(2);
    // Set before the reward is paid, since paying starts the wait with this length.
    slot.timeCountdownRequirement = 3.0f;
    Complete(w, 2);
    slot.RewardActiveMissionWithDelay(0.0f);
    EXPECT_FLOAT_EQ(slot.timeRemaining, 3.0f);
    EXPECT_FLOAT_EQ(w.missions().GetTheEarliestTimeCountdown(), 3.0f);
    w.Step(1.0f);
    EXPECT_EQ(slot.description->text, "New Mission in 00:02");
    // The bar fills with the time waited, not the time left: 1 of 3 s gives a third. The tolerance
    // of 0.02 allows for 0.06 s of frame timing.
    EXPECT_NEAR(slot.progressImage->fillAmount, 1.0f / 3.0f, 0.02f);
    w.Step(2.1f);
    EXPECT_FLOAT_EQ(slot.timeRemaining, 0.0f);
    EXPECT_FALSE(slot.MissionCountdown->activeSelf());
    ASSERT_NE(w.InSlot(2), nullptr);
    EXPECT_FALSE(w.InSlot(2)->isCompleted);
}

TEST(MissionCountdown, TimeLabels) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are dropped, not rounded, so 59.9 gives 00:59. The hour appears from 3600 s,
    // without a leading zero, and negative times show as zero.
    for (const Case& c : {Case{0.0f, "00:00"}, Case{59.9f, "00:59"}, Case{61.0f, "01:01"}, Case{3599.0f, "59:59"},
                          Case{3600.0f, "1:00:00"}, Case{86399.0f, "23:59:59"}, Case{-3.0f, "00:00"}})
        EXPECT_EQ(MissionSlotManager::ConvertFloatToTime(c.seconds), c.text) << c.seconds;
}

TEST(MissionTimer, ShowsTenthsThenZeroAndRaisesTheEndOnce) {
    MissionWorld w;
    Mission* m = w.Put(0, kHealth80);
    ASSERT_NE(m, nullptr);
    int ends = 0;
    // Counts the events raised, so an end raised again on a later frame would show up as 2.
    EventManager::StartListening(CONSTANTS::M_TIMER_END, EventListener(&ends, "count", [&ends] { ++ends; }));
    w.Step(0.1f);
    MissionTimerController& timer = *w.missions().missionTimerInstance;
    timer.ShowTimer();
    EXPECT_TRUE(timer.gameObject().activeSelf());
    EXPECT_EQ(timer.timerText->text, "2.5");
    w.Step(1.0f);  // not in play: it holds
    EXPECT_EQ(timer.timerText->text, "2.5");
    // The timer runs down in the play state; 2.6 s then takes it past its 2.5 s.
    GameManager::SetCurrentState(GameState::PlayState);
    w.Step(2.6f);
    EXPECT_EQ(timer.timerText->text, "0");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer.gameObject().activeSelf());
    w.Step(1.0f);
    EXPECT_EQ(ends, 1);
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounded to tenths, unlike the slot countdown, and a zero tenth is left out: 11.96 becomes
    // 12.0 and shows as 12. Negative times show as 0.
    for (const Case& c : {Case{12.34f, "12.3"}, Case{12.0f, "12"}, Case{11.96f, "12"}, Case{0.04f, "0"},
                          Case{-0.5f, "0"}})
        EXPECT_EQ(MissionTimerController::Label(c.seconds), c.text) << c.seconds;
}

}  // namespace
