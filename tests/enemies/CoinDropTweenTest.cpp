// The pickup's one-tween drop against the three tweens it stands for (an endless spin and a
// sequence of two moves): the same rotation and position, to the bit, after every frame,
// and completion in the same frame, whatever the frame times.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "enemies/CoinDropTween.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"

namespace {

// Plays the old three tweens and the single CoinDropTween side by side on two objects in one
// engine and compares them after each frame. Both objects start from the same place and turn, and
// both get the same frame times, so a difference can only come from the tweens. The comparison is
// on raw bytes: results that differ only by rounding, or zeros of opposite sign, count as
// different. The second test checks that killing, pausing and playing through the object reach the
// single tween.
bool SameBits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
// Stricter than comparing rotations: a quaternion and its negation turn an object the same way,
// yet they do not match here.
bool SameBits(const Quat& a, const Quat& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct DropCase {
    const char* name;
    float spinSeconds, slideSeconds;
    Vec3 from, pop, end;
    bool parented;                // under a moved, turned parent (world moves, local spin)
    std::vector<float> frames;    // frame times, repeated until both are done
    float timeScaleAtHalf = 1.0f; // the game's time scale from the second half on
};

TEST(CoinDropTween, PlaysWhatTheSpinAndTheTwoMovesPlayedFrameForFrame) {
    const std::vector<DropCase> cases = {
        {"steady 60 Hz", 1.7f, 2.4f, Vec3(1.5f, 0.4f, 12.0f), Vec3(0.7f, 0, 14.0f), Vec3(-3.1f, 0, -8.0f), false,
         {1.0f / 60.0f}},
        {"short spin, long slide", 1.0f, 3.0f, Vec3(-6.0f, 0.4f, 20.0f), Vec3(1.0f, 0, 23.0f),
         Vec3(7.9f, 0, -9.0f), false, {1.0f / 60.0f}},
        {"uneven frames", 2.9f, 2.05f, Vec3(3.0f, 0.4f, 9.0f), Vec3(0.2f, 0, 11.0f), Vec3(-2.6f, 0, -7.0f), false,
         {0.016f, 0.034f, 0.0071f, 0.05f, 0.1f, 0.0166f}},
        {"frames longer than a spin loop", 1.0f, 2.0f, Vec3(0, 0.4f, 10.0f), Vec3(0, 0, 12.0f),
         Vec3(4.0f, 0, -8.0f), false, {0.3f, 1.3f, 0.45f}},
        {"slowed down halfway", 1.3f, 2.7f, Vec3(2.0f, 0.4f, 15.0f), Vec3(-1.0f, 0, 18.0f), Vec3(-4.0f, 0, -9.0f),
         false, {1.0f / 60.0f}, 0.35f},
        {"under a parent", 2.2f, 2.5f, Vec3(1.0f, 0.4f, 10.0f), Vec3(2.0f, 0, 12.0f), Vec3(-5.0f, 0, -8.0f), true,
         {1.0f / 60.0f, 1.0f / 30.0f}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* parent = GameObject::Create("field");
        if (c.parented) {
            parent->transform().SetPosition(Vec3(0.5f, -0.2f, 3.0f));
            parent->transform().SetEulerAngles(Vec3(0, 33.0f, 0));
        }
        // Without a parent the holder is null and both objects are placed at the root.
        Transform* holder = c.parented ? &parent->transform() : nullptr;
        GameObject* old = GameObject::Create("three tweens", holder);
        GameObject* now = GameObject::Create("one tween", holder);
        for (GameObject* g : {old, now}) {
            g->transform().SetPosition(c.from);
            g->transform().SetLocalEulerAngles(Vec3(0, 47.0f, 0));  // where its last life left it
        }
        int oldDone = -1, nowDone = -1, frame = 0;

        Transform& a = old->transform();
        // Loops without end, so it does not finish by itself; the completion of the two moves has
        // to kill it.
        Tweens::RotateBy(a, Vec3(0, CoinDropTween::kSpinDegrees, 0), c.spinSeconds, Space::Self)
            .SetEase(Ease::Linear)
            .SetLoops(-1);
        Sequence drop = Tweens::NewSequence();
        drop.Append(Tweens::Move(a, c.pop, CoinDropTween::kPopSeconds));
        drop.Append(Tweens::Move(a, c.end, c.slideSeconds).SetEase(Ease::InQuad));
        drop.SetTarget(&a);
        // Runs inside engine.Frame, before the loop raises the counter, so the number stored is
        // that of the frame being played.
        drop.OnComplete([&] {
            Tweens::Kill(old);
            oldDone = frame;
        });
        CoinDropTween::Start(now->transform(), c.pop, c.end, c.spinSeconds, c.slideSeconds).OnComplete([&] {
            Tweens::Kill(now);
            nowDone = frame;
        });

        const float total = CoinDropTween::kPopSeconds + c.slideSeconds;
        float played = 0.0f;
        // Ends when both have completed. The cap of 2000 frames turns a drop that never completes
        // into a failed check instead of a hang.
        for (size_t i = 0; (oldDone < 0 || nowDone < 0) && frame < 2000; ++i, ++frame) {
            // The played time is game time, already scaled. In the slowed case the drop passes its
            // halfway point at full speed and the rest runs at 0.35.
            if (played > total * 0.5f) engine.time().timeScale = c.timeScaleAtHalf;
            const float dt = c.frames[i % c.frames.size()];
            engine.Frame(dt);
            played += dt * engine.time().timeScale;
            ASSERT_TRUE(SameBits(old->transform().position(), now->transform().position())) << "frame " << frame;
            ASSERT_TRUE(SameBits(old->transform().localRotation(), now->transform().localRotation()))
                << "frame " << frame;
        }
        // Needed besides the equality below, since two drops that never finished would both hold
        // -1 and compare equal.
        EXPECT_GE(oldDone, 0);
        EXPECT_EQ(nowDone, oldDone);
        EXPECT_FALSE(Tweens::IsTweening(now));
    }
}

TEST(CoinDropTween, KillPauseAndPlayByTheObjectReachIt) {
    Engine engine;
    GameObject* coin = GameObject::Create("coin");
    bool completed = false;
    CoinDropTween::Start(coin->transform(), Vec3(0, 0, 3), Vec3(0, 0, -8), 1.0f, 2.0f).OnComplete([&] {
        completed = true;
    });
    engine.RunFrames(10, 1.0f / 60.0f);
    EXPECT_TRUE(Tweens::IsTweening(coin));
    Tweens::Pause(coin);
    // Read after the pause, so that the 30 frames that follow must leave exactly this position and
    // turn.
    const Vec3 held = coin->transform().position();
    const Quat heldTurn = coin->transform().localRotation();
    engine.RunFrames(30, 1.0f / 60.0f);
    EXPECT_TRUE(SameBits(coin->transform().position(), held));
    EXPECT_TRUE(SameBits(coin->transform().localRotation(), heldTurn));  // the spin holds too
    Tweens::Play(coin);
    engine.RunFrames(10, 1.0f / 60.0f);
    EXPECT_NE(coin->transform().position().z, held.z);
    // One tween killed means that the spin and both moves really are a single tween.
    EXPECT_EQ(Tweens::Kill(coin), 1);
    // 300 frames are 5 s, more than twice the 2 s slide, so a drop that had survived the kill
    // would have had time to complete.
    engine.RunFrames(300, 1.0f / 60.0f);
    EXPECT_FALSE(completed);
}

}  // namespace
