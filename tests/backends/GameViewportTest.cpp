#include <gtest/gtest.h>

#include "platform/backends/glfw_gles/GameViewport.h"

TEST(GameViewport, FitsThePortraitAspectWithCentredBars) {
    struct Case {
        int fbW, fbH;
        PixelRect expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},  // exact: no bar, not even one pixel
        {1080, 1920, {0, 0, 1080, 1920}},
        {700, 960, {80, 0, 540, 960}},      // too wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},    // too tall: bars top and bottom
        {1920, 1080, {656, 0, 607, 1080}},  // landscape fullscreen
        {541, 960, {0, 0, 540, 960}},       // odd pixel goes to the right bar
        {0, 960, {0, 0, 0, 0}},             // minimised: nothing to draw into
        {540, -1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fbW << "x" << c.fbH);
        const PixelRect r = FitGameViewport(c.fbW, c.fbH);
        EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST(GameViewport, CursorMapsIntoTheViewportWithYUp) {
    const PixelRect vp = FitGameViewport(700, 960);  // 80-pixel bars left and right
    struct Case {
        double cx, cy;  // window coordinates, y down
        float gx, gy;   // game pixels, y up
    };
    const Case cases[] = {
        {80, 960, 0, 0},       // bottom-left corner of the game
        {620, 0, 540, 960},    // top-right corner
        {350, 480, 270, 480},  // centre
        {350, 100, 270, 860},  // near the top of the window is high in the game
        {10, 480, 0, 480},     // on the left bar: held at the game's edge
        {690, -50, 540, 960},  // dragged off the window: clamped, never outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy);
        const Vec2 p = CursorToGamePixels(c.cx, c.cy, 700, 960, 700, 960, vp);
        EXPECT_FLOAT_EQ(p.x, c.gx);
        EXPECT_FLOAT_EQ(p.y, c.gy);
    }
}

TEST(GameViewport, CursorScalesOnHighDensityDisplays) {
    // A 2x display: the window is 540x960 screen units, the framebuffer 1080x1920 pixels.
    const PixelRect vp = FitGameViewport(1080, 1920);
    const Vec2 p = CursorToGamePixels(135, 240, 540, 960, 1080, 1920, vp);
    EXPECT_FLOAT_EQ(p.x, 270);
    EXPECT_FLOAT_EQ(p.y, 1440);
}

TEST(GameViewport, DefaultWindowFitsTheScreen) {
    struct Case {
        int workW, workH;
        int w, h;
    };
    const Case cases[] = {
        {1920, 1080, 540, 960},  // ordinary desktop: the phone size fits under 90 %
        {1280, 1024, 518, 921},  // shorter screen: 90 % of its height, same aspect
        {3840, 2160, 540, 960},  // big screens still get the phone size
        {0, 0, 540, 960},        // no monitor information
        {400, 1000, 360, 640},   // narrow portrait screen: width decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.workW << "x" << c.workH);
        const WindowSize s = DefaultWindowSize(c.workW, c.workH);
        EXPECT_EQ(s.w, c.w);
        EXPECT_EQ(s.h, c.h);
    }
}
