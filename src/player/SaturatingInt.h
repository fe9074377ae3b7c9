#pragma once
// Float-to-int for stats and costs: truncates toward zero like a plain cast, but holds at
// the int range instead of overflowing (huge levels from a damaged save, NaN as 0).
#include <climits>
#include <cmath>

inline int SaturatingInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483520.0f) return INT_MAX;  // the largest float below 2^31
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}
