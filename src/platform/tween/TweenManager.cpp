/*
 * Owns the top-level tweens and advances them once a frame. New cores are appended to one list,
 * Update walks that list and then Compact drops entries that were killed or taken over by a
 * sequence. Killing elsewhere only flags a core, so its entry stays listed until the next Compact
 * and each loop has to skip it. Calls by target come in two forms: an Object is looked up through
 * its own tween lists, while a plain pointer key needs a scan of the whole list.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/tween/TweenCore.h"

using tween_detail::Core;

TweenManager::~TweenManager() {
    // Shutdown: nothing calls back, everything is let go.
    for (auto& t : tweens_) {
        // Set before the release, so that a handle used while captures are being destroyed already
        // finds a killed tween. The release also breaks cycles in which a callback holds its own
        // tween.
        t->killed = true;
        t->ReleaseCallbacks();
    }
}

void TweenManager::AfterScheduler() {
    const TimeState& t = engine().time();
    Update(t.deltaTime, t.unscaledDeltaTime);
}

void TweenManager::Add(const std::shared_ptr<Core>& core) {
    static uint64_t nextSerial = 0;
    // Numbering starts at 1 because ForListed begins its rounds with "greater than 0".
    core->serial = ++nextSerial;
    tweens_.push_back(core);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (updating_) return;  // not re-entrant: a callback cannot run the frame again
    updating_ = true;
    // Tweens created by callbacks land past n and wait for next frame.
    const size_t n = tweens_.size();
    constexpr size_t kAhead = 4;  // cores are scattered in the pool: ask for them early
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(tweens_[i + kAhead].get());
        // The raw pointer stays good when a callback's Add makes the vector grow: the core itself
        // does not move, and entries are dropped only by Compact after the loop.
        Core* c = tweens_[i].get();
        // A tween put into a sequence earlier this frame may still be listed; advancing it here
        // too would run it twice.
        if (c->killed || c->inSequence) continue;
        if (c->TargetDead()) {
            c->KillNow(false);
            continue;
        }
        if (c->complete) {
            // Completed from outside the update (Complete, or a Restart not yet run).
            if (c->autoKill) c->KillNow(false);
            // With autoKill off the finished tween stays listed and idle, ready for Restart.
            continue;
        }
        if (!c->playing) continue;
        // With a frame of 0.016 s and a time scale of 0.5, the tween moves 0.008 s.
        const double dt = static_cast<double>(c->unscaled ? unscaledDelta : scaledDelta) * c->timeScale;
        if (dt <= 0.0) continue;
        c->Step(c->position + dt);
        if (c->complete && c->autoKill) c->KillNow(false);
    }
    updating_ = false;
    Compact();
}

void TweenManager::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < tweens_.size(); ++r) {
        Core* c = tweens_[r].get();
        if (c->killed) {
            // Done here rather than at the kill, since a tween may be killed from inside its own
            // callback, which must not be destroyed while it runs.
            c->ReleaseCallbacks();
            continue;
        }
        if (c->inSequence) continue;  // its sequence holds it now
        // For A, killed B, C: C moves from slot 2 to slot 1 and the resize leaves two entries,
        // order kept.
        if (w != r) tweens_[w] = std::move(tweens_[r]);
        ++w;
    }
    tweens_.resize(w);
}

// The key is only compared, never dereferenced. The result counts tweens visited, not changed:
// pausing an already paused tween still counts.
template <class F>
int TweenManager::ForTarget(const void* target, F f) {
    if (!target) return 0;
    int count = 0;
    // By index: callbacks run by f may add tweens.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Core* c = tweens_[i].get();
        if (c->killed || c->inSequence) continue;
        if (c->targetKey != target && c->ownerKey != target) continue;
        f(*c);
        ++count;
    }
    return count;
}

// The same visit through the target's lists: its own tweens and, for a game object, those
// of its transform and components, in creation order (the order ForTarget visits them).
// Tweens made by the callbacks f runs are visited too, as ForTarget does, in later rounds.
template <class F>
int TweenManager::ForListed(const Object* target, F f) {
    if (!target) return 0;
    // Each nesting level gets its own buffer, because a callback run by f may call back into here
    // while this level is still walking its tweens.
    if (foundDepth_ == found_.size()) found_.emplace_back();
    std::vector<std::shared_ptr<Core>>& found = found_[foundDepth_++];
    int count = 0;
    uint64_t after = 0;
    for (;;) {
        found.clear();
        const Object::TweenHeads& heads = target->tweenHeads();
        // Shared pointers are collected before f runs, since f can change the lists being walked.
        for (Core* c = heads.asTarget; c; c = c->byTarget.next)
            if (c->serial > after && !c->killed && !c->inSequence) found.push_back(c->shared_from_this());
        for (Core* c = heads.asOwner; c; c = c->byOwner.next)
            if (c->serial > after && !c->killed && !c->inSequence) found.push_back(c->shared_from_this());
        if (found.empty()) break;
        std::sort(found.begin(), found.end(),
                  [](const auto& a, const auto& b) { return a->serial < b->serial; });
        // If this round held serials 3 and 7 and a callback creates 8, the next round picks up
        // only 8, and the one after finds nothing and ends.
        after = found.back()->serial;
        for (const auto& c : found) {
            // An earlier f in this round may have killed or sequenced this one.
            if (c->killed || c->inSequence) continue;
            f(*c);
            ++count;
        }
    }
    found.clear();
    --foundDepth_;
    return count;
}

int TweenManager::Kill(const Object* target, bool complete) {
    return ForListed(target, [complete](Core& c) { c.KillNow(complete); });
}
int TweenManager::Complete(const Object* target) {
    return ForListed(target, [](Core& c) { c.CompleteNow(); });
}
int TweenManager::Pause(const Object* target) {
    return ForListed(target, [](Core& c) { c.playing = false; });
}
int TweenManager::Play(const Object* target) {
    return ForListed(target, [](Core& c) { c.playing = true; });
}
bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    const Object::TweenHeads& heads = target->tweenHeads();
    // No callback can run here, so the lists are walked directly without a copy.
    auto playing = [](const Core* c) { return !c->killed && !c->inSequence && c->playing && !c->complete; };
    for (const Core* c = heads.asTarget; c; c = c->byTarget.next)
        if (playing(c)) return true;
    for (const Core* c = heads.asOwner; c; c = c->byOwner.next)
        if (playing(c)) return true;
    return false;
}

int TweenManager::Kill(const void* target, bool complete) {
    const int n = ForTarget(target, [complete](Core& c) { c.KillNow(complete); });
    return n;
}

int TweenManager::KillById(const std::string& id, bool complete) {
    int count = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Core* c = tweens_[i].get();
        if (c->killed || c->inSequence || c->id != id) continue;
        c->KillNow(complete);
        ++count;
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    // The size is read afresh each pass, so tweens created by the callbacks are killed too.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Core* c = tweens_[i].get();
        if (c->killed || c->inSequence) continue;
        c->KillNow(complete);
        ++count;
    }
    return count;
}

int TweenManager::Complete(const void* target) {
    return ForTarget(target, [](Core& c) { c.CompleteNow(); });
}
int TweenManager::Pause(const void* target) {
    return ForTarget(target, [](Core& c) { c.playing = false; });
}
int TweenManager::Play(const void* target) {
    return ForTarget(target, [](Core& c) { c.playing = true; });
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (const auto& t : tweens_)
        if (!t->killed && !t->inSequence && t->playing && !t->complete &&
            (t->targetKey == target || t->ownerKey == target))
            return true;
    return false;
}

// Paused tweens count, as do completed ones kept for Restart; PlayingCount leaves both out.
size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const auto& t : tweens_) n += (!t->killed && !t->inSequence) ? 1 : 0;
    return n;
}

size_t TweenManager::PlayingCount() const {
    size_t n = 0;
    for (const auto& t : tweens_) n += (!t->killed && !t->inSequence && t->playing && !t->complete) ? 1 : 0;
    return n;
}
