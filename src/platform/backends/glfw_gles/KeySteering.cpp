/*
 * Turns held steering keys into a synthetic finger dragged through Input. SetKey records the keys,
 * and Frame, called once per frame, presses, slides or lifts the finger.
 */
#include "platform/backends/glfw_gles/KeySteering.h"

#include <GLFW/glfw3.h>

#include "platform/input/Input.h"

// Each key has its own flag, so releasing A while Left is held keeps steering left.
void KeySteering::SetKey(int glfwKey, bool down) {
    switch (glfwKey) {
        case GLFW_KEY_LEFT:
            left_ = down;
            break;
        case GLFW_KEY_A:
            a_ = down;
            break;
        case GLFW_KEY_RIGHT:
            right_ = down;
            break;
        case GLFW_KEY_D:
            d_ = down;
            break;
        default:
            break;
    }
}

void KeySteering::Reset() {
    left_ = a_ = right_ = d_ = mouseHeld_ = false;
    fingerDown_ = false;
    liftedLastFrame_ = false;
    fingerDir_ = 0;
}

// Opposite sides cancel to 0, which Frame treats as no steering.
int KeySteering::Direction() const {
    return ((right_ || d_) ? 1 : 0) - ((left_ || a_) ? 1 : 0);
}

void KeySteering::Frame(float dt, bool allowed, int viewportW, int viewportH) {
    const int dir = Direction();
    const bool wanted = allowed && dir != 0 && !mouseHeld_;
    if (fingerDown_) {
        if (wanted && dir == fingerDir_) {
            position_.x += static_cast<float>(dir) * kPixelsPerSecond * dt;
            Input::PushPointerMove(kFingerId, position_);
            return;
        }
        // Reversing takes three frames: this one lifts, the next only clears liftedLastFrame_, and
        // the third presses again at the starting point.
        Input::PushPointerUp(kFingerId, position_);
        fingerDown_ = false;
        liftedLastFrame_ = true;
        return;
    }
    if (!wanted || liftedLastFrame_) {
        liftedLastFrame_ = false;
        return;
    }
    position_ = Vec2(static_cast<float>(viewportW) * 0.5f, static_cast<float>(viewportH) * 0.2f);
    Input::PushPointerDown(kFingerId, position_);
    fingerDown_ = true;
    fingerDir_ = dir;
}
