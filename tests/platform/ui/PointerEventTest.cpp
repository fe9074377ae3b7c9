#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"

namespace {

// Logs every pointer event it gets, and keeps a pressed look the way the game's buttons do:
// down presses, exit raises, enter presses again only while the press lasts, up raises.
class PointerLog : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    PointerLog(std::vector<std::string>& log, std::string tag) : log_(&log), tag_(std::move(tag)) {}
    void OnPointerDown(PointerEventData&) override {
        Add("Down");
        held = true;
        lowered = true;
    }
    void OnPointerUp(PointerEventData&) override {
        Add("Up");
        held = false;
        lowered = false;
    }
    void OnPointerClick(PointerEventData&) override { Add("Click"); }
    void OnPointerEnter(PointerEventData&) override {
        Add("Enter");
        if (held) lowered = true;
    }
    void OnPointerExit(PointerEventData&) override {
        Add("Exit");
        lowered = false;
    }
    bool held = false;
    bool lowered = false;

private:
    void Add(const char* what) { log_->push_back(tag_ + "." + what); }
    std::vector<std::string>* log_;
    std::string tag_;
};

class PointerEvents : public UiFixture {
protected:
    PointerEvents() { engine.RunFrames(1); }
    UiEventSystem& events() { return engine.Module<UiEventSystem>(); }
    // A button with an image, centred at `pos` (pixels = canvas units on 1080 × 1920).
    Button* MakeButton(const std::string& tag, Vec2 pos, RectTransform* parent = nullptr) {
        Image* img = Box(tag, parent ? parent : &root(), pos - Vec2(540, 960), {200, 100});
        auto* b = img->gameObject().AddComponent<Button>();
        b->onClick.AddListener([this, tag] { clicks.push_back(tag); });
        img->gameObject().AddComponent<PointerLog>(log, tag);
        return b;
    }
    std::string Joined() {
        std::string out;
        for (const auto& l : log) out += (out.empty() ? "" : " ") + l;
        log.clear();
        return out;
    }
    void Press(Vec2 p, int id = 0) { events().Pointer(id, PointerPhase::Began, p); }
    void Move(Vec2 p, int id = 0) { events().Pointer(id, PointerPhase::Moved, p); }
    void Release(Vec2 p, int id = 0) { events().Pointer(id, PointerPhase::Ended, p); }

    std::vector<std::string> log;
    std::vector<std::string> clicks;
};

const Vec2 kOn{540, 960};
const Vec2 kOff{540, 1300};

TEST_F(PointerEvents, PressSlideOffSlideBackAndReleaseOutside) {
    Button* b = MakeButton("b", kOn);
    auto* look = b->GetComponent<PointerLog>();
    Press(kOn);
    EXPECT_EQ(Joined(), "b.Enter b.Down");
    EXPECT_TRUE(look->lowered);
    Move(kOn + Vec2(30, 10));  // moving inside sends nothing new
    EXPECT_EQ(Joined(), "");
    Move(kOff);
    EXPECT_EQ(Joined(), "b.Exit");
    EXPECT_FALSE(look->lowered);  // slid off: raised
    Move(kOn);
    EXPECT_EQ(Joined(), "b.Enter");
    EXPECT_TRUE(look->lowered);  // slid back on: lowered again
    Move(kOff);
    Release(kOff);
    EXPECT_EQ(Joined(), "b.Exit b.Up");  // the up goes to the pressed button wherever the finger is
    EXPECT_FALSE(look->lowered);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(b->isPressed());
}

TEST_F(PointerEvents, ReleaseOverTheButtonClicksOnce) {
    MakeButton("b", kOn);
    Press(kOn);
    Move(kOff);
    Move(kOn + Vec2(5, 0));
    Release(kOn + Vec2(5, 0));
    EXPECT_EQ(Joined(), "b.Enter b.Down b.Exit b.Enter b.Up b.Click b.Exit");
    EXPECT_EQ(clicks, std::vector<std::string>{"b"});
}

TEST_F(PointerEvents, ReleaseOverAnotherButtonClicksNeither) {
    MakeButton("a", kOn);
    MakeButton("c", kOff);
    Press(kOn);
    Move(kOff);
    Release(kOff);
    EXPECT_EQ(Joined(), "a.Enter a.Down a.Exit c.Enter a.Up c.Exit");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerEvents, HigherElementBlocksTheClick) {
    MakeButton("b", kOn);
    // Created later, so drawn over the button; catches the pointer without handling it.
    Box("overlay", &root(), {0, 0}, {1080, 400});
    Press(kOn);
    Release(kOn);
    EXPECT_EQ(Joined(), "");
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(events().IsPointerOverUi(kOn));

    // A canvas sorted above blocks just the same.
    auto* top = GameObject::Create("TopCanvas")->AddComponent<Canvas>();
    top->sortingOrder = 5;
    Box("shade", &top->rectTransform(), {0, 0}, {1080, 1920});
    ASSERT_NE(ui().Raycast(kOff), nullptr);
    EXPECT_EQ(ui().Raycast(kOff)->gameObject().name(), "shade");
}

TEST_F(PointerEvents, CanvasGroupBlocksOrLetsThrough) {
    Button* under = MakeButton("under", kOn);
    // A panel over the button, holding its own button.
    RectTransform* panel = Make("panel", &root(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->gameObject().AddComponent<Image>();
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    Button* inner = MakeButton("inner", kOn, panel);

    // Group not interactable: the inner button hears the pointer but does not click.
    group->interactable = false;
    Press(kOn);
    Release(kOn);
    EXPECT_EQ(Joined(), "inner.Enter inner.Down inner.Up inner.Click inner.Exit");
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(inner->IsInteractable());

    // Group not blocking: the panel and its button are transparent to the pointer.
    group->interactable = true;
    group->blocksRaycasts = false;
    Press(kOn);
    Release(kOn);
    EXPECT_EQ(Joined(), "under.Enter under.Down under.Up under.Click under.Exit");
    EXPECT_EQ(clicks, std::vector<std::string>{"under"});
    EXPECT_TRUE(under->IsInteractable());
}

TEST_F(PointerEvents, WhatCountsAsOverUi) {
    Box("panel", &root(), {0, 0}, {400, 400});
    // Labels do not catch the pointer by default; a ray-cast target image does.
    RectTransform* label =
        Make("label", &root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 600}, {400, 100});
    label->gameObject().AddComponent<Text>()->text = "LEVEL 3";
    Image* hidden = Box("hidden", &root(), {0, -600}, {400, 100});
    hidden->gameObject().SetActive(false);
    Image* noTarget = Box("noTarget", &root(), {300, -600}, {100, 100});
    noTarget->raycastTarget = false;
    // Content inside a masked viewport is clipped for the ray cast too.
    RectTransform* view = Make("view", &root(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {200, 200});
    view->gameObject().AddComponent<RectMask>();
    Box("wide", view, {0, 0}, {800, 100});

    const struct {
        Vec2 p;
        bool over;
    } cases[] = {
        {{540, 960}, true}, {{540, 1560}, false}, {{540, 360}, false}, {{840, 360}, false},
        {{540, 100}, true}, {{800, 100}, false},  {{10, 1900}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(events().IsPointerOverUi(c.p), c.over) << c.p.x << "," << c.p.y;
}

TEST_F(PointerEvents, TwoFingersPressTwoButtons) {
    MakeButton("a", kOn);
    MakeButton("c", kOff);
    Press(kOn, 0);
    Press(kOff, 1);
    Release(kOff, 1);
    Release(kOn, 0);
    EXPECT_EQ(Joined(), "a.Enter a.Down c.Enter c.Down c.Up c.Click c.Exit a.Up a.Click a.Exit");
}

TEST_F(PointerEvents, MouseHoversWithoutPressAndKeepsHoverAfterRelease) {
    MakeButton("b", kOn);
    const int mouse = UiEventSystem::kMouseId;
    Move(kOff, mouse);
    Move(kOn, mouse);
    EXPECT_EQ(Joined(), "b.Enter");
    Press(kOn, mouse);
    Release(kOn, mouse);
    EXPECT_EQ(Joined(), "b.Down b.Up b.Click");
    Move(kOff, mouse);
    EXPECT_EQ(Joined(), "b.Exit");
}

TEST_F(PointerEvents, PressedObjectDestroyedOrDisabledMidPress) {
    Button* b = MakeButton("b", kOn);
    Press(kOn);
    Joined();
    Destroy(&b->gameObject());
    engine.Frame(1.0f / 60);
    Move(kOff);
    Release(kOn);
    EXPECT_EQ(Joined(), "");
    EXPECT_TRUE(clicks.empty());

    // A deactivated button hears nothing and cannot be clicked.
    Button* d = MakeButton("d", kOn);
    Press(kOn);
    d->gameObject().SetActive(false);
    Release(kOn);
    EXPECT_EQ(Joined(), "d.Enter d.Down");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerEvents, CancelReleasesWithoutClickEvenFromInsideAHandler) {
    Button* b = MakeButton("b", kOn);
    Input::PushPointerDown(0, kOn);
    engine.Frame(1.0f / 60);
    Input::PushPointerCancel(0);  // focus lost
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Joined(), "b.Enter b.Down b.Up b.Exit");
    // A click handler that cancels every pointer (a page closing) is finished first.
    MakeButton("c", kOff);
    b->onClick.AddListener([this] { events().CancelAll(); });
    Press(kOff, 1);
    Press(kOn, 0);
    Release(kOn, 0);
    EXPECT_EQ(Joined(), "c.Enter c.Down b.Enter b.Down b.Up b.Click b.Exit c.Up c.Exit");
    EXPECT_EQ(clicks, std::vector<std::string>{"b"});
    EXPECT_FALSE(events().IsPressed(1));
}

TEST_F(PointerEvents, HandlersMayDestroyTheirOwnObject) {
    Button* b = MakeButton("b", kOn);
    b->onClick.AddListener([b] { Destroy(&b->gameObject()); });
    Press(kOn);
    Release(kOn);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(clicks, std::vector<std::string>{"b"});
    EXPECT_FALSE(events().IsPointerOverUi(kOn));
}

}  // namespace

namespace {

TEST_F(PointerEvents, InputTouchesReachTheUiAndTheOverUiHookAnswers) {
    MakeButton("b", kOn);
    // Scripted input goes through the same queue as the device.
    Input::PushPointerDown(3, kOn);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Joined(), "b.Enter b.Down");
    EXPECT_TRUE(Input::IsPointerOverUi(kOn));
    EXPECT_FALSE(Input::IsPointerOverUi(kOff));
    Input::PushPointerMove(3, kOff);
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);  // held still: nothing new
    Input::PushPointerMove(3, kOn);
    engine.Frame(1.0f / 60);
    Input::PushPointerUp(3, kOn);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Joined(), "b.Exit b.Enter b.Up b.Click b.Exit");
    EXPECT_EQ(clicks, std::vector<std::string>{"b"});
    // The UI's screen is the input module's.
    Input::SetScreenSize(720, 1280);
    EXPECT_EQ(UiSystem::ScreenSize(), Vec2(720, 1280));
}

}  // namespace

#include "platform/render/Camera.h"
#include "platform/ui/ScrollView.h"

namespace {

TEST_F(PointerEvents, WorldCanvasWithAnEventCameraTakesThePointer) {
    engine.Module<RenderWorld>().SetScreenSize(1080, 1920);
    auto* cam = GameObject::Create("MenuCamera")->AddComponent<Camera>();  // at the origin, looking +z
    GameObject* go = GameObject::Create("Carousel");
    auto* wc = go->AddComponent<Canvas>();
    wc->renderMode = CanvasRenderMode::WorldSpace;
    wc->rectTransform().SetSizeDelta({400, 200});
    go->transform().SetPosition({0, 0, 10});
    go->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform* view = CreateUiObject("view", &wc->rectTransform());
    view->Stretch();
    view->gameObject().AddComponent<Image>();
    auto* scroll = view->gameObject().AddComponent<ScrollView>();
    RectTransform* content = Make("content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1200, 0});
    scroll->content = content;
    Button* b = MakeButton("b", {540, 960}, content);
    b->GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {0, 0.5f});
    b->GetComponent<RectTransform>()->SetAnchoredPosition({200, 0});
    engine.Frame(1.0f / 60);

    // Without an event camera the panel is display only.
    EXPECT_FALSE(events().IsPointerOverUi(kOn));
    wc->eventCamera = cam;
    EXPECT_TRUE(events().IsPointerOverUi(kOn));
    Press(kOn);
    Release(kOn);
    EXPECT_EQ(clicks, std::vector<std::string>{"b"});

    // Dragging scrolls by the distance the finger covers on the panel's plane.
    const float unitsPerPixel = 2 * 10 * std::tan(30 * Mathf::Deg2Rad) / 1920 / 0.01f;
    Press(kOn);
    Move(kOn + Vec2(-20, 0));
    Move(kOn + Vec2(-120, 0));
    Release(kOn + Vec2(-120, 0));
    EXPECT_NEAR(std::fabs(content->anchoredPosition().x), 100 * unitsPerPixel, 0.05f);
    // A screen-space canvas lies over the world panel.
    Box("cover", &root(), {0, 0}, {1080, 1920});
    EXPECT_EQ(ui().Raycast(kOn)->gameObject().name(), "cover");
}

}  // namespace
