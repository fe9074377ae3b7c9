#pragma once
// The building blocks the screen builders lay pages out with: the palette, anchored nodes,
// painted shapes and icons, labels (plain or a localized term), plated buttons, counter
// pills, cards and clip look-ups. Sizes are in units of the 1080 x 1920 portrait canvas.
#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class GameObject;
class RectTransform;

namespace UiKit {

// --- palette: bright, saturated colours that sit well on the low-poly world ---
inline const Color kWhite = Color::White();
inline const Color kInk = Color::FromHex(0x1B2340);            // outlines, dark text
inline const Color kPanel = Color::FromHex(0x22305AE6, true);  // cards
inline const Color kPill = Color::FromHex(0x1B234099, true);   // counter backs
inline const Color kOrange = Color::FromHex(0xFFA62B);
inline const Color kOrangeBack = Color::FromHex(0xC46A00);
inline const Color kGreen = Color::FromHex(0x4CD964);
inline const Color kGreenBack = Color::FromHex(0x238A3B);
inline const Color kBlue = Color::FromHex(0x3FA9F5);
inline const Color kBlueBack = Color::FromHex(0x1C5FA8);
inline const Color kPurple = Color::FromHex(0x8E5CF7);
inline const Color kPurpleBack = Color::FromHex(0x5430A8);
inline const Color kRed = Color::FromHex(0xFF4D5E);
inline const Color kRedBack = Color::FromHex(0xA82534);
inline const Color kGold = Color::FromHex(0xFFC83D);
inline const Color kCyan = Color::FromHex(0x3DE0FF);
inline const Color kCharge = Color::FromHex(0xFFE14D);
inline const Color kSplash = Color::FromHex(0xFF7A3D);
inline const Color kIris = Color::FromHex(0x1B2340);

inline const Vec2 kCenter{0.5f, 0.5f};
inline const Vec2 kTop{0.5f, 1.0f};
inline const Vec2 kBottom{0.5f, 0.0f};

// A label's text: as given, or a term shown (and kept) in the player's language.
struct UiText {
    std::string text;
    bool term = false;
    UiText(const char* t) : text(t) {}
    UiText(std::string t, bool isTerm = false) : text(std::move(t)), term(isTerm) {}
    bool empty() const { return text.empty(); }
};
UiText T(const char* term);

struct ButtonLook {
    Color front, back;
};
inline const ButtonLook kOrangeLook{kOrange, kOrangeBack};
inline const ButtonLook kGreenLook{kGreen, kGreenBack};
inline const ButtonLook kBlueLook{kBlue, kBlueBack};
inline const ButtonLook kPurpleLook{kPurple, kPurpleBack};
inline const ButtonLook kRedLook{kRed, kRedBack};

RectTransform* Node(const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                    Vec2 pivot = kCenter);
// Fills its parent.
RectTransform* Full(const std::string& name, RectTransform* parent);
Image* Paint(RectTransform* r, Color color, UiShape shape = UiShape::Rect, float radius = 24.0f);
Image* Icon(RectTransform* r, UiIcon icon, Color color);
Text* Label(RectTransform* r, const UiText& text, float size, Color color = kWhite, bool outline = true,
            TextAnchor align = TextAnchor::MiddleCenter);
// A plated button: back plate (child 0) and front plate (child 1, outlined) under a root
// that takes the pointer. Its label and icon ride on the front plate. `onPress` acts on the
// press instead of the click.
GameObject* PlateButton(const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                        const UiText& text, UiIcon icon, ButtonLook look, std::function<void()> onClick,
                        bool onPress = false);
// A coin or bolt counter: a dark pill with the currency's icon and its balance.
Text* CounterPill(const std::string& name, RectTransform* parent, Vec2 pos, UiIcon icon, Color tint);
// A centred rounded panel with a gold title.
RectTransform* Card(const std::string& name, RectTransform* parent, Vec2 size, const UiText& title);
// The named clip of the audio library, or null.
AudioClipPtr Clip(const char* name);

}  // namespace UiKit
