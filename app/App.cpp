/*
 * Turns the command line into an Options value, hands it to the headless or the windowed run and
 * returns that run's exit status. Most values are checked while CLI11 parses them, so a bad one
 * ends the program before either run starts. What needs the parsed values comes afterwards: the
 * seed conversion, the log level and the wave filter, all of which must be done before the run
 * begins.
 */
#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "app/WindowRun.h"
#include "world/WorldContent.h"

// Returns 0 after help or version, 2 for a refused command line, and otherwise whatever the chosen
// run returns.
int RunTreadfire(int argc, char** argv) {
    Options opt;
    CLI::App cli{
        "Treadfire: a portrait arcade shooter. One finger steers the tank; the gun fires by itself."};
    cli.set_version_flag("--version", std::string(TREADFIRE_VERSION));
    // Kept because --autoplay and --render-audio need this flag, and AddWindowOptions makes
    // several window options exclude it.
    auto* headless = cli.add_flag("--headless", opt.headless,
                                  "Run without a window or sound device (tests, bots, benchmarks)");
    // Negative counts are refused, so the default of -1 in Options can only mean that no limit was
    // given.
    cli.add_option("--frames", opt.frames, "Stop after N frames")->check(CLI::Range(0.0, 1.0e9));
    // NaN passes a range check (every comparison with it is false): refuse it by name.
    const CLI::Validator finite(
        [](std::string& text) {
            // Text that is no number reads as 0 here and passes; the conversion to double refuses
            // it. An overflow such as 1e999 reads as infinity and stops here.
            const double v = std::strtod(text.c_str(), nullptr);
            return std::isfinite(v) ? std::string() : std::string("expected a finite number, got " + text);
        },
        "FINITE");
    cli.add_option("--seconds", opt.seconds, "Stop after S seconds (simulated when headless)")
        ->check(finite)
        ->check(CLI::Range(0.0, 1.0e9));
    // Read as text: a conversion to an unsigned number would quietly wrap "-1" and clamp a
    // seed too long for 64 bits.
    std::string seedText;
    cli.add_option("--seed", seedText, "Seed of the random source, 0 to 18446744073709551615 (same seed and input, same run)")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The digit test also keeps out signs and spaces, which strtoull would accept. The
                // largest seed has 20 digits.
                const bool digits = !text.empty() && text.size() <= 20 &&
                                    text.find_first_not_of("0123456789") == std::string::npos;
                // strtoull sets errno on overflow but never clears it, so a leftover ERANGE would
                // refuse a good seed. 18446744073709551616 has 20 digits and is caught only by
                // this test.
                errno = 0;
                if (digits) (void)std::strtoull(text.c_str(), nullptr, 10);
                if (!digits || errno == ERANGE)
                    return std::string("expected a whole number from 0 to 18446744073709551615, got " + text);
                return std::string();
            },
            "SEED"));
    cli.add_option("--save-dir", opt.saveDir, "Folder for the save file (default: the user's data folder)")
        ->check(CLI::Validator(
            [](std::string& text) { return text.empty() ? std::string("expected a folder, got nothing") : std::string(); },
            "DIR"));
    cli.add_flag("--summary", opt.summary, "Headless: print a JSON summary of the run when it ends");
    cli.add_flag(
           "--autoplay", opt.autoplay,
           "Headless: a bot plays through the touch input (starts runs, steers, accepts one continue a run)")
        ->needs(headless);
    cli.add_option("--render-audio", opt.renderAudio,
                   "Headless: write what a listener would hear to FILE (32-bit float WAV, 48 kHz stereo)")
        ->needs(headless);
    cli.add_option("--boss", opt.boss,
                   "Play level N with its boss as the first wave (level N is saved, as a level reached)")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--log-level", opt.logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    cli.add_option("--waves", opt.waves,
                   "Every level plays only these waves (names from content/waves/waves.json), in order: "
                   "for looking at particular enemies")
        ->delimiter(',');
    AddWindowOptions(cli, opt, headless);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Besides giving the code, this prints the help, version or error text.
        const int code = cli.exit(e);
        // Help and version exit 0; every real error is a usage error.
        return code == 0 ? 0 : 2;
    }
    // The check above has already ruled out overflow. Without --seed the text is empty and the
    // default seed in Options stays.
    if (!seedText.empty()) opt.seed = std::strtoull(seedText.c_str(), nullptr, 10);
    LogLevel level = LogLevel::Info;
    Debug::ParseLevel(opt.logLevel, level);
    Debug::SetLevel(level);
    if (!opt.waves.empty()) {
        std::string error;
        // Wave names are checked only here, after parsing, so a refusal has to return the usage
        // status itself.
        if (!WorldContent::PlayOnly(opt.waves, error)) {
            std::fprintf(stderr, "--waves: %s\n", error.c_str());
            return 2;
        }
    }
    return opt.headless ? RunHeadless(opt) : RunWindow(opt);
}
