// Our portable sin, cos, pow … against the C library over the ranges the game uses, plus the
// exact values callers rely on. (That they give the same bits in the browser is shown by the
// browser build's summary check: a headless run there matches the native one.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Math.h"

namespace {
// Distance in units in the last place between two floats of the same sign.
int64_t Ulps(float a, float b) {
    int32_t ia = 0, ib = 0;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    if ((ia < 0) != (ib < 0)) return a == b ? 0 : INT64_MAX;
    return std::llabs(static_cast<int64_t>(ia) - ib);
}

struct Unary {
    const char* name;
    float (*ours)(float);
    float (*lib)(float);
    float lo, hi;
};
float LibSin(float x) { return std::sin(x); }
float LibCos(float x) { return std::cos(x); }
float LibTan(float x) { return std::tan(x); }
float LibAsin(float x) { return std::asin(x); }
float LibAcos(float x) { return std::acos(x); }
float LibAtan(float x) { return std::atan(x); }
float LibExp(float x) { return std::exp(x); }
float LibExp2(float x) { return std::exp2(x); }
float LibLog(float x) { return std::log(x); }
float LibCbrt(float x) { return std::cbrt(x); }
float OurSin(float x) { return Mathf::Sin(x); }
float OurCos(float x) { return Mathf::Cos(x); }
float OurTan(float x) { return Mathf::Tan(x); }
float OurAsin(float x) { return Mathf::Asin(x); }
float OurAcos(float x) { return Mathf::Acos(x); }
float OurAtan(float x) { return Mathf::Atan(x); }
float OurExp(float x) { return Mathf::Exp(x); }
float OurExp2(float x) { return Mathf::Exp2(x); }
float OurLog(float x) { return Mathf::Log(x); }
float OurCbrt(float x) { return Mathf::Cbrt(x); }
}  // namespace

TEST(MathFunctions, AgreeWithTheLibraryToAnUlpOverGameRanges) {
    const Unary cases[] = {
        {"Sin", OurSin, LibSin, -2000.0f, 2000.0f},   {"Cos", OurCos, LibCos, -2000.0f, 2000.0f},
        {"Tan", OurTan, LibTan, -1.5f, 1.5f},         {"Asin", OurAsin, LibAsin, -1.0f, 1.0f},
        {"Acos", OurAcos, LibAcos, -1.0f, 1.0f},      {"Atan", OurAtan, LibAtan, -1000.0f, 1000.0f},
        {"Exp", OurExp, LibExp, -80.0f, 80.0f},       {"Exp2", OurExp2, LibExp2, -120.0f, 120.0f},
        {"Log", OurLog, LibLog, 1e-30f, 1e30f},       {"Cbrt", OurCbrt, LibCbrt, -1e6f, 1e6f},
    };
    for (const Unary& c : cases) {
        int64_t worst = 0;
        const int n = 20000;
        for (int i = 0; i <= n; ++i) {
            float x = c.lo + (c.hi - c.lo) * static_cast<float>(i) / n;
            if (c.ours == OurLog) x = std::exp2(std::log2(c.lo) + (std::log2(c.hi) - std::log2(c.lo)) * i / n);
            const float ours = c.ours(x), lib = c.lib(x);
            // Near a zero of the function an ulp is tiny: compare there in absolute terms.
            if (std::fabs(lib) < 1e-6f) {
                EXPECT_NEAR(ours, lib, 1e-7f) << c.name << "(" << x << ")";
                continue;
            }
            worst = std::max(worst, Ulps(ours, lib));
        }
        EXPECT_LE(worst, 1) << c.name;
    }
}

TEST(MathFunctions, ExactWhereCallersCountOnIt) {
    EXPECT_EQ(Mathf::Sin(0.0f), 0.0f);
    EXPECT_EQ(Mathf::Cos(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Exp(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Log(1.0f), 0.0f);
    EXPECT_EQ(Mathf::Atan2(0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::Atan2(1.0f, 0.0f), static_cast<float>(M_PI / 2));
    EXPECT_EQ(Mathf::Atan2(0.0f, -1.0f), static_cast<float>(M_PI));
    EXPECT_EQ(Mathf::Atan2(-1.0f, -1.0f), static_cast<float>(-3 * M_PI / 4));
    for (float x : {0.3f, 1.7f, 12.5f, -3.0f}) {
        EXPECT_EQ(Mathf::Pow(x, 2.0f), x * x);
        // Whole powers are products rounded once (in double, then to float).
        EXPECT_EQ(Mathf::Pow(x, 3.0f), static_cast<float>(static_cast<double>(x) * x * x));
        EXPECT_EQ(Mathf::Pow(x, 0.0f), 1.0f);
    }
    EXPECT_EQ(Mathf::Pow(0.0f, 2.5f), 0.0f);
    EXPECT_EQ(Mathf::Pow(2.0f, -1.0f), 0.5f);
    EXPECT_NEAR(Mathf::Pow(1.15f, 17.0f), std::pow(1.15f, 17.0f), 1e-4f);  // prices at high levels
    EXPECT_TRUE(std::isnan(Mathf::Pow(-2.0f, 0.5f)));
    EXPECT_TRUE(std::isnan(Mathf::Asin(1.5f)));
    EXPECT_TRUE(std::isnan(Mathf::Sin(INFINITY)));
    EXPECT_EQ(Mathf::Exp(1000.0f), INFINITY);
    EXPECT_EQ(Mathf::Exp(-1000.0f), 0.0f);
}

// The float Exp takes a faster road than the double one; its result must still be the
// float of the double Exp, bit for bit (native and browser runs agree through it).
TEST(MathFunctions, FloatExpIsTheFloatOfTheDoubleExpBitForBit) {
    auto same = [](float x) {
        const float fast = Mathf::Exp(x);
        const float reference = static_cast<float>(Mathf::Exp(static_cast<double>(x)));
        return std::memcmp(&fast, &reference, sizeof fast) == 0 ||
               (std::isnan(fast) && std::isnan(reference));
    };
    std::vector<float> inputs = {0.0f,   -0.0f,   1.0f,   -1.0f,    88.0f,     -104.5f, 88.72f, -103.97f,
                                 1e-30f, -1e-30f, 1e-45f, INFINITY, -INFINITY, NAN,     1e30f,  -1e30f};
    // Every float around the places the fast road begins and ends, around 0 and around the
    // last normal and subnormal floats...
    for (float centre : {0.0f, 88.0f, -104.5f, -87.3f, -103.28f, 1.0f, -0.5f}) {
        float x = centre;
        for (int i = 0; i < 3000; ++i) x = std::nextafter(x, -INFINITY);
        for (int i = 0; i < 6000; ++i, x = std::nextafter(x, INFINITY)) inputs.push_back(x);
    }
    // ...and a spread over the whole range the game can reach.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
        inputs.push_back(static_cast<float>(-110.0 + unit * 205.0));
    }
    int differ = 0;
    for (float x : inputs)
        if (!same(x) && ++differ <= 5) ADD_FAILURE() << "Exp(" << x << ")";
    EXPECT_EQ(differ, 0);
}

// The autoplay bot leaves out the terms of its aiming bell whose exponent is below -104,
// counting on their float being exactly 0 (e^-104 is under half the smallest float), so
// its plan is the same bits as with them.
TEST(MathFunctions, ExpOfAFloatBelowMinus104IsExactlyZero) {
    int checked = 0;
    // Every float just below the line, then a coarse walk further down.
    for (float x = std::nextafter(-104.0f, -INFINITY); x > -105.0f;
         x = std::nextafter(x, -INFINITY), ++checked)
        ASSERT_EQ(Mathf::Exp(x), 0.0f) << x;
    for (float x = -105.0f; x > -2000.0f; x -= 0.37f) ASSERT_EQ(Mathf::Exp(x), 0.0f) << x;
    EXPECT_GT(checked, 100000);
    EXPECT_GT(Mathf::Exp(-103.0f), 0.0f) << "the line sits just under where the floats end";
}

TEST(MathFunctions, SinCosGivesTheBitsOfSinAndCos) {
    // Every quarter turn (both sides of each boundary), negative and large angles, and the
    // values that are not angles.
    std::vector<double> xs = {0.0, -0.0, 1e-9, 0.5, -2.0, 12.566370614359172, 1e6, -3.7e7, INFINITY, NAN};
    for (int k = -8; k <= 8; ++k)
        for (double d : {-1e-12, 0.0, 1e-12, 0.3}) xs.push_back(k * M_PI / 4 + d);
    for (int i = 0; i < 2000; ++i) xs.push_back(-40.0 + i * 0.0401);
    auto same = [](auto a, auto b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (double x : xs) {
        double s = 0.0, c = 0.0;
        Mathf::SinCos(x, s, c);
        EXPECT_TRUE(same(s, Mathf::Sin(x)) && same(c, Mathf::Cos(x))) << x;
        const float xf = static_cast<float>(x);
        float sf = 0.0f, cf = 0.0f;
        Mathf::SinCos(xf, sf, cf);
        EXPECT_TRUE(same(sf, Mathf::Sin(xf)) && same(cf, Mathf::Cos(xf))) << xf;
    }
}

TEST(MathFunctions, QuaternionAndProjectionHelpersMatchGlm) {
    const Vec3 axis = glm::normalize(Vec3(0.3f, -0.8f, 0.5f));
    for (float angle : {-3.0f, -0.5f, 0.0f, 0.7f, 2.9f}) {
        const Quat ours = Mathf::AngleAxis(angle, axis), theirs = glm::angleAxis(angle, axis);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], theirs[i], 1e-6f);
        if (angle > 0.0f) {
            EXPECT_NEAR(Mathf::QuatAngle(ours), glm::angle(theirs), 1e-5f);
            const Vec3 a = Mathf::QuatAxis(ours), b = glm::axis(theirs);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f);
        }
    }
    const Quat a = glm::angleAxis(0.4f, axis), b = glm::angleAxis(-2.2f, Vec3(0, 1, 0));
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        const Quat ours = Mathf::Slerp(a, b, t), theirs = glm::slerp(a, b, t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], theirs[i], 1e-5f) << t;
    }
    const Mat4 ours = Mathf::Perspective(1.0f, 9.0f / 16.0f, 0.3f, 500.0f);
    const Mat4 theirs = glm::perspective(1.0f, 9.0f / 16.0f, 0.3f, 500.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(ours[c][r], theirs[c][r], 1e-5f * std::fabs(theirs[c][r]) + 1e-7f);
}
