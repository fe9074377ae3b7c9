/*
 * Turns a list of points into a table of samples with their running distance, then uses it to find
 * the point at any fraction of the total length. Rebuild fills the table and must run again
 * whenever the points change, since lengths and fractions come from it. At searches the table and
 * lets Eval compute the point on the curve.
 */
#include "platform/tween/TweenPath.h"

#include <algorithm>

void TweenPath::Build(const std::vector<Vec3>& points, PathType type, int resolution) {
    points_.assign(points.begin(), points.end());
    Rebuild(type, resolution);
}

void TweenPath::Rebuild(PathType type, int resolution) {
    if (points_.empty()) points_.push_back(Vec3(0));
    type_ = type;
    // A straight segment is measured exactly by its two ends, so the resolution matters only for
    // splines.
    const int perSegment = type == PathType::CatmullRom ? std::clamp(resolution, 1, 1000) : 1;
    samples_.clear();
    pointDistance_.assign(points_.size(), 0.0f);
    float d = 0.0f;
    // This entry for the start gives each later sample a predecessor, which At needs to
    // interpolate.
    samples_.push_back({0.0f, 0, 0.0f});
    Vec3 prev = points_[0];
    const int segments = static_cast<int>(points_.size()) - 1;
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= perSegment; ++k) {
            const float u = static_cast<float>(k) / static_cast<float>(perSegment);
            const Vec3 p = Eval(s, u);
            // Adds straight chords between samples, so a spline's length comes out slightly short,
            // and closer as the resolution rises.
            d += glm::length(p - prev);
            prev = p;
            samples_.push_back({d, s, u});
        }
        pointDistance_[static_cast<size_t>(s) + 1] = d;
    }
    length_ = d;
}

Vec3 TweenPath::Eval(int s, float u) const {
    const Vec3& p1 = points_[static_cast<size_t>(s)];
    const Vec3& p2 = points_[static_cast<size_t>(s) + 1];
    if (type_ == PathType::Linear) return p1 + (p2 - p1) * u;
    // The ends are extended by reflection so the curve leaves and arrives smoothly.
    const int n = static_cast<int>(points_.size());
    const Vec3 p0 = s > 0 ? points_[static_cast<size_t>(s) - 1] : p1 + (p1 - p2);
    const Vec3 p3 = s + 2 < n ? points_[static_cast<size_t>(s) + 2] : p2 + (p2 - p1);
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

Vec3 TweenPath::At(float fraction) const {
    if (samples_.size() < 2 || length_ <= 0.0f) return points_.back();
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    const float d = fraction * length_;
    // Finds the first sample at or beyond d. On a line through x = 0, 3 and 4, fraction 0.5 gives
    // d = 2; the samples at 0 and 3 enclose it, k is 2/3 and the point is x = 2.
    auto it = std::lower_bound(samples_.begin(), samples_.end(), d,
                               [](const Sample& s, float v) { return s.distance < v; });
    if (it == samples_.begin()) return points_.front();
    if (it == samples_.end()) return points_.back();
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    const float span = b.distance - a.distance;
    const float k = span > 0.0f ? (d - a.distance) / span : 1.0f;
    // Between two samples of one segment, interpolate the curve parameter and evaluate
    // the curve itself; a sample starting a new segment begins at u = 0.
    const float ua = a.segment == b.segment ? a.u : 0.0f;
    return Eval(b.segment, ua + (b.u - ua) * k);
}

float TweenPath::FractionOf(int index) const {
    // Indexes outside the list clamp to the ends. A path without length returns 0 for each index,
    // which also avoids dividing by zero.
    if (index <= 0 || length_ <= 0.0f) return 0.0f;
    if (index >= static_cast<int>(pointDistance_.size())) return 1.0f;
    return pointDistance_[static_cast<size_t>(index)] / length_;
}
