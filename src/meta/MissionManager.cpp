#include "meta/MissionManager.h"

void MissionManager::EnableMission() {}
void MissionManager::ShowMissionBanner() {}
void MissionManager::HideMissionBanner() {}
void MissionManager::ShowMissionBannerIfAnyActiveForDuration(float) {}
bool MissionManager::IsAnyMissionCompleted() {
    return completedMissions > 0;
}
void MissionManager::StartMissionToReward() {
    ++rewardingStarted;
}
float MissionManager::GetTheEarliestTimeCountdown() {
    return 0.0f;
}
