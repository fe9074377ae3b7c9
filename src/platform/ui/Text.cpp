/*
 * Lays out a string, measures it and emits its glyphs as textured quads. Measuring on screen and
 * drawing both go through Layout, so they share one cached result, while the preferred sizes run
 * separate layouts with changed settings and leave that cache alone.
 */
#include "platform/ui/Text.h"

#include "platform/ui/FontAtlas.h"
#include "platform/ui/UiDrawList.h"

// The inputs are public and can change without a call, so each one is compared with its cached
// copy. The returned reference shows new contents after a later call that lays out again.
const TextLayoutResult& Text::Layout() {
    const UiRect r = rectTransform().rect();
    if (!cacheValid_ || cachedText_ != text || !(cachedSettings_ == settings) || !(cachedRect_ == r)) {
        layout_ = LayoutText(font(), text, settings, r);
        cachedText_ = text;
        cachedSettings_ = settings;
        cachedRect_ = r;
        cacheValid_ = true;
    }
    return layout_;
}

float Text::preferredWidth() {
    TextSettings s = settings;
    // Without wrapping or best fit, the current rectangle's width can't influence the result.
    s.wrap = false;
    s.bestFit = false;
    return LayoutText(font(), text, s, rectTransform().rect()).preferredSize.x;
}

float Text::preferredHeight() {
    TextSettings s = settings;
    s.bestFit = false;
    return LayoutText(font(), text, s, rectTransform().rect()).preferredSize.y;
}

UiRect Text::MeasuredScreenRect() {
    const TextLayoutResult& l = Layout();
    const Mat4 m = rectTransform().LocalToWorld();
    const UiRect& b = l.bounds;
    // Mapping all four corners gives an upright box that encloses the text even when it is
    // rotated.
    const Vec2 c[4] = {b.min(), {b.xMin, b.yMax()}, b.max(), {b.xMax(), b.yMin}};
    Vec2 lo(Vec2(m * Vec4(c[0], 0, 1))), hi = lo;
    for (const Vec2& p : c) {
        const Vec2 w(m * Vec4(p, 0, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return UiRect::FromMinMax(lo, hi);
}

void Text::Populate(UiDrawList& list, const UiElementState& st) {
    if (text.empty()) return;
    const TextLayoutResult& l = Layout();
    const Color c = st.DrawColor(color);
    FontAtlas& atlas = FontAtlas::For(settings.style);
    const float k = l.fontSize / FontAtlas::kBasePixels;  // atlas pixels → local units
    // Half a screen pixel, in distance-field units, for the edge's soft step.
    const float pixelsPerAtlasPixel = std::max(1e-4f, k * list.PixelsPerUnit(st.world));
    // At 2 screen pixels per atlas pixel this is a quarter of ValuePerPixel; larger text gets a
    // narrower soft edge.
    const float softness = 0.5f * FontAtlas::ValuePerPixel() / pixelsPerAtlasPixel;
    size_t quads = 0;
    constexpr float inv = 1.0f / FontAtlas::kSize;
    for (const TextGlyph& g : l.glyphs) {
        const FontAtlas::Glyph& a = atlas.Get(g.glyph);
        // Glyphs with nothing to draw are skipped, so quads counts only what was emitted.
        if (!a.visible) continue;
        const float x0 = g.x + a.xoff * k;
        // Local y points up while yoff counts downwards, hence the subtraction; the box then
        // starts at the glyph's bottom edge.
        const float yTop = g.baseline - a.yoff * k;
        const UiRect box{x0, yTop - static_cast<float>(a.h) * k, static_cast<float>(a.w) * k,
                         static_cast<float>(a.h) * k};
        list.AddGlyph(st.world, box, Vec2(static_cast<float>(a.x), static_cast<float>(a.y)) * inv,
                      Vec2(static_cast<float>(a.x + a.w), static_cast<float>(a.y + a.h)) * inv, c,
                      static_cast<int>(settings.style), softness);
        ++quads;
    }
    if (st.tinted) return;  // a shadow copy, not the text itself
    // Record where the layout landed, mapped exactly as the glyphs were.
    const UiRect& b = l.bounds;
    const Vec2 corners[4] = {b.min(), {b.xMin, b.yMax()}, b.max(), {b.xMax(), b.yMin}};
    Vec2 lo(Vec2(st.world * Vec4(corners[0], 0, 1))), hi = lo;
    for (const Vec2& p : corners) {
        const Vec2 w(st.world * Vec4(p, 0, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    // Empty strings and tinted copies return earlier and leave no record.
    list.AddTextRun({this, UiRect::FromMinMax(lo, hi), quads});
}
