#include "platform/tween/TweenPool.h"

#include <new>

namespace tween_detail {

namespace {

constexpr std::size_t kGranule = 16;  // size classes are multiples of this
constexpr std::size_t kClasses = kPooledBytes / kGranule;

struct FreeBlock {
    FreeBlock* next;
};
// Heads of the free lists, one per size class. Blocks stay reachable from here, so leak
// checkers do not count the pool as lost.
FreeBlock* freeLists[kClasses] = {};

std::size_t ClassOf(std::size_t bytes) {
    return (bytes + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* PoolAllocate(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (bytes > kPooledBytes) return ::operator new(bytes);
    const std::size_t c = ClassOf(bytes);
    if (FreeBlock* b = freeLists[c]) {
        freeLists[c] = b->next;
        return b;
    }
    return ::operator new((c + 1) * kGranule);
}

void PoolFree(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    if (bytes > kPooledBytes) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(bytes);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = freeLists[c];
    freeLists[c] = b;
}

}  // namespace tween_detail
