// The drag hint teaches steering until the player has steered once, and never again after.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/store/Prefs.h"
#include "support/World.h"
#include "ui/DragHintController.h"

namespace {

DragHintController* Hint(World& w) {
    return w.engine().scene().FindObjectOfType<DragHintController>(true);
}

TEST(DragHint, ShownInTheMenuAndPlayUntilTheFirstDragThenNeverAgain) {
    World w;
    w.Step(3.8f);
    DragHintController* hint = Hint(w);
    ASSERT_NE(hint, nullptr);
    w.Step(0.5f);
    EXPECT_TRUE(hint->showing());
    EXPECT_NEAR(hint->group->alpha, 1.0f, 1e-3f);
    w.Tap(Vec2(540, 600));
    ASSERT_EQ(GameManager::CurrentState(), GameState::PlayState);
    w.Step(0.5f);
    EXPECT_TRUE(hint->showing());  // a tap is not a drag
    w.Drag(Vec2(540, 400), Vec2(760, 400), 0.5f);
    EXPECT_FALSE(hint->showing());
    EXPECT_EQ(Prefs::GetInt(DragHintController::kDoneKey, 0), 1);

    w.Relaunch();
    w.Step(3.8f);
    ASSERT_NE(Hint(w), nullptr);
    EXPECT_FALSE(Hint(w)->showing());
}

}  // namespace
