#include "player/ShadowController.h"

void ShadowController::LateUpdate() {
    const Vec3 p = transform().position();
    transform().SetPosition(Vec3(p.x, 0.0f, p.z));
    const GameObject* caster = iceBallInstance.Get();
    const float y = caster ? caster->transform().position().y : 0.0f;
    transform().SetLocalScale(Vec3(3.0f - 0.1f * y));
}
