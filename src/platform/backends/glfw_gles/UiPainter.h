#pragma once
// Draws the UI canvases (shapes, fills, text from a font atlas) with OpenGL ES 2.
#include <string>

#include "platform/Math.h"

class UiPainter {
public:
    bool Init(const std::string& fontPath);
    // Screen-space canvases into the viewport (pixels, origin bottom-left).
    void Draw(int viewportX, int viewportY, int viewportW, int viewportH);
    // World-space canvases (health bars, popups) with the camera's view-projection.
    void DrawWorldCanvases(const Mat4& viewProjection, int viewportW, int viewportH);
    void Shutdown();
};
