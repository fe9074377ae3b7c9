#include "platform/physics/Broadphase.h"

#include <algorithm>
#include <cmath>

namespace {

// A box whose far corner lies more than this many cells past its near one is kept aside
// and tested directly: every query would otherwise have to look that much further.
constexpr int kMaxReach = 1;
constexpr int kMaxDim = 4096;  // cells along one grid axis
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

inline BroadPair* GridBroadphase::Room(size_t extra) {
    // The buffer is never cut back, so this grows it only past its largest need so far.
    if (found_.size() < foundCount_ + extra) found_.resize(std::max(2 * found_.size(), foundCount_ + extra));
    return found_.data() + foundCount_;
}

void GridBroadphase::Reserve(size_t proxies) {
    // What FindPairs asks of its arrays for this many boxes (see there), and room for four
    // candidate pairs a box.
    auto ensure = [](auto& v, size_t n) {
        if (v.size() < n) v.resize(n + n / 2);
    };
    ensure(members_, proxies);
    ensure(entries_, proxies);
    ensure(cellScratch_, proxies);
    ensure(cellStart_, 4 * proxies + 65 * kLayers);
    if (oversized_.capacity() < proxies) oversized_.reserve(proxies + proxies / 2);
    if (found_.size() < 4 * proxies) found_.resize(4 * proxies);
}

void GridBroadphase::FindPairs(const std::vector<BroadProxy>& proxies, std::vector<BroadPair>& out) {
    foundCount_ = 0;
    boxTests_ = 0;
    gridsBuilt_ = 0;
    if (++call_ == 0) {  // a grid's stamps must never match a later call by wrapping round
        for (Grid& g : grids_) g.builtAt = g.plannedAt = 0;
        for (LayerStats& st : stats_) st.measuredAt = 0;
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
    // Every array at the most a step with this many boxes can use (each layer is binned at
    // most once, into at most 4n + 65 cell offsets), so that they grow only with the number
    // of colliders, never with where the boxes happen to be.
    const size_t total = layerStart_[kLayers];
    size_t cellBound = 4 * total;
    for (int l = 0; l < kLayers; ++l) cellBound += count[l] ? 65 : 0;
    auto ensure = [](auto& v, size_t n) {
        if (v.size() < n) v.resize(n + n / 2);
    };
    ensure(members_, total);
    ensure(entries_, total);
    ensure(cellScratch_, total);
    ensure(cellStart_, cellBound);
    if (oversized_.capacity() < total) oversized_.reserve(total + total / 2);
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
                AllAgainstAll(a, b);
                continue;
            }
            // Bin the layer that makes less work (a grid built already costs nothing more).
            const int gridLayer = a == b ? a : GridCost(a, b) <= GridCost(b, a) ? a : b;
            const int queryLayer = a == b ? a : (gridLayer == a ? b : a);
            BuildGrid(gridLayer);
            const uint32_t gridBit = 1u << gridLayer;
            for (uint32_t k = layerStart_[queryLayer]; k < layerStart_[queryLayer + 1]; ++k) {
                const Member& q = members_[k];
                if (q.meetMask & gridBit) QueryGrid(q, gridLayer, a == b);
            }
        }
    }
    // Handed over in one copy; the caller's list keeps its room from step to step.
    if (out.capacity() < foundCount_) out.reserve(foundCount_ + foundCount_ / 2);
    out.assign(found_.begin(), found_.begin() + static_cast<std::ptrdiff_t>(foundCount_));
}

void GridBroadphase::AllAgainstAll(int a, int b) {
    // The smaller layer outside: its boxes each scan the other layer in one branch-free run
    // (the player against three hundred enemies is one run, not three hundred).
    if (a != b && layerStart_[a + 1] - layerStart_[a] > layerStart_[b + 1] - layerStart_[b]) std::swap(a, b);
    const uint32_t bBit = 1u << b;
    const uint32_t bEnd = layerStart_[b + 1];
    for (uint32_t i = layerStart_[a]; i < layerStart_[a + 1]; ++i) {
        const Member& p = members_[i];
        if (!(p.meetMask & bBit)) continue;
        const uint32_t from = a == b ? i + 1 : layerStart_[b];
        if (from >= bEnd) continue;
        BroadPair* to = Room(bEnd - from);
        size_t n = 0;
        for (uint32_t j = from; j < bEnd; ++j) {
            const Member& q = members_[j];
            to[n] = Ordered(p.slot, q.slot);
            n += BoxesOverlap(p, q);
        }
        foundCount_ += n;
        boxTests_ += bEnd - from;
    }
}

const GridBroadphase::LayerStats& GridBroadphase::Stats(int layer) {
    LayerStats& st = stats_[layer];
    if (st.measuredAt == call_) return st;
    st.measuredAt = call_;
    const uint32_t begin = layerStart_[layer], end = layerStart_[layer + 1];
    for (int a = 0; a < 3; ++a) {
        st.lo[a] = members_[begin].lo[a];
        st.hi[a] = members_[begin].hi[a];
        st.sizeSum[a] = st.sizeMax[a] = 0;
    }
    for (uint32_t k = begin; k < end; ++k) {
        const Member& m = members_[k];
        for (int a = 0; a < 3; ++a) {
            st.lo[a] = std::min(st.lo[a], m.lo[a]);
            st.hi[a] = std::max(st.hi[a], m.hi[a]);
            const float size = m.hi[a] - m.lo[a];
            st.sizeSum[a] += size;
            st.sizeMax[a] = std::max(st.sizeMax[a], size);
        }
    }
    return st;
}

void GridBroadphase::PlanGrid(int layer) {
    Grid& g = grids_[layer];
    if (g.plannedAt == call_) return;
    g.plannedAt = call_;
    const LayerStats& st = Stats(layer);
    const uint32_t n = layerStart_[layer + 1] - layerStart_[layer];

    // Leave out the axis of least spread (the last of equals); no sort, which would allocate.
    int dropped = 2;
    for (int a = 1; a >= 0; --a)
        if (st.hi[a] - st.lo[a] < st.hi[dropped] - st.lo[dropped]) dropped = a;
    g.axis0 = dropped == 0 ? 1 : 0;
    g.axis1 = dropped == 2 ? 1 : 2;
    const int a0 = g.axis0, a1 = g.axis1;
    const float span0 = st.hi[a0] - st.lo[a0], span1 = st.hi[a1] - st.lo[a1];
    // Cells as large as the layer's boxes, so that each box reaches at most into the next
    // cell, but no more than twice their mean size (a few big boxes go aside instead), and
    // never more cells than a few per box.
    const float mean = std::max(st.sizeSum[a0], st.sizeSum[a1]) / static_cast<float>(n);
    float cell = std::min(std::max(st.sizeMax[a0], st.sizeMax[a1]), 2 * mean);
    const uint64_t maxCells = 4 * uint64_t{n} + 64;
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
    g.origin0 = st.lo[a0];
    g.origin1 = st.lo[a1];
}

double GridBroadphase::GridCost(int grid, int query) {
    PlanGrid(grid);
    const Grid& g = grids_[grid];
    const double ng = layerStart_[grid + 1] - layerStart_[grid];
    const double nq = layerStart_[query + 1] - layerStart_[query];
    // A query covers its own size in cells plus one on each axis (its corner cells and the
    // reach of the boxes filed below it), and meets the grid's mean crowd in each cell.
    const LayerStats& q = Stats(query);
    const double inv = g.inverseCell;
    const double cols = std::min<double>(q.sizeSum[g.axis0] / nq * inv + 2, g.dim0);
    const double rows = std::min<double>(q.sizeSum[g.axis1] / nq * inv + 2, g.dim1);
    const double perCell = ng / (double(g.dim0) * g.dim1);
    // Weights in instructions, as measured: filing a box, starting a query, a row, a test.
    const double build = g.builtAt == call_ ? 0 : 40 * ng + 2 * double(g.dim0) * g.dim1;
    const double cost = build + nq * (60 + 15 * rows + 12 * rows * cols * perCell);
    return std::isfinite(cost) ? cost : 1e300;
}

void GridBroadphase::BuildGrid(int layer) {
    Grid& g = grids_[layer];
    if (g.builtAt == call_) return;
    PlanGrid(layer);
    g.builtAt = call_;
    ++gridsBuilt_;
    const uint32_t begin = layerStart_[layer], end = layerStart_[layer + 1];
    const uint32_t n = end - begin;
    const int a0 = g.axis0, a1 = g.axis1;

    // Count each box into the cell of its lower corner, then file it there.
    const uint32_t cells = static_cast<uint32_t>(g.dim0 * g.dim1);
    g.cellBase = cellsUsed_;
    cellsUsed_ += cells + 1;
    if (cellStart_.size() < cellsUsed_) cellStart_.resize(cellsUsed_ + cellsUsed_ / 2);
    uint32_t* start = cellStart_.data() + g.cellBase;
    std::fill(start, start + cells + 1, 0u);
    g.oversizedBegin = static_cast<uint32_t>(oversized_.size());
    g.reach0 = g.reach1 = 0;
    if (cellScratch_.size() < n) cellScratch_.resize(n + n / 2);
    uint32_t* home = cellScratch_.data();
    for (uint32_t k = begin; k < end; ++k) {
        const Member& m = members_[k];
        const int i = CellOf(m.lo[a0], g.origin0, g.inverseCell, g.dim0);
        const int j = CellOf(m.lo[a1], g.origin1, g.inverseCell, g.dim1);
        const int reach0 = CellOf(m.hi[a0], g.origin0, g.inverseCell, g.dim0) - i;
        const int reach1 = CellOf(m.hi[a1], g.origin1, g.inverseCell, g.dim1) - j;
        if (reach0 > kMaxReach || reach1 > kMaxReach) {
            oversized_.push_back(m);
            home[k - begin] = kAside;
            continue;
        }
        g.reach0 = std::max(g.reach0, reach0);
        g.reach1 = std::max(g.reach1, reach1);
        const uint32_t c = static_cast<uint32_t>(j * g.dim0 + i);
        home[k - begin] = c;
        ++start[c + 1];
    }
    g.oversizedEnd = static_cast<uint32_t>(oversized_.size());
    const uint32_t base = entriesUsed_;
    start[0] = base;
    for (uint32_t c = 0; c < cells; ++c) start[c + 1] += start[c];
    entriesUsed_ = start[cells];
    if (entries_.size() < entriesUsed_) entries_.resize(entriesUsed_ + entriesUsed_ / 2);
    // Fill each cell in slot order; afterwards start[c + 1] holds cell c's end, so the
    // offsets are moved down by one.
    for (uint32_t k = begin; k < end; ++k) {
        const uint32_t c = home[k - begin];
        if (c == kAside) continue;
        const Member& m = members_[k];
        Entry& e = entries_[start[c]++];
        for (int a = 0; a < 3; ++a) {
            e.lo[a] = m.lo[a];
            e.hi[a] = m.hi[a];
        }
        e.slot = m.slot;
    }
    for (uint32_t c = cells; c > 0; --c) start[c] = start[c - 1];
    start[0] = base;
}

void GridBroadphase::QueryGrid(const Member& q, int layer, bool sameLayer) {
    const Grid& g = grids_[layer];
    // A box filed in cell c reaches at most g.reach cells further up: boxes that can touch
    // q lie in the cells from q's first minus the reach to q's last.
    const int i0 = std::max(CellOf(q.lo[g.axis0], g.origin0, g.inverseCell, g.dim0) - g.reach0, 0);
    const int i1 = CellOf(q.hi[g.axis0], g.origin0, g.inverseCell, g.dim0);
    const int j0 = std::max(CellOf(q.lo[g.axis1], g.origin1, g.inverseCell, g.dim1) - g.reach1, 0);
    const int j1 = CellOf(q.hi[g.axis1], g.origin1, g.inverseCell, g.dim1);
    const uint32_t begin = layerStart_[layer], end = layerStart_[layer + 1];
    // In one layer each pair is taken by its lower slot's query.
    auto after = [&](uint32_t slot) { return !sameLayer | (slot > q.slot); };
    if (uint64_t(i1 - i0 + 1) * uint64_t(j1 - j0 + 1) > end - begin) {
        // Covers more cells than the layer has boxes: look at them all instead.
        BroadPair* to = Room(end - begin);
        size_t n = 0;
        for (uint32_t k = begin; k < end; ++k) {
            const Member& m = members_[k];
            to[n] = Ordered(q.slot, m.slot);
            n += after(m.slot) & BoxesOverlap(q, m);
        }
        foundCount_ += n;
        boxTests_ += end - begin;
        return;
    }
    const uint32_t* start = cellStart_.data() + g.cellBase;
    for (int j = j0; j <= j1; ++j) {
        // The row's cells i0..i1 hold one run of entries.
        const uint32_t* row = start + j * g.dim0;
        const uint32_t kBegin = row[i0], kEnd = row[i1 + 1];
        if (kBegin == kEnd) continue;
        BroadPair* to = Room(kEnd - kBegin);
        size_t n = 0;
        for (uint32_t k = kBegin; k < kEnd; ++k) {
            const Entry& e = entries_[k];
            to[n] = Ordered(q.slot, e.slot);
            n += after(e.slot) & BoxesOverlap(q, e);
        }
        foundCount_ += n;
        boxTests_ += kEnd - kBegin;
    }
    if (g.oversizedBegin == g.oversizedEnd) return;
    BroadPair* to = Room(g.oversizedEnd - g.oversizedBegin);
    size_t n = 0;
    for (uint32_t k = g.oversizedBegin; k < g.oversizedEnd; ++k) {
        const Member& m = oversized_[k];
        to[n] = Ordered(q.slot, m.slot);
        n += after(m.slot) & BoxesOverlap(q, m);
    }
    foundCount_ += n;
    boxTests_ += g.oversizedEnd - g.oversizedBegin;
}
