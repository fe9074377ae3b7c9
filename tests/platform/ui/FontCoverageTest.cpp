// Every text of every shipped term table (and every language's own name, which the language
// page shows) draws with real glyphs: DejaVu Sans has the Latin ones, the Noto Sans CJK cut
// (tools/cjk-fonts) the Chinese ones, in both styles, and the atlas holds all of them at
// once (a player may go through every language).
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/Application.h"
#include "platform/Content.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/TextLayout.h"

namespace {

// Every code point of every term and translation, by table file.
std::set<uint32_t> TableCodePoints(std::string& tables) {
    std::set<uint32_t> cps;
    const std::filesystem::path dir = std::filesystem::path(Application::contentPath()) / "locale";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json") continue;
        if (name == "languages.json") {
            const ContentFile file = ContentFile::Load("locale/" + name);
            const ContentNode list = file.Root()["languages"];
            for (size_t k = 0; k < list.size(); ++k) {
                const std::string native = list[k].String("native", "");
                for (size_t i = 0; i < native.size();) cps.insert(DecodeUtf8(native, i));
            }
            continue;
        }
        tables += name + " ";
        const ContentFile file = ContentFile::Load("locale/" + name);
        const ContentNode terms = file.Root()["terms"];
        for (const std::string& term : terms.Keys())
            for (const std::string& s : {term, terms[term].String()})
                for (size_t i = 0; i < s.size();) cps.insert(DecodeUtf8(s, i));
    }
    return cps;
}

std::string Utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

TEST(FontCoverage, EveryCharacterOfEveryTermTableHasAGlyphInBothStyles) {
    std::string tables;
    const std::set<uint32_t> cps = TableCodePoints(tables);
    ASSERT_GE(cps.size(), 300u) << "term tables read: " << tables;  // the two Chinese tables alone
    ASSERT_NE(tables.find("zh-CN.json"), std::string::npos);
    ASSERT_NE(tables.find("zh-TW.json"), std::string::npos);
    for (FontStyle style : {FontStyle::Normal, FontStyle::Bold}) {
        const Font& font = Font::Get(style);
        ASSERT_TRUE(font.loaded()) << font.path();
        ASSERT_NE(font.fallback(), nullptr) << Font::FallbackFileFor(style) << " is missing from content/fonts";
        std::string missing, cubic;
        int fromFallback = 0;
        double atlasArea = 0;  // atlas pixels the glyphs take, padding and gaps included
        for (uint32_t cp : cps) {
            if (cp == '\n') continue;
            const int glyph = font.GlyphIndex(cp);
            if (glyph == 0) {
                missing += Utf8(cp);
                continue;
            }
            if (glyph & Font::kFallbackGlyph) ++fromFallback;
            EXPECT_GT(font.Advance(glyph), 0.0f) << Utf8(cp);
            // The distance-field rasteriser skips cubic curves: an outline with one would
            // draw with strokes missing.
            const Font& face = font.FaceOf(glyph);
            stbtt_vertex* v = nullptr;
            const int n = stbtt_GetGlyphShape(face.info(), Font::IndexInFace(glyph), &v);
            for (int k = 0; k < n; ++k)
                if (v[k].type == STBTT_vcubic) {
                    cubic += Utf8(cp);
                    break;
                }
            stbtt_FreeShape(face.info(), v);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            const float scale = stbtt_ScaleForMappingEmToPixels(face.info(), FontAtlas::kBasePixels);
            stbtt_GetGlyphBitmapBox(face.info(), Font::IndexInFace(glyph), scale, scale, &x0, &y0, &x1, &y1);
            atlasArea += double(x1 - x0 + 2 * FontAtlas::kPadding + 1) * double(y1 - y0 + 2 * FontAtlas::kPadding + 1);
        }
        EXPECT_EQ(missing, "") << "no glyph in " << Font::FileFor(style) << " or " << Font::FallbackFileFor(style)
                               << "; after changing a term table run tools/cjk-fonts";
        EXPECT_EQ(cubic, "") << "outlines with cubic curves (tools/cjk-fonts writes quadratic ones)";
        // Every language shown in one session still leaves the shelf packer room to spare.
        EXPECT_LT(atlasArea, 0.7 * FontAtlas::kSize * FontAtlas::kSize);
        EXPECT_GT(fromFallback, 250);
    }
}

TEST(FontCoverage, FallbackGlyphsTakeAnEmOfRoomAtTheMainFacesScale) {
    const Font& font = Font::Get(FontStyle::Bold);
    ASSERT_NE(font.fallback(), nullptr);
    // "设置" (settings): two full-width characters from the fallback between Latin ones.
    TextSettings s;
    s.fontSize = 100.0f;
    s.wrap = false;
    const TextLayoutResult l = LayoutText(font, "A\xE8\xAE\xBE\xE7\xBD\xAE" "A", s, UiRect{0, 0, 2000, 200});
    ASSERT_EQ(l.glyphs.size(), 4u);
    EXPECT_EQ(l.glyphs[0].glyph & Font::kFallbackGlyph, 0);
    EXPECT_NE(l.glyphs[1].glyph & Font::kFallbackGlyph, 0);
    EXPECT_NE(l.glyphs[2].glyph & Font::kFallbackGlyph, 0);
    // A CJK ideograph is one em wide, whatever the two faces' units per em.
    EXPECT_NEAR(l.glyphs[2].x - l.glyphs[1].x, 100.0f, 1.0f);
    EXPECT_NEAR(l.glyphs[3].x - l.glyphs[2].x, 100.0f, 1.0f);
    // A character neither face has is the missing-glyph box of the main face.
    EXPECT_EQ(font.GlyphIndex(0x10FFFD), 0);
}

}  // namespace
