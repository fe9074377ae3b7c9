/*
 * Checks the camera's mapping between world, viewport and screen in both directions, for
 * perspective and orthographic views, and the choice of the main camera. A screen point carries
 * pixels in x and y and the distance along the camera's forward axis in z, which is what makes the
 * mapping reversible. The screen size lives in one place shared by RenderWorld and Input, so tests
 * change it there and the camera follows. Rays are checked by meeting horizontal planes.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace {

// One tolerance serves all three axes, so for screen points it means pixels in x and y but world
// units in z.
void ExpectNear(const Vec3& a, const Vec3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// A phone held upright looking down at the playfield from behind the player, as in play.
class PortraitCamera : public ::testing::Test {
protected:
    void SetUp() override {
        RenderWorld::Get().SetScreenSize(1080, 1920);
        GameObject* go = GameObject::Create("Main Camera");
        // Camera::main() prefers this tag, which the last camera test relies on.
        go->SetTag("MainCamera");
        go->transform().SetPosition(Vec3(0, 20, -6));
        go->transform().SetEulerAngles(Vec3(65, 0, 0));
        cam = go->AddComponent<Camera>();
        cam->fieldOfView = 60;
    }
    Engine engine;
    Camera* cam = nullptr;
};

TEST_F(PortraitCamera, PlayfieldPointsRoundTripThroughTheScreen) {
    // The heights differ (0, 0.8 and 3) so that the ray check below is not limited to the ground
    // plane.
    const Vec3 points[] = {{0, 0, 5},        {-2.75f, 0, 2}, {2.75f, 0, 12},
                           {1.5f, 0.8f, 20}, {-4, 0, -1},    {0, 3, 8}};
    for (const Vec3& p : points) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.0f);
        EXPECT_GE(s.x, 0.0f);
        EXPECT_LE(s.x, 1080.0f);
        // Feeding s back whole matters: its z holds the depth, without which a pixel stands for a
        // whole line of points.
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f, "world -> screen -> world");
        // A tap there, cast onto the height of the point, finds the point again.
        Vec3 hit;
        ASSERT_TRUE(cam->ScreenPointToRay(Vec2(s.x, s.y)).IntersectHorizontalPlane(p.y, hit));
        ExpectNear(hit, p, 1e-3f, "screen ray -> plane");
    }
    // Two opposite corners, the centre and an arbitrary pixel, each at its own depth. The
    // tolerance is looser than for world points because pixel values run up to 1920.
    const Vec3 screenPoints[] = {{0, 0, 10}, {1080, 1920, 30}, {540, 960, 21}, {100, 1700, 5}};
    for (const Vec3& s : screenPoints)
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 2e-2f, "screen round trip");
}

TEST_F(PortraitCamera, PixelsStartBottomLeftWithYUpAndTheFrustumFillsTheScreen) {
    const Transform& t = cam->transform();
    // The field of view of 60 degrees is vertical, so half of it spans the upper half of the
    // screen: 10 × tan 30° = 5.77. The width follows from the aspect ratio: 5.77 × 1080 / 1920 =
    // 3.25.
    const float d = 10.0f, halfH = d * std::tan(30.0f * Mathf::Deg2Rad), halfW = halfH * 1080.0f / 1920.0f;
    const Vec3 c = t.position() + t.forward() * d;
    struct Case {
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {c, {540, 960, d}},
        {c + t.up() * halfH, {540, 1920, d}},
        {c - t.up() * halfH - t.right() * halfW, {0, 0, d}},
        {c + t.right() * halfW, {1080, 960, d}},
    };
    for (const Case& k : cases) ExpectNear(cam->WorldToScreenPoint(k.world), k.screen, 0.05f, "frustum edge");
    // Farther up the playfield (+z) is higher on the screen.
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(0, 0, 15)).y, cam->WorldToScreenPoint(Vec3(0, 0, 5)).y);
    // The viewport form is the same in 0..1.
    ExpectNear(cam->WorldToViewportPoint(c + t.up() * halfH), Vec3(0.5f, 1.0f, d), 1e-4f, "viewport");
    ExpectNear(cam->ViewportToWorldPoint(Vec3(0.5f, 1.0f, d)), c + t.up() * halfH, 1e-3f,
               "viewport to world");
}

TEST_F(PortraitCamera, FollowsTheScreenSizeAndRect) {
    RenderWorld::Get().SetScreenSize(540, 960);
    EXPECT_EQ(cam->pixelWidth(), 540);
    EXPECT_NEAR(cam->WorldToScreenPoint(cam->transform().position() + cam->transform().forward() * 5.0f).x,
                270, 1e-2);
    RenderWorld::Get().SetScreenSize(0, 0);  // a minimised window: ignored
    // The last valid size stays in force, which also keeps a zero height out of the aspect ratio.
    EXPECT_EQ(cam->pixelHeight(), 960);
    // One screen for taps and cameras alike.
    Input::SetScreenSize(720, 1280);
    EXPECT_EQ(cam->pixelWidth(), 720);
    // Now the other way round: a size set on RenderWorld must reach Input.
    RenderWorld::Get().SetScreenSize(540, 960);
    EXPECT_EQ(Input::screenHeight(), 960);
    // A camera drawing into the top half of the screen.
    cam->rect = Vec4(0, 0.5f, 1, 0.5f);
    // The rect covers half of the 960 pixel height, so the aspect is 540 / 480 = 1.125.
    EXPECT_NEAR(cam->aspect(), 540.0f / 480.0f, 1e-5);
    const Vec3 centre = cam->transform().position() + cam->transform().forward() * 5.0f;
    // The view centre lies in the middle of the rect, not of the screen: y = 480 + 480 / 2 = 720.
    ExpectNear(cam->WorldToScreenPoint(centre), Vec3(270, 720, 5), 1e-2f, "rect centre");
    ExpectNear(cam->ScreenToWorldPoint(Vec3(270, 720, 5)), centre, 1e-3f, "rect back");
}

TEST_F(PortraitCamera, OrthographicRoundTripAndRaysRunAlongForward) {
    cam->orthographic = true;
    cam->orthographicSize = 8;
    const Vec3 p(1, 0, 7);
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 1e-3f, "ortho");
    // A pixel well off centre, where a perspective ray would tilt away from forward.
    const Ray r = cam->ScreenPointToRay(Vec2(200, 300));
    ExpectNear(r.direction, cam->transform().forward(), 1e-5f, "ortho ray");
    // Half the view height is orthographicSize.
    EXPECT_NEAR(cam->WorldToScreenPoint(cam->transform().position() + cam->transform().up() * 8.0f +
                                        cam->transform().forward())
                    .y,
                1920, 1e-2);
}

TEST_F(PortraitCamera, MainIsTheTaggedEnabledCamera) {
    GameObject* other = GameObject::Create("UI Camera");
    Camera* ui = other->AddComponent<Camera>();
    // The higher depth sorts this camera last, yet main() must still return the tagged one.
    ui->depth = 1;
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(RenderWorld::Get().CamerasByDepth().back(), ui);
    cam->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), ui);  // no tagged camera left: the first enabled one
    // Disabling the component counts just like deactivating its object, so no candidate is left.
    ui->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), cam);
}

TEST(Ray, MissesPlanesBehindOrParallel) {
    Vec3 hit;
    // From height 5 going up, the plane would be met at distance -5, behind the origin. The level
    // ray in the next case has no vertical part and never meets it; the downward one hits at
    // distance 5.
    EXPECT_FALSE((Ray{{0, 5, 0}, {0, 1, 0}}).IntersectHorizontalPlane(0, hit));
    EXPECT_FALSE((Ray{{0, 5, 0}, {1, 0, 0}}).IntersectHorizontalPlane(0, hit));
    EXPECT_TRUE((Ray{{0, 5, 0}, {0, -1, 0}}).IntersectHorizontalPlane(0, hit));
    EXPECT_EQ(hit, Vec3(0, 0, 0));
}

}  // namespace
