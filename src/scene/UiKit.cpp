/*
 * Creates UI objects under a parent and dresses them with graphics and button components. Node and
 * Full place a bare rect, and Paint, Icon and Label each put a graphic on a rect that already
 * exists. PlateButton, CounterPill and Card chain these calls into finished widgets, so a change
 * to a small helper shows in all of them. Nothing is stored between calls: callers keep the
 * returned pointer to adjust or fill the widget later.
 */
#include "scene/UiKit.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "ui/ButtonDownTrigger.h"
#include "ui/ColorButton.h"
#include "ui/LocalizedText.h"
#include "ui/MyButton.h"

namespace UiKit {

// Both anchors are the same point, so the rect does not stretch with its parent: size is its real
// size, and pos is the offset from that point to the pivot.
RectTransform* Node(const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                    Vec2 pivot) {
    RectTransform* r = CreateUiObject(name, parent);
    r->SetAnchors(anchor, anchor);
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return r;
}

RectTransform* Full(const std::string& name, RectTransform* parent) {
    RectTransform* r = CreateUiObject(name, parent);
    r->Stretch();
    return r;
}

Image* Paint(RectTransform* r, Color color, UiShape shape, float radius) {
    Image* image = r->gameObject().AddComponent<Image>();
    image->color = color;
    image->shape = shape;
    image->cornerRadius = radius;
    return image;
}

Image* Icon(RectTransform* r, UiIcon icon, Color color) {
    Image* image = Paint(r, color, UiShape::Icon);
    image->icon = icon;
    image->raycastTarget = false;
    return image;
}

// A bare string converts to plain text, so a term has to go through here to be translated.
UiText T(const char* term) {
    return UiText(term, true);
}

Text* Label(RectTransform* r, const UiText& text, float size, Color color, bool outline, TextAnchor align) {
    Text* t = r->gameObject().AddComponent<Text>();
    // A term is translated at once for the first showing, and LocalizedText keeps the key and the
    // label. Plain text gets no such component and stays as given.
    if (text.term) {
        t->SetText(Localization::Term(text.text));
        auto* loc = r->gameObject().AddComponent<LocalizedText>();
        loc->term = text.text;
        loc->label = t;
    } else {
        t->SetText(text.text);
    }
    t->color = color;
    t->settings.fontSize = size;
    t->settings.style = FontStyle::Bold;
    t->settings.alignment = align;
    // Text stays on one line and shrinks to fit, down to half the asked size: a 96 title may drop
    // to 48.
    t->settings.wrap = false;
    t->settings.bestFit = true;
    t->settings.bestFitMax = size;
    t->settings.bestFitMin = size * 0.5f;
    if (outline) {
        Outline* o = r->gameObject().AddComponent<Outline>();
        o->effectColor = kInk.WithAlpha(0.85f);
        o->effectDistance = Vec2(4.0f, -4.0f);
    }
    return t;
}

GameObject* PlateButton(const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                        const UiText& text, UiIcon icon, ButtonLook look, std::function<void()> onClick,
                        bool onPress) {
    RectTransform* root = Node(name, parent, anchor, pos, size);
    const float radius = std::min(size.x, size.y) * 0.3f;
    RectTransform* back = Full("Back", root);
    // The back plate keeps the full size but sits 10 lower, so a strip of it shows below the front
    // plate.
    back->SetAnchoredPosition(Vec2(0.0f, -10.0f));
    Paint(back, look.back, UiShape::RoundedRect, radius);
    RectTransform* front = Full("Front", root);
    Paint(front, look.front, UiShape::RoundedRect, radius);
    Outline* outline = front->gameObject().AddComponent<Outline>();
    outline->effectColor = kInk;
    outline->effectDistance = Vec2(3.0f, -3.0f);
    const bool hasIcon = icon != UiIcon::None;
    const bool hasText = !text.empty();
    // For example, 360 x 170 is stacked because 360 < 425, while 620 x 140 goes side by side
    // because 620 > 350.
    if (hasIcon && hasText && size.x < size.y * 2.5f) {
        // Narrow tab buttons: icon above, word below.
        const float side = size.y * 0.42f;
        Icon(Node("Icon", front, kCenter, Vec2(0.0f, size.y * 0.16f), Vec2(side, side)), icon, kWhite);
        Label(
            Node("Label", front, kCenter, Vec2(0.0f, -size.y * 0.26f), Vec2(size.x - 24.0f, size.y * 0.34f)),
            text, size.y * 0.26f);
    } else {
        if (hasIcon) {
            const float side = size.y * 0.5f;
            // Leaves 36 between the left edge and the icon. At 620 x 140 the icon is 70 wide and
            // its centre is at -310 + 35 + 36 = -239.
            const float x = hasText ? -size.x * 0.5f + side * 0.5f + 36.0f : 0.0f;
            Icon(Node("Icon", front, kCenter, Vec2(x, 0.0f), Vec2(side, side)), icon, kWhite);
        }
        if (hasText) {
            // The room taken by the icon is cut from the label's width, and the label moves right
            // by half of it. At 620 x 140 the inset is 106, the width 466 and the centre 53.
            const float inset = hasIcon ? size.y * 0.5f + 36.0f : 0.0f;
            RectTransform* label =
                Node("Label", front, kCenter, Vec2(inset * 0.5f, 0.0f), Vec2(size.x - inset - 48.0f, size.y));
            Label(label, text, std::min(64.0f, size.y * 0.4f));
        }
    }
    auto* colors = root->gameObject().AddComponent<ColorButton>();
    colors->frontColor = {look.front, kWhite};
    colors->backColor = {look.back, look.back};
    colors->outlineColor = {kInk, kInk};
    root->gameObject().AddComponent<MyButton>()->colorButton = colors;
    // Only one of the two components is added, so a press button has no Button to look up.
    if (onPress) {
        root->gameObject().AddComponent<ButtonDownTrigger>()->onDown.AddListener(std::move(onClick));
    } else {
        root->gameObject().AddComponent<Button>()->onClick.AddListener(std::move(onClick));
    }
    return &root->gameObject();
}

Text* CounterPill(const std::string& name, RectTransform* parent, Vec2 pos, UiIcon icon, Color tint) {
    // Anchor and pivot are both the top left corner, so pos is the offset between the two corners.
    RectTransform* pill = Node(name, parent, Vec2(0.0f, 1.0f), pos, Vec2(330.0f, 100.0f), Vec2(0.0f, 1.0f));
    Paint(pill, kPill, UiShape::RoundedRect, 50.0f)->raycastTarget = false;
    RectTransform* disc = Node("Icon", pill, Vec2(0.0f, 0.5f), Vec2(50.0f, 0.0f), Vec2(84.0f, 84.0f));
    Paint(disc, tint, UiShape::Circle)->raycastTarget = false;
    Icon(Node("Glyph", disc, kCenter, Vec2(0.0f), Vec2(56.0f, 56.0f)), icon, kInk);
    RectTransform* value =
        Node("Value", pill, Vec2(0.0f, 0.5f), Vec2(110.0f, 0.0f), Vec2(200.0f, 90.0f), Vec2(0.0f, 0.5f));
    return Label(value, "0", 54.0f, kWhite, true, TextAnchor::MiddleLeft);
}

AudioClipPtr Clip(const char* name) {
    // Asking first turns an unknown name into null instead of a failed look-up.
    AudioLibrary& lib = Engine::Current().Module<AudioLibrary>();
    return lib.Has(name) ? lib.Get(name) : nullptr;
}

RectTransform* Card(const std::string& name, RectTransform* parent, Vec2 size, const UiText& title) {
    RectTransform* card = Node(name, parent, kCenter, Vec2(0.0f), size);
    Paint(card, kPanel, UiShape::RoundedRect, 48.0f);
    Outline* o = card->gameObject().AddComponent<Outline>();
    o->effectColor = kInk;
    o->effectDistance = Vec2(4.0f, -4.0f);
    // The title box reaches 170 below the card's top edge (110 + 60), so the caller's content
    // belongs under that.
    Label(Node("Title", card, kTop, Vec2(0.0f, -110.0f), Vec2(size.x - 80.0f, 120.0f)), title, 96.0f, kGold);
    return card;
}

}  // namespace UiKit
