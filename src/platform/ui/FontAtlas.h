#pragma once
// Signed-distance glyph images of one face packed into a square 8-bit atlas, rasterised with
// stb_truetype on first use of each glyph (so any language's glyphs the face has appear when
// first shown). Distance fields scale cleanly, so one atlas serves every text size. No
// graphics API here: the painter uploads pixels() whenever version() moves.
//
// A full atlas drops further glyphs (logged once) rather than growing.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/ui/Font.h"

class FontAtlas {
public:
    static constexpr int kSize = 2048;  // room for every language's glyphs at once (Latin and Chinese)
    static constexpr float kBasePixels = 40.0f;  // em size the glyphs are rasterised at
    static constexpr int kPadding = 5;           // distance range around each glyph, pixels
    static constexpr int kOnEdge = 128;          // the value on the glyph's outline

    struct Glyph {
        bool visible = false;            // false: blank (space) or not packed
        int x = 0, y = 0, w = 0, h = 0;  // atlas pixels
        float xoff = 0, yoff = 0;        // box offset from the pen at kBasePixels, y down
    };

    static FontAtlas& For(FontStyle style);
    explicit FontAtlas(const Font& font);

    const Glyph& Get(int glyphIndex);
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    uint64_t version() const { return version_; }
    // Distance-field value change per atlas pixel (0..1 units).
    static constexpr float ValuePerPixel() { return static_cast<float>(kOnEdge) / kPadding / 255.0f; }

private:
    const Font& font_;
    std::vector<uint8_t> pixels_;
    std::unordered_map<int, Glyph> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    uint64_t version_ = 1;
    bool fullLogged_ = false;
};
