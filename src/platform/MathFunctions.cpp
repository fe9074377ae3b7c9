// The transcendental functions the game's state depends on, computed the same way on every
// platform. The C library's versions differ between libraries (glibc, musl in the browser)
// and even between CPUs (glibc picks FMA variants at run time), which made the same seed play
// a different run natively and in the browser. These use only IEEE-exact operations (+ − × ÷,
// sqrt, floor, ldexp, frexp) in double precision, in a fixed order: argument reduction, then a
// short series. Accurate to a few units of the last place of a double, so a float result is
// as good as the library's; speed is within a small factor of it.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/Math.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
// π/2 in three parts (Cody–Waite), so x − k·π/2 loses nothing for the arguments games use.
constexpr double kHalfPi1 = 1.5707963267341256e+00;
constexpr double kHalfPi2 = 6.0771005065061922e-11;
constexpr double kHalfPi3 = 2.0222662487959506e-21;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kLn2 = 0.69314718055994530942;
constexpr double kInvLn2 = 1.44269504088896340736;
// How far apart two accurate values of e^x can be, relative, with a wide margin: Exp and
// the float fast path are each within about 2e-16 of it.
constexpr double kExpSlack = 1e-13;

// sin and cos of r, |r| ≤ π/4, by their Taylor series (the last term below 1e-17).
double SinSeries(double r) {
    const double z = r * r;
    double p = 1.0 / 1307674368000.0;  // 1/15!
    p = p * -z + 1.0 / 6227020800.0;
    p = p * -z + 1.0 / 39916800.0;
    p = p * -z + 1.0 / 362880.0;
    p = p * -z + 1.0 / 5040.0;
    p = p * -z + 1.0 / 120.0;
    p = p * -z + 1.0 / 6.0;
    return r - r * z * p;
}
double CosSeries(double r) {
    const double z = r * r;
    double p = 1.0 / 20922789888000.0;  // 1/16!
    p = p * -z + 1.0 / 87178291200.0;
    p = p * -z + 1.0 / 479001600.0;
    p = p * -z + 1.0 / 3628800.0;
    p = p * -z + 1.0 / 40320.0;
    p = p * -z + 1.0 / 720.0;
    p = p * -z + 1.0 / 24.0;
    p = p * -z + 1.0 / 2.0;
    return 1.0 - z * p;
}
// x = k·π/2 + r with |r| ≤ π/4 (slightly more for huge x); returns k mod 4.
int Reduce(double x, double& r) {
    const double k = std::floor(x / kHalfPi + 0.5);
    r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    const double m = k - 4.0 * std::floor(k / 4.0);
    return static_cast<int>(m);
}
// atan of |x| ≤ 1: two halvings of the angle (tan θ/2 = t / (1 + √(1 + t²))) bring it to
// |t| ≤ tan(π/16), where the series converges fast.
double AtanSmall(double x) {
    double t = x / (1.0 + std::sqrt(1.0 + x * x));
    t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double z = t * t;
    double p = 1.0 / 25.0;
    for (int n = 23; n >= 3; n -= 2) p = p * -z + 1.0 / n;
    return 4.0 * (t - t * z * p);
}
}  // namespace

namespace Mathf {

double Sin(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    double r = 0.0;
    switch (Reduce(x, r)) {
        case 0: return SinSeries(r);
        case 1: return CosSeries(r);
        case 2: return -SinSeries(r);
        default: return -CosSeries(r);
    }
}
double Cos(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    double r = 0.0;
    switch (Reduce(x, r)) {
        case 0: return CosSeries(r);
        case 1: return -SinSeries(r);
        case 2: return -CosSeries(r);
        default: return SinSeries(r);
    }
}
void SinCos(double x, double& sin, double& cos) {
    if (!std::isfinite(x)) {
        sin = cos = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    double r = 0.0;
    const int q = Reduce(x, r);
    const double s = SinSeries(r), c = CosSeries(r);
    // The quarter turn picks the series and the sign, as Sin and Cos do one at a time.
    const double turns[4] = {s, c, -s, -c};
    sin = turns[q];
    cos = turns[(q + 1) & 3];
}
double Tan(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    double r = 0.0;
    const int q = Reduce(x, r);
    const double s = SinSeries(r), c = CosSeries(r);
    return (q & 1) ? -c / s : s / c;
}
double Atan(double x) {
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return x > 0 ? kHalfPi : -kHalfPi;
    if (std::fabs(x) <= 1.0) return AtanSmall(x);
    return (x > 0 ? kHalfPi : -kHalfPi) - AtanSmall(1.0 / x);
}
double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0.0 && y == 0.0) return std::signbit(x) ? std::copysign(kPi, y) : std::copysign(0.0, y);
    if (std::isinf(x) || std::isinf(y)) {
        if (std::isinf(x) && std::isinf(y)) return std::copysign(x > 0 ? kPi / 4 : 3 * kPi / 4, y);
        if (std::isinf(y)) return std::copysign(kHalfPi, y);
        return x > 0 ? std::copysign(0.0, y) : std::copysign(kPi, y);
    }
    const double ax = std::fabs(x), ay = std::fabs(y);
    // The angle of (ax, ay) in [0, π/2], from the smaller ratio for accuracy.
    const double a = ay <= ax ? AtanSmall(ay / ax) : kHalfPi - AtanSmall(ax / ay);
    const double q = x < 0 ? kPi - a : a;
    return std::copysign(q, y);
}
double Asin(double x) {
    if (!(std::fabs(x) <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}
double Acos(double x) {
    if (!(std::fabs(x) <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}
double Exp(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.78) return std::numeric_limits<double>::infinity();
    if (x < -745.2) return 0.0;
    const double k = std::floor(x / kLn2 + 0.5);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| ≤ 0.35
    // e^r = 1 + r(1 + r/2(1 + r/3(… (1 + r/13)))): the last term is below 1e-17.
    double p = 1.0;
    for (int n = 13; n >= 1; --n) p = 1.0 + p * r / n;
    return std::ldexp(p, static_cast<int>(k));
}
double Exp2(double x) {
    return Exp(x * kLn2);
}
double Log(double x) {
    if (std::isnan(x) || x < 0.0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0.0) return -std::numeric_limits<double>::infinity();
    if (std::isinf(x)) return x;
    int e = 0;
    double m = std::frexp(x, &e);  // x = m·2^e, m in [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    const double f = (m - 1.0) / (m + 1.0);  // |f| ≤ 0.1716
    const double z = f * f;
    double p = 1.0 / 23.0;
    for (int n = 21; n >= 1; n -= 2) p = p * z + 1.0 / n;
    return e * kLn2Hi + (2.0 * f * p + e * kLn2Lo);
}
double Pow(double x, double y) {
    if (y == 0.0) return 1.0;
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    if (x == 1.0) return 1.0;
    const bool integral = std::floor(y) == y;
    if (x == 0.0) {
        const bool odd = integral && std::fmod(std::fabs(y), 2.0) == 1.0;
        if (y > 0) return odd ? x : 0.0;
        return odd ? std::copysign(std::numeric_limits<double>::infinity(), x) : std::numeric_limits<double>::infinity();
    }
    if (x < 0.0) {
        if (!integral) return std::numeric_limits<double>::quiet_NaN();
        const double v = Exp(y * Log(-x));
        return std::fmod(std::fabs(y), 2.0) == 1.0 ? -v : v;
    }
    // Small whole powers by multiplying, as a reader of `Pow(t, 2)` expects to the last bit.
    if (integral && std::fabs(y) <= 8.0) {
        double v = 1.0;
        for (int i = 0; i < static_cast<int>(std::fabs(y)); ++i) v *= x;
        return y < 0 ? 1.0 / v : v;
    }
    return Exp(y * Log(x));
}
double Cbrt(double x) {
    if (x == 0.0 || !std::isfinite(x)) return x;
    double y = std::copysign(Exp(Log(std::fabs(x)) / 3.0), x);
    y -= (y * y * y - x) / (3.0 * y * y);  // one Newton step to the last place
    return y;
}

float Sin(float x) { return static_cast<float>(Sin(static_cast<double>(x))); }
float Cos(float x) { return static_cast<float>(Cos(static_cast<double>(x))); }
void SinCos(float x, float& sin, float& cos) {
    double s = 0.0, c = 0.0;
    SinCos(static_cast<double>(x), s, c);
    sin = static_cast<float>(s);
    cos = static_cast<float>(c);
}
float Tan(float x) { return static_cast<float>(Tan(static_cast<double>(x))); }
float Asin(float x) { return static_cast<float>(Asin(static_cast<double>(x))); }
float Acos(float x) { return static_cast<float>(Acos(static_cast<double>(x))); }
float Atan(float x) { return static_cast<float>(Atan(static_cast<double>(x))); }
float Atan2(float y, float x) { return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x))); }
// The float of Exp(x), bit for bit, mostly without Exp's divisions: e^x is first worked out
// by multiplications alone, as accurately as Exp (a few units in the last place of a double).
// Every double within kExpSlack (relative) of that rounds to one float when both ends of the
// interval do, and Exp(x) lies well inside it, so that float is Exp(x)'s. Only when the
// interval straddles a float boundary (about one input in 300 000) does Exp itself decide.
float Exp(float x) {
    const double xd = x;
    if (xd > -104.5 && xd < 88.0) {
        const double k = std::floor(xd * kInvLn2 + 0.5);  // -151 ... 127
        const double r = (xd - k * kLn2Hi) - k * kLn2Lo;  // |r| ≤ 0.35
        double p = 1.0 / 6227020800.0;                    // 1/13!
        p = p * r + 1.0 / 479001600.0;
        p = p * r + 1.0 / 39916800.0;
        p = p * r + 1.0 / 3628800.0;
        p = p * r + 1.0 / 362880.0;
        p = p * r + 1.0 / 40320.0;
        p = p * r + 1.0 / 5040.0;
        p = p * r + 1.0 / 720.0;
        p = p * r + 1.0 / 120.0;
        p = p * r + 1.0 / 24.0;
        p = p * r + 1.0 / 6.0;
        p = p * r + 0.5;
        p = p * r + 1.0;
        p = p * r + 1.0;
        // 2^k, a normal double for every k here: multiplying by it is exact.
        const uint64_t bits = static_cast<uint64_t>(static_cast<int64_t>(k) + 1023) << 52;
        double scale;
        std::memcpy(&scale, &bits, sizeof scale);
        const double y = p * scale;
        const float lo = static_cast<float>(y * (1.0 - kExpSlack));
        const float hi = static_cast<float>(y * (1.0 + kExpSlack));
        if (lo == hi) return lo;
    }
    return static_cast<float>(Exp(xd));
}
float Exp2(float x) { return static_cast<float>(Exp2(static_cast<double>(x))); }
float Log(float x) { return static_cast<float>(Log(static_cast<double>(x))); }
float Pow(float x, float y) { return static_cast<float>(Pow(static_cast<double>(x), static_cast<double>(y))); }
float Cbrt(float x) { return static_cast<float>(Cbrt(static_cast<double>(x))); }

Quat AngleAxis(float radians, const Vec3& axis) {
    float s = 0.0f, c = 0.0f;
    SinCos(radians * 0.5f, s, c);
    return Quat(c, axis.x * s, axis.y * s, axis.z * s);
}

Quat Slerp(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {  // the short way round
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon()) {
        // Nearly the same rotation: a straight blend, as glm does.
        return Quat(a.w + t * (b.w - a.w), a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
    }
    const float angle = Acos(cosTheta);
    const float sa = Sin(angle);
    const float wa = Sin((1.0f - t) * angle) / sa, wb = Sin(t * angle) / sa;
    return Quat(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z);
}

float QuatAngle(const Quat& q) {
    const float w = Clamp(q.w, -1.0f, 1.0f);
    return 2.0f * Acos(w);
}

Vec3 QuatAxis(const Quat& q) {
    const float s2 = 1.0f - q.w * q.w;
    if (s2 <= 0.0f) return Vec3(0, 0, 1);
    const float inv = 1.0f / std::sqrt(s2);
    return Vec3(q.x * inv, q.y * inv, q.z * inv);
}

Mat4 Perspective(float fovyRadians, float aspect, float zNear, float zFar) {
    const float t = Tan(fovyRadians * 0.5f);
    Mat4 m(0.0f);
    m[0][0] = 1.0f / (aspect * t);
    m[1][1] = 1.0f / t;
    m[2][2] = -(zFar + zNear) / (zFar - zNear);
    m[2][3] = -1.0f;
    m[3][2] = -(2.0f * zFar * zNear) / (zFar - zNear);
    return m;
}

}  // namespace Mathf
