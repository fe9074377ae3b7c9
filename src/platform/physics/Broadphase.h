#pragma once
// Sort-and-sweep broadphase over plain arrays. Each step the caller hands in one proxy per
// slot (its box, its layer bit and the mask of layers it meets); the broadphase reports
// every pair of live proxies whose boxes overlap and whose layers meet, each pair once,
// lower slot first, in no particular order. It keeps no pairs between steps: telling new
// contacts from old ones is the caller's job. Boxes must be finite.
//
// The sweep runs along the axis on which the proxies are spread widest. Proxies are sorted
// once, then split by layer (keeping the order), and only groups of layers that meet are
// swept against each other: a thousand bullets that ignore each other cost nothing among
// themselves. The sorted order is kept from step to step, so the usual small movements
// cost a nearly linear insertion sort; a large shuffle (pooled objects reused elsewhere,
// an axis change) falls back to a radix sort. No allocation once the arrays have grown.
#include <cstdint>
#include <vector>

#include "platform/physics/Shapes.h"

struct BroadProxy {
    Aabb box;
    uint32_t layerBit = 0;  // 1 << layer
    uint32_t meetMask = 0;  // layers this proxy meets
    bool live = false;
};

struct BroadPair {
    uint32_t a, b;  // slots, a < b
};

class SweepBroadphase {
public:
    // `proxies` is indexed by slot; only live proxies take part. `out` is cleared first.
    void FindPairs(const std::vector<BroadProxy>& proxies, std::vector<BroadPair>& out);

    int axis() const { return axis_; }
    // Work done by the last call (benchmarks, diagnostics).
    size_t lastSweepTests() const { return sweepTests_; }

private:
    struct Entry {
        float key;
        uint32_t slot;
    };
    // A box with its sweep-axis bounds first, so the hot loops read fixed fields.
    struct Swept {
        float lo, hi;    // along the sweep axis
        float lo1, hi1;  // the next axis
        float lo2, hi2;  // the last one
        uint32_t layerBit, meetMask, slot;
    };
    void SortOrder(bool axisChanged);
    void SweepGroup(size_t begin, size_t end, std::vector<BroadPair>& out);
    void SweepGroups(size_t aBegin, size_t aEnd, size_t bBegin, size_t bEnd, std::vector<BroadPair>& out);

    std::vector<Entry> order_, scratch_;
    std::vector<uint8_t> inOrder_;
    std::vector<Swept> swept_;  // grouped by layer, each group sorted
    uint32_t groupStart_[33] = {};
    uint32_t groupMeet_[32] = {};
    int axis_ = -1;
    size_t sweepTests_ = 0;
};
