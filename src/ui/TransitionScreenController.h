#pragma once
// The full-screen iris around restarts: opens onto a new run, closes before a restart.
#include "platform/GameObject.h"

class TransitionScreenController : public Component {
public:
    static constexpr float kOpenDelay = 0.25f;
    static constexpr float kSeconds = 0.5f;
    void TransitionIn();
    void TransitionOutWithRestart(bool shouldRestart);
};
