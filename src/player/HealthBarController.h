#pragma once
// The health bar of vehicles and enemies: a filled image that eases to the fraction it is
// given over 0.1 s. `progress` is the last fraction asked for; the image trails it.
#include "platform/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

class HealthBarController : public Component {
public:
    Handle<Image> healthBarImage;
    float progress = 1.0f;

    void ResetHealthBar();
    void SetHealthBarTo(float amount);
    // The fill the image shows now (0..1; 1 without an image).
    float FillAmount() const;

private:
    Tween fillTween_;
};
