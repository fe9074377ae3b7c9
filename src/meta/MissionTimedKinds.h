#pragma once
// The timed mission kinds. Both set the mission timer to their time limit when they start
// and are decided when it runs out ("HpTimed"); they keep nothing between runs, so every
// run starts them afresh.
//
// MissionHealthPercentageTimed: completes when the vehicle's health is at least the goal (a
// percentage) as the timer ends. Description: {0} the time limit in seconds, {1} the goal.
// MissionNoCollectPowerUpTimed: completes when no power-up at all was collected before the
// timer ends (each one collected takes the progress below 0). Description: {0} the time limit.
#include "meta/Mission.h"
#include "player/PowerUpType.h"

class TimedMission : public Mission {
public:
    float timeLimit = 30.0f;  // seconds
    bool IsTimed() const override { return true; }
    void Start() override;
};

class MissionHealthPercentageTimed : public TimedMission {
public:
    const char* KindName() const override { return "MissionHealthPercentageTimed"; }
    void StartListening() override;
    void StopListening() override;
    void UpdateDescription() override;
    void AddAmount();
};

class MissionNoCollectPowerUpTimed : public TimedMission {
public:
    const char* KindName() const override { return "MissionNoCollectPowerUpTimed"; }
    void StartListening() override;
    void StopListening() override;
    void UpdateDescription() override;
    void AddAmount();
    void OnPowerUpCollected(PowerUpType type);
};
