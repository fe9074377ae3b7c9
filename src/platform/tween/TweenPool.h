#pragma once
// The object pool the tween cores (and a sequence's list of steps, a shake's keys) live in:
// freed blocks go back to a free list of their size class and the next tween of that size
// takes one; a class with none free cuts a new block from a large arena made ahead, so
// creating a tween in play allocates nothing from the heap until the arena is used up.
// The pool never gives memory back; it holds at most what the most tweens alive at once
// needed. Main thread only, like the rest of the facility.
//
// Cores are made with NewCore<C>(args...): the shared control block and the core share one
// pooled block (std::allocate_shared), so Tween handles stay plain std::shared_ptr.
#include <cstddef>
#include <memory>
#include <utility>

namespace tween_detail {

// Blocks of up to kPooledBytes come from the pool; larger ones from operator new. Big
// enough for the longest shake track the game plays (a 2 s shake of 200 keys a second).
constexpr std::size_t kPooledBytes = 8192;
void* PoolAllocate(std::size_t bytes);
void PoolFree(void* block, std::size_t bytes) noexcept;

template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

template <class C, class... A>
std::shared_ptr<C> NewCore(A&&... args) {
    return std::allocate_shared<C>(PoolAllocator<C>{}, std::forward<A>(args)...);
}

}  // namespace tween_detail
