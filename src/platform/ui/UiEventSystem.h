#pragma once
// Turns pointer events (touches, the mouse) into UI events: enter, exit, down, up, click and
// drag, delivered to the topmost ray-cast target under the pointer and bubbled up its parents
// (see PointerEvents.h). One state per pointer id, so two fingers press two buttons.
//
// Per pointer:
//  - Began: enter (to the hit object and its parents), then down; the object that took the
//    down, or else the nearest click taker, is the press target.
//  - Moved: exit/enter follow the pointer while it is held (sliding off a pressed button sends
//    exit, sliding back sends enter). Past the drag threshold the nearest drag taker begins
//    dragging; if that is not the press target, the press target gets up and no click follows
//    (a finger scrolling a list does not click the button it started on).
//  - Ended: up to the press target wherever the pointer is; click when the release is over
//    the same click taker and the press did not turn into a drag; end drag; then a touch
//    exits everything (a lifted finger hovers nothing). The mouse keeps hovering.
//  - Cancelled: as Ended without the click.
// Events reach only active, enabled components; targets destroyed meanwhile are skipped.
// Each frame (BeginFrame, after the input module's) the touches of Input are fed to
// Pointer(); tests may call Pointer() directly. The event system also installs Input's
// "pointer over UI" hook, answered by the UI ray cast.
#include <map>
#include <vector>

#include "platform/EngineModule.h"
#include "platform/ui/PointerEvents.h"

class UiEventSystem : public EngineModule {
public:
    static constexpr int kMouseId = -1;

    explicit UiEventSystem(Engine& engine);
    ~UiEventSystem() override;

    // One pointer event at a screen position (pixels, origin bottom-left). Moved without a
    // press is mouse hover.
    void Pointer(int id, PointerPhase phase, Vec2 position);
    // Cancels every held pointer (focus lost, scene load).
    void CancelAll();

    // Pixels a press must travel before it becomes a drag.
    float dragThreshold = 10.0f;

    bool IsPointerOverUi(Vec2 screen) const;
    // The pointer's state, or nullptr when the id is unknown.
    const PointerEventData* State(int id) const;
    bool IsPressed(int id) const;

    void BeginFrame() override;
    void BeforeSceneLoad() override { CancelAll(); }

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
        std::vector<Handle<GameObject>> hovered;  // the entered object and its parents
    };
    void EnterExit(PointerState& s, GameObject* target);
    void Release(int id, PointerState& s, GameObject* over, bool allowClick);
    GameObject* HitObject(Vec2 position) const;

    struct Pending {
        int id;
        PointerPhase phase;
        Vec2 position;
        bool cancelAll;
    };
    void Drain();
    void Dispatch(int id, PointerPhase phase, Vec2 position);
    void CancelAllNow();

    std::map<int, PointerState> pointers_;
    // Events raised from inside a handler wait until the current one is delivered.
    bool dispatching_ = false;
    std::vector<Pending> pending_;
};
