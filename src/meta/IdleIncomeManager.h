#pragma once
// Idle income: what the player earns while away, and its page.
#include "platform/GameObject.h"

class IdleIncomeManager : public Component {
public:
    void ShowIdleScreenWithAway(float seconds);
    float GetEarningEstimateForTime(float seconds);
    float lastAwaySeconds = -1.0f;  // the last away time shown
};
