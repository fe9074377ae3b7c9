#pragma once
// Uniform-grid broadphase over plain arrays. Each step the caller hands in one proxy per
// slot (its box, its layer bit and the mask of layers it meets; masks are symmetric: a
// meets b exactly when b meets a); the broadphase reports every pair of live proxies whose
// boxes overlap and whose layers meet, each pair once, lower slot first, in no particular
// order. It keeps no pairs between steps: telling new contacts from old ones is the
// caller's job. Boxes must be finite.
//
// Proxies are split by layer, and only layers that meet are paired: a thousand bullets
// that ignore each other cost nothing among themselves. For each meeting pair of layers
// one of them is binned into a grid of square cells over the two axes its boxes spread
// widest on (cells about the size of its boxes, built once per step and shared by every
// layer it meets); each proxy of the other layer then looks only at the cells its box
// could reach. Which layer is binned is decided by an estimate of the work either way
// (a thousand small bullets binned and three hundred enemies looking is cheaper than the
// other way round). A binned box is filed in one cell only, the one holding its lower
// corner, so no pair is seen twice; a query widens its low side by the most cells a
// filed box spans. Boxes far larger than their layer's cells are kept aside and tested
// directly, and two small layers are simply tested all against all. No sorting and no
// state kept between steps, so teleports and pooled objects reused elsewhere cost nothing
// extra. No allocation once the arrays have grown.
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

class GridBroadphase {
public:
    // `proxies` is indexed by slot; only live proxies take part. `out` is cleared first.
    void FindPairs(const std::vector<BroadProxy>& proxies, std::vector<BroadPair>& out);

    // Room for steps with up to `proxies` live proxies, made now rather than in a step.
    void Reserve(size_t proxies);

    // Work done by the last call (benchmarks, diagnostics): boxes looked at, grids built.
    size_t lastBoxTests() const { return boxTests_; }
    int lastGridsBuilt() const { return gridsBuilt_; }

private:
    static constexpr int kLayers = 32;
    struct Member {
        float lo[3], hi[3];
        uint32_t meetMask, slot;
    };
    // A member as filed in its cell: its box again, so a row's scan reads one array.
    struct Entry {
        float lo[3], hi[3];
        uint32_t slot;
    };
    // What a layer's boxes look like this step: their bounds and their sizes per axis.
    struct LayerStats {
        float lo[3], hi[3];
        float sizeSum[3], sizeMax[3];
        uint32_t measuredAt = 0;  // the call they were measured in
    };
    struct Grid {
        int axis0 = 0, axis1 = 2;
        float origin0 = 0, origin1 = 0, inverseCell = 1;
        int dim0 = 1, dim1 = 1;
        int reach0 = 0, reach1 = 0;  // the most cells past its first that a filed box covers
        uint32_t cellBase = 0;       // into cellStart_: dim0 * dim1 + 1 offsets
        uint32_t oversizedBegin = 0; // into oversized_
        uint32_t oversizedEnd = 0;
        uint32_t plannedAt = 0;      // the call its axes and cells were chosen in
        uint32_t builtAt = 0;        // the call it was built in
    };

    // A layer's stats, measured once per call when first asked for.
    const LayerStats& Stats(int layer);
    // Chooses a layer's grid axes and cell size (once per call).
    void PlanGrid(int layer);
    // Rough work of binning `grid` and querying it with every box of `query`.
    double GridCost(int grid, int query);
    void BuildGrid(int layer);
    // Cell index along a grid axis, clamped into the grid.
    static int CellOf(float v, float origin, float inverseCell, int dim);
    void QueryGrid(const Member& q, int layer, bool sameLayer);
    void AllAgainstAll(int a, int b);
    // Room for `extra` more pairs after the ones found so far. The scans write every
    // candidate and keep it only if it is a pair (no branch to mispredict per box).
    BroadPair* Room(size_t extra);

    std::vector<Member> members_;  // grouped by layer
    uint32_t layerStart_[kLayers + 1] = {};
    uint32_t layerMeet_[kLayers] = {};
    LayerStats stats_[kLayers];
    Grid grids_[kLayers];
    // Both only grow: a step uses the first cellsUsed_ / entriesUsed_ of them.
    std::vector<uint32_t> cellStart_;
    std::vector<Entry> entries_;
    uint32_t cellsUsed_ = 0, entriesUsed_ = 0;
    std::vector<Member> oversized_;
    std::vector<uint32_t> cellScratch_;  // per member: its cell, or kAside
    std::vector<BroadPair> found_;  // the pairs found so far, then room
    size_t foundCount_ = 0;
    uint32_t call_ = 0;
    size_t boxTests_ = 0;
    int gridsBuilt_ = 0;
};
