#pragma once
// The launch splash: shown at scale 4 (covering the screen), held, then it shrinks away over
// 0.5 s and hands over to the menu. The very first launch holds it 3.25 s; later launches,
// whose players have seen it, hold it 1 s. A tap during the hold closes it at once.
#include "platform/GameObject.h"

class SplashScreenController : public Component {
public:
    static constexpr float kHoldSeconds = 3.25f;
    static constexpr float kSeenHoldSeconds = 1.0f;
    static constexpr float kCloseSeconds = 0.5f;
    // Remembers that the splash has been shown once.
    static constexpr const char* kSeenKey = "SplashSeen";

    void TransitionIn();
    void Update() override;

private:
    void Close(float delay);
    bool holding_ = false;
};
