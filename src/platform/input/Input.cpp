/*
 * Queues pointer and key events, then turns them once per frame into touch and key state that
 * holds until the next BeginFrame. The Push functions only enqueue; BeginFrame ages the touches,
 * clears the down and up flags and feeds events to Apply in arrival order. When Apply refuses an
 * event, it and everything behind it wait for the next frame, so a quick press and release still
 * show up in separate frames. One touch at a time can be primary and doubles as mouse button 0.
 */
#include "platform/input/Input.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
// A lifted or cancelled touch stays in the list for the rest of its frame so that readers can see
// it end, which is why presence alone does not mean the finger is down.
bool IsHeld(TouchPhase p) {
    return p != TouchPhase::Ended && p != TouchPhase::Canceled;
}
int KeyIndex(Key k) {
    return static_cast<int>(k);
}
}  // namespace

Input::Input(Engine& engine) : EngineModule(engine) {}

Input& Input::Get() {
    return Engine::Current().Module<Input>();
}

// --- queue ---

void Input::PushPointerDown(int id, Vec2 pixels) {
    Get().Enqueue({EventType::Down, id, pixels});
}
void Input::PushPointerMove(int id, Vec2 pixels) {
    Get().Enqueue({EventType::Move, id, pixels});
}
void Input::PushPointerUp(int id, Vec2 pixels) {
    Get().Enqueue({EventType::Up, id, pixels});
}
void Input::PushPointerCancel(int id) {
    Get().Enqueue({EventType::Cancel, id, Vec2(0, 0)});
}
void Input::PushKey(Key key, bool down) {
    Get().Enqueue({down ? EventType::KeyDown : EventType::KeyUp, KeyIndex(key), Vec2(0, 0)});
}
void Input::CancelAll() {
    Get().Enqueue({EventType::CancelAll, 0, Vec2(0, 0)});
}

// Takes effect at once, without going through the queue. A refused size leaves the previous one in
// place.
void Input::SetScreenSize(int width, int height) {
    Input& in = Get();
    if (width < 1 || height < 1) {
        Debug::LogWarning("Input: screen size " + std::to_string(width) + "x" + std::to_string(height) +
                          " refused");
        return;
    }
    in.screenWidth_ = width;
    in.screenHeight_ = height;
}

void Input::Enqueue(const Event& e) {
    if (e.type == EventType::KeyDown || e.type == EventType::KeyUp) {
        // For key events the id is an array index in Apply, so it must be in range before it is
        // queued. Pointer ids are only compared and need no such limit.
        if (e.id < 0 || e.id >= kKeyCount) return;
    }
    // A broken backend or script must not put NaN into everything that reads a touch.
    if (!std::isfinite(e.pos.x) || !std::isfinite(e.pos.y)) {
        Debug::LogWarning("Input: pointer event with a non-finite position dropped");
        return;
    }
    // A stalled loop (or a runaway script) must not grow the queue without bound.
    if (pendingEvents() >= kMaxQueued) {
        // Warns once per overflow; BeginFrame re-arms the warning when the queue falls below half
        // its limit. The newest event is the one lost, and those already queued keep their order.
        if (!overflowWarned_) Debug::LogWarning("Input: event queue full, input dropped");
        overflowWarned_ = true;
        return;
    }
    queue_.push_back(e);
}

// --- frame ---

Input::TouchState* Input::FindTouch(int id) {
    for (auto& t : touches_)
        if (t.touch.fingerId == id) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    // Last frame's ended and cancelled touches go; the rest start out stationary.
    size_t keep = 0;
    // Compacts in place and keeps the order of the remaining touches; `keep` never overtakes `i`,
    // so no unread touch is overwritten.
    for (size_t i = 0; i < touches_.size(); ++i) {
        if (!IsHeld(touches_[i].touch.phase)) continue;
        touches_[keep++] = touches_[i];
    }
    touches_.resize(keep);
    for (auto& t : touches_) {
        // Remembers where the frame began, so several moves add up to one delta: from x = 10
        // through 14 to 20 gives 10.
        t.previous = t.touch.position;
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = Vec2(0, 0);
        t.edgeThisFrame = false;
    }
    primaryDown_ = primaryUp_ = false;
    keyDown_.fill(false);
    keyUp_.fill(false);

    // Stops at the first refusal instead of skipping it, so that later events cannot overtake.
    // Down, Up and Down for one finger, queued together, take three frames: pressed, lifted,
    // pressed again.
    while (queueHead_ < queue_.size()) {
        if (!Apply(queue_[queueHead_])) break;
        ++queueHead_;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queueHead_));
    queueHead_ = 0;
    if (queue_.size() < kMaxQueued / 2) overflowWarned_ = false;

    // A touch that began this frame keeps a zero delta even if it has already moved, since it has
    // no earlier frame to compare with.
    for (auto& t : touches_)
        if (t.touch.phase != TouchPhase::Began) t.touch.deltaPosition = t.touch.position - t.previous;
}

// True means the event is used up, even when it was ignored or dropped; false leaves it at the
// head of the queue. The refusals rest on per-frame marks or lifted touches that the next
// BeginFrame clears, so a refused event does not stay blocked by them.
bool Input::Apply(const Event& e) {
    switch (e.type) {
        case EventType::Down: {
            if (TouchState* t = FindTouch(e.id)) {
                // A second down for a held finger is a backend glitch: read it as a move.
                if (IsHeld(t->touch.phase)) return Apply({EventType::Move, e.id, e.pos});
                return false;  // lifted this frame: the new press waits for the next
            }
            bool anyHeld = false;
            for (const auto& t : touches_) anyHeld = anyHeld || IsHeld(t.touch.phase);
            if (!anyHeld && primaryUp_) return false;  // the primary pointer already changed this frame
            if (static_cast<int>(touches_.size()) >= kMaxTouches) return true;  // dropped
            TouchState s;
            s.touch = {e.id, TouchPhase::Began, e.pos, Vec2(0, 0)};
            s.previous = e.pos;
            s.edgeThisFrame = true;
            touches_.push_back(s);
            // Only a finger that lands while no other is down becomes primary. If the primary
            // lifts while a second finger stays, nobody takes over, and mouse button 0 stays up
            // until every finger has left and a new one lands.
            if (!anyHeld) {
                primaryId_ = e.id;
                primaryDown_ = true;
                mousePosition_ = e.pos;
            }
            return true;
        }
        case EventType::Move: {
            TouchState* t = FindTouch(e.id);
            if (!t || !IsHeld(t->touch.phase)) return true;  // unknown or already lifted: ignored
            t->touch.position = e.pos;
            // A new touch stays Began despite moving, or readers would miss the press. Others are
            // compared with the frame's starting position, so moving away and back within one
            // frame ends as Stationary.
            if (t->touch.phase != TouchPhase::Began)
                t->touch.phase = (e.pos != t->previous) ? TouchPhase::Moved : TouchPhase::Stationary;
            if (e.id == primaryId_) mousePosition_ = e.pos;
            return true;
        }
        case EventType::Up:
        case EventType::Cancel: {
            TouchState* t = FindTouch(e.id);
            if (!t || !IsHeld(t->touch.phase)) return true;
            if (t->edgeThisFrame) return false;  // went down this frame: lift it next frame
            t->edgeThisFrame = true;
            if (e.type == EventType::Up) {
                t->touch.position = e.pos;
                t->touch.phase = TouchPhase::Ended;
            } else {
                // The position stays as it was, because a cancel event carries only a placeholder
                // (0, 0).
                t->touch.phase = TouchPhase::Canceled;
            }
            if (e.id == primaryId_) {
                if (e.type == EventType::Up) mousePosition_ = e.pos;
                primaryId_ = -1;
                // Set for a cancel as well as a lift, so GetMouseButtonUp alone cannot tell the
                // two apart.
                primaryUp_ = true;
            }
            return true;
        }
        case EventType::KeyDown: {
            const int k = e.id;
            if (keyHeld_[k]) return true;  // auto-repeat
            // A key released this frame must wait before going down again, so its down and up
            // flags are never both set in one frame. KeyUp applies the same rule the other way
            // round.
            if (keyUp_[k]) return false;
            keyHeld_[k] = keyDown_[k] = true;
            return true;
        }
        case EventType::KeyUp: {
            const int k = e.id;
            if (!keyHeld_[k]) return true;
            if (keyDown_[k]) return false;
            keyHeld_[k] = false;
            keyUp_[k] = true;
            return true;
        }
        case EventType::CancelAll: {
            // Both checks come before any change: if a finger or key went down this frame, the
            // whole cancel waits, so the press is seen first and nothing is left half cancelled.
            for (const auto& t : touches_)
                if (IsHeld(t.touch.phase) && t.edgeThisFrame) return false;
            for (int k = 0; k < kKeyCount; ++k)
                if (keyHeld_[k] && keyDown_[k]) return false;
            for (auto& t : touches_) {
                if (!IsHeld(t.touch.phase)) continue;
                t.touch.phase = TouchPhase::Canceled;
                t.edgeThisFrame = true;
            }
            if (primaryId_ != -1) {
                primaryId_ = -1;
                primaryUp_ = true;
            }
            // Held keys report a release here too, so cancelling while Escape is down makes
            // BackKeyReleased true for that frame.
            for (int k = 0; k < kKeyCount; ++k) {
                if (!keyHeld_[k]) continue;
                keyHeld_[k] = false;
                keyUp_[k] = true;
            }
            return true;
        }
    }
    return true;
}

void Input::BeforeShutdown() {
    // Destroys the stored callable along with whatever it captured; IsPointerOverUi answers false
    // from then on.
    overUiHook_ = nullptr;
}

// --- reads ---

int Input::touchCount() {
    return static_cast<int>(Get().touches_.size());
}

// An index out of range gives a default Touch, so a caller holding an old count does not read past
// the list.
Touch Input::GetTouch(int index) {
    const Input& in = Get();
    if (index < 0 || index >= static_cast<int>(in.touches_.size())) return Touch{};
    return in.touches_[static_cast<size_t>(index)].touch;
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && Get().primaryDown_;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && Get().primaryId_ != -1;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && Get().primaryUp_;
}
// Follows the primary pointer only and keeps its last position after the lift.
Vec2 Input::mousePosition() {
    return Get().mousePosition_;
}

bool Input::GetKeyDown(Key key) {
    return Get().keyDown_[static_cast<size_t>(KeyIndex(key))];
}
bool Input::GetKey(Key key) {
    return Get().keyHeld_[static_cast<size_t>(KeyIndex(key))];
}
bool Input::GetKeyUp(Key key) {
    return Get().keyUp_[static_cast<size_t>(KeyIndex(key))];
}
bool Input::BackKeyReleased() {
    return GetKeyUp(Key::Escape);
}

int Input::screenWidth() {
    return Get().screenWidth_;
}
int Input::screenHeight() {
    return Get().screenHeight_;
}

void Input::SetPointerOverUiHook(std::function<bool(Vec2 pixels)> hook) {
    Get().overUiHook_ = std::move(hook);
}
bool Input::IsPointerOverUi(Vec2 pixels) {
    const Input& in = Get();
    return in.overUiHook_ ? in.overUiHook_(pixels) : false;
}
