#pragma once
// The shipped typeface (DejaVu Sans, content/fonts), read once per face through
// stb_truetype. Text layout measures with it and the painter rasterises from it, so text
// takes the same room headless and in a window.
//
// Per glyph fallback: a character DejaVu has no glyph for comes from the style's fallback
// face (Noto Sans CJK SC, cut to the Chinese the term tables use). Glyph ids handed out by
// GlyphIndex carry the face in their high bits (kFallbackGlyph), so layout, the atlas and the
// painter pass them around as plain ints; Advance and Kerning answer in the main face's units
// whichever face the glyph is from, and there is no kerning across faces.
//
// A missing or unreadable font file is logged once; the face then measures with fixed
// proportions (0.6 em per character) so headless runs and tests still lay text out. A missing
// fallback face only loses the characters it would have drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class FontStyle { Normal, Bold };

struct stbtt_fontinfo;

class Font {
public:
    // The face, loaded on first use from <content>/fonts.
    static const Font& Get(FontStyle style = FontStyle::Normal);
    // The files of a style's faces, under <content>/fonts.
    static const char* FileFor(FontStyle style);
    static const char* FallbackFileFor(FontStyle style);
    // Loads a face from a file (tests, tools); check loaded().
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool loaded() const { return info_ != nullptr; }
    const std::string& path() const { return path_; }

    // Font units → canvas units for a font size (the em size).
    float ScaleForSize(float fontSize) const;
    // In font units: ascent above the baseline (positive), descent below it (negative).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    // 0 (the missing-glyph box) when neither this face nor its fallback has the character.
    int GlyphIndex(uint32_t codepoint) const;
    float Advance(int glyph) const;            // font units
    float Kerning(int glyph, int next) const;  // font units

    // Glyphs this face does not have are looked up in `fallback` (loaded; else ignored).
    void SetFallback(std::unique_ptr<Font> fallback);
    const Font* fallback() const { return fallback_.get(); }
    static constexpr int kFallbackGlyph = 1 << 24;  // above any glyph index or code point
    // The face a glyph id belongs to and its index there (for the atlas builder).
    const Font& FaceOf(int glyph) const { return (glyph & kFallbackGlyph) && fallback_ ? *fallback_ : *this; }
    static int IndexInFace(int glyph) { return glyph & (kFallbackGlyph - 1); }

    // For the atlas builder: the stb_truetype face (nullptr when not loaded).
    const stbtt_fontinfo* info() const { return info_.get(); }

private:
    int OwnGlyph(uint32_t codepoint) const;

    std::string path_;
    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float ascent_ = 0.76f * 2048, descent_ = -0.24f * 2048, lineGap_ = 0.0f;
    float unitsPerEm_ = 2048.0f;
    std::unique_ptr<Font> fallback_;
    float fallbackScale_ = 1.0f;  // fallback font units -> ours
};

// Decodes one UTF-8 code point at `i`, advancing `i`; malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(const std::string& s, size_t& i);
