#include "ui/SplashScreenController.h"

#include "core/GameManager.h"
#include "platform/tween/Tweens.h"

void SplashScreenController::TransitionIn() {
    Tweens::Kill(&transform());
    transform().SetLocalScale(Vec3(4.0f));
    Tweens::Scale(transform(), 0.0f, kCloseSeconds)
        .SetDelay(kHoldSeconds)
        .SetEase(Ease::InOutQuart)
        .OnComplete([this] {
            GameManager::SetCurrentState(GameState::MenuState);
            gameObject().SetActive(false);
        });
}
