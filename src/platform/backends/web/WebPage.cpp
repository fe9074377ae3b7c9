#include "platform/backends/web/WebPage.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "platform/Application.h"
#include "platform/store/SaveDatabase.h"

namespace {
uint64_t g_copiedCommits = 0;
bool g_firstFrameTold = false;
double g_averageFrameMs = 0.0;

EM_JS(int, OpenInNewTab, (const char* url), {
    // With "noopener" window.open returns null even when the tab opened: nothing to check.
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
});

EM_JS(void, AskPageForSaveCopy, (), {
    if (Module['treadfireSaves']) Module['treadfireSaves'].changed();
});

EM_JS(void, TellPageFirstFrame, (), {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
});

EM_JS(void, TellPageMark, (const char* step), {
    (Module['treadfireMarks'] = Module['treadfireMarks'] || []).push([
        UTF8ToString(step), performance.now()
    ]);
});

EM_JS(void, TellPageGameEnded, (int code), {
    if (Module['onGameEnded']) Module['onGameEnded'](code);
});
}  // namespace

namespace WebPage {

void InstallUrlOpener() {
    Application::SetUrlOpener([](const std::string& url) { return OpenInNewTab(url.c_str()) != 0; });
}

void AfterFrame(double frameMs) {
    // A running mean over about 60 frames: steady enough to read, quick to follow.
    g_averageFrameMs =
        g_averageFrameMs == 0.0 ? frameMs : g_averageFrameMs + (frameMs - g_averageFrameMs) / 60.0;
    if (!g_firstFrameTold) {
        g_firstFrameTold = true;
        Mark("first frame");
        TellPageFirstFrame();  // the loading cover can go: the game has drawn
    }
    SaveNow();
}

double AverageFrameMs() {
    return g_averageFrameMs;
}

void SaveNow() {
    const uint64_t made = SaveDatabase::commitsMade();
    if (made == g_copiedCommits) return;
    g_copiedCommits = made;
    AskPageForSaveCopy();
}

void Mark(const char* step) {
    TellPageMark(step);
}

void GameEnded(int exitCode) {
    TellPageGameEnded(exitCode);
}

}  // namespace WebPage
