/*
 * Moves tweens along their timeline and implements the handles that callers use to set them up and
 * control them. Goto is the centre: it takes an absolute position, delay included, and derives
 * from it the loop, the local time to render and the callbacks to fire. A sequence is itself a
 * core whose Render calls Goto on its children, so nesting needs no separate path. Top-level cores
 * with a target also sit in linked lists headed in the target and its game object, while children
 * are reached through their sequence. Callbacks can kill a tween in the middle of a step, so
 * killed is checked again after rendering.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenManager.h"

namespace tween_detail {

namespace {
// Floating residue below this is read as "there": 60 frames of 1/60 s make one second.
constexpr double kEpsilon = 1e-7;
}  // namespace

int Core::LoopOf(double elapsed) const {
    if (duration <= 0.0) return 0;
    // The small bias keeps rounding from losing a loop: 0.3 / 0.1 comes out just under 3 in
    // doubles and would floor to 2.
    int k = static_cast<int>(std::floor(elapsed / duration + 1e-9));
    if (k < 0) k = 0;
    // The exact end belongs to the last loop: with 3 loops of 1 s, elapsed 3 gives index 2, not 3.
    if (!Endless() && k > loops - 1) k = loops - 1;
    return k;
}

void Core::RenderLoop(int loop, double t) {
    // Odd yoyo loops run backwards: with a duration of 2, loop 1 at 0.5 renders time 1.5.
    if (loopType == LoopType::Yoyo && (loop & 1)) t = duration - t;
    Render(t, loop);
}

// Moves to an absolute position and fires what lies between there and the old one. Moving forwards
// ends each crossed loop in turn; moving backwards renders the new place without step callbacks. A
// false result from Fire ends the step at once.
void Core::Goto(double target) {
    if (killed) return;
    const double full = FullDuration();
    if (target < 0.0) target = 0.0;
    if (target > full) target = full;
    // Snapping to the end lets a tween that is short of it by rounding alone still complete.
    if (!Endless() && full - target < kEpsilon) target = full;
    // Staying in place costs nothing, so a finished child can be sent to its end every frame
    // without firing again. Rewind sets needsRender to get past this check.
    if (started && target == position && !needsRender) return;
    double old = position;
    position = target;

    if (target + kEpsilon < delay) {
        // Still waiting, or moved back into the delay by a rewinding parent.
        if (started && old >= delay) RenderLoop(0, 0.0);
        complete = false;
        return;
    }
    // Start values are captured here, after the delay and not when the tween is made, and before
    // onStart can change anything.
    if (!started) {
        started = true;
        Capture();
        if (!Fire(onStart)) return;
        old = delay;
    }
    const bool rewound = needsRender;
    needsRender = false;

    if (duration <= 0.0) {
        // Zero length (callbacks, instant sets): every loop ends at once.
        Render(0.0, 0);
        if (!Fire(onUpdate)) return;
        // The complete flag makes the end fire once until a rewind clears it. The step callback
        // also fires once here, whatever the loop count.
        if (!complete) {
            complete = true;
            completedLoops = Endless() ? 1 : loops;
            if (!Fire(onStepComplete)) return;
            Fire(onComplete);
        }
        return;
    }

    const double elapsed = target - delay;
    const int loopNow = LoopOf(elapsed);
    int loop = LoopOf(std::max(0.0, old - delay));
    // A rewind has already put position back to 0, so it cannot be told from a forward move by
    // position alone; needsRender carries that fact.
    if (target < old || rewound) {
        loop = loopNow;  // backwards: nothing is crossed
        completedLoops = loopNow;
    }
    // Each crossed loop is rendered at its very end, so a long frame skips nothing. With a
    // duration of 1, going from 0.9 to 2.3 ends loops 0 and 1, fires onStepComplete twice, then
    // renders loop 2 at 0.3.
    while (loop < loopNow) {
        RenderLoop(loop, duration);
        if (killed) return;
        ++completedLoops;
        if (!Fire(onStepComplete)) return;
        ++loop;
        // A yoyo loop goes on from where the last one ended; the other types have to start over.
        if (loopType != LoopType::Yoyo) BeginLoop(loop);
        if (killed) return;
    }
    RenderLoop(loopNow, std::min(duration, elapsed - loopNow * duration));
    if (killed) return;
    // Moving back from the end arms completion again.
    if (target < full) complete = false;
    if (!Fire(onUpdate)) return;
    // LoopOf caps the index at the last loop, so the loop above never crosses that one and its
    // step callback fires here.
    if (!Endless() && target >= full && !complete) {
        complete = true;
        completedLoops = loops;
        if (!Fire(onStepComplete)) return;
        Fire(onComplete);
    }
}

// A finite tween jumps to its end through Goto, firing the callbacks on the way. An endless one
// has no end, so it is started if need be and stops at the end of its current loop, which for an
// odd yoyo loop is the start value.
void Core::CompleteNow() {
    if (killed || complete) return;
    if (!Endless()) {
        Goto(FullDuration());
        return;
    }
    if (!started) Goto(delay);
    if (killed) return;
    RenderLoop(LoopOf(std::max(0.0, position - delay)), duration);
    complete = true;
    if (!Fire(onStepComplete)) return;
    Fire(onComplete);
}

namespace {

Core*& HeadOf(const Object& o, bool asOwner) {
    Object::TweenHeads& h = o.tweenHeads();
    return asOwner ? h.asOwner : h.asTarget;
}

// Pushes the core onto the front of one of the object's two lists. The link lives in the core, so
// nothing is allocated, and the member pointer lets one function serve both lists.
void LinkOnto(Core& c, Core::Link Core::*link, const Object* list, bool asOwner) {
    Core::Link& l = c.*link;
    l.list = list;
    l.prev = nullptr;
    Core*& head = HeadOf(*list, asOwner);
    l.next = head;
    if (head) ((*head).*link).prev = &c;
    head = &c;
}

void UnlinkFrom(Core& c, Core::Link Core::*link, bool asOwner) {
    Core::Link& l = c.*link;
    if (!l.list) return;
    // No previous entry means this core is the head, so the object's own pointer has to move on.
    if (l.prev)
        ((*l.prev).*link).next = l.next;
    else
        HeadOf(*l.list, asOwner) = l.next;
    if (l.next) ((*l.next).*link).prev = l.prev;
    // Clearing the link makes a second unlink do nothing.
    l = Core::Link{};
}

}  // namespace

void Core::ListUnder(const Object* target, const Object* owner) {
    // Leaving the old lists first keeps a link from being in two lists when the target changes.
    Unlist();
    if (killed || inSequence) return;
    if (target) LinkOnto(*this, &Core::byTarget, target, false);
    if (owner) LinkOnto(*this, &Core::byOwner, owner, true);
}

void Core::Unlist() {
    UnlinkFrom(*this, &Core::byTarget, false);
    UnlinkFrom(*this, &Core::byOwner, true);
}

// Detaches all cores from the object without killing them. With their links cleared, a later
// Unlist no longer reaches into this object's heads.
void ForgetTarget(const Object& object) noexcept {
    Object::TweenHeads& h = object.tweenHeads();
    for (Core* c = h.asTarget; c;) {
        // Read before the link is cleared, or the rest of the list would be lost.
        Core* next = c->byTarget.next;
        c->byTarget = Core::Link{};
        c = next;
    }
    for (Core* c = h.asOwner; c;) {
        Core* next = c->byOwner.next;
        c->byOwner = Core::Link{};
        c = next;
    }
    h = Object::TweenHeads{};
}

void Core::KillNow(bool completeFirst) {
    if (killed) return;
    if (completeFirst) CompleteNow();
    // Completing runs callbacks, and one of them may already have killed this tween.
    if (killed) return;
    // Set before onKill runs, so a Kill from inside that callback returns at once.
    killed = true;
    Unlist();
    if (IsSequence()) static_cast<SequenceCore*>(this)->KillChildren();
    if (onKill) onKill();
}

// Goes back to the start, delay included. A tween that had started stays started, so it keeps its
// captured values and does not fire onStart again.
void Core::Rewind() {
    position = 0.0;
    complete = false;
    completedLoops = 0;
    if (!started || killed) return;
    needsRender = true;
    RenderStart();
}

// A callback that captured a handle to its own tween keeps the core alive through itself; emptying
// the slots breaks that ring.
void Core::ReleaseCallbacks() {
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    onWaypoint = nullptr;
}

bool SequenceCore::CanChange(const char* what) const {
    if (killed || started) {
        Debug::LogWarning(std::string("Sequence: ") + what +
                          " ignored, the sequence has already started or been killed");
        return false;
    }
    return true;
}

// Places a child on the timeline and grows the duration to cover it, delay and loops included: a
// 1.5 s child at 2 makes the sequence at least 3.5 s long. The child must not have started or
// belong to another sequence.
bool SequenceCore::Add(double at, const std::shared_ptr<Core>& child) {
    if (!CanChange("adding a tween")) return false;
    if (!child || child.get() == this || child->killed || child->started || child->inSequence) {
        Debug::LogWarning(
            "Sequence: a tween that is empty, killed, started or already in a sequence cannot be added");
        return false;
    }
    if (child->Endless()) {
        Debug::LogWarning("Sequence: a tween looping forever counts as one loop inside a sequence");
        // An endless child would leave the sequence without a finite length.
        child->loops = 1;
    }
    if (at < 0.0) at = 0.0;
    child->inSequence = true;
    child->Unlist();  // found through its sequence from now on
    // upper_bound puts a child after those with the same start time, so equal times keep the order
    // of adding.
    auto pos =
        std::upper_bound(items.begin(), items.end(), at, [](double a, const Item& i) { return a < i.at; });
    items.insert(pos, Item{at, child});
    duration = std::max(duration, at + child->FullDuration());
    return true;
}

void SequenceCore::Render(double t, int /*loop*/) {
    // The sequence's own ease bends the whole timeline: where progress is 0.75 in a 4 s sequence,
    // the children are placed at 3 s.
    const double st = (ease == Ease::Linear || duration <= 0.0) ? t : Eased(t) * duration;
    const bool forward = st >= time_;
    time_ = st;
    const size_t n = items.size();
    for (size_t k = 0; k < n; ++k) {
        if (killed) return;
        // Going backwards visits the children last to first, so where two drive the same value the
        // earlier one writes last.
        Item& item = items[forward ? k : n - 1 - k];
        Core& c = *item.core;
        if (c.killed) continue;
        if (c.TargetDead()) {
            c.KillNow(false);
            continue;
        }
        const double local = st - item.at;
        if (local < 0.0) {
            // A child not yet reached is left alone, so it does not capture its start values too
            // early; one that had moved is put back to its start.
            if (c.started && (c.position > 0.0 || c.complete)) c.Goto(0.0);
            continue;
        }
        // Goto clamps to the child's own length, so children already past stay at their end.
        c.Goto(local);
    }
}

void SequenceCore::BeginLoop(int /*loop*/) {
    RenderStart();
}

void SequenceCore::RenderStart() {
    // Last to first, so for a move from A to B followed by one from B to C, the write of A comes
    // last and stands.
    for (size_t k = items.size(); k-- > 0;) {
        Core& c = *items[k].core;
        if (!c.killed && !c.TargetDead()) c.Rewind();
    }
    time_ = 0.0;
}

// Children are only marked, and their onKill does not fire. They need no unlinking, since Add took
// them off the lists.
void SequenceCore::KillChildren() {
    for (Item& i : items) {
        i.core->killed = true;
        if (i.core->IsSequence()) static_cast<SequenceCore*>(i.core.get())->KillChildren();
    }
}

void SequenceCore::ReleaseCallbacks() {
    Core::ReleaseCallbacks();
    for (Item& i : items) i.core->ReleaseCallbacks();
    items.clear();
}

Tween Register(std::shared_ptr<Core> core) {
    // The manager gets its share before the move below empties the pointer.
    Engine::Current().Module<TweenManager>().Add(core);
    return Tween(std::move(core));
}

// A component or transform is also listed under its game object, so its tweens can be found from
// either. A null target removes the tie altogether.
void SetTargetOf(Core& core, const Object* target) {
    if (!target) {
        core.targetLife.reset();
        core.targetKey = core.ownerKey = nullptr;
        core.Unlist();
        return;
    }
    core.targetLife = target->Life();
    core.targetKey = target;
    core.ownerKey = nullptr;
    const Object* owner = nullptr;
    if (auto* t = dynamic_cast<const Transform*>(target))
        owner = &t->gameObject();
    else if (auto* c = dynamic_cast<const Component*>(target))
        owner = &c->gameObject();
    core.ownerKey = owner;
    core.ListUnder(target, owner);
}

}  // namespace tween_detail

using tween_detail::Core;

// --- Tween ---

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}
Tween& Tween::SetEase(const std::string& easeName) {
    if (!core_) return *this;
    Ease e;
    if (ParseEase(easeName, e))
        core_->ease = e;
    else
        Debug::LogWarning("Unknown easing \"" + easeName + "\"; keeping " + EaseName(core_->ease));
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (core_ && !core_->started) {
        // The sequence worked out its length from this delay when the child was added, so changing
        // it now would leave that length wrong. SetLoops refuses for the same reason.
        if (core_->inSequence) {
            Debug::LogWarning("Tween: the delay of a tween already in a sequence cannot change");
            return *this;
        }
        core_->delay = seconds > 0.0f ? seconds : 0.0;
    }
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!core_) return *this;
    if (core_->inSequence) {
        Debug::LogWarning("Tween: the loops of a tween already in a sequence cannot change");
        return *this;
    }
    // Any negative count means endless, and zero is taken as one loop.
    core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    core_->loopType = type;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (core_ && !core_->started) core_->relative = relative;
    return *this;
}
Tween& Tween::From() {
    if (core_ && !core_->MakeFrom())
        Debug::LogWarning("Tween: From applies to value, move and scale tweens only");
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    if (core_) core_->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetTimeScale(float scale) {
    if (core_) core_->timeScale = scale > 0.0f ? scale : 0.0f;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetId(std::string id) {
    if (core_) core_->id = std::move(id);
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    if (core_) tween_detail::SetTargetOf(*core_, target);
    return *this;
}
Tween& Tween::SetLookAhead(float lookAhead) {
    if (core_ && !core_->SetLookAhead(lookAhead))
        Debug::LogWarning("Tween: look-ahead applies to path tweens only");
    return *this;
}

Tween& Tween::SetCallback(CallbackSlot slot, tween_detail::Callback fn) {
    // Each slot holds one callback, so setting it again replaces the first. A killed tween takes
    // none.
    if (!core_ || core_->killed) return *this;
    switch (slot) {
        case CallbackSlot::Start:
            core_->onStart = std::move(fn);
            break;
        case CallbackSlot::Update:
            core_->onUpdate = std::move(fn);
            break;
        case CallbackSlot::StepComplete:
            core_->onStepComplete = std::move(fn);
            break;
        case CallbackSlot::Complete:
            core_->onComplete = std::move(fn);
            break;
        case CallbackSlot::Kill:
            core_->onKill = std::move(fn);
            break;
    }
    return *this;
}

Tween& Tween::SetWaypointCallback(tween_detail::IndexCallback fn) {
    if (core_ && !core_->killed) core_->onWaypoint = std::move(fn);
    return *this;
}

void Tween::Play() {
    if (core_ && !core_->killed) core_->playing = true;
}
void Tween::Pause() {
    if (core_ && !core_->killed) core_->playing = false;
}
void Tween::TogglePause() {
    if (core_ && !core_->killed) core_->playing = !core_->playing;
}
void Tween::Restart() {
    // A child's position is set by its sequence, so it cannot be restarted or completed on its
    // own.
    if (!core_ || core_->killed || core_->inSequence) return;
    core_->Rewind();
    core_->playing = true;
}
void Tween::Complete() {
    if (core_ && !core_->inSequence) core_->CompleteNow();
}
void Tween::Kill(bool complete) {
    if (core_) core_->KillNow(complete);
}

bool Tween::IsActive() const {
    return core_ && !core_->killed;
}
bool Tween::IsPlaying() const {
    return IsActive() && core_->playing && !core_->complete;
}
bool Tween::IsComplete() const {
    return core_ && core_->complete;
}
float Tween::timeScale() const {
    return core_ ? core_->timeScale : 0.0f;
}
const std::string& Tween::id() const {
    // A static string, so the returned reference stays valid for an empty handle.
    static const std::string kNone;
    return core_ ? core_->id : kNone;
}
float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0.0f;
    if (!includeLoops) return static_cast<float>(core_->duration);
    return core_->Endless() ? std::numeric_limits<float>::infinity()
                            : static_cast<float>(core_->duration * core_->loops);
}
float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0.0f;
    const double e = std::max(0.0, core_->position - core_->delay);
    if (includeLoops || core_->duration <= 0.0) return static_cast<float>(e);
    // Time within the current loop: 2.3 s into loops of 1 s gives 0.3.
    return static_cast<float>(e - std::floor(e / core_->duration + 1e-9) * core_->duration);
}
int Tween::CompletedLoops() const {
    return core_ ? core_->completedLoops : 0;
}

// --- Sequence ---

Sequence::Sequence(std::shared_ptr<tween_detail::SequenceCore> core) : Tween(std::move(core)) {}

tween_detail::SequenceCore* Sequence::seq() const {
    // The constructor takes a SequenceCore, so the cast needs no check at run time.
    return static_cast<tween_detail::SequenceCore*>(core_.get());
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = seq()) {
        // Read first, since Add lengthens the duration. After a 2 s tween, the next one starts at
        // 2, and a Join then starts at 2 as well.
        const double at = s->duration;
        if (s->Add(at, tween.core())) s->lastAt = at;
    }
    return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
    // lastAt stays as it is, so several joins in a row share one start.
    if (auto* s = seq()) s->Add(s->lastAt, tween.core());
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (auto* s = seq(); s && s->Add(atSeconds, tween.core())) s->lastAt = std::max(0.0f, atSeconds);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    // Only the length grows: the next Append starts later, while a Join still lines up with the
    // last tween.
    if (auto* s = seq(); s && s->CanChange("AppendInterval")) s->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    auto* s = seq();
    if (!s || !s->CanChange("PrependInterval") || seconds <= 0.0f) return *this;
    // Shifting all start times by the same amount keeps the items sorted.
    for (auto& i : s->items) i.at += seconds;
    s->duration += seconds;
    s->lastAt += seconds;
    return *this;
}
// Adds the callback as a child of its own. lastAt is not touched, so a Join after it still lines
// up with the tween before.
Sequence& Sequence::AddCallback(bool atEnd, float atSeconds, tween_detail::Callback fn) {
    if (auto* s = seq())
        s->Add(atEnd ? s->duration : atSeconds, tween_detail::NewCore<tween_detail::CallbackCore>(std::move(fn)));
    return *this;
}
