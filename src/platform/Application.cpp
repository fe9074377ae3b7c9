/*
 * Answers process-wide requests through static functions that share two file-level variables, the
 * URL opener and the content folder. Quit and the save folder consult the current Engine when
 * there is one, and both still work when there is none. Each folder look-up goes from an explicit
 * setting to the environment and then to a built-in fallback.
 */
#include "platform/Application.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
std::function<bool(const std::string&)> g_opener;
std::string g_contentPath;
}  // namespace

std::string Application::version() {
    return TREADFIRE_VERSION;
}

void Application::Quit() {
    if (Engine* e = Engine::CurrentOrNull()) e->RequestQuit();
}

bool Application::OpenURL(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Debug::LogWarning("OpenURL refused (not an http(s) URL): " + url);
        return false;
    }
    // Without an opener the URL is only logged, and the request still counts as handled.
    if (g_opener) return g_opener(url);
    Debug::Log("OpenURL: " + url);
    return true;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    g_opener = std::move(opener);
}

std::string Application::persistentDataPath() {
    namespace fs = std::filesystem;
    std::string dir;
    // The environment decides when no engine is running yet. A variable that is set but empty
    // counts as unset.
    if (Engine* e = Engine::CurrentOrNull(); e && !e->config().saveDir.empty()) {
        dir = e->config().saveDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = std::string(xdg) + "/treadfire";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::string(home) + "/.local/share/treadfire";
    } else {
        dir = "treadfire-data";
    }
    std::error_code ec;
    // The error_code overload keeps a failed creation from throwing; the path is returned either
    // way.
    fs::create_directories(dir, ec);
    return dir;
}

std::string Application::contentPath() {
    namespace fs = std::filesystem;
    // These two are checked on each call, ahead of the stored search result, so SetContentPath
    // takes effect even after a search. Setting an empty path brings the search back.
    if (!g_contentPath.empty()) return g_contentPath;
    if (const char* env = std::getenv("TREADFIRE_CONTENT"); env && *env) return env;
    // Looked for once: every content file asks, and each look is a call to the file system
    // (in the browser a call out to JavaScript).
    static const std::string found = [] {
        std::error_code ec;
        for (const fs::path& candidate : {fs::path("content"), fs::path(TREADFIRE_SOURCE_DIR) / "content"}) {
            if (fs::is_directory(candidate, ec)) return candidate.string();
        }
        return (fs::path(TREADFIRE_SOURCE_DIR) / "content").string();
    }();
    return found;
}

void Application::SetContentPath(std::string path) {
    g_contentPath = std::move(path);
}
