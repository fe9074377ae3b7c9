#include "meta/IdleIncomeManager.h"

void IdleIncomeManager::ShowIdleScreenWithAway(float seconds) {
    lastAwaySeconds = seconds;
}
float IdleIncomeManager::GetEarningEstimateForTime(float) {
    return 0.0f;
}
