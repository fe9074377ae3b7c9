#pragma once
// A text label. Its layout (lines, glyph positions, the rectangle the text covers) comes from
// LayoutText with the shipped font, cached until the string, settings or rectangle change;
// the painter draws that same layout. Labels do not catch the pointer unless raycastTarget
// is set (a label over the playfield must not count as "over UI").
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    TextSettings settings;

    const std::string& GetText() const { return text; }
    // Written into the room the label's string already has: a label shown again with a
    // text no longer than before allocates nothing.
    void SetText(const std::string& s) { text.assign(s); }
    void SetText(std::string&& s) {
        if (text.capacity() >= s.size())
            text.assign(s);
        else
            text = std::move(s);
    }
    void SetText(const char* s) { text.assign(s); }

    // The layout in the current rectangle.
    const TextLayoutResult& Layout();
    // Room the text wants: the width of its longest unwrapped line, the height of the block
    // when wrapped to the current width.
    float preferredWidth();
    float preferredHeight();
    // The rectangle the laid-out lines cover, in screen pixels (screen-space canvas).
    UiRect MeasuredScreenRect();
    const Font& font() const { return Font::Get(settings.style); }

    void Populate(UiDrawList& list, const UiElementState& state) override;

private:
    std::string cachedText_;
    TextSettings cachedSettings_;
    UiRect cachedRect_;
    bool cacheValid_ = false;
    TextLayoutResult layout_;
};
