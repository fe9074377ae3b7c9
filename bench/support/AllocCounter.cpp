// The replaced global allocation functions behind AllocCounter (see AllocCounter.h).
#include "support/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so the counters already work when another file's static constructor calls
// new before main.
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> bytes{0};
std::atomic<uint64_t> frees{0};
std::atomic<AllocCounter::Tracer> tracer{nullptr};
// One flag per thread, so a tracer running on one thread doesn't hide allocations made by the
// others.
thread_local bool inTracer = false;

void* Allocate(std::size_t size, std::size_t align, bool nothrow, void* caller) {
    // The tracer's own bookkeeping is not what it traces: a traced run counts what an
    // untraced one does.
    if (!inTracer) {
        // Counted once per request, before memory is sought: handler retries add nothing, and a
        // request that fails still counts.
        allocations.fetch_add(1, std::memory_order_relaxed);
        bytes.fetch_add(size, std::memory_order_relaxed);
    }
    // Read once into t, so a SetTracer(nullptr) from another thread between the test and the call
    // can't leave a null pointer to call.
    if (AllocCounter::Tracer t = tracer.load(std::memory_order_relaxed); t && !inTracer) {
        // An allocation inside t comes back into this function; without the flag it would call t
        // again and recurse without end.
        inTracer = true;
        t(size, caller);
        inTracer = false;
    }
    // new must return a non-null pointer even for zero bytes, while malloc(0) may return null and
    // look like a failure. Bytes() has already added the 0 asked for.
    if (size == 0) size = 1;
    for (;;) {
        void* p = nullptr;
        // With a max_align_t alignment of 16, a request for 8 goes to malloc and one for 64 to
        // posix_memalign.
        if (align <= alignof(std::max_align_t)) {
            p = std::malloc(size);
        } else if (::posix_memalign(&p, align, size) != 0) {
            p = nullptr;
        }
        if (p) return p;
        // Fetched again on each round, because a handler may free memory, install another handler,
        // remove itself or throw.
        std::new_handler handler = std::get_new_handler();
        if (!handler) {
            if (nothrow) return nullptr;
            throw std::bad_alloc();
        }
        handler();
    }
}

// Takes blocks from malloc and posix_memalign alike, since free releases both; the delete forms
// can therefore ignore size and alignment.
void Free(void* p) noexcept {
    if (!p) return;
    if (!inTracer) frees.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

// Each operator new hands Allocate its own return address: that is the caller of new, read
// before any tail jump into Allocate could make it disappear from the stack.
#define TF_CALLER __builtin_extract_return_addr(__builtin_return_address(0))

uint64_t AllocCounter::Count() {
    return allocations.load(std::memory_order_relaxed);
}
uint64_t AllocCounter::Bytes() {
    return bytes.load(std::memory_order_relaxed);
}
void AllocCounter::SetTracer(Tracer t) {
    tracer.store(t, std::memory_order_relaxed);
}
uint64_t AllocCounter::Frees() {
    return frees.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return Allocate(size, kPlain, false, TF_CALLER);
}
void* operator new[](std::size_t size) {
    return Allocate(size, kPlain, false, TF_CALLER);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Even with nothrow set, a new handler may throw, and an exception leaving a noexcept function
    // would end the program.
    try {
        return Allocate(size, kPlain, true, TF_CALLER);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, kPlain, true, TF_CALLER);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align), false, TF_CALLER);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align), false, TF_CALLER);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, static_cast<std::size_t>(align), true, TF_CALLER);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, static_cast<std::size_t>(align), true, TF_CALLER);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Free(p);
}
// The nothrow deletes run when a constructor throws after a nothrow new.
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Free(p);
}
