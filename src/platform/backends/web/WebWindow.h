#pragma once
// The page's canvas as the game's window: a WebGL 1 context on "#canvas", its backing store
// kept at the canvas's CSS size times the device pixel ratio (following resizes and turns of
// the phone), and the page's input as WindowEvents. It has the same surface as GlfwWindow,
// so the frame loop runs unchanged; the differences are the browser's:
//  - touches come from html5.h, one finger per touch identifier; the callbacks claim the
//    events, so the browser sends no emulated mouse events after them. The mouse is finger 0.
//  - the page presents each frame itself after the frame callback: SwapBuffers does nothing
//    and nothing here waits; the browser's animation frames pace the game.
//  - page visibility stands for window focus. A hidden page gets no more frames, so the
//    visibility handler (set with SetVisibilityHandler) is called at once, from the event,
//    rather than queued for a frame that may not come.
// Callbacks run on the page's one thread between frames, never inside one.
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/backends/glfw_gles/GameViewport.h"
#include "platform/backends/glfw_gles/GlfwWindow.h"

class WebWindow {
public:
    WebWindow() = default;
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // Makes the WebGL context on the page's canvas current and starts listening. The size
    // in the options is ignored: the page lays the canvas out. False when WebGL is missing.
    bool Open(const WindowOptions& options);
    void Close();
    bool isOpen() const { return context_ != 0; }

    // Picks up a changed canvas size; events arrive by themselves between frames.
    void PollEvents(double waitSeconds = 0.0);
    std::vector<WindowEvent> TakeEvents();
    bool closeRequested() const { return context_ == 0; }
    void SwapBuffers() {}
    // Asks the browser for fullscreen (granted at the next touch or key if not inside one).
    void ToggleFullscreen();
    bool fullscreen() const;

    int framebufferWidth() const { return fbW_; }
    int framebufferHeight() const { return fbH_; }
    PixelRect gameViewport() const { return FitGameViewport(fbW_, fbH_); }
    const std::string& contextApi() const { return contextApi_; }
    int refreshRate() const { return 60; }

    // visible false: the page was hidden (another tab, the phone's home screen); true: back.
    void SetVisibilityHandler(std::function<void(bool visible)> handler) { onVisibility_ = std::move(handler); }

    // Event plumbing for the html5.h callbacks (public so the C callbacks can reach it).
    void OnTouch(int type, const void* touchEvent);
    void OnMouse(int type, const void* mouseEvent);
    bool OnKey(bool down, const void* keyEvent);
    void OnVisibility(bool hidden);
    void MarkResized() { resized_ = true; }

private:
    void RefreshSizes();
    Vec2 ClientToGame(double clientX, double clientY) const;
    int FingerFor(long identifier, bool create);

    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::vector<WindowEvent> events_;
    std::string contextApi_ = "WebGL";
    std::function<void(bool)> onVisibility_;
    bool resized_ = true;
    bool mouseDown_ = false;
    int fbW_ = 0, fbH_ = 0;
    double cssW_ = 0.0, cssH_ = 0.0, cssLeft_ = 0.0, cssTop_ = 0.0;
    // Touch identifiers by finger number; -1 = free.
    static constexpr int kFingers = 10;
    long fingers_[kFingers] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
