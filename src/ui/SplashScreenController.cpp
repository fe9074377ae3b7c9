#include "ui/SplashScreenController.h"

#include "core/GameManager.h"

void SplashScreenController::TransitionIn() {
    // The scale animation comes with the screens work; the hand-over time is what the flow
    // depends on.
    transform().SetLocalScale(Vec3(4.0f));
    Invoke("SplashClosed", kHoldSeconds + kCloseSeconds, [this] {
        transform().SetLocalScale(Vec3(0.0f));
        GameManager::SetCurrentState(GameState::MenuState);
        gameObject().SetActive(false);
    });
}
