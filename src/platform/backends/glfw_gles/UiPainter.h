#pragma once
// Draws the UI canvases (shapes, fills, text from a font atlas) with OpenGL ES 2.
//
// The geometry is the GL-free UiDrawList of src/platform/ui, built from the running
// engine's canvases each frame and uploaded as it is: one stream buffer, one shader that
// evaluates every procedural shape and fill per pixel (signed distances, so edges are
// anti-aliased at any size), and one alpha texture per font face holding its signed-distance
// glyphs. Batches change only the scissor rectangle and the atlas texture; within a batch,
// the list's runs switch between three builds of that shader (glyphs, plain shapes, the
// rest; UiShaderNeed), the list having grouped the quads into as few runs as the picture
// allows. GLSL ES 1.00 only, so the same code serves WebGL 1. Expects the state GlRenderer leaves (blending on, depth test off)
// and leaves the same.
#include <string>

#include "platform/Math.h"
#include "platform/ui/UiDrawList.h"

class UiPainter {
public:
    // Compiles the shader; false (with the reason logged) when the context cannot. The
    // faces themselves are read by Font from content/fonts; a missing `fontPath` is logged.
    bool Init(const std::string& fontPath);
    // Screen-space canvases into the viewport (pixels, origin bottom-left). The UI's screen
    // size (Input's) is mapped onto the viewport.
    void Draw(int viewportX, int viewportY, int viewportW, int viewportH);
    // World-space canvases (health bars, popups) with the camera's view-projection.
    void DrawWorldCanvases(const Mat4& viewProjection, int viewportW, int viewportH);
    void Shutdown();

private:
    void Submit(const Mat4& matrix, int viewportX, int viewportY, float toViewportX, float toViewportY);
    void UploadAtlas(int face);

    UiDrawList list_;
    // Shader variants, indexed by UiShaderNeed: glyphs only, common shapes, everything
    // (triangles, radial fills).
    static constexpr int kVariants = 4;
    struct Program {
        unsigned id = 0;
        int uMatrix = -1, uAtlas = -1;
    };
    Program programs_[kVariants];
    unsigned vbo_ = 0, ibo_ = 0;
    unsigned atlasTex_[2] = {0, 0};
    unsigned long long atlasVersion_[2] = {0, 0};
    bool ready_ = false;
};
