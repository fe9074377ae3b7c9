#pragma once
// The first-launch splash: holds 3.25 s, closes over 0.5 s, then hands over to the menu.
#include "platform/GameObject.h"

class SplashScreenController : public Component {
public:
    static constexpr float kHoldSeconds = 3.25f;
    static constexpr float kCloseSeconds = 0.5f;
    void TransitionIn();
};
