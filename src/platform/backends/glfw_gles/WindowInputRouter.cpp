/*
 * Plays one poll's window events, in order, into Input, the steering keys and the engine. Pointer
 * and key events are queued in Input and mirrored to steering_, so that a held pointer keeps the
 * keys' finger away; focus changes reach the engine at once through SetFocus. What the frame loop
 * must act on itself comes back as Requests.
 */
#include "platform/backends/glfw_gles/WindowInputRouter.h"

#include <GLFW/glfw3.h>

#include "platform/Engine.h"
#include "platform/input/Input.h"

// Both Enter keys map to one Key, and keys without a case become Key::Other rather than being
// dropped.
Key KeyFromGlfw(int key) {
    switch (key) {
        case GLFW_KEY_LEFT:
            return Key::Left;
        case GLFW_KEY_RIGHT:
            return Key::Right;
        case GLFW_KEY_A:
            return Key::A;
        case GLFW_KEY_D:
            return Key::D;
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
        case GLFW_KEY_P:
            return Key::P;
        case GLFW_KEY_F3:
            return Key::F3;
        case GLFW_KEY_F11:
            return Key::F11;
        case GLFW_KEY_SPACE:
            return Key::Space;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return Key::Enter;
        default:
            return Key::Other;
    }
}

WindowInputRouter::Requests WindowInputRouter::Route(const std::vector<WindowEvent>& events, Engine& engine) {
    Requests r;
    for (const WindowEvent& e : events) {
        switch (e.type) {
            // The left button is finger 0, the only finger a mouse has; touches bring their own.
            case WindowEvent::Type::PointerDown:
                Input::PushPointerDown(e.finger, e.position);
                steering_.SetMouseHeld(true);
                break;
            case WindowEvent::Type::PointerMove:
                Input::PushPointerMove(e.finger, e.position);
                break;
            case WindowEvent::Type::PointerUp:
                Input::PushPointerUp(e.finger, e.position);
                steering_.SetMouseHeld(false);
                break;
            case WindowEvent::Type::PointerCancel:
                Input::PushPointerCancel(e.finger);
                steering_.SetMouseHeld(false);
                break;
            case WindowEvent::Type::Key: {
                // Tested on release as well as press, so with Alt still held neither half reaches
                // the game.
                const bool altEnter =
                    e.alt && (e.glfwKey == GLFW_KEY_ENTER || e.glfwKey == GLFW_KEY_KP_ENTER);
                // Flipped rather than set, so two presses in one poll cancel out, as they would
                // across two frames. Pause below just stays set.
                if (e.down && e.glfwKey == GLFW_KEY_F3) r.toggleOverlay = !r.toggleOverlay;
                if (e.down && (e.glfwKey == GLFW_KEY_F11 || altEnter))
                    r.toggleFullscreen = !r.toggleFullscreen;
                if (e.down && e.glfwKey == GLFW_KEY_P) r.pause = true;
                steering_.SetKey(e.glfwKey, e.down);
                // Alt+Enter is the window's, not an Enter for the game.
                if (!altEnter) Input::PushKey(KeyFromGlfw(e.glfwKey), e.down);
                break;
            }
            case WindowEvent::Type::Focus:
                if (followFocus_) SetFocus(e.down, engine);
                break;
            case WindowEvent::Type::Iconify:
                iconified_ = e.down;
                break;
        }
    }
    return r;
}

// appPaused_ keeps pause and resume paired: a repeated loss of focus sends no second pause, and a
// gain without an earlier loss sends no resume.
void WindowInputRouter::SetFocus(bool focused, Engine& engine) {
    if (!focused) {
        Input::CancelAll();  // keys and buttons are released elsewhere, unseen
        steering_.Reset();
        engine.SendApplicationFocus(false);
        if (!appPaused_) engine.SendApplicationPause(true);
        appPaused_ = true;
    } else {
        if (appPaused_) engine.SendApplicationPause(false);
        appPaused_ = false;
        engine.SendApplicationFocus(true);
    }
}
