// The ad and analytics facades: the fixed contract of a build without providers.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/Log.h"
#include "services/Ads_Controller.h"
#include "services/CheckShowBanner.h"
#include "services/Firebase_Event.h"
#include "support/World.h"
#include "world/LevelManager.h"

namespace {

// No World is built and no frame is stepped here, so the counts hold only if each callback runs
// inside the Show call itself, before it returns.
TEST(Ads, NothingIsAvailableAndEveryCallbackComesOnceAtOnce) {
    EXPECT_FALSE(Ads_Controller::Is_Avable_Video());
    int calls = 0;
    // Starts as true so that the later false can only have come from the callback.
    bool result = true;
    Ads_Controller::Show_Video_Reward([&](bool watched) {
        ++calls;
        result = watched;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    int closed = 0;
    Ads_Controller::Show_Intertital(true, false, [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    Ads_Controller::Show_Video_Reward(nullptr);  // no callback: nothing to call
}

TEST(Analytics, EventsAreLogLinesWithTheUpperCasedName) {
    EXPECT_EQ(Firebase_Event::LogLine("Level up now"), "FIRE BASE: LEVEL_UP_NOW");
    EXPECT_EQ(Firebase_Event::ThreeDigits(7), "007");
    EXPECT_EQ(Firebase_Event::ThreeDigits(27), "027");
    // Three digits is a minimum width: 7 is padded to 007, while 1234 keeps all four.
    EXPECT_EQ(Firebase_Event::ThreeDigits(1234), "1234");
    World w;
    w.gm().levelManagerInstance->currentLevel = 5;
    LogCapture log;
    Firebase_Event::Log_Event_Continue_By_Gem();
    Firebase_Event::Log_Event_Ads_To_Double_Idle_Income();
    // The argument 0 is expected as 001 although the current level is 5, so this number does not
    // come from the level as CONTINUE_GEM_005 does.
    Firebase_Event::Log_Event_Play_Total(0);
    EXPECT_TRUE(log.Contains("FIRE BASE: CONTINUE_GEM_005")) << log.Text();
    EXPECT_TRUE(log.Contains("FIRE BASE: ADS_TO_DOUBLE_IDLE_INCOME")) << log.Text();
    EXPECT_TRUE(log.Contains("FIRE BASE: LEVEL_PLAY_001")) << log.Text();
}

TEST(AdBanner, AsksForABannerThreeSecondsAfterItIsEnabled) {
    World w(World::Options{1, false});
    GameObject* screen = GameObject::Create("Screen");
    auto* banner = screen->AddComponent<CheckShowBanner>();
    // A little over three seconds, so that rounding to whole frames cannot end the wait early.
    w.Step(3.1f);
    EXPECT_EQ(banner->retries, 1);
    // The four inactive seconds outlast the three-second delay, so a request made while the object
    // is inactive would raise the count.
    screen->SetActive(false);
    w.Step(4.0f);
    EXPECT_EQ(banner->retries, 1);
}

}  // namespace
