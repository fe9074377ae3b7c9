#include "player/ShadowController.h"

#include <algorithm>

void ShadowController::LateUpdate() {
    const Vec3 p = transform().position();
    transform().SetPosition(Vec3(p.x, 0.0f, p.z));
    const GameObject* caster = iceBallInstance.Get();
    const float y = caster ? caster->transform().position().y : 0.0f;
    // Gone from a height of 30 up; a negative scale would bring it back mirrored.
    transform().SetLocalScale(Vec3(std::max(0.0f, 3.0f - 0.1f * y)));
}
