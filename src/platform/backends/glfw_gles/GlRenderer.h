#pragma once
// Draws the scene's rendering model (meshes, particles) with OpenGL ES 2 into the current
// context's viewport. Knows nothing of windows; the window backend owns the context.
#include "platform/Math.h"

class Scene;

class GlRenderer {
public:
    bool Init();
    // Draws the current camera's view into the viewport (pixels, origin bottom-left).
    void DrawScene(Scene& scene, int viewportX, int viewportY, int viewportW, int viewportH);
    // The view-projection of the last frame drawn (for world-space canvases).
    const Mat4& LastViewProjection() const { return viewProjection_; }
    void Shutdown();

private:
    Mat4 viewProjection_{1.0f};
};
