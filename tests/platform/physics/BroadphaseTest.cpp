#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/physics/Broadphase.h"

namespace {

struct Rng {
    uint64_t s = 12345;
    float Next(float lo, float hi) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<float>(s >> 40) / static_cast<float>(1u << 24);
    }
};

std::vector<std::pair<uint32_t, uint32_t>> BruteForce(const std::vector<BroadProxy>& p) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t i = 0; i < p.size(); ++i)
        for (uint32_t j = i + 1; j < p.size(); ++j)
            if (p[i].live && p[j].live && (p[i].meetMask & p[j].layerBit) && p[i].box.Overlaps(p[j].box))
                out.emplace_back(i, j);
    return out;
}

}  // namespace

// Against the obvious quadratic search, over steps that stress what the sweep keeps
// between steps: small moves, teleports across the field, proxies switching on and off,
// new slots, and a spread that changes the sweep axis.
TEST(SweepBroadphase, FindsExactlyThePairsOfABruteForceSearch) {
    Rng rng;
    uint32_t matrix[32];
    for (int a = 0; a < 32; ++a) matrix[a] = 0;
    auto meet = [&](int a, int b) {
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    };
    meet(20, 9);
    meet(9, 15);
    meet(9, 9);  // one layer that meets itself
    meet(17, 10);
    meet(14, 10);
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

    SweepBroadphase broad;
    std::vector<BroadPair> found;
    int axes[3] = {0, 0, 0};
    for (int step = 0; step < 60; ++step) {
        for (size_t i = 0; i < proxies.size(); ++i) {
            BroadProxy& p = proxies[i];
            Vec3 d(rng.Next(-0.2f, 0.2f), 0, rng.Next(-0.2f, 0.6f));
            if (i % 37 == static_cast<size_t>(step % 37)) d.z += rng.Next(-30, 30);  // teleport
            if (step >= 30) d.x += p.box.min.x > 0 ? 2.0f : -2.0f;  // spread out across x: the axis changes
            p.box.min += d;
            p.box.max += d;
            if ((i + static_cast<size_t>(step)) % 11 == 0) p.live = !p.live;
        }
        if (step % 10 == 0) add();
        broad.FindPairs(proxies, found);
        std::vector<std::pair<uint32_t, uint32_t>> got;
        for (const BroadPair& bp : found) {
            ASSERT_LT(bp.a, bp.b);
            got.emplace_back(bp.a, bp.b);
        }
        std::sort(got.begin(), got.end());
        ASSERT_EQ(std::adjacent_find(got.begin(), got.end()), got.end())
            << "pair reported twice, step " << step;
        ASSERT_EQ(got, BruteForce(proxies)) << "step " << step;
        ++axes[broad.axis()];
    }
    EXPECT_GT(axes[0], 0);  // both sweep axes were exercised
    EXPECT_GT(axes[2], 0);
}

TEST(SweepBroadphase, EmptyAndSingleInputs) {
    SweepBroadphase broad;
    std::vector<BroadPair> out = {{1, 2}};
    broad.FindPairs({}, out);
    EXPECT_TRUE(out.empty());
    BroadProxy p;
    p.box = {Vec3(0), Vec3(1)};
    p.layerBit = 1;
    p.meetMask = 1;
    p.live = true;
    broad.FindPairs({p}, out);
    EXPECT_TRUE(out.empty());
    BroadProxy off = p;
    off.live = false;
    broad.FindPairs({p, off, p}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].a, 0u);
    EXPECT_EQ(out[0].b, 2u);
}
