/*
 * Averages frame timings and draws text over a dark box with its own small GL program. Init builds
 * the program and one vertex buffer, and Draw fills that buffer twice per call, first with the box
 * and then with the glyph triangles. All positions are in viewport pixels from the top-left, and
 * the vertex shader turns them into clip space. Init, Draw and Shutdown all need the GL context
 * current.
 */
#include "platform/backends/glfw_gles/FrameOverlay.h"

#include <GLES2/gl2.h>
#include <stb_easy_font.h>

#include <vector>

#include "platform/Log.h"

// Publishes new figures only once half a second has gathered, then starts again from zero; until
// then the getters keep the previous ones, or 0 at the start. With 60 ms frames the ninth brings
// the sum to 0.54, giving about 16.7 fps and 60 ms.
void FrameStats::Add(double frameSeconds, double cpuSeconds) {
    sumFrame_ += frameSeconds;
    sumCpu_ += cpuSeconds;
    ++frames_;
    if (sumFrame_ < 0.5) return;
    fps_ = frames_ / sumFrame_;
    frameMs_ = 1000.0 * sumFrame_ / frames_;
    cpuMs_ = 1000.0 * sumCpu_ / frames_;
    sumFrame_ = sumCpu_ = 0;
    frames_ = 0;
}

namespace {
// Maps pixels with y down to clip space with y up: (0, 0) becomes (-1, 1) and (uScreen.x,
// uScreen.y) becomes (1, -1).
const char* kVertex =
    "attribute vec2 aPos;\n"
    "uniform vec2 uScreen;\n"
    "void main() { gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, "
    "1.0); }\n";
const char* kFragment =
    "precision mediump float;\n"
    "uniform vec4 uColor;\n"
    "void main() { gl_FragColor = uColor; }\n";

GLuint Compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(std::string("Frame overlay shader: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// stb_easy_font's four-corner quads as two triangles each, scaled up from its tiny glyphs.
void AppendQuads(std::vector<float>& out, const std::vector<char>& stbVerts, int quads, float scale, float ox,
                 float oy) {
    struct V {
        float x, y, z;
        unsigned char c[4];
    };
    // stb_easy_font writes 16-byte vertices, three floats and four colour bytes, which V mirrors.
    // Only x and y are used; the colour comes from uColor.
    const V* v = reinterpret_cast<const V*>(stbVerts.data());
    for (int q = 0; q < quads; ++q) {
        const V* p = v + q * 4;
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) {
            out.push_back(ox + p[i].x * scale);
            out.push_back(oy + p[i].y * scale);
        }
    }
}
}  // namespace

// On failure program_ stays or returns to 0, which makes Draw do nothing, so a broken overlay
// costs only the overlay.
bool FrameOverlay::Init() {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        Debug::LogError("Frame overlay shader does not link");
        Shutdown();
        return false;
    }
    posAttrib_ = glGetAttribLocation(program_, "aPos");
    screenUniform_ = glGetUniformLocation(program_, "uScreen");
    colorUniform_ = glGetUniformLocation(program_, "uColor");
    glGenBuffers(1, &buffer_);
    return true;
}

void FrameOverlay::Draw(const std::string& text, const PixelRect& vp) {
    if (!program_ || vp.w <= 0 || vp.h <= 0 || posAttrib_ < 0) return;
    // Glyphs 7 px high at scale 1; keep them readable on a phone-sized and a 1080p window.
    const float scale = vp.h >= 1400 ? 3.0f : 2.0f;
    const float margin = 6.0f * scale;
    std::string copy = text;
    // stb_easy_font_print stops when its buffer is full, so each character gets 300 bytes, room
    // for 18 vertices. The extra 64 keep the buffer non-empty for empty text.
    std::vector<char> stbVerts(copy.size() * 300 + 64);
    const int quads =
        stb_easy_font_print(0, 0, copy.data(), nullptr, stbVerts.data(), static_cast<int>(stbVerts.size()));
    const float textW = static_cast<float>(stb_easy_font_width(copy.data())) * scale;
    const float textH = static_cast<float>(stb_easy_font_height(copy.data())) * scale;

    std::vector<float> background = {
        0,
        0,
        textW + 2 * margin,
        0,
        textW + 2 * margin,
        textH + 2 * margin,
        0,
        0,
        textW + 2 * margin,
        textH + 2 * margin,
        0,
        textH + 2 * margin,
    };
    std::vector<float> glyphs;
    // Each quad becomes six vertices of two floats.
    glyphs.reserve(static_cast<size_t>(quads) * 12);
    AppendQuads(glyphs, stbVerts, quads, scale, margin, margin);

    glViewport(vp.x, vp.y, vp.w, vp.h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenUniform_, static_cast<float>(vp.w), static_cast<float>(vp.h));
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(static_cast<GLuint>(posAttrib_));
    // The pointer refers to the buffer object, not its contents, so it stays valid for both
    // glBufferData calls below.
    glVertexAttribPointer(static_cast<GLuint>(posAttrib_), 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glUniform4f(colorUniform_, 0.0f, 0.0f, 0.0f, 0.6f);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(background.size() * sizeof(float)),
                 background.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 6);

    glUniform4f(colorUniform_, 1.0f, 1.0f, 0.55f, 1.0f);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(glyphs.size() * sizeof(float)), glyphs.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(glyphs.size() / 2));

    glDisableVertexAttribArray(static_cast<GLuint>(posAttrib_));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    // Depth test, culling and scissor stay off, and the viewport stays as set above; the next
    // drawer must set what it needs.
    glDisable(GL_BLEND);
}

// Zeroing the names makes a second call harmless and turns later Draw calls into no-ops.
void FrameOverlay::Shutdown() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (program_) glDeleteProgram(program_);
    buffer_ = 0;
    program_ = 0;
}
