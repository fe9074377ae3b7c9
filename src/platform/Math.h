#pragma once
// Vector, quaternion and colour types the whole game uses, plus the small scalar helpers
// a game leans on (clamp, lerp, move-towards). Vectors and quaternions are glm's.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    // 0xRRGGBB or 0xRRGGBBAA (when hasAlpha).
    static Color FromHex(uint32_t hex, bool hasAlpha = false);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
};
Color Lerp(const Color& a, const Color& b, float t);

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f);
}
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

// sin, cos, tan, asin, acos, atan, atan2, exp, exp2, log, pow and cbrt that give the same
// bits on every platform (MathFunctions.cpp). Everything that reaches the game's state uses
// these, never the C library's (whose results differ between libraries and CPUs); sqrt,
// floor, fmod and the like are exact everywhere and stay std's.
double Sin(double x);
double Cos(double x);
double Tan(double x);
double Asin(double x);
double Acos(double x);
double Atan(double x);
double Atan2(double y, double x);
double Exp(double x);
double Exp2(double x);
double Log(double x);
double Pow(double x, double y);
double Cbrt(double x);
// Sin and Cos of one angle at once (one reduction, no branch): the same bits as each alone.
void SinCos(double x, double& sin, double& cos);
void SinCos(float x, float& sin, float& cos);
float Sin(float x);
float Cos(float x);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);
float Exp(float x);
float Exp2(float x);
float Log(float x);
float Pow(float x, float y);
float Cbrt(float x);
// glm's angleAxis (axis taken as given, unit length expected), slerp, angle, axis and
// perspective (right-handed, clip z in −1 … 1), on the functions above.
Quat AngleAxis(float radians, const Vec3& axis);
Quat Slerp(const Quat& a, const Quat& b, float t);
float QuatAngle(const Quat& q);
Vec3 QuatAxis(const Quat& q);
Mat4 Perspective(float fovyRadians, float aspect, float zNear, float zFar);
}  // namespace Mathf

// Rotation from Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
Quat QuatFromEuler(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);
// Rotation whose +z axis points along `forward`, with +y as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Vec3 MoveTowards(const Vec3& cur, const Vec3& target, float maxDelta);
