#pragma once
// Small display helpers of the screens: the title's delayed entrance and the clean-up of
// one-shot effects.
#include "platform/GameObject.h"

// Sets the "TransitionIn" trigger on its object's animator 0.5 s after it starts.
class TitleController : public Component {
public:
    void Start() override;
};

// One-shot effects remove themselves 3 s after they start.
class AutoDestructParticle : public Component {
public:
    void Start() override;
};
