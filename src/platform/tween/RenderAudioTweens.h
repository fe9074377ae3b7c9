#pragma once
// Shortcut tweens for materials and audio sources. Renderer tweens work on the renderer's
// own material (MeshRenderer::material()), so tinting one enemy leaves its pool mates
// alone; they take the renderer as target and die with it. Default easing: out-quad.
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/tween/Tween.h"

class AudioSource;
class Material;
class MeshRenderer;

namespace Tweens {

// Base colour ("_Color"), emission colour ("_EmissionColor") or any named colour.
Tween MaterialColor(MeshRenderer& renderer, Color end, float duration);
Tween EmissionColor(MeshRenderer& renderer, Color end, float duration);
Tween MaterialColor(MeshRenderer& renderer, const std::string& property, Color end, float duration);
// Alpha of the base colour only.
Tween MaterialFade(MeshRenderer& renderer, float alpha, float duration);
// A material on its own, kept alive by the tween (no target: name one with SetTarget).
Tween MaterialColor(std::shared_ptr<Material> material, const std::string& property, Color end,
                    float duration);

// Volume of the source's main clip and one-shots (0..1 where it is used).
Tween Volume(AudioSource& source, float end, float duration);

}  // namespace Tweens
