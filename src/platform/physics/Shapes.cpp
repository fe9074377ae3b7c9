#include "platform/physics/Shapes.h"

#include <cmath>
#include <utility>

namespace {

float Sq(float v) {
    return v * v;
}

Vec3 Column(const Mat4& m, int i) {
    return Vec3(m[i][0], m[i][1], m[i][2]);
}

// Squared distance from a point given in a box's frame to the box [-h, h]. Per axis the
// distance outside the slab is -h - v below it, v - h above it, else 0 (h >= 0), so no
// branch is needed.
[[gnu::always_inline]] inline float SqDistLocalPointBox(const Vec3& p, const Vec3& h) {
    float d = 0;
    for (int i = 0; i < 3; ++i) {
        const float out = std::max(std::max(-h[i] - p[i], p[i] - h[i]), 0.0f);
        d += out * out;
    }
    return d;
}

[[gnu::always_inline]] inline Vec3 ToBoxFrame(const WorldShape& box, const Vec3& p) {
    const Vec3 d = p - box.center;
    // Dot products with the unit axes would only add zeros.
    if (box.aligned) return d;
    return Vec3(glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2]));
}

bool SphereBox(const WorldShape& s, const WorldShape& box) {
    return SqDistLocalPointBox(ToBoxFrame(box, s.center), box.half) <= Sq(s.radius);
}

// Segment against box, exactly. In the box's frame the squared distance from the moving
// point a + d·t to the box is a sum of squares over the coordinates that lie outside their
// slab; it changes form only where a coordinate crosses a slab face. Between those (at most
// six) crossings it is one quadratic, minimised in closed form. Only the part of the
// segment inside the box grown by the radius is searched: outside it every point is
// farther than the radius.
bool CapsuleBox(const WorldShape& c, const WorldShape& box) {
    const Vec3 a = ToBoxFrame(box, c.p0);
    const Vec3 d = ToBoxFrame(box, c.p1) - a;
    const Vec3& h = box.half;
    // Either end cap touching the box settles it at once (the usual case: a capsule inside a
    // big volume, or a bullet at an enemy's end).
    if (SqDistLocalPointBox(a, h) <= Sq(c.radius) || SqDistLocalPointBox(a + d, h) <= Sq(c.radius))
        return true;
    const Vec3 grown = h + Vec3(c.radius);
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -grown[i] || a[i] > grown[i]) return false;
            continue;
        }
        float ta = (-grown[i] - a[i]) / d[i], tb = (grown[i] - a[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    const float r2 = Sq(c.radius);
    float cuts[8];
    int n = 0;
    cuts[n++] = t0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) continue;
        for (float face : {-h[i], h[i]}) {
            const float t = (face - a[i]) / d[i];
            if (t > t0 && t < t1) cuts[n++] = t;
        }
    }
    cuts[n++] = t1;
    for (int k = 1; k < n; ++k)  // at most eight: an insertion sort
        for (int j = k; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    for (int k = 0; k + 1 < n; ++k) {
        const float u = cuts[k], v = cuts[k + 1];
        const Vec3 mid = a + d * (0.5f * (u + v));
        // Minimise sum over outside coordinates of (a_i + d_i t - face_i)^2 on [u, v].
        float num = 0, den = 0;
        Vec3 face(0);
        bool outside[3];
        for (int i = 0; i < 3; ++i) {
            outside[i] = mid[i] < -h[i] || mid[i] > h[i];
            if (!outside[i]) continue;
            face[i] = mid[i] < 0 ? -h[i] : h[i];
            num += (a[i] - face[i]) * d[i];
            den += d[i] * d[i];
        }
        float t = den > 0 ? Mathf::Clamp(-num / den, u, v) : u;
        const Vec3 p = a + d * t;
        float dist = 0;
        for (int i = 0; i < 3; ++i)
            if (outside[i]) dist += Sq(p[i] - face[i]);
        if (dist <= r2) return true;
    }
    return false;
}

// Separating-axis test for two oriented boxes: the 3 + 3 face normals and 9 edge
// cross products. The small epsilon keeps near-parallel edges from producing a
// degenerate axis that would wrongly separate.
bool BoxBox(const WorldShape& A, const WorldShape& B) {
    constexpr float eps = 1e-6f;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A.axis[i], B.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    const Vec3 d = B.center - A.center;
    const float t[3] = {glm::dot(d, A.axis[0]), glm::dot(d, A.axis[1]), glm::dot(d, A.axis[2])};
    const Vec3& a = A.half;
    const Vec3& b = B.half;
    for (int i = 0; i < 3; ++i) {
        const float ra = a[i];
        const float rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        const float rb = b[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            const float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            const float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

WorldShape WorldShape::Box(const Vec3& c, const Vec3 axes[3], const Vec3& halfExtents) {
    WorldShape s;
    s.type = ShapeType::Box;
    s.center = c;
    for (int i = 0; i < 3; ++i) s.axis[i] = axes[i];
    s.aligned = axes[0] == Vec3(1, 0, 0) && axes[1] == Vec3(0, 1, 0) && axes[2] == Vec3(0, 0, 1);
    s.half = halfExtents;
    return s;
}

Aabb WorldShape::BoxBounds() const {
    // An aligned box's extents are its half sizes as they stand (1 * h + 0 + 0 is h), unless
    // a half size is not finite, which the full sum carries into every axis.
    if (aligned && std::isfinite(half.x) && std::isfinite(half.y) && std::isfinite(half.z))
        return {center - half, center + half};
    const Vec3 e = glm::abs(axis[0]) * half.x + glm::abs(axis[1]) * half.y + glm::abs(axis[2]) * half.z;
    return {center - e, center + e};
}

WorldShape PlaceSphere(const Mat4& m, const Vec3& center, float radius) {
    const Vec3 c0 = Column(m, 0), c1 = Column(m, 1), c2 = Column(m, 2);
    const float s = std::sqrt(std::max({glm::dot(c0, c0), glm::dot(c1, c1), glm::dot(c2, c2)}));
    return WorldShape::Sphere(Vec3(m * Vec4(center, 1)), std::fabs(radius) * s);
}

WorldShape PlaceCapsule(const Mat4& m, const Vec3& center, float radius, float height, int axis) {
    axis = Mathf::Clamp(axis, 0, 2);
    const Vec3 along = Column(m, axis);
    const float alongLen = glm::length(along);
    const float across =
        std::max(glm::length(Column(m, (axis + 1) % 3)), glm::length(Column(m, (axis + 2) % 3)));
    const float r = std::fabs(radius) * across;
    const float halfCore = std::max(0.0f, 0.5f * std::fabs(height) * alongLen - r);
    const Vec3 c = Vec3(m * Vec4(center, 1));
    const Vec3 dir = alongLen > 1e-12f ? along / alongLen : Vec3(0);
    return WorldShape::Capsule(c - dir * halfCore, c + dir * halfCore, r);
}

WorldShape PlaceBox(const Mat4& m, const Vec3& center, const Vec3& size) {
    Vec3 axes[3];
    Vec3 half;
    const Vec3 unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        const Vec3 col = Column(m, i);
        const float len = glm::length(col);
        // A zero scale flattens the box; keep a valid axis so the tests stay finite.
        axes[i] = len > 1e-12f ? col / len : unit[i];
        half[i] = 0.5f * std::fabs(size[i]) * len;
    }
    return WorldShape::Box(Vec3(m * Vec4(center, 1)), axes, half);
}

float SqDistPointSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? glm::dot(p - a, ab) / len2 : 0.0f;
    t = Mathf::Clamp01(t);
    const Vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// Closest points of two segments (the classic clamped solution).
float SqDistSegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    constexpr float eps = 1e-12f;
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= eps && e <= eps) {
        return glm::dot(r, r);
    }
    if (a <= eps) {
        t = Mathf::Clamp01(f / e);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = Mathf::Clamp01(-c / a);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > eps ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    const Vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    const float rr = Sq(a.radius + b.radius);
    switch (a.type) {
        case ShapeType::Sphere:
            switch (b.type) {
                case ShapeType::Sphere: {
                    const Vec3 d = a.center - b.center;
                    return glm::dot(d, d) <= rr;
                }
                case ShapeType::Capsule:
                    return SqDistPointSegment(a.center, b.p0, b.p1) <= rr;
                case ShapeType::Box:
                    return SphereBox(a, b);
            }
            break;
        case ShapeType::Capsule:
            switch (b.type) {
                case ShapeType::Sphere:
                    return SqDistPointSegment(b.center, a.p0, a.p1) <= rr;
                case ShapeType::Capsule:
                    return SqDistSegmentSegment(a.p0, a.p1, b.p0, b.p1) <= rr;
                case ShapeType::Box:
                    return CapsuleBox(a, b);
            }
            break;
        case ShapeType::Box:
            switch (b.type) {
                case ShapeType::Sphere:
                    return SphereBox(b, a);
                case ShapeType::Capsule:
                    return CapsuleBox(b, a);
                case ShapeType::Box:
                    return BoxBox(a, b);
            }
            break;
    }
    return false;
}

namespace {

bool RaySphere(const Vec3& c, float r, const Vec3& o, const Vec3& d, float& t) {
    const Vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0) {
        t = 0;
        return true;
    }
    if (b > 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return true;
}

bool RayBox(const WorldShape& box, const Vec3& o, const Vec3& d, float maxDistance, float& t) {
    const Vec3 lo = ToBoxFrame(box, o);
    const Vec3 ld(glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2]));
    float tmin = 0, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ld[i]) < 1e-12f) {
            if (lo[i] < -box.half[i] || lo[i] > box.half[i]) return false;
            continue;
        }
        float t1 = (-box.half[i] - lo[i]) / ld[i], t2 = (box.half[i] - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    t = tmin;
    return true;
}

// The capsule as its two end spheres and the cylinder between them.
bool RayCapsule(const WorldShape& c, const Vec3& o, const Vec3& d, float& t) {
    const float r2 = Sq(c.radius);
    if (SqDistPointSegment(o, c.p0, c.p1) <= r2) {
        t = 0;
        return true;
    }
    bool hit = false;
    float best = 0;
    auto take = [&](float v) {
        if (!hit || v < best) best = v;
        hit = true;
    };
    float v;
    if (RaySphere(c.p0, c.radius, o, d, v)) take(v);
    if (RaySphere(c.p1, c.radius, o, d, v)) take(v);
    const Vec3 ab = c.p1 - c.p0;
    const float len = glm::length(ab);
    if (len > 1e-12f) {
        const Vec3 ax = ab / len;
        const Vec3 m = o - c.p0;
        const Vec3 dp = d - ax * glm::dot(d, ax);
        const Vec3 mp = m - ax * glm::dot(m, ax);
        const float a = glm::dot(dp, dp), b = glm::dot(mp, dp), cc = glm::dot(mp, mp) - r2;
        const float disc = b * b - a * cc;
        if (a > 1e-12f && disc >= 0) {
            const float tc = (-b - std::sqrt(disc)) / a;
            const float s = glm::dot(m + d * tc, ax);
            if (tc >= 0 && s >= 0 && s <= len) take(tc);
        }
    }
    t = best;
    return hit;
}

}  // namespace

bool RaycastShape(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float maxDistance,
                  float& distance) {
    float t = 0;
    bool hit = false;
    switch (shape.type) {
        case ShapeType::Sphere:
            hit = RaySphere(shape.center, shape.radius, origin, direction, t);
            break;
        case ShapeType::Capsule:
            hit = RayCapsule(shape, origin, direction, t);
            break;
        case ShapeType::Box:
            hit = RayBox(shape, origin, direction, maxDistance, t);
            break;
    }
    if (!hit || t > maxDistance) return false;
    distance = t;
    return true;
}
