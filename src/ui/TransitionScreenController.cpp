#include "ui/TransitionScreenController.h"

#include "core/GameManager.h"

// The scale animations come with the screens work; the timings are kept here.
void TransitionScreenController::TransitionIn() {
    transform().SetLocalScale(Vec3(4.0f));
    Invoke("TransitionInDone", kOpenDelay + kSeconds, [this] { transform().SetLocalScale(Vec3(0.0f)); });
}

void TransitionScreenController::TransitionOutWithRestart(bool shouldRestart) {
    transform().SetLocalScale(Vec3(0.0f));
    // Unscaled: a restart from the pause menu happens while time is frozen.
    InvokeUnscaled("TransitionOutDone", kSeconds, [this, shouldRestart] {
        transform().SetLocalScale(Vec3(4.0f));
        if (shouldRestart) GameManager::RestartGame();
    });
}
