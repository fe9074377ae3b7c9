/*
 * Converts points between world, viewport and screen space and builds picking rays. World to
 * viewport goes through the view and projection matrices, while the way back is computed directly
 * from the transform axes and the field of view, so both paths must use the same clamps and
 * aspect. The screen variants add only the offset and size of rect on top. The camera is listed in
 * the RenderWorld between OnEnable and OnDisable, and the destructor removes it if it is still
 * registered.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Math.h"

bool Ray::IntersectHorizontalPlane(float y, Vec3& hit) const {
    if (std::fabs(direction.y) < 1e-8f) return false;
    // From height 10 with direction.y -0.5, the plane at 0 gives t = 20; with +0.5 it gives -20,
    // behind the origin, and hit is left untouched.
    const float t = (y - origin.y) / direction.y;
    if (t < 0.0f) return false;
    hit = GetPoint(t);
    return true;
}

Camera::~Camera() {
    if (slot_.registered()) slot_.world()->Remove(this);
}

void Camera::OnEnable() {
    RenderWorld::Get().Add(this);
}
void Camera::OnDisable() {
    if (slot_.registered()) slot_.world()->Remove(this);
}

// Returns null when no camera is registered.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : RenderWorld::Get().cameras()) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const {
    const int w =
        static_cast<int>(std::lround(static_cast<float>(RenderWorld::Get().screenWidth()) * rect.z));
    // At least one pixel, since aspect and ScreenToViewportPoint divide by these sizes.
    return w > 0 ? w : 1;
}

int Camera::pixelHeight() const {
    const int h =
        static_cast<int>(std::lround(static_cast<float>(RenderWorld::Get().screenHeight()) * rect.w));
    return h > 0 ? h : 1;
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::worldToCameraMatrix() const {
    // Built from position and rotation alone, which is what leaves scale out. After the z flip a
    // point 5 units ahead lands at z = -5.
    const Transform& t = transform();
    const Mat4 camToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Our cameras look along +z; GL's eye space looks along -z.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix() const {
    const float nearP = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    // Keeps the depth range from being empty or reversed: near 0.3 with far 0.1 uses a far plane
    // of 0.301.
    const float farP = farClipPlane > nearP + 1e-3f ? farClipPlane : nearP + 1e-3f;
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, nearP, farP);
    }
    const float fov = Mathf::Clamp(fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad;
    return Mathf::Perspective(fov, aspect(), nearP, farP);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 clip = viewProjectionMatrix() * Vec4(world, 1.0f);
    const Transform& t = transform();
    const float dist = glm::dot(world - t.position(), t.forward());
    const float w = orthographic ? 1.0f : (std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f);
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, dist};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    const Transform& t = transform();
    const float ndcX = v.x * 2.0f - 1.0f, ndcY = v.y * 2.0f - 1.0f;
    // Half the view height at distance v.z. With a 60 degree view and v.z = 10 it is about 5.77,
    // so v.y = 1 lies 5.77 above the axis and v.y = 0.5 on it.
    float halfH;
    if (orthographic)
        halfH = orthographicSize;
    else
        halfH = v.z * Mathf::Tan(Mathf::Clamp(fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    const float halfW = halfH * aspect();
    return t.position() + t.right() * (ndcX * halfW) + t.up() * (ndcY * halfH) + t.forward() * v.z;
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    const RenderWorld& w = RenderWorld::Get();
    // On a screen 800 wide with rect.x and rect.z both 0.5, x0 is 400 and the width 400, so pixel
    // 600 maps to 0.5.
    const float x0 = rect.x * static_cast<float>(w.screenWidth());
    const float y0 = rect.y * static_cast<float>(w.screenHeight());
    return {(s.x - x0) / static_cast<float>(pixelWidth()), (s.y - y0) / static_cast<float>(pixelHeight()),
            s.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    const RenderWorld& w = RenderWorld::Get();
    const float x0 = rect.x * static_cast<float>(w.screenWidth());
    const float y0 = rect.y * static_cast<float>(w.screenHeight());
    return {x0 + v.x * static_cast<float>(pixelWidth()), y0 + v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vec2& v) const {
    // Two points at the same viewport position, one unit apart in depth, give the direction for
    // both projections: spreading rays in perspective, parallel ones in orthographic. The ray
    // starts on the near plane, not at the camera.
    const Vec3 nearPoint = ViewportToWorldPoint(Vec3(v, nearClipPlane));
    const Vec3 farPoint = ViewportToWorldPoint(Vec3(v, nearClipPlane + 1.0f));
    Ray r;
    r.origin = nearPoint;
    r.direction = glm::normalize(farPoint - nearPoint);
    return r;
}

Ray Camera::ScreenPointToRay(const Vec2& s) const {
    const Vec3 v = ScreenToViewportPoint(Vec3(s, 0.0f));
    return ViewportPointToRay(Vec2(v.x, v.y));
}
