// The game controller's state machine and lifecycle, driven through the real scene.
#include <gtest/gtest.h>

#include <functional>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "core/RootManager.h"
#include "meta/IdleIncomeManager.h"
#include "meta/MissionManager.h"
#include "persistence/DataSaved.h"
#include "platform/clock/TrustedClock.h"
#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/Prefs.h"
#include "support/World.h"
#include "ui/CanvasManager.h"
#include "ui/CountdownController.h"
#include "ui/MasterMenuManager.h"
#include "ui/TransitionScreenController.h"
#include "world/CameraController.h"
#include "world/LevelManager.h"

namespace {

// Past the splash: the menu is up.
struct InMenu : World {
    // The splash test below still sees LoadingState at 3.7 s and MenuState at 3.8 s, so a shorter
    // step here would leave tests starting before the menu is up.
    InMenu() { Step(3.8f); }
    // Both accessors go through gm() on each call instead of keeping a pointer, because a restart
    // destroys the GameManager and a stored pointer would outlive it.
    CanvasManager& canvas() { return *gm().canvasInstance; }
    LevelManager& level() { return *gm().levelManagerInstance; }
};

// The popup list must already hold kPopupsMadeAhead entries before the test steps any time. The
// splash is then checked from both sides: still loading after 3.7 s, in the menu at 3.8 s in
// total.
TEST(GameStart, FirstLaunchGoesThroughTheSplashIntoTheMenu) {
    World w;
    EXPECT_EQ(GameManager::CurrentState(), GameState::LoadingState);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_EQ(w.gm().extraScoreList.size(), static_cast<size_t>(GameManager::kPopupsMadeAhead));
    w.Step(3.7f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::LoadingState);
    w.Step(0.1f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);
    EXPECT_FLOAT_EQ(SoundManager::instance->musicAudio->volume, 0.5f);
    EXPECT_FALSE(w.gm().masterMenuManagerInstance->gameObject().activeSelf());
    EXPECT_NE(GameManager::MainCamera(), nullptr);
    EXPECT_NE(GameManager::WorldCanvas(), nullptr);
    EXPECT_NE(GameManager::Player(), nullptr);
}

// The multiplier is 1 + 0.5 per prestige, so counts 0, 1 and 2 give 1.0, 1.5 and 2.0.
TEST(GameStart, PrestigeCountSetsTheStrengthMultiplier) {
    World w;
    for (int count : {0, 1, 2}) {
        Prefs::SetInt(CONSTANTS::NUMBER_OF_PLAYER_PRESTIGE, count);
        // The count goes into Prefs first and the relaunch comes after, so the check covers the
        // value that a new launch reads back from storage.
        w.Relaunch();
        EXPECT_EQ(GameManager::NumberOfPrestige(), count);
        EXPECT_FLOAT_EQ(GameManager::StrengthMultiplier(), 1.0f + 0.5f * static_cast<float>(count));
    }
}

// One row of the transition table: put the controller in `from`, run the trigger, check.
struct Transition {
    // Serves as the failure message and, once cleaned up by the lambda at the end of the table, as
    // the test's name. Names must still differ after that cleaning, since gtest needs unique ones.
    const char* name;
    // Forced with SetCurrentState instead of being reached by play, so a row should not count on
    // side effects of the usual route, such as the stopped clock that PauseGame leaves.
    GameState from;
    // Receives the world so that a row can step time itself. Only the continue and restart rows
    // need this; the others act at once.
    std::function<void(InMenu&)> trigger;
    // Compared right after the trigger returns, with no frame in between, so a delayed change has
    // to be waited for inside the trigger.
    GameState to;
};

class TransitionTable : public ::testing::TestWithParam<Transition> {};

// Each row builds its own InMenu, so no state or time scale leaks from one transition into the
// next.
TEST_P(TransitionTable, Holds) {
    InMenu w;
    GameManager::SetCurrentState(GetParam().from);
    GetParam().trigger(w);
    EXPECT_EQ(GameManager::CurrentState(), GetParam().to) << GetParam().name;
}

// Several rows check that a trigger is ignored: a page cannot open from play, hiding a page does
// not leave game over, and PauseGame does nothing in the menu. A row whose from and to are equal
// is such a guard, or a change that must wait for something else, as ResumeGame does.
INSTANTIATE_TEST_SUITE_P(
    GameState, TransitionTable,
    ::testing::Values(
        Transition{"StartGame", GameState::MenuState, [](InMenu&) { GameManager::StartGame(); },
                   GameState::PlayState},
        Transition{"vehicle page", GameState::MenuState, [](InMenu&) { GameManager::ShowVehiclePage(); },
                   GameState::UpgradeScreenState},
        Transition{"prestige page", GameState::MenuState, [](InMenu&) { GameManager::ShowPrestigePage(); },
                   GameState::UpgradeScreenState},
        Transition{"idle page", GameState::MenuState, [](InMenu&) { GameManager::ShowIdleIncomePage(); },
                   GameState::UpgradeScreenState},
        Transition{"page from play", GameState::PlayState, [](InMenu&) { GameManager::ShowVehiclePage(); },
                   GameState::PlayState},
        Transition{"hide vehicle page", GameState::UpgradeScreenState,
                   [](InMenu&) { GameManager::HideVehiclePage(); }, GameState::MenuState},
        Transition{"hide idle page", GameState::UpgradeScreenState,
                   [](InMenu&) { GameManager::HideIdleIncomePage(); }, GameState::MenuState},
        Transition{"hide page in game over", GameState::GameOverState,
                   [](InMenu&) { GameManager::HideVehiclePage(); }, GameState::GameOverState},
        Transition{"PauseGame", GameState::PlayState, [](InMenu&) { GameManager::PauseGame(); },
                   GameState::PauseState},
        Transition{"PauseGame in menu", GameState::MenuState, [](InMenu&) { GameManager::PauseGame(); },
                   GameState::MenuState},
        Transition{"countdown done", GameState::PauseState,
                   [](InMenu&) { GameManager::CountdownResumeCompleted(); }, GameState::PlayState},
        Transition{"ResumeGame waits for the countdown", GameState::PauseState,
                   [](InMenu&) { GameManager::ResumeGame(); }, GameState::PauseState},
        Transition{"game over from play", GameState::PlayState, [](InMenu&) { GameManager::SetGameOver(); },
                   GameState::GameOverState},
        Transition{"game over from pause", GameState::PauseState, [](InMenu&) { GameManager::SetGameOver(); },
                   GameState::GameOverState},
        Transition{"game over from menu", GameState::MenuState, [](InMenu&) { GameManager::SetGameOver(); },
                   GameState::GameOverState},
        Transition{"continue after 1 s", GameState::GameOverState,
                   [](InMenu& w) {
                       // The continue takes one second: still game over at 0.98 s, in play at 1.03
                       // s. The row sets GameOverState directly, so SetGameOver's slow motion is
                       // not running and does not stretch that second.
                       GameManager::ContinueGame();
                       w.Step(0.98f);
                       EXPECT_EQ(GameManager::CurrentState(), GameState::GameOverState);
                       w.Step(0.05f);
                   },
                   GameState::PlayState},
        Transition{"next level from game over", GameState::GameOverState,
                   [](InMenu&) { GameManager::NextLevelShouldHideBanner(true); }, GameState::PlayState},
        Transition{"next level from menu", GameState::MenuState,
                   [](InMenu&) { GameManager::NextLevelShouldHideBanner(false); }, GameState::PlayState},
        Transition{"ChangeToPlayState", GameState::UpgradeScreenState,
                   [](InMenu&) { GameManager::ChangeToPlayState(); }, GameState::PlayState},
        Transition{"restart: the new run opens on the menu", GameState::GameOverState,
                   [](InMenu& w) {
                       // The first frame after the call shows the rebuilt scene in LoadingState
                       // and the second reaches the menu, so a restart does not sit through the
                       // 3.8 s splash of a first launch.
                       GameManager::RestartGame();
                       w.Frames(1);
                       EXPECT_EQ(GameManager::CurrentState(), GameState::LoadingState);
                       w.Frames(1);
                   },
                   GameState::MenuState}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in a parameter name, so "continue
        // after 1 s" becomes "continue_after_1_s".
        std::string n = info.param.name;
        // The characters are replaced in place through the reference. The cast to unsigned char
        // matters because isalnum has undefined behaviour for a negative char.
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// The second call arrives when the state is already GameOverState and must change nothing. If it
// counted, a single death could use up both continues.
TEST(GameFlow, SetGameOverTwiceCountsOneDeath) {
    InMenu w;
    GameManager::StartGame();
    GameManager::SetGameOver();
    GameManager::SetGameOver();
    EXPECT_EQ(GameManager::ContinueAmount(), 1);
}

struct BackKeyCase {
    GameState state;
    // The state straight after the press. For PauseState it is unchanged, because the press only
    // starts the countdown and play resumes when that ends.
    GameState after;
    // Whether the press asks the engine to quit, which is expected from the menu row alone.
    bool quits;
};

class BackKey : public ::testing::TestWithParam<BackKeyCase> {};

TEST_P(BackKey, ActsByState) {
    InMenu w;
    GameManager::SetCurrentState(GetParam().state);
    // Setting the state by hand does not go through PauseGame, so the clock is stopped here to
    // give the back key the same frozen world as a real pause.
    if (GetParam().state == GameState::PauseState) Time::SetTimeScale(0.0f);
    w.PressBack();
    EXPECT_EQ(w.engine().quitRequested(), GetParam().quits);
    EXPECT_EQ(GameManager::CurrentState(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    States, BackKey,
    ::testing::Values(BackKeyCase{GameState::MenuState, GameState::MenuState, true},
                      BackKeyCase{GameState::PlayState, GameState::PauseState, false},
                      BackKeyCase{GameState::PauseState, GameState::PauseState, false},  // countdown started
                      BackKeyCase{GameState::GameOverState, GameState::GameOverState, false},
                      BackKeyCase{GameState::UpgradeScreenState, GameState::UpgradeScreenState, false},
                      BackKeyCase{GameState::LoadingState, GameState::LoadingState, false}));

// Follows one pause and resume from the back key alone: the first press freezes time and opens the
// pause menu, the second swaps that menu for the countdown, and play returns only when the
// countdown ends.
TEST(GameFlow, BackKeyPausesAndResumesThroughTheCountdown) {
    InMenu w;
    GameManager::StartGame();
    w.PressBack();
    EXPECT_EQ(GameManager::CurrentState(), GameState::PauseState);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(w.canvas().pauseMenuInstance->gameObject().activeSelf());
    EXPECT_EQ(SoundManager::instance->tapCount, 1);

    w.PressBack();  // starts the 3-2-1 countdown, on unscaled time
    CountdownController& countdown = *w.gm().countdownInstance;
    EXPECT_TRUE(countdown.gameObject().activeSelf());
    EXPECT_FALSE(w.canvas().pauseMenuInstance->gameObject().activeSelf());
    // The countdown ends between 2.0 s and 2.15 s. Until then both the state and the zero time
    // scale must hold, otherwise enemies would move while the player is still waiting.
    w.Step(2.0f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::PauseState);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    w.Step(0.15f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::PlayState);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(countdown.gameObject().activeSelf());
}

// A run offers two continues. ContinueAmount rises to 1 and 2 with the first two deaths and stays
// at 2 on the third, which goes to the result screen instead.
TEST(GameFlow, TwoContinuesThenTheMissionsCheckAndResult) {
    InMenu w;
    GameManager::StartGame();
    for (int death = 1; death <= 2; ++death) {
        GameManager::SetGameOver();
        EXPECT_EQ(GameManager::ContinueAmount(), death);
        w.Step(2.0f);  // ramp back to speed, then 1 s of scaled time
        EXPECT_EQ(w.canvas().continueShownCount, death);
        EXPECT_TRUE(w.canvas().continueMenuInstance->gameObject().activeSelf());
        GameManager::ContinueGame();
        w.Step(0.25f);  // the panel slides away first
        EXPECT_FALSE(w.canvas().continueMenuInstance->gameObject().activeSelf());
        // 1.3 s after ContinueGame the run is back in play, which the next pass needs: a
        // SetGameOver during GameOverState would not count as a new death.
        w.Step(1.05f);
        EXPECT_EQ(GameManager::CurrentState(), GameState::PlayState);
    }
    GameManager::SetGameOver();  // the third: no continue offered
    w.Step(2.0f);
    EXPECT_EQ(w.canvas().continueShownCount, 2);
    EXPECT_EQ(GameManager::ContinueAmount(), 2);
    // No mission was completed in this run, so the result appears without a reward pass, and it is
    // marked as not cleared because a death led to it.
    EXPECT_EQ(w.canvas().resultShownCount, 1);
    EXPECT_FALSE(w.canvas().lastResultStageCleared);
    EXPECT_EQ(GameManager::CurrentState(), GameState::GameOverState);
    // The next steps come after the result on their own, within another 1.05 s and without input.
    w.Step(1.05f);
    EXPECT_EQ(w.canvas().nextStepsShownCount, 1);
}

// With a mission completed, the reward pass comes between the rejected continue and the result.
// The result is still hidden 3.5 s after the rejection and shown by 4.0 s, while a run without a
// completed mission has it within 0.25 s, as the next test shows.
TEST(GameFlow, CompletedMissionsAreRewardedBeforeTheResult) {
    InMenu w;
    MissionManager& missions = *w.gm().missionManagerInstance;
    GameManager::StartGame();
    // A new player's first mission (slot 0): destroy 15 enemies.
    for (int i = 0; i < 15; ++i) EventManager::TriggerEvent(CONSTANTS::M_SHOOT_TOTAL);
    // Stops the test here if the mission did not complete, since the run would then take the short
    // way to the result and the later checks would fail for a misleading reason.
    ASSERT_TRUE(missions.IsAnyMissionCompleted());
    const int coins = DataSaved::Get_Sum_Coin();
    GameManager::SetGameOver();
    // Gives the continue screen time to open, so that the call below rejects a panel that is
    // really showing.
    w.Step(2.0f);
    GameManager::RejectOrContinueCountdownFinish();
    w.Step(3.5f);
    EXPECT_GT(DataSaved::Get_Sum_Coin(), coins);  // paid during the pass
    EXPECT_EQ(w.canvas().resultShownCount, 0);    // the reward shows it when its burst is over
    w.Step(0.5f);
    EXPECT_EQ(w.canvas().resultShownCount, 1);
}

// Without a completed mission, rejecting leads straight to the result, by the time the continue
// panel has gone.
TEST(GameFlow, RejectingTheContinueGoesToTheResult) {
    InMenu w;
    GameManager::StartGame();
    GameManager::SetGameOver();
    w.Step(2.0f);
    GameManager::RejectOrContinueCountdownFinish();
    w.Step(0.25f);  // the panel slides away first
    EXPECT_FALSE(w.canvas().continueMenuInstance->gameObject().activeSelf());
    EXPECT_EQ(w.canvas().resultShownCount, 1);
}

// Samples the slow motion along real time: frozen at 0.09 s, moving at 0.14 s, between half and
// full speed at 0.64 s, and at full speed by 1.11 s.
TEST(GameFlow, GameOverFreezesThenRampsBackOnRealTime) {
    InMenu w;
    GameManager::StartGame();
    w.Frames(1);
    GameManager::SetGameOver();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    w.Step(0.09f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    w.Step(0.05f);
    EXPECT_GT(Time::timeScale(), 0.0f);
    // Now 0.64 s after the game over, about 0.54 s into the one-second ramp. On the out-quad curve
    // that is 1 - 0.46 * 0.46, roughly 0.79.
    w.Step(0.5f);
    EXPECT_GT(Time::timeScale(), 0.5f);
    EXPECT_LT(Time::timeScale(), 1.0f);
    w.Step(0.47f);  // 1.11 s of real time since the game over
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The continue screen waits for 1 s of scaled time, which the ramp slowed down.
    EXPECT_EQ(w.canvas().continueShownCount, 0);
    // The frozen 0.1 s adds no scaled time and the one-second ramp adds about 0.67 s, so the
    // remaining 0.33 s ends near 1.43 s of real time. The checks at 1.11 s and 1.51 s lie on
    // either side of it.
    w.Step(0.4f);
    EXPECT_EQ(w.canvas().continueShownCount, 1);
}

// Pausing leaves the time scale at zero, and a rebuilt scene does not by itself undo that, so the
// restart has to set it back or the new run would open frozen.
TEST(GameFlow, RestartFromPauseStartsTheNewRunAtFullSpeed) {
    InMenu w;
    // Handles, not addresses: a rebuilt object may sit where the old one was.
    const Handle<GameSingleton> singleton = GameSingleton::instance.Get();
    const Handle<RootManager> root = RootManager::Instance.Get();
    const Handle<GameManager> before = &w.gm();
    // Taken before the restart so that the check is for exactly one more load, however many the
    // launch itself needed.
    const int loads = w.engine().scene().loadCount();
    GameManager::StartGame();
    GameManager::PauseGame();
    ASSERT_EQ(Time::timeScale(), 0.0f);
    GameManager::RestartGame();
    w.Frames(1);
    EXPECT_FALSE(before.IsAlive());
    EXPECT_EQ(w.engine().scene().loadCount(), loads + 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The two app-wide singletons must outlive the scene that is torn down, and must be the same
    // objects rather than fresh copies, since GameSingleton carries the restarted flag and the
    // game count into the new run.
    EXPECT_TRUE(singleton.IsAlive());
    EXPECT_TRUE(root.IsAlive());
    EXPECT_EQ(GameSingleton::instance, singleton);
    EXPECT_EQ(RootManager::Instance, root);
    EXPECT_TRUE(GameSingleton::IsRestarted());
    EXPECT_EQ(GameSingleton::NumberOfGame(), 1);
    w.Frames(1);
    EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);
    EXPECT_TRUE(w.gm().transitionScreenInstance->gameObject().activeSelf());
    // The continue count starts again at zero, so the new run has both continues to offer.
    EXPECT_EQ(GameManager::ContinueAmount(), 0);
}

// OnPressRestart plays the transition first, so the old GameManager is alive at 0.45 s and gone by
// 0.55 s. The time scale is zero throughout, so an animation on scaled time would never finish and
// the restart would never come.
TEST(GameFlow, TransitionOutRestartsAfterItsAnimationEvenWhilePaused) {
    InMenu w;
    GameManager::StartGame();
    GameManager::PauseGame();
    const Handle<GameManager> before = &w.gm();
    w.gm().OnPressRestart();
    w.Step(0.45f);
    EXPECT_TRUE(before.IsAlive());
    w.Step(0.1f);
    EXPECT_FALSE(before.IsAlive());
}

// One BossDestroyed call fires the event, raises the level and saves it, all before a frame runs.
// The game stays in PlayState, with no stop between levels.
TEST(GameFlow, BossKillMovesToTheNextLevelAndItsFirstWaveComesFourSecondsLater) {
    InMenu w;
    GameManager::StartGame();
    const int level = w.level().currentLevel;
    int shootBoss = 0;
    EventManager::StartListening(CONSTANTS::M_SHOOT_BOSS,
                                 EventListener(&shootBoss, "", [&] { ++shootBoss; }));
    w.level().stopAutoSpawning = true;  // the boss wave holds the wave clock while the boss lives
    GameManager::BossDestroyed();
    EXPECT_EQ(shootBoss, 1);
    EXPECT_EQ(GameManager::CurrentState(), GameState::PlayState);
    EXPECT_EQ(GameManager::CurrentLevel(), level + 1);
    EXPECT_EQ(Prefs::GetInt(CONSTANTS::ACHIEVED_LEVEL, 1), level + 1);
    // Counted after the kill, so only the new level's wave can change it: none by 3.95 s, exactly
    // one by 4.05 s, although the spawning stop was set before the kill.
    const int waves = w.level().wavesSpawned;
    w.Step(3.95f);
    EXPECT_EQ(w.level().wavesSpawned, waves);
    w.Step(0.1f);
    EXPECT_EQ(w.level().wavesSpawned, waves + 1);
}

// The argument is the number of pieces the boss splits into. With 3, the first two calls leave the
// level alone and the third counts as the kill, fires the event once and sets the counter back to
// zero for the next such boss.
TEST(GameFlow, SplittingBossCountsItsPieces) {
    InMenu w;
    GameManager::StartGame();
    const int level = GameManager::CurrentLevel();
    int destroyed = 0;
    EventManager::StartListening(CONSTANTS::EVENT_BOSS_SLIME_DESTROYED,
                                 EventListener(&destroyed, "", [&] { ++destroyed; }));
    GameManager::BossSlimeDestroyed(3);
    GameManager::BossSlimeDestroyed(3);
    EXPECT_EQ(GameManager::CurrentLevel(), level);
    GameManager::BossSlimeDestroyed(3);
    EXPECT_EQ(GameManager::CurrentLevel(), level + 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(w.gm().slimeBossDestroyedCounter, 0);
}

// Coins and a further level are gained first so that the reset has something to clear. Coins,
// saved level and prestige count change within the call, while the multiplier of 1.5 is read after
// the frame that restarts the game.
TEST(GameFlow, PrestigeResetsAndRestarts) {
    InMenu w;
    DataSaved::Set_Sum_Coin(500, false);
    GameManager::NextLevelShouldHideBanner(false);
    GameManager::PlayerPrestige();
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);
    EXPECT_EQ(Prefs::GetInt(CONSTANTS::ACHIEVED_LEVEL, 1), 1);
    EXPECT_EQ(Prefs::GetInt(CONSTANTS::NUMBER_OF_PLAYER_PRESTIGE, 0), 1);
    w.Frames(1);
    EXPECT_FLOAT_EQ(GameManager::StrengthMultiplier(), 1.5f);
    EXPECT_EQ(GameManager::CurrentLevel(), 1);
}

TEST(GameFlow, TutorialModeIsRememberedAndRestarts) {
    InMenu w;
    const Handle<GameManager> before = &w.gm();
    GameManager::StartTutorialMode();
    w.Frames(1);
    // Starting the mode is enough to store the 1. A missing key would read as the default 0 and
    // fail here.
    EXPECT_EQ(Prefs::GetInt(CONSTANTS::HAS_COMPLETED_TUTORIAL, 0), 1);
    EXPECT_FALSE(before.IsAlive());  // the scene was rebuilt
}

// The main camera's object is switched off while the master menu is open and must come back on
// when the page closes, or the game would be left without its view.
TEST(GameFlow, PagesSwapTheCameraForTheMasterMenu) {
    InMenu w;
    GameManager::ShowVehiclePage();
    MasterMenuManager& menu = *w.gm().masterMenuManagerInstance;
    EXPECT_TRUE(menu.gameObject().activeSelf());
    EXPECT_TRUE(menu.m_UI_Verhicle->gameObject().activeSelf());
    EXPECT_FALSE(w.gm().mainCamera->gameObject().activeSelf());
    GameManager::HideVehiclePage();
    EXPECT_FALSE(menu.gameObject().activeSelf());
    EXPECT_TRUE(w.gm().mainCamera->gameObject().activeSelf());
    EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);
}

// Leaving the app during play pauses the game and writes the quit stamp. Coming back must not
// resume by itself, so the player returns to the pause menu.
TEST(ApplicationHooks, BackgroundDuringPlayPausesAndStaysPaused) {
    InMenu w;
    GameManager::StartGame();
    w.engine().SendApplicationPause(true);
    EXPECT_EQ(GameManager::CurrentState(), GameState::PauseState);
    EXPECT_TRUE(Prefs::HasKey(CONSTANTS::QUIT_TIME_STAMP_FOR_IDLE_INCOME));
    w.engine().SendApplicationPause(false);
    w.engine().SendApplicationFocus(true);
    // Two frames give a delayed resume the chance to show itself before the state is checked.
    w.Frames(2);
    EXPECT_EQ(GameManager::CurrentState(), GameState::PauseState);
    EXPECT_TRUE(w.canvas().pauseMenuInstance->gameObject().activeSelf());
}

struct AwayCase {
    int64_t seconds;
    bool pageShown;
};

class TimeAway : public ::testing::TestWithParam<AwayCase> {};

// The order matters: the stamp is written on leaving, the clock moves next, and the return
// compares the two, so the time away equals the seconds of the case.
TEST_P(TimeAway, OpensTheIdleIncomePageFromFiveMinutes) {
    InMenu w;
    w.engine().SendApplicationPause(true);  // writes the quit stamp
    w.AdvanceClock(GetParam().seconds);
    w.engine().SendApplicationPause(false);
    w.engine().SendApplicationFocus(true);
    IdleIncomeManager& idle = *w.gm().idleIncomeManagerInstance;
    if (GetParam().pageShown) {
        EXPECT_EQ(GameManager::CurrentState(), GameState::UpgradeScreenState);
        EXPECT_FLOAT_EQ(idle.lastAwaySeconds, static_cast<float>(GetParam().seconds));
        EXPECT_TRUE(w.gm().masterMenuManagerInstance->m_UI_Idle_Income->gameObject().activeSelf());
    } else {
        EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);
        // A negative value means that no absence was handed over, which keeps it apart from a real
        // absence of zero seconds.
        EXPECT_LT(idle.lastAwaySeconds, 0.0f);
    }
}

// The limit is inclusive: 300 s opens the page and 299 s does not. The long case catches a loss of
// whole days, since the 120 s left over would fall below the limit.
INSTANTIATE_TEST_SUITE_P(Absences, TimeAway,
                         ::testing::Values(AwayCase{86400 + 120, true},  // 1 day 2 minutes = 86,520 s
                                           AwayCase{300, true}, AwayCase{299, false}, AwayCase{0, false}));

// Gaining focus without a stored stamp must leave the menu alone, since there is nothing to
// measure an absence from. Quitting then writes both the play time and the stamp.
TEST(ApplicationHooks, NoStampNoIdlePageAndQuitWritesPlayTimeAndStamp) {
    InMenu w;
    w.engine().SendApplicationFocus(true);
    EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);
    EXPECT_FALSE(Prefs::HasKey(CONSTANTS::QUIT_TIME_STAMP_FOR_IDLE_INCOME));

    const float before = Time::realtimeSinceStartup();
    w.engine().SendApplicationQuit();
    EXPECT_NEAR(Prefs::GetFloat(CONSTANTS::PLAY_TIME_IN_SECONDS, 0), before, 1e-3f);
    EXPECT_EQ(Prefs::GetString(CONSTANTS::QUIT_TIME_STAMP_FOR_IDLE_INCOME, ""),
              TrustedClock::ToStamp(TrustedClock::UtcNowTicks()));
}

// Height over width decides: 2436 / 1125 is about 2.17 and counts as tall, 1920 / 1080 is about
// 1.78 and does not, and exactly 2.0 does not either.
TEST(AppSingletons, TallScreensAreFlagged) {
    World w;
    struct {
        int width, height;
        bool tall;
    } cases[] = {{1125, 2436, true}, {1080, 1920, false}, {1000, 2000, false}};
    for (auto c : cases) {
        Input::SetScreenSize(c.width, c.height);
        // The flag is stored, so it has to be worked out again after the screen size changes.
        GameSingleton::instance->UpdateIsiPhoneX();
        EXPECT_EQ(GameSingleton::IsiPhoneX(), c.tall) << c.width << "x" << c.height;
    }
}

// Shadows start off at the fastest quality, and the update call flips the setting along with the
// quality level. The relaunch shows that the choice was saved and not just held in memory.
TEST(AppSingletons, ShadowPreferenceTogglesQuality) {
    World w;
    EXPECT_FALSE(GameSingleton::ShadowPreference());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), CONSTANTS::FASTEST_QUALITY);
    GameSingleton::UpdateShadowPreference();
    EXPECT_TRUE(GameSingleton::ShadowPreference());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), CONSTANTS::GOOD_QUALITY);
    w.Relaunch();
    EXPECT_TRUE(GameSingleton::ShadowPreference());
    EXPECT_FLOAT_EQ(Prefs::GetFloat(CONSTANTS::LATEST_VERSION_PLAYED, 0), 0.0f);  // written when it starts
    w.Frames(1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(CONSTANTS::LATEST_VERSION_PLAYED, 0), 1.1f);
}

}  // namespace
