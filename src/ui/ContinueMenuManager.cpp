#include "ui/ContinueMenuManager.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "platform/Time.h"
#include "platform/input/Input.h"

void ContinueMenuManager::Awake() {
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void ContinueMenuManager::OnEnable() {
    timer = maxCountdown;
    timeIsUp = false;
    shouldStopCountDown = false;
    for (size_t i = 0; i < continueButtonList.size(); ++i)
        if (GameObject* b = continueButtonList[i].Get()) b->SetActive(i == 2);
}

void ContinueMenuManager::Update() {
    if (timeIsUp || shouldStopCountDown) return;
    if (Input::GetMouseButtonDown(0)) timer -= 1.0f;  // a tap anywhere speeds it up
    const std::string s = std::to_string(static_cast<int>(timer));
    Text* label = countdownText.Get();
    if (label && s != label->GetText() && SoundManager::IsSFXOn())
        if (AudioSource* a = audioSource.Get()) {
            a->clip = continueTickingSFX;
            a->Play();
        }
    if (label) label->SetText(s);
    timer -= Time::deltaTime();
    if (timer <= 0.0f) {
        timeIsUp = true;
        GameManager::RejectOrContinueCountdownFinish();
    }
}

void ContinueMenuManager::OnPressFreeToContinue() {
    // Once the countdown has ended (or an answer was given) the screen is on its way out.
    if (timeIsUp || shouldStopCountDown) return;
    SoundManager::PlayTapSFX();
    shouldStopCountDown = true;
    GameManager::ContinueGame();
}

void ContinueMenuManager::OnPressRejectButton() {
    if (timeIsUp || shouldStopCountDown) return;
    SoundManager::PlayTapSFX();
    // Held too: the countdown must not run out while the panel slides away and end the run
    // a second time.
    shouldStopCountDown = true;
    if (AudioSource* a = audioSource.Get()) a->Stop();
    GameManager::RejectOrContinueCountdownFinish();
}
