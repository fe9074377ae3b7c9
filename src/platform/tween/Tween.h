#pragma once
// Tweens drive a value from a start to an end over time along an easing curve; sequences
// put tweens, intervals and callbacks on one timeline. The TweenManager module advances
// every playing tween once a frame, after delayed calls and routines (Engine.h).
//
// What the facility guarantees, and what it leaves to its caller:
//  - Default easing: a tween that names none uses Ease::OutQuad. Sequences run their own
//    timeline linearly (their children carry the easing); shakes are linear too.
//  - A tween starts on its first update after its delay: that is when it reads its start
//    values (so a tween appended to a sequence reads them when the sequence reaches it),
//    and when OnStart runs. Scaled tweens advance by scaled frame time times their own
//    time scale, so a time scale of 0 holds them; unscaled ones go on.
//  - A tween with a target (every shortcut in Tweens.h sets one; SetTarget for generic
//    ones) is killed, without callbacks reaching the target, once the target is
//    destroyed. Generic tweens that capture scene objects should name one.
//  - A killed tween never calls back again. Creating or killing tweens from any callback
//    is safe; a tween created during the update is first advanced next frame.
//  - Everything here is main-thread only and deterministic: same inputs, same frames.
//
// Tween and Sequence are handles: cheap to copy, empty by default, and every operation on
// an empty or killed handle does nothing.
#include <functional>
#include <memory>
#include <string>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenCallback.h"

class Object;
class Sequence;

enum class LoopType {
    Restart,      // each loop starts again from the start values
    Yoyo,         // every second loop runs backwards
    Incremental,  // each loop continues from where the last one ended (value tweens)
};

namespace tween_detail {
class Core;
class SequenceCore;
}  // namespace tween_detail

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<tween_detail::Core> core) : core_(std::move(core)) {}

    // --- settings (chainable) ---
    Tween& SetEase(Ease ease);
    // By content-file name; an unknown name logs a warning and keeps the current easing.
    Tween& SetEase(const std::string& easeName);
    Tween& SetDelay(float seconds);
    // loops = -1 runs forever; 0 is read as 1. Inside a sequence endless loops count as one.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value read when the tween starts.
    Tween& SetRelative(bool relative = true);
    // Turns the tween around: the target jumps to the given value now and tweens back to
    // the value it had (with SetRelative first: to current + given).
    Tween& From();
    Tween& SetUnscaled(bool unscaled = true);
    Tween& SetTimeScale(float scale);  // per tween; negative reads as 0
    // Default true: a completed tween is killed. False keeps it for Restart.
    Tween& SetAutoKill(bool autoKill);
    Tween& SetId(std::string id);
    // Look-up key for Tweens::Kill(target) and the object whose destruction kills the tween.
    Tween& SetTarget(const Object* target);
    // Paths only: turn the target along the path, facing the point `lookAhead` (a fraction
    // of the path, 0..1) ahead of it; 0 faces along the curve itself.
    Tween& SetLookAhead(float lookAhead);

    // Callbacks take any callable (a lambda, a std::function, nullptr to clear); it is kept
    // in the tween pool, so a capture of a few handles or values allocates nothing.
    template <class F>
    Tween& OnStart(F&& fn) {
        return SetCallback(CallbackSlot::Start, tween_detail::Callback(std::forward<F>(fn)));
    }
    template <class F>
    Tween& OnUpdate(F&& fn) {
        return SetCallback(CallbackSlot::Update, tween_detail::Callback(std::forward<F>(fn)));
    }
    template <class F>
    Tween& OnStepComplete(F&& fn) {  // end of every loop
        return SetCallback(CallbackSlot::StepComplete, tween_detail::Callback(std::forward<F>(fn)));
    }
    template <class F>
    Tween& OnComplete(F&& fn) {
        return SetCallback(CallbackSlot::Complete, tween_detail::Callback(std::forward<F>(fn)));
    }
    template <class F>
    Tween& OnKill(F&& fn) {
        return SetCallback(CallbackSlot::Kill, tween_detail::Callback(std::forward<F>(fn)));
    }
    // Paths: the index of the point reached (the start point is 0).
    template <class F>
    Tween& OnWaypointChange(F&& fn) {
        return SetWaypointCallback(tween_detail::IndexCallback(std::forward<F>(fn)));
    }

    // --- control ---
    void Play();
    void Pause();
    void TogglePause();
    void Restart();  // back to the start values (and the delay), playing
    // Jumps to the end (endless loops: the end of the current loop) and completes.
    void Complete();
    void Kill(bool complete = false);

    bool IsActive() const;   // created and not killed
    bool IsPlaying() const;  // active, not paused, not complete
    bool IsComplete() const;
    float timeScale() const;
    const std::string& id() const;
    // One loop, or (includeLoops) delay excluded, all loops; endless loops give infinity.
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;  // after the delay
    int CompletedLoops() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const { return core_ == o.core_; }

    const std::shared_ptr<tween_detail::Core>& core() const { return core_; }

protected:
    enum class CallbackSlot { Start, Update, StepComplete, Complete, Kill };
    Tween& SetCallback(CallbackSlot slot, tween_detail::Callback fn);
    Tween& SetWaypointCallback(tween_detail::IndexCallback fn);

    std::shared_ptr<tween_detail::Core> core_;
};

// A timeline of tweens, intervals and callbacks. Build it before it starts playing (the
// frame it is created in, or while paused before its first update); it may loop, nest
// inside another sequence and be tweened like any tween. A tween added to a sequence
// belongs to it from then on: the sequence alone advances it, on the sequence's time (the
// child's own time scale, unscaled flag and pause are not consulted). Tweens::Kill(target)
// finds top-level tweens only: give a sequence a target to find it that way.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<tween_detail::SequenceCore> core);

    Sequence& Append(const Tween& tween);  // at the current end
    Sequence& Join(const Tween& tween);    // alongside the last one added
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // Any callable, kept in the tween pool as the other callbacks are.
    template <class F>
    Sequence& AppendCallback(F&& fn) {
        return AddCallback(true, 0.0f, tween_detail::Callback(std::forward<F>(fn)));
    }
    template <class F>
    Sequence& InsertCallback(float atSeconds, F&& fn) {
        return AddCallback(false, atSeconds, tween_detail::Callback(std::forward<F>(fn)));
    }

private:
    Sequence& AddCallback(bool atEnd, float atSeconds, tween_detail::Callback fn);
    tween_detail::SequenceCore* seq() const;
};
