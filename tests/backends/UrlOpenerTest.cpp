// Links open through the desktop's opener: xdg-open started directly with the URL as its one
// argument (no shell, so nothing in a URL runs), and a missing opener fails with a log line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/backends/glfw_gles/UrlOpener.h"

namespace {

namespace fs = std::filesystem;

// PATH set to one folder for the test's lifetime.
struct OnlyPath {
    explicit OnlyPath(const fs::path& dir) : saved(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", dir.c_str(), 1);
    }
    ~OnlyPath() { setenv("PATH", saved.c_str(), 1); }
    std::string saved;
};

struct TempDir {
    TempDir() : path(fs::temp_directory_path() / ("treadfire-opener-" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

TEST(UrlOpener, HandsTheUrlToXdgOpenAsItsOneArgumentWithoutAShell) {
    TempDir dir;
    {
        std::ofstream script(dir.path / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"${0%/*}/opened\"\n";
    }
    fs::permissions(dir.path / "xdg-open", fs::perms::owner_all);
    const std::string url = "https://example.org/a b?x=1;touch${IFS}pwned&y=$(id)`id`|cat";
    {
        OnlyPath path(dir.path);
        ASSERT_TRUE(OpenUrlWithDesktop(url));
        ReapUrlOpeners(true);
    }
    std::ifstream in(dir.path / "opened");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir.path / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(UrlOpener, AMissingOpenerFailsQuietlyWithALogLine) {
    TempDir dir;  // empty: no xdg-open on this PATH
    LogCapture log;
    Application::SetUrlOpener(OpenUrlWithDesktop);
    bool opened = true;
    {
        OnlyPath path(dir.path);
        opened = Application::OpenURL("https://example.org/");
    }
    Application::SetUrlOpener(nullptr);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(log.Contains("Cannot open https://example.org/: xdg-open is not available")) << log.Text();
    // Anything but a web address never reaches the opener.
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains("OpenURL refused"));
}

}  // namespace
