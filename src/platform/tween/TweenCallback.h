#pragma once
// The callbacks a tween keeps (OnComplete and the rest): any callable, stored in the tween
// pool (TweenPool.h) instead of std::function's heap block, so a lambda with a handle or a
// few values in its capture costs no allocation once the pool is warm. Move-only; an empty
// one (default, nullptr, an empty std::function) calls nothing and reads as false.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/tween/TweenPool.h"

namespace tween_detail {

template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};

template <class Sig>
class PooledFunction;

template <class R, class... A>
class PooledFunction<R(A...)> {
public:
    PooledFunction() = default;
    PooledFunction(std::nullptr_t) {}  // NOLINT: as std::function takes nullptr
    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, PooledFunction> && std::is_invocable_r_v<R, D&, A...>>>
    PooledFunction(F&& f) {  // NOLINT: converts from any callable, as std::function does
        if constexpr (IsStdFunction<D>::value || std::is_pointer_v<D>) {
            if (!f) return;
        }
        target_ = new (PoolAllocate(sizeof(D))) D(std::forward<F>(f));
        ops_ = &kOps<D>;
    }
    PooledFunction(PooledFunction&& o) noexcept : target_(o.target_), ops_(o.ops_) {
        o.target_ = nullptr;
        o.ops_ = nullptr;
    }
    PooledFunction& operator=(PooledFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            target_ = o.target_;
            ops_ = o.ops_;
            o.target_ = nullptr;
            o.ops_ = nullptr;
        }
        return *this;
    }
    PooledFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    PooledFunction(const PooledFunction&) = delete;
    PooledFunction& operator=(const PooledFunction&) = delete;
    ~PooledFunction() { Reset(); }

    explicit operator bool() const { return target_ != nullptr; }
    R operator()(A... args) const { return ops_->call(target_, std::forward<A>(args)...); }

private:
    struct Ops {
        R (*call)(void*, A&&...);
        void (*destroy)(void*) noexcept;
        std::size_t size;
    };
    template <class D>
    static R Call(void* t, A&&... args) {
        return std::invoke(*static_cast<D*>(t), std::forward<A>(args)...);
    }
    template <class D>
    static void Destroy(void* t) noexcept {
        static_cast<D*>(t)->~D();
    }
    template <class D>
    static constexpr Ops kOps{&Call<D>, &Destroy<D>, sizeof(D)};

    void Reset() noexcept {
        if (!target_) return;
        void* t = target_;
        const Ops* ops = ops_;
        target_ = nullptr;
        ops_ = nullptr;
        ops->destroy(t);
        PoolFree(t, ops->size);
    }

    void* target_ = nullptr;
    const Ops* ops_ = nullptr;
};

using Callback = PooledFunction<void()>;
using IndexCallback = PooledFunction<void(int)>;

}  // namespace tween_detail
