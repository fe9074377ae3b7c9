#pragma once
// Shortcut tweens for the UI: rect transform anchored positions (and their shakes), the
// colour and alpha of graphics (images, text labels), canvas group alpha and image fill.
// Each takes its component as target, so it dies with it and Tweens::Kill(component) or
// Kill(gameObject) finds it. Default easing: out-quad.
#include "platform/Math.h"
#include "platform/tween/Tween.h"

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

namespace Tweens {

Tween AnchorPos(RectTransform& rect, Vec2 end, float duration);
Tween AnchorPosX(RectTransform& rect, float end, float duration);
Tween AnchorPosY(RectTransform& rect, float end, float duration);
// Shakes the anchored position around where it is when the shake starts (see
// ShakePosition in Tweens.h for the settings).
Tween ShakeAnchorPos(RectTransform& rect, float duration, Vec2 strength, int vibrato = 10,
                     float randomness = 90, bool fadeOut = true);

// Colour (all four channels) and alpha alone of an image or a text label.
Tween ColorTo(Graphic& graphic, Color end, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
// Fill amount of a filled image, 0..1.
Tween Fill(Image& image, float amount, float duration);

}  // namespace Tweens
