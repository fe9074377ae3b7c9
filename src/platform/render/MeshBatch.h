#pragma once
// The opaque meshes of one camera's queue merged into a single vertex stream, so the renderer
// draws them all with one call: every triangle moved to world space and lit here, with the
// same flat per-vertex lighting the mesh shader does (ambient + light × max(n·l, 0), times
// the base colour when lit, plus emission, clamped to 1). A software rasteriser pays far more
// for each draw than for each vertex, and play frames have some twenty opaque meshes.
//
// Meshes keep the queue's order (near to far, so depth tests reject hidden pixels early);
// each mesh's triangles go last-added first (details before the base they sit on). Mirrored transforms get two vertices swapped, so every
// triangle reaches the screen with the same winding and one cull state serves the batch.
// Colours are bytes as they would be written: the vertex colour is quantised first, as the
// per-mesh upload does, so the stream's colours are the ones the shader used to compute.
#include <cstdint>
#include <vector>

#include "platform/render/RenderQueue.h"

struct BatchVertex {
    float position[3];  // world space
    uint8_t color[4];   // lit, straight alpha
};
static_assert(sizeof(BatchVertex) == 16);

class MeshBatch {
public:
    // The queue's opaque items, lit with its light and ambient.
    void Build(const RenderQueue& queue);
    // Any items in the given order (the renderer's tests feed their own).
    void Build(const std::vector<RenderQueue::Item>& items, const RenderQueue& lighting);

    const std::vector<BatchVertex>& vertices() const { return vertices_; }
    int meshCount() const { return meshes_; }

private:
    std::vector<BatchVertex> vertices_;
    int meshes_ = 0;
};
