// The real program, launched on a save whose quit stamp is ten hours old: the idle page
// opens at start-up and the autoplay bot collects the capped earnings.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace {

TEST(IdleIncomeRun, TenHoursAwayOpensThePageAtStartUpAndPaysTheCap) {
    const auto dir = std::filesystem::temp_directory_path() / ("treadfire-idle-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    int status = 0;
    // A first launch writes the quit stamp when it closes...
    RunProgram({TREADFIRE_BINARY, "--headless", "--seconds", "1", "--save-dir", dir.string(), "--log-level", "off"}, status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // ...which is moved ten hours back, as if the player had been away that long.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "treadfire.db").string().c_str(), &db), SQLITE_OK);
    const char* sql =
        "UPDATE prefs SET value = CAST(CAST(value AS INTEGER) - 360000000000 AS TEXT) WHERE key = 'QuitTimeStamp'";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);

    const std::string out = RunProgram({TREADFIRE_BINARY, "--headless", "--autoplay", "--summary", "--seconds", "8",
                                 "--save-dir", dir.string(), "--log-level", "off"},
                                status);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    const nlohmann::json j = nlohmann::json::parse(out);
    // The content's rates: 0.05 coins a second (multiplier 1 on a fresh save) and 0.05 bolts
    // a minute, over the 8-hour cap.
    EXPECT_EQ(j["idleIncomePaid"]["coins"], 1440);
    EXPECT_EQ(j["idleIncomePaid"]["bolts"], 24);
    EXPECT_EQ(j["coinBalance"].get<int>() - j["coinsEarned"].get<int>(), 1440);
}

}  // namespace
