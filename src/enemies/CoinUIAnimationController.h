#pragma once
// Pops a currency amount up on a page and counts it from 0 (a granted currency pack).
#include "platform/GameObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Text.h"

class CoinUIAnimationController : public Component {
public:
    Handle<Text> coinText;
    AudioClipPtr countingUpSFX;

    // Grows in, counts 0 → amount, and shrinks away 1.5 s later when asked to.
    void AnimateAmountWithScaleDown(int amount, bool shouldScaleDown);
    int shownAmount = 0;  // where the count is now
};
