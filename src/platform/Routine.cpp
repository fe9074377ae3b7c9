/*
 * Builds a routine by appending steps in call order; callables are stored here, not called. Each
 * method returns the same routine, so calls chain.
 */
#include "platform/Routine.h"

Routine& Routine::Wait(float seconds) {
    steps_.push_back({StepKind::WaitScaled, seconds, {}, {}, {}});
    return *this;
}
Routine& Routine::Wait(std::function<float()> seconds) {
    steps_.push_back({StepKind::WaitScaled, 0.0f, std::move(seconds), {}, {}});
    return *this;
}
Routine& Routine::WaitRealtime(float seconds) {
    steps_.push_back({StepKind::WaitRealtime, seconds, {}, {}, {}});
    return *this;
}
Routine& Routine::WaitUntil(std::function<bool()> predicate) {
    steps_.push_back({StepKind::WaitUntil, 0.0f, {}, std::move(predicate), {}});
    return *this;
}
Routine& Routine::WaitWhile(std::function<bool()> predicate) {
    // Stored as a WaitUntil step on the negated predicate, so whatever runs the steps needs no
    // separate kind for it. The wait ends once the predicate gives false.
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}
Routine& Routine::WaitFrame() {
    steps_.push_back({StepKind::WaitFrame, 0.0f, {}, {}, {}});
    return *this;
}
Routine& Routine::Do(std::function<void()> action) {
    steps_.push_back({StepKind::Do, 0.0f, {}, {}, std::move(action)});
    return *this;
}
Routine& Routine::Loop() {
    steps_.push_back({StepKind::Loop, 0.0f, {}, {}, {}});
    return *this;
}
