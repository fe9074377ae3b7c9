#pragma once
// The pause menu: resume (through the 3-2-1 countdown), restart, tutorial.
#include "platform/GameObject.h"

class PauseMenuController : public Component {
public:
    void OnPressResumeGame();
    void ResumeGame();
    void OnPressRestartGame();
    void OnPressTutorialButton();
    void HidePauseMenu();
};

// The vehicle page's back button.
class TankCanvasManager : public Component {
public:
    void OnPressBackButton();
};
