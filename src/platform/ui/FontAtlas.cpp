/*
 * Turns glyph indices into cached distance-field images packed in one byte array. A miss in Get
 * rasterises the glyph, sets it on the current shelf and moves version_ on, so that a painter
 * knows to upload again. Shelves fill left to right and stack towards larger y.
 */
#include "platform/ui/FontAtlas.h"

#include <stb_truetype.h>

#include <map>
#include <memory>

#include "platform/Log.h"

FontAtlas& FontAtlas::For(FontStyle style) {
    static std::map<FontStyle, std::unique_ptr<FontAtlas>> atlases;
    auto& slot = atlases[style];
    if (!slot) slot = std::make_unique<FontAtlas>(Font::Get(style));
    return *slot;
}

FontAtlas::FontAtlas(const Font& font) : font_(font), pixels_(static_cast<size_t>(kSize) * kSize, 0) {}

const FontAtlas::Glyph& FontAtlas::Get(int glyphIndex) {
    auto it = glyphs_.find(glyphIndex);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    // A fallback glyph is rasterised from its own face at the same em size.
    if (const stbtt_fontinfo* info = font_.FaceOf(glyphIndex).info()) {
        const float scale = stbtt_ScaleForMappingEmToPixels(info, kBasePixels);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The value falls by 128 / 5 = 25.6 per pixel outwards, from 128 on the outline to 0 at
        // the edge of the padding.
        unsigned char* sdf = stbtt_GetGlyphSDF(info, scale, Font::IndexInFace(glyphIndex), kPadding, kOnEdge,
                                               static_cast<float>(kOnEdge) / kPadding, &w, &h, &xoff, &yoff);
        if (sdf && w > 0 && h > 0) {
            if (shelfX_ + w + 1 > kSize) {
                shelfX_ = 1;
                shelfY_ += shelfH_ + 1;
                shelfH_ = 0;
            }
            if (shelfY_ + h + 1 <= kSize) {
                for (int row = 0; row < h; ++row)
                    std::copy(sdf + row * w, sdf + row * w + w,
                              pixels_.begin() + static_cast<ptrdiff_t>((shelfY_ + row) * kSize + shelfX_));
                g = {true, shelfX_, shelfY_, w, h, static_cast<float>(xoff), static_cast<float>(yoff)};
                shelfX_ += w + 1;
                shelfH_ = std::max(shelfH_, h);
                ++version_;
            } else if (!fullLogged_) {
                fullLogged_ = true;
                Debug::LogWarning("FontAtlas: atlas full; further new glyphs are not drawn");
            }
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
    }
    // Blank glyphs and those that found no room are stored too, with visible false, so they are
    // not rasterised again. References handed out earlier stay valid, because unordered_map keeps
    // its elements in place when it grows.
    return glyphs_.emplace(glyphIndex, g).first->second;
}
