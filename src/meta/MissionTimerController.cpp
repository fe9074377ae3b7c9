/*
 * Counts the mission time down during play and announces its end. Mission code sets currentTime
 * first, then ShowTimer makes the object visible, and Update runs the time off until it raises
 * TimerEnd and hides the object.
 */
#include "meta/MissionTimerController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"

void MissionTimerController::Awake() {
    if (!timerText) timerText = GetComponentInChildren<Text>(true);
}

void MissionTimerController::ShowTimer() {
    if (currentTime <= 0.0f) return;
    gameObject().SetActive(true);  // wakes it the first time: the label is found then
    if (Text* label = timerText.Get()) label->SetText(Label(currentTime));
}

void MissionTimerController::Update() {
    if (GameManager::CurrentState() != GameState::PlayState) return;
    if (currentTime <= 0.0f) return;
    currentTime -= Time::deltaTime();
    if (Text* label = timerText.Get()) label->SetText(Label(currentTime));
    // Reached once per countdown: later frames stop at the check above until currentTime is set to
    // a positive value again.
    if (currentTime <= 0.0f) {
        EventManager::TriggerEvent(GameEvents::TimerEnd);
        gameObject().SetActive(false);
    }
}

std::string MissionTimerController::Label(float seconds) {
    // Rounded to tenths first, so 2.45 reads 2.5 and 11.96 reads 12.
    const double tenths = std::round(static_cast<double>(std::max(seconds, 0.0f)) * 10.0);
    char buf[32];
    // A whole number of tenths loses its decimal: 12.34 becomes 123 tenths and reads 12.3, while
    // 0.04 becomes 0 and reads 0.
    if (std::fmod(tenths, 10.0) == 0.0)
        std::snprintf(buf, sizeof buf, "%.0f", tenths / 10.0);
    else
        std::snprintf(buf, sizeof buf, "%.1f", tenths / 10.0);
    return buf;
}
