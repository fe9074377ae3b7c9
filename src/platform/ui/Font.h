#pragma once
// The shipped typeface (DejaVu Sans, content/fonts), read once per face through
// stb_truetype. Text layout measures with it and the painter rasterises from it, so text
// takes the same room headless and in a window.
//
// A missing or unreadable font file is logged once; the face then measures with fixed
// proportions (0.6 em per character) so headless runs and tests still lay text out.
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
    int GlyphIndex(uint32_t codepoint) const;
    float Advance(int glyph) const;            // font units
    float Kerning(int glyph, int next) const;  // font units

    // For the atlas builder: the stb_truetype face (nullptr when not loaded).
    const stbtt_fontinfo* info() const { return info_.get(); }

private:
    std::string path_;
    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float ascent_ = 0.76f * 2048, descent_ = -0.24f * 2048, lineGap_ = 0.0f;
    float unitsPerEm_ = 2048.0f;
};

// Decodes one UTF-8 code point at `i`, advancing `i`; malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(const std::string& s, size_t& i);
