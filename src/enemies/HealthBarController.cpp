#include "enemies/HealthBarController.h"

#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

void HealthBarController::ResetHealthBar() {
    progress = 1.0f;
    if (Image* image = healthBarImage.Get()) {
        Tweens::Kill(image);
        image->fillAmount = 1.0f;
    }
}

void HealthBarController::SetHealthBarTo(float amount) {
    progress = amount;
    Image* image = healthBarImage.Get();
    if (!image) return;
    Tweens::Kill(image);
    // The fill itself stops at empty; progress keeps the true fraction for the callers.
    Tweens::Fill(*image, Mathf::Clamp01(amount), 0.1f).SetEase(Ease::Linear);
}
