#pragma once
// The UI service (an engine module): the screen size, the enabled root canvases in drawing
// order, the layout walk that hands every visible graphic to drawing and the ray cast, and
// the ray cast itself ("which element is under this pixel", "is this pixel over any UI").
//
// Order: canvases by sortingOrder, then creation; inside a canvas, depth first in child
// order, so later siblings draw over earlier ones and are hit first. Inactive objects,
// disabled graphics and their subtrees are skipped. The walk does not cache: geometry is
// read fresh, so changes made during a frame show in the next query. After LateUpdate the
// module also writes every UI object's Transform position (see RectTransform).
#include <functional>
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
    // Enabled root canvases of one kind in drawing order.
    std::vector<Canvas*> Canvases(CanvasRenderMode mode) const;

    using Visitor = std::function<void(Graphic&, const UiElementState&)>;
    // Every active, enabled graphic of the canvas in drawing order.
    void Walk(Canvas& canvas, const Visitor& visit) const;

    // The topmost ray-cast target under a screen point, or nullptr: screen-space canvases
    // first, then world-space canvases that have an event camera (the nearest wins).
    Graphic* Raycast(Vec2 screen) const;
    bool IsPointerOverUi(Vec2 screen) const { return Raycast(screen) != nullptr; }

    // Writes every UI object's Transform from its layout (also run after LateUpdate).
    void SyncTransforms();
    void AfterLateUpdate() override { SyncTransforms(); }

private:
    std::vector<Handle<Canvas>> canvases_;
};
