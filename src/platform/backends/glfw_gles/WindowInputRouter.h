#pragma once
// Turns one poll's window events into what a phone would have told the game: the left
// button as finger 0, keys for Input, and focus changes as application focus and pause
// (leaving: focus lost, then pause; coming back: resume, then focus). Arrow keys and A/D
// steer through KeySteering's finger. F3, F11 (or Alt+Enter) and P are also reported back,
// for the frame loop to toggle its overlay and fullscreen and to pause the game.
#include <vector>

#include "platform/backends/glfw_gles/GlfwWindow.h"
#include "platform/backends/glfw_gles/KeySteering.h"

class Engine;
enum class Key;

Key KeyFromGlfw(int glfwKey);

class WindowInputRouter {
public:
    // followFocus false: focus changes are ignored (a screenshot must not depend on where
    // the window manager puts the focus).
    explicit WindowInputRouter(bool followFocus) : followFocus_(followFocus) {}

    struct Requests {
        bool toggleOverlay = false;
        bool toggleFullscreen = false;
        bool pause = false;  // P went down
    };
    // Queues input for the engine's next frame and sends focus and pause at once.
    Requests Route(const std::vector<WindowEvent>& events, Engine& engine);
    // The steering keys' finger for this frame; `allowed` is whether the game is in play.
    void Steer(float dt, bool allowed, int viewportW, int viewportH) {
        steering_.Frame(dt, allowed, viewportW, viewportH);
    }
    bool iconified() const { return iconified_; }
    bool appPaused() const { return appPaused_; }

private:
    void SetFocus(bool focused, Engine& engine);

    KeySteering steering_;
    bool followFocus_;
    bool appPaused_ = false;
    bool iconified_ = false;
};
