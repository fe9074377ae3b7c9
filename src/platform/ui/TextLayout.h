#pragma once
// Lays a string out in a rectangle: lines broken at '\n' and (when wrapping) at spaces, or
// inside a word too long for the line; each line aligned; the block aligned vertically.
// Pure arithmetic on the font's metrics: the Text component measures with it, the painter
// draws exactly the glyph positions it returns, so headless and drawn text agree.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    float fontSize = 40.0f;  // em size, canvas units
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;                 // break lines to the rectangle's width
    bool truncateVertically = false;  // drop lines that fall below the rectangle
    float lineSpacing = 1.0f;
    // Shrink the size (whole steps from bestFitMax down to bestFitMin) until the text fits.
    bool bestFit = false;
    float bestFitMin = 10.0f;
    float bestFitMax = 40.0f;
    bool operator==(const TextSettings&) const = default;
};

struct TextGlyph {
    uint32_t codepoint = 0;
    int glyph = 0;
    float x = 0, baseline = 0;  // pen position, local units
};

struct TextLine {
    size_t first = 0, count = 0;  // range in glyphs
    float x = 0, baseline = 0, width = 0;
};

struct TextLayoutResult {
    std::vector<TextGlyph> glyphs;
    std::vector<TextLine> lines;
    float fontSize = 0;                             // the size used (best fit may shrink it)
    float scale = 0;                                // font units → local units
    float ascent = 0, descent = 0, lineHeight = 0;  // local units; descent negative
    UiRect bounds;             // union of the line boxes (ascent to descent), local space
    Vec2 preferredSize{0, 0};  // the block's size before alignment
};

TextLayoutResult LayoutText(const Font& font, const std::string& text, const TextSettings& settings,
                            const UiRect& rect);
