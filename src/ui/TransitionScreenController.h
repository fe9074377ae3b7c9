#pragma once
// The full-screen iris around restarts: it opens onto a new run (scale 4 → 0) and closes
// before a restart (0 → 4).
#include "platform/GameObject.h"

class TransitionScreenController : public Component {
public:
    static constexpr float kOpenDelay = 0.25f;
    static constexpr float kSeconds = 0.5f;
    void TransitionIn();
    void TransitionOutWithRestart(bool shouldRestart);
};
