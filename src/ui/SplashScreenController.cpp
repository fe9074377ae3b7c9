/*
 * Holds the splash at full size, then shrinks it and switches to the menu state. TransitionIn and
 * a tap both go through Close and differ in the delay they pass.
 */
#include "ui/SplashScreenController.h"

#include "core/GameManager.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"

void SplashScreenController::TransitionIn() {
    Tweens::Kill(&transform());
    transform().SetLocalScale(Vec3(4.0f));
    // Read before the write below, or the first launch would already count as seen.
    const bool seen = Prefs::GetInt(kSeenKey, 0) != 0;
    Prefs::SetInt(kSeenKey, 1);
    holding_ = true;
    Close(seen ? kSeenHoldSeconds : kHoldSeconds);
}

void SplashScreenController::Update() {
    // A tap skips the rest of the hold (the tap is spent here: the menu is not up yet).
    if (holding_ && Input::GetMouseButtonDown(0)) {
        Tweens::Kill(&transform());
        Close(0.0f);
    }
}

void SplashScreenController::Close(float delay) {
    Handle<SplashScreenController> self(this);
    Tweens::Scale(transform(), 0.0f, kCloseSeconds)
        .SetDelay(delay)
        .SetEase(Ease::InOutQuart)
        .OnStart([self] {
            // Cleared once the shrink begins, so a tap from then on does not restart it.
            if (SplashScreenController* s = self.Get()) s->holding_ = false;
        })
        .OnComplete([self] {
            GameManager::SetCurrentState(GameState::MenuState);
            if (SplashScreenController* s = self.Get()) s->gameObject().SetActive(false);
        });
}
