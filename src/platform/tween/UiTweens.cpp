/*
 * Builds each UI tween from a getter and a setter that read and write one property of a component,
 * handed to Tweens::To or Tweens::Shake. The lambdas hold a raw pointer to the component, not a
 * handle, so setting that same component as the target is what stops them running after it is
 * destroyed. A new shortcut here needs the same SetTarget call.
 */
#include "platform/tween/UiTweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// Axis 0 is x and 1 is y. The setter re-reads the position at every step and replaces one axis, so
// an x tween and a y tween can run on the same rect together without undoing each other.
Tween AnchorAxis(RectTransform& rect, float end, float duration, int axis) {
    RectTransform* r = &rect;
    return Tweens::To([r, axis] { return r->anchoredPosition()[axis]; },
                      [r, axis](float v) {
                          Vec2 p = r->anchoredPosition();
                          p[axis] = v;
                          r->SetAnchoredPosition(p);
                      },
                      end, duration)
        .SetTarget(&rect);
}

}  // namespace

namespace Tweens {

Tween AnchorPos(RectTransform& rect, Vec2 end, float duration) {
    RectTransform* r = &rect;
    return To([r] { return r->anchoredPosition(); }, [r](Vec2 p) { r->SetAnchoredPosition(p); }, end,
              duration)
        .SetTarget(&rect);
}
Tween AnchorPosX(RectTransform& rect, float end, float duration) {
    return AnchorAxis(rect, end, duration, 0);
}
Tween AnchorPosY(RectTransform& rect, float end, float duration) {
    return AnchorAxis(rect, end, duration, 1);
}

Tween ShakeAnchorPos(RectTransform& rect, float duration, Vec2 strength, int vibrato, float randomness,
                     bool fadeOut) {
    RectTransform* r = &rect;
    // Shake works on Vec3, so the position is widened with z = 0 and the strength gets z = 0; the
    // setter drops z again.
    return Shake([r] { return Vec3(r->anchoredPosition(), 0.0f); },
                 [r](Vec3 p) { r->SetAnchoredPosition(Vec2(p.x, p.y)); }, duration, Vec3(strength, 0.0f),
                 vibrato, randomness, fadeOut)
        .SetTarget(&rect);
}

Tween ColorTo(Graphic& graphic, Color end, float duration) {
    Graphic* g = &graphic;
    // Writes all four channels at every step, so a Fade running on the same graphic competes with
    // it for alpha.
    return To([g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration).SetTarget(&graphic);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration)
        .SetTarget(&graphic);
}

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* c = &group;
    // Changes the group's own alpha and leaves each graphic's colour untouched.
    return To([c] { return c->alpha; }, [c](float a) { c->alpha = a; }, alpha, duration).SetTarget(&group);
}

Tween Fill(Image& image, float amount, float duration) {
    Image* i = &image;
    return To([i] { return i->fillAmount; }, [i](float f) { i->fillAmount = f; }, amount, duration)
        .SetTarget(&image);
}

}  // namespace Tweens
