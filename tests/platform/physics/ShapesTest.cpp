/*
 * Checks the geometry layer on its own, with no engine or scene: placing shapes from a matrix,
 * overlap in both argument orders, segment distances and raycasts. Small helpers build a matrix
 * with Trs and hand it to the Place functions, so the cases also exercise placement before the
 * resulting WorldShape reaches ShapesOverlap or RaycastShape. Most expectations are worked out by
 * hand; the capsule and box pair is also compared with an independent brute-force distance. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/physics/Shapes.h"

namespace {

// The product is translation * rotation * scale, so a local point is scaled first, then turned,
// then moved. Changing the order would let the scale stretch the position or skew the rotated
// axes, and the hand-computed numbers below would no longer hold.
Mat4 Trs(const Vec3& pos, const Vec3& eulerDeg = Vec3(0), const Vec3& scale = Vec3(1)) {
    Mat4 m = glm::translate(Mat4(1.0f), pos);
    m = m * glm::mat4_cast(QuatFromEuler(eulerDeg));
    return glm::scale(m, scale);
}

WorldShape Sphere(const Vec3& c, float r, const Vec3& scale = Vec3(1)) {
    return PlaceSphere(Trs(c, Vec3(0), scale), Vec3(0), r);
}
WorldShape Box(const Vec3& c, const Vec3& size, const Vec3& euler = Vec3(0), const Vec3& scale = Vec3(1)) {
    return PlaceBox(Trs(c, euler, scale), Vec3(0), size);
}
// The height h includes both caps: radius 0.5 and height 3 leave an inner segment from -1 to 1
// with tips at -1.5 and 1.5. The axis is 0 for x, 1 for y and 2 for z, taken before the euler
// turn.
WorldShape Capsule(const Vec3& c, float r, float h, int axis, const Vec3& euler = Vec3(0),
                   const Vec3& scale = Vec3(1)) {
    return PlaceCapsule(Trs(c, euler, scale), Vec3(0), r, h, axis);
}

struct Case {
    const char* name;
    WorldShape a, b;
    bool overlap;
};

}  // namespace

TEST(ShapeOverlap, TableOfCases) {
    // Many entries sit just either side of a limit, so small edits to their numbers can flip the
    // answer. A sphere of radius 0.5 scaled by (1, 3, 1) grows to 1.5, and with the other radius 1
    // reaches 2.5, past the gap of 2.4. Each crossed ridge stands 0.707 from its box centre, 1.414
    // together, so 1.464 is apart and 1.35 meets. Exact contact counts as overlap.
    const std::vector<Case> cases = {
        // sphere–sphere
        {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.1f, 0, 0}, 1), false},
        {"spheres overlapping", Sphere({0, 0, 0}, 1), Sphere({1.9f, 0, 0}, 1), true},
        {"spheres touching count", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
        {"sphere radius follows largest scale", Sphere({0, 0, 0}, 0.5f, {1, 3, 1}), Sphere({0, 0, 2.4f}, 1),
         true},
        {"sphere inside sphere", Sphere({0, 0, 0}, 5), Sphere({1, 1, 1}, 0.1f), true},
        // sphere–box
        {"sphere off a face", Sphere({1.6f, 0, 0}, 0.5f), Box({0, 0, 0}, {2, 2, 2}), false},
        {"sphere into a face", Sphere({1.4f, 0, 0}, 0.5f), Box({0, 0, 0}, {2, 2, 2}), true},
        {"sphere near a corner, outside", Sphere({1.4f, 1.4f, 0}, 0.5f), Box({0, 0, 0}, {2, 2, 2}), false},
        {"sphere near a corner of a rotated box", Sphere({1.4f, 0, 0}, 0.5f),
         Box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}), true},
        {"sphere past a box scaled thin", Sphere({0, 0, 0.8f}, 0.2f),
         Box({0, 0, 0}, {2, 2, 2}, {0, 0, 0}, {1, 1, 0.25f}), false},
        {"sphere centre inside box", Sphere({0.2f, 0, 0}, 0.01f), Box({0, 0, 0}, {1, 1, 1}), true},
        // sphere–capsule
        {"sphere beside capsule's side", Sphere({0.9f, 0.5f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 3, 1), true},
        {"sphere beyond capsule's cap", Sphere({0, 2.1f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 3, 1), false},
        {"sphere at capsule's cap", Sphere({0, 1.9f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 3, 1), true},
        {"capsule axis z", Sphere({0, 0, 1.9f}, 0.5f), Capsule({0, 0, 0}, 0.5f, 3, 2), true},
        {"capsule height follows its axis scale", Sphere({0, 2.8f, 0}, 0.5f),
         Capsule({0, 0, 0}, 0.5f, 3, 1, {}, {1, 2, 1}), true},
        {"capsule shorter than wide is a sphere", Sphere({0, 1.05f, 0}, 0.1f), Capsule({0, 0, 0}, 1, 0.5f, 1),
         true},
        {"capsule shorter than wide, outside", Sphere({0, 1.05f, 0}, 0.1f),
         Capsule({0, 0, 0}, 1, 0.5f, 1, {}, {0.5f, 1, 0.5f}), false},
        // capsule–capsule
        {"parallel capsules apart", Capsule({0, 0, 0}, 0.5f, 3, 1), Capsule({1.1f, 0, 0}, 0.5f, 3, 1), false},
        {"parallel capsules touching sides", Capsule({0, 0, 0}, 0.5f, 3, 1),
         Capsule({0.9f, 0, 0}, 0.5f, 3, 1), true},
        {"crossed capsules", Capsule({0, 0, 0}, 0.2f, 4, 0), Capsule({0, 0.3f, 0}, 0.2f, 4, 2), true},
        {"crossed capsules apart", Capsule({0, 0, 0}, 0.2f, 4, 0), Capsule({0, 0.5f, 0}, 0.2f, 4, 2), false},
        {"end to end", Capsule({0, 0, 0}, 0.5f, 2, 0), Capsule({2.05f, 0, 0}, 0.5f, 2, 0), false},
        // capsule–box
        {"capsule lying across a box", Capsule({0, 1.4f, 0}, 0.5f, 10, 0), Box({0, 0, 0}, {2, 2, 2}), true},
        {"capsule above a box", Capsule({0, 1.6f, 0}, 0.5f, 10, 0), Box({0, 0, 0}, {2, 2, 2}), false},
        {"capsule grazing a box's edge", Capsule({1.2f, 1.2f, 0}, 0.3f, 6, 2), Box({0, 0, 0}, {2, 2, 2}),
         true},
        {"same capsule beside the box turned 45 degrees", Capsule({1.2f, 1.2f, 0}, 0.3f, 6, 2),
         Box({0, 0, 0}, {2, 2, 2}, {0, 0, 45}), false},
        {"capsule tip into a box", Capsule({0, 2.9f, 0}, 0.5f, 4, 1), Box({0, 0, 0}, {2, 2, 2}), true},
        // box–box
        {"boxes apart", Box({0, 0, 0}, {1, 1, 1}), Box({1.1f, 0, 0}, {1, 1, 1}), false},
        {"boxes overlapping", Box({0, 0, 0}, {1, 1, 1}), Box({0.9f, 0.9f, 0.9f}, {1, 1, 1}), true},
        {"box rotated into another's corner gap", Box({0, 0, 0}, {1, 1, 1}),
         Box({1.2f, 1.2f, 0}, {1, 1, 1}, {0, 0, 45}), false},
        {"rotated box reaching across", Box({0, 0, 0}, {1, 1, 1}), Box({1.15f, 0, 0}, {1, 1, 1}, {0, 0, 45}),
         true},
        {"turned boxes meeting corner to corner", Box({0, 0, 0}, {1, 1, 1}, {45, 0, 0}),
         Box({0.95f, 0.95f, 0}, {1, 1, 1}, {0, 45, 0}), true},
        // Crossed ridges: only the cross product of the two edges separates these.
        {"crossed ridges apart", Box({0, 0, 0}, {1, 1, 1}, {45, 0, 0}),
         Box({0, 1.464f, 0}, {1, 1, 1}, {0, 0, 45}), false},
        {"crossed ridges meeting", Box({0, 0, 0}, {1, 1, 1}, {45, 0, 0}),
         Box({0, 1.35f, 0}, {1, 1, 1}, {0, 0, 45}), true},
        {"box scaled long", Box({0, 0, 0}, {1, 1, 1}, {}, {5, 1, 1}), Box({2.4f, 0, 0}, {1, 1, 1}), true},
        {"box with negative scale", Box({0, 0, 0}, {1, 1, 1}, {}, {-5, 1, 1}), Box({2.4f, 0, 0}, {1, 1, 1}),
         true},
        {"flattened box still touches in its plane", Box({0, 0, 0}, {2, 2, 2}, {}, {1, 0, 1}),
         Sphere({0, 0.05f, 0}, 0.1f), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.name;
        // Pairs of different types are given in one order only in the table, so the swapped call
        // covers the other order.
        EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
        // The bounds must never miss an overlap the exact test sees.
        if (c.overlap) {
            // This holds in one direction only. The sphere at (1.4, 1.4, 0) with radius 0.5 has
            // bounds that overlap the box's, yet it is 0.566 from the nearest edge and misses.
            EXPECT_TRUE(c.a.Bounds().Overlaps(c.b.Bounds())) << c.name;
        }
    }
}

TEST(ShapeOverlap, PlacementFollowsCentreRotationAndScale) {
    // An offset centre is carried by the rotation and scale of the transform.
    const WorldShape s = PlaceSphere(Trs({10, 0, 0}, {0, 90, 0}, {2, 2, 2}), Vec3(1, 0, 0), 0.5f);
    // The local centre (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about y to (0, 0, -2),
    // then moved to (10, 0, -2).
    EXPECT_NEAR(s.center.x, 10, 1e-4);
    EXPECT_NEAR(s.center.z, -2, 1e-4);
    EXPECT_NEAR(s.radius, 1, 1e-5);

    const WorldShape c =
        PlaceCapsule(Trs({0, 0, 0}, {0, 0, 90}), Vec3(0), 0.5f, 3, 1);  // y axis laid along x
    // The segment ends lie height minus two radii apart, 3 - 1 = 2. The absolute value leaves open
    // which end is p0.
    EXPECT_NEAR(std::fabs(c.p0.x - c.p1.x), 2.0f, 1e-4);
    EXPECT_NEAR(c.p0.y, 0, 1e-4);

    const Aabb b = PlaceBox(Trs({0, 0, 0}, {0, 45, 0}), Vec3(0), Vec3(2, 2, 2)).Bounds();
    // A half size of 1 on both x and z, turned 45 degrees, reaches cos 45 + sin 45 = 1.414 along
    // x; y is the turning axis and keeps its 1.
    EXPECT_NEAR(b.max.x, std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(b.max.y, 1, 1e-4);
}

TEST(ShapeOverlap, SegmentDistances) {
    EXPECT_FLOAT_EQ(SqDistPointSegment({0, 1, 0}, {-1, 0, 0}, {1, 0, 0}), 1);
    // Results are squared distances: the nearest point is the end (1, 0, 0), 2 away, hence 4.
    EXPECT_FLOAT_EQ(SqDistPointSegment({3, 0, 0}, {-1, 0, 0}, {1, 0, 0}), 4);
    EXPECT_FLOAT_EQ(SqDistPointSegment({3, 0, 0}, {1, 0, 0}, {1, 0, 0}), 4);  // degenerate segment
    EXPECT_FLOAT_EQ(SqDistSegmentSegment({-1, 0, 0}, {1, 0, 0}, {0, 2, -1}, {0, 2, 1}), 4);
    EXPECT_FLOAT_EQ(SqDistSegmentSegment({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}), 1);  // parallel
    // Both segments have shrunk to points, so neither has a direction to project onto.
    EXPECT_FLOAT_EQ(SqDistSegmentSegment({0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}), 4);
}

// The capsule–box test works piecewise in closed form; check it against a dense sampling
// of the segment over many random placements (skipping near-touching ones, where sampling
// itself is not exact enough to judge).
TEST(ShapeOverlap, CapsuleBoxAgreesWithSampling) {
    // The fixed seed makes a failing case number repeatable from run to run.
    uint64_t s = 7;
    auto next = [&](float lo, float hi) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the top 24 bits, which a float holds exactly, and dividing by 2^24 turns
        // them into a fraction below 1. The low bits of such a generator repeat with short
        // periods.
        return lo + (hi - lo) * static_cast<float>(s >> 40) / static_cast<float>(1u << 24);
    };
    int hits = 0, misses = 0;
    for (int n = 0; n < 3000; ++n) {
        const WorldShape box =
            Box({next(-1, 1), next(-1, 1), next(-1, 1)}, {next(0.1f, 2), next(0.1f, 2), next(0.1f, 2)},
                {next(0, 360), next(0, 360), next(0, 360)});
        // The axis cycles through x, y and z. Height may fall below twice the radius, so capsules
        // with no straight part are drawn too.
        const WorldShape cap = Capsule({next(-2, 2), next(-2, 2), next(-2, 2)}, next(0.05f, 0.8f),
                                       next(0.2f, 4), n % 3, {next(0, 360), next(0, 360), next(0, 360)});
        float best = 1e30f;
        for (int k = 0; k <= 4000; ++k) {
            const Vec3 p = cap.p0 + (cap.p1 - cap.p0) * (static_cast<float>(k) / 4000.0f);
            const Vec3 d = p - box.center;
            float dist2 = 0;
            for (int i = 0; i < 3; ++i) {
                const float v = glm::dot(d, box.axis[i]);
                // In the box's own axes only the part beyond the half size counts: 1.3 against a
                // half of 1 gives 0.3, and anything within gives 0. The squares add up to the
                // squared distance to the box, 0 for a point inside.
                const float out = std::max(std::fabs(v) - box.half[i], 0.0f);
                dist2 += out * out;
            }
            best = std::min(best, dist2);
        }
        const float dist = std::sqrt(best);
        // The inner segment is shorter than 4, so samples lie under 0.001 apart and the sampled
        // distance is too large by less than 0.0005, well within this margin.
        if (std::fabs(dist - cap.radius) < 2e-3f) continue;
        const bool expected = dist < cap.radius;
        ASSERT_EQ(ShapesOverlap(cap, box), expected)
            << "case " << n << " distance " << dist << " radius " << cap.radius;
        (expected ? hits : misses)++;
    }
    // Guards against a run that proves little because nearly all placements fell on one side.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 300);
}

TEST(ShapeRaycast, TableOfCases) {
    struct RayCase {
        const char* name;
        WorldShape shape;
        Vec3 origin, dir;
        bool hit;
        float distance;
    };
    // Directions are unit length, so distances are in world units. A ray starting inside a shape
    // hits at 0. The capsule centred at y = 5 with height 4 has its lower tip at 5 - 2 = 3.
    const std::vector<RayCase> cases = {
        {"sphere head on", Sphere({0, 0, 10}, 1), {0, 0, 0}, {0, 0, 1}, true, 9},
        {"sphere behind", Sphere({0, 0, -10}, 1), {0, 0, 0}, {0, 0, 1}, false, 0},
        {"sphere missed", Sphere({2, 0, 10}, 1), {0, 0, 0}, {0, 0, 1}, false, 0},
        {"inside sphere", Sphere({0, 0, 0}, 1), {0.5f, 0, 0}, {0, 0, 1}, true, 0},
        {"box face", Box({0, 0, 5}, {2, 2, 2}), {0, 0, 0}, {0, 0, 1}, true, 4},
        {"turned box corner",
         Box({0, 0, 5}, {2, 2, 2}, {0, 45, 0}),
         {0, 0, 0},
         {0, 0, 1},
         true,
         5 - std::sqrt(2.0f)},
        {"box beside the ray", Box({3, 0, 5}, {2, 2, 2}), {0, 0, 0}, {0, 0, 1}, false, 0},
        {"capsule side", Capsule({0, 0, 5}, 0.5f, 4, 1), {0, 0, 0}, {0, 0, 1}, true, 4.5f},
        {"capsule cap from below", Capsule({0, 5, 0}, 0.5f, 4, 1), {0, 0, 0}, {0, 1, 0}, true, 3},
        {"capsule beyond reach", Capsule({0, 0, 50}, 0.5f, 4, 1), {0, 0, 0}, {0, 0, 1}, false, 0},
    };
    for (const RayCase& c : cases) {
        float t = -1;
        // The reach of 20 is what makes the capsule at z = 50 a miss, although the ray points
        // straight at it.
        EXPECT_EQ(RaycastShape(c.shape, c.origin, c.dir, 20.0f, t), c.hit) << c.name;
        // The distance is compared for hits only; the 0 in a miss entry is a filler.
        if (c.hit) {
            EXPECT_NEAR(t, c.distance, 1e-4) << c.name;
        }
    }
}
