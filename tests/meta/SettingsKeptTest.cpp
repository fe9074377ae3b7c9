// The real program, its settings page pressed through --press-at: what the player sets comes
// back after a normal restart and after the program is killed right after the change.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace {

// Places on the 1080 x 1920 headless screen, as fractions from its top-left.
const char* kSettingsTab = "0.8,0.94";
const char* kMusicSwitch = "0.77,0.237";
const char* kSoundSwitch = "0.77,0.326";
const char* kShadowSwitch = "0.77,0.414";
const char* kLanguageButton = "0.285,0.661";
const char* kGerman = "0.287,0.344";

std::string At(double seconds, const char* where) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f@%s", seconds, where);
    return buf;
}

nlohmann::json Settings(const std::string& dir) {
    int status = 0;
    const std::string out = RunProgram({TREADFIRE_BINARY, "--headless", "--frames", "2", "--summary", "--save-dir", dir,
                                        "--log-level", "off"},
                                       status);
    EXPECT_EQ(ExitCode(status), 0) << out;
    return nlohmann::json::parse(out, nullptr, false)["settings"];
}

TEST(SettingsKept, AcrossARestartAndASigkillRightAfterTheChange) {
    const auto dir = std::filesystem::temp_directory_path() / ("treadfire-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Music off and shadows on, then the program ends as usual.
    int status = 0;
    std::string out = RunProgram({TREADFIRE_BINARY, "--headless", "--seconds", "7", "--save-dir", dir.string(),
                                  "--press-at", At(4.5, kSettingsTab), At(5.5, kMusicSwitch), At(6.0, kShadowSwitch)},
                                 status, true);
    EXPECT_EQ(ExitCode(status), 0) << out;
    EXPECT_NE(out.find("Settings: shadows on stored"), std::string::npos) << out;
    nlohmann::json s = Settings(dir.string());
    EXPECT_EQ(s["music"], false);
    EXPECT_EQ(s["shadows"], true);
    EXPECT_EQ(s["effects"], true);

    // Effects off and German, and the program is killed the moment the language is stored.
    out = RunProgramUntil({TREADFIRE_BINARY, "--headless", "--seconds", "60", "--save-dir", dir.string(), "--press-at",
                           At(4.5, kSettingsTab), At(5.5, kSoundSwitch), At(6.0, kLanguageButton), At(6.5, kGerman)},
                          "Settings: language German stored", status);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << out;
    s = Settings(dir.string());
    std::filesystem::remove_all(dir);
    EXPECT_EQ(s["language"], "German");
    EXPECT_EQ(s["effects"], false);
    EXPECT_EQ(s["music"], false);
    EXPECT_EQ(s["shadows"], true);
}

}  // namespace
