/*
 * Starts a child program with its output on a pipe, collects the text until the pipe closes or a
 * wanted string appears, then reaps the child. Both public runners share one routine and differ in
 * the needle and in whether standard error is merged. The raw wait status goes back to the caller,
 * and ExitCode turns it into a number.
 */
#include "support/RunProgram.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
std::string Run(std::vector<std::string>& args, int& status, bool mergeErrors, const std::string* killOn) {
    status = -1;
    int out[2];
    if (pipe(out) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (mergeErrors) posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, read would never report end of file.
    close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
        text.append(buf, static_cast<size_t>(n));
        // Searches all the text so far, so a needle split across two reads is still found.
        if (killOn && spawned == 0 && text.find(*killOn) != std::string::npos) {
            kill(pid, SIGKILL);
            break;
        }
    }
    close(out[0]);
    if (spawned == 0) waitpid(pid, &status, 0);
    return text;
}

}  // namespace

std::string RunProgram(std::vector<std::string> args, int& status, bool mergeErrors) {
    return Run(args, status, mergeErrors, nullptr);
}

std::string RunProgramUntil(std::vector<std::string> args, const std::string& needle, int& status) {
    return Run(args, status, true, &needle);
}

int ExitCode(int status) {
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
