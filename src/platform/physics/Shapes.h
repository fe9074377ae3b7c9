#pragma once
// World-space trigger shapes (sphere, capsule, oriented box), the box around each, and the
// exact overlap test for every pair of kinds. Pure functions over small structs: the
// physics world fills them from colliders and transforms; nothing here knows about objects.
//
// Touching counts as overlapping (distances are compared with <=), so a shape resting
// exactly on another's surface is in contact.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Math.h"

enum class ShapeType : uint8_t { Sphere, Capsule, Box };

struct Aabb {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

struct WorldShape {
    ShapeType type = ShapeType::Sphere;
    // Sphere and box: the centre. Capsule: the segment's midpoint.
    Vec3 center{0, 0, 0};
    float radius = 0;  // sphere, capsule
    // Capsule: the core segment's end points (equal for a capsule no longer than its width).
    Vec3 p0{0, 0, 0}, p1{0, 0, 0};
    // Box: unit axes and half extents along them; aligned = the axes are x, y and z.
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 half{0, 0, 0};
    bool aligned = true;

    static WorldShape Sphere(const Vec3& c, float r) {
        WorldShape s;
        s.type = ShapeType::Sphere;
        s.center = s.p0 = s.p1 = c;
        s.radius = r;
        return s;
    }
    static WorldShape Capsule(const Vec3& a, const Vec3& b, float r) {
        WorldShape s;
        s.type = ShapeType::Capsule;
        s.p0 = a;
        s.p1 = b;
        s.center = 0.5f * (a + b);
        s.radius = r;
        return s;
    }
    static WorldShape Box(const Vec3& c, const Vec3 axes[3], const Vec3& halfExtents);
    // An axis-aligned box.
    static WorldShape Box(const Vec3& c, const Vec3& halfExtents) {
        WorldShape s;  // the default axes are x, y and z
        s.type = ShapeType::Box;
        s.center = c;
        s.half = halfExtents;
        return s;
    }

    Aabb Bounds() const {
        switch (type) {
            case ShapeType::Sphere:
                return {center - Vec3(radius), center + Vec3(radius)};
            case ShapeType::Capsule:
                return {glm::min(p0, p1) - Vec3(radius), glm::max(p0, p1) + Vec3(radius)};
            case ShapeType::Box:
                break;
        }
        return BoxBounds();
    }

private:
    Aabb BoxBounds() const;
};

// The shapes of the three collider kinds placed by a local-to-world matrix. Scale follows
// the usual rules: a sphere's radius grows with the largest axis scale; a capsule's height
// with the scale along its axis and its radius with the larger of the other two; a box
// with each axis's scale (shear is ignored).
WorldShape PlaceSphere(const Mat4& toWorld, const Vec3& center, float radius);
WorldShape PlaceCapsule(const Mat4& toWorld, const Vec3& center, float radius, float height, int axis);
WorldShape PlaceBox(const Mat4& toWorld, const Vec3& center, const Vec3& size);
// The same for a transform that only moves (no rotation, unit scale, no parent): the
// numbers the matrix forms would give, without the matrix. With unit columns every length
// is exactly 1 and every division by it exact, so these give the matrix forms' results bit
// for bit (the centre is the translation plus the offset, as the matrix product's zero
// terms leave it). Inline: every moving collider goes through one of them every step.
inline WorldShape PlaceSphereAt(const Vec3& position, const Vec3& center, float radius) {
    return WorldShape::Sphere(position + center, std::fabs(radius));
}
inline WorldShape PlaceCapsuleAt(const Vec3& position, const Vec3& center, float radius, float height, int axis) {
    axis = axis < 0 ? 0 : axis > 2 ? 2 : axis;
    Vec3 dir(0);
    dir[axis] = 1;
    const float r = std::fabs(radius);
    const float halfCore = std::max(0.0f, 0.5f * std::fabs(height) - r);
    const Vec3 c = position + center;
    return WorldShape::Capsule(c - dir * halfCore, c + dir * halfCore, r);
}
inline WorldShape PlaceBoxAt(const Vec3& position, const Vec3& center, const Vec3& size) {
    return WorldShape::Box(position + center, 0.5f * glm::abs(size));
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// Where a ray (unit direction) first meets the shape, within maxDistance; a ray starting
// inside meets it at 0.
bool RaycastShape(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float maxDistance,
                  float& distance);

// Squared distance helpers the tests use too.
float SqDistPointSegment(const Vec3& p, const Vec3& a, const Vec3& b);
float SqDistSegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2);
