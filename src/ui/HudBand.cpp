/*
 * Casts a ray from the camera through the band's lower edge and meets it with a horizontal plane.
 */
#include "ui/HudBand.h"

#include <cmath>

float HudBand::FieldTopZ(Vec3 position, Quat rotation, float fieldOfView, float height) {
    // 1 - 660 / 1920 = 0.65625, on a -1 to 1 scale.
    const float ndcY = 1.0f - 2.0f * kBottom / kReferenceHeight;
    const float halfHeight = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const Vec3 dir = rotation * Vec3(0.0f, ndcY * halfHeight, 1.0f);
    const float drop = height - position.y;
    if (dir.y == 0.0f || drop / dir.y <= 0.0f) return 1e9f;
    return position.z + dir.z * (drop / dir.y);
}
