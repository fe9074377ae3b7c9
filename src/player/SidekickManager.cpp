#include "player/SidekickManager.h"

void SidekickManager::StartShooting() {}
void SidekickManager::StopShooting() {}
void SidekickManager::ActivateSidekick(ID, float) {}
