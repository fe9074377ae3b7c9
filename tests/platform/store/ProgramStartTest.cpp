// The real program against bad save folders: it starts, says what happened, and runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/store/Prefs.h"
#include "platform/store/SaveFolder.h"

extern char** environ;

namespace {
// Runs the headless program on `folder` for a few frames; returns its exit status and
// what it wrote to stderr.
int RunProgram(const SaveFolder& folder, std::string& errText) {
    const std::string errFile = folder.path() + "/stderr.txt";
    std::vector<std::string> args = {TREADFIRE_BINARY, "--headless", "--frames", "30",
                                     "--save-dir",     folder.path()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    errText = folder.ReadFile("stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(ProgramStart, RunsOnAGarbageSaveAndSetsItAside) {
    SaveFolder folder;
    folder.WriteFile("treadfire.db", "PK\x03\x04 definitely a zip file, not a save");
    std::string err;
    EXPECT_EQ(RunProgram(folder, err), 0) << err;
    EXPECT_NE(err.find("is damaged ("), std::string::npos) << err;
    EXPECT_EQ(folder.Find("treadfire.db.damaged-").size(), 1u);
    // The fresh file it started is a good save.
    EXPECT_EQ(RunProgram(folder, err), 0) << err;
    EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
}

TEST(ProgramStart, ASecondCopySaysSoAndLeavesTheFirstCopysSaveAlone) {
    SaveFolder folder;
    Engine first(folder.config());
    Prefs::SetInt("coins", 5);
    Prefs::Flush();
    std::string err;
    EXPECT_EQ(RunProgram(folder, err), 0) << err;
    EXPECT_NE(err.find("Another copy of Treadfire is using the save file"), std::string::npos) << err;
    EXPECT_EQ(folder.PeekPref("coins"), "5");
}
