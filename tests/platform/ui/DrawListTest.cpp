#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

namespace {

class DrawList : public UiFixture {
protected:
    const UiDrawList& Build() {
        list.Build(ui(), CanvasRenderMode::ScreenSpace);
        return list;
    }
    // The colour of quad i (its first vertex).
    Color QuadColor(size_t i) const {
        const UiVertex& v = list.vertices()[i * 4];
        return {v.r, v.g, v.b, v.a};
    }
    UiDrawList list;
};

TEST_F(DrawList, DrawsInHierarchyOrderAndCanvasesBySortingOrder) {
    auto* top = GameObject::Create("Top")->AddComponent<Canvas>();
    top->sortingOrder = 1;
    Box("onTop", &top->rectTransform(), {0, 0}, {10, 10})->color = Color(0, 0, 1);
    Image* parent = Box("parent", &root(), {0, 0}, {100, 100});
    parent->color = Color(1, 0, 0);
    Box("child", &parent->rectTransform(), {0, 0}, {50, 50})->color = Color(0, 1, 0);
    Box("sibling", &root(), {0, 0}, {50, 50})->color = Color(1, 1, 0);
    Build();
    ASSERT_EQ(list.quadCount(), 4u);
    EXPECT_EQ(QuadColor(0), Color(1, 0, 0));
    EXPECT_EQ(QuadColor(1), Color(0, 1, 0));
    EXPECT_EQ(QuadColor(2), Color(1, 1, 0));
    EXPECT_EQ(QuadColor(3), Color(0, 0, 1));
    EXPECT_EQ(list.batches().size(), 1u);
}

TEST_F(DrawList, GroupAlphaMultipliesAndHiddenThingsDrawNothing) {
    RectTransform* panel = Make("panel", &root(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* outer = panel->gameObject().AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    RectTransform* inner = CreateUiObject("inner", panel);
    inner->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = Box("img", inner, {0, 0}, {100, 100});
    img->color = Color(1, 1, 1, 0.8f);
    Build();
    ASSERT_EQ(list.quadCount(), 1u);
    EXPECT_NEAR(QuadColor(0).a, 0.2f, 1e-6f);

    // Alpha 0 draws nothing but still catches the pointer (as a fading overlay does).
    outer->alpha = 0;
    EXPECT_EQ(Build().quadCount(), 0u);
    EXPECT_EQ(ui().Raycast({540, 960}), img);
    // Disabled graphics, inactive objects and empty fills draw nothing.
    outer->alpha = 1;
    img->SetEnabled(false);
    EXPECT_EQ(Build().quadCount(), 0u);
    img->SetEnabled(true);
    img->type = ImageType::Filled;
    img->fillAmount = 0;
    EXPECT_EQ(Build().quadCount(), 0u);
    img->fillAmount = 1;
    inner->gameObject().SetActive(false);
    EXPECT_EQ(Build().quadCount(), 0u);
}

TEST_F(DrawList, FillsAndShapesReachTheShader) {
    Image* bar = Box("bar", &root(), {0, 0}, {400, 40});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Radial360;
    bar->fillOrigin = 2;
    bar->fillAmount = 1.7f;  // out of range: clamped
    bar->fillClockwise = false;
    bar->shape = UiShape::RoundedRect;
    bar->cornerRadius = 500;  // more than half the height: capped
    Build();
    ASSERT_EQ(list.quadCount(), 1u);
    const UiVertex& v = list.vertices()[0];
    EXPECT_EQ(v.kind, static_cast<float>(UiPrimitive::RoundedRect));
    EXPECT_EQ(v.radius, 20.0f);
    EXPECT_EQ(v.fillMethod, 2.0f);
    EXPECT_EQ(v.fillAmount, 1.0f);
    EXPECT_EQ(v.fillOrigin, 2.0f);
    EXPECT_EQ(v.fillClockwise, 0.0f);
    EXPECT_EQ(v.hx, 200.0f);
    EXPECT_EQ(v.hy, 20.0f);
    // The quad is one pixel larger all round, for the anti-aliased edge.
    EXPECT_NEAR(v.x, 540 - 201, 1e-3f);
    EXPECT_NEAR(v.aa, 1.0f, 1e-6f);

    // Icons are built from several primitives and ignore fills.
    bar->shape = UiShape::Icon;
    bar->icon = UiIcon::Pause;
    Build();
    ASSERT_EQ(list.quadCount(), 2u);
    EXPECT_EQ(list.vertices()[0].fillMethod, -1.0f);
}

TEST_F(DrawList, OutlineAndShadowDrawTintedCopiesBehind) {
    Image* plate = Box("plate", &root(), {0, 0}, {100, 50});
    plate->color = Color(1, 1, 1, 0.5f);
    auto* outline = plate->gameObject().AddComponent<Outline>();
    outline->effectColor = Color(0, 0, 1, 1);
    outline->effectDistance = {3, 2};
    Build();
    ASSERT_EQ(list.quadCount(), 5u);
    float minX = 1e9f, maxX = -1e9f;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(QuadColor(i), Color(0, 0, 1, 0.5f));  // the plate's alpha carries over
        minX = std::min(minX, list.vertices()[i * 4].x);
        maxX = std::max(maxX, list.vertices()[i * 4].x);
    }
    EXPECT_NEAR(maxX - minX, 6.0f, 1e-3f);
    EXPECT_EQ(QuadColor(4), Color(1, 1, 1, 0.5f));  // the plate itself, last (on top)

    // A shadowed label: one copy, still one measured text run.
    Destroy(&plate->gameObject());
    engine.Frame(1.0f / 60);
    RectTransform* label =
        Make("label", &root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 80});
    label->gameObject().AddComponent<Text>()->text = "AB";
    auto* shadow = label->gameObject().AddComponent<Shadow>();
    shadow->useGraphicAlpha = false;
    Build();
    EXPECT_EQ(list.quadCount(), 4u);
    EXPECT_EQ(list.textRuns().size(), 1u);
    EXPECT_EQ(QuadColor(0), Color(0, 0, 0, 0.5f));
}

TEST_F(DrawList, MaskedContentGetsItsOwnClippedBatch) {
    Box("before", &root(), {0, 0}, {10, 10});
    Image* view = Box("view", &root(), {0, 0}, {200, 100});
    view->gameObject().AddComponent<RectMask>();
    Box("inside", &view->rectTransform(), {0, 0}, {800, 50});
    Box("after", &root(), {0, 0}, {10, 10});
    Build();
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_FALSE(list.batches()[0].clipped);
    EXPECT_TRUE(list.batches()[1].clipped);
    EXPECT_EQ(list.batches()[1].clip, (UiRect{440, 910, 200, 100}));
    EXPECT_EQ(list.batches()[1].indexCount, 12u);  // the viewport image and its content
    EXPECT_FALSE(list.batches()[2].clipped);
}

TEST_F(DrawList, WorldCanvasesDrawApartWithProjectedAntiAliasing) {
    GameObject* go = GameObject::Create("bars");
    auto* wc = go->AddComponent<Canvas>();
    wc->renderMode = CanvasRenderMode::WorldSpace;
    wc->rectTransform().SetSizeDelta({100, 20});
    go->transform().SetPosition({0, 0, 10});
    go->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform* fill = CreateUiObject("fill", &wc->rectTransform());
    fill->Stretch();
    fill->gameObject().AddComponent<Image>();
    Box("screen", &root(), {0, 0}, {10, 10});
    EXPECT_EQ(Build().quadCount(), 1u);  // screen pass: the screen box only

    const Mat4 vp = glm::perspective(glm::radians(60.0f), 0.5625f, 0.1f, 100.0f) *
                    glm::lookAt(Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 1, 0));
    list.Build(ui(), CanvasRenderMode::WorldSpace, vp, {1080, 1920});
    ASSERT_EQ(list.quadCount(), 1u);
    const UiVertex& v = list.vertices()[0];
    EXPECT_NEAR(v.z, 10.0f, 1e-4f);  // world positions, projected by the painter
    // One canvas unit is 0.01 world units at 10 units distance: about 1.66 pixels here.
    const float ppu = 0.01f / (2 * 10 * std::tan(glm::radians(30.0f))) * 1920;
    EXPECT_NEAR(1.0f / v.aa, ppu, ppu * 0.01f);
}

TEST_F(DrawList, LeavesOutExactlyTheQuadsNoPixelOfWhichCanBeSeen) {
    // 100×100 boxes around the 1080×1920 screen (positions from its centre); each quad is
    // one anti-aliasing pixel larger than its box. Slid-out menu pages sit like "offLeft".
    struct Case {
        const char* name;
        Vec2 pos;
        bool drawn;
    };
    const Case cases[] = {
        {"centre", {0, 0}, true},
        {"acrossLeftEdge", {-585, 0}, true},
        {"acrossTopRightCorner", {580, 1000}, true},
        {"offLeft", {-600, 0}, false},
        {"offRight", {600, 0}, false},
        {"offTop", {0, 1020}, false},
        {"offBottom", {0, -1020}, false},
        {"farOffPage", {-1080, 300}, false},
    };
    // A masked strip: its content is drawn only where it meets the mask's rectangle.
    Image* view = Box("view", &root(), {0, -500}, {200, 100});
    view->gameObject().AddComponent<RectMask>();
    const Case masked[] = {
        {"insideMask", {0, 0}, true},
        {"acrossMaskEdge", {120, 0}, true},
        {"besideMaskOnScreen", {200, 0}, false},
        {"belowMaskOnScreen", {0, -120}, false},
    };
    // Each box is told apart by its red channel.
    std::vector<const char*> names = {"view"};
    std::vector<const char*> expected = {"view"};
    view->color = Color(0, 0, 0, 1);
    auto add = [&](const Case& c, RectTransform* parent) {
        Box(c.name, parent, c.pos, {100, 100})->color = Color(static_cast<float>(names.size()) / 64, 0, 0, 1);
        names.push_back(c.name);
        if (c.drawn) expected.push_back(c.name);
    };
    for (const Case& c : masked) add(c, &view->rectTransform());
    for (const Case& c : cases) add(c, &root());
    Build();
    std::vector<const char*> drawn;
    for (size_t q = 0; q < list.quadCount(); ++q)
        drawn.push_back(names.at(static_cast<size_t>(std::lround(QuadColor(q).r * 64))));
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_STREQ(drawn[i], expected[i]) << "quad " << i;
    EXPECT_EQ(list.culledQuads(), names.size() - expected.size());

    // World canvases: beyond the camera's sides or behind it draws nothing.
    GameObject* go = GameObject::Create("bar");
    auto* wc = go->AddComponent<Canvas>();
    wc->renderMode = CanvasRenderMode::WorldSpace;
    wc->rectTransform().SetSizeDelta({100, 20});
    go->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform* fill = CreateUiObject("fill", &wc->rectTransform());
    fill->Stretch();
    fill->gameObject().AddComponent<Image>();
    const Mat4 vp = glm::perspective(glm::radians(60.0f), 0.5625f, 0.1f, 100.0f) *
                    glm::lookAt(Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 1, 0));
    for (const auto& [where, seen] : {std::pair{Vec3(0, 0, 10), true}, std::pair{Vec3(3.2f, 0, 10), true},
                                      std::pair{Vec3(4, 0, 10), false}, std::pair{Vec3(0, 7, 10), false},
                                      std::pair{Vec3(0, 0, -10), false}}) {
        go->transform().SetPosition(where);
        list.Build(ui(), CanvasRenderMode::WorldSpace, vp, {1080, 1920});
        EXPECT_EQ(list.quadCount(), seen ? 1u : 0u) << where.x << "," << where.y << "," << where.z;
    }
}

TEST_F(DrawList, QuadsGroupByShaderNeedOnlyPastQuadsTheyMiss) {
    // Drawn in this order; "radial" ones need the costly shader build, the rest the plain one.
    struct Case {
        const char* name;
        Vec2 pos;
        bool radial;
    };
    const Case cases[] = {
        {"plainA", {-300, 0}, false},
        {"radialOverA", {-300, 0}, true},
        {"plainFarRight", {300, 0}, false},      // misses radialOverA: joins plainA's run
        {"plainOverRadial", {-300, 20}, false},  // meets radialOverA: must stay after it
        {"radialFarUp", {0, 500}, true},         // misses plainOverRadial: joins radialOverA's
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Image* img = Box(cases[i].name, &root(), cases[i].pos, {100, 100});
        img->color = Color(static_cast<float>(i + 1) / 16, 0, 0, 1);
        if (cases[i].radial) {
            img->type = ImageType::Filled;
            img->fillMethod = FillMethod::Radial360;
            img->fillAmount = 0.5f;
        }
    }
    Build();
    ASSERT_EQ(list.batches().size(), 1u);
    // The index order is the drawing order: read each quad's case back from its colour.
    std::vector<size_t> order;
    for (size_t k = 0; k < list.indices().size(); k += 6) {
        const UiVertex& v = list.vertices()[list.indices()[k]];
        order.push_back(static_cast<size_t>(std::lround(v.r * 16)) - 1);
    }
    EXPECT_EQ(order, (std::vector<size_t>{0, 2, 1, 4, 3}));
    ASSERT_EQ(list.runs().size(), 3u);
    EXPECT_EQ(list.runs()[0].need, UiShaderNeed::Shape);
    EXPECT_EQ(list.runs()[1].need, UiShaderNeed::Full);
    EXPECT_EQ(list.runs()[2].need, UiShaderNeed::Shape);
    size_t next = 0;
    for (const UiDrawRun& run : list.runs()) {
        EXPECT_EQ(run.firstIndex, next);
        next += run.indexCount;
    }
    EXPECT_EQ(next, list.indices().size());
    // Whatever moved, quads that overlap keep their order.
    auto overlap = [&](size_t a, size_t b) {
        return glm::all(glm::lessThan(glm::abs(cases[a].pos - cases[b].pos), Vec2(100)));
    };
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j)
            if (overlap(order[i], order[j])) {
                EXPECT_LT(order[i], order[j]);
            }
}

TEST_F(DrawList, LargeListsSplitUnder16BitIndices) {
    for (int i = 0; i < 20000; ++i) Box("b", &root(), {0, 0}, {2, 2});
    Build();
    EXPECT_EQ(list.quadCount(), 20000u);
    ASSERT_EQ(list.batches().size(), 2u);
    size_t indices = 0;
    for (const UiDrawBatch& b : list.batches()) {
        indices += b.indexCount;
        for (size_t k = b.firstIndex; k < b.firstIndex + b.indexCount; ++k)
            EXPECT_LT(b.firstVertex + list.indices()[k], list.vertices().size());
    }
    EXPECT_EQ(indices, 20000u * 6);
}

// The inside of a large box goes to the plain colour shader; the picture must not change:
// the five pieces tile the original quad exactly (same frame-to-screen mapping, same area),
// the solid piece lies where the shader's coverage is 1, and shapes that do not qualify
// (small, filled, not a box) come out exactly as without the split.
TEST(DrawListSplit, SolidInsidesTileTheShapeAndLieWhereCoverageIsFull) {
    struct Case {
        const char* name;
        UiPrimitive kind;
        Vec2 half;
        float angle, radius;
        int fillMethod;
        bool splits;
    };
    const Case cases[] = {
        {"box", UiPrimitive::Rect, {100, 40}, 0.0f, 0.0f, -1, true},
        {"turned rounded box", UiPrimitive::RoundedRect, {200, 60}, 0.3f, 12.0f, -1, true},
        {"thin rounded box", UiPrimitive::RoundedRect, {5, 30}, 0.0f, 4.0f, -1, false},
        {"filled box", UiPrimitive::Rect, {100, 40}, 0.0f, 0.0f, 0, false},
        {"ellipse", UiPrimitive::Ellipse, {100, 100}, 0.0f, 0.0f, -1, false},
    };
    const Mat4 world = glm::scale(glm::translate(Mat4(1.0f), Vec3(300, 500, 0)), Vec3(2, 2, 1));
    const float aa = 0.5f;  // one pixel at this scale
    const Color color(0.2f, 0.4f, 0.6f, 0.8f);
    auto area = [](const UiVertex* q) {
        float a = 0;
        for (int i = 0; i < 4; ++i) a += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
        return std::fabs(a) * 0.5f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFill fill;
        fill.method = c.fillMethod;
        fill.amount = 0.5f;
        UiDrawList plain, split;
        split.SetSplitSolidInsides(true);
        for (UiDrawList* l : {&plain, &split})
            l->AddShape(world, {10, -20}, c.half, c.angle, color, c.kind, c.radius, 0.0f, aa, fill);
        ASSERT_EQ(plain.quadCount(), 1u);
        const std::vector<UiVertex>& pv = plain.vertices();
        if (!c.splits) {
            ASSERT_EQ(split.quadCount(), 1u);
            EXPECT_EQ(std::memcmp(pv.data(), split.vertices().data(), 4 * sizeof(UiVertex)), 0);
            continue;
        }
        ASSERT_EQ(split.quadCount(), 5u);
        // The plain quad's frame-to-screen mapping (affine): every piece's corner must sit on it.
        const Vec2 origin(pv[0].x, pv[0].y);
        const Vec2 perX = (Vec2(pv[3].x, pv[3].y) - origin) / (pv[3].lx - pv[0].lx);
        const Vec2 perY = (Vec2(pv[1].x, pv[1].y) - origin) / (pv[1].ly - pv[0].ly);
        float total = 0;
        int solids = 0;
        for (size_t q = 0; q < 5; ++q) {
            const UiVertex* v = &split.vertices()[q * 4];
            total += area(v);
            const bool solid = ShaderNeedOf(v[0]) == UiShaderNeed::Solid;
            solids += solid;
            if (!solid) {
                EXPECT_EQ(v[0].kind, pv[0].kind);
            }
            for (int i = 0; i < 4; ++i) {
                const Vec2 expected = origin + perX * (v[i].lx - pv[0].lx) + perY * (v[i].ly - pv[0].ly);
                EXPECT_NEAR(v[i].x, expected.x, 1e-3f);
                EXPECT_NEAR(v[i].y, expected.y, 1e-3f);
                EXPECT_EQ(Color(v[i].r, v[i].g, v[i].b, v[i].a), color);
                EXPECT_EQ(v[i].hx, pv[0].hx);
                EXPECT_EQ(v[i].hy, pv[0].hy);
                if (!solid) continue;
                // The shader's distance (box, or box shrunk by the radius less the radius)
                // is at most -aa at every corner of the solid piece, so coverage is 1 in it.
                const Vec2 h = Vec2(v[i].hx, v[i].hy) - Vec2(c.radius);
                const Vec2 d = glm::abs(Vec2(v[i].lx, v[i].ly)) - h;
                const float dist = glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - c.radius;
                EXPECT_LE(dist, -aa + 1e-4f);
            }
        }
        EXPECT_EQ(solids, 1);
        EXPECT_NEAR(total, area(pv.data()), area(pv.data()) * 1e-5f);
    }
}

}  // namespace
