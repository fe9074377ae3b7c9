#pragma once
// A non-owning reference to an Object that knows whether its target still lives.
// Get() returns nullptr once the target is destroyed; comparisons use identity.
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/Object.h"

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : ptr_(p), life_(p ? p->Life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : ptr_(o.Unchecked()), life_(o.Token()) {}

    T* Get() const { return (life_ && life_->target) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "handle to a destroyed object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    // True when the handle was set at some point, alive or not.
    bool WasSet() const { return life_ != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    template <class U>
    bool operator==(const Handle<U>& o) const {
        return Get() == o.Get();
    }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    T* Unchecked() const { return ptr_; }
    const std::shared_ptr<LifeToken>& Token() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

template <class T>
bool IsNullOrDead(const Handle<T>& h) {
    return !h;
}
