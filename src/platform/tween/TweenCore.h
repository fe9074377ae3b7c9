#pragma once
// The inside of a tween: timing (delay, loops, callbacks) in Core, what is animated in its
// subclasses. Tween.h is the public face; shortcut and path code builds on these.
//
// A core's position runs from 0 to delay + duration × loops. Goto moves it there from
// wherever it was, starting the tween, firing step, update and completion callbacks it
// passes on the way (forward only) and rendering the value at the new position. Sequences
// drive their children with Goto on the child's own time.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPool.h"

namespace tween_detail {

class Core : public std::enable_shared_from_this<Core> {
public:
    Core() = default;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;
    virtual ~Core() { Unlist(); }

    // The fields the frame's update reads of every tween come first, next to each other
    // (the module walks hundreds of tweens a frame, one cache line each at best).
    // --- state ---
    bool playing = true;
    bool killed = false;
    bool complete = false;
    bool started = false;  // start values read, OnStart fired
    bool inSequence = false;
    bool needsRender = false;  // rewound: render again even at an unchanged position
    double position = 0.0;
    int completedLoops = 0;

    // --- settings ---
    Ease ease = Ease::OutQuad;
    double delay = 0.0;
    double duration = 0.0;  // one loop
    int loops = 1;          // -1: endless
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool unscaled = false;
    float timeScale = 1.0f;
    bool autoKill = true;
    std::shared_ptr<LifeToken> targetLife;
    const void* targetKey = nullptr;
    const void* ownerKey = nullptr;  // the game object of a transform or component target
    uint64_t serial = 0;             // creation order (Register), the manager's list order

    // The index by target: a top-level tween with a target sits on its target's list and,
    // for a transform or component target, on its game object's list (Object::tweenHeads).
    struct Link {
        const Object* list = nullptr;  // whose list this is on (null: on none)
        Core* prev = nullptr;
        Core* next = nullptr;
    };
    Link byTarget, byOwner;
    void ListUnder(const Object* target, const Object* owner);
    void Unlist();

    std::string id;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
    IndexCallback onWaypoint;

    bool Endless() const { return loops < 0; }
    double FullDuration() const {
        return Endless() ? std::numeric_limits<double>::infinity() : delay + duration * loops;
    }
    // A tween still on its target's list has a live target (a dying object takes its
    // tweens off its lists), so only unlisted ones need to read the life token.
    bool TargetDead() const { return targetLife && !byTarget.list && !targetLife->target; }

    void Goto(double target);
    // The tween module's advance of a top-level tween each frame: Goto, unless the kind
    // keeps a clock of its own beside the timeline (it then moves both).
    virtual void Step(double target) { Goto(target); }
    void CompleteNow();
    void KillNow(bool completeFirst);
    // Back to position 0 with the start values rendered (if it had started).
    void Rewind();
    // Drops callbacks (and children) so that captured handles cannot keep each other
    // alive; only outside any of this tween's callbacks.
    virtual void ReleaseCallbacks();

    // Turns the tween around (Tween::From); value tweens only, false for the others.
    virtual bool MakeFrom() { return false; }
    // Path tweens: orientation along the path; false for every other kind.
    virtual bool SetLookAhead(float /*lookAhead*/) { return false; }
    virtual bool IsSequence() const { return false; }

protected:
    // Reads the start values; runs once, at the first update past the delay.
    virtual void Capture() {}
    // Sets the animated value for time t (0..duration, already mirrored on backward yoyo
    // loops) within loop `loop`.
    virtual void Render(double t, int loop) = 0;
    // A new loop begins (restart and incremental loops); sequences rewind their children.
    virtual void BeginLoop(int /*loop*/) {}
    // Restores the start (Rewind).
    virtual void RenderStart() { Render(0.0, 0); }

    float Eased(double t) const {
        return duration > 0.0 ? EaseValue(ease, static_cast<float>(t / duration)) : 1.0f;
    }
    // Calls a callback unless the tween has been killed; false when it is (then stop).
    bool Fire(const Callback& fn) {
        if (killed) return false;
        if (fn) fn();
        return !killed;
    }

private:
    void RenderLoop(int loop, double t);
    int LoopOf(double elapsed) const;
};

// --- value arithmetic shared by the value tweens ---
inline float Add(float a, float b) {
    return a + b;
}
inline Vec2 Add(const Vec2& a, const Vec2& b) {
    return a + b;
}
inline Vec3 Add(const Vec3& a, const Vec3& b) {
    return a + b;
}
inline Color Add(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline float Sub(float a, float b) {
    return a - b;
}
inline Vec2 Sub(const Vec2& a, const Vec2& b) {
    return a - b;
}
inline Vec3 Sub(const Vec3& a, const Vec3& b) {
    return a - b;
}
inline Color Sub(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline float Mul(float a, float k) {
    return a * k;
}
inline Vec2 Mul(const Vec2& a, float k) {
    return a * k;
}
inline Vec3 Mul(const Vec3& a, float k) {
    return a * k;
}
inline Color Mul(const Color& a, float k) {
    return {a.r * k, a.g * k, a.b * k, a.a * k};
}

// A value read through a getter and written through a setter. Integer tweens compute in
// float and round to the nearest integer.
template <class T>
class ValueCore : public Core {
public:
    using Repr = std::conditional_t<std::is_same_v<T, int>, float, T>;
    // The getter and setter are kept in the tween pool, like callbacks: a capture of a few
    // handles or values allocates nothing.
    template <class G, class S>
    ValueCore(G&& get, S&& set, T end)
        : get_(std::forward<G>(get)), set_(std::forward<S>(set)), given_(static_cast<Repr>(end)) {}

    bool MakeFrom() override {
        if (started || !get_) return true;
        const Repr now = static_cast<Repr>(get_());
        start_ = relative ? Add(now, given_) : given_;
        end_ = now;
        relative = false;
        fromSet_ = true;
        Write(start_);
        return true;
    }
    void ReleaseCallbacks() override {
        Core::ReleaseCallbacks();
        get_ = nullptr;
        set_ = nullptr;
    }

protected:
    void Capture() override {
        if (!fromSet_) {
            start_ = static_cast<Repr>(get_());
            end_ = relative ? Add(start_, given_) : given_;
        }
        change_ = Sub(end_, start_);
    }
    void Render(double t, int loop) override {
        Repr v = Add(start_, Mul(change_, Eased(t)));
        if (loopType == LoopType::Incremental && loop > 0) v = Add(v, Mul(change_, static_cast<float>(loop)));
        Write(v);
    }
    void Write(const Repr& v) {
        if constexpr (std::is_same_v<T, int>)
            set_(static_cast<int>(std::lround(v)));
        else
            set_(v);
    }

private:
    PooledFunction<T()> get_;
    PooledFunction<void(T)> set_;
    Repr given_{};
    Repr start_{}, end_{}, change_{};
    bool fromSet_ = false;
};

// A zero-length step of a sequence that runs a function when the sequence reaches it.
class CallbackCore : public Core {
public:
    explicit CallbackCore(Callback fn) : fn_(std::move(fn)) { ease = Ease::Linear; }
    void ReleaseCallbacks() override {
        Core::ReleaseCallbacks();
        fn_ = nullptr;
    }

protected:
    void Render(double, int) override { Fire(fn_); }
    void RenderStart() override {}

private:
    Callback fn_;
};

// Nothing animated: the timeline of a pure delay (an interval as a child of a sequence).
class EmptyCore : public Core {
protected:
    void Render(double, int) override {}
};

class SequenceCore : public Core {
public:
    SequenceCore() { ease = Ease::Linear; }
    struct Item {
        double at;
        std::shared_ptr<Core> core;
    };
    // False (with a warning) if the tween cannot join: empty, killed, already started or
    // sequenced, or this sequence itself.
    bool Add(double at, const std::shared_ptr<Core>& child);
    bool CanChange(const char* what) const;

    double lastAt = 0.0;  // start of the last child added (Join)
    bool IsSequence() const override { return true; }
    void ReleaseCallbacks() override;
    void KillChildren();

    std::vector<Item, PoolAllocator<Item>> items;

protected:
    void Render(double t, int loop) override;
    void BeginLoop(int loop) override;
    void RenderStart() override;

private:
    double time_ = 0.0;  // where the children were last rendered
};

// Adds a fresh core to the running engine's manager and wraps it.
Tween Register(std::shared_ptr<Core> core);
void SetTargetOf(Core& core, const Object* target);

}  // namespace tween_detail
