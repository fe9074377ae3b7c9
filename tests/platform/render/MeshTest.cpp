/*
 * Checks mesh geometry, material properties and the way MeshRenderer ties them to the render
 * world. The two helpers carry the geometric rules: triangles are stored as plain vertex triples,
 * wound to agree with their flat normals, and face away from a point inside the shape. The
 * renderer tests create an Engine first, then watch registration, material copying and world
 * bounds change as objects are switched, edited or moved.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace {

// Every face of a convex primitive must face away from its inside, or back-face culling eats it.
void ExpectFacesOutward(const Mesh& m, const Vec3& inside, const char* what) {
    // An empty mesh would pass the loop below without a single check. A fatal failure here leaves
    // only this helper, so the calling test goes on to its next shape.
    ASSERT_FALSE(m.empty()) << what;
    ASSERT_EQ(m.vertices().size() % 3, 0u) << what;
    for (size_t i = 0; i < m.vertices().size(); i += 3) {
        const Vec3 a = m.vertices()[i].position, b = m.vertices()[i + 1].position,
                   c = m.vertices()[i + 2].position;
        // The cross product of two edges gives the side from which a, b, c run in winding order;
        // its length is dropped so that the dot product below compares directions only.
        const Vec3 winding = glm::normalize(glm::cross(b - a, c - a));
        const Vec3 n = m.vertices()[i].normal;
        ASSERT_NEAR(glm::dot(winding, n), 1.0f, 1e-4f)
            << what << " triangle " << i / 3 << ": normal disagrees with winding";
        // The vector from the inside point to the triangle's centre must lean the same way as the
        // normal. One inside point is enough because the shape is convex.
        ASSERT_GT(glm::dot(n, (a + b + c) / 3.0f - inside), 0.0f)
            << what << " triangle " << i / 3 << " faces inward";
        ASSERT_EQ(m.vertices()[i + 1].normal, n) << what << ": not flat";
    }
}

// Compares for equality within the tolerance, so bounds that are merely large enough fail too.
void ExpectBounds(const Mesh& m, const Vec3& lo, const Vec3& hi, const char* what) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.boundsMin()[k], lo[k], 1e-4f) << what << " min axis " << k;
        EXPECT_NEAR(m.boundsMax()[k], hi[k], 1e-4f) << what << " max axis " << k;
    }
}

TEST(Mesh, PrimitivesAreClosedOutwardFacingAndSized) {
    struct Case {
        const char* name;
        Mesh mesh;
        // The inside point must be strictly inside. The cone stands on y = 0, so the origin would
        // lie in its base and give a dot product of 0, hence (0, 0.5, 0). Bounds follow the actual
        // corners, not the ideal circle: six segments reach ±1 in x but only sin 60° = 0.866 in z,
        // and three segments reach 1 on one side of x and cos 120° = -0.5 on the other.
        Vec3 inside, lo, hi;
    } cases[] = {
        {"box", Mesh::Box(Vec3(2, 4, 6)), Vec3(0), Vec3(-1, -2, -3), Vec3(1, 2, 3)},
        {"sphere", Mesh::Sphere(1.5f, 8, 4), Vec3(0), Vec3(-1.5f, -1.5f, -1.5f), Vec3(1.5f, 1.5f, 1.5f)},
        {"cylinder", Mesh::Cylinder(0.5f, 3, 8), Vec3(0), Vec3(-0.5f, -1.5f, -0.5f), Vec3(0.5f, 1.5f, 0.5f)},
        {"cone", Mesh::Cone(1, 2, 6), Vec3(0, 0.5f, 0), Vec3(-1, 0, -0.866025f), Vec3(1, 2, 0.866025f)},
        {"capsule", Mesh::Capsule(0.5f, 3, 8, 3), Vec3(0), Vec3(-0.5f, -1.5f, -0.5f), Vec3(0.5f, 1.5f, 0.5f)},
        // Too short for its radius: it becomes a sphere, never an inside-out body.
        {"short capsule", Mesh::Capsule(1, 0.5f, 8, 2), Vec3(0), Vec3(-1, -1, -1), Vec3(1, 1, 1)},
        // Too few segments asked for: the coarsest closed shape (3 segments, 2 rings).
        {"coarse sphere", Mesh::Sphere(1, 0, 0), Vec3(0), Vec3(-0.5f, -1, -0.866025f), Vec3(1, 1, 0.866025f)},
    };
    for (const Case& c : cases) {
        ExpectFacesOutward(c.mesh, c.inside, c.name);
        ExpectBounds(c.mesh, c.lo, c.hi, c.name);
    }
    // Six faces of two triangles each.
    EXPECT_EQ(Mesh::Box().triangleCount(), 12u);
    EXPECT_EQ(Mesh::Plane(2, 2).vertices()[0].normal, Vec3(0, 1, 0));
}

TEST(Mesh, CompositesKeepPartsPlacedColouredAndFacingOut) {
    const Color red(1, 0, 0), blue(0, 0, 1);
    // The box becomes 2 × 1 × 3 and fills y from 0 to 1. The cylinder is turned to lie along z at
    // height 1.2, so it spans y from 1.0 to 1.4 and z from 0.5 to 1.5; the top of the expected
    // bounds comes from it.
    const Mesh body = MeshBuilder("Tank")
                          .Add(Mesh::Box(), Vec3(0, 0.5f, 0), red, Vec3(0), Vec3(2, 1, 3))
                          .Add(Mesh::Cylinder(0.2f, 1, 8), Vec3(0, 1.2f, 1), blue, Vec3(90, 0, 0))
                          .Build();
    EXPECT_EQ(body.triangleCount(), Mesh::Box().triangleCount() + Mesh::Cylinder(0.2f, 1, 8).triangleCount());
    ExpectBounds(body, Vec3(-1, 0, -1.5f), Vec3(1, 1.4f, 1.5f), "tank");
    // Parts are appended in the order they were added, so the first vertex belongs to the box and
    // the last to the cylinder.
    EXPECT_EQ(body.vertices().front().color, red);
    EXPECT_EQ(body.vertices().back().color, blue);
    // A mirrored part (negative scale) still faces outward.
    Mesh mirrored;
    // A negative scale on one axis reverses the winding, so Append has to turn the triangles back
    // for winding and normals to agree.
    mirrored.Append(Mesh::Cone(1, 1, 5), glm::scale(Mat4(1.0f), Vec3(-1, 2, 1)));
    ExpectFacesOutward(mirrored, Vec3(0, 0.5f, 0), "mirrored cone");
}

TEST(Mesh, CopiesAreNewMeshesAndEditsBumpTheVersion) {
    Mesh a = Mesh::Box();
    const Mesh b = a;
    // A copy has the same content but its own id, so the two can be edited apart without being
    // taken for one mesh.
    EXPECT_NE(a.id(), b.id());
    const uint64_t v = a.version();
    a.AddTriangle(Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0));
    EXPECT_GT(a.version(), v);
    const size_t n = a.triangleCount();
    // The three points lie on one line, so the edges' cross product is zero and there is no normal
    // to derive.
    a.AddTriangle(Vec3(0), Vec3(1, 0, 0), Vec3(2, 0, 0));  // degenerate: skipped
    EXPECT_EQ(a.triangleCount(), n);
    EXPECT_EQ(Mesh::SharedBox().get(), Mesh::SharedBox().get());
    // Mirroring a half model onto itself (a common way to build symmetric parts).
    Mesh half = Mesh::Box();
    // Source and target are the same object here, so Append must not read from vertices that move
    // as the list grows. The 12 triangles of the box become 24.
    half.Append(half, glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)));
    EXPECT_EQ(half.triangleCount(), 24u);
}

TEST(Material, NamedColoursMapOntoTheFields) {
    Material m(Color::Red());
    m.SetColor("_EmissionColor", Color::White());
    EXPECT_EQ(m.emissionColor, Color::White());
    EXPECT_EQ(m.GetColor("_Color"), Color::Red());
    // Reading a name that was never set yields black instead of failing.
    EXPECT_EQ(m.GetColor("_Unknown"), Color::Black());
    // A name without a field of its own is kept as an extra property and can be read back.
    m.SetColor("_RimColor", Color::Green());
    EXPECT_TRUE(m.HasProperty("_RimColor"));
    EXPECT_EQ(m.GetColor("_RimColor"), Color::Green());
    EXPECT_FALSE(m.transparent());
    // Transparency is worked out from the current alpha, so no separate flag needs to be kept in
    // step.
    m.color.a = 0.5f;
    EXPECT_TRUE(m.transparent());
}

TEST(MeshRenderer, RegistersWhileActiveAndEnabledOnly) {
    Engine engine;
    RenderWorld& world = RenderWorld::Get();
    GameObject* parent = GameObject::Create("parent");
    GameObject* a = GameObject::Create("a", &parent->transform());
    GameObject* b = GameObject::Create("b");
    auto* ra = a->AddComponent<MeshRenderer>(Mesh::SharedBox(), nullptr);
    auto* rb = b->AddComponent<MeshRenderer>(Mesh::SharedSphere(), nullptr);
    EXPECT_EQ(world.renderers().size(), 2u);
    // The renderer sits on the child, so this shows that registration follows the active state of
    // the whole parent chain.
    parent->SetActive(false);
    ASSERT_EQ(world.renderers().size(), 1u);
    EXPECT_EQ(world.renderers()[0], rb);
    rb->SetEnabled(false);
    EXPECT_TRUE(world.renderers().empty());
    parent->SetActive(true);
    rb->SetEnabled(true);
    EXPECT_EQ(world.renderers().size(), 2u);
    Destroy(a);
    // Destruction is checked after a frame has run, not straight after the call.
    engine.Frame(1.0f / 60);
    ASSERT_EQ(world.renderers().size(), 1u);
    EXPECT_EQ(world.renderers()[0], rb);
    (void)ra;
    // Built inactive (a pooled template): not drawn until handed out.
    GameObject* pooled = GameObject::Create("pooled");
    // Deactivated before the component is added, so the renderer must not register even briefly on
    // being attached.
    pooled->SetActive(false);
    pooled->AddComponent<MeshRenderer>();
    EXPECT_EQ(world.renderers().size(), 1u);
    pooled->SetActive(true);
    EXPECT_EQ(world.renderers().size(), 2u);
}

TEST(MeshRenderer, MaterialIsCopiedBeforeTheFirstChange) {
    Engine engine;
    auto shared = std::make_shared<Material>(Color::White());
    auto* r1 = GameObject::Create("e1")->AddComponent<MeshRenderer>(Mesh::SharedBox(), shared);
    auto* r2 = GameObject::Create("e2")->AddComponent<MeshRenderer>(Mesh::SharedBox(), shared);
    // material() gives the renderer its own copy to write to, while sharedMaterial() only looks at
    // the one in use. Writing through the shared pointer would recolour both renderers.
    r1->material().color = Color::Red();
    EXPECT_EQ(shared->color, Color::White());
    EXPECT_EQ(r2->sharedMaterial()->color, Color::White());
    EXPECT_EQ(r1->sharedMaterial()->color, Color::Red());
    Material* own = &r1->material();
    EXPECT_EQ(&r1->material(), own);  // copied once, not on every access
    // Shadows need both the renderer and its material to allow them.
    EXPECT_TRUE(r1->castsShadow());
    // This edits the copy made above, which is why r2 still casts a shadow.
    r1->material().castShadows = false;
    EXPECT_FALSE(r1->castsShadow());
    EXPECT_TRUE(r2->castsShadow());
    // A renderer without any material gets a white one on first use.
    auto* r3 = GameObject::Create("e3")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r3->material().color, Color::White());
}

TEST(MeshRenderer, WorldBoundsFollowTheTransform) {
    Engine engine;
    GameObject* go = GameObject::Create("box");
    auto* r = go->AddComponent<MeshRenderer>(Mesh::SharedBox(), nullptr);
    go->transform().SetPosition(Vec3(10, 0, 0));
    go->transform().SetLocalScale(Vec3(2, 1, 1));
    // Scale applies before rotation: the box is 2 long in x, and the quarter turn lays that length
    // along z. Around x = 10 this leaves 9.5 to 10.5, while z runs from -1 to 1.
    go->transform().SetEulerAngles(Vec3(0, 90, 0));
    Vec3 lo, hi;
    r->WorldBounds(lo, hi);
    EXPECT_NEAR(lo.x, 9.5f, 1e-4f);
    EXPECT_NEAR(hi.x, 10.5f, 1e-4f);
    EXPECT_NEAR(lo.z, -1.0f, 1e-4f);
    EXPECT_NEAR(hi.z, 1.0f, 1e-4f);
}

}  // namespace
