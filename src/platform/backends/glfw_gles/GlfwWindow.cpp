/*
 * Runs a GLFW window with its GLES 2 context and queues what GLFW reports as events. Open stores
 * the object as the window's user pointer before installing the static callbacks, which recover it
 * through Self. The callbacks append to events_ while GLFW processes input, as in PollEvents, and
 * TakeEvents hands the batch over. Pointer positions are mapped through sizes cached by
 * RefreshSizes, so these must follow each resize.
 */
#include "platform/backends/glfw_gles/GlfwWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define GLFW_INCLUDE_ES2
#include <GLFW/glfw3.h>

#include "platform/Log.h"
#include "platform/backends/glfw_gles/DriverLeaks.h"

namespace {
// Kept because GLFW reports the reason through the callback, not through the failing call's
// result. Open adds it to its own messages.
std::string g_lastGlfwError;

// The code is printed in hex, the form GLFW's header uses: 65542 becomes 0x10006.
void OnGlfwError(int code, const char* description) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%x", code);
    g_lastGlfwError = std::string(description ? description : "unknown error") + " (" + buf + ")";
    Debug::LogDebug("GLFW: " + g_lastGlfwError);
}

// GLFW returns null when no user pointer was set, so the callbacks test the result.
GlfwWindow* Self(GLFWwindow* w) {
    return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
}
}  // namespace

GlfwWindow::~GlfwWindow() {
    Close();
}

bool GlfwWindow::Open(const WindowOptions& options) {
    // GLFW allows this before glfwInit, and it has to come first for a failed init to leave its
    // reason.
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        Debug::LogError("Cannot open a window: " +
                        (g_lastGlfwError.empty() ? "no display" : g_lastGlfwError));
        return false;
    }
    // Set only after a successful init, so that Close calls glfwTerminate only when there is
    // something to end.
    glfwStarted_ = true;

    int width = options.width, height = options.height;
    // One missing dimension replaces both: 540 by 0 does not keep the 540. Without a monitor the
    // work area stays 0 by 0 and DefaultWindowSize gets zeros.
    if (width <= 0 || height <= 0) {
        int wx = 0, wy = 0, ww = 0, wh = 0;
        if (GLFWmonitor* m = glfwGetPrimaryMonitor()) glfwGetMonitorWorkarea(m, &wx, &wy, &ww, &wh);
        const WindowSize s = DefaultWindowSize(ww, wh);
        width = s.w;
        height = s.h;
    }

    // GLES 2 through EGL first (what phones and Mesa's software GL under Xvfb both give),
    // then through GLX/WGL for desktop drivers without EGL.
    // TREADFIRE_GL_API=egl or glx pins one, for drivers that offer both but do one badly.
    const int apis[] = {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API};
    const char* apiNames[] = {"EGL", "GLX"};
    // Inclusive bounds into apis: unpinned they run 0 to 1, "egl" makes them 0 to 0 and "glx" 1 to
    // 1. Another value leaves both attempts in place.
    int first = 0, last = 1;
    if (const char* pin = std::getenv("TREADFIRE_GL_API")) {
        if (std::strcmp(pin, "egl") == 0) last = 0;
        if (std::strcmp(pin, "glx") == 0) first = 1;
    }
    for (int i = first; i <= last && !window_; ++i) {
        // Hints persist between window creations, so each attempt starts again from the defaults.
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, apis[i]);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
        window_ = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
        if (window_) contextApi_ = apiNames[i];
    }
    if (!window_) {
        Debug::LogError("Cannot create an OpenGL ES 2 context: " + g_lastGlfwError);
        // Also terminates GLFW, so a later Open starts from a fresh init.
        Close();
        return false;
    }
    glfwSetWindowUserPointer(window_, this);
    // The swap interval applies to the current context and glGetString needs one, so this precedes
    // both.
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(options.vsync ? 1 : 0);
    KeepGlDriversNamedInLeakReports();
    // Dragging the border keeps the phone's shape; an odd --size is letter-boxed instead.
    if (static_cast<long long>(width) * kGameAspectH == static_cast<long long>(height) * kGameAspectW)
        glfwSetWindowAspectRatio(window_, kGameAspectW, kGameAspectH);
    // In screen coordinates; the minimum is itself 9:16 and so agrees with the aspect lock.
    glfwSetWindowSizeLimits(window_, 90, 160, GLFW_DONT_CARE, GLFW_DONT_CARE);

    glfwSetMouseButtonCallback(window_, OnMouseButton);
    glfwSetCursorPosCallback(window_, OnCursorPos);
    glfwSetKeyCallback(window_, OnKey);
    glfwSetWindowFocusCallback(window_, OnFocus);
    glfwSetWindowIconifyCallback(window_, OnIconify);
    glfwSetFramebufferSizeCallback(window_, OnFramebufferSize);
    // The same handler serves both callbacks because it ignores the sizes passed and rereads both
    // pairs.
    glfwSetWindowSizeCallback(window_, OnFramebufferSize);
    // Fills the cache now, without waiting for a first resize callback.
    RefreshSizes();

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    char line[256];
    std::snprintf(line, sizeof line, "Window %dx%d, %s via %s on %s", fbW_, fbH_, version ? version : "?",
                  contextApi_.c_str(), renderer ? renderer : "?");
    Debug::Log(line);
    return true;
}

// Can be called repeatedly, as after a failed Open and again from the destructor. The window goes
// before GLFW itself, and events not yet taken are dropped.
void GlfwWindow::Close() {
    if (window_) {
        glfwDestroyWindow(window_);
        window_ = nullptr;
    }
    if (glfwStarted_) {
        glfwTerminate();
        glfwStarted_ = false;
    }
    events_.clear();
}

// The swap leaves events_ empty without copying, so each event is delivered once.
std::vector<WindowEvent> GlfwWindow::TakeEvents() {
    std::vector<WindowEvent> out;
    out.swap(events_);
    return out;
}

void GlfwWindow::PollEvents(double waitSeconds) {
    if (!window_) return;
    if (waitSeconds > 0.0)
        glfwWaitEventsTimeout(waitSeconds);
    else
        glfwPollEvents();
}

// A missing window counts as a request to close, so a loop testing this also ends after Close.
bool GlfwWindow::closeRequested() const {
    return !window_ || glfwWindowShouldClose(window_);
}

void GlfwWindow::SwapBuffers() {
    if (window_) glfwSwapBuffers(window_);
}

// GLFW ties a monitor only to a fullscreen window, so a windowed one gets the primary monitor's
// rate. A reported rate of 0 means unknown and also gives 60.
int GlfwWindow::refreshRate() const {
    GLFWmonitor* m = window_ ? glfwGetWindowMonitor(window_) : nullptr;
    if (!m) m = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = m ? glfwGetVideoMode(m) : nullptr;
    return mode && mode->refreshRate > 0 ? mode->refreshRate : 60;
}

void GlfwWindow::ToggleFullscreen() {
    if (!window_) return;
    if (!fullscreen_) {
        GLFWmonitor* m = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = m ? glfwGetVideoMode(m) : nullptr;
        if (!mode) return;
        // Read before the switch, since afterwards GLFW would report the fullscreen placement.
        glfwGetWindowPos(window_, &savedX_, &savedY_);
        glfwGetWindowSize(window_, &savedW_, &savedH_);
        // The aspect lock would fight the monitor's shape; the bars take the difference.
        glfwSetWindowAspectRatio(window_, GLFW_DONT_CARE, GLFW_DONT_CARE);
        glfwSetWindowMonitor(window_, m, 0, 0, mode->width, mode->height, mode->refreshRate);
        fullscreen_ = true;
    } else {
        glfwSetWindowMonitor(window_, nullptr, savedX_, savedY_, savedW_, savedH_, GLFW_DONT_CARE);
        // Cross-multiplied to compare shapes without rounding: 540 by 960 gives 8640 on both
        // sides, so the lock returns. The wide type keeps the products from overflowing.
        if (static_cast<long long>(savedW_) * kGameAspectH == static_cast<long long>(savedH_) * kGameAspectW)
            glfwSetWindowAspectRatio(window_, kGameAspectW, kGameAspectH);
        fullscreen_ = false;
    }
    RefreshSizes();
}

// Framebuffer sizes are in pixels, window sizes in screen coordinates; on a scaled display they
// differ, and CursorInGame needs both.
void GlfwWindow::RefreshSizes() {
    glfwGetFramebufferSize(window_, &fbW_, &fbH_);
    glfwGetWindowSize(window_, &winW_, &winH_);
}

Vec2 GlfwWindow::CursorInGame(double x, double y) const {
    return CursorToGamePixels(x, y, winW_, winH_, fbW_, fbH_, gameViewport());
}

// A press counts only while the pointer is up and a release only while it is down, so a release
// arriving after OnFocus cancelled the drag adds nothing.
void GlfwWindow::OnMouseButton(GLFWwindow* w, int button, int action, int /*mods*/) {
    GlfwWindow* self = Self(w);
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    // The button callback carries no position, so it is asked for here.
    glfwGetCursorPos(w, &x, &y);
    WindowEvent e;
    e.position = self->CursorInGame(x, y);
    if (action == GLFW_PRESS && !self->pointerDown_) {
        self->pointerDown_ = true;
        e.type = WindowEvent::Type::PointerDown;
        self->events_.push_back(e);
    } else if (action == GLFW_RELEASE && self->pointerDown_) {
        self->pointerDown_ = false;
        e.type = WindowEvent::Type::PointerUp;
        self->events_.push_back(e);
    }
}

void GlfwWindow::OnCursorPos(GLFWwindow* w, double x, double y) {
    GlfwWindow* self = Self(w);
    // Only a held button is a finger on the glass; a hovering mouse touches nothing.
    if (!self || !self->pointerDown_) return;
    WindowEvent e;
    e.type = WindowEvent::Type::PointerMove;
    e.position = self->CursorInGame(x, y);
    self->events_.push_back(e);
}

void GlfwWindow::OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int mods) {
    GlfwWindow* self = Self(w);
    // Without repeats, a held key yields one event down and one up, and any action other than
    // press is a release.
    if (!self || action == GLFW_REPEAT) return;
    WindowEvent e;
    e.type = WindowEvent::Type::Key;
    e.glfwKey = key;
    e.down = action == GLFW_PRESS;
    e.alt = (mods & GLFW_MOD_ALT) != 0;
    self->events_.push_back(e);
}

void GlfwWindow::OnFocus(GLFWwindow* w, int focused) {
    GlfwWindow* self = Self(w);
    if (!self) return;
    if (!focused && self->pointerDown_) {
        // The button may be released elsewhere; the drag ends here, as a cancelled touch.
        self->pointerDown_ = false;
        WindowEvent c;
        c.type = WindowEvent::Type::PointerCancel;
        self->events_.push_back(c);
    }
    // Queued after any cancel, so the drag ends before the focus loss is seen.
    WindowEvent e;
    e.type = WindowEvent::Type::Focus;
    e.down = focused != 0;
    self->events_.push_back(e);
}

void GlfwWindow::OnIconify(GLFWwindow* w, int iconified) {
    GlfwWindow* self = Self(w);
    if (!self) return;
    WindowEvent e;
    e.type = WindowEvent::Type::Iconify;
    e.down = iconified != 0;
    self->events_.push_back(e);
}

void GlfwWindow::OnFramebufferSize(GLFWwindow* w, int /*width*/, int /*height*/) {
    if (GlfwWindow* self = Self(w)) self->RefreshSizes();
}
