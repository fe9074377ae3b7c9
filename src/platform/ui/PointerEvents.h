#pragma once
// What a component implements to hear the pointer, one small interface per event (a
// component takes only the events it wants). The event system hands each event to the
// nearest object, from the element under the pointer up through its parents, that has an
// active, enabled component taking it; every such component on that object gets it.
#include "platform/GameObject.h"
#include "platform/Math.h"

enum class PointerPhase { Began, Moved, Stationary, Ended, Cancelled };

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0, 0};  // screen pixels, origin bottom-left
    Vec2 delta{0, 0};     // since the previous event of this pointer
    Vec2 pressPosition{0, 0};
    bool dragging = false;
    bool eligibleForClick = false;
    // The object the press went to, the object under the pointer, the drag receiver.
    Handle<GameObject> pointerPress;
    Handle<GameObject> pointerEnter;
    Handle<GameObject> pointerDrag;
    Handle<GameObject> rawPointerPress;  // the element hit on press, whoever handled it
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData& e) = 0;
    virtual void OnEndDrag(PointerEventData&) {}
    // False: dragging starts with the first movement (sliders), not after the threshold.
    virtual bool UsesDragThreshold() const { return true; }
};
