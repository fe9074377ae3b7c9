// The game camera: menu pose, the start-of-run flight, following within limits, shakes.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameManager.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "player/PlayerController.h"
#include "scene/GameScene.h"
#include "support/World.h"
#include "world/CameraController.h"

namespace {

// Each test starts 3.8 s after the scene is built, with the splash over and the camera resting in
// the menu pose. Play() goes on from there and waits out the flight, so position tests begin with
// the camera at its play position.
struct CameraWorld : World {
    CameraWorld() { Step(3.8f); }
    CameraController& cam() { return *gm().mainCamera; }
    Vec3 pos() { return cam().transform().position(); }
    Transform& player() { return gm().playerInstance->transform(); }
    // Into play, flight over.
    void Play() {
        GameManager::StartGame();
        Step(1.1f);
    }
};

float AngleBetween(const Quat& a, const Quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The clamp to
    // 1 keeps rounding from handing acos a value that gives NaN. The result is twice the half
    // angle: a dot of 0.7071 gives 45 degrees, so 90.
    return glm::degrees(2.0f * std::acos(std::fmin(1.0f, std::fabs(glm::dot(a, b)))));
}

TEST(CameraPoses, WaitsInTheMenuPoseThenFliesTheCurveIntoThePlayPose) {
    CameraWorld w;
    CameraController& c = w.cam();
    EXPECT_TRUE(c.shouldStopFollowingPlayer);
    EXPECT_LT(glm::length(w.pos() - c.menuMode->position()), 1e-3f);
    EXPECT_LT(AngleBetween(c.transform().rotation(), c.menuMode->rotation()), 0.1f);

    GameManager::StartGame();
    float nearest1 = 1e9f, nearest2 = 1e9f;
    // The flight must still be running after each of these 58 frames and be over 0.1 s later,
    // which brackets its end from both sides.
    for (int f = 0; f < 58; ++f) {
        w.Frames(1);
        // Frames only sample the curve, so none need land exactly on a path point; the closest
        // approach is kept and compared with a tolerance.
        nearest1 = std::fmin(nearest1, glm::length(w.pos() - c.pathArray[1]));
        nearest2 = std::fmin(nearest2, glm::length(w.pos() - c.pathArray[2]));
        EXPECT_TRUE(c.shouldStopFollowingPlayer) << "frame " << f;
    }
    EXPECT_LT(nearest1, 0.35f) << "the curve runs through its points";
    EXPECT_LT(nearest2, 0.35f);
    w.Step(0.1f);
    EXPECT_LT(glm::length(w.pos() - Vec3(0, 20, -6)), 1e-3f);
    EXPECT_LT(AngleBetween(c.transform().rotation(), c.gameplayMode->rotation()), 0.1f);
    EXPECT_FALSE(c.shouldStopFollowingPlayer);
}

TEST(CameraFollow, ApproachesItsLimitATenthAtATimeAndNeverPassesIt) {
    CameraWorld w;
    w.Play();
    CameraController& c = w.cam();
    // Fixed limits keep the numbers below independent of the screen, whose shape otherwise decides
    // them.
    c.minX = -2.75f;
    c.maxX = 2.75f;
    for (float side : {1.0f, -1.0f}) {
        const float limit = 2.75f * side;
        // The player stands far beyond the limit, so the limit itself is the goal. From x = 0 the
        // first frame moves 0.275 and the next 0.2475; after 120 frames the gap is about 0.00001.
        w.player().SetPosition(Vec3(100.0f * side, 0, 0));
        for (int f = 0; f < 120; ++f) {
            const float before = w.pos().x;
            w.Frames(1);
            const float after = w.pos().x;
            ASSERT_NEAR(after - before, 0.1f * (limit - before), 1e-4f) << "frame " << f;
            // Multiplying by side lets one upper bound check both limits: -2.75 times -1 is 2.75.
            ASSERT_LE(after * side, 2.75f);
        }
        EXPECT_NEAR(w.pos().x, limit, 1e-3f);
        EXPECT_FLOAT_EQ(w.pos().y, 20.0f);
        EXPECT_FLOAT_EQ(w.pos().z, -6.0f);
    }
}

TEST(CameraShake, RunsOnUnscaledTimeAndSettlesBack) {
    CameraWorld w;
    w.Play();
    const Vec3 rest = w.pos();
    Time::SetTimeScale(0.0f);  // the game-over freeze
    w.cam().ShakeCamera(0.5f);
    float largest = 0.0f;
    for (int f = 0; f < 55; ++f) {
        w.Frames(1);
        const Vec3 d = w.pos() - rest;
        largest = std::fmax(largest, std::fmax(std::fabs(d.x), std::fmax(std::fabs(d.y), std::fabs(d.z))));
        ASSERT_LE(std::fabs(d.x), 0.5f + 1e-4f);
    }
    EXPECT_GT(largest, 0.05f) << "the camera shook while time stood still";
    w.Step(0.2f);
    EXPECT_LT(glm::length(w.pos() - rest), 1e-4f);

    // The time scale is still 0 here, so the hurt shake too must run on unscaled time. It may move
    // y only.
    w.cam().ShakeCameraForHurt();
    float largestY = 0.0f;
    for (int f = 0; f < 25; ++f) {
        w.Frames(1);
        EXPECT_NEAR(w.pos().x, rest.x, 1e-5f);
        EXPECT_NEAR(w.pos().z, rest.z, 1e-5f);
        largestY = std::fmax(largestY, std::fabs(w.pos().y - rest.y));
    }
    EXPECT_GT(largestY, 0.05f);
    EXPECT_LE(largestY, 1.0f + 1e-4f);
    w.Step(0.2f);
    EXPECT_LT(glm::length(w.pos() - rest), 1e-4f);
}

TEST(CameraLimits, TallScreensUseTheNarrowLimits) {
    for (auto [width, height, limit] : {std::tuple{1125, 2436, 2.75f}, std::tuple{1080, 1920, 3.5f}}) {
        World w(World::Options{.buildScene = false});
        Input::SetScreenSize(width, height);
        // The builder is set and the scene loaded only after the screen size is in place, because
        // the limits are settled while the scene starts.
        w.engine().SetSceneBuilder(BuildGameScene);
        w.engine().LoadScene();
        w.Frames(2);
        EXPECT_FLOAT_EQ(w.gm().mainCamera->maxX, limit) << width << "x" << height;
        EXPECT_FLOAT_EQ(w.gm().mainCamera->minX, -limit);
    }
}

}  // namespace
