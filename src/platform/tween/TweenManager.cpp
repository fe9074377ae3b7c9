#include "platform/tween/TweenManager.h"

#include "platform/Engine.h"
#include "platform/tween/TweenCore.h"

using tween_detail::Core;

TweenManager::~TweenManager() {
    // Shutdown: nothing calls back, everything is let go.
    for (auto& t : tweens_) {
        t->killed = true;
        t->ReleaseCallbacks();
    }
}

void TweenManager::AfterScheduler() {
    const TimeState& t = engine().time();
    Update(t.deltaTime, t.unscaledDeltaTime);
}

void TweenManager::Add(const std::shared_ptr<Core>& core) {
    tweens_.push_back(core);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (updating_) return;  // not re-entrant: a callback cannot run the frame again
    updating_ = true;
    // Tweens created by callbacks land past n and wait for next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Core* c = tweens_[i].get();
        if (c->killed || c->inSequence) continue;
        if (c->TargetDead()) {
            c->KillNow(false);
            continue;
        }
        if (c->complete) {
            // Completed from outside the update (Complete, or a Restart not yet run).
            if (c->autoKill) c->KillNow(false);
            continue;
        }
        if (!c->playing) continue;
        const double dt = static_cast<double>(c->unscaled ? unscaledDelta : scaledDelta) * c->timeScale;
        if (dt <= 0.0) continue;
        c->Goto(c->position + dt);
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
            c->ReleaseCallbacks();
            continue;
        }
        if (c->inSequence) continue;  // its sequence holds it now
        if (w != r) tweens_[w] = std::move(tweens_[r]);
        ++w;
    }
    tweens_.resize(w);
}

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
