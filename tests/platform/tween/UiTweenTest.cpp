/*
 * Checks the tween shortcuts for UI objects: anchored position, shake, fill, colour and fades.
 * Each test starts a tween on a panel under a canvas, steps the engine by whole frames and reads
 * the component's own fields back. The last one covers how such tweens end when their object is
 * killed by target or destroyed.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Members are initialised in declaration order, which matters here: the engine exists before the
// first object is created, and root before the panel that is parented to it.
class UiTween : public ::testing::Test {
protected:
    Engine engine;
    RectTransform* root = &GameObject::Create("canvas")->AddComponent<Canvas>()->rectTransform();
    RectTransform* panel = CreateUiObject("panel", root);
    void Frames(int n) { engine.RunFrames(n, kFrame); }
};

TEST_F(UiTween, CardSlidesInOnItsAnchoredXAndKeepsY) {
    panel->SetAnchoredPosition(Vec2(-1000, 250));
    bool swoosh = false;
    Tweens::AnchorPosX(*panel, 0, 0.2f).SetEase(Ease::OutBack).SetDelay(0.1f).OnStart([&] { swoosh = true; });
    Frames(5);
    EXPECT_FALSE(swoosh);
    Frames(1);
    EXPECT_TRUE(swoosh);  // the slide starts after its delay
    // The 0.2 s slide takes 12 frames. OutBack overshoots its target on the way, so the position
    // is compared only at the end.
    Frames(12);
    EXPECT_NEAR(panel->anchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 250.0f);
    Tweens::AnchorPosY(*panel, -400, 0.3f).SetUnscaled();
    Tweens::AnchorPos(*panel, Vec2(0, -400), 0.3f);
    // Both tweens aim at y -400, but with time stopped only the unscaled one can get there in 18
    // frames.
    Time::SetTimeScale(0.0f);
    Frames(18);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, -400.0f);  // the unscaled one moved it
}

TEST_F(UiTween, AnchoredShakeComesBackToWhereItStarted) {
    panel->SetAnchoredPosition(Vec2(10, 20));
    Tweens::ShakeAnchorPos(*panel, 1.0f, Vec2(30, -30), 20, 0);
    float maxDx = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        maxDx = std::max(maxDx, std::fabs(panel->anchoredPosition().x - 10));
        EXPECT_LE(maxDx, 30.0f + 1e-3f);
    }
    // Without this lower bound, a shake that never moved would pass every other check.
    EXPECT_GT(maxDx, 10.0f);
    EXPECT_EQ(panel->anchoredPosition(), Vec2(10, 20));
}

TEST_F(UiTween, ImageTextAndGroupFadesAndFill) {
    auto* image = panel->gameObject().AddComponent<Image>();
    auto* label = CreateUiObject("label", panel)->gameObject().AddComponent<Text>();
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    image->type = ImageType::Filled;
    image->fillAmount = 0.0f;
    Tweens::Fill(*image, 0.75f, 0.1f).SetEase(Ease::Linear);
    Tweens::Fade(*image, 0.0f, 0.2f);
    Tweens::ColorTo(*label, Color(1, 0, 0, 0.5f), 0.2f);
    Tweens::Fade(*group, 0.25f, 0.2f);
    // Three frames are half of the 0.1 s fill, so 0.375 of the 0.75 target; nine more complete the
    // 0.2 s fades.
    Frames(3);
    EXPECT_NEAR(image->fillAmount, 0.375f, 1e-3f);
    Frames(9);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f);  // alpha alone
    EXPECT_EQ(label->color, Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
}

TEST_F(UiTween, TweensOfADestroyedUiObjectAreKilled) {
    auto* image = panel->gameObject().AddComponent<Image>();
    Tween fade = Tweens::Fade(*image, 0.0f, 1.0f);
    Tween slide = Tweens::AnchorPosX(*panel, 500, 1.0f);
    Frames(5);
    // Killing by game object finds tweens on its components too: the image's fade and the rect's
    // slide.
    EXPECT_EQ(Tweens::Kill(&panel->gameObject()), 2);
    Tween again = Tweens::Fill(*image, 0.0f, 1.0f);
    Destroy(&panel->gameObject());
    // Ten frames are far short of the one-second duration, so only the destruction can have ended
    // the tween.
    Frames(10);
    EXPECT_FALSE(again.IsActive());
}

}  // namespace
