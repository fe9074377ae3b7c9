#include <glm/gtc/quaternion.hpp>

#include "UiFixture.h"

namespace {

struct Screen {
    const char* name;
    Vec2 pixels;
    Vec2 canvasSize;  // expected canvas units
};

// Reference shape, a tall phone (expands in height) and a small phone of the same shape.
const Screen kScreens[] = {
    {"1080x1920", {1080, 1920}, {1080, 1920}},
    {"1125x2436", {1125, 2436}, {1080, 2338.56f}},
    {"720x1280", {720, 1280}, {1080, 1920}},
};

struct LayoutCase {
    const char* name;
    UiRect expected[3];  // per screen, pixels
};

class RectLayout : public UiFixture {};

TEST_F(RectLayout, CanvasExpandsToCoverTheReferenceOnEveryShape) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        ui().SetScreenSize(s.pixels);
        EXPECT_NEAR(canvas->size().x, s.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvas->size().y, s.canvasSize.y, 0.01f);
        ExpectRectNear(root().ScreenRect(), {0, 0, s.pixels.x, s.pixels.y});
    }
    // A wide desktop window matches height and gains width.
    ui().SetScreenSize({1920, 1080});
    EXPECT_NEAR(canvas->scaleFactor(), 0.5625f, 1e-5f);
    EXPECT_NEAR(canvas->size().x, 3413.33f, 0.01f);
    EXPECT_NEAR(canvas->size().y, 1920.0f, 0.01f);
}

TEST_F(RectLayout, AnchorsAndPivotsOnThreeScreens) {
    // Top-left corner, pivot top-left.
    RectTransform* corner = Make("corner", &root(), {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100});
    // Bottom bar stretched across with 50-unit margins, pivot bottom-centre.
    RectTransform* bar = Make("bar", &root(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-100, 150});
    // Centred, offset.
    RectTransform* mid =
        Make("mid", &root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -200}, {300, 300});
    // A top strip 80 units below the top edge, with a child pinned to its right-middle.
    RectTransform* strip = Make("strip", &root(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -80}, {0, 200});
    RectTransform* pinned = Make("pinned", strip, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {100, 50});

    const struct {
        RectTransform* rt;
        UiRect expected[3];
    } cases[] = {
        {corner,
         {{20, 1790, 200, 100},
          {20.8333f, 2300.5833f, 208.3333f, 104.1667f},
          {13.3333f, 1193.3333f, 133.3333f, 66.6667f}}},
        {bar,
         {{50, 40, 980, 150},
          {52.0833f, 41.6667f, 1020.8333f, 156.25f},
          {33.3333f, 26.6667f, 653.3333f, 100}}},
        {mid,
         {{490, 610, 300, 300}, {510.4167f, 853.4167f, 312.5f, 312.5f}, {326.6667f, 406.6667f, 200, 200}}},
        {strip, {{0, 1640, 1080, 200}, {0, 2144.3333f, 1125, 208.3333f}, {0, 1093.3333f, 720, 133.3333f}}},
        {pinned,
         {{970, 1715, 100, 50},
          {1010.4167f, 2222.4583f, 104.1667f, 52.0833f},
          {646.6667f, 1143.3333f, 66.6667f, 33.3333f}}},
    };
    for (int i = 0; i < 3; ++i) {
        ui().SetScreenSize(kScreens[i].pixels);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kScreens[i].name) + " " + c.rt->gameObject().name());
            ExpectRectNear(c.rt->ScreenRect(), c.expected[i]);
        }
    }
    // The anchored position is what the layout keeps; the screen does not change it.
    EXPECT_EQ(corner->anchoredPosition(), Vec2(20, -30));
    EXPECT_EQ(pinned->anchoredPosition(), Vec2(-10, 0));
}

TEST_F(RectLayout, ScaleAndRotationComeFromTheTransform) {
    RectTransform* rt = Make("r", &root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    rt->transform().SetLocalScale({2, 2, 1});
    rt->transform().SetLocalEulerAngles({0, 0, 90});
    ExpectRectNear(rt->ScreenRect(), {440, 760, 200, 400});
    // A point inside the turned rectangle but outside the unturned one.
    EXPECT_TRUE(rt->ContainsScreenPoint({540, 1100}));
    EXPECT_FALSE(rt->ContainsScreenPoint({700, 960}));
    // Scale 0 (a popup before it grows) covers nothing and does not divide by zero.
    rt->transform().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(rt->ContainsScreenPoint({540, 960}));
}

TEST_F(RectLayout, TransformPositionFollowsLayoutAndOutsideMovesAreAdopted) {
    RectTransform* panel = Make("panel", &root(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 300});
    RectTransform* item = Make("item", panel, {0, 1}, {0, 1}, {0, 1}, {40, -20}, {80, 80});
    ui().SyncTransforms();
    // World space of a screen canvas is pixels; the position is the pivot.
    EXPECT_NEAR(item->transform().position().x, 40, 1e-3f);
    EXPECT_NEAR(item->transform().position().y, 380, 1e-3f);

    // Moving the Transform (as a position tween does) moves the anchored position with it.
    item->transform().SetPosition({140, 330, 0});
    EXPECT_NEAR(item->anchoredPosition().x, 140, 1e-3f);
    EXPECT_NEAR(item->anchoredPosition().y, -70, 1e-3f);
    ExpectRectNear(item->ScreenRect(), {140, 250, 80, 80});

    // A new screen keeps anchored positions and rewrites the Transforms at the next pass.
    ui().SetScreenSize({720, 1280});
    engine.Frame(1.0f / 60);
    EXPECT_NEAR(item->anchoredPosition().x, 140, 1e-3f);
    EXPECT_NEAR(item->transform().position().x, 140 * (2.0f / 3.0f), 1e-3f);
    EXPECT_NEAR(item->transform().position().y, (100 + 300 - 70) * (2.0f / 3.0f), 1e-3f);
}

TEST_F(RectLayout, AddingARectTransformKeepsThePlacedObjectWhereItIs) {
    // A popup placed by world position before it became a UI object.
    GameObject* go = GameObject::Create("popup", &root().transform());
    go->transform().SetPosition({700, 1500, 0});
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta({50, 50});
    ui().SyncTransforms();
    EXPECT_NEAR(go->transform().position().x, 700, 1e-3f);
    EXPECT_NEAR(go->transform().position().y, 1500, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().x, 160, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 540, 1e-3f);
}

TEST_F(RectLayout, GraphicsAndCanvasesBringTheirRectTransform) {
    GameObject* go = GameObject::Create("icon", &root().transform());
    auto* img = go->AddComponent<Image>();
    ASSERT_NE(go->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(&img->rectTransform(), go->GetComponent<RectTransform>());
    EXPECT_EQ(go->GetComponent<RectTransform>()->canvas(), canvas);
    EXPECT_EQ(ui().Raycast({540, 960}), img);
    // An inactive object's graphic gets its rectangle on first use too.
    GameObject* off = GameObject::Create("off", &root().transform());
    off->SetActive(false);
    auto* later = off->AddComponent<Image>();
    EXPECT_EQ(later->rectTransform().size(), Vec2(100, 100));
}

TEST_F(RectLayout, ReparentingKeepsAnchoredOrScreenPlacement) {
    RectTransform* left = Make("left", &root(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {300, 0});
    RectTransform* right = Make("right", &root(), {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {300, 0});
    RectTransform* item = Make("item", left, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {100, 100});
    ui().SyncTransforms();
    // Keeping local values: same anchored layout in the new parent.
    item->transform().SetParent(&right->transform(), false);
    EXPECT_EQ(item->anchoredPosition(), Vec2(0, -50));
    ExpectRectNear(item->ScreenRect(), {880, 1770, 100, 100});
    ui().SyncTransforms();
    // Keeping the world placement: same place on screen, new anchored position.
    item->transform().SetParent(&left->transform(), true);
    ExpectRectNear(item->ScreenRect(), {880, 1770, 100, 100});
    EXPECT_NEAR(item->anchoredPosition().x, 780, 1e-3f);
    EXPECT_NEAR(item->anchoredPosition().y, -50, 1e-3f);
}

TEST_F(RectLayout, SizeWithCurrentAnchorsAndStretch) {
    RectTransform* panel = Make("panel", &root(), {0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {0, -100});
    EXPECT_NEAR(panel->size().x, 540, 1e-3f);
    panel->SetSizeWithCurrentAnchors(0, 600);
    EXPECT_NEAR(panel->size().x, 600, 1e-3f);
    EXPECT_NEAR(panel->sizeDelta().x, 60, 1e-3f);
    RectTransform* fill = CreateUiObject("fill", panel);
    fill->Stretch();
    ExpectRectNear(fill->ScreenRect(), panel->ScreenRect());
}

TEST_F(RectLayout, WorldCanvasIsPlacedByItsTransform) {
    GameObject* go = GameObject::Create("HealthCanvas");
    auto* wc = go->AddComponent<Canvas>();
    wc->renderMode = CanvasRenderMode::WorldSpace;
    wc->rectTransform().SetSizeDelta({200, 40});
    go->transform().SetPosition({3, 2, 5});
    go->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform* fill = CreateUiObject("fill", &wc->rectTransform());
    fill->SetAnchors({0, 0}, {0.5f, 1});
    fill->SetSizeDelta({0, 0});
    Vec3 c[4];
    fill->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 2.0f, 1e-4f);  // left edge: 3 - 100 units × 0.01
    EXPECT_NEAR(c[0].y, 1.8f, 1e-4f);
    EXPECT_NEAR(c[2].x, 3.0f, 1e-4f);
    EXPECT_NEAR(c[2].y, 2.2f, 1e-4f);
    EXPECT_NEAR(c[2].z, 5.0f, 1e-4f);
    // World canvases take no pointer events.
    EXPECT_EQ(ui().Canvases(CanvasRenderMode::WorldSpace).size(), 1u);
}

}  // namespace
