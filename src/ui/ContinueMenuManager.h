#pragma once
// The continue screen: an 8 s countdown (every tap takes a second off), a continue button
// and a reject button. Running out or rejecting ends the run; continuing revives the team.
#include <array>

#include "platform/GameObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

class ContinueMenuManager : public Component {
public:
    float maxCountdown = 8.0f;
    float timer = 0.0f;
    bool timeIsUp = false;
    bool shouldStopCountDown = false;
    Handle<Text> countdownText;
    AudioClipPtr continueTickingSFX;
    std::array<Handle<GameObject>, 3> continueButtonList;
    Handle<AudioSource> audioSource;  // the panel's own, for the ticks

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnPressFreeToContinue();
    void OnPressRejectButton();
};
