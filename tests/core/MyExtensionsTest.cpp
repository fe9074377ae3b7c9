/*
 * Checks the small UI and scene helpers on a bare Engine, without the game's own scene. The
 * pointer test probes one button at two screen points and then moves it to another layer. Frames
 * are run between a change and its check, because input and destruction take effect as the engine
 * steps.
 */
#include <gtest/gtest.h>

#include "core/CONSTANTS.h"
#include "core/MyExtensions.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

TEST(PointerOverUi, OnlyElementsOnTheUiLayerCount) {
    Engine engine;
    engine.Module<UiSystem>().SetScreenSize({1080, 1920});
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    RectTransform* rt = CreateUiObject("Button", &canvas->rectTransform());
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Centred on a 1080 by 1920 screen, the button covers x 440 to 640 and y 860 to 1060, so (540,
    // 960) hits and (100, 100) misses.
    rt->SetSizeDelta({200, 200});
    rt->SetAnchoredPosition({0, 0});
    rt->gameObject().AddComponent<Image>();

    auto pointerAt = [&](Vec2 p) {
        Input::PushPointerDown(0, p);
        engine.Frame(1.0f / 60);
        const bool over = MyExtensions::Is_Pointer_Over_UI_Object();
        // Lifts the finger and runs a frame, so the next probe starts with no press held.
        Input::PushPointerUp(0, p);
        engine.Frame(1.0f / 60);
        return over;
    };
    rt->gameObject().SetLayer(CONSTANTS::UILAYER);
    EXPECT_TRUE(pointerAt({540, 960}));
    EXPECT_FALSE(pointerAt({100, 100}));
    rt->gameObject().SetLayer(0);  // a graphic on another layer does not block the press
    EXPECT_FALSE(pointerAt({540, 960}));
}

TEST(SceneHelpers, TextActiveAndChildren) {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    for (int i = 0; i < 3; ++i) GameObject::Create("child", &parent->transform());
    auto* label = GameObject::Create("label")->AddComponent<Text>();
    MyExtensions::Set_Text(label, "Go");
    EXPECT_EQ(label->text, "Go");
    MyExtensions::Set_Text(label, int64_t{42});
    EXPECT_EQ(label->text, "42");
    // A missing label must be tolerated without a crash.
    MyExtensions::Set_Text(nullptr, "ignored");
    MyExtensions::Set_Active(parent, false);
    EXPECT_FALSE(parent->activeSelf());
    MyExtensions::Destroy_All_Children(&parent->transform());
    engine.Frame(1.0f / 60);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

}  // namespace
