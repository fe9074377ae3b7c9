/*
 * Restarts a blast's swell and fade each time its object is enabled, using the material alpha read
 * once at waking.
 */
#include "enemies/EffectFireball.h"

#include "platform/render/MeshRenderer.h"
#include "platform/tween/RenderAudioTweens.h"
#include "platform/tween/Tweens.h"

void EffectFireball::Awake() {
    renderer_ = GetComponent<MeshRenderer>();
    if (MeshRenderer* r = renderer_.Get()) alpha_ = r->material().color.a;
}

void EffectFireball::OnEnable() {
    Transform& t = transform();
    Tweens::Kill(&t);
    t.SetLocalScale(Vec3(fromSize));
    Tweens::Scale(t, Vec3(toSize), duration).SetEase(Ease::OutCubic);
    if (MeshRenderer* r = renderer_.Get()) {
        Tweens::Kill(r);
        // The last fade ran this alpha down to zero, so a reused blast would stay invisible
        // without it.
        r->material().color.a = alpha_;
        Tweens::MaterialFade(*r, 0.0f, duration).SetEase(Ease::InQuad);
    }
}
