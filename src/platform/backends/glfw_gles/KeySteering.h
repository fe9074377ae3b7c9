#pragma once
// Arrow keys and A/D as a finger: while a steering key is held (and the mouse is not), a
// finger of its own rests low in the middle of the screen and slides sideways at a steady
// speed, so the game's one-finger steering sees an ordinary drag. Changing direction or
// letting go lifts it; it comes down again only after a frame with no finger at all, so the
// drag always starts afresh from where the vehicle is. The caller says when steering
// applies (in play); elsewhere keys put no finger down, so they never press a button.
#include "platform/Math.h"

class KeySteering {
public:
    static constexpr int kFingerId = 1;  // the mouse is finger 0
    static constexpr float kPixelsPerSecond = 450.0f;

    void SetKey(int glfwKey, bool down);
    void SetMouseHeld(bool held) { mouseHeld_ = held; }
    // Forgets held keys and the finger (focus lost: Input has already cancelled every touch).
    void Reset();
    // Queues this frame's finger events; call before the engine's frame.
    void Frame(float dt, bool allowed, int viewportW, int viewportH);

    bool fingerDown() const { return fingerDown_; }

private:
    int Direction() const;

    bool left_ = false, a_ = false, right_ = false, d_ = false;
    bool mouseHeld_ = false;
    bool fingerDown_ = false;
    bool liftedLastFrame_ = false;
    int fingerDir_ = 0;
    Vec2 position_{0.0f};
};
