/*
 * Turns normalised time into eased progress with closed-form curves, and converts between curves
 * and their text names. EaseValue settles both ends before it picks a formula, so a formula need
 * not land exactly on 0 or 1. The bounce curves share one helper, and the name functions share one
 * table indexed by the enum value.
 */
#include "platform/tween/Ease.h"

#include <cctype>
#include <cmath>
#include <string>

#include "platform/Math.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // the classic 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPi / 3.0f;       // period 0.3
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;  // period 0.45 over the whole curve

// Four parabolas that meet at a height of 1. As n is d squared, an arc is (2.75 * t - c) squared
// plus a lift: at t = 0.5 the second one gives (1.375 - 1.5) squared + 0.75 = 0.765625. Each lift
// brings its arc back to 1 at its end, as 0.5 squared + 0.75 does at t = 2 / d, so changing one
// alone makes the curve jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Indexed by the enum value, so the order must follow Ease exactly. A name missing at the end
// leaves a null pointer, which ParseEase would try to read.
const char* const kNames[kEaseCount] = {
    "linear",         "in-sine",  "out-sine",  "in-out-sine",  "in-quad",    "out-quad",
    "in-out-quad",    "in-cubic", "out-cubic", "in-out-cubic", "in-quart",   "out-quart",
    "in-out-quart",   "in-quint", "out-quint", "in-out-quint", "in-expo",    "out-expo",
    "in-out-expo",    "in-circ",  "out-circ",  "in-out-circ",  "in-elastic", "out-elastic",
    "in-out-elastic", "in-back",  "out-back",  "in-out-back",  "in-bounce",  "out-bounce",
    "in-out-bounce",
};

std::string Normalise(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '-' || c == '_' || c == ' ') continue;
        // tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // Some formulas miss the ends: in-expo at 0 would give 2 to the power -10, about 0.001.
    // Keeping t in range also keeps the circ square roots from going negative.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - Mathf::Cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return Mathf::Sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(Mathf::Cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The second half mirrors the first: at t = 0.75 the base is 0.5, giving 1 - 0.25 / 2
            // = 0.875, which is 1 minus the 0.125 at t = 0.25. The higher powers work the same
            // way.
            return t < 0.5f ? 2.0f * t * t : 1.0f - Mathf::Pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - Mathf::Pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - Mathf::Pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - Mathf::Pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - Mathf::Pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - Mathf::Pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - Mathf::Pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
        case Ease::InExpo:
            return Mathf::Pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - Mathf::Pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? Mathf::Pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - Mathf::Pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - Mathf::Pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InElastic:
            return -Mathf::Pow(2.0f, 10.0f * t - 10.0f) * Mathf::Sin((t * 10.0f - 10.75f) * kElastic);
        case Ease::OutElastic:
            return Mathf::Pow(2.0f, -10.0f * t) * Mathf::Sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(Mathf::Pow(2.0f, 20.0f * t - 10.0f) *
                                Mathf::Sin((20.0f * t - 11.125f) * kElasticInOut)) /
                                  2.0f
                            : Mathf::Pow(2.0f, -20.0f * t + 10.0f) *
                                      Mathf::Sin((20.0f * t - 11.125f) * kElasticInOut) / 2.0f +
                                  1.0f;
        case Ease::InBack:
            // Below zero until t reaches 1.70158 / 2.70158, about 0.63; at t = 0.4 it is about
            // -0.099.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f)
                return (Mathf::Pow(2.0f * t, 2.0f) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f;
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
        }
        case Ease::InBounce:
            // Flipping both time and value turns the bounces at the end into bounces at the start.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

const char* EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    return (i >= 0 && i < kEaseCount) ? kNames[i] : "linear";
}

bool ParseEase(std::string_view name, Ease& out) {
    const std::string key = Normalise(name);
    if (key.empty()) return false;
    for (int i = 0; i < kEaseCount; ++i) {
        // The table's names are normalised too, since they contain hyphens that the key has lost.
        if (Normalise(kNames[i]) == key) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}
