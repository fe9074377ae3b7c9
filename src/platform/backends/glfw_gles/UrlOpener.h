#pragma once
// Opens links from the game (settings and credits pages) in the desktop's browser:
// xdg-open with the URL as its one argument, started directly, never through a shell,
// so nothing in a URL can become a command. Application::OpenURL has already refused
// anything that is not http(s).
#include <string>

bool OpenUrlWithDesktop(const std::string& url);
// Collects finished opener processes (called now and then; they exit at once). With `wait`
// it waits for every one still running (at exit, and tests).
void ReapUrlOpeners(bool wait = false);
