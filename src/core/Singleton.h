#pragma once
// Scene singletons. The first Singleton<T> created becomes Instance; a later one removes its
// whole scene object. The base does not survive scene loads: subclasses that must say so
// themselves. Subclasses that override Awake call Singleton<T>::Awake() first and stop when
// IsDuplicate() is true.
#include "platform/GameObject.h"

template <class T = void>
class Singleton : public Component {
public:
    static inline Handle<T> Instance;
    static bool instanceExists() { return Instance.IsAlive() && !Instance->IsDestroyPending(); }

    void Awake() override {
        if (instanceExists() && Instance.Get() != static_cast<T*>(this)) {
            duplicate_ = true;
            Destroy(&gameObject());
            return;
        }
        Instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (Instance.Get() == static_cast<T*>(this)) Instance.Reset();
    }

protected:
    bool IsDuplicate() const { return duplicate_; }

private:
    bool duplicate_ = false;
};

// The non-generic singleton component: empty start and per-frame hooks.
template <>
class Singleton<void> : public Component {
public:
    void Start() override {}
    void Update() override {}
};
