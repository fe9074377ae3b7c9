/*
 * Drives an Animator through a small state graph and checks it from outside, by state names,
 * pending triggers and a log of enter and exit callbacks. The fixture builds the graph before any
 * frame runs, and each test then steps the engine, because triggers and timed exits take effect
 * while frames run. Play is the direct route to a state, while triggers need a matching
 * transition.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Animator.h"

namespace {

class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        anim = GameObject::Create("title")->AddComponent<Animator>();
        // Idle is added first and is the state the animator starts in, so the order of this list
        // matters.
        for (const char* name : {"Idle", "TransitionIn", "Shown", "Play"}) {
            AnimatorState s;
            s.name = name;
            // The callbacks run long after this loop, so they capture the name pointer by value;
            // it points to a string literal, which stays valid.
            s.onEnter = [this, name] { log.push_back(std::string("+") + name); };
            s.onExit = [this, name] { log.push_back(std::string("-") + name); };
            if (std::string(name) == "TransitionIn") {
                s.length = 0.5f;
                s.next = "Shown";
            }
            anim->AddState(s);
        }
        // Both ends must already exist as states, since an unknown one is refused with a warning.
        // Transitions therefore come after the loop.
        anim->AddTransition("Idle", "TransitionIn", "TransitionIn");
        // An empty source name matches whatever state is current.
        anim->AddTransition("", "Play", "Play");
    }
    std::string Log() const {
        std::string out;
        for (const auto& l : log) out += (out.empty() ? "" : " ") + l;
        return out;
    }
    Engine engine;
    Animator* anim = nullptr;
    std::vector<std::string> log;
};

TEST_F(AnimatorFixture, TriggersMoveStatesAndTimedStatesMoveOnByThemselves) {
    engine.RunFrames(1);
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->SetTrigger("TransitionIn");
    engine.RunFrames(1);
    EXPECT_TRUE(anim->IsInState("TransitionIn"));
    EXPECT_FALSE(anim->IsTriggerSet("TransitionIn"));  // consumed
    // 0.45 s stays short of the 0.5 s length; the next 0.1 s brings the total to 0.55 s and moves
    // the state on to Shown.
    engine.RunSeconds(0.45f);
    EXPECT_TRUE(anim->IsInState("TransitionIn"));
    engine.RunSeconds(0.1f);
    EXPECT_TRUE(anim->IsInState("Shown"));
    EXPECT_EQ(Log(), "+Idle -Idle +TransitionIn -TransitionIn +Shown");
}

TEST_F(AnimatorFixture, UnmatchedTriggersWaitAndAnyStateTransitionsApplyEverywhere) {
    engine.RunFrames(1);
    anim->Play("Shown");
    anim->SetTrigger("TransitionIn");  // no transition from Shown: stays set
    engine.RunFrames(3);
    EXPECT_TRUE(anim->IsInState("Shown"));
    EXPECT_TRUE(anim->IsTriggerSet("TransitionIn"));
    // Left pending, this trigger would fire as soon as Idle is current again and hide whether the
    // one set at time scale 0 works.
    anim->ResetTrigger("TransitionIn");
    // Shown has no transition of its own for this trigger, so only the one with the empty source
    // can match.
    anim->SetTrigger("Play");
    engine.RunFrames(1);
    EXPECT_TRUE(anim->IsInState("Play"));
    // A trigger set while paused (time scale 0) still applies: transitions need no time.
    Time::SetTimeScale(0.0f);
    anim->Play("Idle");
    anim->SetTrigger("TransitionIn");
    engine.RunFrames(1);
    EXPECT_TRUE(anim->IsInState("TransitionIn"));
    engine.RunSeconds(2.0f);
    EXPECT_TRUE(anim->IsInState("TransitionIn"));  // its timed exit waits for scaled time
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    engine.RunSeconds(0.6f);
    EXPECT_TRUE(anim->IsInState("Shown"));
}

TEST_F(AnimatorFixture, DeactivationResetsToTheDefaultStateWithoutCallbacks) {
    engine.RunFrames(1);
    anim->Play("Shown");
    anim->SetTrigger("Play");
    // Dropping the entries so far leaves only what deactivation and the restart add.
    log.clear();
    anim->gameObject().SetActive(false);
    EXPECT_EQ(anim->currentState(), "");
    engine.RunFrames(1);
    anim->gameObject().SetActive(true);
    engine.RunFrames(1);
    EXPECT_TRUE(anim->IsInState("Idle"));
    // Had the trigger survived, the any-state transition would have led to Play instead of Idle.
    EXPECT_FALSE(anim->IsTriggerSet("Play"));
    EXPECT_EQ(Log(), "+Idle");
}

TEST_F(AnimatorFixture, BadNamesAreRefusedWithAWarning) {
    LogCapture capture;
    anim->Play("Missing");
    anim->AddTransition("Nowhere", "x", "Idle");
    anim->AddState(AnimatorState{"Idle", {}, {}, {}, 0, ""});
    EXPECT_TRUE(capture.Contains("no state \"Missing\""));
    EXPECT_TRUE(capture.Contains("unknown state"));
    EXPECT_TRUE(capture.Contains("added twice"));
    engine.RunFrames(1);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorFixture, UpdateCallbackSeesNormalisedTime) {
    std::vector<float> seen;
    AnimatorState pulse;
    pulse.name = "Pulse";
    pulse.length = 1.0f;
    pulse.onUpdate = [&seen](float t) { seen.push_back(t); };
    anim->AddState(pulse);
    anim->Play("Pulse");
    // Steps of 0.25 s over a length of 1 s give 0.25, 0.5, 0.75 and 1.0, then 1.0 again for the
    // remaining time.
    engine.RunSeconds(1.5f, 0.25f);
    // Fatal on purpose: indexing an empty vector below would be undefined.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 0.25f);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);  // clamped, and it stays without a next state
    EXPECT_TRUE(anim->IsInState("Pulse"));
}

}  // namespace
