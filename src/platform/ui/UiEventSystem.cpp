/*
 * Turns pointer input into handler calls on UI objects, keeping one state per pointer id.
 * BeginFrame feeds touches to Pointer, which queues them; Drain delivers the queue one event at a
 * time through Dispatch, which ray-casts the position, updates hover with EnterExit and finishes
 * presses with Release. Handlers may raise further events, and these wait in the same queue, so a
 * pointer's state is never changed by a second event halfway through the first. Targets are kept
 * as handles and looked up again before use, because a handler can destroy them.
 */
#include "platform/ui/UiEventSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace {

bool Takes(const Component& c) {
    return c.isActiveAndEnabled() && !c.IsDestroyPending();
}

template <class H>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.components())
        if (dynamic_cast<H*>(c.get()) && Takes(*c)) return true;
    return false;
}

// The object from `start` up its parents that takes events of kind H.
template <class H>
GameObject* FindTaker(GameObject* start) {
    // The search starts at the object itself and stops at the first taker, so a child hides a
    // parent that handles the same kind.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls every component of `go` taking H. Handlers may destroy or deactivate things, so the
// list is taken first and each is re-checked before its call.
template <class H, class F>
void Send(GameObject* go, F call) {
    // A null target is accepted and does nothing, which lets callers pass the result of FindTaker
    // or a handle straight in.
    if (!go || !go->IsAlive()) return;
    std::vector<Handle<Component>> takers;
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && Takes(*c)) takers.emplace_back(c.get());
    for (const auto& h : takers) {
        Component* c = h.Get();
        if (c && Takes(*c)) call(*dynamic_cast<H*>(c));
    }
}

}  // namespace

UiEventSystem::UiEventSystem(Engine& engine) : EngineModule(engine) {
    // Created first so its BeginFrame (which fills the touches) runs before ours.
    engine.Module<Input>();
    Input::SetPointerOverUiHook([this](Vec2 p) { return IsPointerOverUi(p); });
}

UiEventSystem::~UiEventSystem() {
    // The hook captures this object, so it must not outlive it. It is only cleared while the input
    // module still exists and this engine is the current one.
    if (engine().FindModule<Input>() && Engine::CurrentOrNull() == &engine())
        Input::SetPointerOverUiHook(nullptr);
}

GameObject* UiEventSystem::HitObject(Vec2 position) const {
    Graphic* g = engine().Module<UiSystem>().Raycast(position);
    return g ? &g->gameObject() : nullptr;
}

bool UiEventSystem::IsPointerOverUi(Vec2 screen) const {
    return HitObject(screen) != nullptr;
}

// The pointer refers into the map and stays valid only while that id is kept: a lifted or
// cancelled touch is erased, and CancelAll drops every id.
const PointerEventData* UiEventSystem::State(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

bool UiEventSystem::IsPressed(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.pressed;
}

// Compares the old and new chains of object plus parents, so only the difference is told. Moving
// from button A to button B in the same panel sends exit to A and enter to B, and nothing to the
// panel.
void UiEventSystem::EnterExit(PointerState& s, GameObject* target) {
    PointerEventData& e = s.data;
    // A null target does not return early: the entered object may have been destroyed, leaving
    // pointerEnter null while its parents still wait for their exit.
    if (target && e.pointerEnter.Get() == target) return;
    std::vector<Handle<GameObject>> chain;
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        chain.emplace_back(&t->gameObject());
    auto inChain = [](const std::vector<Handle<GameObject>>& list, GameObject* go) {
        return std::any_of(list.begin(), list.end(),
                           [go](const Handle<GameObject>& h) { return h.Get() == go; });
    };
    const std::vector<Handle<GameObject>> old = std::move(s.hovered);
    // The new state is stored before any handler runs, so handlers already see the new
    // pointerEnter. Exits then go out before enters.
    s.hovered = chain;
    e.pointerEnter = target;
    for (const auto& h : old)
        if (GameObject* go = h.Get(); go && !inChain(chain, go))
            Send<PointerExitHandler>(go, [&](PointerExitHandler& x) { x.OnPointerExit(e); });
    for (const auto& h : chain)
        if (GameObject* go = h.Get(); go && !inChain(old, go))
            Send<PointerEnterHandler>(go, [&](PointerEnterHandler& x) { x.OnPointerEnter(e); });
}

void UiEventSystem::Pointer(int id, PointerPhase phase, Vec2 position) {
    pending_.push_back({id, phase, position, false});
    Drain();
}

void UiEventSystem::CancelAll() {
    pending_.push_back({0, PointerPhase::Cancelled, {0, 0}, true});
    Drain();
}

void UiEventSystem::Drain() {
    if (dispatching_) return;  // raised from inside a handler: the running loop takes it
    dispatching_ = true;
    // Index-based: handlers may queue more.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, not referenced: a handler that queues an event can make the vector reallocate.
        const Pending p = pending_[i];
        if (p.cancelAll)
            CancelAllNow();
        else
            Dispatch(p.id, p.phase, p.position);
    }
    pending_.clear();
    dispatching_ = false;
}

void UiEventSystem::Dispatch(int id, PointerPhase phase, Vec2 position) {
    // Creates the state on first sight of an id. References into a map survive insertions, so this
    // one holds until the id is erased.
    PointerState& s = pointers_[id];
    PointerEventData& e = s.data;
    e.pointerId = id;
    e.delta = s.pressed || phase != PointerPhase::Began ? position - e.position : Vec2(0, 0);
    e.position = position;
    GameObject* over = HitObject(position);

    switch (phase) {
        case PointerPhase::Began: {
            if (s.pressed) Release(id, s, over, false);  // a lost release: finish the old press first
            s.pressed = true;
            e.delta = {0, 0};
            e.pressPosition = position;
            e.dragging = false;
            e.eligibleForClick = true;
            EnterExit(s, over);
            e.rawPointerPress = over;
            GameObject* press = FindTaker<PointerDownHandler>(over);
            // An object that takes down wins over one that only takes clicks. All targets are
            // fixed before the down handlers run, so these can already read them.
            e.pointerPress = press ? press : FindTaker<PointerClickHandler>(over);
            e.pointerDrag = FindTaker<DragHandler>(over);
            Send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
            break;
        }
        case PointerPhase::Moved:
        case PointerPhase::Stationary: {
            EnterExit(s, over);
            if (!s.pressed) break;
            GameObject* drag = e.pointerDrag.Get();
            if (drag && !e.dragging && phase == PointerPhase::Moved) {
                bool usesThreshold = true;
                Send<DragHandler>(
                    drag, [&](DragHandler& h) { usesThreshold = usesThreshold && h.UsesDragThreshold(); });
                const float need = usesThreshold ? dragThreshold : 0.0f;
                // With a threshold of 10 and a press at (100, 100), reaching (106, 108) is exactly
                // 10 pixels and starts the drag; (106, 107) is about 9.2 and does not. The second
                // test matters when the threshold is 0, where standing still would otherwise
                // count.
                if (glm::length(position - e.pressPosition) >= need && position != e.pressPosition) {
                    e.dragging = true;
                    if (GameObject* press = e.pointerPress.Get(); press && press != drag) {
                        Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
                        e.pointerPress = nullptr;
                    }
                    // Click stays possible only if the press target is itself the drag target.
                    // With no press target, or one just released above, the comparison fails and
                    // the click is off.
                    if (e.pointerPress.Get() != drag) e.eligibleForClick = false;
                    Send<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(e); });
                }
            }
            // Also runs for the move that began the drag, so OnBeginDrag is followed at once by
            // the first OnDrag.
            if (e.dragging && phase == PointerPhase::Moved)
                Send<DragHandler>(e.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(e); });
            break;
        }
        case PointerPhase::Ended:
        case PointerPhase::Cancelled:
            if (s.pressed) Release(id, s, over, phase == PointerPhase::Ended);
            if (id != kMouseId) {
                EnterExit(s, nullptr);
                // This ends the life of s and e, so nothing may use them afterwards. It comes
                // after the exits, which still read them.
                pointers_.erase(id);
            } else {
                EnterExit(s, over);
            }
            break;
    }
}

// Ends a press in a fixed order: up, click, end drag. The targets are cleared only afterwards, so
// handlers can still read them from the event data.
void UiEventSystem::Release(int, PointerState& s, GameObject* over, bool allowClick) {
    PointerEventData& e = s.data;
    s.pressed = false;
    GameObject* press = e.pointerPress.Get();
    Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    // The click taker under the release must be the press target itself. If a child took the down
    // and only its parent takes clicks, the two differ and no click is sent.
    if (allowClick && press && e.eligibleForClick && FindTaker<PointerClickHandler>(over) == press)
        Send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging) Send<DragHandler>(e.pointerDrag.Get(), [&](DragHandler& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.rawPointerPress = nullptr;
}

void UiEventSystem::CancelAllNow() {
    // Ids are copied first so the loop does not depend on the map staying unchanged, and each is
    // looked up again.
    std::vector<int> ids;
    for (const auto& [id, s] : pointers_) ids.push_back(id);
    for (int id : ids) {
        auto it = pointers_.find(id);
        if (it == pointers_.end()) continue;
        PointerState& s = it->second;
        if (s.pressed) Release(id, s, nullptr, false);
        EnterExit(s, nullptr);
    }
    // The mouse state goes too; its next event starts from a fresh one. Events queued by the
    // handlers above are delivered after this point.
    pointers_.clear();
}

void UiEventSystem::BeginFrame() {
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        switch (t.phase) {
            case TouchPhase::Began:
                Pointer(t.fingerId, PointerPhase::Began, t.position);
                break;
            case TouchPhase::Moved:
                Pointer(t.fingerId, PointerPhase::Moved, t.position);
                break;
            case TouchPhase::Stationary:
                // A resting finger raises no event, so its hover is not refreshed until it moves
                // or lifts, even if the UI shifts beneath it.
                break;
            case TouchPhase::Ended:
                Pointer(t.fingerId, PointerPhase::Ended, t.position);
                break;
            case TouchPhase::Canceled:
                Pointer(t.fingerId, PointerPhase::Cancelled, t.position);
                break;
        }
    }
}
