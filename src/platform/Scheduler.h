#pragma once
// Named delayed calls and waiting routines of every component, run once per frame after
// Update. Entries hold handles to their owners: a destroyed owner's entries are dropped
// and never run. Due calls run in order of due time, then of scheduling.
//
// A call's name is kept as a 64-bit hash (NameKey), so cancelling and asking by name
// compare numbers, not strings; its callable lives in the tween pool (any lambda, no
// std::function block), so scheduling a call allocates nothing once warm.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/tween/TweenCallback.h"

class Component;
class Engine;

class Scheduler {
public:
    explicit Scheduler(Engine& engine);

    using Call = tween_detail::Callback;
    // FNV-1a of the name; never kAnyName.
    static constexpr uint64_t NameKey(std::string_view name) {
        uint64_t h = 14695981039346656037ull;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return h == kAnyName ? 1 : h;
    }
    static constexpr uint64_t kAnyName = 0;

    // rate < 0: once. unscaled: measured on unscaled time.
    void Invoke(Component& owner, std::string_view name, float delay, float rate, bool unscaled, Call fn);
    // name == kAnyName: every call of the owner.
    void CancelInvoke(Component& owner, uint64_t nameKey);
    bool IsInvoking(const Component& owner, uint64_t nameKey) const;

    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(Component& owner);
    void RemoveOwner(Component& owner);

    void Run();  // once per frame
    void Clear();
    size_t pendingCallCount() const;
    size_t runningRoutineCount() const;

private:
    struct Entry {
        Handle<Component> owner;
        const Component* ownerKey;
        uint64_t nameKey;
        Call fn;
        double due;
        float rate;
        bool unscaled;
        bool cancelled;
        uint64_t seq;
    };
    struct Running {
        Handle<Component> owner;
        const Component* ownerKey;
        RoutineId id;
        Routine routine;
        size_t index = 0;
        bool waiting = false;
        bool waitUnscaled = false;
        double resumeAt = 0.0;
        uint64_t waitFrame = 0;
        bool stopped = false;
    };
    double Now(bool unscaled) const;
    // Runs the routine until it waits or ends; returns false when it has ended.
    bool Advance(Running& r);

    Engine* engine_;
    std::vector<Entry> calls_;
    std::vector<Running> routines_;
    uint64_t seq_ = 0;
    RoutineId nextRoutine_ = 1;
    bool running_ = false;
    Running* current_ = nullptr;      // the routine being advanced, moved out of the list
    std::vector<size_t> dueScratch_;  // Run's lists of the calls due this frame
    std::vector<uint64_t> dueSeqScratch_;
};
