/*
 * Opens the view by shrinking a cover from scale 4 to 0, and closes it by growing the cover back.
 */
#include "ui/TransitionScreenController.h"

#include "core/GameManager.h"
#include "platform/tween/Tweens.h"

void TransitionScreenController::TransitionIn() {
    Tweens::Kill(&transform());
    transform().SetLocalScale(Vec3(4.0f));
    Tweens::Scale(transform(), 0.0f, kSeconds)
        .SetDelay(kOpenDelay)
        .SetEase(Ease::InOutQuart)
        .OnComplete([this] { gameObject().SetActive(false); });
}

void TransitionScreenController::TransitionOutWithRestart(bool shouldRestart) {
    // Both directions animate this scale, so the earlier tween is stopped first.
    Tweens::Kill(&transform());
    transform().SetLocalScale(Vec3(0.0f));
    // Unscaled: a restart asked for while time is frozen (pause) must still get there.
    Tweens::Scale(transform(), 4.0f, kSeconds)
        .SetEase(Ease::InOutQuart)
        .SetUnscaled(true)
        .OnComplete([shouldRestart] {
            // Runs once the cover has reached full size, so the restart happens behind it.
            if (shouldRestart) GameManager::RestartGame();
        });
}
