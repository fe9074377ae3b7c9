/*
 * Collects UI quads into vertex and index arrays and cuts them into batches and runs that can be
 * drawn in order. Build walks the canvases and hands the list to each graphic's Populate; AddShape
 * and AddGlyph both end in PushQuad, which drops an unseen quad or appends four vertices and six
 * indices to the batch BatchFor picks. The clip set by SetClip is shared state read by culling and
 * batching, so it must be set before the quads it applies to. GroupRuns comes last, since it
 * reorders the indices of finished batches.
 */
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UiSystem.h"

namespace {
// The kind of a quad wholly inside its shape: plain colour, no distance to evaluate.
constexpr float kSolidKind = -1.0f;
}  // namespace

// The split option is not reset here, so it is set once and holds across rebuilds.
void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    textRuns_.clear();
    runs_.clear();
    clipped_ = false;
    culled_ = 0;
}

// Kinds and fill methods are whole numbers stored as floats, so each limit lies halfway between
// two of them: a ring (3) stays below 3.5, a triangle (4) passes it and a glyph (5) passes 4.5.
// Glyphs are tested before the fill, so a glyph never lands in Full.
UiShaderNeed ShaderNeedOf(const UiVertex& v) {
    if (v.kind < -0.5f) return UiShaderNeed::Solid;
    if (v.kind > 4.5f) return UiShaderNeed::Glyph;
    if (v.kind > 3.5f || v.fillMethod > 1.5f) return UiShaderNeed::Full;
    return UiShaderNeed::Shape;
}

void UiDrawList::Build(const UiSystem& ui, CanvasRenderMode mode, const Mat4& viewProjection, Vec2 viewport) {
    Clear();
    worldMode_ = mode == CanvasRenderMode::WorldSpace;
    viewProjection_ = viewProjection;
    viewport_ = viewport;
    const Vec2 screen = ui.screenSize();
    screen_ = {0.0f, 0.0f, screen.x, screen.y};
    culling_ = true;
    for (Canvas* c : ui.SortedCanvases(mode)) {
        ui.Walk(*c, [&](Graphic& g, const UiElementState& st) {
            // A fully transparent element is skipped before its effects are looked at, so its
            // shadow copies vanish with it.
            if (st.alpha <= 0.0f) return;
            SetClip(st.clipped && !worldMode_, st.clip);
            // Effects on the object draw their copies first, behind the graphic.
            for (const auto& comp : g.gameObject().components()) {
                auto* fx = dynamic_cast<const Shadow*>(comp.get());
                if (!fx || !fx->enabled()) continue;
                UiElementState copy = st;
                copy.tinted = true;
                copy.tint = fx->effectColor;
                copy.tintUsesGraphicAlpha = fx->useGraphicAlpha;
                for (int i = 0; i < fx->CopyCount(); ++i) {
                    const Vec2 d = fx->CopyOffset(i);
                    // The offset is multiplied in on the right, so it is in the element's own
                    // units and turns and scales with the element.
                    copy.world = st.world * glm::translate(Mat4(1.0f), Vec3(d, 0.0f));
                    g.Populate(*this, copy);
                }
            }
            g.Populate(*this, st);
        });
    }
    GroupRuns();
}

// Sorts each batch's quads into runs by shader need, moving only indices; the vertices stay where
// they are. Say a box A, a glyph B and a box C arrive in that order: if C misses B, the runs are
// {A, C} and {B}, two draws instead of three. If C touches B, C opens a third run.
void UiDrawList::GroupRuns() {
    runs_.clear();
    auto overlaps = [](const QuadBox& a, const QuadBox& c) {
        // Strict comparisons, so quads that only share an edge do not count as overlapping;
        // neighbouring boxes can still be grouped.
        return a.x0 < c.x1 && c.x0 < a.x1 && a.y0 < c.y1 && c.y0 < a.y1;
    };
    for (UiDrawBatch& b : batches_) {
        b.firstRun = runs_.size();
        const size_t quads = b.indexCount / 6;
        boxes_.clear();
        // One link per quad to the next quad of its run; SIZE_MAX ends the chain.
        next_.assign(quads, SIZE_MAX);
        open_.clear();
        for (size_t q = 0; q < quads; ++q) {
            const UiVertex* v = &vertices_[b.firstVertex + q * 4];
            // The first vertex is enough to find the need, because PushQuad writes the same kind
            // and fill to all four.
            QuadBox box{v[0].x, v[0].y, v[0].x, v[0].y, ShaderNeedOf(v[0])};
            for (int k = 1; k < 4; ++k) {
                box.x0 = std::min(box.x0, v[k].x);
                box.y0 = std::min(box.y0, v[k].y);
                box.x1 = std::max(box.x1, v[k].x);
                box.y1 = std::max(box.y1, v[k].y);
            }
            boxes_.push_back(box);
            // Join the latest run of this need that the quad can reach: every quad of the
            // runs after it must miss this one, so drawing it earlier changes no pixel.
            size_t target = SIZE_MAX;
            for (size_t r = open_.size(); r-- > 0;) {
                RunScratch& run = open_[r];
                // No overlap test against the run being joined: the quad goes to its end and so
                // still draws after everything in it.
                if (run.need == box.need) {
                    target = r;
                    break;
                }
                // The run's bounds are a cheap first test, and missing them means missing every
                // quad inside. In world mode positions are not screen pixels, so boxes prove
                // nothing there and only the last run may be joined.
                if (worldMode_ || !overlaps(run.bounds, box)) {
                    if (worldMode_) break;
                    continue;
                }
                bool blocked = false;
                // Overlapping bounds may still have a gap where this quad sits, so the run's quads
                // are tested one by one before giving up.
                for (size_t e = run.head; e != SIZE_MAX && !blocked; e = next_[e]) blocked = overlaps(boxes_[e], box);
                if (blocked) break;
            }
            if (target == SIZE_MAX) {
                target = open_.size();
                open_.push_back({box, box.need, q, q, 0});
            } else {
                RunScratch& run = open_[target];
                next_[run.tail] = q;
                run.tail = q;
                run.bounds = {std::min(run.bounds.x0, box.x0), std::min(run.bounds.y0, box.y0),
                              std::max(run.bounds.x1, box.x1), std::max(run.bounds.y1, box.y1), run.need};
            }
            ++open_[target].quads;
        }
        // Lay the indices out run by run, each run's quads in their order.
        reordered_.clear();
        for (const RunScratch& run : open_) {
            // A run's first index counts from the start of the whole index array, not from its
            // batch.
            runs_.push_back({b.firstIndex + reordered_.size(), run.quads * 6, run.need});
            for (size_t q = run.head; q != SIZE_MAX; q = next_[q])
                for (size_t k = 0; k < 6; ++k) reordered_.push_back(indices_[b.firstIndex + q * 6 + k]);
        }
        // The same indices go back in a new order, so the batch keeps its range and no other batch
        // is touched.
        std::copy(reordered_.begin(), reordered_.end(), indices_.begin() + static_cast<std::ptrdiff_t>(b.firstIndex));
        b.runCount = runs_.size() - b.firstRun;
    }
}

void UiDrawList::SetClip(bool clipped, const UiRect& clip) {
    clipped_ = clipped;
    clip_ = clip;
}

float UiDrawList::PixelsPerUnit(const Mat4& world) const {
    if (!worldMode_) {
        // The first two matrix columns are the images of the local x and y axes, so their lengths
        // are the scales. With scales 2 and 3 the result is 3; the lower limit keeps a collapsed
        // element from giving zero.
        const float sx = glm::length(Vec2(world[0][0], world[0][1]));
        const float sy = glm::length(Vec2(world[1][0], world[1][1]));
        return std::max(1e-4f, std::max(sx, sy));
    }
    // World canvases: project the element's origin and one unit along x.
    const Mat4 m = viewProjection_ * world;
    const Vec4 a = m * Vec4(0, 0, 0, 1), b = m * Vec4(1, 0, 0, 1);
    // A point at or behind the camera plane cannot be divided by w, so a neutral scale of 1 is
    // returned.
    if (a.w <= 1e-6f || b.w <= 1e-6f) return 1.0f;
    // After the division the view spans -1 to 1, two units, hence half the viewport: 0.01 apart on
    // an 800 pixel wide view is 4 pixels.
    const Vec2 pa = Vec2(a) / a.w * viewport_ * 0.5f, pb = Vec2(b) / b.w * viewport_ * 0.5f;
    return std::max(1e-4f, glm::length(pb - pa));
}

bool UiDrawList::OutOfSight(const Vec4 corners[4]) const {
    // Outside when every corner lies beyond the same edge; a quad across a corner of the
    // area but missing it is kept (it only costs its upload).
    Vec4 p[4];
    for (int i = 0; i < 4; ++i) p[i] = worldMode_ ? viewProjection_ * corners[i] : corners[i];
    auto all = [&p](auto beyond) { return beyond(p[0]) && beyond(p[1]) && beyond(p[2]) && beyond(p[3]); };
    // Comparing with w instead of dividing by it keeps the test usable for corners with a zero or
    // negative w.
    if (worldMode_)  // the view's left, right, bottom and top planes, in clip space
        return all([](const Vec4& c) { return c.x < -c.w; }) || all([](const Vec4& c) { return c.x > c.w; }) ||
               all([](const Vec4& c) { return c.y < -c.w; }) || all([](const Vec4& c) { return c.y > c.w; });
    const UiRect a = clipped_ ? screen_.Intersect(clip_) : screen_;
    return all([&a](const Vec4& c) { return c.x < a.xMin; }) || all([&a](const Vec4& c) { return c.x > a.xMax(); }) ||
           all([&a](const Vec4& c) { return c.y < a.yMin; }) || all([&a](const Vec4& c) { return c.y > a.yMax(); });
}

// Only the last batch can be extended, since adding to an earlier one would change the drawing
// order. The returned reference holds until the next batch is added.
UiDrawBatch& UiDrawList::BatchFor(int atlas) {
    if (!batches_.empty()) {
        UiDrawBatch& b = batches_.back();
        const bool sameClip = b.clipped == clipped_ && (!clipped_ || b.clip == clip_);
        // Shapes pass -1 and fit any batch, and a batch of shapes alone takes the atlas of its
        // first glyph. Box, glyph of atlas 2, box share one batch; a glyph of atlas 3 then starts
        // another.
        const bool atlasFits = atlas < 0 || b.atlas < 0 || b.atlas == atlas;
        // Quads add four vertices at a time, so a batch stops at 65532 vertices (16383 quads) and
        // its highest index, 65531, fits 16 bits.
        const bool room = vertices_.size() - b.firstVertex + 4 <= 65535;
        if (sameClip && atlasFits && room) {
            if (atlas >= 0) b.atlas = atlas;
            return b;
        }
    }
    UiDrawBatch b;
    b.firstVertex = vertices_.size();
    b.firstIndex = indices_.size();
    b.clipped = clipped_;
    b.clip = clip_;
    b.atlas = atlas;
    batches_.push_back(b);
    return batches_.back();
}

void UiDrawList::PushQuad(const Mat4& world, const Vec2 corners[4], const Vec2 frame[4], Vec2 half,
                          const Color& color, float kind, float radius, float thickness, float aa,
                          const UiFill& fill, const Vec2 uv[4], int atlas) {
    Vec4 at[4];
    for (int i = 0; i < 4; ++i) at[i] = world * Vec4(corners[i].x, corners[i].y, 0.0f, 1.0f);
    // Culling comes before BatchFor, so an unseen quad neither opens a batch nor fixes its atlas.
    if (culling_ && OutOfSight(at)) {
        ++culled_;
        return;
    }
    UiDrawBatch& b = BatchFor(atlas);
    // Taken before the vertices are appended: it is the place of this quad's first corner within
    // the batch.
    const auto base = static_cast<uint16_t>(vertices_.size() - b.firstVertex);
    for (int i = 0; i < 4; ++i) {
        const Vec4& w = at[i];
        vertices_.push_back({w.x,
                             w.y,
                             w.z,
                             frame[i].x,
                             frame[i].y,
                             half.x,
                             half.y,
                             color.r,
                             color.g,
                             color.b,
                             color.a,
                             kind,
                             radius,
                             thickness,
                             aa,
                             static_cast<float>(fill.method),
                             fill.amount,
                             static_cast<float>(fill.origin),
                             fill.clockwise ? 1.0f : 0.0f,
                             uv[i].x,
                             uv[i].y});
    }
    // Corners run around the quad, so both triangles share the diagonal from corner 0 to corner 2.
    // GroupRuns relies on exactly six indices and four vertices per quad.
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    for (uint16_t k : idx) indices_.push_back(static_cast<uint16_t>(base + k));
    b.indexCount += 6;
}

void UiDrawList::AddShape(const Mat4& world, Vec2 center, Vec2 half, float angle, const Color& color,
                          UiPrimitive kind, float radius, float thickness, float aa, const UiFill& fill) {
    if (color.a <= 0.0f || half.x <= 0.0f || half.y <= 0.0f) return;
    // The quad is grown by one AA width so edges fade out inside it rather than being cut.
    const Vec2 grown = half + Vec2(aa, aa);
    const Vec2 frame[4] = {
        {-grown.x, -grown.y}, {-grown.x, grown.y}, {grown.x, grown.y}, {grown.x, -grown.y}};
    const float c = Mathf::Cos(angle), s = Mathf::Sin(angle);
    auto place = [&](Vec2 f) { return center + Vec2(c * f.x - s * f.y, s * f.x + c * f.y); };
    const Vec2 uv[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    // Inside this inset from the shape's edge the shader's coverage is exactly 1 (its
    // distance is at most -aa there; coverage is clamped at 0.5 - d / aa).
    const float inset = aa + (kind == UiPrimitive::RoundedRect ? std::max(radius, 0.0f) : 0.0f);
    const Vec2 inner = half - Vec2(inset, inset);
    constexpr float kMinInsidePixels = 8.0f;  // half size: the split pays from 16 × 16 px
    // With half size 50 × 20, radius 6 and aa 1, the inset is 7 and the inside 43 × 13, so the
    // shape is split. At half height 14 the inside is only 7 high, below 8, and it stays one quad.
    // A fill rules out splitting because the inside would no longer be one plain colour.
    const bool split = splitInsides_ && (kind == UiPrimitive::Rect || kind == UiPrimitive::RoundedRect) &&
                       fill.method < 0 && aa > 0.0f && inner.x >= kMinInsidePixels * aa &&
                       inner.y >= kMinInsidePixels * aa;
    if (!split) {
        Vec2 corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = place(frame[i]);
        PushQuad(world, corners, frame, half, color, static_cast<float>(kind), radius, thickness, aa, fill,
                 uv, -1);
        return;
    }
    // A 4 × 4 grid of points in the shape's frame, each placed once, so neighbouring quads
    // share their edges exactly and every pixel is drawn once.
    const float xs[4] = {-grown.x, -inner.x, inner.x, grown.x}, ys[4] = {-grown.y, -inner.y, inner.y, grown.y};
    Vec2 grid[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) grid[i][j] = place({xs[i], ys[j]});
    auto piece = [&](int i0, int j0, int i1, int j1, float pieceKind) {
        const Vec2 corners[4] = {grid[i0][j0], grid[i0][j1], grid[i1][j1], grid[i1][j0]};
        // Each piece carries its position in the whole shape's frame along with the full half
        // size, so the shader computes the same edge distance as for a single quad.
        const Vec2 f[4] = {{xs[i0], ys[j0]}, {xs[i0], ys[j1]}, {xs[i1], ys[j1]}, {xs[i1], ys[j0]}};
        PushQuad(world, corners, f, half, color, pieceKind, radius, thickness, aa, fill, uv, -1);
    };
    const float shape = static_cast<float>(kind);
    piece(0, 0, 3, 1, shape);  // bottom strip, full width
    piece(0, 1, 1, 2, shape);  // left
    piece(1, 1, 2, 2, kSolidKind);
    piece(2, 1, 3, 2, shape);  // right
    piece(0, 2, 3, 3, shape);  // top strip
}

void UiDrawList::AddGlyph(const Mat4& world, const UiRect& box, Vec2 uv0, Vec2 uv1, const Color& color,
                          int atlas, float softness) {
    if (color.a <= 0.0f) return;
    // Corner order is bottom-left, top-left, top-right, bottom-right, and the atlas coordinates
    // below must follow it.
    const Vec2 corners[4] = {box.min(), {box.xMin, box.yMax()}, box.max(), {box.xMax(), box.yMin}};
    const Vec2 half = box.size() * 0.5f;
    const Vec2 frame[4] = {-half, {-half.x, half.y}, half, {half.x, -half.y}};
    // Atlas rows run top-down; uv0 is the glyph's top-left.
    const Vec2 uv[4] = {{uv0.x, uv1.y}, uv0, {uv1.x, uv0.y}, uv1};
    // Glyphs have no ring, so the softness travels in the thickness slot of the vertex.
    PushQuad(world, corners, frame, half, color, static_cast<float>(UiPrimitive::Glyph), 0.0f, softness, 0.0f,
             {}, uv, atlas);
}
