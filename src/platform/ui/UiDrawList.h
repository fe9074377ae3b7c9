#pragma once
// The geometry of the UI, built without any graphics API: quads with the parameters of a
// procedural shape (evaluated per pixel by the painter's shader), a fill mask, or a glyph
// from a font atlas. The GL painter uploads this list as it is; tests read it headless.
//
// Quads that lie wholly outside the screen (or outside their clip rectangle, or beyond the
// camera's view for world canvases) are left out: slid-out menu pages keep their text laid
// out but cost no upload. Lists filled without Build keep everything.
//
// Within a batch, Build orders the quads into as few runs of one shader need as it can
// without changing the picture: a quad moves ahead only past quads it does not overlap (on a
// screen canvas; blending order matters only where quads meet), keeping the order of
// everything it overlaps. World canvases keep their order (their runs follow it).
//
// Batches break only where the clip rectangle or the glyph atlas changes, or at 65 535
// vertices (16-bit indices, as GLES 2 requires); indices are relative to the batch's first
// vertex.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"

class UiSystem;
enum class CanvasRenderMode;

enum class UiPrimitive { Rect = 0, RoundedRect = 1, Ellipse = 2, Ring = 3, Triangle = 4, Glyph = 5 };

// One vertex; kept as plain floats so it goes to the GPU unchanged.
struct UiVertex {
    float x, y, z;                      // world position (pixels for screen-space canvases)
    float lx, ly, hx, hy;               // position in the shape's frame (centre origin) and half size
    float r, g, b, a;                   // premultiplied by nothing; alpha includes group alpha
    float kind, radius, thickness, aa;  // primitive, corner radius / ring thickness, AA width
    float fillMethod, fillAmount, fillOrigin, fillClockwise;  // method -1 = no fill
    float u, v;                                               // atlas coordinates (glyphs)
};

struct UiFill {
    int method = -1;  // -1 none, 0 horizontal, 1 vertical, 2 radial
    float amount = 1.0f;
    int origin = 0;
    bool clockwise = true;
};

// What the painter's shader has to evaluate for a quad: a glyph, one of the common shapes
// (boxes, rounded boxes, ellipses, rings; no fill or a straight one), or the costly rest
// (triangles, radial fills). The painter builds its shader once for each, since a software
// rasteriser runs every branch of a shader for every pixel.
enum class UiShaderNeed { Glyph = 0, Shape = 1, Full = 2, Solid = 3 };
UiShaderNeed ShaderNeedOf(const UiVertex& v);

// Consecutive indices of a batch whose quads share a shader need: one draw each.
struct UiDrawRun {
    size_t firstIndex = 0;
    size_t indexCount = 0;
    UiShaderNeed need = UiShaderNeed::Shape;
};

struct UiDrawBatch {
    size_t firstVertex = 0;
    size_t firstIndex = 0;
    size_t indexCount = 0;
    bool clipped = false;
    UiRect clip;     // pixels, origin bottom-left
    int atlas = -1;  // font face of its glyphs (-1: none)
    size_t firstRun = 0, runCount = 0;  // into runs()
};

// A text element as drawn: where its laid-out lines landed, for checking against Text's own
// measurement.
struct UiTextRun {
    const void* text = nullptr;
    UiRect bounds;  // world-space bounds of the layout's line boxes
    size_t glyphQuads = 0;
};

class UiDrawList {
public:
    void Clear();
    // Every graphic of the enabled canvases of one kind, in drawing order. World canvases
    // need the camera to size their anti-aliasing; screen canvases ignore the arguments.
    void Build(const UiSystem& ui, CanvasRenderMode mode, const Mat4& viewProjection = Mat4(1.0f),
               Vec2 viewport = {1, 1});

    void SetClip(bool clipped, const UiRect& clip);
    // Large boxes and rounded boxes without a fill as five quads: the inside, where every
    // pixel is fully covered, for the plain colour shader (UiShaderNeed::Solid), and the four
    // edge strips for the shape shader. The same pixels, at a fraction of the cost in a
    // software rasteriser (panels and banners cover much of the screen). Off by default.
    void SetSplitSolidInsides(bool split) { splitInsides_ = split; }
    // A shape centred at `center` (element local units) with half size `half`, turned by
    // `angle` radians, mapped through `world`. `aa` is one pixel in local units.
    void AddShape(const Mat4& world, Vec2 center, Vec2 half, float angle, const Color& color,
                  UiPrimitive kind, float radius, float thickness, float aa, const UiFill& fill = {});
    void AddGlyph(const Mat4& world, const UiRect& box, Vec2 uv0, Vec2 uv1, const Color& color, int atlas,
                  float softness);
    void AddTextRun(const UiTextRun& run) { textRuns_.push_back(run); }

    // Pixels per local unit of an element, for anti-aliasing widths.
    float PixelsPerUnit(const Mat4& world) const;

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint16_t>& indices() const { return indices_; }
    const std::vector<UiDrawBatch>& batches() const { return batches_; }
    const std::vector<UiDrawRun>& runs() const { return runs_; }
    const std::vector<UiTextRun>& textRuns() const { return textRuns_; }
    size_t quadCount() const { return vertices_.size() / 4; }
    // Quads left out of the last Build because nothing of them could be seen.
    size_t culledQuads() const { return culled_; }

private:
    UiDrawBatch& BatchFor(int atlas);
    bool OutOfSight(const Vec4 corners[4]) const;
    void GroupRuns();
    void PushQuad(const Mat4& world, const Vec2 corners[4], const Vec2 frame[4], Vec2 half,
                  const Color& color, float kind, float radius, float thickness, float aa, const UiFill& fill,
                  const Vec2 uv[4], int atlas);

    std::vector<UiVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<UiDrawBatch> batches_;
    std::vector<UiDrawRun> runs_;
    // Scratch of GroupRuns, kept to avoid allocations.
    struct QuadBox {
        float x0, y0, x1, y1;
        UiShaderNeed need;
    };
    struct RunScratch {
        QuadBox bounds;  // of all its quads
        UiShaderNeed need;
        size_t head, tail, quads;  // its quads, linked through next_
    };
    std::vector<QuadBox> boxes_;
    std::vector<size_t> next_;
    std::vector<RunScratch> open_;
    std::vector<uint16_t> reordered_;
    std::vector<UiTextRun> textRuns_;
    bool clipped_ = false;
    UiRect clip_;
    bool worldMode_ = false;
    Mat4 viewProjection_{1.0f};
    Vec2 viewport_{1, 1};
    bool culling_ = false;
    bool splitInsides_ = false;
    UiRect screen_;
    size_t culled_ = 0;
};
