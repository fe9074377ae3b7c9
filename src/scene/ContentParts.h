#pragma once
// Pieces the scene builders share when they turn content into objects: the primitive of one
// model part, an optional vector field, and a one-off burst of particles (destruction bursts
// and blasts). Each builder keeps its own defaults; these only do the common work.
#include "platform/Content.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"

class GameObject;

// The unit primitive a model part names ("box", "sphere", "cylinder", "cone", "capsule"),
// with the part's "segments" or the builder's default. Raises ContentError for another shape.
Mesh ContentPrimitive(const ContentNode& part, int defaultSegments, int sphereRings);

// The vector at `key`, or `fallback` when the node has none.
Vec3 VecOr(const ContentNode& n, const char* key, Vec3 fallback);

// One burst of particles at start, flying out and fading, additive, in world space.
struct BurstDef {
    float duration = 0.6f;
    int burst = 24;
    FloatRange lifetime{0.3f, 0.6f};
    FloatRange speed{4.0f, 9.0f};
    FloatRange size{0.25f, 0.5f};
    ColorRange colors;
};
ParticleSystem* AddBurst(GameObject& g, const BurstDef& fx, ParticleShapeType shape, float radius);
