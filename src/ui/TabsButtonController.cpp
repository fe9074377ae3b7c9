/*
 * Scales the listed buttons up from 0 or down to 0, one after another. Hiding leaves them active
 * at scale 0; PopIn sets them active and back to 0 before growing them.
 */
#include "ui/TabsButtonController.h"

#include "platform/tween/Tweens.h"

void TabsButtonController::PopIn(float delay, bool killFirst) {
    for (size_t i = 0; i < buttonList.size(); ++i) {
        GameObject* b = buttonList[i].Get();
        // An empty slot is skipped but keeps its place in the timing.
        if (!b) continue;
        b->SetActive(true);
        if (killFirst) Tweens::Kill(&b->transform());
        b->transform().SetLocalScale(Vec3(0.0f));
        // Button 3 with delay 0.5 starts at 0.8 s and ends at 1.0 s.
        Tweens::Scale(b->transform(), 1.0f, 0.2f)
            .SetDelay(static_cast<float>(i) * 0.1f + delay)
            .SetEase(Ease::OutBack);
    }
}

void TabsButtonController::ShowTabsButtonWithDelay(float delay) {
    PopIn(delay, true);
}

void TabsButtonController::ShowGameOverButtonWithDelayAndRestartButton(float delay, bool) {
    gameObject().SetActive(true);
    PopIn(delay, false);
}

void TabsButtonController::HideTabsButton() {
    for (size_t i = 0; i < buttonList.size(); ++i) {
        GameObject* b = buttonList[i].Get();
        if (!b) continue;
        Tweens::Kill(&b->transform());
        Tweens::Scale(b->transform(), 0.0f, 0.2f)
            .SetDelay(static_cast<float>(i) * 0.1f)
            .SetEase(Ease::InBack);
    }
}
