/*
 * Builds tweens that drive a value through a getter and a setter, or turn a transform, and hands
 * them over to run. Value tweens go through MakeValue and rotations through MakeTransformTween;
 * both set the duration and target before registering. Transforms are held by plain pointer, so
 * the target is what lets the manager stop a tween whose transform was destroyed. The calls by
 * target or id only forward to the current engine's TweenManager.
 */
#include "platform/tween/Tweens.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenManager.h"

using namespace tween_detail;

namespace {

// Looked up on each call rather than cached, so it follows whichever engine is current.
TweenManager& Manager() {
    return Engine::Current().Module<TweenManager>();
}

// Zero, negative and NaN durations all become 0, since none of them passes the comparison.
double Length(float duration) {
    return duration > 0.0f ? duration : 0.0;
}

// A null target leaves the tween without one: it is then not checked for a destroyed object, and
// its functions must stay valid by other means.
template <class T, class G, class S>
Tween MakeValue(G get, S set, T end, float duration, const Object* target) {
    auto core = NewCore<ValueCore<T>>(std::move(get), std::move(set), end);
    core->duration = Length(duration);
    if (target) SetTargetOf(*core, target);
    return Register(std::move(core));
}

// Rotation to an end rotation by spherical interpolation, world or local.
class RotateToCore : public Core {
public:
    // The end is normalized because the dot product and the interpolation below expect unit
    // quaternions.
    RotateToCore(Transform& t, Quat end, bool local) : t_(&t), end_(glm::normalize(end)), local_(local) {}

protected:
    void Capture() override {
        start_ = local_ ? t_->localRotation() : t_->rotation();
        // With the offset on the right, a relative rotation turns about the object's own axes at
        // the start.
        if (relative) end_ = start_ * end_;
        // q and -q are the same rotation, but interpolating towards the one with a negative dot
        // product takes the long arc. A turn of 270 degrees therefore runs as 90 degrees the other
        // way.
        if (glm::dot(start_, end_) < 0.0f) end_ = -end_;  // the short way round
    }
    void Render(double t, int loop) override {
        float e = Eased(t);
        // Each finished loop adds one whole turn amount: a quarter of the way through loop 2, e is
        // 2.25.
        if (loopType == LoopType::Incremental && loop > 0) e += static_cast<float>(loop);
        Quat q = e >= 0.0f && e <= 1.0f ? Mathf::Slerp(start_, end_, e) : Extrapolate(e);
        if (local_)
            t_->SetLocalRotation(q);
        else
            t_->SetRotation(q);
    }

private:
    // Overshooting curves (back, elastic) and incremental loops go past the end.
    Quat Extrapolate(float e) const {
        // The rotation from start to end, as one angle about one axis, can be scaled freely: a 90
        // degree turn at e = 1.1 becomes 99 degrees.
        const Quat delta = end_ * glm::inverse(start_);
        const float angle = Mathf::QuatAngle(delta);
        // A turn this small has no well-defined axis, so any unit vector will do.
        const Vec3 axis = angle > 1e-6f ? Mathf::QuatAxis(delta) : Vec3(0, 1, 0);
        return glm::normalize(Mathf::AngleAxis(angle * e, axis) * start_);
    }
    Transform* t_;
    Quat start_{1, 0, 0, 0}, end_;
    bool local_;
};

// Rotation by an Euler amount, applied on the object's own axes or the world's.
class RotateByCore : public Core {
public:
    RotateByCore(Transform& t, Vec3 amount, Space axes) : t_(&t), amount_(amount), axes_(axes) {}

protected:
    // Reads the same space that Render writes: local for the object's own axes, world otherwise.
    void Capture() override { start_ = axes_ == Space::Self ? t_->localRotation() : t_->rotation(); }
    void Render(double t, int loop) override {
        float e = Eased(t);
        if (loopType == LoopType::Incremental && loop > 0) e += static_cast<float>(loop);
        // The Euler amount is scaled before it becomes a quaternion, which keeps full turns: 720
        // degrees at e = 0.5 gives one whole turn, where a quaternion end would show no motion at
        // all.
        const Quat r = QuatFromEuler(amount_ * e);
        // The side of the product chooses the axes: on the right the turn is about the object's
        // own, on the left about the world's.
        if (axes_ == Space::Self)
            t_->SetLocalRotation(glm::normalize(start_ * r));
        else
            t_->SetRotation(glm::normalize(r * start_));
    }

private:
    Transform* t_;
    Vec3 amount_;
    Space axes_;
    Quat start_{1, 0, 0, 0};
};

// Counterpart of MakeValue for cores that hold the transform themselves; it is passed first,
// followed by the remaining arguments.
template <class C, class... A>
Tween MakeTransformTween(Transform& t, float duration, A&&... args) {
    auto core = NewCore<C>(t, std::forward<A>(args)...);
    core->duration = Length(duration);
    SetTargetOf(*core, &t);
    return Register(std::move(core));
}

// axis is an index into the vector, 0 to 2 for x, y and z, and is not checked.
Tween Axis(Transform& t, float end, float duration, int axis, bool local) {
    Transform* p = &t;
    return MakeValue<float>([p, axis, local] { return (local ? p->localPosition() : p->position())[axis]; },
                            [p, axis, local](float v) {
                                // The position is read afresh on each write and only one component
                                // replaced, so tweens on other axes of the same transform can run
                                // at the same time.
                                Vec3 pos = local ? p->localPosition() : p->position();
                                pos[axis] = v;
                                if (local)
                                    p->SetLocalPosition(pos);
                                else
                                    p->SetPosition(pos);
                            },
                            end, duration, &t);
}

// Works like Axis, on the local scale: the other two components keep their current values.
Tween ScaleAxis(Transform& t, float end, float duration, int axis) {
    Transform* p = &t;
    return MakeValue<float>([p, axis] { return p->localScale()[axis]; },
                            [p, axis](float v) {
                                Vec3 s = p->localScale();
                                s[axis] = v;
                                p->SetLocalScale(s);
                            },
                            end, duration, &t);
}

}  // namespace

namespace Tweens {

// This and the other To overloads set no target, so calls by target do not find the tween through
// the object it changes. What the functions capture must outlive it, or the tween must be killed
// first.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return MakeValue<float>(std::move(get), std::move(set), end, duration, nullptr);
}
Tween To(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
    return MakeValue<int>(std::move(get), std::move(set), end, duration, nullptr);
}
Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
    return MakeValue<Vec2>(std::move(get), std::move(set), end, duration, nullptr);
}
Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    return MakeValue<Vec3>(std::move(get), std::move(set), end, duration, nullptr);
}
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return MakeValue<Color>(std::move(get), std::move(set), end, duration, nullptr);
}

Tween TimeScale(const Tween& tween, float end, float duration) {
    // The driven tween is held by value: setting the scale of a killed one does nothing.
    // Straight into the core (no std::function on the way), so it stays in the tween pool.
    Tween driven = tween;
    // The getter and the setter each hold their own copy of the handle. The setter is mutable
    // because it calls SetTimeScale on its copy.
    return MakeValue<float>([driven] { return driven.timeScale(); },
                            [driven](float v) mutable { driven.SetTimeScale(v); }, end, duration, nullptr);
}

Sequence NewSequence() {
    auto core = NewCore<SequenceCore>();
    // Added before the move below, which leaves core empty.
    Manager().Add(core);
    return Sequence(std::move(core));
}

// No target is set, so killing an object's tweens does not cancel a delay whose callback uses that
// object; keep the returned handle for that.
Tween Delay(float seconds, std::function<void()> onComplete) {
    auto core = NewCore<EmptyCore>();
    core->duration = Length(seconds);
    core->ease = Ease::Linear;
    Tween t = Register(std::move(core));
    t.OnComplete(std::move(onComplete));
    return t;
}

Tween Move(Transform& t, Vec3 end, float duration) {
    // The lambdas copy this pointer instead of capturing the reference parameter. Passing &t as
    // target as well ties the tween to the transform's life.
    Transform* p = &t;
    return MakeValue<Vec3>([p] { return p->position(); }, [p](Vec3 v) { p->SetPosition(v); }, end, duration,
                           &t);
}
Tween MoveX(Transform& t, float end, float duration) {
    return Axis(t, end, duration, 0, false);
}
Tween MoveY(Transform& t, float end, float duration) {
    return Axis(t, end, duration, 1, false);
}
Tween MoveZ(Transform& t, float end, float duration) {
    return Axis(t, end, duration, 2, false);
}
// Works in the parent's space, so the transform still follows a moving parent while the tween
// runs.
Tween LocalMove(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    return MakeValue<Vec3>([p] { return p->localPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); }, end,
                           duration, &t);
}
Tween LocalMoveX(Transform& t, float end, float duration) {
    return Axis(t, end, duration, 0, true);
}
Tween LocalMoveY(Transform& t, float end, float duration) {
    return Axis(t, end, duration, 1, true);
}
Tween LocalMoveZ(Transform& t, float end, float duration) {
    return Axis(t, end, duration, 2, true);
}

// The angles become a single end rotation, so the turn takes the short way and whole turns are
// lost: 360 degrees about one axis ends where 0 does. RotateBy keeps them.
Tween Rotate(Transform& t, Vec3 eulerDegrees, float duration) {
    return MakeTransformTween<RotateToCore>(t, duration, QuatFromEuler(eulerDegrees), false);
}
Tween Rotate(Transform& t, Quat end, float duration) {
    return MakeTransformTween<RotateToCore>(t, duration, end, false);
}
Tween LocalRotate(Transform& t, Vec3 eulerDegrees, float duration) {
    return MakeTransformTween<RotateToCore>(t, duration, QuatFromEuler(eulerDegrees), true);
}
Tween LocalRotate(Transform& t, Quat end, float duration) {
    return MakeTransformTween<RotateToCore>(t, duration, end, true);
}
// eulerDegrees is an amount to turn by, not an end, and may exceed a full turn.
Tween RotateBy(Transform& t, Vec3 eulerDegrees, float duration, Space axes) {
    return MakeTransformTween<RotateByCore>(t, duration, eulerDegrees, axes);
}

Tween Scale(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    return MakeValue<Vec3>([p] { return p->localScale(); }, [p](Vec3 v) { p->SetLocalScale(v); }, end,
                           duration, &t);
}
Tween Scale(Transform& t, float uniform, float duration) {
    return Scale(t, Vec3(uniform), duration);
}
Tween ScaleX(Transform& t, float end, float duration) {
    return ScaleAxis(t, end, duration, 0);
}
Tween ScaleY(Transform& t, float end, float duration) {
    return ScaleAxis(t, end, duration, 1);
}
Tween ScaleZ(Transform& t, float end, float duration) {
    return ScaleAxis(t, end, duration, 2);
}

// The pointer's static type picks the overload: an object passed as const void* goes to the
// manager's general version instead.
int Kill(const Object* target, bool complete) {
    return Manager().Kill(target, complete);
}
int Complete(const Object* target) {
    return Manager().Complete(target);
}
int Pause(const Object* target) {
    return Manager().Pause(target);
}
int Play(const Object* target) {
    return Manager().Play(target);
}
bool IsTweening(const Object* target) {
    return Manager().IsTweening(target);
}
int Kill(const void* target, bool complete) {
    return Manager().Kill(target, complete);
}
int KillById(const std::string& id, bool complete) {
    return Manager().KillById(id, complete);
}
int KillAll(bool complete) {
    return Manager().KillAll(complete);
}
int Complete(const void* target) {
    return Manager().Complete(target);
}
int Pause(const void* target) {
    return Manager().Pause(target);
}
int Play(const void* target) {
    return Manager().Play(target);
}
bool IsTweening(const void* target) {
    return Manager().IsTweening(target);
}
size_t PlayingCount() {
    return Manager().PlayingCount();
}

}  // namespace Tweens
