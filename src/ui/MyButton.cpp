/*
 * Moves the front plate and recolours both plates in answer to pointer events and direct calls.
 * The two lists filled by CollectChildren, images and resting positions, share one index per
 * child, and the plates are found through them. Colours come from the ColorButton: entry 0 is the
 * normal look, entry 1 the highlight.
 */
#include "ui/MyButton.h"

#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"

void MyButton::Start() {
    CollectChildren();
}

void MyButton::CollectChildren() {
    if (collected_) return;
    collected_ = true;
    if (!colorButton) colorButton = GetComponent<ColorButton>();
    buttonChildrenObjects.clear();
    originalChildrenPos.clear();
    for (Transform* child : transform().children()) {
        Image* image = child->gameObject().GetComponent<Image>();
        // A child without an Image still gets an entry, so that indices 0 and 1 keep meaning the
        // first two children.
        buttonChildrenObjects.push_back(image);
        RectTransform* rect = child->gameObject().GetComponent<RectTransform>();
        originalChildrenPos.push_back(rect ? rect->anchoredPosition() : Vec2(0.0f));
    }
}

void MyButton::OnPointerDown(PointerEventData&) {
    // Stays set when the finger slides off, which lets OnPointerEnter press again; OnPointerUp
    // clears it.
    buttonPressed = true;
    PressButton();
}

void MyButton::OnPointerEnter(PointerEventData&) {
    if (buttonPressed) PressButton();
}

void MyButton::OnPointerExit(PointerEventData&) {
    ReleaseButton();
}

void MyButton::OnPointerUp(PointerEventData&) {
    buttonPressed = false;
    ReleaseButton();
}

namespace {
RectTransform* FrontPlate(const std::vector<Handle<Image>>& children) {
    if (children.size() < 2 || !children[1]) return nullptr;
    return children[1]->gameObject().GetComponent<RectTransform>();
}
}  // namespace

void MyButton::PressButton() {
    CollectChildren();
    CancelInvoke();
    ResetButtonToOriginalColor();
    // Offset from the stored position, not the current one, so repeated presses do not sink the
    // plate further: a resting y of 20 gives 12 each time.
    if (RectTransform* front = FrontPlate(buttonChildrenObjects))
        front->SetAnchoredPosition(originalChildrenPos[1] - Vec2(0.0f, kPressDepth));
}

void MyButton::ReleaseButton() {
    CollectChildren();
    if (RectTransform* front = FrontPlate(buttonChildrenObjects))
        front->SetAnchoredPosition(originalChildrenPos[1]);
}

void MyButton::ApplyColors(const Color& back, const Color& front, const Color& outline) {
    if (!buttonChildrenObjects.empty() && buttonChildrenObjects[0]) buttonChildrenObjects[0]->color = back;
    if (buttonChildrenObjects.size() > 1 && buttonChildrenObjects[1]) {
        buttonChildrenObjects[1]->color = front;
        if (Outline* o = buttonChildrenObjects[1]->gameObject().GetComponent<Outline>())
            o->effectColor = outline;
    }
}

namespace {
// A colour set with fewer entries than asked for keeps its last one.
Color At(const std::vector<Color>& set, size_t i) {
    if (set.empty()) return Color::White();
    return set[i < set.size() ? i : set.size() - 1];
}
}  // namespace

void MyButton::ResetButtonToOriginalColor() {
    CollectChildren();
    indexBlinking = 0;
    if (ColorButton* c = colorButton.Get())
        ApplyColors(At(c->backColor, 0), At(c->frontColor, 0), At(c->outlineColor, 0));
}

void MyButton::HighlightButton() {
    CollectChildren();
    // After a reset the first call makes this 1 and picks entry 1, the second makes it 2 and picks
    // entry 0, so repeated calls blink.
    indexBlinking += 1;
    const size_t k = static_cast<size_t>(indexBlinking % 2);
    if (ColorButton* c = colorButton.Get())
        ApplyColors(At(c->backColor, k), At(c->frontColor, k), At(c->outlineColor, k));
}

void MyButton::Stophighlight() {
    CancelInvoke();
    ResetButtonToOriginalColor();
}

void MyButton::DisableButton() {
    CollectChildren();
    if (ColorButton* c = colorButton.Get())
        ApplyColors(c->backDisableColor, c->frontDisableColor, c->frontDisableColor);
}

void MyButton::EnableButton() {
    ResetButtonToOriginalColor();
}
