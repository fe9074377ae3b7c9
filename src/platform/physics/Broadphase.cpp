#include "platform/physics/Broadphase.h"

#include <algorithm>
#include <cmath>

namespace {

// A box filed in more cells than this is kept aside and tested directly.
constexpr int kMaxCellsPerEntry = 32;
constexpr int kMaxDim = 4096;  // cells along one grid axis (first cells fit 16 bits)
constexpr uint32_t kAside = 0xFFFFFFFFu;  // a box kept out of the cells

template <class A, class B>
bool BoxesOverlap(const A& p, const B& q) {
    // One branch on the combined result: most tests fail, and predictably.
    return (p.lo[0] <= q.hi[0]) & (q.lo[0] <= p.hi[0]) & (p.lo[1] <= q.hi[1]) & (q.lo[1] <= p.hi[1]) &
           (p.lo[2] <= q.hi[2]) & (q.lo[2] <= p.hi[2]);
}

BroadPair Ordered(uint32_t s, uint32_t t) {
    return {std::min(s, t), std::max(s, t)};
}

}  // namespace

inline int GridBroadphase::CellOf(float v, float origin, float inverseCell, int dim) {
    // Non-decreasing in v whatever the clamping: the overlap corner's cell is the larger
    // of the two boxes' first cells, which is what the duplicate check relies on.
    float f = (v - origin) * inverseCell;
    f = f > 0 ? f : 0;  // NaN included
    const float last = static_cast<float>(dim - 1);
    f = f < last ? f : last;
    return static_cast<int>(f);
}

inline BroadPair* GridBroadphase::Room(std::vector<BroadPair>& out, size_t extra) {
    if (out.size() < found_ + extra) out.resize(std::max(2 * out.size(), found_ + extra));
    return out.data() + found_;
}

void GridBroadphase::FindPairs(const std::vector<BroadProxy>& proxies, std::vector<BroadPair>& out) {
    found_ = 0;  // `out` keeps its size until the end: growing it again would clear it again
    boxTests_ = 0;
    gridsBuilt_ = 0;
    if (++call_ == 0) {  // a grid's stamp must never match a later call by wrapping round
        for (Grid& g : grids_) g.builtAt = 0;
        call_ = 1;
    }
    cellsUsed_ = 0;
    entriesUsed_ = 0;
    oversized_.clear();

    // Split the live proxies by layer, keeping slot order inside each layer.
    uint32_t count[kLayers] = {};
    for (const BroadProxy& p : proxies)
        if (p.live && p.layerBit) ++count[__builtin_ctz(p.layerBit)];
    uint32_t fill[kLayers];
    layerStart_[0] = 0;
    for (int l = 0; l < kLayers; ++l) {
        fill[l] = layerStart_[l];
        layerStart_[l + 1] = layerStart_[l] + count[l];
        layerMeet_[l] = 0;
    }
    if (members_.size() < layerStart_[kLayers]) members_.resize(layerStart_[kLayers]);
    for (size_t s = 0; s < proxies.size(); ++s) {
        const BroadProxy& p = proxies[s];
        if (!p.live || !p.layerBit) continue;
        const int l = __builtin_ctz(p.layerBit);
        Member& m = members_[fill[l]++];
        for (int a = 0; a < 3; ++a) {
            m.lo[a] = p.box.min[a];
            m.hi[a] = p.box.max[a];
        }
        m.meetMask = p.meetMask;
        m.slot = static_cast<uint32_t>(s);
        layerMeet_[l] |= p.meetMask;
    }

    for (int a = 0; a < kLayers; ++a) {
        const uint32_t na = count[a];
        if (!na) continue;
        for (int b = a; b < kLayers; ++b) {
            const uint32_t nb = count[b];
            if (!nb || !(layerMeet_[a] & (1u << b))) continue;
            // Few enough pairs to test them all, or one side small: no grid pays for itself.
            const uint64_t pairs = a == b ? uint64_t{na} * (na - 1) / 2 : uint64_t{na} * nb;
            if (pairs <= 8 * uint64_t{na + nb}) {
                AllAgainstAll(a, b, out);
                continue;
            }
            // Grid the smaller layer (fewer boxes to file; the many query it), unless the
            // other one's grid is built already this step.
            const bool aBuilt = grids_[a].builtAt == call_, bBuilt = grids_[b].builtAt == call_;
            const int gridLayer = a == b ? a : aBuilt != bBuilt ? (aBuilt ? a : b) : (na <= nb ? a : b);
            const int queryLayer = a == b ? a : (gridLayer == a ? b : a);
            BuildGrid(gridLayer);
            const uint32_t gridBit = 1u << gridLayer;
            for (uint32_t k = layerStart_[queryLayer]; k < layerStart_[queryLayer + 1]; ++k) {
                const Member& q = members_[k];
                if (q.meetMask & gridBit) QueryGrid(q, gridLayer, a == b, out);
            }
        }
    }
    out.resize(found_);
}

void GridBroadphase::AllAgainstAll(int a, int b, std::vector<BroadPair>& out) {
    const uint32_t bBit = 1u << b;
    const uint32_t bEnd = layerStart_[b + 1];
    for (uint32_t i = layerStart_[a]; i < layerStart_[a + 1]; ++i) {
        const Member& p = members_[i];
        if (!(p.meetMask & bBit)) continue;
        const uint32_t from = a == b ? i + 1 : layerStart_[b];
        if (from >= bEnd) continue;
        BroadPair* to = Room(out, bEnd - from);
        size_t n = 0;
        for (uint32_t j = from; j < bEnd; ++j) {
            const Member& q = members_[j];
            to[n] = Ordered(p.slot, q.slot);
            n += BoxesOverlap(p, q);
        }
        found_ += n;
        boxTests_ += bEnd - from;
    }
}

void GridBroadphase::BuildGrid(int layer) {
    Grid& g = grids_[layer];
    if (g.builtAt == call_) return;
    g.builtAt = call_;
    ++gridsBuilt_;
    const uint32_t begin = layerStart_[layer], end = layerStart_[layer + 1];
    const uint32_t n = end - begin;

    // The two axes the boxes spread widest on, and their typical size there.
    float lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = members_[begin].lo[a];
        hi[a] = members_[begin].hi[a];
    }
    for (uint32_t k = begin + 1; k < end; ++k)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], members_[k].lo[a]);
            hi[a] = std::max(hi[a], members_[k].hi[a]);
        }
    // Leave out the axis of least spread (the last of equals); no sort, which would allocate.
    int dropped = 2;
    for (int a = 1; a >= 0; --a)
        if (hi[a] - lo[a] < hi[dropped] - lo[dropped]) dropped = a;
    g.axis0 = dropped == 0 ? 1 : 0;
    g.axis1 = dropped == 2 ? 1 : 2;
    const int a0 = g.axis0, a1 = g.axis1;
    double sizeSum = 0;
    for (uint32_t k = begin; k < end; ++k) {
        const Member& m = members_[k];
        sizeSum += std::max(m.hi[a0] - m.lo[a0], m.hi[a1] - m.lo[a1]);
    }
    const float span0 = hi[a0] - lo[a0], span1 = hi[a1] - lo[a1];
    // Cells about the size of a box, but never more cells than a few per box.
    const uint64_t maxCells = 4 * uint64_t{n} + 64;
    float cell = static_cast<float>(sizeSum / n);
    cell = std::max(cell, std::sqrt(span0 / static_cast<float>(maxCells)) * std::sqrt(span1));
    cell = std::max({cell, span0 / (kMaxDim - 1), span1 / (kMaxDim - 1)});
    if (!(cell > 0) || !std::isfinite(cell)) cell = std::isfinite(cell) ? 1.0f : 0.0f;
    auto dimFor = [](float span, float inverse) {
        const float f = span * inverse;
        if (!(f >= 0)) return 1;  // NaN
        return f >= kMaxDim - 1 ? kMaxDim : static_cast<int>(f) + 1;
    };
    for (;;) {
        g.inverseCell = cell > 0 ? 1.0f / cell : 0.0f;
        g.dim0 = dimFor(span0, g.inverseCell);
        g.dim1 = dimFor(span1, g.inverseCell);
        if (uint64_t(g.dim0) * uint64_t(g.dim1) <= maxCells || !(cell > 0)) break;
        cell *= 1.5f;
    }
    g.origin0 = lo[a0];
    g.origin1 = lo[a1];

    // Count each box into the cells it covers, then file it there.
    const uint32_t cells = static_cast<uint32_t>(g.dim0 * g.dim1);
    g.cellBase = cellsUsed_;
    cellsUsed_ += cells + 1;
    if (cellStart_.size() < cellsUsed_) cellStart_.resize(cellsUsed_);
    uint32_t* start = cellStart_.data() + g.cellBase;
    std::fill(start, start + cells + 1, 0u);
    g.oversizedBegin = static_cast<uint32_t>(oversized_.size());
    if (cellScratch_.size() < 4 * size_t{n}) cellScratch_.resize(4 * size_t{n});
    uint32_t* range = cellScratch_.data();
    for (uint32_t k = begin; k < end; ++k, range += 4) {
        const Member& m = members_[k];
        range[0] = static_cast<uint32_t>(CellOf(m.lo[a0], g.origin0, g.inverseCell, g.dim0));
        range[1] = static_cast<uint32_t>(CellOf(m.hi[a0], g.origin0, g.inverseCell, g.dim0));
        range[2] = static_cast<uint32_t>(CellOf(m.lo[a1], g.origin1, g.inverseCell, g.dim1));
        range[3] = static_cast<uint32_t>(CellOf(m.hi[a1], g.origin1, g.inverseCell, g.dim1));
        if (uint64_t{range[1] - range[0] + 1} * (range[3] - range[2] + 1) > kMaxCellsPerEntry) {
            oversized_.push_back(m);
            range[0] = kAside;
            continue;
        }
        for (uint32_t j = range[2]; j <= range[3]; ++j)
            for (uint32_t i = range[0]; i <= range[1]; ++i) ++start[j * g.dim0 + i + 1];
    }
    g.oversizedEnd = static_cast<uint32_t>(oversized_.size());
    start[0] = entriesUsed_;
    for (uint32_t c = 0; c < cells; ++c) start[c + 1] += start[c];
    entriesUsed_ = start[cells];
    if (entries_.size() < entriesUsed_) entries_.resize(entriesUsed_);
    // Fill each cell from its end backwards (members in reverse, so a cell keeps slot
    // order); afterwards start[c + 1] holds cell c's first entry.
    for (uint32_t k = end; k-- > begin;) {
        const uint32_t* r = cellScratch_.data() + 4 * size_t{k - begin};
        if (r[0] == kAside) continue;
        const Member& m = members_[k];
        Entry e;
        for (int a = 0; a < 3; ++a) {
            e.lo[a] = m.lo[a];
            e.hi[a] = m.hi[a];
        }
        e.slot = m.slot;
        for (uint32_t j = r[2]; j <= r[3]; ++j)
            for (uint32_t i = r[0]; i <= r[1]; ++i) {
                e.column = static_cast<uint16_t>(i);
                e.firsts = static_cast<uint16_t>((i == r[0] ? kFirstColumn : 0) | (j == r[2] ? kFirstRow : 0));
                entries_[--start[j * g.dim0 + i + 1]] = e;
            }
    }
    for (uint32_t c = 0; c < cells; ++c) start[c] = start[c + 1];
    start[cells] = entriesUsed_;
}

void GridBroadphase::QueryGrid(const Member& q, int layer, bool sameLayer, std::vector<BroadPair>& out) {
    const Grid& g = grids_[layer];
    const int i0 = CellOf(q.lo[g.axis0], g.origin0, g.inverseCell, g.dim0);
    const int i1 = CellOf(q.hi[g.axis0], g.origin0, g.inverseCell, g.dim0);
    const int j0 = CellOf(q.lo[g.axis1], g.origin1, g.inverseCell, g.dim1);
    const int j1 = CellOf(q.hi[g.axis1], g.origin1, g.inverseCell, g.dim1);
    const uint32_t begin = layerStart_[layer], end = layerStart_[layer + 1];
    // In one layer each pair is taken by its lower slot's query.
    auto after = [&](uint32_t slot) { return !sameLayer | (slot > q.slot); };
    if (uint64_t(i1 - i0 + 1) * uint64_t(j1 - j0 + 1) > end - begin) {
        // Covers more cells than the layer has boxes: look at them all instead.
        BroadPair* to = Room(out, end - begin);
        size_t n = 0;
        for (uint32_t k = begin; k < end; ++k) {
            const Member& m = members_[k];
            to[n] = Ordered(q.slot, m.slot);
            n += after(m.slot) & BoxesOverlap(q, m);
        }
        found_ += n;
        boxTests_ += end - begin;
        return;
    }
    const uint32_t* start = cellStart_.data() + g.cellBase;
    for (int j = j0; j <= j1; ++j) {
        // The row's cells i0..i1 hold one run of entries. A pair sharing several cells is
        // taken in the cell of its overlap's lower corner: the first cell either box covers.
        const uint32_t* row = start + j * g.dim0;
        const uint32_t kBegin = row[i0], kEnd = row[i1 + 1];
        if (kBegin == kEnd) continue;
        const uint16_t rowTaken = j == j0 ? kFirstRow : 0;
        BroadPair* to = Room(out, kEnd - kBegin);
        size_t n = 0;
        for (uint32_t k = kBegin; k < kEnd; ++k) {
            const Entry& e = entries_[k];
            const bool here = (((e.firsts & kFirstColumn) != 0) | (e.column == i0)) &
                              (((e.firsts | rowTaken) & kFirstRow) != 0);
            to[n] = Ordered(q.slot, e.slot);
            n += here & after(e.slot) & BoxesOverlap(q, e);
        }
        found_ += n;
        boxTests_ += kEnd - kBegin;
    }
    if (g.oversizedBegin == g.oversizedEnd) return;
    BroadPair* to = Room(out, g.oversizedEnd - g.oversizedBegin);
    size_t n = 0;
    for (uint32_t k = g.oversizedBegin; k < g.oversizedEnd; ++k) {
        const Member& m = oversized_[k];
        to[n] = Ordered(q.slot, m.slot);
        n += after(m.slot) & BoxesOverlap(q, m);
    }
    found_ += n;
    boxTests_ += g.oversizedEnd - g.oversizedBegin;
}
