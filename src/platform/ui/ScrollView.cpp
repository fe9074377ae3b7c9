/*
 * Turns pointer drags into movement of a content rectangle and carries that movement on after
 * release. The drag handlers place the content directly, while LateUpdate does the gliding, the
 * spring back and the change event; they share dragging_, velocity and two cached bounds. Those
 * bounds are in the viewport's local space and go stale when either rectangle moves, so
 * UpdateBounds has to run before CalculateOffset reads them.
 */
#include "platform/ui/ScrollView.h"

#include <cmath>
#include <limits>

#include "platform/Math.h"
#include "platform/Time.h"

namespace {

// Eases an overpull so that it levels off towards viewSize, keeping its sign. A pull of 100 in a
// view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretching);
}

// A critically damped spring toward `target` (the elastic pull back into bounds).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A polynomial approximation of e^-x, the spring's decay over this step.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollView::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollView::LocalPoint(Vec2 screen, Vec2& out) const {
    RectTransform* v = View();
    return v && v->ScreenToLocal(screen, out);
}

void ScrollView::UpdateBounds() {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return;
    viewBounds_ = v->rect();
    // The content's corners in the viewport's space.
    const Mat4 toView = glm::inverse(v->LocalToWorld()) * c->LocalToWorld();
    const UiRect r = c->rect();
    // All four corners are needed: under rotation the extremes may come from any of them.
    const Vec2 corners[4] = {r.min(), {r.xMin, r.yMax()}, r.max(), {r.xMax(), r.yMin}};
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec2& p : corners) {
        const Vec2 q(toView * Vec4(p, 0, 1));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // Content smaller than the view is treated as view-sized around its pivot, so it rests
    // where its pivot puts it instead of pinning to one edge.
    Vec2 size = hi - lo, center = (lo + hi) * 0.5f;
    const Vec2 excess = viewBounds_.size() - size;
    const Vec2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        if (excess[a] > 0) {
            // With a view of 100, content of 60 starting at the view's left edge and pivot 0, the
            // centre moves from 30 to 50, so the widened bounds match the view and no correction
            // follows.
            center[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = viewBounds_.size()[a];
        }
    }
    contentBounds_ = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

// Returns the correction that closes any gap between content and view edges after moving by delta.
// Content spanning -20 to 180 in a view of 0 to 100, moved by 50, would start at 30, so the offset
// is -30. UpdateBounds makes content at least view-sized, so only one side of an axis can show a
// real gap.
Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0, 0);
    if (movementType == ScrollMovement::Unrestricted) return offset;
    const Vec2 lo = contentBounds_.min() + delta, hi = contentBounds_.max() + delta;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        if (lo[a] > viewBounds_.min()[a] + 1e-3f)
            offset[a] = viewBounds_.min()[a] - lo[a];
        else if (hi[a] < viewBounds_.max()[a] - 1e-3f)
            offset[a] = viewBounds_.max()[a] - hi[a];
    }
    return offset;
}

void ScrollView::SetContentPosition(Vec2 pos) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vec2 cur = c->anchoredPosition();
    if (!horizontal) pos.x = cur.x;
    if (!vertical) pos.y = cur.y;
    // The bounds are recomputed only after a real move, so they stay in step with the new
    // position.
    if (pos != cur) {
        c->SetAnchoredPosition(pos);
        UpdateBounds();
    }
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    // dragging_ is set last, so a point that can't be mapped starts no drag.
    if (!LocalPoint(e.position, pointerStartLocal_)) return;
    contentStart_ = c->anchoredPosition();
    velocity = {0, 0};
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    Vec2 local;
    if (!dragging_ || !c || !LocalPoint(e.position, local)) return;
    UpdateBounds();
    // Measured from the drag's start rather than the last event, so rounding and edge corrections
    // don't build up.
    Vec2 pos = contentStart_ + (local - pointerStartLocal_);
    const Vec2 offset = CalculateOffset(pos - c->anchoredPosition());
    // This pins the content to its bounds. The elastic case below then gives back the damped part
    // of the overpull, so the content trails the pointer past the edge.
    pos += offset;
    if (movementType == ScrollMovement::Elastic) {
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) pos[a] -= RubberDelta(offset[a], viewBounds_.size()[a]);
    }
    SetContentPosition(pos);
}

void ScrollView::OnEndDrag(PointerEventData&) {
    // velocity is kept, and LateUpdate uses it for the glide.
    dragging_ = false;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity = {0, 0};
}

void ScrollView::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    UpdateBounds();
    const Vec2 offset = CalculateOffset({0, 0});
    // A non-zero offset alone is enough to enter, so content left out of bounds at rest is still
    // brought back.
    if (!dragging_ && dt > 0 && (offset != Vec2(0, 0) || velocity != Vec2(0, 0))) {
        Vec2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == ScrollMovement::Elastic && offset[a] != 0) {
                float speed = velocity[a];
                pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, elasticity, dt);
                // Speeds below 1 are dropped to zero so the movement comes to an end.
                velocity[a] = std::fabs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second however many frames that takes.
                velocity[a] *= Mathf::Pow(decelerationRate, dt);
                if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
                pos[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (movementType == ScrollMovement::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0) {
        // Must come before prevPosition_ is updated below, or the difference would be zero.
        const Vec2 v = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the latest speed to smooth out jitter: a 0.02 s frame gives it a weight
        // of 0.2, and frames of 0.1 s or longer replace the old value.
        velocity = glm::mix(velocity, v, std::min(1.0f, dt * 10));
    }
    const Vec2 now = c->anchoredPosition();
    // Comparing positions catches moves made by other code too. The first pass only records the
    // position and raises no event.
    if (!hasPrev_ || now != prevPosition_) {
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevPosition_ = now;
        hasPrev_ = true;
    }
}

float ScrollView::Normalized(int axis) {
    UpdateBounds();
    const float content = contentBounds_.size()[axis], view = viewBounds_.size()[axis];
    const float cmin = contentBounds_.min()[axis], vmin = viewBounds_.min()[axis];
    // Content that fits has no hidden length to divide by, so the answer is just one end or the
    // other.
    if (content <= view + 1e-3f) return vmin > cmin ? 1.0f : 0.0f;
    // Content of 300 in a view of 100, starting 50 before the view, gives 50 / 200 = 0.25. The
    // result is not clamped, so an elastic overpull can go below 0 or above 1.
    return (vmin - cmin) / (content - view);
}

float ScrollView::horizontalNormalizedPosition() {
    return Normalized(0);
}
float ScrollView::verticalNormalizedPosition() {
    return Normalized(1);
}

void ScrollView::SetNormalized(int axis, float v) {
    RectTransform* c = content.Get();
    if (!c || !std::isfinite(v)) return;
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // The inverse of Normalized: with 200 hidden, 0.25 puts the content's minimum 50 before the
    // view's.
    const float wantMin = viewBounds_.min()[axis] - v * hidden;
    Vec2 pos = c->anchoredPosition();
    const float shift = wantMin - contentBounds_.min()[axis];
    if (std::fabs(shift) > 0.01f) {
        pos[axis] += shift;
        // Direct placement, whichever axes are scrollable.
        c->SetAnchoredPosition(pos);
        UpdateBounds();
        velocity[axis] = 0;
    }
}
