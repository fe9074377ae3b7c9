// Allocation call stacks for the benchmarks' --trace (see AllocTrace.h).
#include "support/AllocTrace.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/AllocCounter.h"

namespace {

constexpr int kDepth = 28;
constexpr size_t kPrinted = 60;

bool enabled = false;
// Made on first use and never freed: it outlives every benchmark.
std::map<std::vector<void*>, int>* stacks = nullptr;

// The stack starts at the function that called operator new: the frames before `caller`
// are the tracer's and the allocator's (how many depends on inlining and tail jumps, so
// they are found by address, not counted). Should the caller not be on the unwound stack,
// the whole stack is kept rather than guessing.
void Record(std::size_t, void* caller) {
    void* frames[kDepth];
    const int n = backtrace(frames, kDepth);
    int first = 0;
    while (first < n && frames[first] != caller) ++first;
    if (first == n) first = 0;
    ++(*stacks)[std::vector<void*>(frames + first, frames + n)];
}

// "function (file:line)" for each address inside this program; the dynamic symbol or the
// raw address otherwise.
std::map<void*, std::string> Names(const std::vector<void*>& addresses) {
    std::map<void*, std::string> names;
    std::vector<std::pair<void*, uintptr_t>> own;  // address, offset in the program
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&Record), &self);
    for (void* a : addresses) {
        Dl_info info{};
        if (dladdr(a, &info) && info.dli_fbase == self.dli_fbase) {
            own.emplace_back(a, reinterpret_cast<uintptr_t>(a) - reinterpret_cast<uintptr_t>(info.dli_fbase));
        } else {
            char buf[160];
            std::snprintf(buf, sizeof buf, "%s", info.dli_sname ? info.dli_sname : "?");
            names[a] = buf;
        }
    }
    // The program's own path: "/proc/self/exe" in the command would name the shell.
    char exe[4096] = "";
    const ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (len > 0) exe[len] = 0;
    // -a starts each address's answer with the address; -i adds the frames inlined there
    // (innermost first), which hold most of the interesting names in an optimised build.
    std::string command = std::string("addr2line -aCfie '") + exe + "'";
    for (const auto& [a, offset] : own) {
        char buf[32];
        // The return address points after the call: one byte back names the calling line.
        std::snprintf(buf, sizeof buf, " 0x%lx", static_cast<unsigned long>(offset - 1));
        command += buf;
    }
    command += " 2>/dev/null";
    FILE* p = own.empty() || len <= 0 ? nullptr : popen(command.c_str(), "r");
    std::vector<std::string> answers;  // one per address, in order
    char line[1024];
    bool isFunction = true;
    while (p && std::fgets(line, sizeof line, p)) {
        line[std::strcspn(line, "\n")] = 0;
        if (std::strncmp(line, "0x", 2) == 0) {
            answers.emplace_back();
            isFunction = true;
            continue;
        }
        if (answers.empty()) continue;
        std::string& answer = answers.back();
        if (isFunction) {
            std::string fn = line;
            if (fn.size() > 110) fn.resize(110);
            if (!answer.empty()) answer += "  <-inlined in- ";
            answer += fn;
        } else if (const char* file = std::strrchr(line, '/'); file && std::strncmp(file, "/??", 3) != 0) {
            std::string where = file + 1;
            if (const size_t d = where.find(" (discriminator"); d != std::string::npos) where.resize(d);
            answer += " (" + where + ")";
        }
        isFunction = !isFunction;
    }
    for (size_t i = 0; i < own.size(); ++i) {
        if (i < answers.size() && !answers[i].empty()) {
            names[own[i].first] = answers[i];
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "+0x%lx", static_cast<unsigned long>(own[i].second));
            names[own[i].first] = buf;
        }
    }
    if (p) pclose(p);
    return names;
}

}  // namespace

bool AllocTrace::TakeFlag(int& argc, char** argv) {
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) {
            enabled = true;
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    if (enabled && !stacks) stacks = new std::map<std::vector<void*>, int>;
    return enabled;
}

bool AllocTrace::Enabled() {
    return enabled;
}

void AllocTrace::Start() {
    if (enabled) AllocCounter::SetTracer(Record);
}

void AllocTrace::Pause() {
    if (enabled) AllocCounter::SetTracer(nullptr);
}

void AllocTrace::StopAndPrint(const char* title) {
    if (!enabled) return;
    AllocCounter::SetTracer(nullptr);
    std::vector<std::pair<int, const std::vector<void*>*>> order;
    int total = 0;
    for (const auto& [stack, count] : *stacks) {
        order.emplace_back(count, &stack);
        total += count;
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (order.size() > kPrinted) order.resize(kPrinted);
    std::vector<void*> addresses;
    for (const auto& [count, stack] : order) addresses.insert(addresses.end(), stack->begin(), stack->end());
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    const std::map<void*, std::string> names = Names(addresses);
    std::printf("==== %s: %d traced allocations, %zu call stacks\n", title, total, stacks->size());
    for (const auto& [count, stack] : order) {
        std::printf("%d allocations at\n", count);
        for (void* a : *stack) {
            const std::string& name = names.at(a);
            std::printf("    %s\n", name.c_str());
            // Frames below the engine's frame are the benchmark's own.
            if (name.find("Engine::Frame") != std::string::npos) break;
        }
    }
    std::fflush(stdout);
    stacks->clear();
}
