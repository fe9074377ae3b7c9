#include "app/WindowRun.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "platform/store/StoreModule.h"
#include "scene/GameScene.h"

#if TREADFIRE_HAS_WINDOW
#include <GLES2/gl2.h>
#include <GLFW/glfw3.h>

#include "platform/backends/glfw_gles/FrameOverlay.h"
#include "platform/backends/glfw_gles/GlRenderer.h"
#include "platform/backends/glfw_gles/GlfwWindow.h"
#include "platform/backends/glfw_gles/Screenshot.h"
#include "platform/backends/glfw_gles/UiPainter.h"
#include "platform/backends/openal/AlOutput.h"
#endif

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    if (x > 5 || text.size() - x - 1 > 5) return false;
    const int w = std::atoi(text.substr(0, x).c_str());
    const int h = std::atoi(text.substr(x + 1).c_str());
    if (w < 90 || h < 160 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

void AddWindowOptions(CLI::App& cli, Options& opt, CLI::Option* headlessFlag) {
    auto* size = cli.add_option("--size", opt.windowSize, "Window size WxH in pixels, e.g. 540x960 (default: fits the screen)")
                     ->check([](const std::string& s) {
                         int w = 0, h = 0;
                         return ParseWindowSize(s, w, h) ? std::string()
                                                         : std::string("expected WxH between 90x160 and 8192x8192");
                     });
    auto* shot = cli.add_option("--screenshot", opt.screenshot, "Save a PNG of the window at --at seconds, then exit");
    auto* at = cli.add_option("--at", opt.screenshotAt, "Simulated time of the screenshot in seconds (default 0)")
                   ->check(CLI::Range(0.0, 3600.0));
    auto* overlay = cli.add_flag("--overlay", opt.overlay, "Start with the frame-time overlay (F3) shown");
    auto* uncapped = cli.add_flag("--uncapped", opt.uncapped, "No vsync and no frame cap, to measure speed");
    at->needs(shot);
    if (headlessFlag)
        for (CLI::Option* o : {size, shot, overlay, uncapped}) o->excludes(headlessFlag);
}

#if !TREADFIRE_HAS_WINDOW

int RunWindow(const Options&) {
    std::fprintf(stderr, "This build has no window. Run with --headless (e.g. --headless --autoplay).\n");
    return 1;
}

#else

namespace {
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

std::string FontPath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path shipped = fs::path(Application::contentPath()) / "fonts" / "DejaVuSans.ttf";
    if (fs::exists(shipped, ec)) return shipped.string();
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// The letter-box bars and the game area before anything is drawn: black bars, and the
// game area in a dusk blue the renderer paints over with the camera's own background.
void ClearFrame(int fbW, int fbH, const PixelRect& vp) {
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, fbW, fbH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.w, vp.h);
    glClearColor(0.16f, 0.20f, 0.30f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glViewport(vp.x, vp.y, vp.w, vp.h);
}

Key KeyFromGlfw(int key) {
    switch (key) {
        case GLFW_KEY_LEFT: return Key::Left;
        case GLFW_KEY_RIGHT: return Key::Right;
        case GLFW_KEY_A: return Key::A;
        case GLFW_KEY_D: return Key::D;
        case GLFW_KEY_ESCAPE: return Key::Escape;
        case GLFW_KEY_P: return Key::P;
        case GLFW_KEY_F3: return Key::F3;
        case GLFW_KEY_F11: return Key::F11;
        case GLFW_KEY_SPACE: return Key::Space;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: return Key::Enter;
        default: return Key::Other;
    }
}

class WindowGame {
public:
    explicit WindowGame(const Options& opt) : opt_(opt) {}
    int Run();

private:
    void HandleEvents();
    void SetFocus(bool focused);
    void DrawFrame();
    std::string OverlayText() const;

    const Options& opt_;
    GlfwWindow window_;
    Engine* engine_ = nullptr;
    GlRenderer renderer_;
    UiPainter painter_;
    FrameOverlay overlay_;
    FrameStats stats_;
    bool showOverlay_ = false;
    bool appPaused_ = false;
    bool iconified_ = false;
};

int WindowGame::Run() {
    const bool shooting = !opt_.screenshot.empty();
    WindowOptions wo;
    if (!opt_.windowSize.empty()) ParseWindowSize(opt_.windowSize, wo.width, wo.height);
    wo.vsync = !shooting && !opt_.uncapped;
    if (!window_.Open(wo)) {
        std::fprintf(stderr,
                     "No window could be opened (no display?). To run without one: treadfire --headless --autoplay\n");
        return 1;
    }

    EngineConfig cfg;
    cfg.seed = opt_.seed;
    cfg.saveDir = opt_.saveDir;
    cfg.headless = false;
    Engine engine(cfg);
    engine_ = &engine;
    engine.Module<StoreModule>();  // the save is open (or set aside) before any component runs

    if (!renderer_.Init() || !painter_.Init(FontPath())) {
        std::fprintf(stderr, "The OpenGL ES 2 renderer could not start; see the log above.\n");
        return 1;
    }
    overlay_.Init();
    showOverlay_ = opt_.overlay;
    // A screenshot is a picture, not a performance: no sound device for it.
    AlOutput audio;
    const bool sound = !shooting && audio.Open();

    engine.SetSceneBuilder(BuildGameScene);
    engine.LoadScene();

    // With --screenshot every frame is exactly 1/60 s, so the same command gives the same
    // picture; otherwise the real time between frames drives the game.
    const float fixedStep = 1.0f / 60.0f;
    const uint64_t shotFrame =
        shooting ? std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(opt_.screenshotAt * 60.0 - 1e-6))) : 0;
    int exitCode = 0;
    const double startWall = glfwGetTime(), startCpu = CpuSeconds();
    double lastWall = startWall, lastCpu = startCpu;
    uint64_t frames = 0;

    while (!window_.closeRequested() && !engine.quitRequested()) {
        // Pacing: the game's target frame rate when vsync cannot hold it (or is off).
        const int target = engine.time().targetFrameRate;
        const bool pace = !shooting && !opt_.uncapped && target > 0 && target < window_.refreshRate() - 1;
        if (iconified_) {
            window_.PollEvents(0.25);  // a minimised app gets no frames, as in the background on a phone
        } else if (pace) {
            const double next = lastWall + 1.0 / target;
            for (double now = glfwGetTime(); now < next; now = glfwGetTime()) window_.PollEvents(next - now);
            window_.PollEvents();
        } else {
            window_.PollEvents();
        }
        HandleEvents();
        if (window_.closeRequested() || iconified_) continue;

        const PixelRect vp = window_.gameViewport();
        Input::SetScreenSize(vp.w, vp.h);
        const double now = glfwGetTime();
        const float dt = shooting ? fixedStep : static_cast<float>(now - lastWall);
        engine.Frame(dt);
        DrawFrame();
        ++frames;
        if (shooting && engine.time().frameCount >= shotFrame) {
            std::string error;
            if (SaveFramebufferPng(opt_.screenshot, window_.framebufferWidth(), window_.framebufferHeight(), &error)) {
                Debug::Log("Screenshot saved: " + opt_.screenshot);
            } else {
                std::fprintf(stderr, "Screenshot failed: %s\n", error.c_str());
                exitCode = 1;
            }
            break;
        }
        window_.SwapBuffers();
        if (sound) audio.Pump();

        const double wall = glfwGetTime(), cpu = CpuSeconds();
        stats_.Add(wall - lastWall, cpu - lastCpu);
        lastWall = wall;
        lastCpu = cpu;
        if (opt_.frames >= 0 && static_cast<int64_t>(frames) >= opt_.frames) break;
        if (opt_.seconds >= 0 && wall - startWall >= opt_.seconds) break;
    }

    const double wall = glfwGetTime() - startWall, cpu = CpuSeconds() - startCpu;
    if (frames > 0 && wall > 0) {
        char line[200];
        std::snprintf(line, sizeof line, "Window run: %llu frames in %.1f s, %.1f fps, %.2f ms CPU per frame (%dx%d)",
                      static_cast<unsigned long long>(frames), wall, frames / wall, 1000.0 * cpu / frames,
                      window_.framebufferWidth(), window_.framebufferHeight());
        Debug::Log(line);
    }
    engine.SendApplicationQuit();
    if (sound) audio.Close();
    overlay_.Shutdown();
    painter_.Shutdown();
    renderer_.Shutdown();
    engine_ = nullptr;
    return exitCode;
}

void WindowGame::HandleEvents() {
    const bool shooting = !opt_.screenshot.empty();
    for (const WindowEvent& e : window_.TakeEvents()) {
        switch (e.type) {
            // The left button is finger 0, as the only finger a mouse has.
            case WindowEvent::Type::PointerDown:
                Input::PushPointerDown(0, e.position);
                break;
            case WindowEvent::Type::PointerMove:
                Input::PushPointerMove(0, e.position);
                break;
            case WindowEvent::Type::PointerUp:
                Input::PushPointerUp(0, e.position);
                break;
            case WindowEvent::Type::PointerCancel:
                Input::PushPointerCancel(0);
                break;
            case WindowEvent::Type::Key:
                if (e.down && e.glfwKey == GLFW_KEY_F3) showOverlay_ = !showOverlay_;
                if (e.down && e.glfwKey == GLFW_KEY_F11) window_.ToggleFullscreen();
                Input::PushKey(KeyFromGlfw(e.glfwKey), e.down);
                break;
            case WindowEvent::Type::Focus:
                // A screenshot must not depend on where the window manager puts the focus.
                if (!shooting) SetFocus(e.down);
                break;
            case WindowEvent::Type::Iconify:
                iconified_ = e.down;
                break;
            default:
                break;
        }
    }
}

void WindowGame::SetFocus(bool focused) {
    // As a phone app: leaving sends focus lost then pause; coming back, resume then focus.
    if (!focused) {
        Input::CancelAll();  // keys and buttons are released elsewhere, unseen
        engine_->SendApplicationFocus(false);
        if (!appPaused_) engine_->SendApplicationPause(true);
        appPaused_ = true;
    } else {
        if (appPaused_) engine_->SendApplicationPause(false);
        appPaused_ = false;
        engine_->SendApplicationFocus(true);
    }
}

void WindowGame::DrawFrame() {
    const int fbW = window_.framebufferWidth(), fbH = window_.framebufferHeight();
    const PixelRect vp = window_.gameViewport();
    ClearFrame(fbW, fbH, vp);
    renderer_.DrawScene(engine_->scene(), vp.x, vp.y, vp.w, vp.h);
    glViewport(vp.x, vp.y, vp.w, vp.h);
    painter_.DrawWorldCanvases(renderer_.LastViewProjection(), vp.w, vp.h);
    painter_.Draw(vp.x, vp.y, vp.w, vp.h);
    if (showOverlay_) overlay_.Draw(OverlayText(), vp);
}

std::string WindowGame::OverlayText() const {
    const GlRenderer::Stats& r = renderer_.stats();
    char text[200];
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms\ncpu %.1f ms/frame\nobjects %zu\ndraws %d  meshes %d  particles %d\n%dx%d %s",
                  stats_.fps(), stats_.frameMs(), stats_.cpuMs(), engine_->scene().objectCount(), r.drawCalls,
                  r.meshesDrawn, r.particlesDrawn, window_.framebufferWidth(), window_.framebufferHeight(),
                  window_.contextApi().c_str());
    return text;
}
}  // namespace

int RunWindow(const Options& opt) {
    WindowGame game(opt);
    return game.Run();
}

#endif
