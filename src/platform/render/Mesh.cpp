/*
 * Builds flat-shaded triangle lists and the primitive shapes made from them. Geometry enters
 * through AddTriangle, which derives the normal, or through Append, which transforms finished
 * triangles; both extend the bounds with Grow and then mark the change with Touch. The closed
 * shapes emit triangles without caring about winding and finish with OrientOutward, which needs a
 * point inside the shape. MeshBuilder stacks such parts into one mesh by way of Append.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/Math.h"

namespace {
uint64_t NextMeshId() {
    static uint64_t next = 1;
    return next++;
}

// A point on a horizontal circle, angle in radians: 0 lies on +x and a quarter turn on +z.
Vec3 Ring(float radius, float angle, float y) {
    return {radius * Mathf::Cos(angle), y, radius * Mathf::Sin(angle)};
}
}  // namespace

Mesh::Mesh() : Mesh("Mesh") {}
Mesh::Mesh(std::string name) : name_(std::move(name)), id_(NextMeshId()) {}

// The version is not copied: it starts again at 1, which is unambiguous because the id is new.
Mesh::Mesh(const Mesh& o)
    : name_(o.name_), vertices_(o.vertices_), min_(o.min_), max_(o.max_), id_(NextMeshId()) {}

// Assignment keeps this mesh's own id and raises its version instead, so an upload cached under
// that id is seen as stale.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this != &o) {
        name_ = o.name_;
        vertices_ = o.vertices_;
        min_ = o.min_;
        max_ = o.max_;
        Touch();
    }
    return *this;
}

void Mesh::Touch() {
    ++version_;
}

// Must run before the vertex is pushed: an empty list is how the first point is recognised.
// Otherwise the initial zero box would count, and a shape spanning y 5 to 6 would report 0 to 6.
void Mesh::Grow(const Vec3& p) {
    if (vertices_.empty()) {
        min_ = max_ = p;
        return;
    }
    min_ = glm::min(min_, p);
    max_ = glm::max(max_, p);
}

void Mesh::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
    // The cross product points to the side from which a, b, c run counter-clockwise: (0,0,0),
    // (1,0,0), (0,1,0) gives +z. Its length is twice the area, so one test catches both coinciding
    // and collinear corners.
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (!(len > 1e-12f)) return;  // degenerate (or NaN): nothing to light or draw
    const Vec3 normal = n / len;
    for (const Vec3& p : {a, b, c}) {
        Grow(p);
        vertices_.push_back({p, normal, color});
    }
    Touch();
}

// Corners must follow the outline in order, since the two triangles share the diagonal a-c. A quad
// that is not flat gets two different normals.
void Mesh::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color) {
    AddTriangle(a, b, c, color);
    AddTriangle(a, c, d, color);
}

void Mesh::Append(const Mesh& other, const Mat4& m, const Color& tint) {
    if (&other == this) {  // appending to itself would read what it writes
        const Mesh copy(*this);
        Append(copy, m, tint);
        return;
    }
    // Normals go through the inverse transpose so non-uniform scale keeps them upright.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // A mirroring transform flips the winding; swap two vertices to keep fronts in front.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    // Grow geometrically: reserving the exact size on every append would copy the whole
    // vertex list each time a model is built part by part (quadratic in the part count).
    const size_t needed = vertices_.size() + other.vertices_.size();
    // With capacity 100 and 110 vertices needed, this reserves 200, so the next small parts fit
    // without another copy.
    if (needed > vertices_.capacity()) vertices_.reserve(std::max(needed, 2 * vertices_.capacity()));
    for (size_t i = 0; i + 2 < other.vertices_.size(); i += 3) {
        MeshVertex tri[3];
        for (int k = 0; k < 3; ++k) {
            const MeshVertex& v = other.vertices_[i + static_cast<size_t>(k)];
            tri[k].position = Vec3(m * Vec4(v.position, 1.0f));
            const Vec3 n = nm * v.normal;
            const float len = glm::length(n);
            // Keeps the source normal when the transformed one has no usable length, rather than
            // dividing by zero.
            tri[k].normal = len > 1e-12f ? n / len : v.normal;
            tri[k].color =
                Color(v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a);
        }
        // Only the order needs fixing, as the inverse transpose has already turned the normals:
        // under scale (-1,1,1) a +x face gets normal -x.
        if (mirrored) std::swap(tri[1], tri[2]);
        for (const MeshVertex& v : tri) {
            Grow(v.position);
            vertices_.push_back(v);
        }
    }
    Touch();
}

// Flips the winding and the normal together so the two keep agreeing. Positions are only
// reordered, so the bounds stay valid. The point must lie strictly inside: seen from a point on a
// face, that face's dot product is zero and it would never be flipped.
void Mesh::OrientOutward(const Vec3& inside) {
    // Every primitive is convex, so "front" is simply "facing away from an inside point";
    // this keeps the generators free of winding bookkeeping.
    for (size_t i = 0; i + 2 < vertices_.size(); i += 3) {
        const Vec3 centroid =
            (vertices_[i].position + vertices_[i + 1].position + vertices_[i + 2].position) / 3.0f;
        if (glm::dot(vertices_[i].normal, centroid - inside) < 0.0f) {
            std::swap(vertices_[i + 1], vertices_[i + 2]);
            for (size_t k = 0; k < 3; ++k) vertices_[i + k].normal = -vertices_[i + k].normal;
        }
    }
    Touch();
}

// The id survives, so a renderer sees the same mesh at a newer version.
void Mesh::Clear() {
    vertices_.clear();
    min_ = max_ = Vec3(0);
    Touch();
}

Mesh Mesh::Box(const Vec3& size) {
    Mesh m("Box");
    const Vec3 h = size * 0.5f;
    // Corners 0 to 3 go around the -z face and 4 to 7 around the +z face in the same order, so
    // p[i] and p[i + 4] share an edge along z.
    const Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                       {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    m.AddQuad(p[4], p[5], p[6], p[7]);  // +z
    m.AddQuad(p[1], p[0], p[3], p[2]);  // -z
    m.AddQuad(p[5], p[1], p[2], p[6]);  // +x
    m.AddQuad(p[0], p[4], p[7], p[3]);  // -x
    m.AddQuad(p[7], p[6], p[2], p[3]);  // +y
    m.AddQuad(p[0], p[1], p[5], p[4]);  // -y
    m.OrientOutward(Vec3(0));
    return m;
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    // Fewer than 3 segments enclose no volume, and 2 rings are the least that give each pole its
    // own cap.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh m("Sphere");
    auto point = [&](int ring, int seg) {
        const float theta = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);  // from +y down
        const float phi = 2.0f * Mathf::PI * static_cast<float>(seg) / static_cast<float>(segments);
        return Vec3(radius * Mathf::Sin(theta) * Mathf::Cos(phi), radius * Mathf::Cos(theta),
                    radius * Mathf::Sin(theta) * Mathf::Sin(phi));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            // At the top pole a and b coincide, at the bottom pole c and d, so those bands need
            // one triangle per segment instead of two. The default 12 by 8 sphere has 2 * 12 + 6 *
            // 12 * 2 = 168 triangles.
            if (r == 0)
                m.AddTriangle(a, c, d);
            else if (r == rings - 1)
                m.AddTriangle(a, b, d);
            else
                m.AddQuad(a, b, c, d);
        }
    m.OrientOutward(Vec3(0));
    return m;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Mesh m("Cylinder");
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    const float step = 2.0f * Mathf::PI / static_cast<float>(segments);
    // Each segment adds a side quad and one wedge for each cap, four triangles in all, so 12
    // segments make 48.
    for (int s = 0; s < segments; ++s) {
        const float a0 = step * static_cast<float>(s), a1 = step * static_cast<float>(s + 1);
        const Vec3 b0 = Ring(radius, a0, y0), b1 = Ring(radius, a1, y0);
        const Vec3 t0 = Ring(radius, a0, y1), t1 = Ring(radius, a1, y1);
        m.AddQuad(b0, t0, t1, b1);
        m.AddTriangle(Vec3(0, y1, 0), t1, t0);
        m.AddTriangle(Vec3(0, y0, 0), b0, b1);
    }
    m.OrientOutward(Vec3(0));
    return m;
}

Mesh Mesh::Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Mesh m("Cone");
    const float step = 2.0f * Mathf::PI / static_cast<float>(segments);
    const Vec3 tip(0, height, 0);
    for (int s = 0; s < segments; ++s) {
        const Vec3 b0 = Ring(radius, step * static_cast<float>(s), 0.0f);
        const Vec3 b1 = Ring(radius, step * static_cast<float>(s + 1), 0.0f);
        m.AddTriangle(b0, tip, b1);
        m.AddTriangle(Vec3(0, 0, 0), b0, b1);
    }
    // The origin lies on the base, where the base triangles could not be told front from back; a
    // quarter of the way up is inside the cone.
    m.OrientOutward(Vec3(0, height * 0.25f, 0));
    return m;
}

Mesh Mesh::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // Keeps half from going negative. Radius 0.5 with height 2 gives half = 0.5; a height of 0.4
    // is raised to 1, which makes half zero and the shape a sphere.
    height = std::max(height, 2.0f * radius);
    Mesh m("Capsule");
    const float half = height * 0.5f - radius;  // centre of each cap's sphere
    const float step = 2.0f * Mathf::PI / static_cast<float>(segments);
    // Latitude rings from the top pole (theta 0) to the bottom pole (theta pi); the top
    // half is lifted by +half and the bottom half dropped by -half, and the equator is
    // doubled to make the straight body.
    std::vector<std::pair<float, float>> rows;  // (ring radius, y)
    // Both loops include the equator. With capRings 3 there are 8 rows, and rows 3 and 4 share the
    // full radius at y = +half and -half; the band between them is the body.
    for (int r = 0; r <= capRings; ++r) {
        const float theta = 0.5f * Mathf::PI * static_cast<float>(r) / static_cast<float>(capRings);
        rows.push_back({radius * Mathf::Sin(theta), half + radius * Mathf::Cos(theta)});
    }
    for (int r = 0; r <= capRings; ++r) {
        const float theta =
            0.5f * Mathf::PI + 0.5f * Mathf::PI * static_cast<float>(r) / static_cast<float>(capRings);
        rows.push_back({radius * Mathf::Sin(theta), -half + radius * Mathf::Cos(theta)});
    }
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            const float a0 = step * static_cast<float>(s), a1 = step * static_cast<float>(s + 1);
            const Vec3 p00 = Ring(rows[r].first, a0, rows[r].second),
                       p01 = Ring(rows[r].first, a1, rows[r].second);
            const Vec3 p10 = Ring(rows[r + 1].first, a0, rows[r + 1].second);
            const Vec3 p11 = Ring(rows[r + 1].first, a1, rows[r + 1].second);
            // Degenerate pole triangles are dropped by AddTriangle.
            m.AddTriangle(p00, p01, p11);
            m.AddTriangle(p00, p11, p10);
        }
    m.OrientOutward(Vec3(0));
    return m;
}

Mesh Mesh::Plane(float width, float depth) {
    Mesh m("Plane");
    const float hx = width * 0.5f, hz = depth * 0.5f;
    // There is no inside point to orient by, so the corner order itself must give the +y normal.
    // Reversing it would turn the plane face down.
    m.AddQuad(Vec3(-hx, 0, -hz), Vec3(-hx, 0, hz), Vec3(hx, 0, hz), Vec3(hx, 0, -hz));
    return m;
}

// Each function builds its mesh on the first call and then returns the same pointer, so id and
// version stay fixed. The mesh is const because all users share it.
#define TF_SHARED_MESH(fn, expr)                                                         \
    std::shared_ptr<const Mesh> Mesh::fn() {                                             \
        static const std::shared_ptr<const Mesh> m = std::make_shared<const Mesh>(expr); \
        return m;                                                                        \
    }
TF_SHARED_MESH(SharedBox, Box())
TF_SHARED_MESH(SharedSphere, Sphere())
TF_SHARED_MESH(SharedCylinder, Cylinder())
TF_SHARED_MESH(SharedCone, Cone())
TF_SHARED_MESH(SharedCapsule, Capsule())
TF_SHARED_MESH(SharedPlane, Plane())
#undef TF_SHARED_MESH

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Vec3& position, const Color& color,
                              const Vec3& eulerDegrees, const Vec3& scale) {
    // Applied right to left: scale, then rotate, then move. With scale 2 and position (0,3,0), the
    // part's point (0,1,0) goes to (0,2,0) and ends at (0,5,0). Another order would scale the
    // offset or swing the part around the model's origin.
    const Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(QuatFromEuler(eulerDegrees)) *
                   glm::scale(Mat4(1.0f), scale);
    mesh_.Append(part, m, color);
    return *this;
}
