#pragma once
// Counts heap allocations, so "no allocation per frame" is measured rather than hoped.
//
// Linking bench/support/AllocCounter.cpp into a program replaces its global operator new and
// delete (every form) with ones that count and then use malloc/free. Only the benchmark
// programs and the test program link it; the game itself keeps the standard allocator.
//
// Counts are process-wide and atomic (relaxed), so any thread's allocations show up. A frame
// is measured by reading Count() before and after, or with a Scope:
//
//     AllocCounter::Scope scope;
//     engine.Frame(1.0f / 60);
//     EXPECT_EQ(scope.Allocations(), 0u);
#include <cstddef>
#include <cstdint>

class AllocCounter {
public:
    // Calls of any operator new since the program started.
    static uint64_t Count();
    // Bytes asked for by those calls.
    static uint64_t Bytes();
    // Calls of any operator delete with a non-null pointer.
    static uint64_t Frees();

    // Called on every allocation while set, with its size and `caller`: the return address
    // in the function that called operator new (so a tracer's stack can start there, however
    // many frames the allocator itself took or tail-jumped away). Allocations made inside the
    // tracer itself are neither counted nor traced, so a traced run counts what an untraced
    // one does. For finding where a frame allocates
    // (frame_bench --trace); null switches it off.
    using Tracer = void (*)(std::size_t size, void* caller);
    static void SetTracer(Tracer tracer);

    // Allocations made between its construction (or the last Restart) and now.
    class Scope {
    public:
        Scope() { Restart(); }
        void Restart() {
            count_ = Count();
            bytes_ = Bytes();
        }
        uint64_t Allocations() const { return Count() - count_; }
        uint64_t AllocatedBytes() const { return Bytes() - bytes_; }

    private:
        uint64_t count_ = 0;
        uint64_t bytes_ = 0;
    };
};
