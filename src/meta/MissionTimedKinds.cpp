/*
 * Decides missions at the moment the mission timer runs out. Start loads the time limit into the
 * shared timer controller, whose TimerEnd event then calls AddAmount, where each kind checks its
 * own condition. Success sets the progress to the goal, completes the mission and ends the
 * listening; failure leaves the mission as it is. The listening flag keeps subscribing and
 * unsubscribing in pairs.
 */
#include "meta/MissionTimedKinds.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "meta/MissionManager.h"
#include "meta/MissionTimerController.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

namespace {
// Health may come from a tweened bar: a hair under the goal still counts as reaching it.
constexpr float kHealthTolerance = 1e-5f;
}  // namespace

void TimedMission::Start() {
    Mission::Start();
    MissionManager* manager = missionManagerInstance.Get();
    // The timer is reached through the manager; if either is missing, the time limit is not set
    // anywhere.
    if (MissionTimerController* timer = manager ? manager->missionTimerInstance.Get() : nullptr)
        timer->currentTime = timeLimit;
}

// ---------------------------------------------------------------- health at the end of the timer

void MissionHealthPercentageTimed::StartListening() {
    // A repeated call must not register a second listener, or one timer end could be handled
    // twice.
    if (listening) return;
    listening = true;
    EventManager::StartListening(GameEvents::TimerEnd,
                                 EventListener::Of(this, &MissionHealthPercentageTimed::AddAmount));
}

void MissionHealthPercentageTimed::StopListening() {
    if (!listening) return;
    listening = false;
    // Removal names the same event, object and method as the registration above; change them
    // together.
    EventManager::StopListening(GameEvents::TimerEnd,
                                EventListener::Of(this, &MissionHealthPercentageTimed::AddAmount));
}

void MissionHealthPercentageTimed::AddAmount() {
    const PlayerController* player = GameManager::Player();
    // Without a player the health counts as 0, which reaches only a goal of 0.
    const float health = player ? player->GetHPPercentage() : 0.0f;
    // The goal is a percentage and the health a fraction: a goal of 50 compares with 0.5, so
    // 0.499995 passes thanks to the tolerance and 0.49 does not.
    if (health + kHealthTolerance < static_cast<float>(successAmount) / 100.0f) return;
    progressAmount = successAmount;
    MissionComplete(true);
    StopListening();
}

void MissionHealthPercentageTimed::UpdateDescription() {
    if (Text* label = missionDescriptionText.Get())
        label->SetText(
            FormatDescription(localisedMissionDescription, {ShortDecimal(timeLimit), std::to_string(successAmount)}));
}

// ---------------------------------------------------------------- no power-up until the end of the timer

void MissionNoCollectPowerUpTimed::StartListening() {
    if (listening) return;
    listening = true;
    EventManager::StartListening(GameEvents::TimerEnd,
                                 EventListener::Of(this, &MissionNoCollectPowerUpTimed::AddAmount));
    // Two subscriptions share the one flag, so both must be added here and both removed in
    // StopListening.
    EventManager::StartListeningEventPowerUp(GameEvents::CollectPowerUp,
                                             PowerUpListener::Of(this, &MissionNoCollectPowerUpTimed::OnPowerUpCollected));
}

void MissionNoCollectPowerUpTimed::StopListening() {
    if (!listening) return;
    listening = false;
    EventManager::StopListening(GameEvents::TimerEnd,
                                EventListener::Of(this, &MissionNoCollectPowerUpTimed::AddAmount));
    EventManager::StopListeningEventPowerUp(GameEvents::CollectPowerUp,
                                            PowerUpListener::Of(this, &MissionNoCollectPowerUpTimed::OnPowerUpCollected));
}

void MissionNoCollectPowerUpTimed::OnPowerUpCollected(PowerUpType) {
    // The progress doubles as the failure mark: one pickup takes 0 to -1, and AddAmount then
    // refuses to complete. The type of power-up plays no part.
    --progressAmount;
}

void MissionNoCollectPowerUpTimed::AddAmount() {
    if (progressAmount != 0) return;
    progressAmount = successAmount;
    MissionComplete(true);
    StopListening();
}

void MissionNoCollectPowerUpTimed::UpdateDescription() {
    if (Text* label = missionDescriptionText.Get())
        label->SetText(FormatDescription(localisedMissionDescription, {ShortDecimal(timeLimit)}));
}
