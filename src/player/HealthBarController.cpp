#include "player/HealthBarController.h"

#include "platform/tween/UiTweens.h"

void HealthBarController::ResetHealthBar() {
    fillTween_.Kill();
    progress = 1.0f;
    if (Image* img = healthBarImage.Get()) img->fillAmount = 1.0f;
}

void HealthBarController::SetHealthBarTo(float amount) {
    progress = amount;
    Image* img = healthBarImage.Get();
    if (!img) return;
    fillTween_.Kill();
    // The fill itself stops at empty; progress keeps the true fraction for the callers.
    fillTween_ = Tweens::Fill(*img, Mathf::Clamp01(amount), 0.1f).SetEase(Ease::Linear);
}

float HealthBarController::FillAmount() const {
    const Image* img = healthBarImage.Get();
    return img ? img->fillAmount : 1.0f;
}
