#include "meta/MissionManager.h"

void MissionManager::EnableMission() {}
void MissionManager::ShowMissionBanner() {}
void MissionManager::HideMissionBanner() {}
void MissionManager::ShowMissionBannerIfAnyActiveForDuration(float) {}
bool MissionManager::IsAnyMissionCompleted() { return false; }
void MissionManager::StartMissionToReward() {}
float MissionManager::GetTheEarliestTimeCountdown() { return 0.0f; }
