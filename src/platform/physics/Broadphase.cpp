#include "platform/physics/Broadphase.h"

#include <algorithm>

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
    const int ax = axis_, o1 = (ax + 1) % 3, o2 = (ax + 2) % 3;

    for (auto& e : order_) e.key = proxies[e.slot].box.min[ax];
    auto less = [](const Entry& x, const Entry& y) { return x.key < y.key || (x.key == y.key && x.slot < y.slot); };
    bool sorted = false;
    if (!axisChanged) {
        // Insertion sort with a budget: cheap when nearly sorted, abandoned when not.
        size_t budget = 8 * m + 64;
        sorted = true;
        for (size_t i = 1; i < m && sorted; ++i) {
            const Entry v = order_[i];
            size_t j = i;
            while (j > 0 && less(v, order_[j - 1])) {
                order_[j] = order_[j - 1];
                --j;
                if (--budget == 0) {
                    sorted = false;
                    break;
                }
            }
            order_[j] = v;
        }
    }
    if (!sorted) std::sort(order_.begin(), order_.end(), less);

    swept_.resize(m);
    for (size_t k = 0; k < m; ++k) {
        const BroadProxy& p = proxies[order_[k].slot];
        Swept& w = swept_[k];
        for (int a = 0; a < 3; ++a) {
            w.min[a] = p.box.min[a];
            w.max[a] = p.box.max[a];
        }
        w.layerBit = p.layerBit;
        w.meetMask = p.meetMask;
        w.slot = order_[k].slot;
    }

    size_t tests = 0;
    for (size_t i = 0; i < m; ++i) {
        const Swept& p = swept_[i];
        const float end = p.max[ax];
        for (size_t j = i + 1; j < m; ++j) {
            const Swept& q = swept_[j];
            if (q.min[ax] > end) break;
            ++tests;
            if (!(p.meetMask & q.layerBit)) continue;
            if (p.min[o1] > q.max[o1] || q.min[o1] > p.max[o1]) continue;
            if (p.min[o2] > q.max[o2] || q.min[o2] > p.max[o2]) continue;
            out.push_back(p.slot < q.slot ? BroadPair{p.slot, q.slot} : BroadPair{q.slot, p.slot});
        }
    }
    sweepTests_ = tests;
}
