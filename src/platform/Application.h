#pragma once
// Application information and requests: identifier, version, quit, open a URL, and the
// folder where saves live. The window backend installs how URLs are opened; headless runs
// only log them.
#include <functional>
#include <string>

class Application {
public:
    static constexpr const char* kIdentifier = "com.treadfire.game";

    static std::string identifier() { return kIdentifier; }
    static std::string version();
    static void Quit();
    // Hands the URL to the platform's opener (never through a shell); only http(s) URLs.
    static bool OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    // The folder for the save file: --save-dir when given, else $XDG_DATA_HOME/treadfire,
    // else ~/.local/share/treadfire. Created when missing.
    static std::string persistentDataPath();
    // The folder holding content/ (set by --content-dir or found next to the program).
    static std::string contentPath();
    static void SetContentPath(std::string path);
};
