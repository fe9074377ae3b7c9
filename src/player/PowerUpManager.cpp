#include "player/PowerUpManager.h"

void PowerUpManager::PlayerPrestige() {}
