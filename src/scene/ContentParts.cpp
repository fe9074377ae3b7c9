/*
 * Turns content nodes into meshes, vectors and particle systems for the scene builders. An absent
 * optional key gives a neutral default, while a present but malformed one ends in the node's Fail,
 * so builders need no checks of their own. Nothing here keeps state between calls.
 */
#include "scene/ContentParts.h"

#include "platform/GameObject.h"

// A "segments" value outside 3 to 64 is refused even for a box, which then ignores it. The
// caller's default is not range-checked. No return follows the last line, so Fail has to leave by
// throwing.
Mesh ContentPrimitive(const ContentNode& part, int defaultSegments, int sphereRings) {
    const std::string shape = part["shape"].String();
    const int segments = part.Has("segments") ? part["segments"].IntIn(3, 64) : defaultSegments;
    if (shape == "box") return Mesh::Box(Vec3(1));
    if (shape == "sphere") return Mesh::Sphere(0.5f, segments, sphereRings);
    if (shape == "cylinder") return Mesh::Cylinder(0.5f, 1.0f, segments);
    if (shape == "cone") return Mesh::Cone(0.5f, 1.0f, segments);
    if (shape == "capsule") return Mesh::Capsule(0.5f, 2.0f, segments, 3);
    part["shape"].Fail("expected box, sphere, cylinder, cone or capsule");
}

Vec3 VecOr(const ContentNode& n, const char* key, Vec3 fallback) {
    return n.Has(key) ? n[key].ToVec3() : fallback;
}

Vec3 PartPosition(const ContentNode& part, const char* key) {
    if (!part.Has(key)) return Vec3(0);
    const ContentNode n = part[key];
    // The array test stands beside the size test so that a non-array node of size three is refused
    // too.
    if (!n.json().is_array() || n.size() != 3) n.Fail("expected [x, y, z]");
    return {n[0].FloatIn(-kPartReach, kPartReach), n[1].FloatIn(-kPartReach, kPartReach),
            n[2].FloatIn(-kPartReach, kPartReach)};
}

Vec3 PartScale(const ContentNode& part, const char* key) {
    if (!part.Has(key)) return Vec3(1);
    const ContentNode n = part[key];
    if (!n.json().is_array() || n.size() != 3) n.Fail("expected [x, y, z]");
    return {n[0].FloatIn(kPartScaleMin, kPartScaleMax), n[1].FloatIn(kPartScaleMin, kPartScaleMax),
            n[2].FloatIn(kPartScaleMin, kPartScaleMax)};
}

size_t ModelPartCount(const ContentNode& model) {
    const size_t n = model.size();
    if (n == 0) model.Fail("a model needs at least one part");
    model.AtMost(n, ContentLimits::kModelParts, "model parts");
    return n;
}

ParticleSystem* AddBurst(GameObject& g, const BurstDef& fx, ParticleShapeType shape, float radius) {
    auto* ps = g.AddComponent<ParticleSystem>();
    ps->main.duration = fx.duration;
    ps->main.loop = false;
    ps->main.startLifetime = fx.lifetime;
    ps->main.startSpeed = fx.speed;
    ps->main.startSize = fx.size;
    ps->main.startColor = fx.colors;
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    // No steady emission and no loop: the single burst at time 0 is all that comes out.
    ps->emission.rateOverTime = FloatRange(0.0f);
    ps->emission.SetBursts({ParticleBurst(0.0f, fx.burst)});
    ps->shape.shapeType = shape;
    ps->shape.radius = radius;
    ps->overLifetime.fadeOut = true;
    ps->renderer.additive = true;
    return ps;
}
