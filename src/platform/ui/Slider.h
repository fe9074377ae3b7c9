#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider's
// rectangle (left to right). The fill rectangle's right anchor and the handle's anchors
// follow the value. onValueChanged runs when the value changes, by pointer or by SetValue.
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

class Slider : public Component, public PointerDownHandler, public DragHandler {
public:
    bool interactable = true;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }
    bool IsInteractable() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool UsesDragThreshold() const override { return false; }
    void OnEnable() override { UpdateVisuals(); }

private:
    float Clamp(float v) const;
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();
    float value_ = 0.0f;
};
