#pragma once
// Triangle meshes for the low-poly look: every triangle has its own three vertices and a
// face normal, so lighting comes out flat-shaded without any work in the shader.
// The procedural shapes are built around the origin in local units; a mesh does not know
// where it is drawn (its MeshRenderer's transform decides) and never touches the GPU
// (the renderer uploads it once, keyed by id and version).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

struct MeshVertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Color color = Color::White();  // multiplied with the material colour (composites)
};

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    // A copy is a new mesh: it gets its own id, so editing it never aliases the original's upload.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    // Three vertices per triangle, in counter-clockwise order seen from the front.
    size_t triangleCount() const { return vertices_.size() / 3; }
    bool empty() const { return vertices_.empty(); }

    // Adds one flat triangle (normal from the winding). Degenerate triangles are skipped.
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color = Color::White());
    // Two triangles a-b-c, a-c-d.
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                 const Color& color = Color::White());
    // Appends another mesh moved by `m` (normals follow), tinted by `tint`.
    void Append(const Mesh& other, const Mat4& m = Mat4(1.0f), const Color& tint = Color::White());
    void Clear();

    // Axis-aligned bounds in local space (zero box when empty).
    Vec3 boundsMin() const { return min_; }
    Vec3 boundsMax() const { return max_; }

    // Unique per mesh for the life of the process; version bumps on every change, so a
    // renderer's cached upload knows when it is stale.
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

    // --- procedural shapes (segments are clamped to sensible minimums) ---
    static Mesh Box(const Vec3& size = Vec3(1, 1, 1));
    static Mesh Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
    // Upright along y, centred on the origin.
    static Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 12);
    // Base at y = 0, tip at y = height.
    static Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
    // Upright along y, total height including both caps (as a capsule collider measures it).
    static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 3);
    // Flat square in the x-z plane facing +y.
    static Mesh Plane(float width = 10.0f, float depth = 10.0f);

    // Shared unit shapes for renderers that only scale them (one upload for every user).
    static std::shared_ptr<const Mesh> SharedBox();
    static std::shared_ptr<const Mesh> SharedSphere();
    static std::shared_ptr<const Mesh> SharedCylinder();
    static std::shared_ptr<const Mesh> SharedCone();
    static std::shared_ptr<const Mesh> SharedCapsule();
    static std::shared_ptr<const Mesh> SharedPlane();

private:
    void Touch();
    void OrientOutward(const Vec3& inside);
    void Grow(const Vec3& p);

    std::string name_;
    std::vector<MeshVertex> vertices_;
    Vec3 min_{0, 0, 0};
    Vec3 max_{0, 0, 0};
    uint64_t id_;
    uint64_t version_ = 1;
};

// Builds a composite low-poly model from primitive parts, each placed and coloured, into
// one mesh (one draw). Templates use it for vehicles, enemies and scenery.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name = "Composite") : mesh_(std::move(name)) {}
    // Adds `part` at position/rotation (Euler degrees)/scale in the model's space.
    MeshBuilder& Add(const Mesh& part, const Vec3& position, const Color& color = Color::White(),
                     const Vec3& eulerDegrees = Vec3(0, 0, 0), const Vec3& scale = Vec3(1, 1, 1));
    Mesh Build() const { return mesh_; }
    std::shared_ptr<const Mesh> BuildShared() const { return std::make_shared<const Mesh>(mesh_); }

private:
    Mesh mesh_;
};
