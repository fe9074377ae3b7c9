#pragma once
// The curve a path tween follows: straight segments or a Catmull-Rom spline through
// every point, measured by arc length so a path is travelled at constant speed (easing
// then shapes the speed over the whole path). The spline passes through each point;
// `resolution` is the number of samples per segment used to measure it. Its lists live in
// the tween pool (a path tween built once warm allocates nothing).
#include <vector>

#include "platform/Math.h"
#include "platform/tween/TweenPool.h"

enum class PathType { Linear, CatmullRom };

class TweenPath {
public:
    template <class T>
    using List = std::vector<T, tween_detail::PoolAllocator<T>>;
    using PointList = List<Vec3>;

    // Fewer than two points make a path of length 0 at the first point (or the origin).
    void Build(const std::vector<Vec3>& points, PathType type, int resolution);
    // The same through the points left in points() (fill them, then Rebuild).
    PointList& points() { return points_; }
    void Rebuild(PathType type, int resolution);

    float Length() const { return length_; }
    // Point at a fraction of the length, clamped to [0, 1].
    Vec3 At(float fraction) const;
    // Fraction of the length at which point `index` lies.
    float FractionOf(int index) const;
    int PointCount() const { return static_cast<int>(points_.size()); }
    const PointList& Points() const { return points_; }

private:
    struct Sample {
        float distance;  // from the start
        int segment;
        float u;  // parameter within the segment
    };
    Vec3 Eval(int segment, float u) const;

    PointList points_;
    List<Sample> samples_;
    List<float> pointDistance_;
    PathType type_ = PathType::Linear;
    float length_ = 0.0f;
};
