#pragma once
// The root of a UI tree. A screen-space canvas covers the screen and is laid out against a
// 1080 × 1920 reference resolution; a world-space canvas is a flat panel placed by its own
// Transform in the 3D world (health bars, damage popups).
//
// Screen scaling ("expand", the default): scale = min(screenW / 1080, screenH / 1920), so the
// canvas is never smaller than the reference in either direction and everything laid out for
// 1080 × 1920 stays on screen. A tall phone (1125 × 2436) matches width and gains height
// (1080 × 2338 units), so top- and bottom-anchored bars move apart; a short or wide window
// matches height and gains width. 720 × 1280 is the reference shape exactly (scale 2/3).
// Match-width and match-height rules exist for panels that want them.
//
// The canvas drives its own RectTransform and Transform on screen space: position at the
// screen centre, scale = the scale factor, so world space under it is screen pixels. A
// screen-space canvas should be a root object. A world-space canvas's size is its
// RectTransform's size delta, in its Transform's local units.
//
// A Canvas on an object inside another canvas is treated as a plain UI object (no nested
// sorting). World-space canvases are drawn but take no pointer events.
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Math.h"

class RectTransform;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
enum class CanvasScaleRule { Expand, MatchWidth, MatchHeight };

class Canvas : public Component {
  public:
    Canvas();
    ~Canvas() override;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    CanvasScaleRule scaleRule = CanvasScaleRule::Expand;
    // Higher draws later (on top) and is hit first; ties go by creation order.
    int sortingOrder = 0;

    // Pixels per canvas unit (screen space); 1 for world space.
    float scaleFactor() const;
    // Canvas size in canvas units.
    Vec2 size() const;
    RectTransform& rectTransform() const;
    // True when no ancestor carries a canvas.
    bool isRootCanvas() const;
    uint64_t serial() const { return serial_; }

    // The root's local-to-world matrix (screen space: pixels).
    Mat4 RootMatrix() const;
    // Writes the screen placement into the root Transform (layout pass).
    void DriveRootTransform();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    RectTransform* EnsureRect() const;
    mutable Handle<RectTransform> rect_;
    uint64_t serial_;
};
