#include "app/WindowRun.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "audio/GameSounds.h"
#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"
#include "platform/store/StoreModule.h"
#include "scene/GameScene.h"
#include "services/AutoplayBot.h"
#include "world/LevelManager.h"

#if TREADFIRE_HAS_WINDOW
#include <GLES2/gl2.h>

#include <chrono>
#include <memory>

#include "platform/backends/glfw_gles/FrameOverlay.h"
#include "platform/backends/glfw_gles/GlRenderer.h"
#include "platform/backends/glfw_gles/Screenshot.h"
#include "platform/backends/glfw_gles/UiPainter.h"
#include "platform/backends/glfw_gles/WindowInputRouter.h"
#include "platform/backends/openal/AlOutput.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "platform/backends/web/WebPage.h"
#include "platform/backends/web/WebWindow.h"
using AppWindow = WebWindow;  // the page's canvas
#else
#include "platform/backends/glfw_gles/GlfwWindow.h"
#include "platform/backends/glfw_gles/UrlOpener.h"
using AppWindow = GlfwWindow;
#endif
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

namespace {
// The whole text as a finite number in [lo, hi].
bool ParseNumber(const std::string& text, double lo, double hi, double& out) {
    if (text.empty() || text.size() > 32) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

bool ParseScriptedTap(const std::string& text, ScriptedTap& tap) {
    ScriptedTap t;
    const size_t at = text.find('@');
    if (!ParseNumber(text.substr(0, at), 0.0, 3600.0, t.seconds)) return false;
    if (at != std::string::npos) {
        const std::string where = text.substr(at + 1);
        if (where == "back") {
            t.back = true;
            tap = t;
            return true;
        }
        const size_t comma = where.find(',');
        if (comma == std::string::npos || !ParseNumber(where.substr(0, comma), 0.0, 1.0, t.x) ||
            !ParseNumber(where.substr(comma + 1), 0.0, 1.0, t.y))
            return false;
    }
    tap = t;
    return true;
}

void AddWindowOptions(CLI::App& cli, Options& opt, CLI::Option* headlessFlag) {
    auto* size = cli.add_option("--size", opt.windowSize,
                                "Window size WxH in pixels, e.g. 540x960 (default: fits the screen)")
                     ->check([](const std::string& s) {
                         int w = 0, h = 0;
                         return ParseWindowSize(s, w, h)
                                    ? std::string()
                                    : std::string("expected WxH between 90x160 and 8192x8192");
                     });
    auto* shot =
        cli.add_option("--screenshot", opt.screenshot, "Save a PNG of the window at --at seconds, then exit");
    auto* at =
        cli.add_option("--at", opt.screenshotAt, "Simulated time of the screenshot in seconds (default 0)")
            ->check(CLI::Range(0.0, 3600.0));
    auto* overlay = cli.add_flag("--overlay", opt.overlay, "Start with the frame-time overlay (F3) shown");
    auto* uncapped = cli.add_flag("--uncapped", opt.uncapped, "No vsync and no frame cap, to measure speed");
    auto* press =
        cli.add_option("--press-at", opt.pressAt,
                       "Tap at these seconds: S taps the middle, S@X,Y taps at X,Y (fractions of the "
                       "screen from its top-left), S@back presses the back key, e.g. --press-at 4.5 to "
                       "start a run before a screenshot")
            ->check([](const std::string& s) {
                ScriptedTap t;
                return ParseScriptedTap(s, t) ? std::string()
                                              : std::string("expected SECONDS, SECONDS@X,Y (X, Y in 0..1) or SECONDS@back");
            })
            ->expected(1, 64);
    at->needs(shot);
    if (headlessFlag)
        for (CLI::Option* o : {size, shot, overlay, uncapped}) o->excludes(headlessFlag);
    (void)press;  // headless runs tap too (menus driven by tests)
}

#if !TREADFIRE_HAS_WINDOW

int RunWindow(const Options&) {
    std::fprintf(stderr, "This build has no window. Run with --headless (e.g. --headless --autoplay).\n");
    return 1;
}

#else

namespace {
double CpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}
// The main thread alone: the game, the draw calls and handing frames to the display,
// without the driver's worker threads (software GL renders on several).
double MainThreadCpuSeconds() {
    return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

std::string FontPath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path shipped = fs::path(Application::contentPath()) / "fonts" / "DejaVuSans.ttf";
    if (fs::exists(shipped, ec)) return shipped.string();
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// One full clear before the cameras draw: it makes the letter-box bars black and gives a
// black game area if no camera draws (each camera clears its own rectangle itself). A
// full clear is nearly free on tiled and software GL; a scissored one is not.
void ClearFrame(int fbW, int fbH, const PixelRect& vp) {
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, fbW, fbH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(vp.x, vp.y, vp.w, vp.h);
}

// Synthesis of the sounds after the first frame: a slice of each frame, small enough to
// keep 60 frames a second in play on a phone.
constexpr double kSynthesisSecondsPerFrame = 0.004;

// Waking the play pools left asleep at load, per frame of the menu (at least one pool a
// frame): small enough to keep the menu moving.
constexpr double kLateWakeMsPerFrame = 4.0;

// The end of a step of start-up, for the page's timeline (nothing on a desktop).
void StartupStep([[maybe_unused]] const char* step) {
#ifdef __EMSCRIPTEN__
    WebPage::Mark(step);
#endif
}

// Seconds on a steady clock (the frame loop's own timeline).
double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The window mode's loop in three parts, so that a desktop runs it as a loop and the
// browser calls Frame once per animation frame: Start (window, engine, scene), Frame (one
// pass: pacing, events, the engine's frame, drawing) and Stop (figures, shutdown).
class WindowGame {
public:
    explicit WindowGame(Options opt) : opt_(std::move(opt)), router_(opt_.screenshot.empty()) {}
    // False when the game cannot run here (no display, no GL); exitCode() says how it ended.
    bool Start();
    // False once the game is over: window closed, quit, the screenshot taken, a limit hit.
    bool Frame();
    // Logs the run's figures and shuts everything down; returns the exit status.
    int Stop();
    int exitCode() const { return exitCode_; }
#ifdef __EMSCRIPTEN__
    // The page went out of sight (false) or came back (true): application pause and focus.
    void SetVisible(bool visible);
#endif

private:
    void HandleEvents();
    void PressScriptedTaps(const PixelRect& viewport);
    void DrawFrame();
    std::string OverlayText() const;

    Options opt_;
    AppWindow window_;
    std::unique_ptr<Engine> engine_;
    GlRenderer renderer_;
    UiPainter painter_;
    FrameOverlay overlay_;
    FrameStats stats_;
    WindowInputRouter router_;
    AlOutput audio_;
    bool sound_ = false;
    bool soundsPending_ = true;
    bool shooting_ = false;
    bool showOverlay_ = false;
    size_t nextPress_ = 0;  // into taps_
    std::vector<ScriptedTap> taps_;
    uint64_t shotFrame_ = 0;
    int exitCode_ = 0;
    double startWall_ = 0.0, startCpu_ = 0.0;
    double lastStart_ = 0.0, lastCpu_ = 0.0;  // the previous frame's start
    uint64_t frames_ = 0;
    // Frames that began in play (a run under way), measured apart from menus and loading.
    uint64_t playFrames_ = 0;
    double playWall_ = 0.0, playCpu_ = 0.0, playMainCpu_ = 0.0;
    double lastMainCpu_ = 0.0;
    bool lastFrameInPlay_ = false;
#ifndef __EMSCRIPTEN__
    bool swapsChecked_ = false, swapsPaced_ = true;
    int fastFrames_ = 0;
#endif
};

bool WindowGame::Start() {
    StartupStep("main");
    shooting_ = !opt_.screenshot.empty();
    WindowOptions wo;
    if (!opt_.windowSize.empty()) ParseWindowSize(opt_.windowSize, wo.width, wo.height);
    wo.vsync = !shooting_ && !opt_.uncapped;
    if (!window_.Open(wo)) {
        std::fprintf(
            stderr,
            "No window could be opened (no display?). To run without one: treadfire --headless --autoplay\n");
        exitCode_ = 1;
        return false;
    }

    // Something decent on screen while the content loads and the scene builds.
    ClearFrame(window_.framebufferWidth(), window_.framebufferHeight(), window_.gameViewport());
    window_.SwapBuffers();
    StartupStep("window");

    EngineConfig cfg;
    cfg.seed = opt_.seed;
    cfg.saveDir = opt_.saveDir;
    cfg.headless = false;
    engine_ = std::make_unique<Engine>(cfg);
    engine_->Module<StoreModule>();  // the save is open (or set aside) before any component runs
    if (opt_.autoplay) engine_->Module<AutoplayBot>();
    StartupStep("engine and save");

    if (!renderer_.Init() || !painter_.Init(FontPath())) {
        std::fprintf(stderr, "The OpenGL ES 2 renderer could not start; see the log above.\n");
        exitCode_ = 1;
        return false;
    }
    overlay_.Init();
    StartupStep("renderer");
    showOverlay_ = opt_.overlay;
    for (const std::string& text : opt_.pressAt) {
        ScriptedTap t;
        if (ParseScriptedTap(text, t)) taps_.push_back(t);
    }
    std::stable_sort(taps_.begin(), taps_.end(),
                     [](const ScriptedTap& a, const ScriptedTap& b) { return a.seconds < b.seconds; });
    // A screenshot is a picture, not a performance: no sound for it. Otherwise the clips get
    // their lengths now and their samples after the first frame, when the sound output
    // opens too (a browser takes a while to make its audio context).
    if (!shooting_) LoadGameSounds(ClipData::Deferred);
    StartupStep("sound lengths");

    // A screenshot run never leaves the window; anything else opens links in the browser.
#ifdef __EMSCRIPTEN__
    WebPage::InstallUrlOpener();
    window_.SetVisibilityHandler([this](bool visible) { SetVisible(visible); });
#else
    if (!shooting_) Application::SetUrlOpener(OpenUrlWithDesktop);
#endif
    if (opt_.boss > 0) {
        Prefs::SetInt(CONSTANTS::ACHIEVED_LEVEL, opt_.boss);
        LevelManager::bossWaveFirst = true;
    }
    // The pools only play takes from fill over the frames after the first (see Frame).
    SetPlayPoolsWakeLate(true);
    engine_->SetSceneBuilder(BuildGameScene);
    engine_->LoadScene();
    StartupStep("scene");

    // With --screenshot every frame is exactly 1/60 s, so the same command gives the same
    // picture; otherwise the real time between frames drives the game.
    shotFrame_ =
        shooting_ ? std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(opt_.screenshotAt * 60.0 - 1e-6)))
                  : 0;
    startWall_ = NowSeconds();
    startCpu_ = CpuSeconds();
    lastStart_ = startWall_;
    lastCpu_ = startCpu_;
    lastMainCpu_ = MainThreadCpuSeconds();
    return true;
}

bool WindowGame::Frame() {
    Engine& engine = *engine_;
    if (window_.closeRequested() || engine.quitRequested()) return false;
#ifdef __EMSCRIPTEN__
    // The browser's animation frames pace the page; nothing here may wait.
    window_.PollEvents();
#else
    // Pacing: the game's target frame rate when it is below the display's, and the
    // display's own rate when swaps turn out not to wait for it (vsync off in the driver,
    // virtual screens): a game left running must not spin a core for nothing.
    const int refresh = window_.refreshRate();
    const int target = engine.time().targetFrameRate;
    // Frames 30 to 90, past start-up's slow ones, tell whether swaps wait: a swap that
    // waits for the display seldom lets a frame end well inside a refresh period.
    if (!swapsChecked_ && frames_ > 30) {
        if (NowSeconds() - lastStart_ < 0.8 / refresh) ++fastFrames_;
        if (frames_ == 90) {
            swapsChecked_ = true;
            swapsPaced_ = fastFrames_ < 20;
        }
    }
    int rate = 0;
    if (!shooting_ && !opt_.uncapped) {
        if (target > 0 && target < refresh - 1)
            rate = target;
        else if (swapsChecked_ && !swapsPaced_)
            rate = target > 0 ? target : refresh;
    }
    if (router_.iconified()) {
        window_.PollEvents(0.25);  // a minimised app gets no frames, as in the background on a phone
    } else if (rate > 0) {
        const double next = lastStart_ + 1.0 / rate;
        for (double now = NowSeconds(); now < next; now = NowSeconds()) window_.PollEvents(next - now);
        window_.PollEvents();
    } else {
        window_.PollEvents();
    }
#endif
    HandleEvents();
    if (window_.closeRequested()) return false;
    if (router_.iconified()) return true;

    const PixelRect vp = window_.gameViewport();
    Input::SetScreenSize(vp.w, vp.h);
    const double now = NowSeconds();
    const float dt = shooting_ ? 1.0f / 60.0f : static_cast<float>(now - lastStart_);
    const double cpuNow = CpuSeconds(), mainCpuNow = MainThreadCpuSeconds();
    if (frames_ > 0) {
        stats_.Add(now - lastStart_, cpuNow - lastCpu_);
        if (lastFrameInPlay_) {
            ++playFrames_;
            playWall_ += now - lastStart_;
            playCpu_ += cpuNow - lastCpu_;
            playMainCpu_ += mainCpuNow - lastMainCpu_;
        }
    }
    lastFrameInPlay_ = GameManager::CurrentState() == GameState::PlayState;
    lastStart_ = now;
    lastCpu_ = cpuNow;
    lastMainCpu_ = mainCpuNow;
    PressScriptedTaps(vp);
    // Play's pools wake after the first frame is shown, a slice a frame (a scene reload
    // leaves them asleep again); a run that starts first finds them all woken before it
    // plays a frame.
    if (frames_ > 0 && engine.scene().hasLateWakes() &&
        !engine.scene().WakeLate(GameManager::CurrentState() == GameState::PlayState ? -1.0 : kLateWakeMsPerFrame))
        StartupStep("play pools");
    router_.Steer(dt, GameManager::CurrentState() == GameState::PlayState, vp.w, vp.h);
    engine.Frame(dt);
    if (frames_ == 0) StartupStep("first update");
    DrawFrame();
    ++frames_;
    if (shooting_ && engine.time().frameCount >= shotFrame_) {
        std::string error;
        if (SaveFramebufferPng(opt_.screenshot, window_.framebufferWidth(), window_.framebufferHeight(),
                               &error)) {
            Debug::Log("Screenshot saved: " + opt_.screenshot);
        } else {
            std::fprintf(stderr, "Screenshot failed: %s\n", error.c_str());
            exitCode_ = 1;
        }
        return false;
    }
    window_.SwapBuffers();
    // The sound output opens after the first frame is on screen. A browser shows a frame only
    // once the page's frame callback returns, so there it waits for the end of the second
    // frame: making the audio context and mixing the menu music's first notes would
    // otherwise hold the first picture back.
    if (frames_ == 2 && !shooting_) sound_ = audio_.Open();
    if (sound_) {
        audio_.Pump();
        // The clips are synthesised a few milliseconds a frame (one played before its turn
        // is made when it is first mixed).
        if (soundsPending_)
            soundsPending_ = engine.Module<AudioLibrary>().MakePending(kSynthesisSecondsPerFrame);
    }

    if (opt_.frames >= 0 && static_cast<int64_t>(frames_) >= opt_.frames) return false;
    if (opt_.seconds >= 0 && NowSeconds() - startWall_ >= opt_.seconds) return false;
    return true;
}

int WindowGame::Stop() {
    const double wall = NowSeconds() - startWall_, cpu = CpuSeconds() - startCpu_;
    if (frames_ > 0 && wall > 0) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "Window run: %llu frames in %.1f s, %.1f fps, %.2f ms CPU per frame (%dx%d)",
                      static_cast<unsigned long long>(frames_), wall, frames_ / wall, 1000.0 * cpu / frames_,
                      window_.framebufferWidth(), window_.framebufferHeight());
        Debug::Log(line);
    }
    if (playFrames_ > 0 && playWall_ > 0) {
        char line[240];
        std::snprintf(line, sizeof line,
                      "In play: %llu frames in %.1f s, %.1f fps, %.2f ms per frame, %.2f ms CPU per frame "
                      "(%.2f ms on the main thread)",
                      static_cast<unsigned long long>(playFrames_), playWall_, playFrames_ / playWall_,
                      1000.0 * playWall_ / playFrames_, 1000.0 * playCpu_ / playFrames_,
                      1000.0 * playMainCpu_ / playFrames_);
        Debug::Log(line);
    }
    if (engine_) engine_->SendApplicationQuit();
    Application::SetUrlOpener(nullptr);
#ifndef __EMSCRIPTEN__
    ReapUrlOpeners();
#endif
    if (sound_) audio_.Close();
    overlay_.Shutdown();
    painter_.Shutdown();
    renderer_.Shutdown();
    engine_.reset();
    return exitCode_;
}

#ifdef __EMSCRIPTEN__
void WindowGame::SetVisible(bool visible) {
    if (!engine_) return;
    WindowEvent e;
    e.type = WindowEvent::Type::Focus;
    e.down = visible;
    router_.Route({e}, *engine_);
    // Hidden: the pause above flushed the save; copy it now, while the page still runs.
    if (!visible) WebPage::SaveNow();
}
#endif

// --press-at: a tap through the same queue as the mouse, in the frame whose game time
// (unscaled, so a pause does not hold it back) reaches the given second.
void WindowGame::PressScriptedTaps(const PixelRect& vp) {
    const double now = engine_->time().unscaledTime + 1e-6;
    while (nextPress_ < taps_.size() && taps_[nextPress_].seconds <= now) {
        const ScriptedTap& t = taps_[nextPress_];
        ++nextPress_;
        if (t.back) {
            Input::PushKey(Key::Escape, true);
            Input::PushKey(Key::Escape, false);
            continue;
        }
        // Our pixels run bottom-up; the fractions are given top-down, as one reads a picture.
        const Vec2 p(static_cast<float>(t.x * vp.w), static_cast<float>((1.0 - t.y) * vp.h));
        Input::PushPointerDown(0, p);
        Input::PushPointerUp(0, p);
    }
}

void WindowGame::HandleEvents() {
    const WindowInputRouter::Requests r = router_.Route(window_.TakeEvents(), *engine_);
    if (r.toggleOverlay) showOverlay_ = !showOverlay_;
    if (r.toggleFullscreen) window_.ToggleFullscreen();
    // P is a pause key: it pauses a run in play and, pressed again, resumes it as the back
    // key does (through the countdown).
    if (r.pause) {
        if (GameManager::CurrentState() == GameState::PlayState)
            GameManager::PauseGame();
        else if (GameManager::CurrentState() == GameState::PauseState)
            GameManager::ResumeGame();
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
    std::snprintf(
        text, sizeof text,
        "%.0f fps  %.1f ms\ncpu %.1f ms/frame\nobjects %zu\ndraws %d  meshes %d  particles %d\n%dx%d %s",
        stats_.fps(), stats_.frameMs(), stats_.cpuMs(), engine_->scene().objectCount(), r.drawCalls,
        r.meshesDrawn, r.particlesDrawn, window_.framebufferWidth(), window_.framebufferHeight(),
        window_.contextApi().c_str());
    return text;
}
#ifdef __EMSCRIPTEN__
// The page's game: it lives as long as the page does.
std::unique_ptr<WindowGame> g_pageGame;

void BrowserFrame(void*) {
    const double start = emscripten_get_now();
    if (!g_pageGame->Frame()) {
        emscripten_cancel_main_loop();
        const int code = g_pageGame->Stop();
        WebPage::SaveNow();
        WebPage::GameEnded(code);
        return;
    }
    WebPage::AfterFrame(emscripten_get_now() - start);
}
#endif
}  // namespace

#ifdef __EMSCRIPTEN__
// main returns at once; the browser then calls BrowserFrame once per animation frame.
int RunWindow(const Options& opt) {
    g_pageGame = std::make_unique<WindowGame>(opt);
    if (!g_pageGame->Start()) return g_pageGame->exitCode();
    emscripten_set_main_loop_arg(BrowserFrame, nullptr, 0, 0);
    return 0;
}
#else
int RunWindow(const Options& opt) {
    WindowGame game(opt);
    if (!game.Start()) return game.exitCode();
    while (game.Frame()) {
    }
    return game.Stop();
}
#endif

#endif
