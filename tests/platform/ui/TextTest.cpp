/*
 * Checks how labels are measured, broken into lines, aligned, shrunk to fit and drawn. Most tests
 * make a label under the fixture's canvas, change its text, settings or rectangle, and read the
 * answer straight from Layout or preferredWidth, so those calls must follow the current values
 * without a rebuild step in between. The drawing test builds a draw list from such a label and
 * compares its quads with the measured rectangle. The last test skips the label and calls
 * LayoutText directly, with a font that could not be read and with malformed bytes.
 */
#include "UiFixture.h"
#include "platform/Log.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

namespace {

class TextLabel : public UiFixture {
protected:
    // Both anchors and the pivot sit at the parent's centre, so the size passed in is the label's
    // real size whatever the canvas measures. The font size of 40 set here is also used in the
    // padding sum of the drawing test.
    Text* Label(const std::string& s, Vec2 size, TextAnchor align = TextAnchor::UpperLeft, bool wrap = true) {
        RectTransform* rt = Make("label", &root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        auto* t = rt->gameObject().AddComponent<Text>();
        t->text = s;
        t->settings.fontSize = 40;
        t->settings.alignment = align;
        t->settings.wrap = wrap;
        return t;
    }
    // Rebuilds a line from its range in the shared glyph array. The cast keeps one byte per code
    // point, so this suits ASCII text only.
    static std::string LineText(const TextLayoutResult& l, size_t i) {
        std::string out;
        for (size_t k = 0; k < l.lines[i].count; ++k)
            out += static_cast<char>(l.glyphs[l.lines[i].first + k].codepoint);
        return out;
    }
};

TEST_F(TextLabel, ShippedFontIsReadAndMeasuresProportionally) {
    const Font& f = Font::Get();
    ASSERT_TRUE(f.loaded()) << f.path();
    Text* t = Label("iiii", {1000, 100}, TextAnchor::UpperLeft, false);
    const float narrow = t->preferredWidth();
    t->text = "WWWW";
    const float wide = t->preferredWidth();
    EXPECT_GT(wide, narrow * 2);  // a proportional face, not fixed 0.6 em
    // Size scales the measurement linearly.
    t->settings.fontSize = 80;
    // `wide` was measured at size 40, so 80 must give twice that.
    EXPECT_NEAR(t->preferredWidth(), wide * 2, 0.01f);
}

TEST_F(TextLabel, WrapsAtSpacesAndInsideOverlongWords) {
    Text* t = Label("coins and bolts", {200, 400});
    const TextLayoutResult& l = t->Layout();
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(LineText(l, 0), "coins and");
    EXPECT_EQ(LineText(l, 1), "bolts");
    for (const TextLine& line : l.lines) EXPECT_LE(line.width, 200.0f);
    // Y grows upward, so the second baseline is one line height below the first by subtraction.
    EXPECT_NEAR(l.lines[1].baseline, l.lines[0].baseline - l.lineHeight, 1e-3f);

    // With no space to break at, only a break inside the word can keep the lines within 200.
    t->text = "supercalifragilistic";
    const TextLayoutResult& w = t->Layout();
    EXPECT_GE(w.lines.size(), 2u);
    for (const TextLine& line : w.lines) EXPECT_LE(line.width, 200.0f);

    // Truncation keeps only the lines that fit the height (at least one).
    t->text = "one two three four five six";
    t->settings.truncateVertically = true;
    t->rectTransform().SetSizeDelta({200, 100});
    EXPECT_EQ(t->Layout().lines.size(), 2u);
    EXPECT_LE(t->Layout().preferredSize.y, 100.0f);
    // No line of size 40 fits a height of 5, yet one is kept so the text never vanishes
    // altogether.
    t->rectTransform().SetSizeDelta({200, 5});
    EXPECT_EQ(t->Layout().lines.size(), 1u);
    t->settings.truncateVertically = false;

    // Explicit new lines always break; without wrapping nothing else does.
    t->settings.wrap = false;
    // The rectangle is still 200 wide, where "coins and bolts" needed two lines; here the second
    // line comes from the new line character alone.
    t->text = "LEVEL\n12 and a long tail";
    EXPECT_EQ(t->Layout().lines.size(), 2u);
}

TEST_F(TextLabel, AlignmentPlacesTheBlockInTheRectangle) {
    const struct {
        TextAnchor align;
        int col, row;  // 0 left/upper, 1 centre/middle, 2 right/lower
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2},
        {TextAnchor::UpperRight, 2, 0}, {TextAnchor::LowerLeft, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        Text* t = Label("250", {400, 200}, c.align);
        const UiRect r = t->rectTransform().rect();
        const UiRect b = t->Layout().bounds;
        // Each entry is the gap between matching edges or centres, and only the one picked by the
        // case must be zero. Upper compares yMax because y grows upward.
        const float xs[3] = {b.xMin - r.xMin, b.center().x - r.center().x, b.xMax() - r.xMax()};
        const float ys[3] = {b.yMax() - r.yMax(), b.center().y - r.center().y, b.yMin - r.yMin};
        EXPECT_NEAR(xs[c.col], 0.0f, 1e-3f);
        EXPECT_NEAR(ys[c.row], 0.0f, 1e-3f);
        Destroy(&t->gameObject());
        engine.Frame(1.0f / 60);
    }
}

TEST_F(TextLabel, BestFitShrinksUntilTheTextFits) {
    // Wrapping is off, so the text cannot escape the 150 width by taking a second line; only a
    // smaller font helps.
    Text* t = Label("1.25M coins", {150, 60}, TextAnchor::MiddleCenter, false);
    t->settings.bestFit = true;
    t->settings.bestFitMin = 10;
    t->settings.bestFitMax = 60;
    const TextLayoutResult& l = t->Layout();
    EXPECT_LT(l.fontSize, 60.0f);
    EXPECT_LE(l.preferredSize.x, 150.0f);
    EXPECT_LE(l.preferredSize.y, 60.0f);
    // One size larger would not have fitted.
    TextSettings bigger = t->settings;
    bigger.bestFit = false;
    // The copy turns best fit off so that this exact size is used, and overflow in either
    // direction proves the chosen size was the largest whole step.
    bigger.fontSize = l.fontSize + 1;
    const TextLayoutResult b = LayoutText(t->font(), t->text, bigger, t->rectTransform().rect());
    EXPECT_TRUE(b.preferredSize.x > 150.0f || b.preferredSize.y > 60.0f);
}

TEST_F(TextLabel, DrawnGlyphsSitWhereTheMeasurementSays) {
    Text* t = Label("Mission complete!\nReward 250", {500, 300}, TextAnchor::MiddleCenter);
    t->rectTransform().transform().SetLocalScale({1.5f, 1.5f, 1});
    ui().SetScreenSize({1125, 2436});
    UiDrawList list;
    list.Build(ui(), CanvasRenderMode::ScreenSpace);
    ASSERT_EQ(list.textRuns().size(), 1u);
    const UiTextRun& run = list.textRuns()[0];
    // The same rectangle, to the bit: drawing and measuring share one layout.
    EXPECT_EQ(run.bounds, t->MeasuredScreenRect());
    // Every non-space character became one glyph quad, inside the line boxes (glyph images
    // carry a few pixels of distance-field padding).
    EXPECT_EQ(run.glyphQuads, std::string("Missioncomplete!Reward250").size());
    // The padding is in atlas pixels at kBasePixels, so it is scaled to font size 40, then by the
    // label's 1.5 and the canvas scale to reach screen pixels. The last 1.0 is slack for rounding.
    const float pad =
        FontAtlas::kPadding * (40.0f / FontAtlas::kBasePixels) * 1.5f * canvas->scaleFactor() + 1.0f;
    for (const UiVertex& v : list.vertices()) {
        if (v.kind != static_cast<float>(UiPrimitive::Glyph)) continue;
        EXPECT_GE(v.x, run.bounds.xMin - pad);
        EXPECT_LE(v.x, run.bounds.xMax() + pad);
        EXPECT_GE(v.y, run.bounds.yMin - pad);
        EXPECT_LE(v.y, run.bounds.yMax() + pad);
    }
}

TEST_F(TextLabel, MissingFontAndBrokenUtf8DoNotBreakLayout) {
    LogCapture log;
    Font missing("/nonexistent/font.ttf");
    EXPECT_FALSE(missing.loaded());
    EXPECT_TRUE(log.Contains("cannot read"));
    TextSettings s;
    s.fontSize = 50;
    const TextLayoutResult l = LayoutText(missing, "abcd", s, {0, 0, 1000, 100});
    // An unreadable font still measures, at 0.6 em for each character: 4 * 0.6 * 50 = 120.
    EXPECT_NEAR(l.preferredSize.x, 4 * 0.6f * 50, 1e-3f);
    // Cut and stray UTF-8 bytes read as replacement characters.
    const std::string broken = std::string("ok") + "\xE2\x82" + "\xFF" + "\xC3";
    const TextLayoutResult b = LayoutText(Font::Get(), broken, s, {0, 0, 1000, 100});
    // Two letters and three replacements: the cut three-byte sequence E2 82 counts as one, the
    // stray FF as one, and the lone lead byte C3 as one.
    ASSERT_EQ(b.glyphs.size(), 5u);
    EXPECT_EQ(b.glyphs[2].codepoint, 0xFFFDu);
    EXPECT_EQ(b.glyphs[4].codepoint, 0xFFFDu);
}

}  // namespace
