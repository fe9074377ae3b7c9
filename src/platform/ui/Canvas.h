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
// sorting). A world-space canvas takes pointer events only when it has an event camera
// (the pointer's ray through that camera meets the elements' planes); screen-space canvases
// are hit before any world-space one. Masks do not clip on world-space canvases.
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/render/Camera.h"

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
    // World space: the camera whose pointer rays hit this canvas (unset: no pointer events).
    Handle<Camera> eventCamera;

    // Pixels per canvas unit (screen space); 1 for world space.
    float scaleFactor() const;
    // Canvas size in canvas units.
    Vec2 size() const;
    RectTransform& rectTransform() const;
    // True when no ancestor carries a canvas.
    bool isRootCanvas() const;
    uint64_t serial() const { return serial_; }

    // Whether the canvas takes pointer events (screen space, or world space with a camera).
    bool receivesPointer() const;
    // A screen point in the local space of an element of this canvas with world matrix
    // `world`; `distance` gets how far along the pointer's ray it lies (0 on screen space).
    bool ScreenToLocal(const Mat4& world, Vec2 screen, Vec2& local, float* distance = nullptr) const;

    // The root's local-to-world matrix (screen space: pixels).
    Mat4 RootMatrix() const;
    // Writes the screen placement into the root Transform (layout pass).
    void DriveRootTransform();

    void Awake() override;
    void OnBuilt() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    RectTransform* EnsureRect() const;
    mutable Handle<RectTransform> rect_;
    uint64_t serial_;
    bool expected_ = false;  // counted by the UI system's room for canvases
};
