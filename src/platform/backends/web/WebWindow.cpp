/*
 * Turns the browser's html5.h callbacks into WindowEvents in game pixels and keeps the canvas's
 * backing store matched to its size on the page. Open creates the context and registers the
 * listeners with the window as their user data; the small callbacks cast it back and call the
 * matching On method. Touch, mouse and key events collect in events_ until TakeEvents hands them
 * over, while visibility goes straight to the handler. Size changes only set a flag, and
 * RefreshSizes then updates the cached rectangle that ClientToGame relies on.
 */
#include "platform/backends/web/WebWindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#define GLFW_INCLUDE_ES2
#include <GLFW/glfw3.h>  // key codes only: the router speaks GLFW's; GLFW itself is not used
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/Log.h"

namespace {
constexpr const char* kCanvas = "#canvas";
// RefreshSizes lowers the pixel scale to keep the longer side within this, so the picture loses
// sharpness rather than its proportions.
constexpr int kMaxBackingSide = 4096;  // software WebGL and old phones stop there

// The listeners hold this raw pointer, so the window must stay at its address from Open until
// Close has removed them.
WebWindow* Self(void* user) {
    return static_cast<WebWindow*>(user);
}

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* user) {
    Self(user)->OnTouch(type, e);
    return EM_TRUE;  // claimed: no emulated mouse events, no scrolling or zooming the page
}

// Left unclaimed, so the browser still does its own work for the press, such as moving keyboard
// focus.
EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* user) {
    Self(user)->OnMouse(type, e);
    return EM_FALSE;
}

// The result decides who owns the key: true for those in kKeys, whose browser action is
// suppressed, false for the others, which keep working as browser shortcuts.
EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* e, void* user) {
    return Self(user)->OnKey(type == EMSCRIPTEN_EVENT_KEYDOWN, e);
}

// Measuring waits for the next PollEvents or touch, so a burst of resize events costs one layout
// read.
EM_BOOL ResizeCallback(int, const EmscriptenUiEvent*, void* user) {
    Self(user)->MarkResized();
    return EM_FALSE;
}

EM_BOOL OrientationCallback(int, const EmscriptenOrientationChangeEvent*, void* user) {
    Self(user)->MarkResized();
    return EM_FALSE;
}

EM_BOOL FullscreenCallback(int, const EmscriptenFullscreenChangeEvent*, void* user) {
    Self(user)->MarkResized();
    return EM_FALSE;
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    Self(user)->OnVisibility(e->hidden != 0);
    return EM_FALSE;
}

// The canvas's place on the page, in CSS pixels (events give client coordinates).
EM_JS(void, CanvasClientRect, (double* out), {
    var c = document.querySelector('#canvas');
    var r = c ? c.getBoundingClientRect() : {left : 0, top : 0, width : 0, height : 0};
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});

// Pairs a KeyboardEvent code string with its GLFW number; a key without an entry here never
// reaches the game.
struct KeyName {
    const char* code;
    int glfwKey;
};
// DOM key codes (layout-independent) for the keys the game and the router know.
constexpr KeyName kKeys[] = {
    {"ArrowLeft", GLFW_KEY_LEFT}, {"ArrowRight", GLFW_KEY_RIGHT}, {"KeyA", GLFW_KEY_A},
    {"KeyD", GLFW_KEY_D},         {"Escape", GLFW_KEY_ESCAPE},    {"KeyP", GLFW_KEY_P},
    {"F3", GLFW_KEY_F3},          {"F11", GLFW_KEY_F11},          {"Space", GLFW_KEY_SPACE},
    {"Enter", GLFW_KEY_ENTER},    {"NumpadEnter", GLFW_KEY_KP_ENTER},
};
}  // namespace

WebWindow::~WebWindow() {
    Close();
}

// On failure it returns before any listener is registered and with context_ still 0, so a later
// Close has nothing to undo.
bool WebWindow::Open(const WindowOptions&) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;  // as the desktop window: no multisampling
    attrs.premultipliedAlpha = EM_FALSE;
    // The browser may discard the picture once it is presented, so each frame has to draw the
    // whole canvas again.
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    // The renderer needs no WebGL extension; enabling them all costs start-up time.
    attrs.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
    if (ctx <= 0) {
        Debug::LogError("Cannot create a WebGL 1 context on the page's canvas");
        return false;
    }
    emscripten_webgl_make_context_current(ctx);
    context_ = static_cast<int>(ctx);

    // Touch events keep going to the element where the touch began, so listening on the canvas
    // also follows a finger that slides off it.
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, MouseCallback);
    // Moves and the release are followed over the whole page: a drag may leave the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, MouseCallback);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, MouseCallback);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, KeyCallback);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, KeyCallback);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, ResizeCallback);
    emscripten_set_orientationchange_callback(this, EM_FALSE, OrientationCallback);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, FullscreenCallback);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, VisibilityCallback);
    // Sizes the backing store before the first frame, and supplies the numbers for the log line
    // below.
    RefreshSizes();

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    char line[256];
    std::snprintf(line, sizeof line, "Canvas %dx%d (%.0fx%.0f CSS px), %s on %s", fbW_, fbH_, cssW_, cssH_,
                  version ? version : "?", renderer ? renderer : "?");
    Debug::Log(line);
    return true;
}

// Listeners go first, so no callback can arrive for a closed window. They are removed for the
// whole page, not just for this object. The zeroed context_ makes a second call, such as the
// destructor's after an explicit Close, do nothing.
void WebWindow::Close() {
    if (context_ == 0) return;
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(context_);
    context_ = 0;
    events_.clear();
}

void WebWindow::PollEvents(double) {
    if (resized_) RefreshSizes();
}

// The swap leaves the queue empty, so each event is delivered once.
std::vector<WindowEvent> WebWindow::TakeEvents() {
    std::vector<WindowEvent> out;
    out.swap(events_);
    return out;
}

void WebWindow::ToggleFullscreen() {
    if (fullscreen())
        emscripten_exit_fullscreen();
    else
        emscripten_request_fullscreen(kCanvas, EM_TRUE);
}

// Asks the browser each time instead of keeping a flag, because the user can leave fullscreen
// without going through ToggleFullscreen.
bool WebWindow::fullscreen() const {
    EmscriptenFullscreenChangeEvent status;
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
}

// Backing size is CSS size times the pixel ratio. A 1920x1080 canvas at ratio 3 would need 5760
// pixels across, so the scale drops from 3 to about 2.133 and the result is 4096x2304.
void WebWindow::RefreshSizes() {
    resized_ = false;
    double rect[4] = {0, 0, 0, 0};
    CanvasClientRect(rect);
    cssLeft_ = rect[0];
    cssTop_ = rect[1];
    cssW_ = rect[2];
    cssH_ = rect[3];
    const double dpr = emscripten_get_device_pixel_ratio();
    // Sharp on the phone's own pixels, within what the GL can hold.
    double scale = dpr > 0.0 ? dpr : 1.0;
    const double longest = std::max(cssW_, cssH_) * scale;
    if (longest > kMaxBackingSide) scale *= kMaxBackingSide / longest;
    // A missing or collapsed canvas measures 0x0; the floor of 1 keeps the backing store at a
    // valid size.
    const int w = std::max(1, static_cast<int>(std::lround(cssW_ * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH_ * scale)));
    // Setting a canvas's size clears it even when the numbers are the same, so an unchanged size
    // is left alone.
    if (w != fbW_ || h != fbH_) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
        fbW_ = w;
        fbH_ = h;
    }
}

// Works from the rectangle cached by the last RefreshSizes. The position is first made relative to
// the canvas corner, then mapped from CSS pixels through the backing size to the game viewport.
Vec2 WebWindow::ClientToGame(double clientX, double clientY) const {
    return CursorToGamePixels(clientX - cssLeft_, clientY - cssTop_, static_cast<int>(std::lround(cssW_)),
                              static_cast<int>(std::lround(cssH_)), fbW_, fbH_, gameViewport());
}

// Maps the browser's arbitrary touch identifiers to small stable finger numbers. Identifiers 7 and
// 9 become fingers 0 and 1; once 7 lifts, a new touch 12 takes 0 while 9 stays 1. Returns -1 for
// an unknown identifier when create is false, or when all slots are taken.
int WebWindow::FingerFor(long identifier, bool create) {
    for (int i = 0; i < kFingers; ++i)
        if (fingers_[i] == identifier) return i;
    if (!create) return -1;
    for (int i = 0; i < kFingers; ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = identifier;
            return i;
        }
    return -1;  // more fingers than the game follows
}

void WebWindow::OnTouch(int type, const void* raw) {
    const auto* e = static_cast<const EmscriptenTouchEvent*>(raw);
    // Touches arrive between frames, so a pending resize is applied now; otherwise the positions
    // would be mapped with the old rectangle.
    if (resized_) RefreshSizes();
    if (mouseDown_) {
        // A touch screen's first touch may have come as a mouse press too; the touch wins.
        mouseDown_ = false;
        WindowEvent c;
        c.type = WindowEvent::Type::PointerCancel;
        events_.push_back(c);
    }
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that are merely still down; without this test they would
        // produce events of their own.
        if (!t.isChanged) continue;
        WindowEvent ev;
        ev.position = ClientToGame(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            ev.finger = FingerFor(t.identifier, true);
            ev.type = WindowEvent::Type::PointerDown;
        } else {
            // Only a start may claim a slot. A move or end from a finger that never got one yields
            // -1 and is dropped below.
            ev.finger = FingerFor(t.identifier, false);
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
                ev.type = WindowEvent::Type::PointerMove;
            else if (type == EMSCRIPTEN_EVENT_TOUCHEND)
                ev.type = WindowEvent::Type::PointerUp;
            else
                ev.type = WindowEvent::Type::PointerCancel;
            // The slot is freed after its number was copied into ev, so the final event still
            // names the right finger.
            if (ev.finger >= 0 && type != EMSCRIPTEN_EVENT_TOUCHMOVE) fingers_[ev.finger] = -1;
        }
        if (ev.finger >= 0) events_.push_back(ev);
    }
}

void WebWindow::OnMouse(int type, const void* raw) {
    const auto* e = static_cast<const EmscriptenMouseEvent*>(raw);
    // For moves the button field does not say what is held, so they pass here and mouseDown_
    // decides below.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return;
    for (long id : fingers_)
        if (id != -1) return;  // a touch is in progress; its own events carry it
    WindowEvent ev;
    ev.finger = 0;
    ev.position = ClientToGame(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
    // A press opens a drag, and moves and the release count only while it is open. Since those two
    // are heard over the whole page, this drops hovering and clicks that began outside the canvas.
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !mouseDown_) {
        mouseDown_ = true;
        ev.type = WindowEvent::Type::PointerDown;
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && mouseDown_) {
        ev.type = WindowEvent::Type::PointerMove;
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && mouseDown_) {
        mouseDown_ = false;
        ev.type = WindowEvent::Type::PointerUp;
    } else {
        return;
    }
    events_.push_back(ev);
}

bool WebWindow::OnKey(bool down, const void* raw) {
    const auto* e = static_cast<const EmscriptenKeyboardEvent*>(raw);
    for (const KeyName& k : kKeys) {
        if (std::strcmp(e->code, k.code) != 0) continue;
        // Auto-repeat queues nothing but is still claimed, so holding an arrow key does not scroll
        // the page.
        if (!e->repeat) {
            WindowEvent ev;
            ev.type = WindowEvent::Type::Key;
            ev.glfwKey = k.glfwKey;
            ev.down = down;
            ev.alt = e->altKey != 0;
            events_.push_back(ev);
        }
        return true;  // the game's key: the page must not scroll or go back with it
    }
    return false;
}

// The touch ends may never arrive after hiding. A slot left taken would make OnMouse ignore the
// mouse from then on, because it returns while any finger is down.
void WebWindow::OnVisibility(bool hidden) {
    if (hidden) {
        // Fingers on the glass are lost with the page.
        for (long& id : fingers_) id = -1;
        mouseDown_ = false;
    }
    if (onVisibility_) onVisibility_(!hidden);
}
