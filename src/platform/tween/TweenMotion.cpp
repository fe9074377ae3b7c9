// Paths, jumps and shakes: the tweens that move a transform along more than a straight
// line between two values.
#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/Tweens.h"

using namespace tween_detail;

namespace {

// The local flag picks the space for reads here and for writes in WritePosition. A core must pass
// the same flag to both, or a start read in parent space would be written back as a world
// position.
Vec3 ReadPosition(const Transform& t, bool local) {
    return local ? t.localPosition() : t.position();
}
void WritePosition(Transform& t, bool local, const Vec3& p) {
    if (local)
        t.SetLocalPosition(p);
    else
        t.SetPosition(p);
}

// Moves a transform along a TweenPath that starts where the transform stands. Capture builds the
// path, Render places the transform and reports the points passed, and Orient optionally turns it
// to face along the curve.
class PathCore : public Core {
public:
    // The range [first, last) is copied into waypoints_, so the caller's vector or initializer
    // list need not outlive this call.
    PathCore(Transform& t, const Vec3* first, const Vec3* last, PathType type, int resolution, bool local)
        : t_(&t), waypoints_(first, last), type_(type), resolution_(resolution), local_(local) {}

    // Calling this turns orientation on, even with 0. The value is a fraction of the whole path
    // length, not a distance or a time.
    bool SetLookAhead(float lookAhead) override {
        orient_ = true;
        lookAhead_ = std::clamp(lookAhead, 0.0f, 1.0f);
        return true;
    }

protected:
    // Point 0 is the start position, so the caller's first waypoint has index 1 in callbacks.
    // Relative waypoints are offsets from the start, not from one another: from x = 1, waypoints 1
    // and 2 give points at x = 1, 2 and 3.
    void Capture() override {
        const Vec3 start = ReadPosition(*t_, local_);
        TweenPath::PointList& points = path_.points();
        points.clear();
        points.push_back(start);
        for (const Vec3& w : waypoints_) points.push_back(relative ? start + w : w);
        path_.Rebuild(type_, resolution_);
        // -1 means no point has been reported yet, so the next Render begins with index 0, the
        // start itself.
        reached_ = -1;
    }
    void BeginLoop(int) override { reached_ = -1; }
    void RenderStart() override {
        WritePosition(*t_, local_, path_.At(0.0f));
        reached_ = -1;
    }
    // TweenPath::At clamps its fraction, so an easing curve that overshoots holds the transform at
    // an end of the path instead of leaving it.
    void Render(double t, int) override {
        const float s = Eased(t);
        const Vec3 p = path_.At(s);
        WritePosition(*t_, local_, p);
        if (orient_) Orient(s, p);
        // Waypoints reached, in order, each once per pass; moving back forgets them.
        int last = reached_;
        while (last + 1 < path_.PointCount() && path_.FractionOf(last + 1) <= s + 1e-6f) ++last;
        if (last < reached_) {
            reached_ = last;
            return;
        }
        // One frame may pass several points, and each gets its own call. With points at fractions
        // 0, 0.25, 0.5 and 1, a step from 0.2 to 0.6 reports 1 and then 2. The index is advanced
        // before the call, so the state is already up to date when the callback runs.
        while (reached_ < last) {
            ++reached_;
            // Tested on each turn because the callback just run may have killed this tween; the
            // remaining points are then not reported.
            if (killed) return;
            if (onWaypoint) onWaypoint(reached_);
        }
    }

private:
    void Orient(float s, const Vec3& p) {
        // Looks at a point further along, at least 0.001 of the path away so that a look-ahead of
        // 0 still gives a direction.
        Vec3 dir = path_.At(std::min(1.0f, s + std::max(lookAhead_, 1e-3f))) - p;
        if (glm::length(dir) < 1e-5f) dir = p - path_.At(std::max(0.0f, s - 1e-3f));  // at the end
        // With no usable direction, as on a path of zero length, the present rotation is kept; a
        // near-zero vector has no heading to build one from.
        if (glm::length(dir) < 1e-5f) return;
        const Quat q = LookRotation(dir);
        // The direction was measured in the space of the positions, so the rotation has to be
        // written in that same space.
        if (local_)
            t_->SetLocalRotation(q);
        else
            t_->SetRotation(q);
    }

    Transform* t_;
    TweenPath::PointList waypoints_;
    PathType type_;
    int resolution_;
    bool local_;
    bool orient_ = false;
    float lookAhead_ = 0.0f;
    TweenPath path_;
    int reached_ = -1;
};

// Moves along the straight line from start to end and adds a row of equal parabolas to y.
class JumpCore : public Core {
public:
    // Fewer than one jump counts as one, so the hop phase in Render runs over at least one full
    // arc.
    JumpCore(Transform& t, Vec3 end, float height, int jumps, bool local)
        : t_(&t), given_(end), height_(height), jumps_(std::max(1, jumps)), local_(local) {}

protected:
    void Capture() override {
        start_ = ReadPosition(*t_, local_);
        // Done at capture, since a relative end depends on where the transform stands when the
        // tween starts.
        end_ = relative ? start_ + given_ : given_;
    }
    void Render(double t, int) override {
        const float s = Eased(t);
        // s is not clamped here, so an overshooting ease carries the line past the end; only the
        // hop phase below is clamped.
        Vec3 p = start_ + (end_ - start_) * s;
        // The whole part of f counts finished hops and the fraction is the place within the
        // current one. With 3 jumps at s = 0.5, f is 1.5, then 0.5, and the lift is 4 * 0.5 * 0.5
        // = 1 times the height. At s = 1, f becomes 0 and the transform lands on the end.
        float f = std::clamp(s, 0.0f, 1.0f) * static_cast<float>(jumps_);
        f -= std::floor(f);
        p.y += height_ * 4.0f * f * (1.0f - f);  // one parabola per hop
        WritePosition(*t_, local_, p);
    }

private:
    Transform* t_;
    Vec3 given_, start_{0}, end_{0};
    float height_;
    int jumps_;
    bool local_;
};

// The keys a shake passes through: 0, the offsets, 0, evenly spaced in time.
struct ShakeTrack {
    // In the tween pool: a shake (a charging enemy's is 400 keys) allocates nothing once warm.
    std::vector<Vec3, PoolAllocator<Vec3>> offsets;
    // Keys are shifted by one against offsets: key 1 is offsets[0]. Key 0 and the key after the
    // last offset are zero, so a shake leaves from and returns to its start value.
    Vec3 Key(size_t i) const { return (i == 0 || i > offsets.size()) ? Vec3(0) : offsets[i - 1]; }
    Vec3 At(float s) const {
        s = std::clamp(s, 0.0f, 1.0f);
        // n offsets make n + 1 equal stretches. With 4 offsets, s = 0.5 gives x = 2.5, halfway
        // between offsets[1] and offsets[2].
        const float x = s * static_cast<float>(offsets.size() + 1);
        // At s = 1, x is n + 1; capping i at n makes k = 1, which lands on the closing zero key.
        const size_t i = std::min(static_cast<size_t>(x), offsets.size());
        const float k = x - static_cast<float>(i);
        return Key(i) + (Key(i + 1) - Key(i)) * k;
    }
};

// vibrato is the number of offsets per second, and randomness is the largest turn in degrees
// between one offset and the next.
struct ShakeSettings {
    Vec3 strength;
    int vibrato;
    float randomness;
    bool fadeOut;
};

// The offsets a shake passes through (Tweens::ShakeOffsets), into any vector.
template <class Offsets>
void FillShakeOffsets(Offsets& out, float duration, const ShakeSettings& settings) {
    const Vec3 strength = settings.strength;
    const int vibrato = settings.vibrato;
    float randomness = settings.randomness;
    const bool fadeOut = settings.fadeOut;
    RandomSource& rng = Engine::Current().random();
    // A vibrato of 10 over 0.5 s gives 5 offsets. Negative inputs count as 0, and there are at
    // least 2 offsets, so even a very short shake swings both ways.
    const int n = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0f, duration))));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    auto turn = [&](const Vec3& d) {
        // Without randomness nothing is drawn, so the engine's random sequence does not advance.
        if (randomness <= 0.0f) return d;
        // Drawn in turn: a call's arguments are evaluated in a different order by each compiler.
        Vec3 axis;
        axis.x = rng.Range(-1.0f, 1.0f);
        axis.y = rng.Range(-1.0f, 1.0f);
        axis.z = rng.Range(-1.0f, 1.0f);
        // An axis this short cannot be normalized reliably, so a fixed one replaces it.
        if (glm::length(axis) < 1e-3f) axis = Vec3(0, 1, 0);
        const float angle = rng.Range(-randomness, randomness) * Mathf::Deg2Rad;
        return glm::normalize(Mathf::AngleAxis(angle, glm::normalize(axis)) * d);
    };
    // Unit direction scaled so that, unturned, every axis moves by its full strength.
    const float root3 = std::sqrt(3.0f);
    Vec3 dir = turn(glm::normalize(Vec3(1, 1, 1)));
    out.clear();
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Turns add up: each direction is turned from the previous one, not from the diagonal, so
        // the shake wanders.
        if (i > 0) dir = turn(dir);
        // With 5 offsets the factors are 1, 0.8, 0.6, 0.4 and 0.2. The track's closing zero key
        // brings the rest of the way down.
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
        // Alternating signs throw successive offsets to opposite sides, which makes it a shake
        // rather than a drift.
        const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        // A direction turned onto one axis would reach 1.73 there after scaling; the clamp keeps
        // each axis within its strength.
        const Vec3 f = glm::clamp(dir * root3, Vec3(-1), Vec3(1));
        out.push_back(strength * f * (sign * fade));
    }
}

// Shakes a transform's local position or rotation around the pose it had at capture, which the
// track's zero end keys bring it back to.
class ShakeCore : public Core {
public:
    ShakeCore(Transform& t, ShakeSettings settings, bool rotation)
        : t_(&t), settings_(settings), rotation_(rotation) {
        // Linear easing keeps the keys evenly spaced in time; a curve would bunch the swings
        // together.
        ease = Ease::Linear;
    }

protected:
    void Capture() override {
        startPos_ = t_->localPosition();
        startRot_ = t_->localRotation();
        // The offsets are drawn here and not in the constructor because their number depends on
        // the duration, which Make sets after construction.
        FillShakeOffsets(track_.offsets, static_cast<float>(duration), settings_);
    }
    // Each frame starts from the captured pose, so offsets do not pile up. It also overwrites what
    // anything else wrote to that local position or rotation meanwhile.
    void Render(double t, int) override {
        const Vec3 o = track_.At(Eased(t));
        if (rotation_)
            t_->SetLocalRotation(glm::normalize(startRot_ * QuatFromEuler(o)));
        else
            t_->SetLocalPosition(startPos_ + o);
    }

private:
    Transform* t_;
    ShakeSettings settings_;
    bool rotation_;
    Vec3 startPos_{0};
    Quat startRot_{1, 0, 0, 0};
    ShakeTrack track_;
};

// A shake of any vector value read and written through functions.
class ValueShakeCore : public Core {
public:
    template <class G, class S>
    ValueShakeCore(G&& get, S&& set, ShakeSettings settings)
        : get_(std::forward<G>(get)), set_(std::forward<S>(set)), settings_(settings) {
        ease = Ease::Linear;
    }
    // Drops the getter and setter along with the base callbacks, letting go of whatever they
    // captured. Neither may be called afterwards.
    void ReleaseCallbacks() override {
        Core::ReleaseCallbacks();
        get_ = nullptr;
        set_ = nullptr;
    }

protected:
    void Capture() override {
        // The getter is read only here; Render adds offsets to this stored value rather than to
        // the current one.
        start_ = get_();
        FillShakeOffsets(track_.offsets, static_cast<float>(duration), settings_);
    }
    void Render(double t, int) override { set_(start_ + track_.At(Eased(t))); }

private:
    PooledFunction<Vec3()> get_;
    PooledFunction<void(Vec3)> set_;
    ShakeSettings settings_;
    Vec3 start_{0};
    ShakeTrack track_;
};

// Builds a transform core and completes it before handing it over: the duration and target are set
// first, then Register takes ownership.
template <class C, class... A>
Tween Make(Transform& t, float duration, A&&... args) {
    auto core = NewCore<C>(t, std::forward<A>(args)...);
    // Negative and NaN durations both fail the comparison and become 0.
    core->duration = duration > 0.0f ? duration : 0.0;
    SetTargetOf(*core, &t);
    return Register(std::move(core));
}

}  // namespace

namespace Tweens {

// An empty list is allowed: the path then holds only the start position, and the transform stays
// there.
Tween Path(Transform& t, const std::vector<Vec3>& waypoints, float duration, PathType type, int resolution) {
    return Make<PathCore>(t, duration, waypoints.data(), waypoints.data() + waypoints.size(), type, resolution,
                          false);
}
Tween Path(Transform& t, std::initializer_list<Vec3> waypoints, float duration, PathType type, int resolution) {
    return Make<PathCore>(t, duration, waypoints.begin(), waypoints.end(), type, resolution, false);
}
Tween LocalPath(Transform& t, const std::vector<Vec3>& waypoints, float duration, PathType type, int resolution) {
    return Make<PathCore>(t, duration, waypoints.data(), waypoints.data() + waypoints.size(), type, resolution,
                          true);
}
Tween LocalPath(Transform& t, std::initializer_list<Vec3> waypoints, float duration, PathType type,
                int resolution) {
    return Make<PathCore>(t, duration, waypoints.begin(), waypoints.end(), type, resolution, true);
}

Tween Jump(Transform& t, Vec3 end, float height, int jumps, float duration) {
    return Make<JumpCore>(t, duration, end, height, jumps, false);
}
Tween LocalJump(Transform& t, Vec3 end, float height, int jumps, float duration) {
    return Make<JumpCore>(t, duration, end, height, jumps, true);
}

Tween ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return Make<ShakeCore>(t, duration, ShakeSettings{strength, vibrato, randomness, fadeOut}, false);
}
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakePosition(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return Make<ShakeCore>(t, duration, ShakeSettings{strength, vibrato, randomness, fadeOut}, true);
}
Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakeRotation(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

// No target is set, so calls by target do not find this tween through the value's owner. Whatever
// the functions refer to must live until the tween ends or is killed through its handle.
Tween Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, Vec3 strength,
            int vibrato, float randomness, bool fadeOut) {
    auto core = NewCore<ValueShakeCore>(std::move(get), std::move(set),
                                        ShakeSettings{strength, vibrato, randomness, fadeOut});
    core->duration = duration > 0.0f ? duration : 0.0;
    return Register(std::move(core));
}

// Uses the same generator as the shake tweens, so calling it advances the engine's random
// sequence. The zero keys at both ends are not part of the result.
std::vector<Vec3> ShakeOffsets(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    std::vector<Vec3> out;
    FillShakeOffsets(out, duration, ShakeSettings{strength, vibrato, randomness, fadeOut});
    return out;
}

}  // namespace Tweens
