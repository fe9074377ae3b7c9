/*
 * Drives the engine by hand and checks what hangs on its clock: fixed steps, delayed and repeating
 * calls, routines and seeded random numbers. The Timing tests share a fixture that owns the
 * engine; they make a component, advance by frames or seconds, and read locals that the scheduled
 * lambdas captured by reference. The determinism test builds a separate engine for each run and
 * compares the end states.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/Engine.h"
#include "support/AllocCounter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Timing : public ::testing::Test {
protected:
    CallLog log;  // outlives the engine, whose shutdown still logs
    Engine engine;
    // Returns the base type, which is enough for Invoke and routines; a test that reads the
    // Recorder's counters casts it back. The name serves as both object name and log tag.
    Component* Make(const std::string& name = "t") {
        return GameObject::Create(name)->AddComponent<Recorder>(log, name);
    }
};

TEST_F(Timing, FixedStepsFollowScaledTime) {
    auto* r = static_cast<Recorder*>(Make());
    // 50 steps in one scaled second means a step of 0.02 s. At scale 0 no scaled time passes, so
    // the count holds; at scale 2, half a second is again one scaled second and adds another 50.
    engine.RunSeconds(1.0f);
    EXPECT_EQ(r->fixedUpdates, 50);
    Time::SetTimeScale(0.0f);
    engine.RunSeconds(1.0f);
    EXPECT_EQ(r->fixedUpdates, 50);
    EXPECT_GT(r->updates, 100);  // Update runs whatever the time scale
    Time::SetTimeScale(2.0f);
    engine.RunSeconds(0.5f);
    EXPECT_EQ(r->fixedUpdates, 100);
}

TEST_F(Timing, FrameTimeIsCapped) {
    // Both delta times are cut to a third of a second, while the real-time clock still takes the
    // full 5 s.
    engine.Frame(5.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 5.0f);
}

TEST_F(Timing, DelayedCallsRunOnScaledTimeAndUnscaledOnesGoOn) {
    Component* c = Make();
    int scaled = 0, unscaled = 0;
    c->Invoke("Scaled", 0.5f, [&] { ++scaled; });
    c->InvokeUnscaled("Unscaled", 0.5f, [&] { ++unscaled; });
    Time::SetTimeScale(0.0f);
    engine.RunSeconds(1.0f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    EXPECT_TRUE(c->IsInvoking("Scaled"));
    Time::SetTimeScale(1.0f);
    // The pause used up none of the scaled delay, so all 0.5 s is still to run. The extra 0.01 s
    // keeps rounding in the summed frame lengths from deciding the result.
    engine.RunSeconds(0.51f);
    EXPECT_EQ(scaled, 1);
    // Without a name this asks about any pending call on the component.
    EXPECT_FALSE(c->IsInvoking());
}

TEST_F(Timing, DelayedCallFiresOnFirstFrameAtOrPastItsTime) {
    Component* c = Make();
    float firedAt = -1;
    c->Invoke("Go", 0.1f, [&] { firedAt = Time::time(); });
    // Five frames reach 5/60 = 0.083 s, short of 0.1, so firedAt keeps its -1.
    engine.RunFrames(5);
    EXPECT_LT(firedAt, 0.0f);
    engine.RunFrames(1);  // 6/60 = 0.1
    EXPECT_NEAR(firedAt, 0.1f, 1e-4f);
}

TEST_F(Timing, RepeatingCallsAndCancelling) {
    Component* c = Make();
    int ticks = 0, other = 0;
    c->InvokeRepeating("Tick", 0.0f, 0.25f, [&] { ++ticks; });
    c->Invoke("Other", 2.0f, [&] { ++other; });
    engine.RunSeconds(1.01f);
    EXPECT_EQ(ticks, 5);  // 0, .25, .5, .75, 1.0
    c->CancelInvoke("Tick");
    EXPECT_FALSE(c->IsInvoking("Tick"));
    EXPECT_TRUE(c->IsInvoking("Other"));
    engine.RunSeconds(0.5f);
    EXPECT_EQ(ticks, 5);
    // Without a name every pending call goes. Other was due at 2.0 s and the run goes on to about
    // 3.5 s, so it would have fired.
    c->CancelInvoke();
    engine.RunSeconds(2.0f);
    EXPECT_EQ(other, 0);
}

TEST_F(Timing, DelayedCallsWithLongNamesAndBigCapturesAllocateNothingOnceWarm) {
    Component* c = Make();
    int fired = 0;
    const double a = 1.0, b = 2.0, d = 3.0;  // a capture beyond std::function's own buffer
    auto schedule = [&] {
        // With 8-byte pointers and doubles this capture takes 32 bytes and the next one 24. Both
        // names are longer than the 15 characters libstdc++ keeps inside a std::string, so plain
        // copies of either would allocate.
        c->Invoke("DeactivateRapidModeLater", 0.0f, [&fired, a, b, d] { fired += a + b + d > 0.0 ? 1 : 0; });
        c->InvokeRepeating("AnotherLongCallName", 0.0f, 0.0f, [&fired, a, b] { fired += a < b ? 1 : 0; });
    };
    schedule();  // warms the pool and the call list
    engine.RunFrames(2);
    // Clears the schedule before measuring, so the second schedule() needs no more entries than
    // the first one did.
    c->CancelInvoke("AnotherLongCallName");
    engine.RunFrames(1);
    const int warm = fired;
    // From here on the frames, the lookups by name and the cancelling count too, not just the
    // scheduling.
    AllocCounter::Scope scope;
    schedule();
    engine.RunFrames(2);
    EXPECT_TRUE(c->IsInvoking("AnotherLongCallName"));
    c->CancelInvoke("AnotherLongCallName");
    EXPECT_FALSE(c->IsInvoking("AnotherLongCallName"));
    engine.RunFrames(1);
    EXPECT_EQ(scope.Allocations(), 0u);
    // A zero interval means once per frame, not an endless loop inside one: two frames give 1
    // single call + 2 repeats, and the frame after the cancel adds none.
    EXPECT_EQ(fired - warm, 3) << "once, then twice repeating";
}

TEST_F(Timing, PendingCallOutlivesDeactivationButNotDestruction) {
    // Deactivated (pooled) objects keep their delayed calls: the game cancels them in its
    // disable hooks where it must. Destroyed components never run theirs.
    Component* pooled = Make("pooled");
    Component* doomed = Make("doomed");
    int pooledCalls = 0, doomedCalls = 0;
    pooled->Invoke("Later", 0.2f, [&] { ++pooledCalls; });
    doomed->Invoke("Later", 0.2f, [&] { ++doomedCalls; });
    pooled->gameObject().SetActive(false);
    Destroy(&doomed->gameObject());
    engine.RunSeconds(0.5f);
    EXPECT_EQ(pooledCalls, 1);
    EXPECT_EQ(doomedCalls, 0);
}

TEST_F(Timing, RoutinesWaitScaledOrRealTime) {
    Component* c = Make();
    std::vector<std::string> seen;
    c->StartRoutine(Routine()
                        .Do([&] { seen.push_back("begin"); })
                        .Wait(0.5f)
                        .Do([&] { seen.push_back("scaled"); })
                        .WaitRealtime(0.5f)
                        .Do([&] { seen.push_back("real"); }));
    EXPECT_EQ(seen, std::vector<std::string>{"begin"});  // runs to the first wait at once
    Time::SetTimeScale(0.0f);
    engine.RunSeconds(1.0f);
    EXPECT_EQ(seen.size(), 1u);
    Time::SetTimeScale(1.0f);
    engine.RunSeconds(0.5f);
    EXPECT_EQ(seen.size(), 2u);
    // With scaled time frozen again only a real-time wait can end, so reaching "real" shows that
    // WaitRealtime ignores the scale.
    Time::SetTimeScale(0.0f);
    engine.RunSeconds(0.51f);
    EXPECT_EQ(seen.back(), "real");
}

TEST_F(Timing, RoutinesStopWithTheirObjectAndCanLoop) {
    Component* c = Make();
    int waits = 0, loops = 0;
    bool ready = false;
    c->StartRoutine(Routine()
                        .WaitUntil([&] {
                            ++waits;
                            return ready;
                        })
                        .Do([&] { ++loops; })
                        .Wait(0.1f)
                        .Loop());
    engine.RunFrames(3);
    ready = true;
    engine.RunSeconds(0.5f);
    // A pass lasts about as long as its 0.1 s wait, so half a second holds roughly five; the bound
    // of 4 leaves room for frame rounding.
    EXPECT_GE(loops, 4);
    // Deactivation ends a routine for good: activating the object again does not resume it.
    // Delayed calls differ, as they survive deactivation.
    c->gameObject().SetActive(false);
    const int before = loops;
    c->gameObject().SetActive(true);
    engine.RunSeconds(0.5f);
    EXPECT_EQ(loops, before);
    // The second routine started here gets id 2, so the stopped one's id is not reused. 0 is the
    // answer for a refused start.
    EXPECT_EQ(c->StartRoutine(Routine().Wait(1)), 1u + 1u);  // allowed again once active
    c->gameObject().SetActive(false);
    EXPECT_EQ(c->StartRoutine(Routine().Wait(1)), 0u);  // refused on an inactive object
}

TEST_F(Timing, StopRoutineFromInsideItself) {
    Component* c = Make();
    int runs = 0;
    RoutineId id = 0;
    // The lambda reads id by reference, and StartRoutine runs up to the first wait before it
    // returns. Without the leading Wait, StopRoutine would be called while id is still 0.
    id = c->StartRoutine(Routine()
                             .Wait(0.1f)
                             .Do([&] {
                                 ++runs;
                                 // Has to take effect between steps: the next Do has no wait
                                 // before it and would otherwise raise runs to 2.
                                 c->StopRoutine(id);
                             })
                             .Do([&] { ++runs; }));
    engine.RunSeconds(0.5f);
    EXPECT_EQ(runs, 1);
}

// The whole loop is deterministic: same seed and frames, same state.
std::vector<float> RunWorld(uint64_t seed) {
    EngineConfig cfg;
    cfg.seed = seed;
    Engine engine(cfg);
    struct Wanderer : Component {
        void Update() override {
            Vec3 p = transform().position();
            p.x += Random::Range(-1.0f, 1.0f) * Time::deltaTime();
            p.z += static_cast<float>(Random::Range(0, 3)) * Time::deltaTime();
            transform().SetPosition(p);
            // Random draws also decide when objects appear, so the result depends on the scheduler
            // and on the number of roots, not just on positions.
            if (Random::value() < 0.01f) Invoke("Spawn", 0.3f, [] { GameObject::Create("spawned"); });
        }
    };
    for (int i = 0; i < 20; ++i) GameObject::Create("w")->AddComponent<Wanderer>();
    engine.RunFrames(600);
    // Values are gathered in root order and compared exactly, so a changed order or a difference
    // in the last bit fails the test.
    std::vector<float> state;
    for (Transform* t : engine.scene().roots()) {
        state.push_back(t->position().x);
        state.push_back(t->position().z);
    }
    state.push_back(static_cast<float>(engine.scene().objectCount()));
    return state;
}

TEST(Determinism, SameSeedSameRun) {
    EXPECT_EQ(RunWorld(7), RunWorld(7));
    // Guards the check above, which would also pass if the seed were ignored.
    EXPECT_NE(RunWorld(7), RunWorld(8));
}

TEST(RandomSource, RangesAndEnds) {
    RandomSource r(42);
    bool sawMin = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = r.Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);  // max is exclusive for whole numbers
        sawMin |= v == 3;
        const float f = r.Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);  // both ends inclusive for floats
    }
    EXPECT_TRUE(sawMin);
    // An empty or reversed range gives back its first argument instead of failing.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
}

}  // namespace
