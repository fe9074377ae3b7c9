/*
 * Keeps a number within a range and maps it to and from a horizontal position. Pointer events
 * become a fraction of the rectangle's width, then pass through SetValue, which limits, stores,
 * redraws and notifies.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/Button.h"

float Slider::Clamp(float v) const {
    // Sorting the limits lets minValue be the larger one, which reverses the slider.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compared after limiting, so asking for 12 when already at a maximum of 10 raises no event.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    // NaN or infinity falls back to minValue.
    value_ = std::isfinite(v) ? Clamp(v) : Clamp(minValue);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_);
}

bool Slider::IsInteractable() const {
    return IsControlInteractable(*this, interactable);
}

void Slider::SetFromPointer(Vec2 screen) {
    // The handle moves across the slider's own rectangle.
    auto* rt = GetComponent<RectTransform>();
    Vec2 local;
    if (!rt || !rt->ScreenToLocal(screen, local)) return;
    const UiRect r = rt->rect();
    if (r.width <= 0) return;
    // Positions beyond either end are held to 0 or 1 by SetNormalizedValue.
    SetNormalizedValue((local.x - r.xMin) / r.width);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* f = fillRect.Get()) f->SetAnchors({0, 0}, {t, 1});
    if (RectTransform* h = handleRect.Get()) h->SetAnchors({t, 0}, {t, 1});
}
