#include "platform/physics/Broadphase.h"

#include <algorithm>
#include <cstring>

namespace {

// Float keys as unsigned integers that sort the same way (negative values flipped).
uint32_t SortableBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

int LayerOf(uint32_t bit) {
    return bit ? __builtin_ctz(bit) : 0;
}

}  // namespace

void SweepBroadphase::SortOrder(bool axisChanged) {
    const size_t m = order_.size();
    if (!axisChanged) {
        // Insertion sort with a budget: cheap when nearly sorted, abandoned when not.
        size_t budget = 4 * m + 64;
        bool done = true;
        for (size_t i = 1; i < m && done; ++i) {
            const Entry v = order_[i];
            size_t j = i;
            while (j > 0 && v.key < order_[j - 1].key) {
                order_[j] = order_[j - 1];
                --j;
                if (--budget == 0) {
                    done = false;
                    break;
                }
            }
            order_[j] = v;
        }
        if (done) return;
    }
    // Stable LSD radix sort, 11 + 11 + 10 bits: linear whatever the shuffle.
    scratch_.resize(m);
    Entry* src = order_.data();
    Entry* dst = scratch_.data();
    for (int pass = 0; pass < 3; ++pass) {
        const int shift = pass * 11;
        uint32_t count[2049] = {};
        for (size_t i = 0; i < m; ++i) ++count[((SortableBits(src[i].key) >> shift) & 2047u) + 1];
        for (int b = 0; b < 2048; ++b) count[b + 1] += count[b];
        for (size_t i = 0; i < m; ++i) dst[count[(SortableBits(src[i].key) >> shift) & 2047u]++] = src[i];
        std::swap(src, dst);
    }
    // Three passes leave the result in scratch_.
    order_.swap(scratch_);
}

void SweepBroadphase::FindPairs(const std::vector<BroadProxy>& proxies, std::vector<BroadPair>& out) {
    out.clear();
    sweepTests_ = 0;
    const size_t n = proxies.size();
    if (inOrder_.size() < n) inOrder_.resize(n, 0);

    // Keep last step's order for the proxies still live; newcomers go to the end.
    size_t keep = 0;
    for (size_t k = 0; k < order_.size(); ++k) {
        const uint32_t s = order_[k].slot;
        if (s < n && proxies[s].live) {
            order_[keep++] = order_[k];
        } else if (s < inOrder_.size()) {
            inOrder_[s] = 0;
        }
    }
    order_.resize(keep);
    double sum[3] = {0, 0, 0}, sumSq[3] = {0, 0, 0};
    for (size_t s = 0; s < n; ++s) {
        const BroadProxy& p = proxies[s];
        if (!p.live) continue;
        if (!inOrder_[s]) {
            inOrder_[s] = 1;
            order_.push_back({0.0f, static_cast<uint32_t>(s)});
        }
        for (int a = 0; a < 3; ++a) {
            const double c = 0.5 * (static_cast<double>(p.box.min[a]) + p.box.max[a]);
            sum[a] += c;
            sumSq[a] += c * c;
        }
    }
    const size_t m = order_.size();
    if (m < 2) return;

    // Sweep along the widest spread; switch only on a clear win so the order stays warm.
    double var[3];
    for (int a = 0; a < 3; ++a) var[a] = sumSq[a] - sum[a] * sum[a] / static_cast<double>(m);
    int best = axis_ < 0 ? 0 : axis_;
    for (int a = 0; a < 3; ++a)
        if (var[a] > var[best] * 1.25 + 1e-9) best = a;
    const bool axisChanged = best != axis_;
    axis_ = best;

    for (auto& e : order_) e.key = proxies[e.slot].box.min[axis_];
    SortOrder(axisChanged);

    // Split by layer, keeping the sorted order inside each group.
    uint32_t count[32] = {};
    for (const Entry& e : order_) ++count[LayerOf(proxies[e.slot].layerBit)];
    groupStart_[0] = 0;
    for (int l = 0; l < 32; ++l) groupStart_[l + 1] = groupStart_[l] + count[l];
    uint32_t fill[32];
    for (int l = 0; l < 32; ++l) {
        fill[l] = groupStart_[l];
        groupMeet_[l] = 0;
    }
    swept_.resize(m);
    for (const Entry& e : order_) {
        const BroadProxy& p = proxies[e.slot];
        const int l = LayerOf(p.layerBit);
        Swept& w = swept_[fill[l]++];
        w.lo = p.box.min[axis_];
        w.hi = p.box.max[axis_];
        w.lo1 = p.box.min[(axis_ + 1) % 3];
        w.hi1 = p.box.max[(axis_ + 1) % 3];
        w.lo2 = p.box.min[(axis_ + 2) % 3];
        w.hi2 = p.box.max[(axis_ + 2) % 3];
        w.layerBit = p.layerBit;
        w.meetMask = p.meetMask;
        w.slot = e.slot;
        groupMeet_[l] |= p.meetMask;
    }

    for (int a = 0; a < 32; ++a) {
        if (!count[a]) continue;
        if (groupMeet_[a] & (1u << a)) SweepGroup(groupStart_[a], groupStart_[a + 1], out);
        for (int b = a + 1; b < 32; ++b)
            if (count[b] && (groupMeet_[a] & (1u << b)))
                SweepGroups(groupStart_[a], groupStart_[a + 1], groupStart_[b], groupStart_[b + 1], out);
    }
}

void SweepBroadphase::SweepGroup(size_t begin, size_t end, std::vector<BroadPair>& out) {
    size_t tests = 0;
    for (size_t i = begin; i < end; ++i) {
        const Swept& p = swept_[i];
        const float reach = p.hi;
        for (size_t j = i + 1; j < end; ++j) {
            const Swept& q = swept_[j];
            if (q.lo > reach) break;
            ++tests;
            // One branch on the combined result: most tests fail, and predictably.
            const bool hit = ((p.meetMask & q.layerBit) != 0) & (p.lo1 <= q.hi1) & (q.lo1 <= p.hi1) &
                             (p.lo2 <= q.hi2) & (q.lo2 <= p.hi2);
            if (hit) out.push_back(p.slot < q.slot ? BroadPair{p.slot, q.slot} : BroadPair{q.slot, p.slot});
        }
    }
    sweepTests_ += tests;
}

// Two sorted groups walked together in order of their lower bounds: each element, when
// its turn comes, is tested against the other group's elements that start within its reach.
void SweepBroadphase::SweepGroups(size_t aBegin, size_t aEnd, size_t bBegin, size_t bEnd,
                                  std::vector<BroadPair>& out) {
    size_t tests = 0;
    size_t i = aBegin, j = bBegin;
    auto scan = [&](const Swept& p, size_t from, size_t to) {
        const float reach = p.hi;
        for (size_t k = from; k < to; ++k) {
            const Swept& q = swept_[k];
            if (q.lo > reach) break;
            ++tests;
            // One branch on the combined result: most tests fail, and predictably.
            const bool hit = ((p.meetMask & q.layerBit) != 0) & (p.lo1 <= q.hi1) & (q.lo1 <= p.hi1) &
                             (p.lo2 <= q.hi2) & (q.lo2 <= p.hi2);
            if (hit) out.push_back(p.slot < q.slot ? BroadPair{p.slot, q.slot} : BroadPair{q.slot, p.slot});
        }
    };
    while (i < aEnd && j < bEnd) {
        if (swept_[i].lo <= swept_[j].lo) {
            scan(swept_[i], j, bEnd);
            ++i;
        } else {
            scan(swept_[j], i, aEnd);
            ++j;
        }
    }
    sweepTests_ += tests;
}
