/*
 * Compares the pairs GridBroadphase finds with those of a plain search over all pairs. The test
 * data are boxes from a generator with a fixed seed, so a failure repeats exactly. One test keeps
 * the same broadphase through many steps of moving, switching and added proxies, so that whatever
 * it carries over from step to step is tested as well; another builds a new one for each awkward
 * layout. Both also require that grids were really built, since the comparison alone would pass
 * without them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/physics/Broadphase.h"

namespace {

// A 64-bit linear congruential generator; the state wraps modulo 2^64, which is well defined for
// unsigned types.
struct Rng {
    uint64_t s = 12345;
    float Next(float lo, float hi) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // Uses the top 24 bits, the better ones of such a generator and as many as a float holds
        // exactly. A top value of 2^23 gives the fraction 0.5, so Next(-6, 6) returns 0.
        return lo + (hi - lo) * static_cast<float>(s >> 40) / static_cast<float>(1u << 24);
    }
};

// The reference result, already sorted by (i, j). It tests the mask in one direction only, i
// against j, so the masks in these tests have to be symmetric.
std::vector<std::pair<uint32_t, uint32_t>> BruteForce(const std::vector<BroadProxy>& p) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t i = 0; i < p.size(); ++i)
        for (uint32_t j = i + 1; j < p.size(); ++j)
            if (p[i].live && p[j].live && (p[i].meetMask & p[j].layerBit) && p[i].box.Overlaps(p[j].box))
                out.emplace_back(i, j);
    return out;
}

}  // namespace

// Brings the pairs into the order of BruteForce, and checks on the way that a is below b and that
// no pair comes twice.
std::vector<std::pair<uint32_t, uint32_t>> Found(GridBroadphase& broad, const std::vector<BroadProxy>& p) {
    std::vector<BroadPair> found;
    broad.FindPairs(p, found);
    std::vector<std::pair<uint32_t, uint32_t>> got;
    for (const BroadPair& bp : found) {
        EXPECT_LT(bp.a, bp.b);
        got.emplace_back(bp.a, bp.b);
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "a pair reported twice";
    return got;
}

// Against the obvious quadratic search, over steps of small moves, teleports across the
// field, proxies switching on and off, new slots, and a spread that changes the axes the
// grids lie on.
TEST(GridBroadphase, FindsExactlyThePairsOfABruteForceSearch) {
    Rng rng;
    uint32_t matrix[32];
    for (int a = 0; a < 32; ++a) matrix[a] = 0;
    // Sets both directions, which keeps the matrix symmetric.
    auto meet = [&](int a, int b) {
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    };
    meet(20, 9);
    meet(9, 15);
    meet(9, 9);  // one layer that meets itself
    meet(17, 10);
    meet(14, 10);
    // Dealt out in turn by slot number. Layer 20 comes three times to make a crowd, and layer 3
    // meets nothing, so it must never show up in a pair.
    const int layers[] = {20, 20, 20, 9, 15, 17, 10, 14, 3};

    std::vector<BroadProxy> proxies;
    auto add = [&] {
        BroadProxy p;
        const Vec3 c(rng.Next(-6, 6), rng.Next(-0.5f, 0.5f), rng.Next(-10, 25));
        const Vec3 h(rng.Next(0.05f, 0.8f), rng.Next(0.05f, 0.8f), rng.Next(0.05f, 0.8f));
        p.box = {c - h, c + h};
        const int layer = layers[proxies.size() % (sizeof layers / sizeof layers[0])];
        p.layerBit = 1u << layer;
        p.meetMask = matrix[layer];
        p.live = true;
        proxies.push_back(p);
    };
    for (int i = 0; i < 400; ++i) add();

    // Lives outside the loop so that the steps share it.
    GridBroadphase broad;
    int grids = 0;
    for (int step = 0; step < 60; ++step) {
        for (size_t i = 0; i < proxies.size(); ++i) {
            BroadProxy& p = proxies[i];
            Vec3 d(rng.Next(-0.2f, 0.2f), 0, rng.Next(-0.2f, 0.6f));
            // At step 0 this moves slots 0, 37, 74 and so on, at step 1 slots 1, 38, 75.
            if (i % 37 == static_cast<size_t>(step % 37)) d.z += rng.Next(-30, 30);  // teleport
            // Two units a step for 30 steps carries the boxes about 60 units to either side.
            if (step >= 30) d.x += p.box.min.x > 0 ? 2.0f : -2.0f;  // spread out across x: the axis changes
            p.box.min += d;
            p.box.max += d;
            // Flips a slot every 11 steps, a different group at each step.
            if ((i + static_cast<size_t>(step)) % 11 == 0) p.live = !p.live;
        }
        // Appended at the end, so the existing indices, which the pairs consist of, stay the same.
        if (step % 10 == 0) add();
        ASSERT_EQ(Found(broad, proxies), BruteForce(proxies)) << "step " << step;
        grids += broad.lastGridsBuilt();
    }
    EXPECT_GT(grids, 0);  // the layers are crowded enough for grids, not only all-against-all
}

// What a grid finds hard: one layer meeting itself, boxes many cells wide next to small
// ones, boxes far outside the rest (clamped into the edge cells), the larger layer binned
// and queried by a few big boxes, all boxes at one point, a field spread along one line
// only, and boxes that merely touch.
TEST(GridBroadphase, ClampedHugeAndDegenerateBoxesStillGiveExactPairs) {
    struct Case {
        const char* name;
        std::function<BroadProxy(int, Rng&)> make;
    };
    // Takes a centre and half extents; a half extent of 0 gives a box that is a single point.
    auto proxy = [](Vec3 c, Vec3 h, int layer, uint32_t meet) {
        BroadProxy p;
        p.box = {c - h, c + h};
        p.layerBit = 1u << layer;
        p.meetMask = meet;
        p.live = true;
        return p;
    };
    const uint32_t both = (1u << 1) | (1u << 2);
    const Case cases[] = {
        {"one layer meeting itself",
         [&](int, Rng& r) { return proxy({r.Next(-5, 5), 0, r.Next(-5, 5)}, Vec3(r.Next(0.1f, 0.6f)), 1, 1u << 1); }},
        {"wide volumes among small boxes",
         [&](int i, Rng& r) {
             const Vec3 h = i % 25 == 0 ? Vec3(r.Next(3, 12), 1, r.Next(0.2f, 9)) : Vec3(r.Next(0.05f, 0.3f));
             return proxy({r.Next(-8, 8), 0, r.Next(-8, 8)}, h, 1 + i % 2, both);
         }},
        {"far outliers",
         [&](int i, Rng& r) {
             // Slot 0 goes to -1e7 in x and +1e7 in z, slot 17 the other way round. Floats are 1
             // apart at that size, so these boxes mostly shrink to points; both searches see the
             // same rounded boxes.
             const float far = i % 17 == 0 ? 1e7f * (i % 2 ? 1.0f : -1.0f) : 0.0f;
             return proxy({r.Next(-4, 4) + far, 0, r.Next(-4, 4) - far}, Vec3(r.Next(0.1f, 0.5f)), 1 + i % 2, both);
         }},
        {"a crowd of small boxes met by fewer big ones (the crowd is binned)",
         [&](int i, Rng& r) {
             // 50 big boxes on layer 2 against 250 small ones on layer 1.
             const bool big = i % 6 == 0;
             const Vec3 h = big ? Vec3(r.Next(0.4f, 1.2f), 0.5f, r.Next(0.4f, 1.2f)) : Vec3(r.Next(0.03f, 0.15f));
             return proxy({r.Next(-6, 6), 0, r.Next(-10, 10)}, h, big ? 2 : 1, both);
         }},
        {"everything at one point", [&](int i, Rng&) { return proxy(Vec3(1, 2, 3), Vec3(0), 1 + i % 2, both); }},
        {"a line along y",
         [&](int i, Rng& r) { return proxy({0, r.Next(-50, 50), 0}, Vec3(0.05f, r.Next(0.1f, 1), 0.05f), 1 + i % 2, both); }},
        {"touching edges",
         [&](int i, Rng&) {
             // Unit boxes in 20 columns and 15 rows, one unit apart, with the two layers laid out
             // like a chessboard. Halves are exact in float, so neighbouring edges are equal and
             // the pairs depend on touching counting as overlap.
             const float x = static_cast<float>(i % 20), z = static_cast<float>(i / 20);
             return proxy({x, 0, z}, Vec3(0.5f), 1 + (i + i / 20) % 2, both);
         }},
    };
    for (const Case& c : cases) {
        // Restarted for each case, so its boxes don't depend on the cases before it.
        Rng rng;
        std::vector<BroadProxy> proxies;
        for (int i = 0; i < 300; ++i) proxies.push_back(c.make(i, rng));
        GridBroadphase broad;
        const auto expected = BruteForce(proxies);
        EXPECT_EQ(Found(broad, proxies), expected) << c.name;
        EXPECT_GT(broad.lastGridsBuilt(), 0) << c.name;
        // A layout without pairs would let the comparison pass on two empty lists.
        EXPECT_FALSE(expected.empty()) << c.name;
    }
}

TEST(GridBroadphase, EmptyAndSingleInputs) {
    GridBroadphase broad;
    // Starts with a stale pair to show that FindPairs replaces the content of the list instead of
    // appending.
    std::vector<BroadPair> out = {{1, 2}};
    broad.FindPairs({}, out);
    EXPECT_TRUE(out.empty());
    BroadProxy p;
    p.box = {Vec3(0), Vec3(1)};
    p.layerBit = 1;
    p.meetMask = 1;
    p.live = true;
    // The proxy's mask includes its own layer, and still it must not be paired with itself.
    broad.FindPairs({p}, out);
    EXPECT_TRUE(out.empty());
    BroadProxy off = p;
    off.live = false;
    broad.FindPairs({p, off, p}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].a, 0u);
    // The index counts the switched-off proxy in between: pairs name input slots, not live
    // proxies.
    EXPECT_EQ(out[0].b, 2u);
}
