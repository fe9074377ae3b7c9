#pragma once
// Named delayed calls and waiting routines of every component, run once per frame after
// Update. Entries hold handles to their owners: a destroyed owner's entries are dropped
// and never run. Due calls run in order of due time, then of scheduling.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Routine.h"

class Component;
class Engine;

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(&engine) {}

    // rate < 0: once. unscaled: measured on unscaled time.
    void Invoke(Component& owner, const std::string& name, float delay, float rate, bool unscaled,
                std::function<void()> fn);
    // name == nullptr: every call of the owner.
    void CancelInvoke(Component& owner, const std::string* name);
    bool IsInvoking(const Component& owner, const std::string* name) const;

    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(Component& owner);
    void RemoveOwner(Component& owner);

    void Run();  // once per frame
    void Clear();
    size_t pendingCallCount() const;
    size_t runningRoutineCount() const;

private:
    struct Call {
        Handle<Component> owner;
        const Component* ownerKey;
        std::string name;
        std::function<void()> fn;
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
    std::vector<Call> calls_;
    std::vector<Running> routines_;
    uint64_t seq_ = 0;
    RoutineId nextRoutine_ = 1;
    bool running_ = false;
    Running* current_ = nullptr;      // the routine being advanced, moved out of the list
    std::vector<size_t> dueScratch_;  // Run's lists of the calls due this frame
    std::vector<uint64_t> dueSeqScratch_;
};
