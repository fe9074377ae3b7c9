/*
 * Forwards a component's requests to the scene and scheduler behind its object. Enabling goes to
 * the Scene, while delayed calls and routines go to the engine's Scheduler. Both are reached
 * through gameObject_, which starts null, so a component must be attached before any of this is
 * called.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a change made before waking or while the object is inactive
    // is kept, though the scene is not told now.
    if (!awoken_ || !gameObject_->activeInHierarchy() || IsDestroyPending()) return;
    Scene& s = gameObject_->scene();
    // inDispatch_ holds what the scene last applied; comparing with it avoids enabling or
    // disabling twice.
    if (enabled && !inDispatch_)
        s.EnableComponent(*this);
    else if (!enabled && inDispatch_)
        s.DisableComponent(*this);
}

static Scheduler& Sched(const Component& c) {
    return c.gameObject().scene().engine().scheduler();
}

void Component::Invoke(std::string_view name, float delay, DelayedCall fn) {
    // The rate of -1 marks a call that does not repeat, and false selects scaled time.
    Sched(*this).Invoke(*this, name, delay, -1.0f, false, std::move(fn));
}
void Component::InvokeRepeating(std::string_view name, float delay, float rate, DelayedCall fn) {
    Sched(*this).Invoke(*this, name, delay, rate, false, std::move(fn));
}
void Component::InvokeUnscaled(std::string_view name, float delay, DelayedCall fn) {
    Sched(*this).Invoke(*this, name, delay, -1.0f, true, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) {
    Sched(*this).CancelInvoke(*this, Scheduler::NameKey(name));
}
void Component::CancelInvoke() {
    Sched(*this).CancelInvoke(*this, Scheduler::kAnyName);
}
bool Component::IsInvoking(std::string_view name) const {
    return Sched(*this).IsInvoking(*this, Scheduler::NameKey(name));
}
bool Component::IsInvoking() const {
    return Sched(*this).IsInvoking(*this, Scheduler::kAnyName);
}

RoutineId Component::StartRoutine(Routine routine) {
    // enabled_ is not asked: a disabled component on an active object can still start a routine.
    if (!gameObject_->activeInHierarchy() || IsDestroyPending()) {
        Debug::LogWarning("Routine not started: object '" + gameObject_->name() + "' is inactive");
        return 0;
    }
    return Sched(*this).StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    Sched(*this).StopRoutine(id);
}
void Component::StopAllRoutines() {
    Sched(*this).StopRoutinesOf(*this);
}
