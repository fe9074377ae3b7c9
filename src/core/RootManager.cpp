/*
 * Sets the log switch as the object wakes, then on start makes it persistent, fixes the frame rate
 * and grants coins.
 */
#include "core/RootManager.h"

#include "core/CONSTANTS.h"
#include "persistence/DataSaved.h"
#include "platform/Log.h"
#include "platform/Time.h"

void RootManager::Awake() {
    Singleton<RootManager>::Awake();
    // A duplicate is already being destroyed, so it must not change the global log setting.
    if (IsDuplicate()) return;
    Debug::SetEnabled(!DisEnableLog);
}

void RootManager::Start() {
    DontDestroyOnLoad(&gameObject());
    Time::SetTargetFrameRate(CONSTANTS::FRAMERATE);
    if (is_Full_Coin) DataSaved::Set_Sum_Coin(10000, true);
    if (is_Build_For_Marketing) DataSaved::Set_Sum_Coin(10000, true);
}
