#include "scene/BossScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "core/CONSTANTS.h"
#include "enemies/BulletEnemy.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/emitter/EmitterBulletPools.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace {

// A low-poly look: one composite mesh (parts tinted by vertex colour) and its material.
struct Look {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
};

Mesh Primitive(const ContentNode& part) {
    const std::string shape = part["shape"].String();
    const int segments = part.Has("segments") ? part["segments"].IntIn(3, 64) : 10;
    if (shape == "box") return Mesh::Box(Vec3(1));
    if (shape == "sphere") return Mesh::Sphere(0.5f, segments, 6);
    if (shape == "cylinder") return Mesh::Cylinder(0.5f, 1.0f, segments);
    if (shape == "cone") return Mesh::Cone(0.5f, 1.0f, segments);
    if (shape == "capsule") return Mesh::Capsule(0.5f, 2.0f, segments, 3);
    part["shape"].Fail("expected box, sphere, cylinder, cone or capsule");
}

Vec3 VecOr(const ContentNode& n, const char* key, Vec3 fallback) {
    return n.Has(key) ? n[key].ToVec3() : fallback;
}

// Parts are placed in the model's own space; "mirror" adds the part again mirrored in x
// (wings, pods and guns come in pairs).
std::shared_ptr<Mesh> ReadModel(const ContentNode& model) {
    auto mesh = std::make_shared<Mesh>();
    if (model.size() == 0) model.Fail("a model needs at least one part");
    for (size_t i = 0; i < model.size(); ++i) {
        const ContentNode part = model[i];
        part.OnlyKeys({"shape", "segments", "position", "euler", "scale", "color", "mirror"});
        const Mesh primitive = Primitive(part);
        const Vec3 position = VecOr(part, "position", Vec3(0));
        const Vec3 euler = VecOr(part, "euler", Vec3(0));
        const Vec3 scale = VecOr(part, "scale", Vec3(1));
        const Color color = part.Has("color") ? part["color"].ToColor() : Color::White();
        const bool mirror = part.Has("mirror") && part["mirror"].Bool();
        for (int side = 0; side < (mirror ? 2 : 1); ++side) {
            const float sx = side == 0 ? 1.0f : -1.0f;
            Mat4 m = glm::translate(Mat4(1.0f), Vec3(position.x * sx, position.y, position.z));
            m = m * glm::mat4_cast(QuatFromEuler(Vec3(euler.x, euler.y * sx, euler.z * sx)));
            m = glm::scale(m, scale);
            mesh->Append(primitive, m, color);
        }
    }
    return mesh;
}

// ------------------------------------------------------------------ patterns and bullets

struct BulletKindDef {
    std::string name;
    int baseDamage = 500;
    float shootRate = 0.5f;
    float radius = 0.3f;
    int pooled = 100;
    Look look;
};

struct PatternContent {
    std::vector<BulletKindDef> bullets;
    PatternLibrary library;
};

std::unique_ptr<PatternContent> ParsePatterns(const ContentFile& file) {
    auto c = std::make_unique<PatternContent>();
    const ContentNode root = file.Root();
    root.OnlyKeys({"bullets", "patterns"});
    const ContentNode bullets = root["bullets"];
    std::vector<std::string> names;
    for (const std::string& name : bullets.Keys()) {
        const ContentNode b = bullets[name];
        b.OnlyKeys({"baseDamage", "shootRate", "radius", "pooled", "model", "emission"});
        BulletKindDef d;
        d.name = name;
        d.baseDamage = b["baseDamage"].IntIn(0, 10000000);
        d.shootRate = b["shootRate"].FloatIn(0.01f, 60.0f);
        d.radius = b["radius"].FloatIn(0.05f, 5.0f);
        d.pooled = b["pooled"].IntIn(0, 5000);
        d.look.mesh = ReadModel(b["model"]);
        d.look.material = std::make_shared<Material>(
            Color::White(), b.Has("emission") ? b["emission"].ToColor() : Color::Black());
        // Bullets are lit by their own glow and cast no shadow (a swarm of shadows only
        // muddies the field).
        d.look.material->castShadows = false;
        names.push_back(name);
        c->bullets.push_back(std::move(d));
    }
    if (names.empty()) bullets.Fail("at least one bullet kind is needed");
    c->library = PatternLibrary::Read(file, names);
    if (c->library.empty()) root["patterns"].Fail("at least one pattern is needed");
    return c;
}

const char* const kBuiltInPatterns = R"({
  "bullets": {
    "orb": {"baseDamage": 500, "shootRate": 0.5, "radius": 0.32, "pooled": 200,
            "model": [{"shape": "sphere", "scale": [0.6, 0.6, 0.6], "color": "#FF4FA3"}], "emission": "#A0145A"}},
  "patterns": {
    "Ring10": {"origin": [0, 1, -1.5], "fire": {"count": 10, "spread": 360, "speed": 5.5, "direction": {"absolute": 0}}},
    "Fan3": {"origin": [0, 1, -1.5], "volleys": 3, "interval": 0.35, "fire": {"count": 3, "spread": 30, "speed": 8}}}})";

const PatternContent& Patterns() {
    static std::unique_ptr<PatternContent> loaded;
    if (!loaded) {
        try {
            loaded = ParsePatterns(ContentFile::Load("patterns.json"));
        } catch (const ContentError& e) {
            Debug::LogError(std::string(e.what()) + " (playing the built-in shot patterns instead)");
            loaded = ParsePatterns(ContentFile::FromText("built-in patterns", kBuiltInPatterns));
        }
    }
    return *loaded;
}

Prefab BulletTemplate(const BulletKindDef& d) {
    const std::string name = "EnemyBullet " + d.name;
    return Prefab(name, [d, name](Scene& s) {
        GameObject* g = s.CreateObject(name);
        g->SetLayer(CONSTANTS::LAYER_ENEMY_BULLET);
        g->AddComponent<SphereCollider>(d.radius);
        auto* r = g->AddComponent<MeshRenderer>();
        r->SetMesh(d.look.mesh);
        r->SetSharedMaterial(d.look.material);
        auto* bullet = g->AddComponent<BulletEnemy>();
        bullet->baseDamage = d.baseDamage;
        bullet->damage = d.baseDamage;
        bullet->shootRate = d.shootRate;
        return g;
    });
}

}  // namespace

const PatternLibrary& ShotPatterns() {
    return Patterns().library;
}

void CheckPatternContent(const ContentFile& patterns) {
    (void)ParsePatterns(patterns);
}

void CheckBuiltInPatternContent() {
    (void)ParsePatterns(ContentFile::FromText("built-in patterns", kBuiltInPatterns));
}

void BuildBulletPatterns(Scene& scene) {
    const PatternContent& c = Patterns();
    auto* pools = scene.CreateObject("EnemyBulletPatterns")->AddComponent<EmitterBulletPools>();
    for (const BulletKindDef& d : c.bullets) pools->kinds.push_back({d.name, BulletTemplate(d), d.pooled});
    BulletEmitter& emitter = BulletEmitter::Get();
    // A little beyond what the camera sees: bullets past it are gone for good.
    emitter.SetBounds(Vec2(-24.0f, -14.0f), Vec2(24.0f, 50.0f));
    size_t total = 0;
    for (const BulletKindDef& d : c.bullets) total += static_cast<size_t>(d.pooled);
    emitter.Reserve(total);
}
