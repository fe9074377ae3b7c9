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

// A model part's place and size, checked the same way by every model reader: a position
// within kPartReach of the model's origin, a scale from kPartScaleMin to kPartScaleMax in
// each axis (no flat, mirrored or endless parts: "mirror" is the way to mirror one).
inline constexpr float kPartReach = 1000.0f;
inline constexpr float kPartScaleMin = 0.001f;
inline constexpr float kPartScaleMax = 1000.0f;
Vec3 PartPosition(const ContentNode& part, const char* key = "position");
Vec3 PartScale(const ContentNode& part, const char* key = "scale");
// The number of parts of a model: at least one, at most ContentLimits::kModelParts.
size_t ModelPartCount(const ContentNode& model);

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
