/*
 * Starts xdg-open for a link and remembers its process id until the process has been collected,
 * which each new open also attempts without blocking.
 */
#include "platform/backends/glfw_gles/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "platform/Log.h"

extern char** environ;

namespace {
std::vector<pid_t> g_openers;
}

void ReapUrlOpeners(bool wait) {
    for (size_t i = 0; i < g_openers.size();) {
        int status = 0;
        // Zero means still running. Any other result drops the entry by moving the last one into
        // its place, so i stays put to examine that one next.
        if (waitpid(g_openers[i], &status, wait ? 0 : WNOHANG) != 0) {
            g_openers[i] = g_openers.back();
            g_openers.pop_back();
        } else {
            ++i;
        }
    }
}

bool OpenUrlWithDesktop(const std::string& url) {
    ReapUrlOpeners();
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        Debug::LogWarning("Cannot open " + url + ": xdg-open is not available");
        return false;
    }
    g_openers.push_back(pid);
    return true;
}
