#pragma once
// A coloured shape: rectangle, rounded rectangle, circle (an ellipse filling the rectangle),
// ring, or one of a few built-in icons drawn from those shapes. A filled image shows only
// the part fillAmount covers, horizontally, vertically or radially (the charge bar, round
// countdowns). The ray cast hits the whole rectangle whatever the shape or fill.
#include "platform/ui/Graphic.h"

enum class UiShape { Rect, RoundedRect, Circle, Ring, Icon };

enum class UiIcon {
    None,
    Pause,
    Play,
    Close,
    Plus,
    Minus,
    Check,
    ArrowRight,
    ArrowLeft,
    ArrowUp,
    ArrowDown,
    Gear,
    Coin,
    Bolt,
    Star,
    Lock,
    Sound,
    Heart,
    Magnet,
    Shield,
    RapidFire,
    Tank,
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left, Right. Vertical: Bottom, Top. Radial: Bottom, Right, Top, Left
// (where the sweep starts), numbered 0..3 as fillOrigin.
enum FillOrigin { FillOriginLeft = 0, FillOriginRight = 1, FillOriginBottom = 0, FillOriginTop = 1 };

class Image : public Graphic {
public:
    UiShape shape = UiShape::Rect;
    UiIcon icon = UiIcon::None;
    float cornerRadius = 16.0f;   // RoundedRect, canvas units
    float ringThickness = 10.0f;  // Ring, canvas units

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // 0..1, used when type is Filled
    bool fillClockwise = true;

    void Populate(UiDrawList& list, const UiElementState& state) override;
};
