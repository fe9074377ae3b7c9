// The launch splash: the full hold on the very first launch, a short one on later launches,
// and a tap that skips what is left of it.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/input/Input.h"
#include "support/World.h"

namespace {

TEST(Splash, FullOnTheFirstLaunchShortAfterAndATapSkipsIt) {
    World w;
    w.Step(3.7f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::LoadingState);  // 3.25 s hold + 0.5 s close
    w.Step(0.1f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);

    w.Relaunch();  // seen once: a 1 s hold
    w.Step(1.45f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::LoadingState);
    w.Step(0.1f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);

    w.Relaunch();
    w.Step(0.3f);
    w.Tap(Vec2(540, 960));  // skip: it closes at once, and the tap does not start a run
    w.Step(0.55f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);
    w.Step(0.5f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);
}

}  // namespace
