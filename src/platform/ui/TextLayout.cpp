/*
 * Turns a string into positioned glyphs and lines. LayoutText decodes the text once and then runs
 * LayoutAtSize for one size, or for a falling series of sizes under best fit. Each run breaks the
 * code points into index ranges, aligns the block and the lines, and places the glyphs. Local y
 * points up, so later lines have smaller baselines.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace {

struct Cp {
    uint32_t cp;
    int glyph;
};

// Lines as index ranges into the code points, with their widths (trailing spaces excluded).
struct RawLine {
    size_t first, end;
    float width;
};

bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t';
}

float WidthOf(const Font& font, const std::vector<Cp>& cps, size_t first, size_t end, float scale) {
    // Trailing spaces take no room at the line's end.
    while (end > first && IsSpace(cps[end - 1].cp)) --end;
    float w = 0;
    for (size_t i = first; i < end; ++i) {
        w += font.Advance(cps[i].glyph);
        // Kerning is added only between glyphs inside the trimmed range, matching how LayoutAtSize
        // moves its pen.
        if (i + 1 < end) w += font.Kerning(cps[i].glyph, cps[i + 1].glyph);
    }
    return w * scale;
}

std::vector<RawLine> BreakLines(const Font& font, const std::vector<Cp>& cps, float scale, bool wrap,
                                float maxWidth) {
    std::vector<RawLine> lines;
    size_t start = 0;
    const size_t n = cps.size();
    // The test is <= so that an empty string, or text ending in '\n', still yields a final empty
    // line with height.
    while (start <= n) {
        size_t paraEnd = start;
        while (paraEnd < n && cps[paraEnd].cp != '\n') ++paraEnd;
        // Greedy breaking within [start, paraEnd).
        size_t lineStart = start;
        while (true) {
            size_t breakAt = paraEnd, resume = paraEnd;
            // A width of zero or less turns wrapping off.
            if (wrap && maxWidth > 0) {
                float pen = 0;
                size_t lastSpace = SIZE_MAX;
                for (size_t i = lineStart; i < paraEnd; ++i) {
                    if (IsSpace(cps[i].cp)) lastSpace = i;
                    float adv = font.Advance(cps[i].glyph) * scale;
                    if (i > lineStart) adv += font.Kerning(cps[i - 1].glyph, cps[i].glyph) * scale;
                    // Spaces never trigger a break; they may hang past the edge, since line widths
                    // leave them out.
                    const bool overflow = pen + adv > maxWidth + 1e-3f && !IsSpace(cps[i].cp);
                    // The first character is always accepted, however wide, so each pass moves
                    // forward and the loop ends.
                    if (overflow && i > lineStart) {
                        // With advances of 10, no kerning and a width of 55, "abc defg" overflows
                        // at 'e' (60). The line ends at the space with width 30, and the next
                        // starts at 'd'. A space at the line's very start doesn't count, as
                        // breaking there would leave an empty line.
                        if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
                            breakAt = lastSpace;
                            resume = lastSpace;
                            while (resume < paraEnd && IsSpace(cps[resume].cp)) ++resume;
                        } else {
                            breakAt = i;  // a word longer than the line breaks inside
                            resume = i;
                        }
                        break;
                    }
                    pen += adv;
                }
            }
            lines.push_back({lineStart, breakAt, WidthOf(font, cps, lineStart, breakAt, scale)});
            if (resume >= paraEnd) break;
            lineStart = resume;
        }
        // Steps over the '\n', which belongs to no line.
        start = paraEnd + 1;
    }
    return lines;
}

TextLayoutResult LayoutAtSize(const Font& font, const std::vector<Cp>& cps, const TextSettings& s, float size,
                              const UiRect& rect) {
    TextLayoutResult r;
    r.fontSize = size;
    r.scale = font.ScaleForSize(size);
    r.ascent = font.ascent() * r.scale;
    r.descent = font.descent() * r.scale;
    // Descent is negative, so subtracting it adds the depth below the baseline.
    r.lineHeight = (font.ascent() - font.descent() + font.lineGap()) * r.scale * s.lineSpacing;
    std::vector<RawLine> raw = BreakLines(font, cps, r.scale, s.wrap, rect.width);

    // Depends on TextAnchor listing its values row by row: MiddleRight is 5, giving column 2 and
    // row 1.
    const int col = static_cast<int>(s.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(s.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    auto blockHeight = [&](size_t lines) {
        // The last line adds only its own glyph height, without line gap or spacing: with a line
        // height of 50, ascent 32 and descent -8, three lines take 140.
        return lines == 0 ? 0.0f : r.lineHeight * static_cast<float>(lines - 1) + (r.ascent - r.descent);
    };
    // Lines are dropped before the block is placed, so alignment uses what remains. One line is
    // kept even if it is too tall.
    if (s.truncateVertically) {
        while (raw.size() > 1 && blockHeight(raw.size()) > rect.height + 1e-3f) raw.pop_back();
    }
    const float total = blockHeight(raw.size());
    float top = rect.yMax();
    if (row == 1) top = rect.center().y + total * 0.5f;
    if (row == 2) top = rect.yMin + total;

    float widest = 0;
    bool first = true;
    for (size_t li = 0; li < raw.size(); ++li) {
        const RawLine& rl = raw[li];
        TextLine line;
        line.width = rl.width;
        // The first baseline lies one ascent below the block's top.
        line.baseline = top - r.ascent - r.lineHeight * static_cast<float>(li);
        line.x = rect.xMin;
        if (col == 1) line.x = rect.center().x - rl.width * 0.5f;
        if (col == 2) line.x = rect.xMax() - rl.width;
        line.first = r.glyphs.size();
        float pen = line.x;
        // Trailing spaces in the range still get glyphs, though the width used for alignment
        // leaves them out.
        for (size_t i = rl.first; i < rl.end; ++i) {
            if (i > rl.first) pen += font.Kerning(cps[i - 1].glyph, cps[i].glyph) * r.scale;
            r.glyphs.push_back({cps[i].cp, cps[i].glyph, pen, line.baseline});
            pen += font.Advance(cps[i].glyph) * r.scale;
        }
        line.count = r.glyphs.size() - line.first;
        r.lines.push_back(line);
        widest = std::max(widest, rl.width);
        const UiRect box{line.x, line.baseline + r.descent, rl.width, r.ascent - r.descent};
        // The first box is taken as it is, because a union with the default rectangle could
        // stretch the bounds.
        if (first) {
            r.bounds = box;
            first = false;
        } else {
            r.bounds =
                UiRect::FromMinMax(glm::min(r.bounds.min(), box.min()), glm::max(r.bounds.max(), box.max()));
        }
    }
    r.preferredSize = {widest, total};
    return r;
}

}  // namespace

TextLayoutResult LayoutText(const Font& font, const std::string& text, const TextSettings& settings,
                            const UiRect& rect) {
    std::vector<Cp> cps;
    cps.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // DecodeUtf8 moves i on; the loop has no step of its own.
        const uint32_t cp = DecodeUtf8(text, i);
        // Dropping '\r' makes "\r\n" act as a single line break.
        if (cp == '\r') continue;
        // Glyph 0 is only a filler for '\n', which no line range includes.
        cps.push_back({cp, cp == '\n' ? 0 : font.GlyphIndex(cp)});
    }
    if (!settings.bestFit) return LayoutAtSize(font, cps, settings, settings.fontSize, rect);
    // Swapped limits are put in order, and the smallest size is at least 1.
    const float hi = std::max(settings.bestFitMax, settings.bestFitMin);
    const float lo = std::max(1.0f, std::min(settings.bestFitMax, settings.bestFitMin));
    TextLayoutResult r;
    // Limits of 10 and 40 try 40, 39 and so on down to 10, and the first size that fits wins.
    for (float size = std::floor(hi); size >= lo; size -= 1.0f) {
        r = LayoutAtSize(font, cps, settings, size, rect);
        // Wrapped lines exceed the width only when a single character does.
        if (r.preferredSize.x <= rect.width + 1e-3f && r.preferredSize.y <= rect.height + 1e-3f) return r;
    }
    // Nothing fitted, so the smallest size is used even though it spills over.
    return LayoutAtSize(font, cps, settings, lo, rect);
}
