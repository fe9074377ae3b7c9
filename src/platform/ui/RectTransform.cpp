/*
 * Computes UI rectangles and matrices from anchors, pivot and size delta, and keeps the
 * Transform's local position in step with them. The setters first let Adopt take in a move made on
 * the Transform from outside, then change their field and let WriteTransform put the new position
 * back. Both record what the Transform held, which is how an outside move is told from the
 * component's own. Queries climb the chain of parents, while the layout pass hands rectangles down
 * through SyncIn. A canvas root is driven by its canvas instead.
 */
#include "platform/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

UiRect UiRect::Intersect(const UiRect& o) const {
    const Vec2 lo = glm::max(min(), o.min());
    // Holding hi at lo or above keeps the size from going negative: spans 0 to 10 and 20 to 30
    // give lo = hi = 20 and a width of 0.
    const Vec2 hi = glm::max(lo, glm::min(max(), o.max()));
    return FromMinMax(lo, hi);
}

Vec2 RectTransform::anchoredPosition() const {
    Adopt();
    return anchored_;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    // Adopt must run before the field changes. On first contact it derives the anchored position
    // from the current anchors and pivot, and with the new ones it would get a different result.
    Adopt();
    anchorMin_ = v;
    WriteTransform();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    Adopt();
    anchorMax_ = v;
    WriteTransform();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Adopt();
    anchorMin_ = min;
    anchorMax_ = max;
    WriteTransform();
}
void RectTransform::SetPivot(Vec2 v) {
    Adopt();
    pivot_ = v;
    WriteTransform();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    Adopt();
    sizeDelta_ = v;
    WriteTransform();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    Adopt();
    anchored_ = v;
    WriteTransform();
}

void RectTransform::Stretch() {
    Adopt();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchored_ = {0, 0};
    WriteTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const int a = axis == 0 ? 0 : 1;
    const float parentSize = parentRectOrEmpty().size()[a];
    Vec2 sd = sizeDelta_;
    // RectIn solved for the size delta: with a 400 wide parent and anchors 0.25 and 0.75 the
    // anchors span 200, so a size of 150 needs a delta of -50.
    sd[a] = size - parentSize * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(sd);
}

RectTransform* RectTransform::parentRect() const {
    if (drivenBy_) return nullptr;
    Transform* p = transform().parent();
    // The cached ancestor counts only under the same direct parent and while it is alive.
    if (p == parentCacheKey_ && (p == nullptr || parentCache_.IsAlive())) return parentCache_.Get();
    parentCacheKey_ = p;
    // Cleared first, so that a walk without a find returns null and not the former ancestor.
    parentCache_ = nullptr;
    for (; p; p = p->parent()) {
        if (auto* rt = p->gameObject().rectTransform()) {
            parentCache_ = rt;
            break;
        }
    }
    return parentCache_.Get();
}

Canvas* RectTransform::canvas() const {
    const RectTransform* r = this;
    while (RectTransform* p = r->parentRect()) r = p;
    // The climb ends at a canvas root or at the topmost rectangle outside a canvas, where
    // drivenBy_ is null.
    return r->drivenBy_;
}

UiRect RectTransform::parentRectOrEmpty() const {
    if (RectTransform* p = parentRect()) return p->rect();
    // With an empty parent the anchors add nothing and the size delta alone is the size.
    return {};
}

UiRect RectTransform::rect() const {
    if (drivenBy_) {
        // A screen canvas covers the screen; a world canvas is its own size delta.
        if (drivenBy_->renderMode == CanvasRenderMode::ScreenSpace) {
            const Vec2 s = drivenBy_->size();
            // Centred on the origin whatever the pivot is.
            return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
        }
        return {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
    }
    return RectIn(parentRectOrEmpty());
}

UiRect RectTransform::RectIn(const UiRect& p) const {
    if (drivenBy_) return rect();
    // Equal anchors leave just the size delta. Anchors 0 and 1 with no delta take the parent's
    // full size: 800 wide with pivot 0.5 gives xMin = -400.
    const Vec2 sz = (anchorMax_ - anchorMin_) * p.size() + sizeDelta_;
    return {-pivot_.x * sz.x, -pivot_.y * sz.y, sz.x, sz.y};
}

Vec2 RectTransform::AnchorRef(const UiRect& p) const {
    const Vec2 amin = p.min() + anchorMin_ * p.size();
    const Vec2 amax = p.min() + anchorMax_ * p.size();
    // The pivot picks the point between the two anchors. In a parent from x = -200 to 200 with
    // anchors 0 and 1, a pivot of 0.25 gives -100; with equal anchors it has no effect.
    return amin + (amax - amin) * pivot_;
}

Mat4 RectTransform::LocalMatrixIn(const UiRect& parentRect) const {
    Adopt();
    const Vec2 pos = AnchorRef(parentRect) + anchored_;
    // x and y come from the layout, since the Transform may still hold the position from before a
    // parent's change. Depth, rotation and scale are the Transform's own.
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(pos.x, pos.y, transform().localPosition().z));
    m *= glm::mat4_cast(transform().localRotation());
    return glm::scale(m, transform().localScale());
}

// Updates anchored_ and the record of the last position without touching the Transform. A second
// call with no move in between changes nothing.
void RectTransform::Adopt() const {
    if (drivenBy_) return;
    const Vec3 lp = transform().localPosition();
    Transform* parent = transform().parent();
    if (!hasWritten_) {
        // First contact: the object stays where its Transform put it.
        writtenParentRect_ = parentRectOrEmpty();
        anchored_ = Vec2(lp.x, lp.y) - AnchorRef(writtenParentRect_);
    } else if (lp.x != written_.x || lp.y != written_.y) {
        // Positions under different parents cannot be subtracted, so a new parent means deriving
        // anchored_ afresh. Under the same parent the shift is added: written at 50, found at 70,
        // an anchored x of 10 becomes 30.
        if (parent != writtenParent_) {
            // Re-parented keeping its world placement: the new local position is the truth.
            writtenParentRect_ = parentRectOrEmpty();
            anchored_ = Vec2(lp.x, lp.y) - AnchorRef(writtenParentRect_);
        } else {
            // Moved from outside: the move is added (the parent may have been resized since).
            anchored_ += Vec2(lp.x, lp.y) - written_;
        }
    } else {
        // Unmoved (or re-parented keeping its local values): the anchored position stands.
        return;
    }
    written_ = {lp.x, lp.y};
    writtenParent_ = parent;
    hasWritten_ = true;
}

void RectTransform::WriteTransform() {
    if (drivenBy_) {
        drivenBy_->DriveRootTransform();
        return;
    }
    // Does nothing after a setter, which has just adopted. For other callers it keeps an outside
    // move from being overwritten below.
    Adopt();
    const UiRect parentRect = parentRectOrEmpty();
    const Vec2 want = AnchorRef(parentRect) + anchored_;
    const Vec3 lp = transform().localPosition();
    if (lp.x != want.x || lp.y != want.y) transform().SetLocalPosition({want.x, want.y, lp.z});
    written_ = want;
    writtenParent_ = transform().parent();
    writtenParentRect_ = parentRect;
    hasWritten_ = true;
}

UiRect RectTransform::SyncIn(const UiRect& parentRect) {
    if (drivenBy_) {
        drivenBy_->DriveRootTransform();
        return rect();
    }
    const Vec3 lp = transform().localPosition();
    // A resized parent alone is enough to enter. Adopt then finds no move, and the position
    // follows the new anchor reference.
    if (!hasWritten_ || writtenParent_ != transform().parent() || lp.x != written_.x || lp.y != written_.y ||
        !(writtenParentRect_ == parentRect)) {
        Adopt();
        const Vec2 want = AnchorRef(parentRect) + anchored_;
        if (lp.x != want.x || lp.y != want.y) transform().SetLocalPosition({want.x, want.y, lp.z});
        // Without this record the next pass would take the layout's own write for an outside move
        // and add it to anchored_.
        written_ = want;
        writtenParent_ = transform().parent();
        writtenParentRect_ = parentRect;
        hasWritten_ = true;
    }
    return RectIn(parentRect);
}

Mat4 RectTransform::LocalToWorld() const {
    if (drivenBy_) return drivenBy_->RootMatrix();
    RectTransform* p = parentRect();
    if (!p) return transform().localToWorldMatrix();
    // Each level also asks for its parent's rectangle, which climbs the chain again, so deep
    // nesting costs more than one walk.
    return p->LocalToWorld() * LocalMatrixIn(p->rect());
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const Mat4 m = LocalToWorld();
    const UiRect r = rect();
    const Vec2 c[4] = {{r.xMin, r.yMin}, {r.xMin, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(c[i].x, c[i].y, 0.0f, 1.0f));
}

UiRect RectTransform::ScreenRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    // The box grows with rotation: a 100 × 100 square turned by 45 degrees gives about 141 × 141.
    Vec2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, Vec2(c[i]));
        hi = glm::max(hi, Vec2(c[i]));
    }
    return UiRect::FromMinMax(lo, hi);
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    if (Canvas* c = canvas()) return c->ScreenToLocal(LocalToWorld(), screen, local);
    return UiScreenToLocal(LocalToWorld(), screen, local);
}

bool UiRayToLocal(const Mat4& m, const Ray& ray, Vec2& local, float* distance) {
    // origin + t·dir = o + u·ax + v·ay, solved by Cramer's rule.
    const Vec3 ax(m[0]), ay(m[1]), o(m[3]);
    const Vec3 n = glm::cross(ax, ay);
    const float denom = glm::dot(n, ray.direction);
    if (std::fabs(denom) < 1e-12f) return false;
    // Counted in lengths of ray.direction, so it is a true distance only when the direction has
    // length 1.
    const float t = glm::dot(n, o - ray.origin) / denom;
    if (t < 0.0f) return false;
    const Vec3 d = ray.origin + ray.direction * t - o;
    // Project onto the (possibly non-orthogonal) axes.
    const float aa = glm::dot(ax, ax), ab = glm::dot(ax, ay), bb = glm::dot(ay, ay);
    const float da = glm::dot(d, ax), db = glm::dot(d, ay);
    // Zero when the axes are parallel. Dividing by it also removes the scale: axes (2, 0, 0) and
    // (0, 1, 0) with d = (4, 3, 0) give local (2, 3).
    const float det = aa * bb - ab * ab;
    if (std::fabs(det) < 1e-20f) return false;
    local = {(da * bb - db * ab) / det, (db * aa - da * ab) / det};
    if (distance) *distance = t;
    return true;
}

// Screen canvases are seen straight on: the x-y part of the world matrix maps the element's
// plane onto the screen, so inverting that 2×2 (plus translation) undoes it.
bool UiScreenToLocal(const Mat4& m, Vec2 screen, Vec2& local) {
    // glm indexes by column first, so m[1][0] is the x part of the y axis. With a scale of 2 and a
    // translation of (100, 50), the screen point (120, 60) maps to (10, 5).
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    const float x = screen.x - m[3][0], y = screen.y - m[3][1];
    local = {(d * x - b * y) / det, (-c * x + a * y) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    // The order matters: local holds a result only once the mapping has succeeded.
    return ScreenToLocal(screen, local) && rect().Contains(local);
}

RectTransform* CreateUiObject(const std::string& name, RectTransform* parent) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    auto* rt = go->AddComponent<RectTransform>();
    // Without this, first contact would keep the Transform's place. At the origin of a 400 × 200
    // parent with pivot (0, 0), that would be an anchored position of (-200, -100).
    rt->SetAnchoredPosition({0, 0});
    return rt;
}
