#pragma once
// The desktop window: a portrait GLFW window with an OpenGL ES 2 context, the letter-boxed
// game viewport inside it, a fullscreen toggle, and the raw events of one poll (mouse as
// the finger, keys, focus, close) for the frame loop to hand to the engine. It does not
// know the engine: the loop decides what each event means.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/backends/glfw_gles/GameViewport.h"

struct GLFWwindow;

struct WindowOptions {
    std::string title = "Treadfire";
    // 0 × 0: a size that fits the primary screen.
    int width = 0;
    int height = 0;
    // Swap on the display's refresh; off for screenshots and speed runs.
    bool vsync = true;
};

struct WindowEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, PointerCancel, Key, Focus, Iconify };
    Type type = Type::PointerMove;
    Vec2 position{0.0f};  // pointer events: game pixels, origin bottom-left of the viewport
    int finger = 0;       // pointer events: which finger (the mouse is finger 0)
    int glfwKey = 0;      // Key: the GLFW key code
    bool down = false;    // Key: pressed or released; Focus: gained; Iconify: minimised
    bool alt = false;     // Key: an Alt key was held
};

class GlfwWindow {
public:
    GlfwWindow() = default;
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    // Opens the window and makes its context current. False, with the reason logged, when
    // there is no display or no GLES 2 context can be made.
    bool Open(const WindowOptions& options);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Gathers pending events; waitSeconds > 0 first sleeps until an event comes or that
    // much time has passed (frame pacing, minimised window). Events pile up until taken.
    void PollEvents(double waitSeconds = 0.0);
    std::vector<WindowEvent> TakeEvents();
    bool closeRequested() const;
    void SwapBuffers();
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    int framebufferWidth() const { return fbW_; }
    int framebufferHeight() const { return fbH_; }
    // The game's 9:16 rectangle inside the framebuffer; the rest is letter-box bars.
    PixelRect gameViewport() const { return FitGameViewport(fbW_, fbH_); }
    // "EGL" or "GLX": which context API gave the GLES context.
    const std::string& contextApi() const { return contextApi_; }
    // The refresh rate of the monitor the window is on (60 when unknown).
    int refreshRate() const;

private:
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursorPos(GLFWwindow* w, double x, double y);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnFocus(GLFWwindow* w, int focused);
    static void OnIconify(GLFWwindow* w, int iconified);
    static void OnFramebufferSize(GLFWwindow* w, int width, int height);
    Vec2 CursorInGame(double x, double y) const;
    void RefreshSizes();

    GLFWwindow* window_ = nullptr;
    std::vector<WindowEvent> events_;
    std::string contextApi_;
    bool glfwStarted_ = false;
    bool pointerDown_ = false;
    bool fullscreen_ = false;
    int fbW_ = 0, fbH_ = 0, winW_ = 0, winH_ = 0;
    // Windowed placement to come back to from fullscreen.
    int savedX_ = 0, savedY_ = 0, savedW_ = 0, savedH_ = 0;
};
