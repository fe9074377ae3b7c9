// Runs the real program in a window under a virtual X server (Xvfb, Mesa's software GL)
// and checks the PNG it saves. Skips when xvfb-run is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CONSTANTS.h"
#include "persistence/PrefsX.h"
#include "platform/Engine.h"
#include "platform/store/Prefs.h"
#include "platform/store/StoreModule.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

extern char** environ;

namespace {
namespace fs = std::filesystem;

std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        const fs::path candidate = fs::path(rest.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return {};
}

std::string ReadFile(const fs::path& p);

// Runs argv (no shell) once with stdout and stderr into `log`; returns the exit status.
int RunProgramOnce(const std::vector<std::string>& args, const fs::path& log,
                   const std::vector<std::string>* env) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (env) {
        for (const std::string& v : *env) envp.push_back(const_cast<char*>(v.c_str()));
        envp.push_back(nullptr);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs argv (no shell) with stdout and stderr into `log`, in this environment or the
// given one; returns the exit status. Under the sanitizers the leak checker's own thread
// now and then crashes while it stops the GL driver's threads at exit ("LeakSanitizer has
// encountered a fatal error"): that run says nothing about the game, so it is run again
// once. A leak report or any other failure is returned as it is.
int RunProgram(const std::vector<std::string>& args, const fs::path& log,
               const std::vector<std::string>* env = nullptr) {
    const int rc = RunProgramOnce(args, log, env);
    if (rc == 0 || ReadFile(log).find("LeakSanitizer has encountered a fatal error") == std::string::npos)
        return rc;
    return RunProgramOnce(args, log, env);
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Rgb {
    int r, g, b;
    int Brightness() const { return r + g + b; }
};

struct Png {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // RGB, top row first
    Rgb At(int x, int y) const {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 3];
        return {p[0], p[1], p[2]};
    }
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(x, y));
        return n;
    }
    // Pixels in [x0,x1) × [y0,y1) (top-left origin) brighter than `threshold` (sum of RGB).
    int CountBrighter(int x0, int y0, int x1, int y1, int threshold) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y).Brightness() > threshold;
        return n;
    }
};

bool LoadPng(const fs::path& p, Png& out) {
    int comp = 0;
    unsigned char* data = stbi_load(p.c_str(), &out.w, &out.h, &comp, 3);
    if (!data) return false;
    out.px.assign(data, data + static_cast<size_t>(out.w) * out.h * 3);
    stbi_image_free(data);
    return true;
}

class WindowScreenshot : public testing::Test {
protected:
    void SetUp() override {
        xvfbRun_ = FindOnPath("xvfb-run");
        if (xvfbRun_.empty()) GTEST_SKIP() << "xvfb-run is not installed (tools/deps xvfb)";
        dir_ = fs::temp_directory_path() / ("tf_shot_" + std::to_string(getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "save");
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Runs the game in a fresh virtual screen big enough for a 1080x1920 window, on a save of
    // its own (a launch changes the save: the second one shows the short splash).
    int Shoot(const std::vector<std::string>& gameArgs, const std::string& png) {
        std::vector<std::string> args = {xvfbRun_,
                                         "-a",
                                         "-s",
                                         "-screen 0 1200x2000x24",
                                         TREADFIRE_BINARY,
                                         "--save-dir",
                                         SaveFor(png).string(),
                                         "--screenshot",
                                         (dir_ / png).string()};
        args.insert(args.end(), gameArgs.begin(), gameArgs.end());
        const int rc = RunProgram(args, dir_ / (png + ".log"));
        log_ = ReadFile(dir_ / (png + ".log"));
        return rc;
    }

    // The save folder the shot of `png` runs on.
    fs::path SaveFor(const std::string& png) const { return dir_ / ("save-" + png); }

    std::string xvfbRun_;
    fs::path dir_;
    std::string log_;
};
}  // namespace

// Colour families rather than exact values: lighting shades every face differently.
bool IsGrass(const Rgb& c) {
    return c.g > c.r + 25 && c.g > c.b + 40;
}
bool IsDirt(const Rgb& c) {
    return c.r > c.g + 15 && c.g > c.b + 15 && c.r > 120;
}
bool IsGround(const Rgb& c) {
    return IsGrass(c) || IsDirt(c);
}
bool IsSky(const Rgb& c) {
    return c.b > c.r + 50 && c.b >= c.g && c.b > 150;
}
bool IsKerb(const Rgb& c) {
    return std::abs(c.r - c.g) < 25 && std::abs(c.g - c.b) < 40 && c.r > 150;
}
// The first vehicle's light green body: bluer than the grass around it.
bool IsVehicleGreen(const Rgb& c) {
    return c.b > c.r + 5 && c.g > 150 && c.g > c.b + 60;
}
// Not the field: enemies, pickups, bullets, rocks, shadows.
bool IsNotField(const Rgb& c) {
    return !IsGround(c) && !IsKerb(c);
}
bool IsWhite(const Rgb& c) {
    return c.r > 230 && c.g > 230 && c.b > 230;
}
bool IsHudNavy(const Rgb& c) {
    return c.b > c.r + 20 && c.Brightness() < 200;
}

// The fraction of [x0,x1) × [y0,y1), given as fractions of the picture, where pred holds.
template <class Pred>
double Share(const Png& shot, double x0, double y0, double x1, double y1, Pred pred) {
    const int ax = static_cast<int>(x0 * shot.w), ay = static_cast<int>(y0 * shot.h);
    const int bx = static_cast<int>(x1 * shot.w), by = static_cast<int>(y1 * shot.h);
    const int area = (bx - ax) * (by - ay);
    return area > 0 ? static_cast<double>(shot.Count(ax, ay, bx, by, pred)) / area : 0.0;
}

TEST_F(WindowScreenshot, MenuShotShowsTheMeadowUnderTheSky) {
    for (const char* size : {"540x960", "1080x1920"}) {
        SCOPED_TRACE(size);
        const std::string png = std::string("menu_") + size + ".png";
        ASSERT_EQ(Shoot({"--size", size, "--at", "5"}, png), 0) << log_;  // after the splash
        Png shot;
        ASSERT_TRUE(LoadPng(dir_ / png, shot));
        EXPECT_EQ(std::to_string(shot.w) + "x" + std::to_string(shot.h), size);
        const int w = shot.w, h = shot.h;
        // The whole game area is drawn (no black hole where the scene should be), and the
        // window is exactly the game's aspect, so there are no bars either.
        const int dark = w * h - shot.CountBrighter(0, 0, w, h, 30);
        EXPECT_LT(dark, w * h / 10) << "mostly black: nothing was drawn";
        EXPECT_GT(shot.At(1, 1).Brightness(), 30) << "a bar where none belongs";
        // Not one flat colour: a lit scene has many shades.
        std::vector<bool> seen(4096);
        int shades = 0;
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2) {
                const Rgb c = shot.At(x, y);
                const int q = (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
                if (!seen[q]) seen[q] = true, ++shades;
            }
        EXPECT_GE(shades, 12) << "the picture is (nearly) one flat colour";
        // The first level's meadow and road fill the lower half, with grass in it; the
        // camera's sky shows at the top of the menu view.
        EXPECT_GT(shot.Count(0, h / 2, w, h, IsGround), w * h / 2 * 6 / 10) << "the lower half is not ground";
        EXPECT_GT(shot.Count(0, h / 2, w, h, IsGrass), w * h / 2 / 20) << "no grass in the lower half";
        EXPECT_GT(shot.Count(0, 0, w, h / 4, IsSky), w * h / 4 / 20) << "no sky at the top";
        // The vehicle waits left of the middle, seen from close by; the three tab buttons
        // (orange, purple, blue) stand along the bottom.
        EXPECT_GT(Share(shot, 0.0, 0.42, 0.55, 0.68, IsVehicleGreen), 0.12)
            << "no vehicle left of the middle";
        auto orange = [](const Rgb& c) { return c.r > 200 && c.g > 110 && c.g < 200 && c.b < 90; };
        auto purple = [](const Rgb& c) { return c.b > 200 && c.r > 100 && c.g < c.r - 20; };
        auto blue = [](const Rgb& c) { return c.b > 200 && c.r < 110 && c.g > 130 && c.g < 200; };
        EXPECT_GT(Share(shot, 0.06, 0.85, 0.32, 0.93, orange), 0.3) << "no orange tab at the bottom left";
        EXPECT_GT(Share(shot, 0.37, 0.85, 0.63, 0.93, purple), 0.3) << "no purple tab at the bottom middle";
        EXPECT_GT(Share(shot, 0.68, 0.85, 0.94, 0.93, blue), 0.3) << "no blue tab at the bottom right";
    }
}

TEST_F(WindowScreenshot, PlayShotShowsTheVehicleOnTheRoadAWaveAndTheHud) {
    // A tap after the splash starts the run; by 10 s the first wave has come down the road.
    ASSERT_EQ(Shoot({"--size", "540x960", "--press-at", "4.5", "--at", "10"}, "play.png"), 0) << log_;
    Png shot;
    ASSERT_TRUE(LoadPng(dir_ / "play.png", shot));
    ASSERT_EQ(shot.w, 540);
    ASSERT_EQ(shot.h, 960);
    EXPECT_LT(shot.w * shot.h - shot.CountBrighter(0, 0, shot.w, shot.h, 30), shot.w * shot.h / 10);
    // Ground: the road runs up the middle, as wide as the tank may steer, with grass beside
    // it where the far field widens.
    EXPECT_GT(Share(shot, 0.42, 0.55, 0.58, 0.72, IsDirt), 0.8) << "no road ahead of the vehicle";
    EXPECT_GT(Share(shot, 0.0, 0.8, 1.0, 0.95, IsDirt), 0.6) << "the road does not span the tank's row";
    EXPECT_GT(Share(shot, 0.0, 0.2, 0.05, 0.36, IsGrass), 0.6) << "no grass left of the road";
    EXPECT_GT(Share(shot, 0.95, 0.2, 1.0, 0.36, IsGrass), 0.6) << "no grass right of the road";
    // The vehicle sits on the road near the bottom, from behind; its green is nowhere at the sides.
    EXPECT_GT(Share(shot, 0.35, 0.74, 0.65, 0.92, IsVehicleGreen), 0.15) << "no vehicle at the bottom middle";
    EXPECT_LT(Share(shot, 0.0, 0.74, 0.25, 0.92, IsVehicleGreen), 0.05);
    // A wave: a field that is nearly all ground and road without one has things standing on it.
    EXPECT_GT(Share(shot, 0.0, 0.16, 1.0, 0.6, IsNotField), 0.03) << "no enemies on the field";
    // The HUD: the dark round pause button top right, the white level label top middle,
    // the yellow charge fill at the left end of its bar, the coin counter's icon top left.
    EXPECT_GT(Share(shot, 0.85, 0.025, 0.95, 0.08, IsHudNavy), 0.6) << "no pause button";
    EXPECT_GT(Share(shot, 0.36, 0.08, 0.64, 0.12, IsWhite), 0.1) << "no level label";
    auto yellow = [](const Rgb& c) { return c.r > 230 && c.g > 190 && c.b < 120; };
    EXPECT_GT(Share(shot, 0.155, 0.14, 0.19, 0.16, yellow), 0.5) << "no charge fill";
    EXPECT_GT(Share(shot, 0.04, 0.025, 0.12, 0.07, yellow), 0.2) << "no coin icon";
}

TEST_F(WindowScreenshot, OddWindowShapeIsLetterBoxedAndTheShotIsUpright) {
    // 700 wide at 960 high leaves 80-pixel bars left and right of the 540-wide game.
    ASSERT_EQ(Shoot({"--size", "700x960", "--at", "0.5", "--overlay"}, "boxed.png"), 0) << log_;
    Png shot;
    ASSERT_TRUE(LoadPng(dir_ / "boxed.png", shot));
    ASSERT_EQ(shot.w, 700);
    ASSERT_EQ(shot.h, 960);
    EXPECT_EQ(shot.CountBrighter(0, 0, 78, 960, 0), 0) << "left bar is not black";
    EXPECT_EQ(shot.CountBrighter(622, 0, 700, 960, 0), 0) << "right bar is not black";
    EXPECT_GT(shot.At(350, 480).Brightness(), 30);
    // The frame-time overlay sits at the game's top-left: its yellow text must be at the top
    // of the PNG (rows flipped from GL's bottom-up order) and inside the game, not on the bar.
    auto yellow = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb c = shot.At(x, y);
                n += c.r > 200 && c.g > 200 && c.b < 190;
            }
        return n;
    };
    EXPECT_GT(yellow(80, 0, 400, 150), 100) << "overlay text missing from the top-left";
    EXPECT_EQ(yellow(80, 810, 400, 960), 0) << "overlay drawn at the bottom: rows not flipped";
}

TEST_F(WindowScreenshot, SameCommandGivesTheSamePicture) {
    ASSERT_EQ(Shoot({"--size", "540x960", "--at", "2", "--seed", "7"}, "one.png"), 0) << log_;
    ASSERT_EQ(Shoot({"--size", "540x960", "--at", "2", "--seed", "7"}, "two.png"), 0) << log_;
    Png one, two;
    ASSERT_TRUE(LoadPng(dir_ / "one.png", one));
    ASSERT_TRUE(LoadPng(dir_ / "two.png", two));
    EXPECT_TRUE(one.px == two.px) << "fixed frame time should make the shot repeatable";
}

TEST_F(WindowScreenshot, UnwritablePathFailsWithAMessage) {
    const std::string missing = (dir_ / "no_such_folder" / "x.png").string();
    std::vector<std::string> args = {xvfbRun_,
                                     "-a",
                                     "-s",
                                     "-screen 0 800x1000x24",
                                     TREADFIRE_BINARY,
                                     "--save-dir",
                                     (dir_ / "save").string(),
                                     "--size",
                                     "540x960",
                                     "--screenshot",
                                     missing};
    EXPECT_EQ(RunProgram(args, dir_ / "bad.log"), 1);
    EXPECT_NE(ReadFile(dir_ / "bad.log").find("Screenshot failed"), std::string::npos)
        << ReadFile(dir_ / "bad.log");
    EXPECT_FALSE(fs::exists(missing));
}

// With the shadows setting on (a quality level that has them), the vehicle and the enemies
// throw dark shapes on the road and the grass; the ground itself throws none, so the field
// keeps its colour.
TEST_F(WindowScreenshot, ShadowsFallOnTheFieldWhenTheSettingIsOn) {
    {
        EngineConfig cfg;
        cfg.saveDir = SaveFor("shadows.png").string();
        Engine engine(cfg);
        engine.Module<StoreModule>();
        PrefsX::SetBool(CONSTANTS::SHADOW_PREFERENCE, true);
        ASSERT_TRUE(Prefs::Flush());
    }
    ASSERT_EQ(Shoot({"--size", "540x960", "--press-at", "4.5", "--at", "10"}, "shadows.png"), 0) << log_;
    Png shot;
    ASSERT_TRUE(LoadPng(dir_ / "shadows.png", shot));
    // Shadowed road: the road's hue, much darker (the vehicle's own dark parts are few).
    auto shadowedRoad = [](const Rgb& c) { return c.r > c.g + 8 && c.g > c.b && c.r > 60 && c.r < 150; };
    EXPECT_GT(Share(shot, 0.3, 0.72, 0.7, 0.95, shadowedRoad), 0.03) << "no shadow around the vehicle";
    // The field stays lit: only objects cast.
    EXPECT_GT(Share(shot, 0.0, 0.2, 0.05, 0.36, IsGrass), 0.6)
        << "the grass is darkened: the ground casts a shadow";
    EXPECT_GT(Share(shot, 0.42, 0.55, 0.58, 0.72, IsDirt), 0.6) << "the road is darkened";
}

// The software mixer's output through OpenAL: OpenAL Soft's file writer stands in for a
// sound card, so the menu music the game plays must arrive in the WAV it writes.
TEST_F(WindowScreenshot, MenuMusicReachesTheOpenAlDevice) {
    const fs::path wav = dir_ / "out.wav", conf = dir_ / "alsoft.conf";
    {
        std::ofstream c(conf);
        c << "[general]\ndrivers=wave\nsample-type=int16\nchannels=stereo\n[wave]\nfile=" << wav.string()
          << "\n";
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ALSOFT_", 0) != 0) env.emplace_back(*e);
    env.push_back("ALSOFT_CONF=" + conf.string());
    const std::vector<std::string> args = {xvfbRun_,
                                           "-a",
                                           "-s",
                                           "-screen 0 800x1000x24",
                                           TREADFIRE_BINARY,
                                           "--save-dir",
                                           (dir_ / "save").string(),
                                           "--size",
                                           "540x960",
                                           "--seconds",
                                           "5"};
    ASSERT_EQ(RunProgram(args, dir_ / "sound.log", &env), 0) << ReadFile(dir_ / "sound.log");
    const std::string log = ReadFile(dir_ / "sound.log");
    ASSERT_NE(log.find("Audio: OpenAL output"), std::string::npos) << log;

    // A plain 16-bit stereo WAV: find the data chunk and measure it.
    const std::string bytes = ReadFile(wav);
    ASSERT_GT(bytes.size(), 44u);
    ASSERT_EQ(bytes.substr(0, 4), "RIFF");
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
        return v;
    };
    size_t at = 12, dataAt = 0, dataSize = 0;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = u32(at + 4);
        if (bytes.compare(at, 4, "data") == 0) {
            dataAt = at + 8;
            dataSize = std::min<size_t>(size, bytes.size() - dataAt);
            break;
        }
        at += 8 + size + (size & 1);
    }
    ASSERT_GT(dataSize, 0u) << "no samples written";
    const size_t samples = dataSize / 2;
    // Measured over the stretches that sound (0.1 s windows with anything in them): a machine
    // busy enough to starve the device inserts silence, which says nothing about the mix.
    constexpr size_t kWindow = 9600;  // 0.1 s of 48 kHz stereo samples
    double sum = 0.0;
    size_t counted = 0;
    int loud = 0;
    for (size_t w0 = 0; w0 + kWindow <= samples; w0 += kWindow) {
        double wsum = 0.0;
        int wloud = 0, wmax = 0;
        for (size_t i = w0; i < w0 + kWindow; ++i) {
            const int16_t v = static_cast<int16_t>(static_cast<uint8_t>(bytes[dataAt + 2 * i]) |
                                                   static_cast<uint8_t>(bytes[dataAt + 2 * i + 1]) << 8);
            wsum += static_cast<double>(v) * v;
            wloud += std::abs(v) > 1000;
            wmax = std::max(wmax, std::abs(static_cast<int>(v)));
        }
        if (wmax <= 100) continue;
        sum += wsum;
        loud += wloud;
        counted += kWindow;
    }
    EXPECT_GT(samples / 2, 44100u) << "less than a second of sound";
    // A sanitized build on a loaded machine may spend most of the run starting up: two
    // sounding stretches are enough to judge the mix.
    ASSERT_GE(counted, kWindow * 2) << "the device got silence";
    const double rms = std::sqrt(sum / static_cast<double>(counted)) / 32768.0;
    EXPECT_GT(rms, 0.01) << "the device got silence";
    EXPECT_LT(rms, 0.5) << "the device got noise or clipping";
    EXPECT_GT(loud, static_cast<int>(counted / 20));
}

// Command-line mistakes about the window are usage errors (exit 2), caught before any
// window or display is needed.
TEST(WindowOptions, MistakesAreUsageErrors) {
    const fs::path log = fs::temp_directory_path() / ("tf_window_opts_" + std::to_string(getpid()) + ".log");
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "540"},
        {"--size", "540x"},
        {"--size", "x960"},
        {"--size", "-540x960"},
        {"--size", "10x10"},
        {"--size", "99999x960"},
        {"--size", "540x960junk"},
        {"--at", "1"},                            // --at without --screenshot
        {"--headless", "--screenshot", "x.png"},  // a headless run has no window to shoot
        {"--headless", "--size", "540x960"},
        {"--screenshot", "x.png", "--at", "-1"},
        {"--press-at", "soon"},
        {"--press-at", "5@0.5"},      // a place needs both fractions
        {"--press-at", "5@1.5,0.5"},  // outside the screen
        {"--press-at", "-1"},
        {"--press-at", "nan"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {TREADFIRE_BINARY};
        args.insert(args.end(), c.begin(), c.end());
        std::string shown;
        for (const auto& a : c) shown += a + " ";
        EXPECT_EQ(RunProgram(args, log), 2) << shown << "\n" << ReadFile(log);
    }
    fs::remove(log);
}

TEST(WindowOptions, NoDisplaySaysSoAndSuggestsHeadless) {
    // With DISPLAY and WAYLAND_DISPLAY unset the window cannot open: a clear message, exit 1.
    const fs::path log = fs::temp_directory_path() / ("tf_no_display_" + std::to_string(getpid()) + ".log");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0) env.push_back(v);
    }
    EXPECT_EQ(RunProgram({TREADFIRE_BINARY, "--size", "540x960"}, log, &env), 1);
    EXPECT_NE(ReadFile(log).find("--headless"), std::string::npos) << ReadFile(log);
    fs::remove(log);
}
