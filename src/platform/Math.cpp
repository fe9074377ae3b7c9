/*
 * Builds and blends colours, converts rotations between Euler angles, quaternions and direction
 * vectors, and steps points towards a target. The two Euler conversions share one axis order and
 * must change together.
 */
#include "platform/Math.h"

Color Color::FromHex(uint32_t hex, bool hasAlpha) {
    // Opaque alpha is appended so both forms unpack alike: 0xFF8000 becomes 0xFF8000FF, giving red
    // 1, green 128/255, blue 0, alpha 1.
    if (!hasAlpha) hex = (hex << 8) | 0xFFu;
    return {((hex >> 24) & 0xFF) / 255.0f, ((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f,
            (hex & 0xFF) / 255.0f};
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat QuatFromEuler(const Vec3& d) {
    // A turn about y alone (spins, headings) is the y quaternion: the x and z ones are the
    // identity, so the full product gives the same value.
    if (d.x == 0.0f && d.z == 0.0f)
        return glm::normalize(Mathf::AngleAxis(d.y * Mathf::Deg2Rad, Vec3(0, 1, 0)));
    const Quat qx = Mathf::AngleAxis(d.x * Mathf::Deg2Rad, Vec3(1, 0, 0));
    const Quat qy = Mathf::AngleAxis(d.y * Mathf::Deg2Rad, Vec3(0, 1, 0));
    const Quat qz = Mathf::AngleAxis(d.z * Mathf::Deg2Rad, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

static float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative angle can round to 360 itself; snapping keeps the result below
    // 360. For comparison, -90 simply becomes 270.
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}

Vec3 EulerFromQuat(const Quat& qIn) {
    // R = Ry * Rx * Rz; read the angles back from the matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm is column-major: m[col][row].
    const float sinX = -m[2][1];
    float x, y, z;
    // Near x = ±90° the y and z turns share an axis and cannot be told apart, so z is set to 0 and
    // y takes the whole turn.
    if (std::fabs(sinX) > 0.9999f) {
        x = std::copysign(Mathf::PI / 2, sinX);
        y = Mathf::Atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        x = Mathf::Asin(Mathf::Clamp(sinX, -1.0f, 1.0f));
        y = Mathf::Atan2(m[2][0], m[2][2]);
        z = Mathf::Atan2(m[0][1], m[1][1]);
    }
    return {WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg),
            WrapDegrees(z * Mathf::Rad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    // Too short to give a direction, so the result is the identity.
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // When up is parallel to f the cross product vanishes; another axis stands in, x if f is
    // itself nearly vertical.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Vec3 MoveTowards(const Vec3& cur, const Vec3& target, float maxDelta) {
    const Vec3 d = target - cur;
    const float dist = glm::length(d);
    // Returning target itself avoids overshoot and a division by zero. From 0 to 10 along x with
    // maxDelta 3, the step ends at 3.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return cur + d / dist * maxDelta;
}
