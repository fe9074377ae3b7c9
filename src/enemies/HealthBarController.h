#pragma once
// A health bar: a filled image whose fill shows the fraction of HP left. Enemies keep one
// on the world canvas; vehicles show theirs the same way. The bar only draws what it is
// told; its owner decides when it is shown and where it sits.
#include "platform/GameObject.h"
#include "platform/ui/Image.h"

class HealthBarController : public Component {
public:
    Handle<Image> healthBarImage;
    float progress = 1.0f;  // the last fraction asked for (may go below 0)

    // Full at once.
    void ResetHealthBar();
    // Records the fraction and runs the fill there over 0.1 s, linear.
    void SetHealthBarTo(float amount);
};
