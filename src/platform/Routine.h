#pragma once
// A waiting routine: an ordered chain of steps (wait scaled seconds, wait real seconds,
// wait until, do), owned by a component and run by the scheduler after Update.
// Steps before the first wait run at once when the routine is started.
#include <cstdint>
#include <functional>
#include <vector>

using RoutineId = uint64_t;

class Routine {
public:
    enum class StepKind { WaitScaled, WaitRealtime, WaitUntil, WaitFrame, Do, Loop };
    struct Step {
        StepKind kind;
        float seconds = 0.0f;
        std::function<float()> secondsFn;  // when set, read when the wait begins
        std::function<bool()> predicate;
        std::function<void()> action;
    };

    Routine& Wait(float seconds);
    Routine& Wait(std::function<float()> seconds);
    Routine& WaitRealtime(float seconds);
    Routine& WaitUntil(std::function<bool()> predicate);
    Routine& WaitWhile(std::function<bool()> predicate);
    Routine& WaitFrame();
    Routine& Do(std::function<void()> action);
    // Go back to the first step: for routines that run until stopped.
    Routine& Loop();

    const std::vector<Step>& steps() const { return steps_; }
    bool empty() const { return steps_.empty(); }

private:
    std::vector<Step> steps_;
};
