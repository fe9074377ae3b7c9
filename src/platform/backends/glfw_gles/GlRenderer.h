#pragma once
// Draws the scene's rendering model (meshes, particles) with OpenGL ES 2 into the current
// context's viewport. Knows nothing of windows; the window backend owns the context.
//
// Per camera, in increasing depth: clear (camera flags) → opaque meshes, near to far, merged
// into one stream lit on the CPU and drawn with one call (MeshBatch) → planar shadows on the
// ground plane (when the light casts them and the quality level has shadows) → transparent
// meshes, far to near → particles as camera-facing quads. Shadow casters and transparent
// meshes are drawn one by one from vertex buffers uploaded once and cached by mesh id and
// version; buffers of meshes nobody holds any more are freed now and then. Leaves depth test, culling and stencil off,
// blending on (straight alpha), no program or buffer bound, for the UI painter after it.
// GLSL ES 1.00 only, so the same code serves WebGL 1.
#include <memory>

#include "platform/Math.h"

class Scene;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders; false (with the reason logged) when the context cannot.
    bool Init();
    // Draws the current camera's view into the viewport (pixels, origin bottom-left).
    // The rendering model's screen size follows the viewport, so screen conversions match
    // what is drawn.
    void DrawScene(Scene& scene, int viewportX, int viewportY, int viewportW, int viewportH);
    // The view-projection of the last frame drawn (for world-space canvases): the main
    // camera's when it drew, else the last camera drawn.
    const Mat4& LastViewProjection() const { return viewProjection_; }
    void Shutdown();

    // Draw statistics of the last frame (the frame-time overlay may show them).
    struct Stats {
        int drawCalls = 0;
        int meshesDrawn = 0;
        int meshesCulled = 0;
        int shadowsDrawn = 0;
        int particlesDrawn = 0;
        int cachedMeshes = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    Mat4 viewProjection_{1.0f};
    Stats stats_;
};
