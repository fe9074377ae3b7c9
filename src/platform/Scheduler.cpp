#include "platform/Scheduler.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Engine.h"

double Scheduler::Now(bool unscaled) const {
    const TimeState& t = engine_->time();
    return unscaled ? t.unscaledTime : t.time;
}

void Scheduler::Invoke(Component& owner, std::string_view name, float delay, float rate, bool unscaled, Call fn) {
    if (!fn) return;
    calls_.push_back(Entry{Handle<Component>(&owner), &owner, NameKey(name), std::move(fn),
                           Now(unscaled) + std::max(0.0f, delay), rate, unscaled, false, ++seq_});
}

void Scheduler::CancelInvoke(Component& owner, uint64_t nameKey) {
    for (Entry& c : calls_)
        if (c.ownerKey == &owner && (nameKey == kAnyName || c.nameKey == nameKey)) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, uint64_t nameKey) const {
    for (const Entry& c : calls_)
        if (!c.cancelled && c.ownerKey == &owner && c.owner && (nameKey == kAnyName || c.nameKey == nameKey))
            return true;
    return false;
}

RoutineId Scheduler::StartRoutine(Component& owner, Routine routine) {
    Running r;
    r.owner = Handle<Component>(&owner);
    r.ownerKey = &owner;
    r.id = nextRoutine_++;
    r.routine = std::move(routine);
    const RoutineId id = r.id;
    // Steps up to the first wait run now.
    Running* outer = current_;
    current_ = &r;
    const bool alive = Advance(r);
    current_ = outer;
    if (alive && !r.stopped) routines_.push_back(std::move(r));
    return id;
}

void Scheduler::StopRoutine(RoutineId id) {
    for (Running& r : routines_)
        if (r.id == id) r.stopped = true;
    if (current_ && current_->id == id) current_->stopped = true;
}

void Scheduler::StopRoutinesOf(Component& owner) {
    for (Running& r : routines_)
        if (r.ownerKey == &owner) r.stopped = true;
    if (current_ && current_->ownerKey == &owner) current_->stopped = true;
}

void Scheduler::RemoveOwner(Component& owner) {
    CancelInvoke(owner, kAnyName);
    StopRoutinesOf(owner);
}

bool Scheduler::Advance(Running& r) {
    const auto& steps = r.routine.steps();
    int loops = 0;
    while (!r.stopped && r.owner) {
        if (r.index >= steps.size()) return false;
        const Routine::Step& s = steps[r.index];
        switch (s.kind) {
            case Routine::StepKind::Do:
                ++r.index;
                if (s.action) s.action();
                break;
            case Routine::StepKind::WaitScaled:
            case Routine::StepKind::WaitRealtime: {
                const bool unscaled = s.kind == Routine::StepKind::WaitRealtime;
                if (!r.waiting) {
                    const float secs = s.secondsFn ? s.secondsFn() : s.seconds;
                    r.waiting = true;
                    r.waitUnscaled = unscaled;
                    r.resumeAt = Now(unscaled) + std::max(0.0f, secs);
                    return true;
                }
                if (Now(unscaled) + 1e-9 < r.resumeAt) return true;
                r.waiting = false;
                ++r.index;
                break;
            }
            case Routine::StepKind::WaitUntil:
                if (s.predicate && !s.predicate()) return true;
                ++r.index;
                break;
            case Routine::StepKind::WaitFrame:
                if (!r.waiting) {
                    r.waiting = true;
                    r.waitFrame = engine_->time().frameCount;
                    return true;
                }
                if (engine_->time().frameCount == r.waitFrame) return true;
                r.waiting = false;
                ++r.index;
                break;
            case Routine::StepKind::Loop:
                r.index = 0;
                // A loop with no wait in it would spin forever: give it one turn a frame.
                if (++loops > 1) return true;
                break;
        }
    }
    return false;
}

Scheduler::Scheduler(Engine& engine) : engine_(&engine) {
    // Room for more delayed calls at once (and due in one frame) than play makes, so a
    // busier moment than any before does not grow the lists.
    constexpr size_t kCalls = 512;
    calls_.reserve(kCalls);
    dueScratch_.reserve(kCalls);
    dueSeqScratch_.reserve(kCalls);
}

void Scheduler::Run() {
    if (running_) return;
    running_ = true;
    // Delayed calls: collect what is due now, in due order.
    std::vector<size_t>& due = dueScratch_;  // kept between frames: no allocation once grown
    due.clear();
    for (size_t i = 0; i < calls_.size(); ++i) {
        const Entry& c = calls_[i];
        if (!c.cancelled && c.owner && Now(c.unscaled) + 1e-9 >= c.due) due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        const Entry &x = calls_[a], &y = calls_[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    // Entries appended by the calls themselves live beyond these indexes.
    std::vector<uint64_t>& dueSeqs = dueSeqScratch_;
    dueSeqs.clear();
    for (size_t i : due) dueSeqs.push_back(calls_[i].seq);
    auto find = [this](uint64_t seq) {
        return std::find_if(calls_.begin(), calls_.end(), [seq](const Entry& c) { return c.seq == seq; });
    };
    for (uint64_t seq : dueSeqs) {
        auto it = find(seq);
        if (it == calls_.end() || it->cancelled || !it->owner) continue;
        // The callable runs moved out of the list: calls it schedules may move the list,
        // and a scene load inside it clears the list.
        Call fn = std::move(it->fn);
        const bool repeating = it->rate >= 0.0f;
        if (repeating) {
            // Repeating: next due time; a rate of 0 repeats every frame.
            it->due += std::max(it->rate, 1e-6f);
            const double now = Now(it->unscaled);
            if (it->due + 1e-9 < now && it->rate > 0.0f) {
                // Catch up without calling more than once per frame.
                while (it->due + 1e-9 < now) it->due += it->rate;
            }
        } else {
            it->cancelled = true;
        }
        fn();
        if (repeating) {
            auto back = find(seq);
            if (back != calls_.end() && !back->cancelled) back->fn = std::move(fn);
        }
    }
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [](const Entry& c) { return c.cancelled || !c.owner; }),
        calls_.end());

    // Routines: only those present now advance this frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].stopped) continue;
        Running r = std::move(routines_[i]);
        routines_[i].stopped = true;  // placeholder while it runs
        routines_[i].id = 0;
        current_ = &r;
        const bool alive = Advance(r);
        current_ = nullptr;
        if (alive && !r.stopped) routines_[i] = std::move(r);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const Running& r) { return r.stopped || !r.owner; }),
                    routines_.end());
    running_ = false;
}

void Scheduler::Clear() {
    calls_.clear();
    routines_.clear();
}

size_t Scheduler::pendingCallCount() const {
    size_t n = 0;
    for (const Entry& c : calls_)
        if (!c.cancelled && c.owner) ++n;
    return n;
}

size_t Scheduler::runningRoutineCount() const {
    size_t n = 0;
    for (const Running& r : routines_)
        if (!r.stopped && r.owner) ++n;
    return n;
}
