#include "platform/render/MeshBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace {

uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    return v >= 1.0f ? 255 : static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// A colour channel as the per-mesh upload stores it: one byte, read back as byte / 255.
float Quantised(float v) {
    return static_cast<float>(ToByte(v)) / 255.0f;
}

}  // namespace

void MeshBatch::Build(const RenderQueue& queue) {
    Build(queue.opaque, queue);
}

void MeshBatch::Build(const std::vector<RenderQueue::Item>& items, const RenderQueue& lighting) {
    vertices_.clear();
    meshes_ = 0;
    size_t total = 0;
    for (const RenderQueue::Item& it : items) total += it.renderer->mesh()->vertices().size();
    vertices_.reserve(total);

    const Vec3 toLight = lighting.toLight, lightColor = lighting.lightColor, ambient = lighting.ambient;
    for (const RenderQueue::Item& it : items) {
        const MeshRenderer* r = it.renderer;
        const std::vector<MeshVertex>& src = r->mesh()->vertices();
        const Mat4& model = r->transform().localToWorldMatrix();
        const glm::mat3 m3(model);
        const float det = glm::determinant(m3);
        const glm::mat3 normalMat = std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
        const Material* mat = r->sharedMaterial().get();
        const Color tint = mat ? mat->color : Color::White();
        const Color glow = mat ? mat->emissionColor : Color::Black();
        const bool lit = !mat || mat->lit;
        // Second and third corner of each triangle, swapped under a mirroring transform.
        const size_t second = det < 0.0f ? 2 : 1, third = det < 0.0f ? 1 : 2;

        auto shade = [&](const MeshVertex& v, uint8_t out[4]) {
            const float br = Quantised(v.color.r) * tint.r, bg = Quantised(v.color.g) * tint.g,
                        bb = Quantised(v.color.b) * tint.b, ba = Quantised(v.color.a) * tint.a;
            float rr = br, rg = bg, rb = bb;
            if (lit) {
                const Vec3 n = glm::normalize(normalMat * v.normal);
                const float d = std::max(glm::dot(n, toLight), 0.0f);
                rr = br * (ambient.x + lightColor.x * d);
                rg = bg * (ambient.y + lightColor.y * d);
                rb = bb * (ambient.z + lightColor.z * d);
            }
            out[0] = ToByte(std::min(rr + glow.r, 1.0f));
            out[1] = ToByte(std::min(rg + glow.g, 1.0f));
            out[2] = ToByte(std::min(rb + glow.b, 1.0f));
            out[3] = ToByte(ba);
        };
        // Affine transforms only (the last row of a transform's matrix is 0 0 0 1).
        const Vec3 cx(model[0]), cy(model[1]), cz(model[2]), ct(model[3]);
        auto place = [&](const Vec3& p, BatchVertex& b) {
            const Vec3 w = cx * p.x + cy * p.y + cz * p.z + ct;
            b.position[0] = w.x;
            b.position[1] = w.y;
            b.position[2] = w.z;
        };
        const size_t start = vertices_.size(), triangles = src.size() / 3;
        vertices_.resize(start + triangles * 3);
        BatchVertex* out = vertices_.data() + start;
        // Last added first: composite models are built base first and details on top (the
        // ground slab, then the road, then its markings), so the depth test rejects what
        // lies under a detail instead of painting it twice.
        for (size_t t = 0; t < triangles; ++t, out += 3) {
            const MeshVertex* tri = &src[(triangles - 1 - t) * 3];
            const MeshVertex& a = tri[0];
            const MeshVertex& b = tri[second];
            const MeshVertex& c = tri[third];
            place(a.position, out[0]);
            place(b.position, out[1]);
            place(c.position, out[2]);
            // Flat triangles share one normal and colour: light them once.
            shade(a, out[0].color);
            const bool flat = a.normal == b.normal && a.normal == c.normal && a.color == b.color && a.color == c.color;
            if (flat) {
                std::copy(out[0].color, out[0].color + 4, out[1].color);
                std::copy(out[0].color, out[0].color + 4, out[2].color);
            } else {
                shade(b, out[1].color);
                shade(c, out[2].color);
            }
        }
        ++meshes_;
    }
}
