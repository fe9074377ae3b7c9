#pragma once
// Component: the unit of behaviour attached to a GameObject (the Component pattern).
//
// Lifecycle, relied on by every game Part:
//  - Awake: once, when the object is first active in hierarchy (an object created inactive
//    wakes on its first activation). Objects built by a template or the scene builder wake
//    only after the whole hierarchy is built, in creation order.
//  - OnEnable: right after Awake, and each time the component becomes enabled while its
//    object is active in hierarchy. OnDisable is its mirror.
//  - Start: once, before the component's first per-frame update.
//  - Update and LateUpdate every frame whatever the time scale; FixedUpdate per fixed step.
//  - Destroy takes effect at the end of the frame: OnDisable (if enabled), then OnDestroy.
//    A component whose destruction is pending gets no further Awake/OnEnable/Start/Update.
//  - Application focus/pause/quit reach every live, awoken component.
//
// Delayed calls (Invoke…) keep running while the component is disabled or its object is
// inactive; they end when cancelled or when the component is destroyed. Routines stop when
// the object is deactivated or destroyed (not when only the component is disabled).
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Handle.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/tween/TweenCallback.h"

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in hierarchy (and woken).
    bool isActiveAndEnabled() const { return inDispatch_; }
    // True once Destroy was asked for this component or its object.
    bool IsDestroyPending() const { return destroyRequested_ || *objectDestroyRequested_; }

    // --- hooks ---
    // Once, when the template or scene build that made it is complete (its settings are
    // in), before anything of it wakes and whether it is active or not: for buffers sized
    // by those settings, made ahead rather than on first use. Not called for components
    // added outside a build.
    virtual void OnBuilt() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // --- named delayed calls, on scaled time unless the name says otherwise ---
    // Any callable; it is kept in a pool, so a call with a small capture allocates nothing.
    using DelayedCall = tween_detail::Callback;
    void Invoke(std::string_view name, float delay, DelayedCall fn);
    void InvokeRepeating(std::string_view name, float delay, float rate, DelayedCall fn);
    void InvokeUnscaled(std::string_view name, float delay, DelayedCall fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // --- waiting routines; refused (0 returned, warning logged) on an inactive object ---
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // --- look-ups on this component's object ---
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Which of Update, LateUpdate and FixedUpdate a component of type T has of its own (or
    // from a base between it and Component). The frame loop calls only those: most
    // components have none, and a call through the vtable is not free (in the browser less
    // so than natively). Read from the declared types, so it needs no call and no guess: a
    // hook that cannot be seen from here (not public, overloaded) counts as its own.
    enum FrameCall : unsigned char { kCallsUpdate = 1, kCallsLateUpdate = 2, kCallsFixedUpdate = 4, kCallsAll = 7 };
    template <class T>
    static constexpr unsigned char FrameCallsOf() {
        return (InheritsUpdate<T> ? 0 : kCallsUpdate) | (InheritsLateUpdate<T> ? 0 : kCallsLateUpdate) |
               (InheritsFixedUpdate<T> ? 0 : kCallsFixedUpdate);
    }

private:
    using Hook = void (Component::*)();
    template <class T>
    static constexpr bool InheritsUpdate = requires { requires std::is_same_v<decltype(&T::Update), Hook>; };
    template <class T>
    static constexpr bool InheritsLateUpdate =
        requires { requires std::is_same_v<decltype(&T::LateUpdate), Hook>; };
    template <class T>
    static constexpr bool InheritsFixedUpdate =
        requires { requires std::is_same_v<decltype(&T::FixedUpdate), Hook>; };

    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    // The object's own destroy flag (set when attached), so the check above needs no call:
    // the frame loop and the contact pass ask it of every component.
    static constexpr bool kNotPending = false;
    const bool* objectDestroyRequested_ = &kNotPending;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool inDispatch_ = false;
    bool destroyRequested_ = false;
    unsigned char frameCalls_ = kCallsAll;  // set from the type by GameObject::AddComponent
    int hookSlot_[3] = {-1, -1, -1};        // where it sits in the scene's walk of each hook
};
