#pragma once
// The next-step suggestions of the result screen: picks up to three cards in child order
// (those that want to be shown), slides them in one after another and out again.
#include <vector>

#include "platform/GameObject.h"

class NextStep;

class NextStepManager : public Component {
public:
    std::vector<Handle<NextStep>> possibleNextSteps;  // every card under it, in child order
    std::vector<Handle<NextStep>> activeNextSteps;    // the cards of the current result screen

    void Awake() override;
    void DecideNextSteps();
    void AnimateNextStep();
    void HideNextSteps();
};
