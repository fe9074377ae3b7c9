/*
 * Loads font faces through stb_truetype, answers glyph and metric queries in font units, and
 * decodes UTF-8 into the code points those queries take. GlyphIndex decides which face supplies a
 * character and marks ids from the fallback; Advance and Kerning read that mark, forward to the
 * fallback and rescale its answer. Ids must therefore come from the same Font they are passed back
 * to.
 */
#include "platform/ui/Font.h"

#include <fstream>
#include <iterator>
#include <map>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/Application.h"
#include "platform/Log.h"

const char* Font::FileFor(FontStyle style) {
    return style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

const char* Font::FallbackFileFor(FontStyle style) {
    return style == FontStyle::Bold ? "NotoSansCJKsc-Bold.ttf" : "NotoSansCJKsc-Regular.ttf";
}

const Font& Font::Get(FontStyle style) {
    // Faces are read once and kept for the life of the program.
    static std::map<FontStyle, std::unique_ptr<Font>> faces;
    // A null slot means the style was not requested before. A face that failed to load still fills
    // its slot, so the file is not read again.
    auto& slot = faces[style];
    if (!slot) {
        const std::string dir = Application::contentPath() + "/fonts/";
        slot = std::make_unique<Font>(dir + FileFor(style));
        slot->SetFallback(std::make_unique<Font>(dir + FallbackFileFor(style)));
    }
    return *slot;
}

Font::Font(const std::string& path) : path_(path) {
    std::ifstream in(path, std::ios::binary);
    // stb_truetype keeps pointing into this buffer instead of copying it, so data_ must stay
    // unchanged for as long as info_ is used.
    if (in) data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto info = std::make_unique<stbtt_fontinfo>();
    const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info.get(), data_.data(), offset)) {
        Debug::LogError("Font: cannot read " + path + "; text is measured with fixed proportions");
        return;
    }
    info_ = std::move(info);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(info_.get(), &a, &d, &g);
    ascent_ = static_cast<float>(a);
    descent_ = static_cast<float>(d);
    lineGap_ = static_cast<float>(g);
    // ScaleForMappingEmToPixels(1) = 1 / unitsPerEm.
    unitsPerEm_ = 1.0f / stbtt_ScaleForMappingEmToPixels(info_.get(), 1.0f);
}

Font::~Font() = default;

float Font::ScaleForSize(float fontSize) const {
    return fontSize / unitsPerEm_;
}

void Font::SetFallback(std::unique_ptr<Font> fallback) {
    fallback_ = fallback && fallback->loaded() ? std::move(fallback) : nullptr;
    // Ratio of the two em sizes: with 2048 units here and 1000 in the fallback it is 2.048, so a
    // fallback advance of 1000 becomes 2048.
    fallbackScale_ = fallback_ ? unitsPerEm_ / fallback_->unitsPerEm_ : 1.0f;
}

int Font::OwnGlyph(uint32_t codepoint) const {
    // Without a face the code point itself serves as the glyph id.
    if (!info_) return static_cast<int>(codepoint);
    return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
}

int Font::GlyphIndex(uint32_t codepoint) const {
    const int own = OwnGlyph(codepoint);
    if (own != 0 || !info_ || !fallback_) return own;
    const int other = fallback_->OwnGlyph(codepoint);
    // The mark is a bit above the index: fallback glyph 5 becomes 16777216 + 5 = 16777221, and
    // IndexInFace recovers 5.
    return other != 0 ? kFallbackGlyph | other : 0;
}

float Font::Advance(int glyph) const {
    // 0.6 × 2048 = 1228.8 units, which is 12 canvas units at font size 20.
    if (!info_) return 0.6f * unitsPerEm_;
    if (glyph & kFallbackGlyph) return fallback_ ? fallback_->Advance(IndexInFace(glyph)) * fallbackScale_ : 0.0f;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &adv, &lsb);
    return static_cast<float>(adv);
}

float Font::Kerning(int glyph, int next) const {
    if (!info_) return 0.0f;
    const bool a = (glyph & kFallbackGlyph) != 0, b = (next & kFallbackGlyph) != 0;
    if (a != b) return 0.0f;
    if (a) return fallback_ ? fallback_->Kerning(IndexInFace(glyph), IndexInFace(next)) * fallbackScale_ : 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), glyph, next));
}

// Needs i < s.size(). Every path moves i forward by at least one byte, so a loop over the string
// ends. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC and i advances by 3.
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The rest of the string is consumed as a single U+FFFD.
    if (i + static_cast<size_t>(extra) >= s.size()) {  // sequence cut short by the end
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte so it is decoded next in its own right: C3 41 reads as
            // U+FFFD, then 'A'.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    // Four-byte forms can encode up to 0x1FFFFF, beyond the last Unicode code point.
    return cp > 0x10FFFF ? 0xFFFD : cp;
}
