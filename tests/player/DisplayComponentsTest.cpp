// The small display pieces vehicles and enemies share: the ground shadow and the panel that
// faces the camera.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "player/LookAtCamera.h"
#include "player/ShadowController.h"
#include "support/World.h"

namespace {

// Leaves the game scene out, so the objects a test creates are the ones it measures, and its own
// camera is the main one.
World::Options NoScene() {
    World::Options o;
    o.buildScene = false;
    return o;
}

TEST(ShadowController, StaysOnTheGroundUnderItsXAndZAndShrinksAsTheCasterRises) {
    World w(NoScene());
    GameObject* caster = GameObject::Create("Caster");
    auto* shadow = GameObject::Create("Shadow")->AddComponent<ShadowController>();
    shadow->iceBallInstance = caster;
    struct Case {
        float casterY, scale;
    };
    // The scale is 3 - height / 10 and stops at zero: a caster at 25 gives 0.5, at 30 gives 0, and
    // at 45 stays at 0 instead of turning to -1.5.
    for (const Case c :
         {Case{0.0f, 3.0f}, Case{10.0f, 2.0f}, Case{25.0f, 0.5f}, Case{30.0f, 0.0f}, Case{45.0f, 0.0f}}) {
        caster->transform().SetPosition(Vec3(5, c.casterY, 7));
        // Put back off the ground before each frame, and away from the caster's x and z, so the
        // component has to bring y to 0 itself while leaving x and z alone.
        shadow->transform().SetPosition(Vec3(-2, 4, 9));
        w.Frames(1);
        const Vec3 p = shadow->transform().position();
        EXPECT_FLOAT_EQ(p.x, -2.0f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        EXPECT_FLOAT_EQ(p.z, 9.0f);
        EXPECT_NEAR(shadow->transform().localScale().x, c.scale, 1e-5f) << "caster at " << c.casterY;
        EXPECT_NEAR(shadow->transform().localScale().z, c.scale, 1e-5f);
    }
}

TEST(LookAtCamera, FacesTheMainCameraOnceOrEveryFrame) {
    World w(NoScene());
    GameObject* camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->transform().SetEulerAngles(Vec3(50, 0, 0));
    auto* once = GameObject::Create("Once")->AddComponent<LookAtCamera>();
    once->lookOnlyOnAwake = true;
    auto* always = GameObject::Create("Always")->AddComponent<LookAtCamera>();
    w.Frames(1);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; the
    // outer difference allows for rounding.
    const auto same = [](Quat a, Quat b) { return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < 1e-5f; };
    EXPECT_TRUE(same(once->transform().rotation(), cam->transform().rotation()));
    EXPECT_TRUE(same(always->transform().rotation(), cam->transform().rotation()));
    // Turned after both have faced it once, so only the panel that looks every frame can still
    // match.
    cam->transform().SetEulerAngles(Vec3(30, 20, 0));
    w.Frames(1);
    EXPECT_FALSE(same(once->transform().rotation(), cam->transform().rotation()));
    EXPECT_TRUE(same(always->transform().rotation(), cam->transform().rotation()));
}

}  // namespace
