/*
 * Restarts two tweens of equal length on each enable, one growing the object and one fading the
 * flare.
 */
#include "meta/ShopBurst.h"

#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"

void ShopBurst::OnEnable() {
    Transform& t = transform();
    Tweens::Kill(&t);
    t.SetLocalScale(Vec3(startScale));
    // Captured as a handle so that the callback can find the object gone instead of using a
    // dangling pointer.
    Handle<GameObject> self = &gameObject();
    Tweens::Scale(t, endScale, duration).SetEase(Ease::OutCubic).OnComplete([self] {
        if (GameObject* g = self.Get()) g->SetActive(false);
    });
    if (Image* image = flare.Get()) {
        Tweens::Kill(image);
        image->color.a = startAlpha;
        Tweens::Fade(*image, 0.0f, duration).SetEase(Ease::InQuad);
    }
}
