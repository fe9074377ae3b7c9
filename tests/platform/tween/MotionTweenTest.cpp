/*
 * Runs path, jump and shake tweens through a real engine at a fixed 60 frames per second and looks
 * at where the object is after a known number of frames. Durations are chosen so that frame counts
 * fall on meaningful moments, such as a corner or the top of a hop. The curve class and the shake
 * offsets are also tested directly, without a running tween. Callbacks write into local variables
 * of the test, which outlive the frames that use them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"

namespace {

// Sixty of these steps make one second, so Frames(30) plays half a second.
constexpr float kFrame = 1.0f / 60.0f;

void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class MotionTween : public ::testing::Test {
protected:
    // Must stay the first member: members are built in declaration order, so the engine exists
    // before the object is created and the reference to its transform is taken.
    Engine engine;
    GameObject* go = GameObject::Create("mover");
    Transform& t = go->transform();
    void Frames(int n) { engine.RunFrames(n, kFrame); }
};

TEST(TweenPathCurve, CatmullRomPassesThroughEveryPointAndLinearIsStraight) {
    const std::vector<Vec3> pts{{0, 0, 0}, {3, 5, 3}, {0, 0, 12}, {0, 0, 40}, {-4, 2, 41}};
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        TweenPath path;
        path.Build(pts, type, 10);
        // FractionOf gives the share of the length at which a point lies, so feeding it to At must
        // return that same point for both path types.
        for (int i = 0; i < path.PointCount(); ++i)
            ExpectVec(path.At(path.FractionOf(i)), pts[static_cast<size_t>(i)]);
        EXPECT_FLOAT_EQ(path.FractionOf(0), 0.0f);
        EXPECT_FLOAT_EQ(path.FractionOf(4), 1.0f);
    }
    TweenPath line;
    line.Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, PathType::Linear, 10);
    EXPECT_FLOAT_EQ(line.Length(), 20.0f);
    // The line is 20 long, so a quarter is 5 units along the first leg and three quarters is 5
    // units into the second.
    ExpectVec(line.At(0.25f), Vec3(5, 0, 0));  // constant speed along the length
    ExpectVec(line.At(0.75f), Vec3(10, 0, 5));
    TweenPath curve;
    curve.Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, PathType::CatmullRom, 10);
    // Only loose bounds here: the curve may bulge around the corner, but must not collapse or
    // swing far out.
    EXPECT_GT(curve.Length(), 20.0f * 0.9f);
    EXPECT_GT(curve.At(0.25f).z, -5.0f);
    TweenPath one;
    one.Build({{1, 2, 3}}, PathType::CatmullRom, 10);  // degenerate: stays put
    ExpectVec(one.At(0.5f), Vec3(1, 2, 3));
}

TEST_F(MotionTween, PathReportsWaypointsInOrderAsItPassesThem) {
    // The homing rocket's curve from p = (0, 0, 0).
    const std::vector<Vec3> way{{1.5f, 5, 3}, {0, 0, 12}, {0, 0, 40}};
    std::vector<int> reached;
    std::vector<Vec3> where;
    // Lasts 45 frames, so the 50 played below are enough to finish it.
    Tweens::Path(t, way, 0.75f, PathType::CatmullRom, 10)
        .SetEase(Ease::InQuad)
        .SetLookAhead(0.1f)
        .OnWaypointChange([&](int i) {
            reached.push_back(i);
            where.push_back(t.position());
        });
    Frames(50);
    // Three waypoints give four reports, because the starting position counts as index 0.
    ASSERT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
    // Each report comes on the first frame at or past the point: close to it.
    const std::vector<Vec3> pts{{0, 0, 0}, way[0], way[1], way[2]};
    // The straight distances add up to about 44 units. InQuad ends at twice the average speed,
    // about 2 × 44 / 45 = 2 units per frame, so a report can be nearly that far past its point.
    for (size_t i = 0; i < pts.size(); ++i) EXPECT_LT(glm::length(where[i] - pts[i]), 2.5f) << i;
    ExpectVec(t.position(), way[2]);
}

TEST_F(MotionTween, KillingThePathFromItsWaypointCallbackStopsIt) {
    std::vector<int> reached;
    // Declared before it is assigned so that the callback can capture the handle by reference and
    // kill the tween through it.
    Tween path;
    path = Tweens::Path(t, {{0, 0, 5}, {0, 0, 10}, {0, 0, 15}}, 1.0f)
               .SetEase(Ease::Linear)
               .OnWaypointChange([&](int i) {
                   reached.push_back(i);
                   if (i == 2) path.Kill();
               });
    Frames(90);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    // Index 2 is the waypoint at z = 10, since index 0 is the start. At 15 units per second a
    // frame covers 0.25, which the tolerance allows for; without the kill, 90 frames would have
    // carried it to 15.
    EXPECT_NEAR(t.position().z, 10.0f, 0.3f);
}

TEST_F(MotionTween, LookAheadTurnsTheObjectAlongThePath) {
    // Twenty units in one second: 15 frames end in the middle of the first leg, heading +x, and 45
    // in the middle of the second, heading +z.
    Tweens::Path(t, {{10, 0, 0}, {10, 0, 10}}, 1.0f).SetEase(Ease::Linear).SetLookAhead(0.0f);
    Frames(15);
    ExpectVec(t.forward(), Vec3(1, 0, 0), 1e-3f);
    Frames(30);
    ExpectVec(t.forward(), Vec3(0, 0, 1), 1e-3f);
    Frames(15);  // at the very end it keeps the last heading
    ExpectVec(t.forward(), Vec3(0, 0, 1), 1e-3f);
}

TEST_F(MotionTween, RelativeAndLocalPaths) {
    GameObject* slot = GameObject::Create("slot");
    slot->transform().SetPosition(Vec3(100, 0, 0));
    GameObject* rocket = GameObject::Create("rocket", &slot->transform());
    rocket->transform().SetLocalPosition(Vec3(0, 1, -10));
    // Local waypoints are in the slot's space, so the end (0, 10, 10) lies at (100, 10, 10) in the
    // world.
    Tweens::LocalPath(rocket->transform(), {{0, 1, 10}, {0, 10, 10}}, 0.5f, PathType::CatmullRom);
    t.SetPosition(Vec3(1, 1, 1));
    // Relative waypoints are offsets from the position at the start: (1, 1, 1) + (2, 0, 2) = (3,
    // 1, 3).
    Tweens::Path(t, {{0, 0, 2}, {2, 0, 2}}, 0.5f).SetRelative();
    Frames(30);
    ExpectVec(rocket->transform().localPosition(), Vec3(0, 10, 10));
    ExpectVec(rocket->transform().position(), Vec3(100, 10, 10));
    ExpectVec(t.position(), Vec3(3, 1, 3));
}

TEST_F(MotionTween, JumpsHopAndLand) {
    t.SetPosition(Vec3(0, 0, 0));
    Tweens::Jump(t, Vec3(4, 0, 8), 3.0f, 1, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    ExpectVec(t.position(), Vec3(2, 3, 4), 1e-3f);  // the top of the hop halfway
    Frames(30);
    ExpectVec(t.position(), Vec3(4, 0, 8));

    GameObject* b = GameObject::Create("bomb");
    // The target is where the bomb already stands, so only the height changes. Two hops in one
    // second take 0.5 s each, with their tops at 0.25 s and 0.75 s.
    Tweens::Jump(b->transform(), Vec3(0, 0, 0), 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(b->transform().position().y, 2.0f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(b->transform().position().y, 0.0f, 1e-3f);  // between the two hops
    Frames(15);
    EXPECT_NEAR(b->transform().position().y, 2.0f, 1e-3f);
}

TEST_F(MotionTween, PositionShakeStaysWithinStrengthAndComesBack) {
    t.SetLocalPosition(Vec3(1, 2, 3));
    const Vec3 strength(0, 1, 0);  // the hurt shake: vertical only
    Tweens::ShakePosition(t, 0.5f, strength, 20, 0.0f);
    float maxY = 0, maxOther = 0;
    int signChanges = 0;
    float last = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const Vec3 o = t.localPosition() - Vec3(1, 2, 3);
        maxY = std::max(maxY, std::fabs(o.y));
        maxOther = std::max({maxOther, std::fabs(o.x), std::fabs(o.z)});
        // A negative product means the offset crossed zero. Keeping the last non-zero offset lets
        // a frame that lands exactly on zero pass without losing the crossing.
        if (o.y * last < 0) ++signChanges;
        if (o.y != 0) last = o.y;
    }
    EXPECT_LE(maxY, 1.0f + 1e-5f);
    EXPECT_GT(maxY, 0.3f);
    // Exact, because an axis with zero strength must get no offset at all.
    EXPECT_EQ(maxOther, 0.0f);
    EXPECT_GE(signChanges, 5);  // it shakes, it does not drift
    ExpectVec(t.localPosition(), Vec3(1, 2, 3));
}

TEST_F(MotionTween, AShakeOfAnyValueFollowsTheOffsetsAndComesBack) {
    Vec3 v(30, 40, 0);
    Tweens::Shake([&] { return v; }, [&](Vec3 x) { v = x; }, 1.0f, Vec3(30, -30, 0), 20, 0, true);
    Frames(3);  // 0.05 s: the first key (of 21 steps of 1/21 s) is reached at 0.0476 s
    // With no randomness the first key is the full strength on every axis, not yet faded:
    // (30, 40) + (30, -30).
    EXPECT_NEAR(v.x, 60.0f, 4.0f);
    EXPECT_NEAR(v.y, 10.0f, 4.0f);
    Frames(57);
    // Compared exactly: the last write must put back the start value itself, not something near
    // it.
    EXPECT_EQ(v, Vec3(30, 40, 0));
}

TEST_F(MotionTween, ShakeOffsetsFadeAndRepeatWithTheSeed) {
    const std::vector<Vec3> a = Tweens::ShakeOffsets(1.0f, Vec3(10.8f, -10.8f, 0), 50, 90, true);
    // One second at vibrato 50 gives 50 offsets.
    ASSERT_EQ(a.size(), 50u);
    for (const Vec3& o : a) {
        EXPECT_LE(std::fabs(o.x), 10.8f + 1e-4f);
        EXPECT_LE(std::fabs(o.y), 10.8f + 1e-4f);
        EXPECT_EQ(o.z, 0.0f);
    }
    float early = 0, late = 0;
    for (size_t i = 0; i < 10; ++i) early += glm::length(a[i]);
    for (size_t i = 40; i < 50; ++i) late += glm::length(a[i]);
    EXPECT_GT(early, 3.0f * late);  // fading out

    // No randomness: back and forth along one line.
    for (const Vec3& o : Tweens::ShakeOffsets(1.0f, Vec3(1, 2, 0), 10, 0, false))
        EXPECT_NEAR(std::fabs(o.y), 2.0f * std::fabs(o.x), 1e-5f);

    // Same seed, same shake.
    Engine other(EngineConfig{});
    const std::vector<Vec3> b = Tweens::ShakeOffsets(1.0f, Vec3(10.8f, -10.8f, 0), 50, 90, true);
    // Both compared shakes are the first ones drawn after a new engine is built. Without this
    // second engine, the draws for b would already have moved the random sequence on.
    Engine again(EngineConfig{});
    EXPECT_EQ(b, Tweens::ShakeOffsets(1.0f, Vec3(10.8f, -10.8f, 0), 50, 90, true));
}

TEST_F(MotionTween, RotationShakeAboutTheViewAxisRunsUnscaledAndEndsUnturned) {
    // The requirement label: 30° about z, vibrato 10, randomness 10, during a freeze.
    t.SetLocalEulerAngles(Vec3(0, 0, 5));
    // The start is already turned by 5°, so the shake has to be measured against it and not
    // against the unturned state.
    const Quat start = t.localRotation();
    // At scale 0 a tween on scaled time would stand still; the shake moves because it is set to
    // unscaled.
    Time::SetTimeScale(0.0f);
    Tweens::ShakeRotation(t, 1.0f, Vec3(0, 0, 30), 10, 10).SetUnscaled();
    float maxTurn = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Taking the start rotation out leaves the shake's own turn. Its x and y parts are zero
        // exactly when the turn is about z.
        const Quat rel = glm::inverse(start) * t.localRotation();
        EXPECT_NEAR(rel.x, 0.0f, 1e-5f);  // about z only
        EXPECT_NEAR(rel.y, 0.0f, 1e-5f);
        maxTurn = std::max(maxTurn, glm::degrees(glm::angle(rel)));
    }
    EXPECT_GT(maxTurn, 10.0f);
    EXPECT_LE(maxTurn, 30.0f + 1e-3f);
    // The dot product of two equal rotations is 1 or -1, because q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(glm::dot(t.localRotation(), start)), 1.0f, 1e-5f);
}

}  // namespace
