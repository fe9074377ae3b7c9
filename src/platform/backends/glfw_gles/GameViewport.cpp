/*
 * Integer fitting of a fixed aspect into a framebuffer or work area, and the scaling, flip and
 * clamp that take a cursor into the fitted rectangle.
 */
#include "platform/backends/glfw_gles/GameViewport.h"

#include <algorithm>
#include <cmath>

PixelRect FitGameViewport(int fbW, int fbH, int aspectW, int aspectH) {
    if (fbW <= 0 || fbH <= 0 || aspectW <= 0 || aspectH <= 0) return {};
    // Integer arithmetic so a window exactly at the aspect gets no one-pixel bar.
    PixelRect r;
    // Cross-multiplied in 64 bits to compare the aspects without division. A 1920x1080 framebuffer
    // at 9:16 is too wide, so the height stays 1080, the width becomes 607 and x is 656.
    if (static_cast<long long>(fbW) * aspectH <= static_cast<long long>(fbH) * aspectW) {
        r.w = fbW;
        r.h = static_cast<int>(static_cast<long long>(fbW) * aspectH / aspectW);
    } else {
        r.h = fbH;
        r.w = static_cast<int>(static_cast<long long>(fbH) * aspectW / aspectH);
    }
    r.w = std::max(r.w, 1);
    r.h = std::max(r.h, 1);
    r.x = (fbW - r.w) / 2;
    r.y = (fbH - r.h) / 2;
    return r;
}

Vec2 CursorToGamePixels(double cursorX, double cursorY, int windowW, int windowH, int fbW, int fbH,
                        const PixelRect& vp) {
    if (windowW <= 0 || windowH <= 0 || vp.w <= 0 || vp.h <= 0) return Vec2(0.0f);
    const double sx = static_cast<double>(fbW) / windowW;
    const double sy = static_cast<double>(fbH) / windowH;
    const double px = cursorX * sx;
    const double py = fbH - cursorY * sy;  // flip: GL and the game count y up from the bottom
    const double gx = std::clamp(px - vp.x, 0.0, static_cast<double>(vp.w));
    const double gy = std::clamp(py - vp.y, 0.0, static_cast<double>(vp.h));
    return Vec2(static_cast<float>(gx), static_cast<float>(gy));
}

WindowSize DefaultWindowSize(int workW, int workH, int preferredH) {
    int h = preferredH;
    if (workH > 0) h = std::min(h, workH * 9 / 10);
    int w = h * kGameAspectW / kGameAspectH;
    // A narrow work area makes the width the limit, and the height follows from it. A work size of
    // zero or less skips its limit.
    if (workW > 0 && w > workW * 9 / 10) {
        w = workW * 9 / 10;
        h = w * kGameAspectH / kGameAspectW;
    }
    // This minimum wins even over a smaller work area.
    return {std::max(w, 90), std::max(h, 160)};
}
