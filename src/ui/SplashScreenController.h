#pragma once
// The first-launch splash: shown at scale 4 (covering the screen), held 3.25 s, then it
// shrinks away over 0.5 s and hands over to the menu.
#include "platform/GameObject.h"

class SplashScreenController : public Component {
public:
    static constexpr float kHoldSeconds = 3.25f;
    static constexpr float kCloseSeconds = 0.5f;
    void TransitionIn();
};
