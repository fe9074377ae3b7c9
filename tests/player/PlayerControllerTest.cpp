// The player: steering, auto-fire and release, contacts, timed modes, death and continue.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/EventManager.h"
#include "enemies/ExtraScoreController.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "player/GunController.h"
#include "player/HealthBarController.h"
#include "player/PlayerFixtures.h"
#include "player/VehicleInfo.h"

namespace {

TEST(PlayerSteering, SensitivityGivesTheTouchRange) {
    World w;
    struct Case {
        // No value means that the key is absent from the preferences, which differs from a stored
        // 0.
        std::optional<float> stored;
        // The range is 100 divided by the sensitivity: 0.8 gives 125 and 2.0 gives 50. The
        // fallback rows expect 125, the same as a stored 0.8.
        float range;
    };
    // 0, negative or garbage would freeze or reverse steering: they read as the default.
    const Case cases[] = {{std::nullopt, 125.0f}, {0.8f, 125.0f},  {1.0f, 100.0f}, {2.0f, 50.0f},
                          {0.0f, 125.0f},         {-1.0f, 125.0f}, {NAN, 125.0f}};
    for (const Case& c : cases) {
        // The absent case has to delete the key, or a value stored earlier would be read in its
        // place.
        if (c.stored)
            Prefs::SetFloat(CONSTANTS::JOYSTICK_SENSITIVITY, *c.stored);
        else
            Prefs::DeleteKey(CONSTANTS::JOYSTICK_SENSITIVITY);
        // Has to follow the write, because the player's range is compared right after it.
        GameManager::UpdateSensitivity();
        // The -99 is just a label for the absent case in a failure message.
        EXPECT_FLOAT_EQ(GameManager::Player()->movementRange, c.range) << (c.stored ? *c.stored : -99.0f);
    }
}

TEST(PlayerSteering, MenuPressStartsTheRunButNotOverTheUi) {
    World w;
    w.Step(3.8f);
    ASSERT_EQ(GameManager::CurrentState(), GameState::MenuState);
    // Treats the part of the screen above y = 1500 as covered by the UI, so the tap at 1700 lands
    // on it and the one at 600 doesn't.
    Input::SetPointerOverUiHook([](Vec2 p) { return p.y > 1500.0f; });
    w.Tap(Vec2(540, 1700));  // a menu button
    EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);
    w.Tap(Vec2(540, 600));
    EXPECT_EQ(GameManager::CurrentState(), GameState::PlayState);
    // The hook belongs to Input and not to this world, so it is taken off before another test
    // taps.
    Input::SetPointerOverUiHook(nullptr);
}

// A run started during the drive-in after a restart (PLAY AGAIN, then a tap at once) cuts
// the drive-in short; the tank must still reach its row and keep it, finger held or not.
TEST(PlayerSteering, AQuickReplayStillBringsTheTankToItsRow) {
    // Lifting the finger and holding it are run apart, each in its own world, since steering works
    // from the held touch.
    for (bool holdFinger : {true, false}) {
        SCOPED_TRACE(holdFinger ? "finger held" : "a tap");
        World w;
        w.Step(3.8f);
        w.Tap(Vec2(540, 600));
        ASSERT_EQ(GameManager::CurrentState(), GameState::PlayState);
        GameManager::RestartGame();
        // At 60 frames a second this waits at most 10 seconds. The limit turns a restart that
        // never reaches the menu into a failed assertion instead of an endless loop.
        for (int i = 0; i < 600 && GameManager::CurrentState() != GameState::MenuState; ++i) w.Frames(1);
        ASSERT_EQ(GameManager::CurrentState(), GameState::MenuState);
        // Tap as soon as a tap is taken (the transition may still cover the screen).
        for (int i = 0; i < 120 && GameManager::CurrentState() == GameState::MenuState; ++i) {
            // A press that starts the run ends the loop with the finger still down. A press that
            // is not taken is released below and given a frame, so that the next turn is a new
            // press and not a continued one.
            Input::PushPointerDown(0, Vec2(540, 600));
            w.Frames(1);
            if (GameManager::CurrentState() == GameState::MenuState) {
                Input::PushPointerUp(0, Vec2(540, 600));
                w.Frames(1);
            }
        }
        // In the tap case the finger lifts here, before another frame runs. In the held case it
        // stays down through the two seconds below.
        if (!holdFinger) Input::PushPointerUp(0, Vec2(540, 600));
        ASSERT_EQ(GameManager::CurrentState(), GameState::PlayState);
        const float startZ = GameManager::Player()->transform().position().z;
        // Guards the test itself: had the tank already reached its row, the checks that follow
        // would pass without showing anything.
        EXPECT_LT(startZ, -1.0f);  // the run began while the tank was still coming in
        w.Step(2.0f);
        EXPECT_NEAR(GameManager::Player()->transform().position().z, 0.0f, 0.01f);
        if (holdFinger) Input::PushPointerUp(0, Vec2(540, 600));
        // One more second with the finger up in both cases, to show that the row is kept and not
        // just passed through.
        w.Step(1.0f);
        EXPECT_NEAR(GameManager::Player()->transform().position().z, 0.0f, 0.01f);
    }
}

TEST(PlayerHealthBar, HiddenInTheMenuShownFromTheStartOfTheRunAndHiddenAgainAfterARestart) {
    World w;
    w.Step(3.8f);
    ASSERT_EQ(GameManager::CurrentState(), GameState::MenuState);
    HealthBarController* bar = GameManager::Player()->healthBarInstance.Get();
    ASSERT_NE(bar, nullptr);
    // Asks about the whole hierarchy, so the bar also counts as hidden when a parent is switched
    // off.
    EXPECT_FALSE(bar->gameObject().activeInHierarchy());
    w.Tap(Vec2(540, 600));
    ASSERT_EQ(GameManager::CurrentState(), GameState::PlayState);
    EXPECT_TRUE(bar->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(GameManager::Player()->GetHPPercentage(), 1.0f);

    GameManager::RestartGame();  // back to the menu: the scene is rebuilt
    w.Step(3.8f);
    ASSERT_EQ(GameManager::CurrentState(), GameState::MenuState);
    // Fetched again from the new player: the pointer taken before the restart belongs to the old
    // scene and must not be used here.
    HealthBarController* again = GameManager::Player()->healthBarInstance.Get();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->gameObject().activeInHierarchy());
}

TEST(PlayerSteering, A125PixelDragMovesHorizontalSpeedUnitsAt85PercentAFrame) {
    InPlay w;
    PlayerController& p = w.player();
    ASSERT_NEAR(w.pos().x, 0.0f, 1e-4f);
    Input::PushPointerDown(0, Vec2(500, 300));
    w.Frames(1);  // the reference is taken: no move yet
    EXPECT_NEAR(w.pos().x, 0.0f, 1e-4f);
    Input::PushPointerMove(0, Vec2(625, 900));  // vertical finger motion is ignored
    w.Frames(1);
    // The 125 pixels ask for x = 4, and each frame covers 85% of the gap that is left. The first
    // frame goes 0.85 × 4 = 3.4, leaving 0.6; the second adds 0.51 and reaches 3.91.
    EXPECT_NEAR(w.pos().x, 0.85f * 4.0f, 1e-4f);
    w.Frames(1);
    EXPECT_NEAR(w.pos().x, 3.4f + 0.85f * 0.6f, 1e-4f);
    // The gap shrinks to 15% of itself each frame, so thirty more frames leave far less than the
    // tolerance.
    w.Frames(30);
    EXPECT_NEAR(w.pos().x, 4.0f, 1e-3f);

    Input::PushPointerMove(0, Vec2(500 + 125 * 10, 300));  // 10 units asked, clamped
    w.Frames(30);
    // The finger is now ten times as far from its reference as in the first drag, so the target
    // lies well past the limit and the tank comes to rest on maxX.
    EXPECT_NEAR(w.pos().x, p.maxX, 1e-3f);

    // Lifting leaves the player there; the next touch takes a new reference.
    Input::PushPointerUp(0, Vec2(1750, 300));
    w.Frames(2);
    EXPECT_FALSE(p.isJoystickStarted);
    Input::PushPointerDown(0, Vec2(100, 300));
    // This frame takes the new reference at pixel 100. Without it the press and the move would
    // arrive together, and the drag would have no known start.
    w.Frames(1);
    Input::PushPointerMove(0, Vec2(100 - 125, 300));
    w.Frames(40);
    // The drag counts from where the tank stood at the touch, not from the centre: 125 pixels to
    // the left is 4 units back from maxX.
    EXPECT_NEAR(w.pos().x, p.maxX - 4.0f, 1e-3f);
    EXPECT_NEAR(w.pos().y, 0.0f, 1e-4f);
    // The finger is lifted and a frame run to take it in, so that no touch is left down when the
    // test ends.
    Input::PushPointerUp(0, Vec2(100 - 125, 300));
    w.Frames(1);
}

TEST(PlayerSteering, DepthEasesToItsClampedStartAt15PercentAFrame) {
    InPlay w;
    w.player().transform().SetPosition(Vec3(0, 0, 30));  // above maxZ 25
    Input::PushPointerDown(0, Vec2(500, 300));
    w.Frames(1);
    // The target is the depth at the touch, 30, clamped to 25. One frame covers 15% of that gap of
    // 5, which is 0.75, so z comes to 29.25.
    EXPECT_NEAR(w.pos().z, 30.0f - 0.15f * 5.0f, 1e-3f);
    Input::PushPointerUp(0, Vec2(500, 300));
    w.Frames(1);
}

TEST(PlayerFire, MainGunFiresEveryFrameOfPlay) {
    InPlay w;
    GunController& gun = *w.vehicle().gunInstance;
    EXPECT_TRUE(gun.activateShooting);
    // The secondary gun stays out of auto-fire; its shots come from releasing the charge.
    EXPECT_FALSE(w.vehicle().gunSecondaryInstance->activateShooting);
    EXPECT_FALSE(gun.bulletPool.empty());
}

TEST(PlayerFire, ChargeReleasesOnlyAbovePointNineInPlayAndTutorial) {
    for (GameState state : {GameState::PlayState, GameState::TutorialState}) {
        InPlay w;
        // The fixture leaves the game in play, so the tutorial state is set by hand for the second
        // pass.
        GameManager::SetCurrentState(state);
        int released = 0;
        EventManager::StartListening(CONSTANTS::EVENT_RELEASE_FINGER_TO_RELEASE_SPC,
                                     EventListener(&released, "count", [&] { ++released; }));
        // With a full charge of 50, one point is worth 0.02. That puts 45 exactly on the 0.9
        // threshold and 46 just over it, at 0.92.
        w.gm().maxCharge = 50;
        w.gm().currentCharge = 45;  // exactly 0.9: held
        // Several frames, to show that a charge on the threshold is held and not merely released
        // late.
        w.Frames(3);
        EXPECT_EQ(released, 0);
        EXPECT_EQ(w.gm().currentCharge, 45);
        w.gm().currentCharge = 46;
        w.Frames(1);
        EXPECT_EQ(released, 1) << GameStateName(state);
        // The release spends the whole charge, so the next frame finds nothing to release again.
        EXPECT_EQ(w.gm().currentCharge, 0);
        // The cannon's release: ceil(8 × 0.92) shots, the first at once.
        EXPECT_TRUE(w.vehicle().gunSecondaryInstance->IsInvoking("Shoot"));
    }
}

struct RamCase {
    const char* what;
    // Also the damage that the enemy deals: a vehicle with 2000 that rams an enemy with 500 is
    // left with 1500.
    int enemyHealth;
    bool hasEnemy;
    bool invincible;
    int vehicleAfter;
    // Equals the vehicle's health at the contact and is not capped at what the enemy has left, so
    // an enemy with 500 ends at -1500.
    int enemyDamage;  // taken by the enemy
    // Text of the score label that the contact should bring up; 2000 damage is shown as 20.
    const char* shown;
};

class PlayerRam : public testing::TestWithParam<RamCase> {};

TEST_P(PlayerRam, TradesTheTwoHealthValues) {
    const RamCase& c = GetParam();
    InPlay w;
    Vehicle& v = w.vehicle();
    v.maxHP = v.currentHP = 2000;
    // Set outright in each case, so the result doesn't depend on how the run began.
    w.player().isInvincible = c.invincible;
    FixtureEnemy* e = nullptr;
    if (c.hasEnemy) {
        e = FixtureEnemy::At(w.pos() + Vec3(0, 1, 0));
        e->currentHealth = c.enemyHealth;
    } else {
        // Has the enemy layer and a collider but no Enemy component, so there is no health to
        // trade and the contact must cost nothing.
        GameObject* g = GameObject::Create("NotAnEnemy");
        g->SetLayer(CONSTANTS::LAYER_ENEMY);
        g->transform().SetPosition(w.pos() + Vec3(0, 1, 0));
        g->AddComponent<SphereCollider>(1.0f);
    }
    w.Frames(3);
    EXPECT_EQ(v.currentHP, c.vehicleAfter) << c.what;
    if (e) {
        EXPECT_EQ(e->currentHealth, c.enemyHealth - c.enemyDamage) << c.what;
    }
    bool shown = false;
    // Hidden labels are passed over, because a label that is not active may still hold an old
    // text.
    for (const auto& h : w.gm().extraScoreList)
        if (h && h->gameObject().activeSelf() && h->text == c.shown) shown = true;
    EXPECT_EQ(shown, c.enemyDamage > 0) << c.what;
}

// The cases are named by their index, since a test name may hold just letters, digits and
// underscores and the descriptions have spaces.
INSTANTIATE_TEST_SUITE_P(Contacts, PlayerRam,
                         testing::Values(RamCase{"ram", 500, true, false, 1500, 2000, "20"},
                                         RamCase{"dead enemy deals nothing", 0, true, false, 2000, 2000,
                                                 "20"},
                                         RamCase{"no Enemy component", 0, false, false, 2000, 0, ""},
                                         RamCase{"invincible", 500, true, true, 2000, 0, ""}),
                         [](const testing::TestParamInfo<RamCase>& i) { return std::to_string(i.index); });

TEST(PlayerContacts, EnemyBulletHitsOnEntryThenEveryShootRateWhileInContact) {
    InPlay w;
    Vehicle& v = w.vehicle();
    // Enough health to outlast a dozen hits of 300, so that death can't cut the count short.
    v.maxHP = v.currentHP = 100000;
    // A laser-like bullet that stays after hitting.
    struct Beam : BulletEnemy {
        // Counts the call and leaves the bullet active, so the contact lasts and the repeat hits
        // can be seen.
        void AfterHitPlayer() override { ++after; }
        int after = 0;
    };
    GameObject* g = GameObject::Create("Beam");
    g->SetLayer(CONSTANTS::LAYER_ENEMY_BULLET);
    g->transform().SetPosition(w.pos() + Vec3(0, 1, 0));
    g->AddComponent<SphereCollider>(0.5f);
    auto* beam = g->AddComponent<Beam>();
    beam->damage = 300;
    beam->shootRate = 0.1f;
    w.Frames(2);  // the entry hit
    EXPECT_EQ(v.currentHP, 100000 - 300);
    EXPECT_EQ(beam->after, 1);
    w.Step(1.0f);  // about 10 repeat hits, none calling AfterHitPlayer again
    // The entry hit is taken off first; what remains of the lost health, at 300 a hit, is the
    // number of repeats.
    const int repeats = (100000 - 300 - v.currentHP) / 300;
    // Hits fall on whole frames, so the count is given as a range. At 60 frames a second, 0.1 s is
    // six frames, which makes 10 hits; if each takes seven, there are 8.
    EXPECT_GE(repeats, 8);
    EXPECT_LE(repeats, 11);
    EXPECT_EQ(beam->after, 1);

    // An ordinary bullet is taken back after its hit.
    BulletEnemy* shot = EnemyBulletAt(w.pos() + Vec3(0.5f, 1, 0), 500, 1.0f);
    w.Frames(2);
    EXPECT_FALSE(shot->gameObject().activeSelf());
}

TEST(PlayerContacts, LethalHitKillsTheVehicleAndCancelsPendingReleaseShots) {
    InPlay w;
    Vehicle& v = w.vehicle();
    // Less than the 500 damage of the bullet below, so one hit is lethal.
    v.maxHP = v.currentHP = 400;
    v.ReleaseSecondaryCharge(1.0f);
    // Makes sure that shots are pending before the hit; otherwise the check after death would pass
    // with nothing to cancel.
    ASSERT_TRUE(v.gunSecondaryInstance->IsInvoking("Shoot"));
    EnemyBulletAt(w.pos() + Vec3(0, 1, 0), 500, 1.0f);
    w.Frames(2);
    // Health stops at zero: 400 less 500 is not carried on as -100.
    EXPECT_EQ(v.currentHP, 0);
    EXPECT_FALSE(v.gameObject().activeSelf());
    EXPECT_EQ(GameManager::CurrentState(), GameState::GameOverState);
    EXPECT_FALSE(v.gunSecondaryInstance->IsInvoking("Shoot"));
    EXPECT_FALSE(v.gunInstance->activateShooting);
}

TEST(PlayerModes, PickingTheMagnetUpAgainRestartsItsFullDuration) {
    InPlay w;
    PlayerController& p = w.player();
    p.ActivateMagnetMode(5.0f);
    EXPECT_TRUE(p.isMagnetMode && p.isOnPowerUp && p.magnetRadar->activeSelf());
    w.Step(3.0f);
    p.ActivateMagnetMode(5.0f);
    // 7.9 s after the first pickup and 4.9 s after the second. The first timer would have ended
    // the mode at 5 s; the second ends it at 8 s.
    w.Step(4.9f);
    EXPECT_TRUE(p.isMagnetMode);
    w.Step(0.2f);
    // The mode flag, the power-up flag and the radar must all be off for this to pass.
    EXPECT_FALSE(p.isMagnetMode || p.isOnPowerUp || p.magnetRadar->activeSelf());
}

TEST(PlayerModes, DyingInMagnetModeEndsItAndEveryOtherModeTimer) {
    InPlay w;
    PlayerController& p = w.player();
    p.ActivateMagnetMode(10.0f);
    // Puts a second timer beside the magnet's, so the check for pending calls covers more than the
    // mode that triggers the clean-up.
    p.ActivateShieldMode(10.0f);
    p.isInvincible = false;  // let the lethal bullet through
    w.vehicle().currentHP = 1;
    p.PlayerDie();
    EXPECT_FALSE(p.isMagnetMode);
    EXPECT_FALSE(p.magnetRadar->activeSelf());
    // Notes that the magnet was running at death, although the mode itself has already ended.
    EXPECT_TRUE(p.shouldContinueInMagnetMode);
    // Called without a name, it asks about any pending call, so the shield's timer must be gone
    // too.
    EXPECT_FALSE(p.IsInvoking());

    // Without the magnet, other timers survive a death.
    InPlay w2;
    w2.player().ActivateShieldMode(10.0f);
    w2.player().PlayerDie();
    EXPECT_TRUE(w2.player().IsInvoking("DeactivateShieldMode"));
    EXPECT_FALSE(w2.player().shouldContinueInMagnetMode);
}

TEST(PlayerModes, ShieldBlinksAtDurationLessTwoAndShrinksForItsLastHalfSecond) {
    InPlay w;
    PlayerController& p = w.player();
    Vehicle& v = w.vehicle();
    // For a duration of 10 s the blink starts at 8 s, the shrinking at 9.5 s, and the shield
    // object is gone at 10 s. Invincibility outlasts the object, because it ends with the blink at
    // about 10.7 s. The steps below look just before and after these points.
    p.ActivateShieldMode(10.0f);
    GameObject& shield = *p.shieldObject;
    EXPECT_TRUE(p.isInvincible);
    EXPECT_TRUE(shield.activeSelf());
    w.Step(0.6f);
    EXPECT_NEAR(shield.transform().localScale().x, 1.0f, 1e-4f);
    w.Step(7.3f);  // 7.9 s
    EXPECT_FALSE(v.blinkingTween.IsActive());
    w.Step(0.2f);  // 8.1 s
    EXPECT_TRUE(v.blinkingTween.IsActive());
    w.Step(1.6f);  // 9.7 s: shrinking
    EXPECT_TRUE(shield.activeSelf());
    EXPECT_LT(shield.transform().localScale().x, 0.9f);
    w.Step(0.4f);  // 10.1 s
    EXPECT_FALSE(shield.activeSelf());
    EXPECT_TRUE(p.isInvincible);  // until the blink completes, about 2.7 s after it began
    w.Step(0.7f);                 // 10.8 s
    EXPECT_FALSE(p.isInvincible);
}

TEST(PlayerModes, ShieldBallDamageScalesWithAttackLevel) {
    InPlay w;
    PlayerController& p = w.player();
    w.vehicle().vehicleInfoInstance->attackLevel = 3;
    p.ActivateShieldMode(5.0f);
    auto* ball = p.shieldObject->GetComponent<Bullet>();
    // At attack level 3 the ball does 1.3 × 600, or about 780. The cast cuts the fraction off
    // instead of rounding, so the expected value is worked out in float as well.
    EXPECT_EQ(ball->damage, static_cast<int>(1.3f * 600.0f));
    EXPECT_FLOAT_EQ(ball->shootRate, p.shieldShootRate);
}

TEST(PlayerContinue, RevivesWithThreeSecondsOfInvincibility) {
    InPlay w;
    PlayerController& p = w.player();
    Vehicle& v = w.vehicle();
    int continues = 0;
    EventManager::StartListening(CONSTANTS::M_CONTINUE_TOTAL,
                                 EventListener(&continues, "count", [&] { ++continues; }));
    // The magnet runs at the moment of death, so the continue has a noted mode to drop.
    p.ActivateMagnetMode(20.0f);
    v.currentHP = 1;
    EnemyBulletAt(w.pos() + Vec3(0, 1, 0), 500, 1.0f);
    w.Frames(2);
    ASSERT_EQ(GameManager::CurrentState(), GameState::GameOverState);
    w.Step(3.0f);
    GameManager::ContinueGame();
    // Returning to play takes some frames; the limit of 300, or 5 s, keeps a failed continue from
    // looping for ever.
    for (int i = 0; i < 300 && GameManager::CurrentState() != GameState::PlayState; ++i) w.Frames(1);
    ASSERT_EQ(GameManager::CurrentState(), GameState::PlayState);
    EXPECT_EQ(continues, 1);
    EXPECT_TRUE(v.gameObject().activeSelf());
    EXPECT_EQ(v.currentHP, v.maxHP);
    EXPECT_FALSE(p.shouldContinueInMagnetMode);
    EXPECT_FALSE(p.isMagnetMode);  // not restored
    EXPECT_TRUE(p.isInvincible);

    FixtureEnemy* e = FixtureEnemy::At(w.pos() + Vec3(0, 1, 0));
    // Would cost the vehicle 100 if the contact counted.
    e->currentHealth = 100;
    w.Frames(3);
    EXPECT_EQ(v.currentHP, v.maxHP);  // ignored
    // Switched off to break the contact, so that switching it on later is a new entry.
    e->gameObject().SetActive(false);
    // Together with the three frames above this is about 2.45 s after play resumed, still inside
    // the three seconds; the next step brings it to about 3.15 s.
    w.Step(2.4f);
    EXPECT_TRUE(p.isInvincible);
    w.Step(0.7f);  // past 3 s (the blink ended sooner)
    EXPECT_FALSE(p.isInvincible);
    e->gameObject().SetActive(true);  // re-entering hurts now
    e->currentHealth = 100;           // enabling restored its full health
    w.Frames(3);
    // The loss is the enemy's health as set just above, which is why that line has to come after
    // the enabling.
    EXPECT_EQ(v.currentHP, v.maxHP - 100);
}

}  // namespace
