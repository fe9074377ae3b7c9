/*
 * Plays tween sequences frame by frame and checks what happens when: the order of steps, loops,
 * nesting, kills and pauses. Mark makes callbacks that log a name and the time of the call, and
 * Value makes linear tweens on plain floats, so most tests build a timeline from these two, run a
 * number of frames and compare the log and the floats. Frames are 1/60 s long, and callbacks can
 * run only on a frame, so expected times are given about one frame of slack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SequenceTest : public ::testing::Test {
protected:
    Engine engine;
    // Mark appends to both lists together, so calls[i] happened at times[i].
    std::vector<std::string> calls;
    std::vector<float> times;

    void Frames(int n) { engine.RunFrames(n, kFrame); }
    // Records the name and the (scaled) time at which it was called.
    std::function<void()> Mark(std::string what) {
        // The name is captured by copy because the callback runs long after Mark has returned.
        return [this, what] {
            calls.push_back(what);
            times.push_back(Time::time());
        };
    }
    // Holds v by reference, so the variable must outlive the frames that play the tween. Linear
    // easing makes the value equal to the share of the time played.
    Tween Value(float& v, float end, float duration) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksLandAtTheirTimes) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Value(a, 1, 1.0f).OnStart(Mark("a")))            // 0 .. 1
        .Join(Value(b, 1, 0.5f).OnStart(Mark("b")))           // 0 .. 0.5
        .AppendInterval(0.5f)                                 // 1 .. 1.5
        .Append(Value(c, 1, 0.5f).OnStart(Mark("c")))         // 1.5 .. 2
        .Insert(0.25f, Value(d, 1, 0.5f).OnStart(Mark("d")))  // 0.25 .. 0.75
        .InsertCallback(1.2f, Mark("cb@1.2"))
        .AppendCallback(Mark("cb@end"));
    s.OnComplete(Mark("done"));
    // The inserted tween ends at 0.75 and the inserted callback sits at 1.2, both inside the
    // timeline, so they do not lengthen it: 1 + 0.5 + 0.5 = 2.
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Frames(150);
    // Ties go by the order of adding: a before b at 0, and the callback at the end before the
    // sequence's own completion.
    ASSERT_EQ(calls, (std::vector<std::string>{"a", "b", "d", "cb@1.2", "c", "cb@end", "done"}));
    const float expected[] = {0.0f, 0.0f, 0.25f, 1.2f, 1.5f, 2.0f, 2.0f};
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_NEAR(times[i], expected[i], kFrame + 1e-4f) << calls[i];
    EXPECT_FLOAT_EQ(a + b + c + d, 4.0f);
}

TEST_F(SequenceTest, ChildrenReadTheirStartValuesWhenReached) {
    GameObject* go = GameObject::Create("boss");
    Transform& t = go->transform();
    Sequence s = Tweens::NewSequence();
    // Both tweens are created while x is 0, so the second has to read its start when its turn
    // comes, not when it is made.
    s.Append(Tweens::MoveX(t, 5, 1).SetEase(Ease::Linear))
        .Append(Tweens::MoveX(t, 0, 1).SetEase(Ease::Linear));
    Frames(90);
    EXPECT_NEAR(t.position().x, 2.5f, 1e-3f);  // second leg runs 5 -> 0, not 0 -> 0
    Frames(30);
    EXPECT_NEAR(t.position().x, 0.0f, 1e-4f);
}

TEST_F(SequenceTest, RestartLoopsRunACallbackAtTheStartOfEveryLoop) {
    // The boss warning: a sound, then 0.8 s of waiting, three times.
    Sequence s = Tweens::NewSequence();
    // Three loops of 0.8 s take 2.4 s, or 144 frames, well within the 200 played.
    s.AppendCallback(Mark("sound")).AppendInterval(0.8f).SetLoops(3);
    int steps = 0;
    s.OnStepComplete([&] { ++steps; });
    Frames(200);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NEAR(times[0], 0.0f, kFrame + 1e-4f);
    EXPECT_NEAR(times[1], 0.8f, kFrame + 1e-4f);
    EXPECT_NEAR(times[2], 1.6f, kFrame + 1e-4f);
    // The last loop counts as a step too, although the sequence ends with it.
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRewindTheirChildren) {
    // The charge indicator: a marker put at z = 3, moved to z = 21, five times.
    GameObject* marker = GameObject::Create("marker");
    Transform& t = marker->transform();
    t.SetLocalPosition(Vec3(0, 0, 3));
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveZ(t, 21, 0.35f).SetEase(Ease::Linear)).SetLoops(5);
    s.OnComplete(Mark("off"));
    Frames(32);  // 0.5333 s: second run, 0.1833 s in
    // 0.1833 s of 0.35 s is about 52 % of the way, so z is about 12.4. Without the rewind, the
    // second run would have started from 21.
    EXPECT_NEAR(t.localPosition().z, 3.0f + 18.0f * (0.18333f / 0.35f), 0.05f);
    Frames(74);  // 1.7667 s
    EXPECT_EQ(calls, (std::vector<std::string>{"off"}));
    EXPECT_NEAR(times[0], 1.75f, kFrame + 1e-4f);
    // The rewind happens between loops but not after the last one, so the marker stays at its end.
    EXPECT_FLOAT_EQ(t.localPosition().z, 21.0f);
}

TEST_F(SequenceTest, YoyoSequenceEndsWhereItStarted) {
    float v = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Value(v, 1, 0.25f)).Append(Value(v, 3, 0.25f)).SetLoops(2, LoopType::Yoyo);
    Frames(30);
    EXPECT_NEAR(v, 3.0f, 1e-4f);
    Frames(15);
    // The way back undoes the children in reverse order: the first 0.25 s takes v from 3 to 1, the
    // next from 1 to 0.
    EXPECT_NEAR(v, 1.0f, 1e-3f);  // halfway back
    Frames(15);
    EXPECT_NEAR(v, 0.0f, 1e-4f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, BlinkWhoseOwnTimeScaleIsTweenedEndsAfterAbout273Seconds) {
    // 20 restart loops of white-then-black, 0.4 s each (8 s at speed 1); its playback speed
    // goes from 1 to 3 over the first 0.2 s: 0.4 s of blink then, 7.6 s / 3 after.
    Color emission = Color::Black();
    auto get = [&] { return emission; };
    auto set = [&](Color c) { emission = c; };
    Sequence blink = Tweens::NewSequence();
    blink.Append(Tweens::To(get, set, Color::White(), 0.2f))
        .Append(Tweens::To(get, set, Color::Black(), 0.2f));
    blink.SetLoops(20, LoopType::Restart).OnComplete(Mark("done"));
    // This tween's target is the sequence's playback speed. While it rises from 1 to 3 the average
    // speed is 2, so 0.2 s of real time plays 0.4 s of blink.
    Tweens::TimeScale(blink, 3.0f, 0.2f).SetEase(Ease::Linear);
    Frames(240);
    // Completion is reported once for the whole run, not once per loop.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(times[0], 0.2f + 7.6f / 3.0f, 0.04f);
    EXPECT_EQ(emission, Color::Black());
}

TEST_F(SequenceTest, SequencesNest) {
    float a = 0, b = 0;
    Sequence inner = Tweens::NewSequence();
    inner.Append(Value(a, 1, 0.5f)).Append(Value(b, 1, 0.5f)).OnComplete(Mark("inner"));
    inner.SetLoops(2);
    Sequence outer = Tweens::NewSequence();
    outer.AppendInterval(0.5f).Append(inner).AppendCallback(Mark("outer-cb"));
    outer.OnComplete(Mark("outer"));
    // The inner sequence counts with its loops: 0.5 + 2 × 1.0 = 2.5.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    Frames(60);  // 1.0 s: inner first loop, halfway through a
    // The inner sequence has played 0.5 s of its first loop, so a is done and b is about to begin.
    EXPECT_NEAR(a, 1.0f, 1e-4f);
    EXPECT_NEAR(b, 0.0f, 1e-4f);
    Frames(30);  // 1.5 s: inner second loop just began, rewound
    EXPECT_NEAR(a, 0.0f, 1e-3f);
    Frames(70);
    // The inner completion comes after its second loop and before the outer steps that follow it.
    EXPECT_EQ(calls, (std::vector<std::string>{"inner", "outer-cb", "outer"}));
    EXPECT_NEAR(times[0], 2.5f, kFrame + 1e-4f);
}

TEST_F(SequenceTest, KillingASequenceSilencesItsChildren) {
    float v = 0;
    Sequence s = Tweens::NewSequence();
    // The first OnComplete belongs to the child tween and the last one to the sequence, so the log
    // tells them apart.
    s.Append(Value(v, 1, 0.5f).OnComplete(Mark("child"))).AppendCallback(Mark("cb")).OnComplete(Mark("seq"));
    Frames(10);
    s.Kill();
    // Read after the kill, so any later movement of v would show as a difference.
    const float at = v;
    Frames(60);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(v, at);

    // Killing with completion plays everything out at once, in order.
    float w = 0;
    Sequence s2 = Tweens::NewSequence();
    s2.Append(Value(w, 1, 0.5f).OnComplete(Mark("child"))).AppendCallback(Mark("cb")).OnComplete(Mark("seq"));
    Frames(10);
    s2.Kill(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"child", "cb", "seq"}));
    EXPECT_FLOAT_EQ(w, 1.0f);
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
    float v = 0;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.2f)
        .AppendCallback([&] { s.Kill(); })
        .Append(Value(v, 1, 0.5f))
        .OnComplete(Mark("seq"));
    Frames(60);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SequenceTest, AKilledChildIsSkippedAndTheSequenceGoesOn) {
    float a = 0, b = 0;
    Tween first = Value(a, 1, 0.5f).OnComplete(Mark("first"));
    Sequence inner = Tweens::NewSequence();
    inner.Append(first);
    Sequence outer = Tweens::NewSequence();
    outer.Append(inner).Append(Value(b, 1, 0.5f)).OnComplete(Mark("outer"));
    Frames(10);
    // The child sits two levels down, and a has reached about 0.33 by now. Its completion must
    // stay silent while the outer sequence carries on to b.
    first.Kill();
    Frames(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_LT(a, 0.5f);
}

TEST_F(SequenceTest, AChildWhoseTargetIsDestroyedIsSkippedAndTheRestGoesOn) {
    GameObject* doomed = GameObject::Create("doomed");
    GameObject* kept = GameObject::Create("kept");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(doomed->transform(), 5, 0.5f))
        .Join(Tweens::MoveX(kept->transform(), 5, 0.5f))
        .Append(Tweens::MoveX(doomed->transform(), 0, 0.5f))
        .OnComplete(Mark("done"));
    Frames(5);
    // One tween on this object is running and another has not begun. Both must drop out, while the
    // joined tween on the other object still reaches 5.
    Destroy(doomed);
    Frames(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
    EXPECT_FLOAT_EQ(kept->transform().position().x, 5.0f);
}

TEST_F(SequenceTest, PausedSequenceHoldsAndRejectsLateChanges) {
    float v = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Value(v, 1, 1.0f));
    Frames(30);
    s.Pause();
    Frames(30);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    // Created before the refused Append so that the message is caught.
    LogCapture log;
    float w = 0;
    s.Append(Value(w, 1, 1.0f));  // too late: it has started
    EXPECT_TRUE(log.Contains("Sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Tween started = Value(w, 1, 1.0f);
    // One frame is enough to make the tween count as running.
    Frames(1);
    Sequence s2 = Tweens::NewSequence();
    s2.Append(started);  // a running tween cannot be taken over
    // Nothing was taken over, so the new sequence is still empty.
    EXPECT_FLOAT_EQ(s2.Duration(), 0.0f);
    s.Play();
    // With the 30 frames before the pause this completes one second; the paused frames do not
    // count.
    Frames(30);
    EXPECT_FLOAT_EQ(v, 1.0f);
}

}  // namespace
