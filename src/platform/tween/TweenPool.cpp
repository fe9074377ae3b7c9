#include "platform/tween/TweenPool.h"

#include <new>

namespace tween_detail {

namespace {

constexpr std::size_t kGranule = 16;  // size classes are multiples of this
constexpr std::size_t kClasses = kPooledBytes / kGranule;
// New blocks are cut from arenas of this size. The first is made with the first tween (the
// menu's, before any play), and holds what the busiest scenes have alive at once (the
// crowded field's 730 coin drops take about a third of it), so a tween made in play takes
// a freed block or a piece of the arena, not a call to the heap.
constexpr std::size_t kArenaBytes = 512 * 1024;

struct FreeBlock {
    FreeBlock* next;
};
// Heads of the free lists, one per size class. Blocks stay reachable from here, so leak
// checkers do not count the pool as lost.
FreeBlock* freeLists[kClasses] = {};

// The arena blocks are cut from; each arena starts with a link to the one before, so every
// arena stays reachable too.
struct Arena {
    Arena* previous;
};
constexpr std::size_t kArenaHeader = (sizeof(Arena) + kGranule - 1) / kGranule * kGranule;
Arena* arena = nullptr;
char* arenaNext = nullptr;
std::size_t arenaLeft = 0;

std::size_t ClassOf(std::size_t bytes) {
    return (bytes + kGranule - 1) / kGranule - 1;
}

void* Cut(std::size_t bytes) {
    if (arenaLeft < bytes) {
        // What is left of the last arena is too small for this block: it stays unused.
        auto* fresh = static_cast<Arena*>(::operator new(kArenaBytes));
        fresh->previous = arena;
        arena = fresh;
        arenaNext = reinterpret_cast<char*>(fresh) + kArenaHeader;
        arenaLeft = kArenaBytes - kArenaHeader;
    }
    void* block = arenaNext;
    arenaNext += bytes;
    arenaLeft -= bytes;
    return block;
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
    return Cut((c + 1) * kGranule);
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
