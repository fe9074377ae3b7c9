#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "app/WindowRun.h"

int RunTreadfire(int argc, char** argv) {
    Options opt;
    CLI::App cli{
        "Treadfire: a portrait arcade shooter. One finger steers the tank; the gun fires by itself."};
    cli.set_version_flag("--version", std::string(TREADFIRE_VERSION));
    auto* headless = cli.add_flag("--headless", opt.headless,
                                  "Run without a window or sound device (tests, bots, benchmarks)");
    cli.add_option("--frames", opt.frames, "Stop after N frames")->check(CLI::Range(0.0, 1.0e9));
    cli.add_option("--seconds", opt.seconds, "Stop after S seconds (simulated when headless)")
        ->check(CLI::Range(0.0, 1.0e9));
    cli.add_option("--seed", opt.seed, "Seed of the random source (same seed and input, same run)");
    cli.add_option("--save-dir", opt.saveDir, "Folder for the save file (default: the user's data folder)");
    cli.add_flag("--summary", opt.summary, "Headless: print a JSON summary of the run when it ends");
    cli.add_flag("--autoplay", opt.autoplay,
                 "Headless, or in a window with --screenshot: a bot plays through the touch input (starts "
                 "runs, steers, accepts one continue a run)");
    cli.add_option("--render-audio", opt.renderAudio,
                   "Headless: write what a listener would hear to FILE (32-bit float WAV, 48 kHz stereo)")
        ->needs(headless);
    cli.add_option("--log-level", opt.logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    AddWindowOptions(cli, opt, headless);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        // Help and version exit 0; every real error is a usage error.
        return code == 0 ? 0 : 2;
    }
    // A window is for a person to play in; the bot plays there only to be photographed.
    if (opt.autoplay && !opt.headless && opt.screenshot.empty()) {
        std::fprintf(stderr, "--autoplay needs --headless (or --screenshot, to picture the bot's play)\n");
        return 2;
    }
    LogLevel level = LogLevel::Info;
    Debug::ParseLevel(opt.logLevel, level);
    Debug::SetLevel(level);
    return opt.headless ? RunHeadless(opt) : RunWindow(opt);
}
