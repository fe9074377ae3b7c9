// The headless run's end-of-run summary, read the way a script reads it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace {

// Launches the built program as a child process, captures its output and parses it as JSON, the
// way an outside script would. One run is left idle, one is played by the bot and one is limited
// to chosen waves; refused command lines are checked by their exit code. Each test gives the
// program a save folder named after the test process, so runs start from an empty save and do not
// share one. The exit status is asserted before parsing, since a failed run need not have printed
// JSON.
TEST(HeadlessSummary, PrintsOneJsonObjectWithTheRunsFigures) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("treadfire-summary-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    int status = 0;
    // Logging is turned off because everything captured is handed to the parser, and a stray log
    // line would break it.
    const std::string out = RunProgram({TREADFIRE_BINARY, "--headless", "--summary", "--seconds", "5",
                                        "--save-dir", dir.string(), "--log-level", "off"},
                                       status);
    std::filesystem::remove_all(dir);
    // The exit code has a meaning only if the process ended normally, so WIFEXITED is tested
    // before WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    const nlohmann::json j = nlohmann::json::parse(out);  // the whole output is the one object
    // 5 simulated seconds at 60 frames a second.
    EXPECT_EQ(j["frames"], 300);
    EXPECT_NEAR(j["simSeconds"].get<double>(), 5.0, 1e-3);
    EXPECT_EQ(j["state"], "MenuState");  // past the splash, nobody pressed anything
    EXPECT_EQ(j["level"], 1);
    for (const char* key :
         {"score", "thisGameCoin", "thisGameBolt", "coinBalance", "boltBalance", "continues", "wavesSpawned",
          "enemiesDestroyed", "coinsEarned", "boltsEarned", "missionsCompleted"})
        EXPECT_EQ(j[key], 0) << key;
    for (const char* key : {"paid", "coins", "bolts"}) EXPECT_EQ(j["missionRewards"][key], 0) << key;
    // Frame times depend on the machine, so only their order is checked, not their size.
    const auto& ms = j["frameMs"];
    EXPECT_GE(ms["p50"].get<double>(), 0.0);
    EXPECT_LE(ms["p50"].get<double>(), ms["p99"].get<double>());
    EXPECT_LE(ms["p99"].get<double>(), ms["max"].get<double>());
    // The autoplay section is left out entirely without the bot, whereas the kinds table is
    // present but empty.
    EXPECT_FALSE(j.contains("autoplay"));
    EXPECT_EQ(j["enemiesByKind"], nlohmann::json::object());
}

TEST(HeadlessSummary, AnAutoplayRunShowsEnemiesDestroyedAndCoinsEarned) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("treadfire-autoplay-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    int status = 0;
    const std::string out =
        RunProgram({TREADFIRE_BINARY, "--headless", "--autoplay", "--summary", "--seconds", "40", "--seed",
                    "3", "--save-dir", dir.string(), "--log-level", "off"},
                   status);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    const nlohmann::json j = nlohmann::json::parse(out);
    // Only "more than none" is asked of the play figures, so tuning the game does not break the
    // test.
    EXPECT_GT(j["enemiesDestroyed"].get<int>(), 0);
    EXPECT_GT(j["coinsEarned"].get<int>(), 0);
    EXPECT_EQ(j["coinBalance"], j["coinsEarned"]);  // a fresh save: every coin came from play
    EXPECT_EQ(j["autoplay"]["runsStarted"], 1);
    // Zero is acceptable; what matters is that each kind has a numeric entry, since get<int>
    // throws on anything else.
    for (const char* kind : {"RapidFire", "Magnet", "Heal", "Sidekick", "Shield", "XPIncrease", "TwinBee"})
        EXPECT_GE(j["powerUpsCollected"][kind].get<int>(), 0) << kind;
    int byKind = 0;
    for (const auto& [kind, n] : j["enemiesByKind"].items()) {
        // rfind from position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(kind.rfind("Enemy", 0), 0u) << kind;
        byKind += n.get<int>();
    }
    EXPECT_GT(byKind, 0);
    // The kinds may add up to less than the total: with 10 destroyed and one of them a boss,
    // byKind is 9.
    EXPECT_LE(byKind, j["enemiesDestroyed"].get<int>()) << "bosses are counted apart";

    // The bot plays headless only.
    const std::string refused = RunProgram({TREADFIRE_BINARY, "--autoplay", "--log-level", "off"}, status);
    // Exit code 2 marks a refused command line, as distinct from a crash, where WIFEXITED is
    // false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << refused;
}

TEST(HeadlessSummary, ChosenWavesBringTheirKindsIntoPlay) {
    const auto dir = std::filesystem::temp_directory_path() / ("treadfire-waves-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    int status = 0;
    const std::string out =
        RunProgram({TREADFIRE_BINARY, "--headless", "--autoplay", "--summary", "--seconds", "30", "--seed",
                    "2", "--waves", "sweepers,jumpers", "--save-dir", dir.string(), "--log-level", "off"},
                   status);
    // The folder is kept until the end of this test because the refused runs below are given it
    // too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    const nlohmann::json kinds = nlohmann::json::parse(out)["enemiesByKind"];
    // Every kind seen must be one of these four, but only two of them are required to appear,
    // which is checked after the loop.
    for (const auto& [kind, n] : kinds.items())
        EXPECT_TRUE(kind == "EnemySweep" || kind == "EnemySweepRound" || kind == "EnemyJumpy" ||
                    kind == "Enemy01")
            << kind;
    EXPECT_TRUE(kinds.contains("EnemySweep") && kinds.contains("EnemyJumpy")) << kinds.dump();

    // A name that is not a normal wave is refused before anything starts.
    RunProgram({TREADFIRE_BINARY, "--headless", "--waves", "boss01", "--save-dir", dir.string()}, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    // An unknown name is refused with the same code as a known wave that may not be chosen.
    RunProgram({TREADFIRE_BINARY, "--headless", "--waves", "no_such_wave", "--save-dir", dir.string()},
               status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
