#pragma once
// Touches, the primary pointer, desktop keys and the screen size, as the game reads them.
//
// Everything arrives through one queue: device backends (window, browser) and scripted
// input (tests, the autoplay bot) call the same Push… functions, and the queue is applied
// in order at the start of the next frame (BeginFrame). The game cannot tell the two apart.
// What the module leaves to its callers: backends convert their coordinates to ours and
// decide which device events are pointers; the UI answers "is this point over a UI
// element" through the hook it installs.
//
// Coordinates are pixels with the origin at the BOTTOM-LEFT of the screen and y UP.
//
// Frame rules (deterministic, so a replayed queue gives the same frames):
//  - A touch reports Began in the frame its down is applied, Moved when its position
//    changed that frame, Stationary when held without moving, Ended/Canceled in the frame
//    its up/cancel is applied; it is gone from the next frame on.
//  - Each touch and key changes edge at most once per frame: an event that would give it a
//    second edge in the same frame (a tap whose down and up were queued together) waits,
//    with everything queued after it, for the next frame. So a quick tap is never lost.
//  - The primary pointer is the touch that went down while no other touch was held; the
//    mouse-button reads (button 0) and mousePosition follow it. A cancel releases it too.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/EngineModule.h"
#include "platform/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class Key { Left, Right, A, D, Escape, P, F3, F11, Space, Enter, Other };

struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    Vec2 position{0, 0};       // pixels, bottom-left origin
    Vec2 deltaPosition{0, 0};  // moved since the previous frame
};

class Input : public EngineModule {
public:
    explicit Input(Engine& engine);

    // --- the queue (device backends and scripted input alike) ---
    static void PushPointerDown(int id, Vec2 pixels);
    static void PushPointerMove(int id, Vec2 pixels);
    static void PushPointerUp(int id, Vec2 pixels);
    static void PushPointerCancel(int id);
    static void PushKey(Key key, bool down);
    // Applies at once (it is state, not an edge); sizes below 1 are refused.
    static void SetScreenSize(int width, int height);

    // --- reads for the current frame ---
    static int touchCount();
    // Touches in the order they went down; an index out of range reads a cancelled touch
    // with fingerId -1.
    static Touch GetTouch(int index);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // The primary pointer's last position (kept after it is released).
    static Vec2 mousePosition();
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    // The back key (Escape, or the browser's back) was released this frame.
    static bool BackKeyReleased();
    static int screenWidth();
    static int screenHeight();

    // --- the UI ray cast ---
    static void SetPointerOverUiHook(std::function<bool(Vec2 pixels)> hook);
    // False when no UI has installed a hook.
    static bool IsPointerOverUi(Vec2 pixels);

    // Drops every touch (as cancelled) and key; used when the window loses focus.
    static void CancelAll();

    // The running engine's input module.
    static Input& Get();

    void BeginFrame() override;
    void BeforeShutdown() override;

    // Events waiting for a later frame (tests, diagnostics).
    size_t pendingEvents() const { return queue_.size() - queueHead_; }

    static constexpr int kMaxTouches = 10;
    static constexpr size_t kMaxQueued = 4096;

private:
    enum class EventType : uint8_t { Down, Move, Up, Cancel, KeyDown, KeyUp, CancelAll };
    struct Event {
        EventType type;
        int id;  // finger id, or the key
        Vec2 pos;
    };
    struct TouchState {
        Touch touch;
        Vec2 previous{0, 0};
        bool edgeThisFrame = false;  // began/ended/cancelled this frame
    };
    static constexpr int kKeyCount = static_cast<int>(Key::Other) + 1;

    void Enqueue(const Event& e);
    // False when the event must wait for the next frame.
    bool Apply(const Event& e);
    TouchState* FindTouch(int id);

    std::vector<Event> queue_;
    size_t queueHead_ = 0;
    bool overflowWarned_ = false;

    std::vector<TouchState> touches_;
    int primaryId_ = -1;  // -1: no primary pointer held
    bool primaryDown_ = false, primaryUp_ = false;
    Vec2 mousePosition_{0, 0};

    std::array<bool, kKeyCount> keyHeld_{};
    std::array<bool, kKeyCount> keyDown_{};
    std::array<bool, kKeyCount> keyUp_{};

    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    std::function<bool(Vec2)> overUiHook_;
};
