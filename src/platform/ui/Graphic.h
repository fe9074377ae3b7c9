#pragma once
// Base of the drawn UI elements (Image, Text): a colour and whether the element catches the
// pointer. A Graphic needs a RectTransform on its object; it adds one when missing.
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/RectTransform.h"

class UiDrawList;
class Canvas;

// Where the layout pass found an element, handed to drawing and the ray cast.
struct UiElementState {
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    Mat4 world{1.0f};
    UiRect localRect;
    float alpha = 1.0f;  // product of the canvas groups above
    bool blocksRaycasts = true;
    bool clipped = false;
    UiRect clip;  // screen-space clip rectangle when clipped
    // Set while drawing a shadow or outline copy: the colour replaces the graphic's
    // (its alpha multiplied by the graphic's when useGraphicAlpha).
    bool tinted = false;
    Color tint;
    bool tintUsesGraphicAlpha = true;
    // The colour to draw a graphic of colour `c` with, group alpha and tint applied.
    Color DrawColor(const Color& c) const {
        if (!tinted) return c.WithAlpha(c.a * alpha);
        return tint.WithAlpha(tint.a * alpha * (tintUsesGraphicAlpha ? c.a : 1.0f));
    }
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    void Awake() override;

    // Appends this element's geometry (world-space quads) to the list.
    virtual void Populate(UiDrawList& list, const UiElementState& state) = 0;
    // Whether a point in local space hits the element; by default its whole rectangle.
    virtual bool HitsLocal(Vec2 local, const UiRect& rect) const { return rect.Contains(local); }

private:
    mutable Handle<RectTransform> rect_;
};
