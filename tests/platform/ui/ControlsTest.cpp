#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEventSystem.h"

namespace {

class Controls : public UiFixture {
protected:
    Controls() { engine.RunFrames(1); }
    UiEventSystem& events() { return engine.Module<UiEventSystem>(); }
    void Press(Vec2 p) { events().Pointer(0, PointerPhase::Began, p); }
    void Move(Vec2 p) { events().Pointer(0, PointerPhase::Moved, p); }
    void Release(Vec2 p) { events().Pointer(0, PointerPhase::Ended, p); }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
};

TEST_F(Controls, ToggleFlipsOnClickAndShowsItsCheckMark) {
    Image* box = Box("toggle", &root(), {0, 0}, {100, 100});
    auto* toggle = box->gameObject().AddComponent<Toggle>();
    Image* check = Box("check", &box->rectTransform(), {0, 0}, {60, 60});
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    Tap({540, 960});
    Tap({540, 960});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // Setting the same value notifies nobody; a non-interactable toggle ignores taps.
    toggle->SetIsOn(false);
    toggle->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(seen.size(), 2u);
    toggle->SetIsOn(true);
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(seen.back(), true);
}

TEST_F(Controls, SliderFollowsPressAndDragAndMovesItsFill) {
    // 600 wide, centred: x 240..840 on screen.
    Image* track = Box("slider", &root(), {0, 0}, {600, 40});
    auto* slider = track->gameObject().AddComponent<Slider>();
    RectTransform* fill = CreateUiObject("fill", &track->rectTransform());
    fill->Stretch();
    slider->fillRect = fill;
    slider->minValue = 0.5f;
    slider->maxValue = 1.5f;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    Press({390, 960});  // a quarter along
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    Move({391, 960});  // no threshold: the first move drags
    Move({690, 960});
    EXPECT_NEAR(slider->value(), 1.25f, 1e-4f);
    Move({2000, 960});  // past the end: clamped
    Release({2000, 960});
    EXPECT_NEAR(slider->value(), 1.5f, 1e-4f);
    EXPECT_NEAR(fill->anchorMax().x, 1.0f, 1e-4f);
    EXPECT_EQ(seen.size(), 4u);

    slider->wholeNumbers = true;
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->value(), 3.0f);
    EXPECT_NEAR(fill->ScreenRect().width, 180.0f, 1e-3f);
    slider->SetValue(std::nanf(""));  // bad input reads as the minimum, never NaN
    EXPECT_EQ(slider->value(), 0.0f);
}

class Scrolling : public Controls {
protected:
    Scrolling() {
        // An 800-wide viewport (x 140..940) over a 2400-wide strip of ten buttons.
        view = Make("view", &root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 300});
        view->gameObject().AddComponent<Image>();
        view->gameObject().AddComponent<RectMask>();
        scroll = view->gameObject().AddComponent<ScrollView>();
        content = Make("content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {2400, 0});
        scroll->content = content;
        for (int i = 0; i < 10; ++i) {
            Image* item = Box("item" + std::to_string(i), content, {0, 0}, {200, 200});
            item->rectTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
            item->rectTransform().SetAnchoredPosition({120.0f + 240.0f * static_cast<float>(i), 0});
            auto* b = item->gameObject().AddComponent<Button>();
            b->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        engine.Frame(1.0f / 60);
    }
    RectTransform* view;
    RectTransform* content;
    ScrollView* scroll;
    std::vector<int> clicked;
};

TEST_F(Scrolling, TapClicksButDragScrollsWithoutClicking) {
    Tap({260, 960});  // item 0 sits at x 160..360
    EXPECT_EQ(clicked, std::vector<int>{0});

    Press({300, 960});
    Move({295, 960});  // under the threshold: still a press
    Move({200, 960});  // the drag begins here...
    Move({150, 960});  // ...and the content follows the finger from here
    engine.Frame(1.0f / 60);
    Release({150, 960});
    EXPECT_EQ(clicked, std::vector<int>{0});  // the drag took the press away from the button
    EXPECT_NEAR(content->anchoredPosition().x, -50.0f, 1e-3f);
}

TEST_F(Scrolling, GlidesAfterAFlingAndStopsInsideTheBounds) {
    Press({800, 960});
    for (int k = 1; k <= 6; ++k) {
        Move({800.0f - 40.0f * static_cast<float>(k), 960});
        engine.Frame(1.0f / 60);
    }
    Release({560, 960});
    const float atRelease = content->anchoredPosition().x;
    EXPECT_LT(scroll->velocity.x, -500.0f);
    engine.RunFrames(10);
    EXPECT_LT(content->anchoredPosition().x, atRelease - 50.0f);  // kept moving
    engine.RunSeconds(6);
    EXPECT_EQ(scroll->velocity.x, 0.0f);
    // Never past the far end once settled: content right edge at or beyond the view's.
    EXPECT_GE(content->anchoredPosition().x, -1600.0f - 0.5f);
    EXPECT_LE(content->anchoredPosition().x, 0.5f);
}

TEST_F(Scrolling, ElasticEdgeStretchesAndSpringsBack) {
    Press({300, 960});
    Move({320, 960});
    Move({700, 960});  // 400 to the right at the left edge: resisted
    const float stretched = content->anchoredPosition().x;
    EXPECT_GT(stretched, 0.0f);
    EXPECT_LT(stretched, 400.0f);
    Release({700, 960});
    engine.RunSeconds(1.5f);
    EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 0.5f);

    // Clamped never leaves the bounds.
    scroll->movementType = ScrollMovement::Clamped;
    Press({300, 960});
    Move({320, 960});
    Move({700, 960});
    EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 1e-3f);
    Release({700, 960});
}

TEST_F(Scrolling, NormalizedPositionReadsAndJumps) {
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);
    // Four of ten items, like the vehicle page's "ID / (count - 1)".
    scroll->SetHorizontalNormalizedPosition(4.0f / 9.0f);
    EXPECT_NEAR(content->anchoredPosition().x, -1600.0f * 4 / 9, 1e-2f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 4.0f / 9.0f, 1e-4f);
    std::vector<float> seen;
    scroll->onValueChanged.AddListener([&](Vec2 v) { seen.push_back(v.x); });
    scroll->SetHorizontalNormalizedPosition(1.0f);
    engine.Frame(1.0f / 60);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 1.0f, 1e-4f);
    // A disabled scroll view does not move under the finger (the vehicle page's unlock).
    scroll->SetEnabled(false);
    Press({800, 960});
    Move({300, 960});
    Release({300, 960});
    EXPECT_NEAR(content->anchoredPosition().x, -1600.0f, 1e-2f);
}

TEST_F(Scrolling, ScrollsOnUnscaledTime) {
    Time::SetTimeScale(0);
    Press({800, 960});
    for (int k = 1; k <= 6; ++k) {
        Move({800.0f - 40.0f * static_cast<float>(k), 960});
        engine.Frame(1.0f / 60);
    }
    Release({560, 960});
    const float atRelease = content->anchoredPosition().x;
    engine.RunFrames(10);
    EXPECT_LT(content->anchoredPosition().x, atRelease - 50.0f);
}

}  // namespace
