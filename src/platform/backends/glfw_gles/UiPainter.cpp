/*
 * Turns the UI's canvases into GL draw calls. Init builds the shader variants and the two buffers;
 * after that, Draw and DrawWorldCanvases each rebuild the shared list_ from the current engine's
 * UiSystem and pass it to Submit with the matrix that suits its coordinates. Submit uploads the
 * list, then walks its batches for scissor and atlas and their runs for the shader variant,
 * calling UploadAtlas when a batch needs another face. Shutdown releases the GL objects. A GL
 * context must be current for all of this.
 */
#include "platform/backends/glfw_gles/UiPainter.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/UiSystem.h"

namespace {

const char* kVertex = R"(
attribute vec3 aPos;
attribute vec4 aFrame;
attribute vec4 aColor;
attribute vec4 aShape;
attribute vec4 aFill;
attribute vec2 aUv;
uniform mat4 uMatrix;
varying vec4 vFrame;
varying vec4 vColor;
varying vec4 vShape;
varying vec4 vFill;
varying vec2 vUv;
void main() {
    vFrame = aFrame;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    vUv = aUv;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// Shapes by signed distance in the shape's own frame (centre origin, half size h); the
// coverage of a pixel is its distance over the anti-aliasing width. Compiled four ways
// (GLYPHS; SHAPES; FULL: shapes with triangles and radial fills; SOLID: the insides of large
// boxes, fully covered, plain colour) because a software rasteriser runs every branch of a
// shader for every pixel: the plain variants cost a fraction.
const char* kFragment = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uAtlas;
varying vec4 vFrame;
varying vec4 vColor;
varying vec4 vShape;
varying vec4 vFill;
varying vec2 vUv;

float sdBox(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float sdEllipse(vec2 p, vec2 h) {
    return (length(p / h) - 1.0) * min(h.x, h.y);
}
#ifdef FULL
// Apex at (h.x, 0), base from (-h.x, -h.y) to (-h.x, h.y).
float sdTriangle(vec2 p, vec2 h) {
    vec2 p0 = vec2(h.x, 0.0), p1 = vec2(-h.x, h.y), p2 = vec2(-h.x, -h.y);
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
#endif
// Whether the fill keeps this point: method 0 horizontal, 1 vertical, 2 radial.
float filled(vec2 p, vec2 h) {
    float method = vFill.x;
    if (method < -0.5) return 1.0;
    float amount = vFill.y;
    float origin = vFill.z;
    vec2 uv = p / (2.0 * h) + 0.5;
    if (method < 0.5) return origin < 0.5 ? step(uv.x, amount) : step(1.0 - amount, uv.x);
#ifndef FULL
    return origin < 0.5 ? step(uv.y, amount) : step(1.0 - amount, uv.y);
#else
    if (method < 1.5) return origin < 0.5 ? step(uv.y, amount) : step(1.0 - amount, uv.y);
    // Radial: the sweep starts at the bottom, right, top or left (origin 0..3).
    float start = origin < 0.5 ? -1.5707963 : (origin < 1.5 ? 0.0 : (origin < 2.5 ? 1.5707963 : 3.1415926));
    float a = atan(p.y, p.x);
    float t = vFill.w > 0.5 ? start - a : a - start;
    t = fract(t / 6.2831853 + 1.0);
    return step(t, amount);
#endif
}
#ifdef GLYPHS
float glyph() {
    float d = texture2D(uAtlas, vUv).a;
    float soft = max(vShape.z, 0.001);
    return smoothstep(0.502 - soft, 0.502 + soft, d);
}
#endif
float shape() {
    float kind = vShape.x;
    vec2 p = vFrame.xy, h = vFrame.zw;
    float aa = max(vShape.w, 0.0001);
    float d;
    if (kind < 0.5) d = sdBox(p, h);
    else if (kind < 1.5) d = sdBox(p, h - vec2(vShape.y)) - vShape.y;
    else if (kind < 2.5) d = sdEllipse(p, h);
#ifdef FULL
    else if (kind < 3.5) { float o = sdEllipse(p, h); d = max(o, -(o + vShape.z)); }
    else d = sdTriangle(p, h);
#else
    else { float o = sdEllipse(p, h); d = max(o, -(o + vShape.z)); }
#endif
    return clamp(0.5 - d / aa, 0.0, 1.0) * filled(p, h);
}
void main() {
#ifdef SOLID
    gl_FragColor = vColor;
#else
#ifdef GLYPHS
    float alpha = glyph();
#else
    float alpha = shape();
#endif
    alpha *= vColor.a;
    if (alpha <= 0.0) discard;
    gl_FragColor = vec4(vColor.rgb, alpha);
#endif
}
)";

// Attribute slots, the same in every variant, so one set of pointers serves them all.
enum : GLuint { kPos = 0, kFrame = 1, kColor = 2, kShape = 3, kFill = 4, kUv = 5, kAttribCount = 6 };

// Returns a shader the caller must delete, or 0 after logging the compiler's message, cut to what
// fits in 1024 bytes with its terminator.
GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(std::string("UiPainter: shader did not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Builds one program per variant and sets ready_ last, so the draw methods do nothing until all of
// them have linked. On failure, Shutdown also frees the programs finished in earlier passes.
bool UiPainter::Init(const std::string& fontPath) {
    // The file is opened merely to test that it can be read; a failure is a warning and does not
    // stop Init.
    if (!fontPath.empty() && !std::ifstream(fontPath, std::ios::binary))
        Debug::LogWarning("UiPainter: font " + fontPath +
                          " not readable; text uses the faces in content/fonts");
    // The order must match UiShaderNeed, because Submit uses a run's need directly as the index
    // into programs_. Reordering one without the other draws runs with the wrong variant.
    const char* defines[kVariants] = {"#define GLYPHS\n", "#define SHAPES\n", "#define FULL\n",
                                      "#define SOLID\n"};
    for (int i = 0; i < kVariants; ++i) {
        // The define has to come ahead of the source for its #ifdef blocks to see it.
        const std::string fragment = std::string(defines[i]) + kFragment;
        GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, fragment.c_str());
        // One of the pair may have compiled although the other failed, so each is checked and
        // deleted by itself.
        if (!vs || !fs) {
            if (vs) glDeleteShader(vs);
            if (fs) glDeleteShader(fs);
            Shutdown();
            return false;
        }
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        const char* names[kAttribCount] = {"aPos", "aFrame", "aColor", "aShape", "aFill", "aUv"};
        // Attribute locations take effect at link time, so they are bound before glLinkProgram.
        // Fixed slots let Submit set the vertex pointers once per batch and still switch programs
        // between runs.
        for (GLuint a = 0; a < kAttribCount; ++a) glBindAttribLocation(program, a, names[a]);
        glLinkProgram(program);
        // GL keeps an attached shader until its program is deleted, so dropping our handles here
        // is enough to free both later.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            Debug::LogError(std::string("UiPainter: shader did not link: ") + log);
            glDeleteProgram(program);
            Shutdown();
            return false;
        }
        programs_[i].id = program;
        // A uniform that a variant doesn't use, such as uMatrix's neighbour uAtlas outside GLYPHS,
        // may have location -1; GL silently ignores a glUniform call on it.
        programs_[i].uMatrix = glGetUniformLocation(program, "uMatrix");
        programs_[i].uAtlas = glGetUniformLocation(program, "uAtlas");
    }
    GLuint bufs[2];
    glGenBuffers(2, bufs);
    vbo_ = bufs[0];
    ibo_ = bufs[1];
    // Has the list split off the insides of large boxes, which the SOLID variant can then fill
    // without evaluating any distance.
    list_.SetSplitSolidInsides(true);
    ready_ = true;
    return true;
}

// Leaves the texture of the given face (0 normal, 1 bold) bound on the active unit, creating it on
// first use and refreshing it when the atlas has changed. Other face numbers leave the binding as
// it is.
void UiPainter::UploadAtlas(int face) {
    if (face < 0 || face > 1) return;
    FontAtlas& atlas = FontAtlas::For(face == 1 ? FontStyle::Bold : FontStyle::Normal);
    if (!atlasTex_[face]) {
        glGenTextures(1, &atlasTex_[face]);
        glBindTexture(GL_TEXTURE_2D, atlasTex_[face]);
        // There are no mipmaps, and GL's default minifying filter expects them: without this line
        // the texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Rows are kSize single bytes with no padding, while GL assumes rows aligned to 4 bytes
        // unless told otherwise.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, FontAtlas::kSize, FontAtlas::kSize, 0, GL_ALPHA,
                     GL_UNSIGNED_BYTE, atlas.pixels().data());
        atlasVersion_[face] = atlas.version();
        return;
    }
    glBindTexture(GL_TEXTURE_2D, atlasTex_[face]);
    // The version recorded at the last upload tells whether the pixels differ. If so, the whole
    // image is replaced in the existing storage; if not, binding was enough.
    if (atlasVersion_[face] != atlas.version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kSize, FontAtlas::kSize, GL_ALPHA,
                        GL_UNSIGNED_BYTE, atlas.pixels().data());
        atlasVersion_[face] = atlas.version();
    }
}

// Draws whatever list_ holds. The matrix takes its vertices to clip space; the viewport offset and
// the two scale factors serve only to convert clip rectangles to framebuffer pixels for the
// scissor.
void UiPainter::Submit(const Mat4& matrix, int viewportX, int viewportY, float toViewportX,
                       float toViewportY) {
    if (list_.batches().empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A fresh store is specified on each call, so the driver need not wait for draws still reading
    // the previous contents, as when both draw methods run in one frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.vertices().size() * sizeof(UiVertex)),
                 list_.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.indices().size() * sizeof(uint16_t)),
                 list_.indices().data(), GL_STREAM_DRAW);
    for (GLuint a = 0; a < kAttribCount; ++a) glEnableVertexAttribArray(a);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Uniform values belong to a program, so each variant needs the matrix once per Submit, the
    // first time it is used. The flags are local because the next call may bring another matrix.
    bool matrixSet[kVariants] = {};
    int current = -1;
    // Switches program only when the variant differs from the current one, so neighbouring batches
    // that need the same variant share it.
    auto use = [&](int variant) {
        if (variant == current) return;
        current = variant;
        const Program& p = programs_[variant];
        glUseProgram(p.id);
        if (!matrixSet[variant]) {
            glUniformMatrix4fv(p.uMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
            glUniform1i(p.uAtlas, 0);
            matrixSet[variant] = true;
        }
    };

    const GLsizei stride = sizeof(UiVertex);
    // ES 2 has no base-vertex draw, and the indices are 16-bit and relative to their batch. The
    // pointers are therefore moved to the batch's first vertex: with firstVertex 100, index 0
    // reads vertex 100 and index 3 reads 103.
    auto attrib = [&](GLuint loc, int size, size_t offset, size_t firstVertex) {
        const size_t at = firstVertex * sizeof(UiVertex) + offset;
        glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(at));
    };
    // No batch's atlas check can match -2, so the first batch that uses an atlas always goes
    // through UploadAtlas.
    int boundAtlas = -2;
    for (const UiDrawBatch& b : list_.batches()) {
        attrib(kPos, 3, offsetof(UiVertex, x), b.firstVertex);
        attrib(kFrame, 4, offsetof(UiVertex, lx), b.firstVertex);
        attrib(kColor, 4, offsetof(UiVertex, r), b.firstVertex);
        attrib(kShape, 4, offsetof(UiVertex, kind), b.firstVertex);
        attrib(kFill, 4, offsetof(UiVertex, fillMethod), b.firstVertex);
        attrib(kUv, 2, offsetof(UiVertex, u), b.firstVertex);
        // A negative atlas means the batch needs none, and the bound texture stays for a later
        // batch. Uploading here, after the list is built, picks up the atlas's pixels as they are
        // now.
        if (b.atlas >= 0 && b.atlas != boundAtlas) {
            UploadAtlas(b.atlas);
            boundAtlas = b.atlas;
        }
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards so that partly covered pixels at the edges are kept. At scale 1.5,
            // a clip from 10.5 to 20.5 becomes 15.75 to 30.75, so the scissor runs from 15 to 31,
            // 16 pixels wide.
            const float x0 = std::floor(b.clip.xMin * toViewportX),
                        y0 = std::floor(b.clip.yMin * toViewportY);
            const float x1 = std::ceil(b.clip.xMax() * toViewportX),
                        y1 = std::ceil(b.clip.yMax() * toViewportY);
            // An inverted clip is held to zero size, which hides the batch. GL would reject a
            // negative size and keep the previous rectangle instead.
            glScissor(viewportX + static_cast<GLint>(x0), viewportY + static_cast<GLint>(y0),
                      static_cast<GLsizei>(std::max(0.0f, x1 - x0)),
                      static_cast<GLsizei>(std::max(0.0f, y1 - y0)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The list's runs, each needing one build of the shader (UiShaderNeed's order).
        for (size_t r = b.firstRun; r < b.firstRun + b.runCount; ++r) {
            const UiDrawRun& run = list_.runs()[r];
            use(static_cast<int>(run.need));
            // With an index buffer bound, the last argument is a byte offset into it, hence the
            // factor of the index size.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(run.firstIndex * sizeof(uint16_t)));
        }
    }
    // The scissor also limits glClear, so leaving it on would confine later clears to the last
    // clip rectangle.
    glDisable(GL_SCISSOR_TEST);
    for (GLuint a = 0; a < kAttribCount; ++a) glDisableVertexAttribArray(a);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

// Draws nothing before a successful Init, without a running engine or its UiSystem, or into an
// empty viewport.
void UiPainter::Draw(int viewportX, int viewportY, int viewportW, int viewportH) {
    Engine* engine = Engine::CurrentOrNull();
    if (!ready_ || !engine || viewportW <= 0 || viewportH <= 0) return;
    UiSystem* ui = engine->FindModule<UiSystem>();
    if (!ui) return;
    list_.Build(*ui, CanvasRenderMode::ScreenSpace);
    const Vec2 screen = ui->screenSize();
    // UI pixels (origin bottom-left) onto the viewport.
    const Mat4 ortho = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1000.0f, 1000.0f);
    glViewport(viewportX, viewportY, viewportW, viewportH);
    // The scales are viewport pixels per UI pixel: a 1280-wide viewport showing a 640-wide UI
    // screen gives 2, so a clip edge at 100 lands at 200 plus viewportX.
    Submit(ortho, viewportX, viewportY, static_cast<float>(viewportW) / screen.x,
           static_cast<float>(viewportH) / screen.y);
}

// Vertices are in world space here, and the camera's matrix projects them. Unlike Draw, this
// leaves glViewport as the caller set it. Submit turns depth testing off, so scene geometry does
// not hide these canvases.
void UiPainter::DrawWorldCanvases(const Mat4& viewProjection, int viewportW, int viewportH) {
    Engine* engine = Engine::CurrentOrNull();
    if (!ready_ || !engine || viewportW <= 0 || viewportH <= 0) return;
    UiSystem* ui = engine->FindModule<UiSystem>();
    if (!ui) return;
    list_.Build(*ui, CanvasRenderMode::WorldSpace, viewProjection,
                {static_cast<float>(viewportW), static_cast<float>(viewportH)});
    // World canvases are not clipped, so the viewport offset does not matter here.
    Submit(viewProjection, 0, 0, 1.0f, 1.0f);
}

// Copes with a half-finished Init by skipping handles that are 0, and zeroes what it frees, so a
// second call does nothing. With atlasTex_ at 0, a later Init makes UploadAtlas create the
// textures anew.
void UiPainter::Shutdown() {
    for (Program& p : programs_) {
        if (p.id) glDeleteProgram(p.id);
        p = Program{};
    }
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    for (unsigned& t : atlasTex_)
        if (t) glDeleteTextures(1, &t);
    vbo_ = ibo_ = 0;
    atlasTex_[0] = atlasTex_[1] = 0;
    ready_ = false;
}
