#pragma once
// A camera: where the scene is seen from and how it maps to the screen. It looks along its
// transform's +z with +y up (scale is ignored). Perspective by default (vertical field of
// view in degrees); orthographic on request.
//
// Screen points are pixels with the origin at the bottom-left and y up, over the screen
// size kept by the RenderWorld; viewport points are the same in 0..1 over the camera's
// rect. The z of a screen or viewport point is the distance in front of the camera along
// its forward axis (world units), so WorldToScreenPoint and ScreenToWorldPoint round-trip.
#include <cstdint>

#include "platform/Component.h"
#include "platform/render/RenderWorld.h"

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
    // Where the ray meets the horizontal plane at height y; false when it runs parallel or away.
    bool IntersectHorizontalPlane(float y, Vec3& hit) const;
};

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, world units
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;                  // cameras draw in increasing depth
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n = draw objects on layer n
    Vec4 rect{0, 0, 1, 1};               // normalised x, y, width, height on the screen

    // The camera tagged "MainCamera" that is enabled and active; else the first enabled one.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    Mat4 worldToCameraMatrix() const;  // view: right-handed, looking down -z as GL expects
    Mat4 projectionMatrix() const;     // GL clip space (-1..1 depth)
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec2& screen) const;
    Ray ViewportPointToRay(const Vec2& viewport) const;

    RenderSlot& renderSlot() { return slot_; }
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderSlot slot_;
};
