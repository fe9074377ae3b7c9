/*
 * Draws a scene with OpenGL ES 2, one camera after another, into a given rectangle of the
 * framebuffer. Init links four programs and creates the shared buffers. For each camera DrawScene
 * builds a RenderQueue, clears the camera's rectangle, then draws the merged opaque meshes, the
 * flattened shadows, the transparent meshes and the particles, in that order, because the later
 * passes blend over the earlier ones. State owns the GL objects, the cache of mesh buffers and the
 * scratch storage that the cameras reuse in turn. Init, DrawScene and Shutdown need the same GL
 * context current.
 */
#include "platform/backends/glfw_gles/GlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderWorld.h"

namespace {

// Attribute slots shared by every program.
enum : GLuint { kPos = 0, kNormal = 1, kColor = 2, kUv = 3 };

// Lighting per vertex: every vertex of a flat triangle has the face normal, so this is
// exact flat shading at a third of the per-fragment cost (software GL cares).
const char* kMeshVs = R"(
attribute vec3 aPos;
attribute vec3 aNormal;
attribute vec4 aColor;
uniform mat4 uMVP;
uniform mat3 uNormalMat;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
varying vec4 vColor;
void main() {
    vec4 base = aColor * uColor;
    vec3 n = normalize(uNormalMat * aNormal);
    vec3 light = uAmbient + uLightColor * max(dot(n, uLightDir), 0.0);
    vec3 rgb = mix(base.rgb, base.rgb * light, uLit) + uEmission;
    vColor = vec4(min(rgb, vec3(1.0)), base.a);
    gl_Position = uMVP * vec4(aPos, 1.0);
}
)";
// Also linked with kBatchVs, so both vertex shaders must write the same vColor varying.
const char* kMeshFs = R"(
precision mediump float;
varying vec4 vColor;
void main() { gl_FragColor = vColor; }
)";

// The merged opaque stream: already in world space and lit (MeshBatch).
const char* kBatchVs = R"(
attribute vec3 aPos;
attribute vec4 aColor;
uniform mat4 uVP;
varying vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uVP * vec4(aPos, 1.0);
}
)";

// The flattening onto the ground is already part of uMVP, so this shader needs only positions.
const char* kShadowVs = R"(
attribute vec3 aPos;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPos, 1.0); }
)";
const char* kShadowFs = R"(
precision mediump float;
uniform vec4 uColor;
void main() { gl_FragColor = uColor; }
)";

const char* kParticleVs = R"(
attribute vec3 aPos;
attribute vec4 aColor;
attribute vec2 aUv;
uniform mat4 uVP;
varying vec4 vColor;
varying vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uVP * vec4(aPos, 1.0);
}
)";
// d is 0 at the quad's centre, 1 at the middle of an edge and about 1.41 in a corner. With uRound
// at 1 the alpha is full up to 0.55 and fades to nothing at 1, which cuts the corners off; with
// uRound at 0 the whole square shows.
const char* kParticleFs = R"(
precision mediump float;
uniform float uRound;
varying vec4 vColor;
varying vec2 vUv;
void main() {
    float d = length(vUv * 2.0 - 1.0);
    float a = mix(1.0, 1.0 - smoothstep(0.55, 1.0, d), uRound);
    gl_FragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Field order and sizes are repeated as byte offsets 0, 12 and 24 in BindMeshAttributes; change
// both together.
struct MeshGpuVertex {
    float pos[3];
    float normal[3];
    uint8_t color[4];
};
// Three floats, three floats and four bytes make 12 + 12 + 4. Padding would shift the offsets
// handed to GL.
static_assert(sizeof(MeshGpuVertex) == 28);

// Read at byte offsets 0, 12 and 16 in the particle pass of DrawScene.
struct ParticleGpuVertex {
    float pos[3];
    uint8_t color[4];
    float uv[2];
};
static_assert(sizeof(ParticleGpuVertex) == 24);

// The last quad uses vertices 16380 to 16383, well inside the 65535 limit of a 16-bit index. It
// sizes both the index buffer in Init and the chunks in DrawScene.
constexpr int kMaxQuadsPerDraw = 4096;  // 16-bit indices: 4 vertices per quad

// Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5 + 0.5, so 128. The negated test catches
// NaN, whose conversion to an integer would be undefined.
uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    return v >= 1.0f ? 255 : static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Returns 0 after logging the driver's message, with the shader object already deleted, so the
// caller has nothing to clean up.
GLuint Compile(GLenum type, const char* source, const char* name) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(std::string("Renderer: the ") + name + " shader does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns a linked program or 0, and on either path leaves no loose shader objects behind. Both
// stages are compiled before the check, so errors in both are logged in one run.
GLuint Link(const char* vs, const char* fs, const char* name) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Bindings take effect only at the next link, so they must come before glLinkProgram. Names a
    // shader does not declare are ignored, which lets the same four calls serve every program.
    glBindAttribLocation(p, kPos, "aPos");
    glBindAttribLocation(p, kNormal, "aNormal");
    glBindAttribLocation(p, kColor, "aColor");
    glBindAttribLocation(p, kUv, "aUv");
    glLinkProgram(p);
    // The program keeps attached shaders alive; this marks them to go when it is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Debug::LogError(std::string("Renderer: the ") + name + " program does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

// Everything that lives between Init and Shutdown. A null state_ means there is nothing to draw
// with, and DrawScene then returns at once.
struct GlRenderer::State {
    struct MeshProgram {
        GLuint id = 0;
        // The locations hold no meaningful value until Init has linked all four programs and
        // looked them up.
        GLint mvp, normalMat, color, emission, lightDir, lightColor, ambient, lit;
    } mesh;
    struct BatchProgram {
        GLuint id = 0;
        GLint vp;
    } batch;
    struct ShadowProgram {
        GLuint id = 0;
        GLint mvp, color;
    } shadow;
    struct ParticleProgram {
        GLuint id = 0;
        GLint vp, round;
    } particle;

    // One mesh's vertex buffer together with the mesh version it was filled from. The owner is
    // weak so that the cache does not keep a mesh alive; once it expires, SweepUnusedMeshes may
    // free the buffer.
    struct GpuMesh {
        GLuint vbo = 0;
        GLsizei vertexCount = 0;
        uint64_t version = 0;
        std::weak_ptr<const Mesh> owner;
    };
    // Keyed by mesh id. An unordered_map does not move its elements when it grows, so a pointer
    // from Upload survives later uploads, until the entry is erased.
    std::unordered_map<uint64_t, GpuMesh> meshes;
    GLuint particleVbo = 0, particleIbo = 0, batchVbo = 0;
    bool hasStencil = false;
    uint64_t frames = 0;

    // Per-frame scratch, kept to avoid allocations.
    RenderQueue queue;
    MeshBatch merged;
    std::vector<ParticleGpuVertex> particleVerts;
    std::vector<MeshGpuVertex> upload;

    // Returns the mesh's buffer, filling it only when the mesh is new or its version has changed.
    // The version is therefore the only sign of an edit: vertices changed without a new version
    // would keep drawing as before.
    const GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh) {
        GpuMesh& g = meshes[mesh->id()];
        // A fresh entry made by the lookup above has vbo 0, so it falls through even if the mesh's
        // version is 0 too. This early return binds nothing, so callers bind g->vbo themselves.
        if (g.vbo != 0 && g.version == mesh->version()) return &g;
        if (g.vbo == 0) glGenBuffers(1, &g.vbo);
        upload.clear();
        upload.reserve(mesh->vertices().size());
        for (const MeshVertex& v : mesh->vertices())
            upload.push_back({{v.position.x, v.position.y, v.position.z},
                              {v.normal.x, v.normal.y, v.normal.z},
                              {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)}});
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // Replaces the whole store, so a mesh may change its vertex count between versions while
        // keeping the same buffer name.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload.size() * sizeof(MeshGpuVertex)),
                     upload.data(), GL_STATIC_DRAW);
        g.vertexCount = static_cast<GLsizei>(upload.size());
        g.version = mesh->version();
        g.owner = mesh;
        return &g;
    }

    // Deletes the buffers of meshes that no longer exist. It runs before any drawing in DrawScene,
    // so no pointer from Upload is in use while entries are erased.
    void SweepUnusedMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                glDeleteBuffers(1, &it->second.vbo);
                // erase invalidates the iterator but returns the next one, so the loop advances
                // either here or in the other branch.
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }
};

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;  // GL objects go with the context; Shutdown frees them earlier

// Returns false with state_ empty if any program fails; the remaining programs are still tried
// first, so each broken one is logged.
bool GlRenderer::Init() {
    state_ = std::make_unique<State>();
    State& s = *state_;
    s.mesh.id = Link(kMeshVs, kMeshFs, "mesh");
    s.batch.id = Link(kBatchVs, kMeshFs, "batch");
    s.shadow.id = Link(kShadowVs, kShadowFs, "shadow");
    s.particle.id = Link(kParticleVs, kParticleFs, "particle");
    if (!s.mesh.id || !s.batch.id || !s.shadow.id || !s.particle.id) {
        // Shutdown skips zero names, so it can clean up a half-built state.
        Shutdown();
        return false;
    }
    const GLuint m = s.mesh.id;
    s.mesh.mvp = glGetUniformLocation(m, "uMVP");
    s.mesh.normalMat = glGetUniformLocation(m, "uNormalMat");
    s.mesh.color = glGetUniformLocation(m, "uColor");
    s.mesh.emission = glGetUniformLocation(m, "uEmission");
    s.mesh.lightDir = glGetUniformLocation(m, "uLightDir");
    s.mesh.lightColor = glGetUniformLocation(m, "uLightColor");
    s.mesh.ambient = glGetUniformLocation(m, "uAmbient");
    s.mesh.lit = glGetUniformLocation(m, "uLit");
    s.batch.vp = glGetUniformLocation(s.batch.id, "uVP");
    s.shadow.mvp = glGetUniformLocation(s.shadow.id, "uMVP");
    s.shadow.color = glGetUniformLocation(s.shadow.id, "uColor");
    s.particle.vp = glGetUniformLocation(s.particle.id, "uVP");
    s.particle.round = glGetUniformLocation(s.particle.id, "uRound");

    glGenBuffers(1, &s.batchVbo);
    glGenBuffers(1, &s.particleVbo);
    glGenBuffers(1, &s.particleIbo);
    std::vector<uint16_t> indices;
    indices.reserve(kMaxQuadsPerDraw * 6);
    for (int q = 0; q < kMaxQuadsPerDraw; ++q) {
        // Each quad is two triangles sharing the diagonal 0-2. Quad 1 starts at vertex 4 and gives
        // 4, 5, 6, 4, 6, 7. The pattern is the same for any particles, so the buffer is filled
        // once and never rewritten.
        const uint16_t b = static_cast<uint16_t>(q * 4);
        for (uint16_t i : {uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(0), uint16_t(2), uint16_t(3)})
            indices.push_back(static_cast<uint16_t>(b + i));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.particleIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    // While an index buffer is bound, glDrawElements treats its pointer as an offset into it,
    // which would mislead other code that passes indices from memory.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    GLint stencilBits = 0;
    // Asks about the framebuffer bound now; DrawScene uses the answer for every later frame.
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    s.hasStencil = stencilBits > 0;
    return true;
}

// Does nothing when Init has not run or after an earlier Shutdown. The context must still be
// current, because the GL names are deleted before state_ is dropped.
void GlRenderer::Shutdown() {
    if (!state_) return;
    State& s = *state_;
    for (auto& [id, g] : s.meshes) glDeleteBuffers(1, &g.vbo);
    s.meshes.clear();
    if (s.batchVbo) glDeleteBuffers(1, &s.batchVbo);
    if (s.particleVbo) glDeleteBuffers(1, &s.particleVbo);
    if (s.particleIbo) glDeleteBuffers(1, &s.particleIbo);
    if (s.mesh.id) glDeleteProgram(s.mesh.id);
    if (s.batch.id) glDeleteProgram(s.batch.id);
    if (s.shadow.id) glDeleteProgram(s.shadow.id);
    if (s.particle.id) glDeleteProgram(s.particle.id);
    state_.reset();
}

namespace {

// Describes the buffer currently bound to GL_ARRAY_BUFFER, so bind the mesh's buffer first.
// Passing false sets up positions alone and does not switch off the other slots; the shadow pass
// does that itself.
void BindMeshAttributes(bool withNormalAndColor) {
    const GLsizei stride = sizeof(MeshGpuVertex);
    glEnableVertexAttribArray(kPos);
    glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    if (withNormalAndColor) {
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
        glEnableVertexAttribArray(kColor);
        // GL_TRUE scales the bytes from 0..255 to 0..1, undoing ToByte.
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(24));
    }
}

void DisableAttributes() {
    for (GLuint a : {kPos, kNormal, kColor, kUv}) glDisableVertexAttribArray(a);
}

}  // namespace

// The rectangle is in framebuffer pixels with the origin at the bottom-left, as glViewport takes
// it. Every camera places its own rectangle inside it.
void GlRenderer::DrawScene(Scene& scene, int vx, int vy, int vw, int vh) {
    // Reset before the early return, so a skipped frame reports zeros rather than the last frame's
    // figures.
    stats_ = Stats{};
    if (!state_ || vw <= 0 || vh <= 0) return;
    State& s = *state_;
    RenderWorld& world = scene.engine().Module<RenderWorld>();
    // Keep the model's screen in step with what is drawn, so taps convert to the same places.
    if (world.screenWidth() != vw || world.screenHeight() != vh) world.SetScreenSize(vw, vh);

    // Sweeps on calls 300, 600 and so on, about every five seconds at 60 frames a second, to spare
    // the walk over the cache on other frames.
    if (++s.frames % 300 == 0) s.SweepUnusedMeshes();

    const std::vector<Camera*> cameras = world.CamerasByDepth();
    Camera* mainCamera = Camera::main();
    bool drewMain = false;

    glDisable(GL_SCISSOR_TEST);
    for (Camera* cam : cameras) {
        // The camera's rect holds fractions of the drawn area: an x of 0.5 in a 1080-wide area
        // starts 540 pixels in. The size is kept to at least one pixel so that a tiny rect still
        // has an area.
        const int px = vx + static_cast<int>(std::lround(cam->rect.x * static_cast<float>(vw)));
        const int py = vy + static_cast<int>(std::lround(cam->rect.y * static_cast<float>(vh)));
        const int pw = std::max(1, static_cast<int>(std::lround(cam->rect.z * static_cast<float>(vw))));
        const int ph = std::max(1, static_cast<int>(std::lround(cam->rect.w * static_cast<float>(vh))));
        glViewport(px, py, pw, ph);

        RenderQueue& q = s.queue;
        q.Build(world, *cam);
        const Mat4& vp = q.viewProjection;
        stats_.meshesCulled += q.culled;
        // The main camera's matrix is the one kept. Cameras before it store theirs for the time
        // being, those after it leave it alone, and if the main camera is not in the list the last
        // camera's matrix remains.
        if (cam == mainCamera) {
            viewProjection_ = vp;
            drewMain = true;
        } else if (!drewMain) {
            viewProjection_ = vp;
        }

        // Clear only this camera's rectangle.
        glEnable(GL_SCISSOR_TEST);
        // glClear ignores the viewport but obeys the scissor, so without this one camera's clear
        // would wipe what earlier cameras drew elsewhere.
        glScissor(px, py, pw, ph);
        GLbitfield clear = 0;
        if (cam->clearFlags == CameraClearFlags::SolidColor) {
            const Color& c = cam->backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        // A camera that clears depth but not colour draws on top of the earlier picture without
        // being hidden by its depths.
        if (cam->clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
        // The shadow pass counts up from 0, so marks left by an earlier camera or frame would
        // suppress shadows here.
        if (q.shadows && s.hasStencil) {
            glClearStencil(0);
            clear |= GL_STENCIL_BUFFER_BIT;
        }
        // glClear also obeys the write masks. The previous camera's shadow, transparent or
        // particle pass may have left depth writes off, and its depths would then survive the
        // clear.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (clear) glClear(clear);
        glDisable(GL_SCISSOR_TEST);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);

        // Every opaque mesh in one draw, near to far. The batch is in world space, where
        // fronts wind counter-clockwise; the view's flip to GL's eye space makes that
        // clockwise on screen (mirrored meshes were turned round while batching).
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        s.merged.Build(q);
        if (!s.merged.vertices().empty()) {
            const std::vector<BatchVertex>& verts = s.merged.vertices();
            glUseProgram(s.batch.id);
            glUniformMatrix4fv(s.batch.vp, 1, GL_FALSE, &vp[0][0]);
            glFrontFace(GL_CW);
            glBindBuffer(GL_ARRAY_BUFFER, s.batchVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(BatchVertex)),
                         verts.data(), GL_STREAM_DRAW);
            // Slots left enabled by an earlier camera would still point into other buffers,
            // perhaps shorter than this one. The batch program reads only position and colour.
            glDisableVertexAttribArray(kNormal);
            glDisableVertexAttribArray(kUv);
            glEnableVertexAttribArray(kPos);
            glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                                  reinterpret_cast<const void*>(0));
            glEnableVertexAttribArray(kColor);
            glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex),
                                  reinterpret_cast<const void*>(12));
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
            ++stats_.drawCalls;
            stats_.meshesDrawn += s.merged.meshCount();
        }

        // Uniform values belong to the program and stay set while another one is in use, so the
        // light is sent once per camera and survives the switch to the shadow program and back.
        glUseProgram(s.mesh.id);
        glUniform3f(s.mesh.lightDir, q.toLight.x, q.toLight.y, q.toLight.z);
        glUniform3f(s.mesh.lightColor, q.lightColor.x, q.lightColor.y, q.lightColor.z);
        glUniform3f(s.mesh.ambient, q.ambient.x, q.ambient.y, q.ambient.z);

        // Draws one mesh with its own matrices and material. It expects the mesh program in use
        // with the light uniforms set, and leaves blending and depth writes to the caller.
        auto drawMesh = [&](MeshRenderer* r) {
            const State::GpuMesh* g = s.Upload(r->mesh());
            const Mat4& model = r->transform().localToWorldMatrix();
            const Mat4 mvp = vp * model;
            const glm::mat3 m3(model);
            const float det = glm::determinant(m3);
            // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2,
            // 1, 1) multiplies normals by (0.5, 1, 1), and the shader normalises the result. A
            // transform squashed flat has no inverse, so the plain matrix stands in.
            const glm::mat3 normalMat = std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
            const Material* mat = r->sharedMaterial().get();
            // A renderer without a material draws white, lit and with no glow.
            const Color c = mat ? mat->color : Color::White();
            const Color e = mat ? mat->emissionColor : Color::Black();
            glUniformMatrix4fv(s.mesh.mvp, 1, GL_FALSE, &mvp[0][0]);
            glUniformMatrix3fv(s.mesh.normalMat, 1, GL_FALSE, &normalMat[0][0]);
            glUniform4f(s.mesh.color, c.r, c.g, c.b, c.a);
            glUniform3f(s.mesh.emission, e.r, e.g, e.b);
            glUniform1f(s.mesh.lit, (!mat || mat->lit) ? 1.0f : 0.0f);
            // Meshes wind counter-clockwise about their outward normals in world space; the
            // view's flip to GL's -z eye space mirrors that, so fronts reach the screen
            // clockwise. A mirrored transform turns it round once more.
            glFrontFace(det < 0.0f ? GL_CCW : GL_CW);
            glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
            BindMeshAttributes(true);
            glDrawArrays(GL_TRIANGLES, 0, g->vertexCount);
            ++stats_.drawCalls;
            ++stats_.meshesDrawn;
        };


        if (!q.shadowCasters.empty()) {
            // Flattened copies of the casters, darkening each ground pixel once (stencil).
            glUseProgram(s.shadow.id);
            // Flattening can turn a triangle over, so either side may face the viewer.
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Shadows are tested against depth but do not write it, so they cannot hide what is
            // drawn after them.
            glDepthMask(GL_FALSE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pulls the shadows slightly towards the viewer; lying at the ground's own depth they
            // would flicker against it.
            glPolygonOffset(-1.0f, -1.0f);
            if (s.hasStencil) {
                glEnable(GL_STENCIL_TEST);
                // A pixel takes shadow only while its count is 0, and drawing it raises the count
                // to 1. With an alpha of 0.4 two overlapping shadows leave 0.6 of the ground's
                // colour, not 0.36. Fragments that fail the depth test leave the count alone.
                // Without stencil bits, overlaps do darken twice.
                glStencilFunc(GL_EQUAL, 0, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            }
            glUniform4f(s.shadow.color, 0.0f, 0.0f, 0.05f, q.shadowAlpha);
            for (MeshRenderer* r : q.shadowCasters) {
                const State::GpuMesh* g = s.Upload(r->mesh());
                // Applied right to left: mesh to world, world flattened onto the ground, then to
                // the screen.
                const Mat4 mvp = vp * q.shadowMatrix * r->transform().localToWorldMatrix();
                glUniformMatrix4fv(s.shadow.mvp, 1, GL_FALSE, &mvp[0][0]);
                glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
                glDisableVertexAttribArray(kNormal);
                glDisableVertexAttribArray(kColor);
                BindMeshAttributes(false);
                glDrawArrays(GL_TRIANGLES, 0, g->vertexCount);
                ++stats_.drawCalls;
                ++stats_.shadowsDrawn;
            }
            glDisable(GL_STENCIL_TEST);
            glDisable(GL_POLYGON_OFFSET_FILL);
            glEnable(GL_CULL_FACE);
            // drawMesh sets uniforms on the program in use, so the mesh program must be back
            // before the transparent pass.
            glUseProgram(s.mesh.id);
        }

        if (!q.transparent.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Depth testing stays on, so solid objects still hide these meshes, but they do not
            // hide one another. Overlaps then depend on the order of q.transparent, which is kept
            // as it comes.
            glDepthMask(GL_FALSE);
            for (const RenderQueue::Item& it : q.transparent) drawMesh(it.renderer);
        }
        glFrontFace(GL_CCW);

        // Particles: camera-facing quads built on the CPU, one stream per system.
        if (!q.particles.empty()) {
            // Building the quads along the camera's own axes keeps them parallel to the screen
            // however the camera is turned.
            const Vec3 right = cam->transform().right(), up = cam->transform().up();
            glUseProgram(s.particle.id);
            glUniformMatrix4fv(s.particle.vp, 1, GL_FALSE, &vp[0][0]);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.particleIbo);
            DisableAttributes();
            for (const RenderQueue::Emitter& em : q.particles) {
                ParticleSystem* p = em.system;
                const Material* mat = p->renderer.material.get();
                const Color tint = mat ? mat->color : Color::White();
                // Additive particles add their colour times alpha to what is there, so their order
                // does not matter; the others cover it in proportion to alpha.
                glBlendFunc(GL_SRC_ALPHA, p->renderer.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                glUniform1f(s.particle.round, p->renderer.round ? 1.0f : 0.0f);
                const size_t n = static_cast<size_t>(p->particleCount());
                // Splits a system into chunks that the index buffer can address: 10000 particles
                // take three draws of 4096, 4096 and 1808. Each chunk refills the vertex buffer
                // from its start, so the same indices fit all of them.
                for (size_t first = 0; first < n; first += kMaxQuadsPerDraw) {
                    const size_t count = std::min(n - first, static_cast<size_t>(kMaxQuadsPerDraw));
                    s.particleVerts.clear();
                    for (size_t i = first; i < first + count; ++i) {
                        Vec3 pos;
                        float size;
                        Color c;
                        p->WorldParticle(i, pos, size, c);
                        // Half the size goes each way from the centre, so size is the full edge of
                        // the quad.
                        const Vec3 rx = right * (size * 0.5f), uy = up * (size * 0.5f);
                        const uint8_t col[4] = {ToByte(c.r * tint.r), ToByte(c.g * tint.g),
                                                ToByte(c.b * tint.b), ToByte(c.a * tint.a)};
                        // Bottom-left, bottom-right, top-right, top-left: the order that the 0, 1,
                        // 2, 0, 2, 3 indices and the uvs below rely on.
                        const Vec3 corners[4] = {pos - rx - uy, pos + rx - uy, pos + rx + uy, pos - rx + uy};
                        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                        for (int k = 0; k < 4; ++k)
                            s.particleVerts.push_back({{corners[k].x, corners[k].y, corners[k].z},
                                                       {col[0], col[1], col[2], col[3]},
                                                       {uvs[k][0], uvs[k][1]}});
                    }
                    glBufferData(GL_ARRAY_BUFFER,
                                 static_cast<GLsizeiptr>(s.particleVerts.size() * sizeof(ParticleGpuVertex)),
                                 s.particleVerts.data(), GL_STREAM_DRAW);
                    const GLsizei stride = sizeof(ParticleGpuVertex);
                    glEnableVertexAttribArray(kPos);
                    glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride,
                                          reinterpret_cast<const void*>(0));
                    glEnableVertexAttribArray(kColor);
                    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                          reinterpret_cast<const void*>(12));
                    glEnableVertexAttribArray(kUv);
                    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                                          reinterpret_cast<const void*>(16));
                    // The null pointer means offset 0 in the bound particleIbo, and six indices
                    // per particle stop the draw at the end of this chunk.
                    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
                    ++stats_.drawCalls;
                    stats_.particlesDrawn += static_cast<int>(count);
                }
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        }
    }

    // Hand over a plain state to whoever draws next (the UI painter).
    DisableAttributes();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The cameras left the viewport on their own rectangles; this restores the whole drawn area.
    glViewport(vx, vy, vw, vh);
    // Includes buffers of meshes already gone that the next sweep has yet to free.
    stats_.cachedMeshes = static_cast<int>(s.meshes.size());
}
