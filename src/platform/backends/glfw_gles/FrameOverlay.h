#pragma once
// The F3 frame-time overlay: a few lines of plain text in the top-left corner of the game
// viewport, drawn with stb_easy_font's quads and one flat-colour shader so it works before
// (and independently of) the UI painter. FrameStats averages the figures it shows.
#include <cstdint>
#include <string>

#include "platform/backends/glfw_gles/GameViewport.h"

// Frame figures averaged over about half a second, so the numbers can be read.
class FrameStats {
public:
    // One frame: wall time since the previous frame and the process CPU time it used
    // (software GL's worker threads included).
    void Add(double frameSeconds, double cpuSeconds);
    double fps() const { return fps_; }
    double frameMs() const { return frameMs_; }
    double cpuMs() const { return cpuMs_; }

private:
    double sumFrame_ = 0, sumCpu_ = 0;
    int frames_ = 0;
    double fps_ = 0, frameMs_ = 0, cpuMs_ = 0;
};

class FrameOverlay {
public:
    bool Init();
    // Draws the lines (separated by '\n') over the viewport's top-left corner.
    void Draw(const std::string& text, const PixelRect& viewport);
    void Shutdown();

private:
    uint32_t program_ = 0;
    uint32_t buffer_ = 0;
    int posAttrib_ = -1;
    int screenUniform_ = -1;
    int colorUniform_ = -1;
};
