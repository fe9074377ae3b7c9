/*
 * Registers the light with the RenderWorld while enabled and takes its direction from the
 * transform's forward axis.
 */
#include "platform/render/Light.h"

#include "platform/Transform.h"

Light::~Light() {
    if (slot_.registered()) slot_.world()->Remove(this);
}

Vec3 Light::direction() const {
    return glm::normalize(transform().forward());
}

void Light::OnEnable() {
    RenderWorld::Get().Add(this);
}
void Light::OnDisable() {
    if (slot_.registered()) slot_.world()->Remove(this);
}
