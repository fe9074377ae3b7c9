/*
 * Runs named states one at a time, tracked as an index into states_ with -1 for none. Each
 * Evaluate enters state 0 if nothing runs, or takes one trigger transition, or updates the running
 * state and moves on once its length is over. Every entry goes through Enter, which keeps the
 * callbacks and the clock reset together; OnDisable clears the state without it. States must be
 * added before the transitions that name them, because AddTransition resolves names to indices on
 * the spot.
 */
#include "platform/render/Animator.h"

#include <algorithm>

#include "platform/Log.h"

namespace {
const std::string kNoState;
}

Animator::~Animator() {
    if (slot_.registered()) slot_.world()->Remove(this);
}

void Animator::OnEnable() {
    RenderWorld::Get().Add(this);
}

void Animator::OnDisable() {
    current_ = -1;
    stateTime_ = 0.0f;
    triggers_.clear();
    if (slot_.registered()) slot_.world()->Remove(this);
}

Animator& Animator::AddState(AnimatorState state) {
    if (Find(state.name) >= 0) {
        Debug::LogWarning("Animator: state \"" + state.name + "\" added twice; the first one is kept");
        return *this;
    }
    states_.push_back(std::move(state));
    return *this;
}

Animator& Animator::AddTransition(const std::string& from, const std::string& trigger,
                                  const std::string& to) {
    // Find returns -1 for an unknown name, the same value that stands for any state, so the check
    // below tests the name itself to tell the two apart.
    const int f = from.empty() ? -1 : Find(from);
    const int t = Find(to);
    if ((!from.empty() && f < 0) || t < 0) {
        Debug::LogWarning("Animator: transition " + from + " -> " + to + " names an unknown state; ignored");
        return *this;
    }
    transitions_.push_back({f, trigger, t});
    return *this;
}

int Animator::Find(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::SetTrigger(const std::string& name) {
    if (!IsTriggerSet(name)) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

const std::string& Animator::currentState() const {
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNoState;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0.0f;
    const float len = states_[static_cast<size_t>(current_)].length;
    // With length 2, a clock of 0.5 gives 0.25 and a clock of 3 is capped at 1.
    return len > 0.0f ? std::min(stateTime_ / len, 1.0f) : 0.0f;
}

void Animator::Play(const std::string& state) {
    const int i = Find(state);
    if (i < 0) {
        Debug::LogWarning("Animator: no state \"" + state + "\"");
        return;
    }
    Enter(i);
}

void Animator::Enter(int index) {
    // States stay in place (a deque): a callback that adds states leaves the running one be.
    if (current_ >= 0) {
        const auto& onExit = states_[static_cast<size_t>(current_)].onExit;
        if (onExit) onExit();
    }
    // onExit has run with the old state still current; onEnter sees the new state and a clock of
    // zero.
    current_ = index;
    stateTime_ = 0.0f;
    const auto& onEnter = states_[static_cast<size_t>(index)].onEnter;
    if (onEnter) onEnter();
}

void Animator::Evaluate(float dt) {
    if (states_.empty()) return;
    if (current_ < 0) {
        Enter(0);
        return;
    }
    stateTime_ += dt * speed;
    // Trigger transitions first (the specific state's before any-state ones, in the order added).
    for (int pass = 0; pass < 2; ++pass)
        for (const Transition& t : transitions_) {
            if ((pass == 0 && t.from != current_) || (pass == 1 && t.from != -1)) continue;
            if (!IsTriggerSet(t.trigger)) continue;
            // Consumed before entering, so onEnter can set the same trigger again for a later
            // evaluation. The return after Enter also protects this loop: a callback that adds
            // transitions may invalidate its iterators.
            ResetTrigger(t.trigger);
            Enter(t.to);
            return;
        }
    const AnimatorState& s = states_[static_cast<size_t>(current_)];
    if (s.onUpdate) {
        // States are never removed and stay in place (a deque): no copy of the callback.
        s.onUpdate(normalizedTime());
        if (current_ < 0) return;  // the callback deactivated us
    }
    // Looked up again because onUpdate may have called Play; the clock is then back at zero.
    const AnimatorState& now = states_[static_cast<size_t>(current_)];
    if (now.length > 0.0f && stateTime_ >= now.length && !now.next.empty()) {
        // Time past the end is dropped: leaving a length of 1 at 1.02 starts the next state at 0,
        // not 0.02.
        const int n = Find(now.next);
        if (n >= 0) Enter(n);
    }
}
