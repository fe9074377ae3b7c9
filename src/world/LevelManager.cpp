#include "world/LevelManager.h"

#include "core/CONSTANTS.h"
#include "platform/store/Prefs.h"

void LevelManager::Awake() { currentLevel = Prefs::GetInt(CONSTANTS::ACHIEVED_LEVEL, 1); }

void LevelManager::NextLevel() {
    ++currentLevel;
    SaveLevel();
}

void LevelManager::SaveLevel() { Prefs::SetInt(CONSTANTS::ACHIEVED_LEVEL, currentLevel); }

void LevelManager::SpawnNextWave() { ++wavesSpawned; }

void LevelManager::PlayerPrestige() { Prefs::SetInt(CONSTANTS::ACHIEVED_LEVEL, 1); }
