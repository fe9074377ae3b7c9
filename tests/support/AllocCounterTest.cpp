// The counting allocator the benchmarks and the allocation tests rely on: every form of
// operator new is counted once, and code that allocates nothing reads as zero.
#include <execinfo.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "support/AllocCounter.h"

namespace {

struct alignas(64) Wide {
    char bytes[64];
};

// Seen by the optimiser as used, so it may not drop a new/delete pair it could prove unused.
void* volatile sink = nullptr;
template <class T>
T* Keep(T* p) {
    sink = p;
    return p;
}

struct Case {
    const char* what;
    std::function<void()> run;
    uint64_t allocations;
};

TEST(AllocCounter, CountsEachFormOfNewOnce) {
    std::vector<int> reused;
    reused.reserve(16);
    const std::vector<Case> cases = {
        {"plain new", [] { delete Keep(new int(7)); }, 1},
        {"array new", [] { delete[] Keep(new int[9]); }, 1},
        {"nothrow new", [] { delete Keep(new (std::nothrow) int(1)); }, 1},
        {"over-aligned new", [] { delete Keep(new Wide); }, 1},
        {"make_shared", [] { Keep(std::make_shared<int>(3).get()); }, 1},
        {"string past its inline buffer",
         [] {
             std::string s(100, 'x');
             Keep(s.data());
         },
         1},
        {"short string",
         [] {
             std::string s("short");
             Keep(s.data());
         },
         0},
        {"clear and refill a reserved vector",
         [&reused] {
             reused.clear();
             for (int i = 0; i < 16; ++i) reused.push_back(i);
         },
         0},
    };
    for (const Case& c : cases) {
        AllocCounter::Scope scope;
        c.run();
        EXPECT_EQ(scope.Allocations(), c.allocations) << c.what;
    }
}

TEST(AllocCounter, FreesBalanceAllocationsAndBytesAreCounted) {
    const uint64_t freesBefore = AllocCounter::Frees();
    AllocCounter::Scope scope;
    {
        std::vector<char> v(1000);
        Keep(v.data());
    }
    EXPECT_EQ(scope.Allocations(), 1u);
    EXPECT_GE(scope.AllocatedBytes(), 1000u);
    EXPECT_EQ(AllocCounter::Frees() - freesBefore, 1u);
}

// The tracer is told who called operator new: a stack unwound from inside it has the
// caller's return address, and right after it the return address in the caller's caller.
// (With the caller one level too high, the innermost allocating function would be lost.)
struct SeenByTracer {
    bool called = false;
    bool callerOnStack = false;
    void* afterCaller = nullptr;
};
SeenByTracer seen;
void* volatile outerReturn = nullptr;

void NoteCaller(std::size_t, void* caller) {
    seen.called = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    for (int i = 0; i + 1 < n; ++i) {
        if (frames[i] == caller) {
            seen.callerOnStack = true;
            seen.afterCaller = frames[i + 1];
            return;
        }
    }
}

[[gnu::noinline]] void AllocatesOnce() {
    outerReturn = __builtin_extract_return_addr(__builtin_return_address(0));
    delete Keep(new int(5));
}

TEST(AllocCounter, TheTracerIsToldTheFunctionThatCalledNew) {
    void* warm[4];
    backtrace(warm, 4);  // its first call loads the unwinder, which allocates
    seen = {};
    AllocCounter::SetTracer(NoteCaller);
    AllocatesOnce();
    AllocCounter::SetTracer(nullptr);
    ASSERT_TRUE(seen.called);
    ASSERT_TRUE(seen.callerOnStack);
    EXPECT_EQ(seen.afterCaller, outerReturn) << "the frame after the caller is its caller's";
}

}  // namespace
