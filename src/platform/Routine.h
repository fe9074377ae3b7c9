#pragma once
// A waiting routine: an ordered chain of steps (wait scaled seconds, wait real seconds,
// wait until, do), owned by a component and run by the scheduler after Update.
// Steps before the first wait run at once when the routine is started.
//
// The steps and their callables live in the tween pool (platform/tween/TweenPool.h), so a
// routine built in play (a boss wave's entry, a banner's wait) allocates nothing from the
// heap once the pool is warm. A routine is moved, not copied.
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/tween/TweenCallback.h"

using RoutineId = uint64_t;

class Routine {
public:
    enum class StepKind { WaitScaled, WaitRealtime, WaitUntil, WaitFrame, Do, Loop };
    struct Step {
        StepKind kind;
        float seconds = 0.0f;
        tween_detail::PooledFunction<float()> secondsFn;  // when set, read when the wait begins
        tween_detail::PooledFunction<bool()> predicate;
        tween_detail::PooledFunction<void()> action;
    };

    // Each step returns the routine, as an lvalue or (on a temporary) an rvalue, so that
    // `StartRoutine(Routine().Wait(1).Do(...))` moves the chain into the scheduler.
    Routine& Wait(float seconds) & { return Add(StepKind::WaitScaled, seconds); }
    Routine&& Wait(float seconds) && { return std::move(Wait(seconds)); }
    // Seconds read from `seconds()` when the wait begins.
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<float, F&>>>
    Routine& Wait(F&& seconds) & {
        Add(StepKind::WaitScaled, 0.0f).steps_.back().secondsFn = std::forward<F>(seconds);
        return *this;
    }
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<float, F&>>>
    Routine&& Wait(F&& seconds) && {
        return std::move(Wait(std::forward<F>(seconds)));
    }
    Routine& WaitRealtime(float seconds) & { return Add(StepKind::WaitRealtime, seconds); }
    Routine&& WaitRealtime(float seconds) && { return std::move(WaitRealtime(seconds)); }
    template <class F>
    Routine& WaitUntil(F&& predicate) & {
        Add(StepKind::WaitUntil, 0.0f).steps_.back().predicate = std::forward<F>(predicate);
        return *this;
    }
    template <class F>
    Routine&& WaitUntil(F&& predicate) && {
        return std::move(WaitUntil(std::forward<F>(predicate)));
    }
    template <class F>
    Routine& WaitWhile(F&& predicate) & {
        return WaitUntil([p = std::forward<F>(predicate)]() mutable { return !p(); });
    }
    template <class F>
    Routine&& WaitWhile(F&& predicate) && {
        return std::move(WaitWhile(std::forward<F>(predicate)));
    }
    Routine& WaitFrame() & { return Add(StepKind::WaitFrame, 0.0f); }
    Routine&& WaitFrame() && { return std::move(WaitFrame()); }
    template <class F>
    Routine& Do(F&& action) & {
        Add(StepKind::Do, 0.0f).steps_.back().action = std::forward<F>(action);
        return *this;
    }
    template <class F>
    Routine&& Do(F&& action) && {
        return std::move(Do(std::forward<F>(action)));
    }
    // Go back to the first step: for routines that run until stopped.
    Routine& Loop() & { return Add(StepKind::Loop, 0.0f); }
    Routine&& Loop() && { return std::move(Loop()); }

    using Steps = std::vector<Step, tween_detail::PoolAllocator<Step>>;
    const Steps& steps() const { return steps_; }
    bool empty() const { return steps_.empty(); }

private:
    Routine& Add(StepKind kind, float seconds) {
        Step& s = steps_.emplace_back();
        s.kind = kind;
        s.seconds = seconds;
        return *this;
    }

    Steps steps_;
};
