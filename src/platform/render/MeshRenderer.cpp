/*
 * Ties a mesh and material to the RenderWorld's list of things to draw. Enabling adds the
 * renderer; disabling or destruction removes it through its slot. Separately, expected_ pairs one
 * count at build with one release at destroy.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/render/RenderWorld.h"

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)) {
    SetSharedMaterial(std::move(material));
}

MeshRenderer::~MeshRenderer() {
    // Still registered here means no disable removed it; the world would otherwise keep a dangling
    // pointer.
    if (slot_.registered()) slot_.world()->Remove(this);
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        material_ = material_ ? material_->Clone() : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *material_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    // Null owns nothing, so the next material() call creates a default instead of dereferencing
    // null.
    ownsMaterial_ = material_ != nullptr;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownsMaterial_ = false;
}

void MeshRenderer::WorldBounds(Vec3& outMin, Vec3& outMax) const {
    if (!mesh_ || mesh_->empty()) {
        outMin = outMax = transform().position();
        return;
    }
    const Mat4& m = transform().localToWorldMatrix();
    const Vec3 lo = mesh_->boundsMin(), hi = mesh_->boundsMax();
    // Transformed box: centre moves, half extents go through |M| (Arvo's method).
    const Vec3 c = Vec3(m * Vec4((lo + hi) * 0.5f, 1.0f));
    const Vec3 e = (hi - lo) * 0.5f;
    Vec3 r(0);
    // m[j][i] is column j, row i. A quarter turn about Z takes half extents (2, 1, 0) to (1, 2,
    // 0); without fabs, negative terms would shrink the box.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i] += std::fabs(m[j][i]) * e[j];
    outMin = c - r;
    outMax = c + r;
}

void MeshRenderer::OnBuilt() {
    // A repeated call must not count this renderer twice.
    if (expected_) return;
    expected_ = true;
    RenderWorld::Get().ExpectRenderer();
}
void MeshRenderer::OnDestroy() {
    if (!expected_) return;
    expected_ = false;
    if (auto* world = Engine::Current().FindModule<RenderWorld>()) world->ForgetRenderer();
}
void MeshRenderer::OnEnable() {
    RenderWorld::Get().Add(this);
}
void MeshRenderer::OnDisable() {
    if (slot_.registered()) slot_.world()->Remove(this);
}
