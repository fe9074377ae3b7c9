#pragma once
// Where the portrait game sits inside a window of any shape, and how a cursor position in
// window coordinates maps into it. Pure arithmetic, so the mapping is tested without a
// display; the window backend feeds it GLFW's sizes.
#include "platform/Math.h"

// The game's aspect: 9 wide by 16 high, as the phone build runs it.
inline constexpr int kGameAspectW = 9;
inline constexpr int kGameAspectH = 16;

// A rectangle in framebuffer pixels, origin bottom-left (as glViewport takes it).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The largest rectangle of the game's aspect centred in a framebuffer; the rest is bars.
// A framebuffer with no area (minimised window) gives an empty rectangle.
PixelRect FitGameViewport(int framebufferW, int framebufferH, int aspectW = kGameAspectW,
                          int aspectH = kGameAspectH);

// Maps a cursor position (window coordinates: origin top-left, y down, in screen units that
// may differ from framebuffer pixels on scaled displays) to game pixels (origin bottom-left
// of the viewport, y up), clamped to the viewport: a finger cannot leave the screen.
Vec2 CursorToGamePixels(double cursorX, double cursorY, int windowW, int windowH, int framebufferW,
                        int framebufferH, const PixelRect& viewport);

// A window size that fits a screen work area: the given height (or less, leaving a margin for
// the title bar and panels) at the game's aspect.
struct WindowSize {
    int w = 0, h = 0;
};
WindowSize DefaultWindowSize(int workAreaW, int workAreaH, int preferredH = 960);
