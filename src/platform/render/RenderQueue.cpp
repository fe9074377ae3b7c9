#include "platform/render/RenderQueue.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderWorld.h"

namespace {
// Shadows sit a hair above the plane so they win the depth test against the ground.
constexpr float kShadowLift = 0.01f;
// A light closer to the horizon than this would smear shadows to infinity.
constexpr float kMinShadowLightY = 0.05f;
}  // namespace

Frustum::Frustum(const Mat4& m) {
    auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
}

bool Frustum::Overlaps(const Vec3& lo, const Vec3& hi) const {
    for (const Vec4& p : planes) {
        const Vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return false;
    }
    return true;
}

Mat4 PlanarShadowMatrix(const Vec3& d, float h) {
    // p' = p - d (p.y - h) / d.y: x and z slide along the light, y lands on the plane.
    const float kx = -d.x / d.y, kz = -d.z / d.y;
    Mat4 m(1.0f);
    m[1] = Vec4(kx, 0.0f, kz, 0.0f);
    m[3] = Vec4(-kx * h, h, -kz * h, 1.0f);
    return m;
}

void RenderQueue::Build(const RenderWorld& world, const Camera& cam) {
    opaque.clear();
    transparent.clear();
    shadowCasters.clear();
    particles.clear();
    culled = 0;

    viewProjection = cam.viewProjectionMatrix();
    const Frustum frustum(viewProjection);
    const Vec3 camPos = cam.transform().position(), camFwd = cam.transform().forward();

    const Light* light = world.MainLight();
    toLight = light ? -light->direction() : Vec3(0, 1, 0);
    lightColor = light ? Vec3(light->color.r, light->color.g, light->color.b) * light->intensity : Vec3(0);
    ambient = Vec3(world.ambientColor.r, world.ambientColor.g, world.ambientColor.b);
    const int level = world.qualityLevel();
    shadows = light && light->shadows != LightShadows::None &&
              QualitySettings::ShadowsAt(level) != ShadowQuality::Disable && toLight.y > kMinShadowLightY;
    const float shadowDistance = QualitySettings::ShadowDistanceAt(level);
    shadowMatrix =
        shadows ? PlanarShadowMatrix(light->direction(), world.shadowPlaneY + kShadowLift) : Mat4(1.0f);
    shadowAlpha = light ? Mathf::Clamp01(light->shadowStrength) : 0.0f;

    for (MeshRenderer* r : world.renderers()) {
        const auto& mesh = r->mesh();
        if (!mesh || mesh->empty() || !cam.DrawsLayer(r->gameObject().layer())) continue;
        const Material* mat = r->sharedMaterial().get();
        if (mat && mat->color.a <= 0.001f) continue;  // faded out (laser bars between blinks)
        const bool isTransparent = mat && mat->transparent();
        Vec3 lo, hi;
        r->WorldBounds(lo, hi);
        const float depth = glm::dot((lo + hi) * 0.5f - camPos, camFwd);
        if (shadows && !isTransparent && r->castsShadow() && hi.y > world.shadowPlaneY &&
            depth < shadowDistance) {
            // The shadow stretches from the object to the plane; the flattening shifts x and
            // z by an amount that depends on y only, so the corners pairing each x/z extreme
            // with each y extreme bound it.
            Vec3 slo = lo, shi = hi;
            for (const Vec3& corner : {lo, hi, Vec3(lo.x, hi.y, lo.z), Vec3(hi.x, lo.y, hi.z)}) {
                const Vec3 f = Vec3(shadowMatrix * Vec4(corner, 1.0f));
                slo = glm::min(slo, f);
                shi = glm::max(shi, f);
            }
            if (frustum.Overlaps(slo, shi)) shadowCasters.push_back(r);
        }
        if (!frustum.Overlaps(lo, hi)) {
            ++culled;
            continue;
        }
        (isTransparent ? transparent : opaque).push_back({r, depth});
    }
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    std::sort(transparent.begin(), transparent.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });

    for (ParticleSystem* p : world.particleSystems()) {
        if (p->particleCount() == 0 || !cam.DrawsLayer(p->gameObject().layer())) continue;
        particles.push_back({p, glm::dot(p->transform().position() - camPos, camFwd)});
    }
    std::sort(particles.begin(), particles.end(),
              [](const Emitter& a, const Emitter& b) { return a.depth > b.depth; });
}
