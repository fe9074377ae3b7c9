#pragma once
// Easing curves by their standard names: linear, the Penner set (sine, quad, cubic, quart,
// quint, expo, circ) and elastic, back and bounce, each as in, out and in-out.
// A curve maps normalised time t in [0, 1] to progress; elastic and back leave [0, 1] on
// the way (overshoot), every curve gives 0 at t = 0 and 1 at t = 1.
//
// The default easing of a tween that names none is Ease::OutQuad (see Tween.h).
#include <string_view>

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Progress at t; t outside [0, 1] is clamped.
float EaseValue(Ease ease, float t);

// The content-file name of a curve: "linear", "out-back", "in-out-quart" ...
const char* EaseName(Ease ease);

// Reads a curve name. Case, '-', '_' and spaces are ignored, so "out-back", "OutBack" and
// "out_back" all name Ease::OutBack. Returns false (out untouched) for an unknown name.
bool ParseEase(std::string_view name, Ease& out);
