#pragma once
// The UI service (an engine module): the screen size, the enabled root canvases in drawing
// order, the layout walk that hands every visible graphic to drawing and the ray cast, and
// the ray cast itself ("which element is under this pixel", "is this pixel over any UI").
//
// Order: canvases by sortingOrder, then creation; inside a canvas, depth first in child
// order, so later siblings draw over earlier ones and are hit first. Inactive objects,
// disabled graphics and their subtrees are skipped. The walk does not cache: geometry is
// read fresh, so changes made during a frame show in the next query. After LateUpdate the
// module also writes every UI object's Transform position (see RectTransform) in one
// top-down pass per canvas that skips hidden subtrees and objects whose layout inputs did
// not change. Queries and the pass allocate nothing once their scratch lists have grown.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/EngineModule.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

class UiSystem : public EngineModule {
public:
    // Also brings up the event system (and through it the input module it reads).
    explicit UiSystem(Engine& engine);

    // Screen size in pixels: the input module's (the window's framebuffer, or 1080 × 1920
    // headless by default).
    static Vec2 ScreenSize();
    Vec2 screenSize() const;
    // Sets the input module's screen size (whole pixels; below 1 refused).
    void SetScreenSize(Vec2 pixels);

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // A canvas tells the system when it is built and when it goes, so the list has room for
    // every canvas there is before any of them first shows (a popup's canvas in play).
    void ExpectCanvas();
    void ForgetCanvas();
    // Enabled root canvases of one kind in drawing order.
    std::vector<Canvas*> Canvases(CanvasRenderMode mode) const;
    // The same list kept in the module (valid until the next call for that kind).
    const std::vector<Canvas*>& SortedCanvases(CanvasRenderMode mode) const;

    // A borrowed reference to any callable taking (Graphic&, const UiElementState&): a walk
    // calls it without copying it, so a capturing lambda costs no allocation.
    class Visitor {
    public:
        template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Visitor>>>
        Visitor(F&& f)  // NOLINT: converts from any callable, as std::function would
            : target_(const_cast<void*>(static_cast<const void*>(&f))),
              call_([](void* t, Graphic& g, const UiElementState& st) {
                  (*static_cast<std::remove_reference_t<F>*>(t))(g, st);
              }) {}
        void operator()(Graphic& g, const UiElementState& st) const { call_(target_, g, st); }

    private:
        void* target_;
        void (*call_)(void*, Graphic&, const UiElementState&);
    };
    // Every active, enabled graphic of the canvas in drawing order.
    void Walk(Canvas& canvas, Visitor visit) const;

    // The topmost ray-cast target under a screen point, or nullptr: screen-space canvases
    // first, then world-space canvases that have an event camera (the nearest wins).
    Graphic* Raycast(Vec2 screen) const;
    bool IsPointerOverUi(Vec2 screen) const { return Raycast(screen) != nullptr; }

    // Writes every UI object's Transform from its layout (also run after LateUpdate).
    void SyncTransforms();
    void AfterLateUpdate() override { SyncTransforms(); }
    void BeforeSceneLoad() override { builtCanvases_ = 0; }

private:
    std::vector<Handle<Canvas>> canvases_;
    size_t builtCanvases_ = 0;  // canvases built and not destroyed since the scene loaded
    mutable std::vector<Canvas*> sorted_[2];  // SortedCanvases' lists, by render mode
};
