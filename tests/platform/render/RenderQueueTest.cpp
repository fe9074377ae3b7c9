/*
 * Builds small scenes and checks what the render queue makes of them: which renderers cast
 * shadows, which are drawn and in what order, and which are left out. The PlayView fixture creates
 * the camera and sun; a test adds objects or changes settings, calls Build() to fill the one queue
 * from RenderWorld, then reads its lists. They are a snapshot, so a change to the scene shows only
 * after another Build(). The last two tests check the maths alone, without an engine: the matrix
 * that flattens shadows and the box test against the view volume.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderQueue.h"

namespace {

// The play view: portrait camera above and behind the player, a sun from above.
class PlayView : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform().SetPosition(Vec3(0, 20, -6));
        // Pitched 65 degrees down from a height of 20, the view's centre meets the ground about 20
        // / tan(65) = 9.3 ahead, near z = 3.3.
        camGo->transform().SetEulerAngles(Vec3(65, 0, 0));
        cam = camGo->AddComponent<Camera>();
        GameObject* sunGo = GameObject::Create("Sun");
        sunGo->transform().SetEulerAngles(Vec3(50, -30, 0));
        sun = sunGo->AddComponent<Light>();
    }
    MeshRenderer* Box(const char* name, const Vec3& pos, const Color& color = Color::White()) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        // Each box gets a material of its own, so a test can change one box's material without
        // touching the others.
        return go->AddComponent<MeshRenderer>(Mesh::SharedBox(), std::make_shared<Material>(color));
    }
    bool Casts(MeshRenderer* r) {
        return std::find(queue.shadowCasters.begin(), queue.shadowCasters.end(), r) !=
               queue.shadowCasters.end();
    }
    const RenderQueue& Build() {
        queue.Build(RenderWorld::Get(), *cam);
        return queue;
    }
    // Declared first so that it is built before the other members and destroyed after them; cam
    // and sun point at components this fixture does not own.
    Engine engine;
    Camera* cam = nullptr;
    Light* sun = nullptr;
    RenderQueue queue;
};

TEST_F(PlayView, QualityLevelsToggleShadows) {
    MeshRenderer* tank = Box("tank", Vec3(0, 0.5f, 0));
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        QualitySettings::SetQualityLevel(level);
        Build();
        const bool expected = level >= 2;
        EXPECT_EQ(queue.shadows, expected) << "level " << level;
        EXPECT_EQ(Casts(tank), expected) << "level " << level;
    }
    // The settings page's switch: off = 0, on = 3.
    QualitySettings::SetQualityLevel(0);
    EXPECT_TRUE(Build().shadowCasters.empty());
    QualitySettings::SetQualityLevel(3);
    Build();
    EXPECT_TRUE(Casts(tank));
}

TEST_F(PlayView, OnlyOpaqueAllowedCastersAboveTheGroundAndNearEnoughCast) {
    QualitySettings::SetQualityLevel(3);  // shadow distance 60
    MeshRenderer* plain = Box("plain", Vec3(0, 0.5f, 4));
    MeshRenderer* noShadowMaterial = Box("bullet", Vec3(1, 0.5f, 4));
    noShadowMaterial->material().castShadows = false;
    MeshRenderer* noShadowRenderer = Box("fx", Vec3(-1, 0.5f, 4));
    noShadowRenderer->castShadows = false;
    MeshRenderer* glass = Box("glass", Vec3(2, 0.5f, 4), Color(1, 1, 1, 0.5f));
    MeshRenderer* buried = Box("buried", Vec3(0, -2, 4));
    // From the camera at z = -6 this is at least 126 away, well past the shadow distance.
    MeshRenderer* far = Box("far", Vec3(0, 0.5f, 120));
    Build();
    EXPECT_TRUE(Casts(plain));
    EXPECT_FALSE(Casts(noShadowMaterial));
    EXPECT_FALSE(Casts(noShadowRenderer));
    EXPECT_FALSE(Casts(glass));
    EXPECT_FALSE(Casts(buried));
    EXPECT_FALSE(Casts(far));
    // A light that casts none, or a sun at the horizon, turns them all off.
    sun->shadows = LightShadows::None;
    EXPECT_TRUE(Build().shadowCasters.empty());
    sun->shadows = LightShadows::Soft;
    // At a pitch of 1 degree a shadow would stretch about 57 times the caster's height, so the
    // queue gives up shadows altogether.
    sun->transform().SetEulerAngles(Vec3(1, 0, 0));
    EXPECT_FALSE(Build().shadows);
    // No light: ambient only, no shadows.
    sun->SetEnabled(false);
    Build();
    EXPECT_FALSE(queue.shadows);
    EXPECT_EQ(queue.lightColor, Vec3(0));
}

TEST_F(PlayView, OffScreenCastersStillCastIntoView) {
    QualitySettings::SetQualityLevel(5);
    // A tall tower just left of the view, with the sun low in the west throwing its shadow east.
    sun->transform().SetEulerAngles(Vec3(30, 90, 0));
    const Vec3 left = cam->ScreenToWorldPoint(Vec3(0, 960, 21));
    GameObject* go = GameObject::Create("tower");
    go->transform().SetPosition(Vec3(left.x - 3, 2, left.z));
    go->transform().SetLocalScale(Vec3(1, 4, 1));
    // A null material does not keep a renderer from casting.
    auto* tower = go->AddComponent<MeshRenderer>(Mesh::SharedBox(), nullptr);
    Build();
    EXPECT_TRUE(queue.opaque.empty());
    // The tower counts as culled yet is still a caster, so the caster check cannot simply reuse
    // the result of the view check.
    EXPECT_EQ(queue.culled, 1);
    EXPECT_TRUE(Casts(tower));
    // With the sun in the east the shadow falls away from the view.
    sun->transform().SetEulerAngles(Vec3(30, -90, 0));
    Build();
    EXPECT_FALSE(Casts(tower));
}

TEST_F(PlayView, VisibleMeshesSortAndLayersFilter) {
    MeshRenderer* nearBox = Box("near", Vec3(0, 0, 2));
    MeshRenderer* farBox = Box("far", Vec3(0, 0, 14));
    MeshRenderer* nearGlass = Box("near glass", Vec3(1, 0, 3), Color(1, 1, 1, 0.5f));
    MeshRenderer* farGlass = Box("far glass", Vec3(1, 0, 12), Color(1, 1, 1, 0.5f));
    MeshRenderer* behind = Box("behind", Vec3(0, 0, -40));
    MeshRenderer* faded = Box("faded", Vec3(0, 0, 6), Color(1, 1, 1, 0));
    MeshRenderer* ui = Box("ui", Vec3(0, 0, 8));
    ui->gameObject().SetLayer(5);
    // Clears bit 5 alone, so the camera skips layer 5 and keeps the others.
    cam->cullingMask = ~(1u << 5);
    Build();
    ASSERT_EQ(queue.opaque.size(), 2u);
    EXPECT_EQ(queue.opaque[0].renderer, nearBox);  // near to far: less overdraw
    EXPECT_EQ(queue.opaque[1].renderer, farBox);
    ASSERT_EQ(queue.transparent.size(), 2u);
    EXPECT_EQ(queue.transparent[0].renderer, farGlass);  // far to near: blending needs it
    EXPECT_EQ(queue.transparent[1].renderer, nearGlass);
    // Three boxes are in neither list but only one counts as culled, the one behind the camera.
    // The fully transparent box and the one on the masked layer are dropped without being counted.
    EXPECT_EQ(queue.culled, 1);
    (void)behind;
    (void)faded;
}

TEST_F(PlayView, ParticleSystemsWithParticlesDrawFarToNear) {
    auto make = [](const char* name, float z) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(Vec3(0, 0, z));
        auto* ps = go->AddComponent<ParticleSystem>();
        // With no steady rate, the burst of 3 at time 0 is the only source of particles; clearing
        // it leaves the idle system with none, and so out of the queue.
        ps->emission.rateOverTime = 0.0f;
        ps->emission.SetBursts({ParticleBurst(0.0f, 3)});
        return ps;
    };
    ParticleSystem* a = make("near", 2);
    ParticleSystem* b = make("far", 10);
    ParticleSystem* idle = make("idle", 5);
    idle->emission.bursts.clear();
    // The bursts need a frame to run before Build() can find any particles.
    engine.RunFrames(1);
    Build();
    ASSERT_EQ(queue.particles.size(), 2u);
    EXPECT_EQ(queue.particles[0].system, b);
    EXPECT_EQ(queue.particles[1].system, a);
}

TEST(PlanarShadow, FlattensAlongTheLightOntoThePlane) {
    const Vec3 dirs[] = {glm::normalize(Vec3(0.3f, -1, 0.2f)), Vec3(0, -1, 0),
                         glm::normalize(Vec3(-2, -0.5f, 1))};
    const Vec3 points[] = {{0, 0, 0}, {1, 3, -2}, {-4, 0.5f, 7}};
    for (const Vec3& d : dirs)
        for (float h : {0.0f, 1.5f})
            for (const Vec3& p : points) {
                // Vec3() drops w without dividing by it, so the matrix has to leave w at 1. For
                // the last direction, h = 1.5 and the point (1, 3, -2), a drop of 1.5 moves x by
                // -6 and z by 3, giving (-5, 1.5, 1).
                const Vec3 q = Vec3(PlanarShadowMatrix(d, h) * Vec4(p, 1.0f));
                EXPECT_NEAR(q.y, h, 1e-5f);
                // The point slid along the light ray: p + t d with t = (p.y - h) / -d.y.
                const Vec3 expected = p + d * ((p.y - h) / -d.y);
                EXPECT_NEAR(glm::distance(q, expected), 0.0f, 1e-4f);
            }
}

TEST(FrustumTest, KeepsBoxesInsideAndDropsOnesBehindOrBeside) {
    // The 60 degrees are the vertical angle; at depth 10 the view is only 10 * tan(30) * 0.5625 =
    // 3.2 wide to each side, so a box at x = 40 is far outside.
    const Mat4 vp = glm::perspective(glm::radians(60.0f), 0.5625f, 0.3f, 100.0f);  // looking down -z
    const Frustum f(vp);
    EXPECT_TRUE(f.Overlaps(Vec3(-1, -1, -11), Vec3(1, 1, -9)));
    EXPECT_FALSE(f.Overlaps(Vec3(-1, -1, 9), Vec3(1, 1, 11)));           // behind
    EXPECT_FALSE(f.Overlaps(Vec3(40, -1, -11), Vec3(42, 1, -9)));        // beside
    EXPECT_FALSE(f.Overlaps(Vec3(-1, -1, -300), Vec3(1, 1, -200)));      // past the far plane
    // All eight corners lie outside the view here, so a test that only looked for corners inside
    // it would wrongly drop the box.
    EXPECT_TRUE(f.Overlaps(Vec3(-100, -100, -50), Vec3(100, 100, -5)));  // larger than the view
}

}  // namespace
