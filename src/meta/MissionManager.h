#pragma once
// The mission slots, their banner and the rewarding after a run.
#include "platform/GameObject.h"

class MissionManager : public Component {
public:
    void EnableMission();
    void ShowMissionBanner();
    void HideMissionBanner();
    void ShowMissionBannerIfAnyActiveForDuration(float duration);
    bool IsAnyMissionCompleted();
    void StartMissionToReward();
    // Seconds until the earliest slot countdown ends; 0 when none runs.
    float GetTheEarliestTimeCountdown();
    // Stand-in state until the mission slots land: how many missions count as completed,
    // and how often rewarding was started.
    int completedMissions = 0;
    int rewardingStarted = 0;
};
