#pragma once
// The next-step suggestions of the result screen (cards for what to do after a run). The
// result screen calls these three; the cards themselves come with the next-steps work, so
// for now the panel is only shown and hidden by the result screen and these do nothing.
#include "platform/GameObject.h"

class NextStepManager : public Component {
public:
    void DecideNextSteps() {}
    void AnimateNextStep() {}
    void HideNextSteps() {}
};
