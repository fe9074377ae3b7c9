// The menu widgets on a small canvas of their own: the pressed look of buttons and toggles,
// tab pop-ins, the page base and the balance labels.
#include <gtest/gtest.h>

#include <memory>

#include "persistence/DataSaved.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEventSystem.h"
#include "support/World.h"
#include "ui/BalanceLabels.h"
#include "ui/Base_UI.h"
#include "ui/DisplayUtilities.h"
#include "ui/MyButton.h"
#include "ui/MyToggle.h"
#include "ui/SlotRowManager.h"
#include "ui/TabsButtonController.h"

namespace {

// Fixture for the widget tests: it builds a bare canvas on top of World, and the tests hang their
// own plates, toggles and labels on it. Pointer events go straight to the UI event system, so a
// press, move or release can be checked right after the call, with no frame stepped in between.
struct Widgets : World {
    Widgets() : World(Options{1, false}) {
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        root = canvas->GetComponent<RectTransform>();
    }
    UiEventSystem& events() { return engine().Module<UiEventSystem>(); }
    // A plated button at the canvas centre: back plate, then front plate.
    template <class T>
    T* PlatedButton() {
        // The order matters here. Back is created before Front, so the collected children hold
        // Back at index 0 and Front at index 1, which is what FrontY relies on. The component T
        // comes last, once the plates exist, and the frame stepped at the end lets it collect
        // them. Without that frame buttonChildrenObjects would not be ready for the caller.
        RectTransform* r = CreateUiObject("Button", root);
        r->SetSizeDelta(Vec2(300.0f, 150.0f));
        CreateUiObject("Back", r)->Stretch();
        r->transform().children()[0]->gameObject().AddComponent<Image>();
        RectTransform* front = CreateUiObject("Front", r);
        front->Stretch();
        front->gameObject().AddComponent<Image>();
        T* b = r->gameObject().AddComponent<T>();
        Frames(1);  // first frame: the children are collected
        return b;
    }
    // Offset of the front plate from its resting place: 0 when up, -kPressDepth when pressed. The
    // target must have been built Back first, then Front, and have run a frame.
    float FrontY(MyButton& b) { return b.buttonChildrenObjects[1]->rectTransform().anchoredPosition().y; }
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
    // The centre of the 1080 by 1920 screen, where the plated widgets sit.
    const Vec2 on{540.0f, 960.0f};
    // 640 pixels above the centre, well clear of a plate 150 units tall, so a finger here has left
    // the widget.
    const Vec2 off{540.0f, 1600.0f};
};

TEST(MyButtonLook, FrontPlateFollowsTheFingerOffAndBackOn) {
    Widgets w;
    MyButton& b = *w.PlatedButton<MyButton>();
    w.events().Pointer(0, PointerPhase::Began, w.on);
    EXPECT_FLOAT_EQ(w.FrontY(b), -MyButton::kPressDepth);
    w.events().Pointer(0, PointerPhase::Moved, w.off);
    EXPECT_FLOAT_EQ(w.FrontY(b), 0.0f);
    // Sliding off raises the plate but does not end the press. The button still counts as pressed,
    // which is why sliding back on lowers the plate again without a new Began.
    EXPECT_TRUE(b.buttonPressed);
    w.events().Pointer(0, PointerPhase::Moved, w.on);
    EXPECT_FLOAT_EQ(w.FrontY(b), -MyButton::kPressDepth);
    // Releasing outside must clear the press as well, or the plate would drop again the next time
    // the pointer passed over it.
    w.events().Pointer(0, PointerPhase::Moved, w.off);
    w.events().Pointer(0, PointerPhase::Ended, w.off);
    EXPECT_FLOAT_EQ(w.FrontY(b), 0.0f);
    EXPECT_FALSE(b.buttonPressed);
    // Hovering without a press does not lower it.
    w.events().Pointer(UiEventSystem::kMouseId, PointerPhase::Moved, w.on);
    EXPECT_FLOAT_EQ(w.FrontY(b), 0.0f);
}

TEST(MyButtonLook, HighlightBlinksBetweenTheTwoColourSets) {
    Widgets w;
    MyButton& b = *w.PlatedButton<MyButton>();
    // Index 0 of both lists is the resting set (red front, black back) and index 1 is the
    // highlight set (green, white). HighlightButton steps between them, so two calls return to
    // red.
    auto* colors = b.gameObject().AddComponent<ColorButton>();
    colors->frontColor = {Color::Red(), Color::Green()};
    colors->backColor = {Color::Black(), Color::White()};
    b.colorButton = colors;
    Image& front = *b.buttonChildrenObjects[1];
    Image& back = *b.buttonChildrenObjects[0];
    b.HighlightButton();
    EXPECT_EQ(front.color, Color::Green());
    EXPECT_EQ(back.color, Color::White());
    b.HighlightButton();
    EXPECT_EQ(front.color, Color::Red());
    // A third call leaves the button on the highlight set before it is disabled. Enabling must
    // therefore go back to index 0, red, and not merely restore the colour shown before.
    b.HighlightButton();
    b.DisableButton();
    EXPECT_EQ(front.color, colors->frontDisableColor);
    EXPECT_EQ(back.color, colors->backDisableColor);
    b.EnableButton();
    EXPECT_EQ(front.color, Color::Red());
    EXPECT_EQ(b.indexBlinking, 0);
}

TEST(MyToggleLook, StaysDownWhileTheToggleIsOn) {
    Widgets w;
    RectTransform* r = CreateUiObject("Toggle", w.root);
    r->SetSizeDelta(Vec2(300.0f, 150.0f));
    // Same order as in PlatedButton, Back then Front, because FrontY reads index 1.
    for (const char* name : {"Back", "Front"}) {
        RectTransform* c = CreateUiObject(name, r);
        c->Stretch();
        c->gameObject().AddComponent<Image>();
    }
    Toggle* toggle = r->gameObject().AddComponent<Toggle>();
    // Switched on before MyToggle exists and without a notification, so MyToggle has to read the
    // starting state itself; no change event will tell it.
    toggle->SetIsOnWithoutNotify(true);
    MyToggle& t = *r->gameObject().AddComponent<MyToggle>();
    w.Frames(1);
    EXPECT_TRUE(t.isToggleOn);
    EXPECT_FLOAT_EQ(w.FrontY(t), -MyButton::kPressDepth);
    // A click turns it off and it comes up; another turns it on and it stays down.
    for (bool expectOn : {false, true}) {
        // Began and Ended at the same point make one click. The first pass turns the toggle off
        // and the plate rises to 0; the second turns it on and the plate stays at -kPressDepth
        // after the release.
        w.events().Pointer(0, PointerPhase::Began, w.on);
        w.events().Pointer(0, PointerPhase::Ended, w.on);
        EXPECT_EQ(toggle->isOn(), expectOn);
        EXPECT_FLOAT_EQ(w.FrontY(t), expectOn ? -MyButton::kPressDepth : 0.0f);
    }
}

TEST(TabsButtons, PopInStaggeredAfterTheDelayAndOutAgain) {
    Widgets w;
    GameObject* row = GameObject::Create("Tabs");
    auto* tabs = row->AddComponent<TabsButtonController>();
    for (int i = 0; i < 3; ++i) tabs->buttonList.push_back(GameObject::Create("Tab", &row->transform()));
    auto scale = [&](int i) { return tabs->buttonList[static_cast<size_t>(i)]->transform().localScale().x; };
    tabs->ShowTabsButtonWithDelay(0.5f);
    // Button i starts growing at 0.5 + 0.1 i s and is full size 0.2 s later.
    const float starts[] = {0.5f, 0.6f, 0.7f};
    // Time since the show call. Steps are relative, so this turns the start times into steps of
    // 0.48, 0.1 and 0.1 s, with checks at 0.48, 0.58 and 0.68 s. Each check falls 0.02 s before
    // button i starts, when the one before it has been growing for 0.08 s.
    float now = 0.0f;
    for (int i = 0; i < 3; ++i) {
        w.Step(starts[i] - 0.02f - now);
        now = starts[i] - 0.02f;
        EXPECT_EQ(scale(i), 0.0f) << i;
        if (i > 0) {
            EXPECT_GT(scale(i - 1), 0.0f) << i;
        }
    }
    // Now at 0.93 s, just past the 0.9 s at which the last button is full size.
    w.Step(0.25f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(scale(i), 1.0f, 1e-4f) << i;

    // Hiding has no initial delay but is staggered too: after 0.25 s the first button is gone
    // while the third still has over half its size, and by 0.5 s the third is gone as well.
    tabs->HideTabsButton();
    w.Step(0.25f);
    EXPECT_NEAR(scale(0), 0.0f, 1e-4f);
    EXPECT_GT(scale(2), 0.5f);
    w.Step(0.25f);
    EXPECT_NEAR(scale(2), 0.0f, 1e-4f);
}

// Counts the calls of the two page hooks, so a hook that is skipped or run twice shows up as a
// wrong number.
struct CountingPage : Base_UI {
    int readyCount = 0;
    int closeCount = 0;
    void OnReadyOpenUI() override { ++readyCount; }
    void Perpare_Before_Close_UI() override { ++closeCount; }
};

TEST(PageBase, OnReadyOpenUIRunsOncePerOpening) {
    Widgets w;
    GameObject* g = GameObject::Create("Page");
    // Deactivated before the page component is added, so the page has no first frame until Open_UI
    // activates it.
    g->SetActive(false);
    CountingPage& page = *g->AddComponent<CountingPage>();
    page.Open_UI();  // first opening: from the page's first frame
    EXPECT_EQ(page.readyCount, 0);
    w.Frames(2);
    EXPECT_EQ(page.readyCount, 1);
    page.Close_UI();
    EXPECT_EQ(page.closeCount, 1);
    EXPECT_FALSE(g->activeSelf());
    // The page has already had its first frame, so a hook tied to that frame alone would leave the
    // count at 1. Reopening has to trigger it by another way.
    page.Open_UI();
    w.Frames(2);
    EXPECT_EQ(page.readyCount, 2);
    EXPECT_TRUE(g->activeSelf());
}

TEST(BalanceLabels, RefreshOnlyOnNotification) {
    Widgets w;
    GameObject* dataObject = GameObject::Create("DataSaved");
    auto* data = dataObject->AddComponent<DataSaved>();
    // DataSaved and the labels share this one variable; it is how a coin change reaches them.
    auto flag = std::make_shared<Bool_Global_Variable>();
    data->m_Live_Data_Coin_Change = flag;
    data->m_Live_Data_Gem_Change = std::make_shared<Bool_Global_Variable>();
    // The second argument says whether to notify. With false the sum is stored but the labels are
    // not told, which is why 42 appears further down only after the second call.
    DataSaved::Set_Sum_Coin(1500, false);
    auto label = [&](bool enabled) {
        GameObject* g = GameObject::Create("Coins");
        g->SetActive(false);  // wired before it is first enabled, as the scene builds it
        auto* c = g->AddComponent<Layout_Coin_Controller>();
        c->m_Txt_Coin = g->AddComponent<Text>();
        c->m_Live_Data_Coin_Change = flag;
        // Set while the object is still inactive, so a label created with false is not enabled
        // even for a moment and its text stays empty.
        c->SetEnabled(enabled);
        g->SetActive(true);
        return c;
    };
    Layout_Coin_Controller* a = label(true);
    Layout_Coin_Controller* b = label(true);
    Layout_Coin_Controller* off = label(false);
    // Enabling a label fills it from the stored sum without a notification; 1500 is shown as 1.5K.
    EXPECT_EQ(a->m_Txt_Coin->GetText(), "1.5K");
    DataSaved::Set_Sum_Coin(42, false);
    EXPECT_EQ(a->m_Txt_Coin->GetText(), "1.5K");
    DataSaved::Set_Sum_Coin(42, true);
    EXPECT_EQ(a->m_Txt_Coin->GetText(), "42");
    EXPECT_EQ(b->m_Txt_Coin->GetText(), "42");
    EXPECT_EQ(off->m_Txt_Coin->GetText(), "");
    // Disabling b must also unsubscribe it. It keeps 42 while a moves on to 7, and the single
    // listener left is a, since the third label did not subscribe.
    b->SetEnabled(false);
    DataSaved::Set_Sum_Coin(7, true);
    EXPECT_EQ(a->m_Txt_Coin->GetText(), "7");
    EXPECT_EQ(b->m_Txt_Coin->GetText(), "42");
    EXPECT_EQ(flag->OnValueChanged.listenerCount(), 1u);
}

TEST(SlotRow, FollowsItsTargetWithinItsBounds) {
    Widgets w;
    GameObject* target = GameObject::Create("Target");
    GameObject* rowObject = GameObject::Create("Row");
    rowObject->SetActive(false);
    rowObject->transform().SetPosition(Vec3(1.0f, 0.0f, 5.0f));
    auto* row = rowObject->AddComponent<SlotRowManager>();
    row->objectToFollow = target;
    row->minX = -3.0f;
    row->maxX = 3.0f;
    // Activated after the target and bounds are set, because the row takes its offset at this
    // point: row x 1 minus target x 0 gives 1.
    rowObject->SetActive(true);
    EXPECT_FLOAT_EQ(row->offsetWithObjectToFollow.x, 1.0f);
    // The row wants 10 + 1 = 11, which the bounds cut to 3. One frame covers 15% of the gap from 1
    // to 3, giving 1.3. The target's y of 2 and z of 0 must not move the row, which follows along
    // x alone.
    target->transform().SetPosition(Vec3(10.0f, 2.0f, 0.0f));
    w.Frames(1);
    EXPECT_NEAR(rowObject->transform().position().x, 1.0f + (3.0f - 1.0f) * 0.15f, 1e-5f);
    w.Frames(200);
    EXPECT_NEAR(rowObject->transform().position().x, 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rowObject->transform().position().y, 0.0f);
    EXPECT_FLOAT_EQ(rowObject->transform().position().z, 5.0f);
    // The reset brings back the bound of 3 the row started with, discarding a change made while
    // running.
    row->maxX = 100.0f;
    row->ResetMinMaxToOriginal();
    EXPECT_FLOAT_EQ(row->maxX, 3.0f);
}

// An animation state with AutoDisable hides its object when the animator leaves it; a
// background fills an orthographic camera's whole view.
TEST(DisplayUtilities, AutoDisableOnLeavingAndBackgroundFillingTheView) {
    Widgets w;
    GameObject* toast = GameObject::Create("Toast");
    auto* animator = toast->AddComponent<Animator>();
    AnimatorState in;
    in.name = "In";
    in.length = 0.5f;
    in.next = "Idle";
    // Attach returns the state with the hiding behaviour added, and that returned state is what
    // must go to the animator. Idle is there so that In has somewhere to go after 0.5 s: at 0.3 s
    // the toast is still shown, at 0.6 s it has left In and is hidden.
    animator->AddState(AutoDisable::Attach(in, *animator));
    AnimatorState idle;
    idle.name = "Idle";
    animator->AddState(idle);
    w.Step(0.3f);
    EXPECT_TRUE(toast->activeSelf());
    w.Step(0.3f);
    EXPECT_FALSE(toast->activeSelf());

    GameObject* camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    // The background is handed no camera, so it has to find the tagged one itself.
    auto* back = GameObject::Create("Background")->AddComponent<FillScreenBackground>();
    w.Frames(1);
    // orthographicSize is half the view height, so 5 gives a height of 10, and the portrait aspect
    // gives a width of 10 * 1080 / 1920 = 5.625.
    EXPECT_NEAR(back->size.y, 10.0f, 1e-3f);
    EXPECT_NEAR(back->size.x, 10.0f * 1080.0f / 1920.0f, 1e-3f);
}

}  // namespace
