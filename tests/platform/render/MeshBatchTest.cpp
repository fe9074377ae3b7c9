#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/MeshRenderer.h"

namespace {

// One upward-facing triangle (counter-clockwise seen from above), drawn by a few renderers.
class Batching : public ::testing::Test {
protected:
    Batching() {
        Mesh m;
        m.AddTriangle(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0));
        triangle = std::make_shared<const Mesh>(m);
        lighting.toLight = Vec3(0, 1, 0);
        lighting.lightColor = Vec3(0.5f);
        lighting.ambient = Vec3(0.25f);
    }
    MeshRenderer* Renderer(const Vec3& pos, std::shared_ptr<Material> mat, const Vec3& scale = Vec3(1)) {
        GameObject* go = GameObject::Create("r");
        go->transform().SetPosition(pos);
        go->transform().SetLocalScale(scale);
        return go->AddComponent<MeshRenderer>(triangle, std::move(mat));
    }
    // Facing of batched triangle t in world space (+y: seen from above as counter-clockwise).
    float FacingY(size_t t) const {
        const auto& v = batch.vertices();
        auto p = [&](size_t i) { return Vec3(v[i].position[0], v[i].position[1], v[i].position[2]); };
        return glm::cross(p(t * 3 + 1) - p(t * 3), p(t * 3 + 2) - p(t * 3)).y;
    }
    std::array<int, 4> ColorOf(size_t t) const {
        const uint8_t* c = batch.vertices()[t * 3].color;
        return {c[0], c[1], c[2], c[3]};
    }

    Engine engine;
    std::shared_ptr<const Mesh> triangle;
    RenderQueue lighting;
    MeshBatch batch;
};

TEST_F(Batching, KeepsTheGivenOrderAndBakesEachRenderersMaterial) {
    auto lit = std::make_shared<Material>(Color(1.0f, 0.5f, 0.25f));
    auto glowing = std::make_shared<Material>(Color(0.2f, 0.4f, 0.6f), Color(0.5f, 0.5f, 0.5f));
    glowing->lit = false;
    MeshRenderer* a = Renderer(Vec3(10, 0, 0), lit);
    MeshRenderer* b = Renderer(Vec3(20, 0, 0), glowing);
    MeshRenderer* mirrored = Renderer(Vec3(30, 0, 0), lit, Vec3(-1, 1, 1));
    MeshRenderer* none = Renderer(Vec3(40, 0, 0), nullptr);
    batch.Build({{mirrored, 1.0f}, {a, 2.0f}, {b, 3.0f}, {none, 4.0f}}, lighting);

    ASSERT_EQ(batch.vertices().size(), 12u);
    EXPECT_EQ(batch.meshCount(), 4);
    // In the order given, each in world space.
    const float leftmost[4] = {29, 10, 20, 40};
    for (size_t t = 0; t < 4; ++t) {
        float minX = 1e9f;
        for (size_t k = 0; k < 3; ++k) minX = std::min(minX, batch.vertices()[t * 3 + k].position[0]);
        EXPECT_FLOAT_EQ(minX, leftmost[t]) << "triangle " << t;
    }
    // Lit: base × (ambient + light × n·l) = base × 0.75, rounded to bytes.
    EXPECT_EQ(ColorOf(1), (std::array<int, 4>{191, 96, 48, 255}));
    EXPECT_EQ(ColorOf(0), ColorOf(1));  // the mirror changes the winding, not the lighting
    // Unlit: the plain colour plus emission, clamped.
    EXPECT_EQ(ColorOf(2), (std::array<int, 4>{179, 230, 255, 255}));
    // No material: white, lit.
    EXPECT_EQ(ColorOf(3), (std::array<int, 4>{191, 191, 191, 255}));
    // Every triangle keeps its front up, the mirrored one too, so one cull state serves all.
    for (size_t t = 0; t < 4; ++t) EXPECT_GT(FacingY(t), 0.0f) << "triangle " << t;
}

TEST_F(Batching, LightsByTheTransformedNormal) {
    // Turned on its side, the triangle faces +x: the light from above no longer reaches it.
    MeshRenderer* side = Renderer(Vec3(0), std::make_shared<Material>(Color::White()));
    side->transform().SetEulerAngles(Vec3(0, 0, -90));
    // Squashed flat, the normal stays up (inverse transpose), so lighting is unchanged.
    MeshRenderer* squashed = Renderer(Vec3(0), std::make_shared<Material>(Color::White()), Vec3(3, 0.2f, 1));
    batch.Build({{side, 0.0f}, {squashed, 0.0f}}, lighting);
    EXPECT_EQ(ColorOf(0), (std::array<int, 4>{64, 64, 64, 255}));  // ambient only
    EXPECT_EQ(ColorOf(1), (std::array<int, 4>{191, 191, 191, 255}));
}

TEST_F(Batching, DrawsEachMeshsDetailsBeforeTheBaseUnderThem) {
    // A slab, then a marking on it (added after, as models are built): the marking goes
    // first, so the depth test keeps the slab from painting under it.
    Mesh m;
    m.AddTriangle(Vec3(0, 0, 0), Vec3(0, 0, 4), Vec3(4, 0, 0), Color(0.2f, 0.2f, 0.2f));
    m.AddTriangle(Vec3(1, 0.1f, 1), Vec3(1, 0.1f, 2), Vec3(2, 0.1f, 1), Color::White());
    GameObject* go = GameObject::Create("ground");
    MeshRenderer* ground = go->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(m), nullptr);
    batch.Build({{ground, 0.0f}}, lighting);
    ASSERT_EQ(batch.vertices().size(), 6u);
    EXPECT_FLOAT_EQ(batch.vertices()[0].position[1], 0.1f);
    EXPECT_FLOAT_EQ(batch.vertices()[3].position[1], 0.0f);
    EXPECT_EQ(ColorOf(0), (std::array<int, 4>{191, 191, 191, 255}));
}

}  // namespace
