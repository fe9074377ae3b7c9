#pragma once
// Staggered pop-in and pop-out of a row of buttons: button i moves 0.1 s after button i - 1.
#include <vector>

#include "platform/GameObject.h"

class TabsButtonController : public Component {
public:
    std::vector<Handle<GameObject>> buttonList;

    void ShowTabsButtonWithDelay(float delay);
    // Result screen: also activates this controller's object; earlier tweens are left running.
    void ShowGameOverButtonWithDelayAndRestartButton(float delay, bool shouldShowRestartButton);
    void HideTabsButton();

private:
    void PopIn(float delay, bool killFirst);
};
