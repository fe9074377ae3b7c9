#pragma once
// A scrolling panel: dragging moves `content` (a child of `viewport`, by default this
// object) along the enabled axes; on release it glides on with the drag's velocity, slowing
// by decelerationRate per second, and an elastic panel springs back inside its bounds.
// Snapping to items is left to callers (read or set the normalized position, StopMovement).
// Runs on unscaled time, so it scrolls while the game is paused. Put a RectMask on the
// viewport to clip the content.
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollView : public Component, public DragHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // unset: this object's rectangle
    bool horizontal = true;
    bool vertical = false;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    UiEvent<Vec2> onValueChanged;     // the normalized position

    Vec2 velocity{0, 0};
    bool isDragging() const { return dragging_; }
    void StopMovement() { velocity = {0, 0}; }

    // 0 = content's left (bottom) edge at the viewport's, 1 = its right (top) edge at the
    // viewport's. Setting it stops the movement along that axis.
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
    Vec2 normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 pos);
    float Normalized(int axis);
    void SetNormalized(int axis, float v);
    bool LocalPoint(Vec2 screen, Vec2& out) const;

    bool dragging_ = false;
    Vec2 pointerStartLocal_{0, 0};
    Vec2 contentStart_{0, 0};
    Vec2 prevPosition_{0, 0};
    bool hasPrev_ = false;
    UiRect viewBounds_, contentBounds_;
};
