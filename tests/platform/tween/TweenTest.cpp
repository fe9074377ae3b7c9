/*
 * Checks tweens by stepping a real engine a known number of frames, then comparing the animated
 * variable, the callbacks received and the handle's state with values worked out by hand. A test
 * builds a tween from a getter, a setter, an end value and a duration, chains options on the
 * returned handle and advances time. Values move during frames, while From, Restart, Complete and
 * a completing Kill write at once. Durations and delays are whole multiples of the frame step, so
 * a tween's start and end fall on countable frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each test, so the engine, the animated value and the
// callback record start fresh every time.
class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    float value = 0.0f;
    std::vector<std::string> calls;

    // Both lambdas reach the fixture's member through this, so a test sets the start by assigning
    // value beforehand. Two live tweens made here would write the same variable, so a test
    // finishes or kills one before it relies on another.
    Tween Value(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    void Frames(int n) { engine.RunFrames(n, kFrame); }
    // The label is captured by copy, so the callback stays valid after this call returns. The
    // order of entries in calls is the order in which callbacks fired.
    std::function<void()> Log(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

TEST_F(TweenTest, DefaultEasingIsOutQuad) {
    // Halfway through, OutQuad gives 1 - 0.5 * 0.5 = 0.75 where a linear ease would give 0.5, so
    // the check can tell them apart.
    Value(1.0f, 1.0f);
    Frames(30);
    EXPECT_NEAR(value, EaseValue(Ease::OutQuad, 0.5f), 1e-4f);
}

TEST_F(TweenTest, DelayThenDurationToTheFrame) {
    int startedAtFrame = -1, completedAtFrame = -1;
    // At 60 frames a second the delay takes 15 frames and the movement 30, so completion is due on
    // frame 45, not on 30.
    Tween t = Value(1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    t.OnStart([&] { startedAtFrame = static_cast<int>(Time::frameCount()); }).OnComplete([&] {
        completedAtFrame = static_cast<int>(Time::frameCount());
    });
    Frames(14);
    EXPECT_EQ(startedAtFrame, -1);
    EXPECT_EQ(value, 0.0f);
    Frames(1);
    EXPECT_EQ(startedAtFrame, 15);  // 15 frames of 1/60 s make the 0.25 s delay
    Frames(15);
    // Frame 30 is 0.25 s into the 0.5 s movement; the delay does not count towards progress.
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Frames(14);
    EXPECT_EQ(completedAtFrame, -1);
    Frames(1);
    EXPECT_EQ(completedAtFrame, 45);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());  // auto-killed
}

TEST_F(TweenTest, LoopKinds) {
    struct Case {
        LoopType type;
        int loops;
        float atHalfOfSecondLoop;
        float atEnd;
    };
    // A yoyo ends at its target after an odd number of loops and at its start after an even one.
    // Incremental adds the whole distance for each finished loop: 1 + 0.5 halfway through the
    // second, 3 after the third.
    for (const Case& c : {Case{LoopType::Restart, 3, 0.5f, 1.0f}, Case{LoopType::Yoyo, 3, 0.5f, 1.0f},
                          Case{LoopType::Yoyo, 2, 0.5f, 0.0f}, Case{LoopType::Incremental, 3, 1.5f, 3.0f}}) {
        value = 0.0f;
        int steps = 0, completes = 0;
        Value(1.0f, 0.5f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        // Each loop lasts 30 frames, so 45 frames reach the middle of the second.
        Frames(45);
        EXPECT_NEAR(value, c.atHalfOfSecondLoop, 1e-4f) << static_cast<int>(c.type);
        // This runs past the end on purpose, for example to frame 135 of a tween that needs 90, so
        // that a surplus step or completion would show in the counts.
        Frames(30 * c.loops);
        EXPECT_FLOAT_EQ(value, c.atEnd) << static_cast<int>(c.type) << " x" << c.loops;
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, YoyoFadeRunSixTimesEndsWhereItStarted) {
    value = 1.0f;
    // Each run takes 12 frames, and the six runs make the 72 frames stepped below. An even count
    // brings the value back to 1.
    Tween fade = Value(0.0f, 0.2f).SetLoops(6, LoopType::Yoyo);
    Frames(12);
    EXPECT_NEAR(value, 0.0f, 1e-5f);  // first run: faded out
    Frames(12);
    EXPECT_NEAR(value, 1.0f, 1e-5f);
    Frames(48);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompletedOrKilled) {
    int steps = 0;
    bool completed = false;
    // A loop count of -1 means no end, so the duration is infinite and OnComplete can only come
    // from the explicit Complete below.
    Tween t =
        Value(1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            completed = true;
        });
    // 600 frames are 10 s, or 100 loops of 6 frames.
    Frames(600);
    EXPECT_EQ(steps, 100);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_TRUE(std::isinf(t.Duration()));
    t.Complete();
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroAndUnscaledOnesGoOn) {
    float scaled = 0.0f, unscaled = 0.0f;
    Tween a = Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f);
    Tween b = Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).SetUnscaled();
    bool aStarted = false;
    a.OnStart([&] { aStarted = true; });
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FALSE(aStarted);  // no time has passed for it
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(b.IsActive());
    Time::SetTimeScale(2.0f);
    // At double speed 30 frames supply the full second that the scaled tween still needs, since it
    // gained nothing while time stood still.
    Frames(30);
    EXPECT_FLOAT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, PerTweenTimeScaleAndPause) {
    Tween t = Value(1.0f, 1.0f).SetEase(Ease::Linear).SetTimeScale(2.0f);
    // 15 frames are 0.25 s of engine time but 0.5 s for this tween. The 60 paused frames must not
    // be caught up later, so another 15 finish it.
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    t.Pause();
    Frames(60);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    t.Play();
    Frames(15);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, RelativeAndFromValues) {
    value = 2.0f;
    // A relative end value is an offset from the start: 2 + 5 = 7.
    Value(5.0f, 0.5f).SetRelative();
    Frames(30);
    EXPECT_FLOAT_EQ(value, 7.0f);

    value = 3.0f;
    Value(10.0f, 0.5f).From();
    EXPECT_FLOAT_EQ(value, 10.0f);  // jumps to the from-value at once
    Frames(30);
    EXPECT_FLOAT_EQ(value, 3.0f);

    value = 3.0f;
    // Combined, the offset gives the starting point, 3 + 1 = 4, and the tween runs back to the 3
    // it found.
    Value(1.0f, 0.5f).SetRelative().From();
    EXPECT_FLOAT_EQ(value, 4.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenTest, GenericValueKinds) {
    int counter = 0;
    std::vector<int> seen;
    Vec2 v2(0);
    Vec3 v3(0);
    Color c = Color::Black();
    Tweens::To([&] { return counter; }, [&](int v) { counter = v; }, 10, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] {
            // Only changes are recorded. A skipped integer or a step backwards would therefore
            // alter the total of 11 entries checked below.
            if (seen.empty() || seen.back() != counter) seen.push_back(counter);
        });
    Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2(2, 4), 1.0f);
    Tweens::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3(1, 2, 3), 1.0f);
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 0), 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_EQ(counter, 5);
    EXPECT_NEAR(c.g, 0.25f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(counter, 10);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 10);
    EXPECT_EQ(seen.size(), 11u);  // every integer on the way, each once
    EXPECT_EQ(v2, Vec2(2, 4));
    EXPECT_EQ(v3, Vec3(1, 2, 3));
    EXPECT_EQ(c, Color(1, 0.5f, 0, 0));
}

TEST_F(TweenTest, TweeningATweensTimeScale) {
    Tween t = Value(1.0f, 2.0f).SetEase(Ease::Linear);
    Tweens::TimeScale(t, 3.0f, 0.5f).SetEase(Ease::Linear);
    // The tolerance covers the scale changing in steps, once a frame. Depending on which tween
    // updates first, the value lands near 0.492 or 0.508 rather than exactly on 0.5.
    Frames(30);
    EXPECT_FLOAT_EQ(t.timeScale(), 3.0f);
    // 0.5 s at an average of 2x = 1 s of the tween's own time.
    EXPECT_NEAR(value, 0.5f, 0.02f);
}

TEST_F(TweenTest, KillWithoutAndWithCompleting) {
    Tween a = Value(1.0f, 1.0f).OnComplete(Log("a.complete")).OnKill(Log("a.kill")).OnUpdate(Log("a.update"));
    Frames(10);
    const float at = value;
    // Drops the updates logged so far, so the comparison below proves that a plain kill reports
    // neither completion nor further updates.
    calls.clear();
    a.Kill();
    Frames(60);
    EXPECT_EQ(value, at);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.kill"}));
    a.Kill();  // twice: nothing
    a.Complete();
    EXPECT_EQ(calls.size(), 1u);

    // Completed by hand: it is let go on the next update, like one that ran out.
    calls.clear();
    Tween c = Value(3.0f, 1.0f).OnComplete(Log("c.complete")).OnKill(Log("c.kill"));
    c.Complete();
    EXPECT_FLOAT_EQ(value, 3.0f);
    Frames(1);
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"c.complete", "c.kill"}));

    calls.clear();
    value = 0.0f;
    Tween b = Value(2.0f, 1.0f).OnComplete(Log("b.complete")).OnKill(Log("b.kill"));
    Frames(10);
    // Passing true completes first and then kills, both inside this call: no frame runs before the
    // checks, unlike with Complete above.
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.complete", "b.kill"}));
}

TEST_F(TweenTest, KillingAndCreatingFromCallbacksIsSafe) {
    int selfUpdates = 0;
    // The handle is declared before the tween is made because the callback captures it by
    // reference and needs the assigned handle when it runs.
    Tween self;
    self = Value(1.0f, 1.0f).OnUpdate([&] {
        ++selfUpdates;
        self.Kill();  // kills itself in its own callback
    });
    float other = 0.0f;
    Tween victim = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    int chained = 0;
    // The delay ends on frame 6, in the middle of the engine's update, so this kills one tween and
    // adds another while the update is running.
    Tween killer = Tweens::Delay(0.1f, [&] {
        victim.Kill();
        // A follow-up created from inside the update starts moving next frame.
        Tweens::Delay(0.0f, [&] { ++chained; });
        EXPECT_EQ(chained, 0);
    });
    Frames(6);
    const float otherAtKill = other;
    EXPECT_EQ(chained, 0);
    Frames(1);
    EXPECT_EQ(chained, 1);
    Frames(60);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_EQ(other, otherAtKill);
    EXPECT_FALSE(self.IsActive());
    // Killed and finished tweens must also leave the manager, not merely report themselves
    // inactive.
    EXPECT_EQ(engine.Module<TweenManager>().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetAndById) {
    GameObject* go = GameObject::Create("mover");
    GameObject* other = GameObject::Create("other");
    Tween move = Tweens::Move(go->transform(), Vec3(5, 0, 0), 1.0f);
    Tween scale = Tweens::Scale(go->transform(), 2.0f, 1.0f);
    // A plain value tween knows no object; SetTarget is what lets the kill by target find it.
    Tween generic = Value(1.0f, 1.0f).SetTarget(&go->transform());
    Tween untouched = Tweens::Move(other->transform(), Vec3(1, 0, 0), 1.0f).SetId("keep");
    Frames(5);
    EXPECT_TRUE(Tweens::IsTweening(&go->transform()));
    EXPECT_EQ(Tweens::Kill(go), 3);  // the object's transform tweens count
    EXPECT_FALSE(move.IsActive() || scale.IsActive() || generic.IsActive());
    EXPECT_TRUE(untouched.IsActive());
    EXPECT_EQ(Tweens::Kill(&go->transform()), 0);

    Tween m2 = Tweens::Move(go->transform(), Vec3(5, 0, 0), 1.0f);
    // With true the kill completes the move first, so the position jumps to its end although no
    // frame has run.
    EXPECT_EQ(Tweens::Kill(&go->transform(), true), 1);
    EXPECT_EQ(go->transform().position(), Vec3(5, 0, 0));
    EXPECT_EQ(Tweens::KillById("keep"), 1);
    EXPECT_FALSE(untouched.IsActive());
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenBeforeItTouchesIt) {
    GameObject* go = GameObject::Create("doomed");
    int completes = 0;
    Tween t = Tweens::Move(go->transform(), Vec3(0, 0, 10), 0.5f).OnComplete([&] { ++completes; });
    // Tweens run whether or not their target is active.
    go->SetActive(false);
    Frames(5);
    EXPECT_GT(go->transform().position().z, 0.0f);
    Destroy(go);
    // 60 frames go well past the tween's 30, so a completion that was merely late would be
    // counted.
    Frames(60);  // under AddressSanitizer a write to the freed transform would fail here
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, RestartAndNoAutoKill) {
    int completes = 0;
    Tween t = Value(1.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    Frames(30);
    EXPECT_TRUE(t.IsActive());
    // Without auto-kill a finished tween stays active but no longer plays, which is what makes
    // Restart possible.
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    EXPECT_FLOAT_EQ(value, 0.0f);
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, UnknownEaseNameKeepsTheCurrentOne) {
    LogCapture log;
    // The fallback must be the linear ease set just before, giving 0.5 at half time; a return to
    // the default would give 0.75.
    Tween t = Value(1.0f, 1.0f).SetEase("linear").SetEase("wobbly");
    EXPECT_TRUE(log.Contains("wobbly"));
    Frames(30);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(TweenTest, ALongFrameCrossesSeveralLoopsReportingEachOnce) {
    int steps = 0, completes = 0;
    Value(1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(5).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
    });
    // 0.25 s covers two and a half loops. The next frame brings the total to 0.55 s, past the 0.5
    // s end, so three more steps are reported and the excess is dropped.
    engine.Frame(0.25f);
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    engine.Frame(0.3f);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, CompletingDuringTheDelayStartsAndEndsIt) {
    value = 4.0f;
    Tween t =
        Value(1.0f, 1.0f).SetDelay(1.0f).SetRelative().OnStart(Log("start")).OnComplete(Log("complete"));
    Frames(10);
    // Only a sixth of the one-second delay has passed. Completing must still report the start
    // first, then apply the relative end, 4 + 1 = 5.
    t.Complete();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, KillingEveryTweenOfATargetFromOneOfItsCallbacks) {
    GameObject* go = GameObject::Create("pickup");
    Transform& tr = go->transform();
    int spinUpdates = 0;
    Tween spin = Tweens::RotateBy(tr, Vec3(0, 360, 0), 1.0f).SetLoops(-1).OnUpdate([&] {
        ++spinUpdates;
        // The kill comes from within the update of a tween it hits, and also ends the slide, whose
        // kill callback adds a tween during the same pass.
        if (spinUpdates == 3) Tweens::Kill(&tr);  // the magnet catches it
    });
    Tween slide = Tweens::MoveZ(tr, -10, 2.0f).OnKill([&] {
        // A kill callback may start something new.
        Value(1.0f, 0.1f);
    });
    Frames(3);
    const Vec3 at = tr.position();
    Frames(30);
    EXPECT_EQ(spinUpdates, 3);
    EXPECT_FALSE(spin.IsActive() || slide.IsActive());
    EXPECT_EQ(tr.position(), at);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, EmptyHandlesDoNothing) {
    Tween t;
    // A default-constructed handle refers to no tween: setters still chain, and the callback would
    // fail the test if Complete or Kill(true) ever ran it.
    t.SetEase(Ease::InBack).SetDelay(1).SetLoops(3).OnComplete([] { FAIL(); });
    t.Play();
    t.Restart();
    t.Complete();
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
    Sequence s;
    s.Append(Value(1, 1)).AppendInterval(1).AppendCallback([] {});
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
