#pragma once
// The 3-2-1 resume countdown: each number shows at full size and shrinks away over 0.7 s,
// on unscaled time (the time scale is 0 meanwhile); then play resumes. 2.1 s in all.
#include "platform/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

class CountdownController : public Component {
public:
    static constexpr float kStepSeconds = 0.7f;
    Handle<Text> countdownText;

    void StartCountingDown();
    void OnDisable() override;

private:
    Sequence sequence_;
};
