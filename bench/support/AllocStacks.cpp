/*
 * Tallies allocations by call stack in one shared map: the tracer adds one to a stack's entry, and
 * Print sorts the entries by count, writes the top ones and empties the map. Switch recording off
 * before Print, whose own allocations would otherwise add entries to the map while it is being
 * walked.
 */
#include "support/AllocStacks.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "support/AllocCounter.h"

namespace {

// Made once and never freed: it must outlive every allocation it sees.
std::map<std::vector<void*>, int>& Stacks() {
    static auto* stacks = new std::map<std::vector<void*>, int>;
    return *stacks;
}

void Trace(std::size_t) {
    void* frames[16];
    const int n = backtrace(frames, 16);
    const int skip = n > 3 ? 3 : 0;  // the tracer, the allocator and operator new
    ++Stacks()[std::vector<void*>(frames + skip, frames + n)];
}

}  // namespace

namespace AllocStacks {

void Record(bool on) {
    (void)Stacks();
    AllocCounter::SetTracer(on ? Trace : nullptr);
}

void Print(std::size_t most) {
    std::vector<std::pair<int, const std::vector<void*>*>> order;
    // Points at the map's keys instead of copying them; they stay valid until the clear at the
    // end.
    for (const auto& [stack, count] : Stacks()) order.emplace_back(count, &stack);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < order.size() && i < most; ++i) {
        const std::vector<void*>& stack = *order[i].second;
        std::printf("%d allocations at", order[i].first);
        char** names = backtrace_symbols(stack.data(), static_cast<int>(stack.size()));
        for (std::size_t k = 0; k < stack.size(); ++k) std::printf(" %s", names ? names[k] : "?");
        // backtrace_symbols returns a single malloc block, so one free releases all the strings.
        std::free(names);
        std::printf("\n");
    }
    Stacks().clear();
}

}  // namespace AllocStacks
