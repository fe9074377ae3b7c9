/*
 * Builds tweens from a getter, a setter, an end value and a duration passed to To. The renderer
 * and source versions capture a raw pointer and name the same object as target, which ties the
 * tween to that object's life. The version for a shared material holds a reference instead and has
 * no target.
 */
#include "platform/tween/RenderAudioTweens.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace Tweens {

// The two drawn colours go straight to their fields (the hit blink runs on every enemy).
Tween MaterialColor(MeshRenderer& renderer, Color end, float duration) {
    // Copied to a pointer so that the lambdas, which outlive this call, do not capture the
    // reference parameter.
    MeshRenderer* r = &renderer;
    return To([r] { return r->material().color; }, [r](Color c) { r->material().color = c; }, end, duration)
        .SetTarget(&renderer);
}

Tween EmissionColor(MeshRenderer& renderer, Color end, float duration) {
    MeshRenderer* r = &renderer;
    return To([r] { return r->material().emissionColor; }, [r](Color c) { r->material().emissionColor = c; },
              end, duration)
        .SetTarget(&renderer);
}

Tween MaterialColor(MeshRenderer& renderer, const std::string& property, Color end, float duration) {
    if (property == "_Color") return MaterialColor(renderer, end, duration);
    if (property == "_EmissionColor") return EmissionColor(renderer, end, duration);
    MeshRenderer* r = &renderer;
    // The property name is captured by value, as the caller's string may be gone when the tween
    // runs.
    return To([r, property] { return r->material().GetColor(property); },
              [r, property](Color c) { r->material().SetColor(property, c); }, end, duration)
        .SetTarget(&renderer);
}

Tween MaterialFade(MeshRenderer& renderer, float alpha, float duration) {
    MeshRenderer* r = &renderer;
    // Writes alpha alone, leaving red, green and blue to whatever else changes them.
    return To([r] { return r->material().color.a; }, [r](float a) { r->material().color.a = a; }, alpha,
              duration)
        .SetTarget(&renderer);
}

Tween MaterialColor(std::shared_ptr<Material> material, const std::string& property, Color end,
                    float duration) {
    // Without a material there is nothing to drive, so the caller gets an empty handle.
    if (!material) return Tween();
    return To([material, property] { return material->GetColor(property); },
              [material, property](Color c) { material->SetColor(property, c); }, end, duration);
}

Tween Volume(AudioSource& source, float end, float duration) {
    AudioSource* s = &source;
    return To([s] { return s->volume; }, [s](float v) { s->volume = v; }, end, duration).SetTarget(&source);
}

}  // namespace Tweens
