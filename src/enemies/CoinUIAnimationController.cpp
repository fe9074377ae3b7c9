/*
 * Chains tweens so that a label grows, counts up with a sound and, if asked, shrinks away. Each
 * call starts over from scale and count zero.
 */
#include "enemies/CoinUIAnimationController.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "platform/tween/Tweens.h"

void CoinUIAnimationController::AnimateAmountWithScaleDown(int amount, bool shouldScaleDown) {
    Transform& t = transform();
    Tweens::Kill(&gameObject());
    t.SetLocalScale(Vec3(0.0f));
    shownAmount = 0;
    if (Text* label = coinText.Get()) label->SetText("0");
    // The count is set up when the growth starts and runs from 0.2 to 0.45 s, so it begins just
    // before the 0.25 s growth ends. A shrink follows at about 1.95 s.
    Tweens::Scale(t, 1.5f, 0.25f).OnStart([this, amount, shouldScaleDown, &t] {
        Tweens::To([this] { return shownAmount; },
                   [this](int v) {
                       shownAmount = v;
                       if (Text* label = coinText.Get())
                           label->SetText(GameManager::CurrencyToString(static_cast<float>(v)));
                   },
                   amount, 0.25f)
            .SetTarget(this)
            .SetDelay(0.2f)
            .OnStart([this] { SoundManager::PlaySFXInArray(countingUpSFX, transform().position(), 1.0f); })
            .OnComplete([shouldScaleDown, &t] {
                if (shouldScaleDown) Tweens::Scale(t, 0.0f, 0.25f).SetDelay(1.5f);
            });
    });
}
