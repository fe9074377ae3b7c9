/*
 * Places a UI root and converts between screen pixels and canvas units. In screen space the scale
 * factor feeds the canvas size, the root matrix and the values written into the root Transform, so
 * the three agree; in world space the Transform and the size delta are used as they stand. The
 * component callbacks set up the RectTransform and keep UiSystem informed of the canvas.
 */
#include "platform/ui/Canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {
uint64_t g_canvasSerial = 0;
}

Canvas::Canvas() : serial_(++g_canvasSerial) {}

Canvas::~Canvas() {
    // The rect may outlive the canvas, so its raw back pointer is cleared, but only if it still
    // names this canvas.
    if (RectTransform* r = rect_.Get(); r && r->drivenBy_ == this) r->drivenBy_ = nullptr;
}

// Finds or adds the RectTransform once and caches it; the ownership mark is refreshed on every
// call.
RectTransform* Canvas::EnsureRect() const {
    RectTransform* r = rect_.Get();
    if (!r) {
        r = gameObject().GetComponent<RectTransform>();
        if (!r) r = gameObject().AddComponent<RectTransform>();
        rect_ = r;
    }
    // Only a root canvas owns its rectangle; re-checked because the canvas may be re-parented.
    r->drivenBy_ = isRootCanvas() ? const_cast<Canvas*>(this) : nullptr;
    return r;
}

RectTransform& Canvas::rectTransform() const {
    return *EnsureRect();
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    const Vec2 screen = UiSystem::ScreenSize();
    // A reference axis of zero or less counts as scale 1, which avoids dividing by it. For a 1080
    // × 1080 screen and the default reference, sx = 1 and sy = 0.5625: Expand gives 0.5625 and a
    // 1920 × 1920 canvas, MatchWidth gives 1.
    const float sx = referenceResolution.x > 0 ? screen.x / referenceResolution.x : 1.0f;
    const float sy = referenceResolution.y > 0 ? screen.y / referenceResolution.y : 1.0f;
    float s = 1.0f;
    switch (scaleRule) {
        case CanvasScaleRule::Expand:
            s = std::min(sx, sy);
            break;
        case CanvasScaleRule::MatchWidth:
            s = sx;
            break;
        case CanvasScaleRule::MatchHeight:
            s = sy;
            break;
    }
    // The floor keeps the division in size() finite when the screen has no area.
    return s > 1e-6f ? s : 1e-6f;
}

Vec2 Canvas::size() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return rectTransform().sizeDelta();
    return UiSystem::ScreenSize() / scaleFactor();
}

Mat4 Canvas::RootMatrix() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return transform().localToWorldMatrix();
    const Vec2 screen = UiSystem::ScreenSize();
    const float s = scaleFactor();
    // Points are scaled first, then moved to the screen centre. At 720 × 1280 with scale 2/3,
    // local (540, 960) lands on (360 + 360, 640 + 640), a corner of the screen.
    return glm::scale(glm::translate(Mat4(1.0f), Vec3(screen * 0.5f, 0.0f)), Vec3(s, s, s));
}

bool Canvas::receivesPointer() const {
    return renderMode == CanvasRenderMode::ScreenSpace || eventCamera.IsAlive();
}

bool Canvas::ScreenToLocal(const Mat4& world, Vec2 screen, Vec2& local, float* distance) const {
    if (distance) *distance = 0.0f;
    if (renderMode == CanvasRenderMode::ScreenSpace) return UiScreenToLocal(world, screen, local);
    Camera* cam = eventCamera.Get();
    if (!cam) return false;
    return UiRayToLocal(world, cam->ScreenPointToRay(screen), local, distance);
}

void Canvas::DriveRootTransform() {
    if (renderMode == CanvasRenderMode::WorldSpace) return;
    const Vec2 screen = UiSystem::ScreenSize();
    const float s = scaleFactor();
    Transform& t = transform();
    const Vec3 pos(screen * 0.5f, 0.0f);
    // Each setter is called only when its value differs, so a repeated layout pass leaves the
    // Transform alone.
    if (t.localPosition() != pos) t.SetLocalPosition(pos);
    if (t.localScale() != Vec3(s, s, s)) t.SetLocalScale(Vec3(s, s, s));
    if (t.localRotation() != Quat(1, 0, 0, 0)) t.SetLocalRotation(Quat(1, 0, 0, 0));
}

void Canvas::Awake() {
    EnsureRect();
    DriveRootTransform();
}

void Canvas::OnBuilt() {
    // Counts this canvas at most once; OnDestroy gives the count back only if it was taken.
    if (expected_) return;
    expected_ = true;
    Engine::Current().Module<UiSystem>().ExpectCanvas();
}

void Canvas::OnEnable() {
    Engine::Current().Module<UiSystem>().Register(this);
}

void Canvas::OnDisable() {
    // Looked up with a null check, so teardown also works when there is no UiSystem.
    if (auto* ui = Engine::Current().FindModule<UiSystem>()) ui->Unregister(this);
}

void Canvas::OnDestroy() {
    auto* ui = Engine::Current().FindModule<UiSystem>();
    if (!ui) return;
    ui->Unregister(this);
    if (expected_) ui->ForgetCanvas();
    expected_ = false;
}
