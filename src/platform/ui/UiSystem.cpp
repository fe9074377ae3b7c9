/*
 * Keeps the list of canvases and answers two needs from it: walking their graphics with layout
 * applied, and writing their Transforms. A query takes canvases from SortedCanvases, then Walk
 * goes down each tree, handing every visited graphic the matrix, rectangle, clip and alpha
 * gathered from its ancestors. Raycast is such a walk with a hit test as visitor. SyncTransforms
 * is a separate top-down pass that calls no visitor. The sorted lists are scratch storage refilled
 * on each request, so a caller must be done with one before asking for the same mode again.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <limits>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiEventSystem.h"

UiSystem::UiSystem(Engine& engine) : EngineModule(engine) {
    engine.Module<UiEventSystem>();
}

Vec2 UiSystem::ScreenSize() {
    return Engine::Current().Module<UiSystem>().screenSize();
}

Vec2 UiSystem::screenSize() const {
    // The returned module is not used; it is requested first so that Input exists when its static
    // size functions are read.
    engine().Module<Input>();
    return {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
}

void UiSystem::SetScreenSize(Vec2 pixels) {
    // Rounds to the nearest pixel: 1079.6 becomes 1080, where a plain cast would cut it to 1079.
    Input::SetScreenSize(static_cast<int>(std::lround(pixels.x)), static_cast<int>(std::lround(pixels.y)));
}

void UiSystem::Register(Canvas* canvas) {
    // A canvas listed twice would be walked twice, so a repeated registration changes nothing.
    for (const auto& c : canvases_)
        if (c.Get() == canvas) return;
    canvases_.push_back(canvas);
}

void UiSystem::ExpectCanvas() {
    ++builtCanvases_;
    // Growing to at least double keeps reallocations rare: with capacity 4, the fifth canvas
    // reserves max(5, 8) = 8 slots.
    if (canvases_.capacity() < builtCanvases_)
        canvases_.reserve(std::max(builtCanvases_, 2 * canvases_.capacity()));
}

void UiSystem::ForgetCanvas() {
    // The count restarts at 0 on a scene load, so a canvas counted before it may be forgotten
    // after it. Without the test the unsigned count would wrap to a huge value and the next
    // reserve would fail.
    if (builtCanvases_ > 0) --builtCanvases_;
}

void UiSystem::Unregister(Canvas* canvas) {
    // Also sweeps out handles whose canvas no longer exists.
    std::erase_if(canvases_, [canvas](const Handle<Canvas>& c) { return !c || c.Get() == canvas; });
}

// Returns a copy, which stays valid when the module's own list is refilled.
std::vector<Canvas*> UiSystem::Canvases(CanvasRenderMode mode) const {
    return SortedCanvases(mode);
}

const std::vector<Canvas*>& UiSystem::SortedCanvases(CanvasRenderMode mode) const {
    // One list per mode, so asking for world canvases leaves the screen list intact. Clearing
    // keeps the capacity for the next call.
    std::vector<Canvas*>& out = sorted_[mode == CanvasRenderMode::WorldSpace ? 1 : 0];
    out.clear();
    for (const auto& h : canvases_) {
        Canvas* c = h.Get();
        if (c && c->isActiveAndEnabled() && c->renderMode == mode && c->isRootCanvas()) out.push_back(c);
    }
    // A handful of canvases: an insertion sort, stable and without the buffer
    // std::stable_sort would allocate.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // The serial breaks ties, so canvases with equal sortingOrder keep one fixed order from
        // call to call.
        return a->serial() < b->serial();
    };
    // Orders 3, 1, 2 become 1, 3, 2 after the first round and 1, 2, 3 after the second. Lists of
    // zero or one canvas skip the loop.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
    return out;
}

namespace {

// The state comes in by value: what this object changes reaches its own graphics and its children,
// but not its siblings.
void WalkNode(Transform& t, const Mat4& parentWorld, const UiRect& parentRect, UiElementState st, bool isRoot,
              UiSystem::Visitor visit) {
    GameObject& go = t.gameObject();
    // Returning here drops the whole subtree, not just this object.
    if (!go.activeInHierarchy() || go.IsDestroyPending()) return;
    RectTransform* rt = go.rectTransform();
    CanvasGroup* group = nullptr;
    bool masks = false;
    for (const auto& c : go.components()) {
        Component* comp = c.get();
        if (comp == rt) continue;
        // If an object has several enabled groups, the last one in component order counts.
        if (auto* g = dynamic_cast<CanvasGroup*>(comp); g && g->enabled()) group = g;
        if (auto* m = dynamic_cast<RectMask*>(comp); m && m->enabled()) masks = true;
    }
    if (rt) {
        st.rect = rt;
        // The root places itself from its own transform and rectangle; every other RectTransform
        // is laid out inside the rectangle its parent passed down.
        if (isRoot) {
            st.world = rt->LocalToWorld();
            st.localRect = rt->rect();
        } else {
            st.world = parentWorld * rt->LocalMatrixIn(parentRect);
            st.localRect = rt->RectIn(parentRect);
        }
    } else {
        st.world = parentWorld;
        st.localRect = parentRect;
    }
    if (group) {
        // Alpha multiplies down the tree, so 0.5 inside 0.5 gives 0.25. Ray-cast blocking can only
        // be switched off on the way down, never back on by a deeper group.
        st.alpha *= group->alpha;
        st.blocksRaycasts = st.blocksRaycasts && group->blocksRaycasts;
    }
    if (masks && rt) {
        const UiRect mine = rt->isCanvasRoot() ? rt->ScreenRect() : [&] {
            // Starting from the extremes lets the first corner set both bounds. The result is the
            // axis-aligned box around the four moved corners, so a rotated mask clips to its
            // bounding box: a 100 by 100 square turned 45 degrees gives a box about 141 wide.
            Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
            const UiRect& r = st.localRect;
            const Vec2 c[4] = {r.min(), {r.xMin, r.yMax()}, r.max(), {r.xMax(), r.yMin}};
            for (const Vec2& p : c) {
                const Vec2 w(st.world * Vec4(p.x, p.y, 0.0f, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            return UiRect::FromMinMax(lo, hi);
        }();
        // Nested masks narrow the clip to their overlap. The outermost has nothing to intersect
        // with, which is what the clipped flag tells.
        st.clip = st.clipped ? st.clip.Intersect(mine) : mine;
        st.clipped = true;
    }
    // An object's own graphics are visited before its children, so children draw over their
    // parent.
    for (const auto& c : go.components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled() && !g->IsDestroyPending())
            visit(*g, st);
    }
    // Indexed, re-reading the list: a visitor may not restructure the tree, but this stays
    // memory-safe if one does.
    for (size_t i = 0; i < t.children().size(); ++i)
        WalkNode(*t.children()[i], st.world, st.localRect, st, false, visit);
}

}  // namespace

void UiSystem::Walk(Canvas& canvas, Visitor visit) const {
    UiElementState st;
    st.canvas = &canvas;
    // The identity matrix and empty rectangle matter only if the canvas object has no
    // RectTransform, as the root otherwise uses its own.
    WalkNode(canvas.transform(), Mat4(1.0f), {}, st, true, visit);
}

Graphic* UiSystem::Raycast(Vec2 screen) const {
    // Screen canvases lie over everything: the last hit in drawing order is the top one.
    Graphic* hit = nullptr;
    for (Canvas* c : SortedCanvases(CanvasRenderMode::ScreenSpace)) {
        Walk(*c, [&](Graphic& g, const UiElementState& st) {
            // The cheap flag and clip tests come before the mapping back into the graphic's local
            // space.
            if (!g.raycastTarget || !st.blocksRaycasts) return;
            if (st.clipped && !st.clip.Contains(screen)) return;
            Vec2 local;
            if (UiScreenToLocal(st.world, screen, local) && g.HitsLocal(local, st.localRect)) hit = &g;
        });
    }
    // Any hit on a screen canvas ends the search, however near a world canvas is.
    if (hit) return hit;
    // World canvases with an event camera: the nearest canvas hit, and in it the last drawn.
    float nearest = std::numeric_limits<float>::max();
    for (Canvas* c : SortedCanvases(CanvasRenderMode::WorldSpace)) {
        if (!c->receivesPointer()) continue;
        Graphic* top = nullptr;
        float topDistance = 0;
        Walk(*c, [&](Graphic& g, const UiElementState& st) {
            if (!g.raycastTarget || !st.blocksRaycasts) return;
            Vec2 local;
            float d = 0;
            // Inside one canvas drawing order decides, not distance: each later hit replaces both
            // the graphic and its distance.
            if (c->ScreenToLocal(st.world, screen, local, &d) && g.HitsLocal(local, st.localRect)) {
                top = &g;
                topDistance = d;
            }
        });
        if (top && topDistance < nearest) {
            hit = top;
            nearest = topDistance;
        }
    }
    return hit;
}

namespace {

// One object of the layout pass and, unless it is hidden, everything under it. An object
// without a RectTransform hands its parent's rectangle on (it contributes nothing).
void SyncNode(Transform& t, const UiRect& parentRect) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) return;  // hidden; laid out again when shown
    UiRect rect = parentRect;
    // The rectangle returned for this object becomes the parent rectangle of its children, so
    // parents must be synced first.
    if (RectTransform* rt = go.rectTransform()) rect = rt->SyncIn(parentRect);
    // Indexed, re-reading the list: writing a position calls no game code, but this stays
    // memory-safe if the tree changes.
    for (size_t i = 0; i < t.children().size(); ++i) SyncNode(*t.children()[i], rect);
}

}  // namespace

void UiSystem::SyncTransforms() {
    for (const auto& h : canvases_) {
        Canvas* c = h.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // The root is driven before its rectangle is read, because the children are laid out from
        // that rectangle. SyncNode starts at the children and does not handle the root itself.
        c->DriveRootTransform();
        const UiRect rootRect = c->rectTransform().rect();
        Transform& root = c->transform();
        for (size_t i = 0; i < root.children().size(); ++i) SyncNode(*root.children()[i], rootRect);
    }
}
