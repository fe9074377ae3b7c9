#pragma once
// A minimal state machine for the few animated props: named states with enter, update and
// exit callbacks, transitions taken when a named trigger is set, and states that move on by
// themselves after their length. The callbacks do the animating (usually by starting tweens).
//
// Evaluation: once per frame after delayed calls and routines, on scaled time unless
// updateMode says unscaled. A set trigger stays set until a transition consumes it or it is
// reset. At most one transition is taken per evaluation; entering the default state on
// first use (or after re-activation) counts as that frame's transition.
// Deactivating the object resets the machine: no state, triggers cleared, no callbacks.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/render/RenderWorld.h"

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorState {
    std::string name;
    std::function<void()> onEnter;
    std::function<void()> onExit;
    std::function<void(float normalizedTime)> onUpdate;  // 0..1 over `length` (0 when length is 0)
    float length = 0.0f;                                 // seconds; 0 = stays until a trigger moves it on
    std::string next;  // where it goes when `length` has run out (empty = stays)
};

class Animator : public Component {
public:
    ~Animator() override;

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.0f;

    // The first state added is the default state.
    Animator& AddState(AnimatorState state);
    // Taken from `from` (empty = any state) when `trigger` is set.
    Animator& AddTransition(const std::string& from, const std::string& trigger, const std::string& to);
    bool HasState(const std::string& name) const { return Find(name) >= 0; }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // Jumps to a state now (exit and enter callbacks run); unknown names are refused with a warning.
    void Play(const std::string& state);

    // Empty while in no state (before first use, after deactivation).
    const std::string& currentState() const;
    bool IsInState(const std::string& name) const { return current_ >= 0 && currentState() == name; }
    float stateTime() const { return stateTime_; }
    float normalizedTime() const;

    // One evaluation with this much time (RenderWorld calls it every frame).
    void Evaluate(float deltaSeconds);

    RenderSlot& renderSlot() { return slot_; }
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Transition {
        int from;  // -1 = any state
        std::string trigger;
        int to;
    };
    int Find(const std::string& name) const;
    void Enter(int index);

    // A deque: a state added from a callback leaves the running callback where it is.
    std::deque<AnimatorState> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    int current_ = -1;
    float stateTime_ = 0.0f;
    RenderSlot slot_;
};
