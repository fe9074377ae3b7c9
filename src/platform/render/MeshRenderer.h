#pragma once
// Draws a mesh with a material at its object's transform. Registered with the RenderWorld
// while enabled and active, so the renderer finds it without walking the scene.
//
// Materials follow the usual split: sharedMaterial() is whatever was assigned (possibly
// shared with other renderers); material() gives this renderer its own copy on first use,
// so tinting one enemy never tints its pool mates.
#include <memory>

#include "platform/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderWorld.h"

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    // This renderer's own material (copied from the shared one, or a fresh white one, once).
    Material& material();
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    // Uses `m` as this renderer's material from now on (material() will not copy it).
    void SetMaterial(std::shared_ptr<Material> m);
    // Uses `m` shared: the next material() call copies it before changing anything.
    void SetSharedMaterial(std::shared_ptr<Material> m);

    // Casts a shadow when this and the material both allow it (and the quality level has shadows).
    bool castShadows = true;
    bool castsShadow() const { return castShadows && (!material_ || material_->castShadows); }

    // World-space bounding box of the mesh under the current transform.
    void WorldBounds(Vec3& outMin, Vec3& outMax) const;

    RenderSlot& renderSlot() { return slot_; }

    void OnBuilt() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    RenderSlot slot_;
    bool expected_ = false;  // counted by the world's room for renderers
};
