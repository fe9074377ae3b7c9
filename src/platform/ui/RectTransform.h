#pragma once
// The UI layout of an object: anchors, pivot, anchored position and size delta, stored as a
// component beside the object's Transform (not a Transform subclass). Rotation and scale are
// the Transform's own local rotation and scale, so the ordinary rotation, scale and position
// tweens work on UI objects.
//
// The anchored position is the truth; the Transform's local position mirrors it (anchor
// reference point of the parent rectangle + anchored position) and is rewritten whenever the
// anchored position is set and at each layout pass. A change made to the Transform's position
// from outside (a position tween, SetPosition) is adopted into the anchored position the next
// time the rectangle is read. Adding a RectTransform to an object keeps it where its
// Transform already is. Re-parenting keeping local values keeps the anchored position (the
// usual way to put a UI template under a panel); keeping the world placement keeps the
// object where it was on screen.
//
// Every object under a canvas should carry a RectTransform: layout goes from rectangle to
// parent rectangle, and an ancestor without one contributes nothing.
//
// Coordinates: a screen-space canvas's world space is the screen in pixels (origin
// bottom-left, y up), so transform().position() of a UI object is its pivot's pixel position.
#include <string>

#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"

class Canvas;

// An axis-aligned rectangle.
struct UiRect {
    float xMin = 0, yMin = 0, width = 0, height = 0;
    float xMax() const { return xMin + width; }
    float yMax() const { return yMin + height; }
    Vec2 min() const { return {xMin, yMin}; }
    Vec2 max() const { return {xMax(), yMax()}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {xMin + width * 0.5f, yMin + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax() && p.y >= yMin && p.y <= yMax(); }
    static UiRect FromMinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
    // The overlap of two rectangles (zero-sized when they do not meet).
    UiRect Intersect(const UiRect& o) const;
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
    // Fills the parent: anchors (0,0)-(1,1), no size delta, centred.
    void Stretch();
    // Sets the size along one axis (0 = x, 1 = y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in this object's local space (origin at the pivot).
    UiRect rect() const;
    Vec2 size() const { return rect().size(); }

    // The same, given the parent's rectangle (the layout walk passes it down).
    UiRect RectIn(const UiRect& parentRect) const;
    // Local space to the parent's local space, given the parent's rectangle.
    Mat4 LocalMatrixIn(const UiRect& parentRect) const;
    bool isCanvasRoot() const { return drivenBy_ != nullptr; }

    // The nearest ancestor's RectTransform (nullptr at a canvas root or outside a canvas).
    RectTransform* parentRect() const;
    // The root canvas this object is laid out in (nullptr outside any canvas).
    Canvas* canvas() const;

    // Local space (origin at the pivot, canvas units) to world space, computed through the
    // rectangle chain, so it is right even straight after a change mid-frame.
    Mat4 LocalToWorld() const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // Axis-aligned bounds of the world corners (pixels on a screen-space canvas).
    UiRect ScreenRect() const;
    // A screen point (pixels) in this object's local space, through its canvas (world-space
    // canvases need an event camera); false when it cannot be mapped.
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // The local position the Transform should hold; written by SetAnchoredPosition and the
    // layout pass. Public for the layout pass.
    void WriteTransform();
    // The layout pass's step (UiSystem::SyncTransforms): the same as WriteTransform with the
    // parent's rectangle handed down instead of looked up, doing nothing when neither that
    // rectangle, the parent nor the Transform's position changed since the last write.
    // Returns this object's rectangle, for its children.
    UiRect SyncIn(const UiRect& parentRect);

private:
    friend class Canvas;
    Vec2 AnchorRef(const UiRect& parentRect) const;
    UiRect parentRectOrEmpty() const;
    void Adopt() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    mutable Vec2 anchored_{0.0f, 0.0f};
    // The x, y this component last wrote into the Transform; any other value there was put
    // by someone else and is adopted.
    mutable Vec2 written_{0.0f, 0.0f};
    mutable bool hasWritten_ = false;
    mutable Transform* writtenParent_ = nullptr;  // compared, never followed
    mutable UiRect writtenParentRect_;            // the parent's rectangle at the last write
    // The canvas whose root this is (it drives the rectangle), set by the canvas.
    Canvas* drivenBy_ = nullptr;
    mutable Transform* parentCacheKey_ = nullptr;
    mutable Handle<RectTransform> parentCache_;
};

// A screen point in the local space of an element with world matrix `world` (screen-space
// canvases); false when the element is edge-on.
bool UiScreenToLocal(const Mat4& world, Vec2 screen, Vec2& local);
// Where a ray meets the plane of an element with world matrix `world`, in its local space;
// false when it runs parallel or the plane is behind the ray's origin.
struct Ray;
bool UiRayToLocal(const Mat4& world, const Ray& ray, Vec2& local, float* distance = nullptr);

// A new UI object with a RectTransform under `parent` (a canvas or another UI object):
// centred anchors and pivot, anchored at (0, 0), 100 × 100.
RectTransform* CreateUiObject(const std::string& name, RectTransform* parent);
