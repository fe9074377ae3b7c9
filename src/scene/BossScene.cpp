/*
 * Turns the JSON of shot patterns and bosses into the templates and pools that a scene plays from.
 * Content is parsed once, on first use, into plain definitions held in function-local statics;
 * Prefab builders then capture those definitions by value and create the objects whenever a pool
 * asks for one. Bosses depend on patterns and waves, so parsing bosses pulls in both, and each
 * boss keeps pointers into the pattern library. Bad pattern content is replaced as a whole, while
 * a bad boss entry is replaced alone by a built-in one. The Check functions run the same parsers
 * but let the error out and store nothing.
 */
#include "scene/ContentParts.h"
#include "scene/BossScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include <array>
#include <cstdio>
#include <functional>
#include <map>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "core/PoolManager.h"
#include "enemies/BulletEnemy.h"
#include "enemies/EffectAutoDestroy.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyBossAngry.h"
#include "enemies/EnemyBossCheeky.h"
#include "enemies/EnemyBossCopter.h"
#include "enemies/EnemyBossLazerGrid.h"
#include "enemies/EnemyBossLeftRight.h"
#include "enemies/EnemyBossMissiles.h"
#include "enemies/EnemyBossSlime.h"
#include "enemies/EnemyBossSlimeWaveSpawner.h"
#include "enemies/EnemyBossSway.h"
#include "enemies/EnemyBossTargetPlayer.h"
#include "enemies/EnemyGunMissile.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/emitter/EmitterBulletPools.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "scene/EnemyKinds.h"
#include "scene/EnemyScene.h"
#include "scene/WeaponsScene.h"
#include "scene/WorldScene.h"
#include "world/LevelManager.h"
#include "world/WorldContent.h"

namespace {

// A low-poly look: one composite mesh (parts tinted by vertex colour) and its material.
struct Look {
    // Shared pointers let a template's builder capture a Look by value without copying geometry,
    // so the objects built from one definition draw the same mesh with the same material.
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
};

// Parts are placed in the model's own space; "mirror" adds the part again mirrored in x
// (wings, pods and guns come in pairs).
std::shared_ptr<Mesh> ReadModel(const ContentNode& model) {
    auto mesh = std::make_shared<Mesh>();
    const size_t parts = ModelPartCount(model);
    for (size_t i = 0; i < parts; ++i) {
        const ContentNode part = model[i];
        part.OnlyKeys({"shape", "segments", "position", "euler", "scale", "color", "mirror"});
        const Mesh primitive = ContentPrimitive(part, 10, 6);
        const Vec3 position = PartPosition(part);
        const Vec3 euler = VecOr(part, "euler", Vec3(0));
        const Vec3 scale = PartScale(part);
        const Color color = part.Has("color") ? part["color"].ToColor() : Color::White();
        const bool mirror = part.Has("mirror") && part["mirror"].Bool();
        for (int side = 0; side < (mirror ? 2 : 1); ++side) {
            const float sx = side == 0 ? 1.0f : -1.0f;
            // The mirrored copy negates x of the position and the y and z angles, which is how a
            // pose reflects across the x = 0 plane; the x angle stays. A wing at (2.5, 0, 1)
            // turned (0, 30, 0) gets a twin at (-2.5, 0, 1) turned (0, -30, 0). The scale is not
            // negated, so mirroring does not flip the triangle winding.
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

// The bullet kinds and the patterns that name them, kept together because they come from one file
// and are replaced together when that file is bad.
struct PatternContent {
    std::vector<BulletKindDef> bullets;
    PatternLibrary library;
};

// Throws ContentError on the first problem and returns nothing partial, so the caller either gets
// a complete set or falls back. The definitions stay in the order of the keys, and that order
// carries on into the pools made by BuildBulletPatterns.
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
        // Pushed in step with the definition below, so one index means the same kind in both
        // lists.
        names.push_back(name);
        c->bullets.push_back(std::move(d));
    }
    if (names.empty()) bullets.Fail("at least one bullet kind is needed");
    // Needs the complete list of kinds, so it comes after the loop: a pattern can then be read
    // against the bullets this same file declares.
    c->library = PatternLibrary::Read(file, names);
    if (c->library.empty()) root["patterns"].Fail("at least one pattern is needed");
    // Has to come last, once the library has gone through its part of the tree; earlier, fields
    // that are merely waiting to be read would be refused.
    root.RefuseUnreadFields();
    return c;
}

// Goes through ParsePatterns like the real file, so it has to keep the same rules: known keys
// only, values within range, at least one bullet kind and one pattern. Renaming or removing a
// pattern here also changes what the built-in boss can fire when this text is in use.
const char* const kBuiltInPatterns = R"({
  "bullets": {
    "orb": {"baseDamage": 500, "shootRate": 0.5, "radius": 0.32, "pooled": 200,
            "model": [{"shape": "sphere", "scale": [0.6, 0.6, 0.6], "color": "#FF4FA3"}], "emission": "#A0145A"}},
  "patterns": {
    "Ring10": {"origin": [0, 1, -1.5], "fire": {"count": 10, "spread": 360, "speed": 5.5, "direction": {"absolute": 0}}},
    "Fan3": {"origin": [0, 1, -1.5], "volleys": 3, "interval": 0.35, "fire": {"count": 3, "spread": 30, "speed": 8}}}})";

// The result is never reloaded or freed while the game runs, which the bosses rely on: they store
// raw pointers to patterns inside it.
const PatternContent& Patterns() {
    static std::unique_ptr<PatternContent> loaded;
    if (!loaded) {
        try {
            loaded = ParsePatterns(ContentFile::Load("patterns.json"));
        } catch (const ContentError& e) {
            Debug::LogError(std::string(e.what()) + " (playing the built-in shot patterns instead)");
            // No catch surrounds this second parse. An error in the built-in text would leave
            // `loaded` empty and escape to the caller, which is why CheckBuiltInPatternContent
            // exists. While these patterns play, a boss that names any other pattern fails its own
            // check and is replaced too.
            loaded = ParsePatterns(ContentFile::FromText("built-in patterns", kBuiltInPatterns));
        }
    }
    return *loaded;
}

// The builder holds its own copy of the definition, so the template does not depend on the list it
// came from. Both damage fields start from the content's base value.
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


// ------------------------------------------------------------------ bosses

// What each kind is: how to put it on an object, and what its sequence needs.
struct KindInfo {
    // Compared exactly, including case, with the "kind" field of the boss content.
    const char* name;
    EnemyBoss::Needs needs;
    std::function<EnemyBoss*(GameObject*)> add;
};

// Captures the component type in a plain function, so a kind chosen by a string at run time can
// still be added with its concrete type. The requirements come from the class itself, which keeps
// the content check in step with its sequence.
template <class T>
KindInfo Kind(const char* name) {
    return {name, T::Requirements(), [](GameObject* g) -> EnemyBoss* { return g->AddComponent<T>(); }};
}

// A new boss class can be named in the content only after it gets a line here. The vector is
// constant and lives as long as the program, so FindKind can hand out pointers into it and the
// boss templates can keep them.
const std::vector<KindInfo>& Kinds() {
    static const std::vector<KindInfo> kinds = {
        Kind<EnemyBossLeftRight>("EnemyBossLeftRight"),
        Kind<EnemyBossGrow>("EnemyBossGrow"),
        Kind<EnemyBossLeftRightContinuous>("EnemyBossLeftRightContinuous"),
        Kind<EnemyBossLeftRightSpiral>("EnemyBossLeftRightSpiral"),
        Kind<EnemyBossCopter>("EnemyBossCopter"),
        Kind<EnemyBossSway>("EnemyBossSway"),
        Kind<EnemyBossCheeky>("EnemyBossCheeky"),
        Kind<EnemyBossSlime>("EnemyBossSlime"),
        Kind<EnemyBossAngry>("EnemyBossAngry"),
        Kind<EnemyBossTargetPlayer>("EnemyBossTargetPlayer"),
        Kind<EnemyBossMissiles>("EnemyBossMissiles"),
        Kind<EnemyBossLazerGrid>("EnemyBossLazerGrid"),
    };
    return kinds;
}

// Returns null for an unknown name; ReadBoss turns that into a content error that lists the known
// kinds.
const KindInfo* FindKind(const std::string& name) {
    for (const KindInfo& k : Kinds())
        if (name == k.name) return &k;
    return nullptr;
}

// Settings of a boss that splits. `iteration` counts the splits, so there is one generation more
// than that: 2 splits give generations 0, 1 and 2, which need two entries in `offsets` and three
// in `barOffsets`.
struct SlimeDef {
    int iteration = 2;
    int finalToDestroy = 4;
    float coinMultiplier = 0.5f;
    float hpMultiplier = 0.6f;
    std::vector<Vec3> offsets;
    std::vector<Vec3> barOffsets;
    std::vector<std::string> spawnerWaves;
    float spawnerDelay = 5.0f;
};

// One boss as plain data, filled by ReadBoss or BuiltInBoss and copied into its template. The
// defaults here apply to optional fields that the content leaves out, and to the built-in boss
// wherever it sets nothing else.
struct BossDef {
    std::string name;
    std::string kind = "EnemyBossLeftRight";
    bool fallback = false;
    int maxHealth = 40000;
    int scoreValue = 500;
    // The upper end is exclusive: 30 and 35 mean 30 to 34 coins. The coins per dodge further down
    // include both ends instead.
    int minCoinDrop = 30, maxCoinDrop = 35;
    Vec3 colliderSize{6, 3, 4};
    Vec3 colliderCenter{0, 1.5f, 0};
    Vec3 healthBarOffset{0, 4, 3};
    float scale = 1.0f;
    bool shouldLoopShoot = false;
    int numberOfGrowAfterDestroyed = 0;
    // Not owned. They point into the library returned by ShotPatterns(), and their order is the
    // controller number that the boss's sequence uses, so an entry listed twice takes up two
    // numbers.
    std::vector<const ShotPattern*> patterns;
    std::vector<std::string> escortWaves;
    std::vector<std::string> destroyedSFX;
    int minCoinWhenHit = 1, maxCoinWhenHit = 3;
    float escortEvery = 5.0f;
    std::vector<Vec3> missileLaunchers;  // EnemyBossMissiles: where each launcher sits
    SlimeDef slime;
    Look look;
};

// The boss's own explosion: a big burst, then half as many again a quarter second later.
struct BlastDef : BurstDef {
    BlastDef() {
        duration = 1.2f;
        burst = 140;
        lifetime = FloatRange(0.6f, 1.3f);
        speed = FloatRange(6.0f, 18.0f);
        size = FloatRange(0.5f, 1.3f);
    }
};

// Indexed by BossType, where 0 is Boss01. After ParseBosses returns, no place is left empty: each
// holds either its content or a built-in boss. `faults` collects what went wrong on the way.
struct BossContent {
    std::array<BossDef, kBossTypeCount> bosses;
    BlastDef blast;
    std::vector<std::string> faults;
};

// Accepts one number for a fixed value or a pair for a range: 0.8 gives a range holding only 0.8,
// while [0.6, 1.3] gives both ends.
FloatRange RangeOf(const ContentNode& n) {
    if (n.json().is_number()) return FloatRange(n.Float());
    if (n.size() != 2) n.Fail("expected a number or [min, max]");
    return FloatRange(n[0].Float(), n[1].Float());
}

std::vector<std::string> Names(const ContentNode& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(list[i].String());
    return out;
}

std::vector<Vec3> Vectors(const ContentNode& list) {
    std::vector<Vec3> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(list[i].ToVec3());
    return out;
}

// `n` is the entry that names the wave and is used only to place the error, so the message points
// at the faulty list item rather than at the whole boss.
void CheckEscort(const ContentNode& n, const std::string& wave, const std::map<std::string, WaveDef>& waves) {
    auto it = waves.find(wave);
    if (it == waves.end()) n.Fail("no wave \"" + wave + "\" in content/waves/waves.json");
    if (it->second.kind == WaveKind::Boss) n.Fail("\"" + wave + "\" is a boss wave; escorts are normal waves");
}

// One boss, checked against the patterns and waves it names and the needs of its kind.
BossDef ReadBoss(const std::string& name, const ContentNode& b, const PatternLibrary& patterns,
                 const std::map<std::string, WaveDef>& waves) {
    b.OnlyKeys({"kind", "maxHealth", "scoreValue", "coinDrop", "collider", "healthBarOffset", "scale",
                "shouldLoopShoot", "numberOfGrowAfterDestroyed", "shotPatterns", "escortWaves", "destroyedSFX",
                "coinWhenHit", "escortEvery", "slime", "missileLaunchers", "model", "emission"});
    BossDef d;
    d.name = name;
    d.kind = b["kind"].String();
    const KindInfo* kind = FindKind(d.kind);
    if (!kind) {
        std::string known;
        for (const KindInfo& k : Kinds()) known += (known.empty() ? "" : ", ") + std::string(k.name);
        // Relies on Fail throwing, because `kind` is null here and is dereferenced further down.
        b["kind"].Fail("unknown boss kind \"" + d.kind + "\" (known: " + known + ")");
    }
    d.maxHealth = b["maxHealth"].IntIn(1, 100000000);
    d.scoreValue = b["scoreValue"].IntIn(0, 100000000);
    if (b.Has("coinDrop")) {
        const ContentNode c = b["coinDrop"];
        if (c.size() != 2) c.Fail("expected [min, max) of the coins dropped");
        d.minCoinDrop = c[0].IntIn(0, 500);
        // The minimum just read is the lower limit, so a reversed pair is refused. The limit is
        // 501 because this end is exclusive: [0, 501) still allows 500 coins.
        d.maxCoinDrop = c[1].IntIn(d.minCoinDrop, 501);
    }
    const ContentNode collider = b["collider"];
    collider.OnlyKeys({"size", "center"});
    d.colliderSize = collider["size"].ToVec3();
    if (collider.Has("center")) d.colliderCenter = collider["center"].ToVec3();
    d.healthBarOffset = b["healthBarOffset"].ToVec3();
    d.scale = b.Has("scale") ? b["scale"].FloatIn(0.1f, 10.0f) : 1.0f;
    d.shouldLoopShoot = b.Has("shouldLoopShoot") && b["shouldLoopShoot"].Bool();
    d.numberOfGrowAfterDestroyed =
        b.Has("numberOfGrowAfterDestroyed") ? b["numberOfGrowAfterDestroyed"].IntIn(0, 10) : 0;
    const ContentNode shots = b["shotPatterns"];
    for (size_t i = 0; i < shots.size(); ++i) {
        const std::string p = shots[i].String();
        const ShotPattern* found = patterns.Find(p);
        if (!found) shots[i].Fail("no pattern \"" + p + "\" in content/patterns.json");
        // The order of the content is kept, since the sequence picks its patterns by number.
        d.patterns.push_back(found);
    }
    if (b.Has("escortWaves")) {
        const ContentNode e = b["escortWaves"];
        for (size_t i = 0; i < e.size(); ++i) {
            d.escortWaves.push_back(e[i].String());
            CheckEscort(e[i], d.escortWaves.back(), waves);
        }
    }
    // The sequence of the kind fires controllers and calls escorts by number: each must exist.
    if (static_cast<int>(d.patterns.size()) < kind->needs.controllers)
        shots.Fail(d.kind + " fires shot controller " + std::to_string(kind->needs.controllers - 1) + " but " +
                   name + " has " + std::to_string(d.patterns.size()) + " shot pattern(s)");
    if (static_cast<int>(d.escortWaves.size()) < kind->needs.escortWaves)
        b.Fail(d.kind + " calls escort wave " + std::to_string(kind->needs.escortWaves - 1) + " but " + name +
               " has " + std::to_string(d.escortWaves.size()) + " escort wave(s)");
    if (b.Has("destroyedSFX")) d.destroyedSFX = Names(b["destroyedSFX"]);
    // Accepted for a boss of any kind, like escortEvery below, but MakeBossPrefab passes these
    // values on only to an EnemyBossCheeky.
    if (b.Has("coinWhenHit")) {
        const ContentNode c = b["coinWhenHit"];
        if (c.size() != 2) c.Fail("expected [min, max] coins per dodge");
        d.minCoinWhenHit = c[0].IntIn(0, 50);
        d.maxCoinWhenHit = c[1].IntIn(d.minCoinWhenHit, 50);
    }
    if (b.Has("escortEvery")) d.escortEvery = b["escortEvery"].FloatIn(0.5f, 120.0f);
    // Launchers are required for this kind and refused for the others, so a misplaced list is
    // reported instead of being silently ignored.
    if (d.kind == "EnemyBossMissiles") {
        d.missileLaunchers = Vectors(b["missileLaunchers"]);
        if (d.missileLaunchers.empty())
            b["missileLaunchers"].Fail("EnemyBossMissiles fires its launchers but " + name + " has none");
    } else if (b.Has("missileLaunchers")) {
        b["missileLaunchers"].Fail("only an EnemyBossMissiles carries launchers");
    }
    if (d.kind == "EnemyBossSlime") {
        const ContentNode sl = b["slime"];
        sl.OnlyKeys({"slimeIteration", "numberOfFinalSlimeNeedToBeDestroyed", "coinDropMultiplicationForEachIteration",
                     "baseHPMultiplicationForEachIteration", "slimeOffset", "healthBarOffsets", "spawnerWaves",
                     "delayBetweenWaves"});
        SlimeDef& s = d.slime;
        s.iteration = sl["slimeIteration"].IntIn(0, 4);
        // The upper limit is the number of slimes in the last generation when each split makes
        // two: 2 splits allow 1 << 2 = 4, and the maximum of 4 splits allows 16. A larger number
        // could never be reached, and the boss could not be beaten.
        s.finalToDestroy = sl["numberOfFinalSlimeNeedToBeDestroyed"].IntIn(1, 1 << s.iteration);
        s.coinMultiplier = sl["coinDropMultiplicationForEachIteration"].FloatIn(0.0f, 2.0f);
        s.hpMultiplier = sl["baseHPMultiplicationForEachIteration"].FloatIn(0.01f, 2.0f);
        s.offsets = Vectors(sl["slimeOffset"]);
        // The last generation does not split, so it needs no offset here, but it still has a
        // health bar; hence the one extra entry asked for below.
        if (static_cast<int>(s.offsets.size()) < s.iteration)
            sl["slimeOffset"].Fail("one offset per generation that splits is needed (" + std::to_string(s.iteration) + ")");
        s.barOffsets = Vectors(sl["healthBarOffsets"]);
        if (static_cast<int>(s.barOffsets.size()) < s.iteration + 1)
            sl["healthBarOffsets"].Fail("one bar offset per generation is needed (" + std::to_string(s.iteration + 1) + ")");
        if (sl.Has("spawnerWaves")) {
            const ContentNode e = sl["spawnerWaves"];
            for (size_t i = 0; i < e.size(); ++i) {
                s.spawnerWaves.push_back(e[i].String());
                CheckEscort(e[i], s.spawnerWaves.back(), waves);
            }
        }
        s.spawnerDelay = sl.Has("delayBetweenWaves") ? sl["delayBetweenWaves"].FloatIn(0.5f, 120.0f) : 5.0f;
    } else if (b.Has("slime")) {
        b["slime"].Fail("only an EnemyBossSlime splits");
    }
    d.look.mesh = ReadModel(b["model"]);
    d.look.material =
        std::make_shared<Material>(Color::White(), b.Has("emission") ? b["emission"].ToColor() : Color::Black());
    return d;
}

// The boss that plays when a boss's content is bad: a plain sweeping tank that fires what
// it can, with a health and look of its own, so the level still has a boss that can die.
BossDef BuiltInBoss(const std::string& name, const PatternLibrary& patterns) {
    BossDef d;
    d.name = name;
    d.fallback = true;
    d.maxHealth = 30000;
    d.colliderSize = Vec3(6, 3, 4.5f);
    d.healthBarOffset = Vec3(0, 4.5f, 3.2f);
    // Takes the first two patterns the library lists, or one if it has only one. There is at least
    // one, because ParsePatterns refuses an empty library.
    for (const auto& [key, p] : patterns.patterns()) {
        d.patterns.push_back(&p);
        if (d.patterns.size() == 2) break;
    }
    d.destroyedSFX = {"explosion_big"};
    MeshBuilder m("Built-in boss");
    const Color body = Color::FromHex(0x9AA5B1), dark = Color::FromHex(0x4A525C), glow = Color::FromHex(0xFF4D4D);
    m.Add(Mesh::Box(Vec3(5.6f, 1.6f, 4.4f)), Vec3(0, 1.3f, 0), body);
    m.Add(Mesh::Box(Vec3(4.0f, 0.8f, 3.0f)), Vec3(0, 2.4f, -0.2f), dark);
    for (float x : {-2.8f, 2.8f}) m.Add(Mesh::Box(Vec3(1.0f, 1.2f, 4.8f)), Vec3(x, 0.6f, 0), dark);
    for (float x : {-0.7f, 0.7f}) m.Add(Mesh::Cylinder(0.3f, 2.8f, 8), Vec3(x, 2.4f, 2.2f), dark, Vec3(90, 0, 0));
    m.Add(Mesh::Sphere(0.5f, 8, 5), Vec3(0, 2.9f, 1.0f), glow);
    d.look.mesh = m.BuildShared();
    d.look.material = std::make_shared<Material>(Color::White());
    return d;
}

// Reads what it can and fills the gaps. With `strict` the first problem leaves as a ContentError;
// without it problems are collected in `faults`. Patterns and waves are taken from the content
// already loaded for the game, so those are what a boss's names are checked against.
std::unique_ptr<BossContent> ParseBosses(const ContentFile& file, bool strict) {
    auto c = std::make_unique<BossContent>();
    const PatternLibrary& patterns = ShotPatterns();
    const auto& waves = WorldContent::Get().waves;
    std::array<bool, kBossTypeCount> read{};
    // In strict mode this also throws from inside the loop below; the outer catch receives that
    // error and calls this again, which throws it out of the function with its text unchanged.
    auto fault = [&](const std::string& what) {
        if (strict) throw ContentError(what);
        c->faults.push_back(what);
    };
    try {
        const ContentNode root = file.Root();
        root.OnlyKeys({"bigExplosion", "bosses"});
        const ContentNode fx = root["bigExplosion"];
        fx.OnlyKeys({"duration", "burst", "lifetime", "speed", "size", "colors"});
        // The explosion is read before the bosses and outside their own try, so an error here ends
        // the reading and leaves every place to the built-in boss. Values read before the error
        // stay; the rest keep the BlastDef defaults.
        c->blast.duration = fx["duration"].FloatIn(0.05f, 10.0f);
        c->blast.burst = fx["burst"].IntIn(0, 2000);
        c->blast.lifetime = RangeOf(fx["lifetime"]);
        c->blast.speed = RangeOf(fx["speed"]);
        c->blast.size = RangeOf(fx["size"]);
        const ContentNode colors = fx["colors"];
        if (colors.size() != 2) colors.Fail("expected two colours");
        c->blast.colors = ColorRange(colors[0].ToColor(), colors[1].ToColor());
        fx.RefuseUnreadFields();
        const ContentNode list = root["bosses"];
        for (const std::string& key : list.Keys()) {
            BossType type;
            if (!ParseBossType(key, type)) {
                fault(list[key].file() + ": bosses." + key + ": not a boss name (Boss01 … Boss23)");
                continue;
            }
            // Each boss has its own try, so one bad entry costs only that boss and the loop goes
            // on to the next key.
            try {
                c->bosses[static_cast<size_t>(type)] = ReadBoss(key, list[key], patterns, waves);
                list[key].RefuseUnreadFields();
                // Set only after the unread-field check has passed. If that check throws, the
                // definition is already stored but still counts as unread, and the loop below
                // overwrites it.
                read[static_cast<size_t>(type)] = true;
            } catch (const ContentError& e) {
                fault(e.what());
            }
        }
    } catch (const ContentError& e) {
        fault(e.what());
    }
    for (int i = 0; i < kBossTypeCount; ++i) {
        char name[8];
        // The names count from 1 and the array from 0: i = 0 gives "Boss01" and i = 22 gives
        // "Boss23", whose six characters and terminator fit the buffer.
        std::snprintf(name, sizeof name, "Boss%02d", i + 1);
        if (read[static_cast<size_t>(i)]) continue;
        if (c->faults.empty() || c->faults.back().find(name) == std::string::npos)
            fault(file.name() + ": bosses." + name + ": missing");
        c->bosses[static_cast<size_t>(i)] = BuiltInBoss(name, patterns);
    }
    return c;
}

// Reads the bosses on the first call and logs each fault once, at that moment; later calls return
// the same object.
BossContent& Bosses() {
    static std::unique_ptr<BossContent> loaded;
    if (!loaded) {
        try {
            loaded = ParseBosses(ContentFile::Load("bosses.json"), false);
        } catch (const ContentError& e) {
            // An unreadable file is treated as an empty one, so the usual gap filling supplies all
            // the bosses. The load error goes to the front of the list, ahead of the faults that
            // follow from it.
            loaded = ParseBosses(ContentFile::FromText("content/bosses.json", "{}"), false);
            loaded->faults.insert(loaded->faults.begin(), e.what());
        }
        for (const std::string& f : loaded->faults)
            Debug::LogError(f + " (that boss is played by the built-in boss)");
    }
    return *loaded;
}

// The explosion's template; its settings are copied in, so it stays valid whatever happens to the
// content.
Prefab BlastTemplate(const BlastDef& fx) {
    return Prefab("BossExplosion", [fx](Scene& s) {
        GameObject* g = s.CreateObject("BossExplosion");
        ParticleSystem* ps = AddBurst(*g, fx, ParticleShapeType::Sphere, 2.0f);
        // The second burst uses integer division: 140 particles are followed by 70, and a burst of
        // 1 has no second one.
        ps->emission.SetBursts({ParticleBurst(0.0f, fx.burst), ParticleBurst(0.25f, fx.burst / 2)});
        // Emission time plus the longest particle life, so the object outlives its last particle.
        // With the defaults that is 1.2 + 1.3 = 2.5 seconds, while the late burst has faded by
        // 0.25 + 1.3 = 1.55.
        g->AddComponent<EffectAutoDestroy>()->lifetime = fx.duration + fx.lifetime.max;
        return g;
    });
}

// The escort templates: the level manager's own (so escorts and level waves share their
// instances), or made here for a scene without one.
std::vector<Prefab> WaveTemplates(const std::vector<std::string>& names, const WaveTemplateTable* shared) {
    // Bosses call escorts by position, so `out` must line up with `names`. A name found nowhere
    // would be skipped and shift the ones after it; CheckEscort has refused such names before they
    // get here.
    std::vector<Prefab> out;
    const auto& waves = WorldContent::Get().waves;
    for (const std::string& n : names) {
        if (shared)
            if (auto it = shared->find(n); it != shared->end()) {
                out.push_back(it->second.prefab);
                continue;
            }
        if (auto it = waves.find(n); it != waves.end()) out.push_back(MakeWaveTemplate(it->second).prefab);
    }
    return out;
}

// The boss template of one BossType, with what a splitting boss needs: the spawner its
// first generation brings, and where its children come from.
Prefab MakeBossPrefab(const BossDef& d, Prefab healthBar, Prefab effect, Prefab blast, Prefab spawner,
                      std::function<Prefab()> childTemplate, const WaveTemplateTable* waves) {
    // Sounds, escorts and weapons are looked up now and captured as finished values. The `waves`
    // table is needed only during this call and is not captured by the builder.
    const std::vector<AudioClipPtr> destroyedSFX = AudioLibrary::Clips(d.destroyedSFX);
    const std::vector<Prefab> escorts = WaveTemplates(d.escortWaves, waves);
    const KindInfo* kind = FindKind(d.kind);
    // The weapons some kinds carry: the charge warning (the charging enemy's, scaled up on
    // the boss), missile launchers, the laser grid.
    const bool charges = d.kind == "EnemyBossAngry" || d.kind == "EnemyBossTargetPlayer";
    // Only the warning is taken from the charging enemy's parts. `charges` goes by kind name,
    // while the builder below goes by class, so a new class derived from EnemyBossCharging must be
    // added to `charges` too, or it receives an empty template.
    const Prefab charge = charges ? MakeKindParts(NormalType::EnemyAngry, EnemyKindDef{}).chargeWarning : Prefab();
    const Prefab launcher = d.missileLaunchers.empty() ? Prefab() : MissileLauncherTemplate();
    const Prefab grid = d.kind == "EnemyBossLazerGrid" ? LaserGridTemplate() : Prefab();
    return Prefab(d.name, [d, kind, healthBar, effect, blast, destroyedSFX, escorts, spawner, childTemplate, charge,
                           launcher, grid](Scene& s) {
        GameObject* g = s.CreateObject(d.name);
        g->SetLayer(CONSTANTS::LAYER_ENEMY_BOSS);
        // The collider sits on the root and the scale is applied to the child model alone. Raising
        // `scale` to 2 doubles the picture but leaves a 6-unit-wide hit box at 6, so the collider
        // in the content has to be given at its final size.
        g->AddComponent<BoxCollider>(d.colliderSize)->SetCenter(d.colliderCenter);
        GameObject* model = s.CreateObject("Model", &g->transform());
        model->transform().SetLocalScale(Vec3(d.scale));
        auto* r = model->AddComponent<MeshRenderer>();
        r->SetMesh(d.look.mesh);
        r->SetSharedMaterial(d.look.material);
        // The null case is only a guard: ReadBoss refuses unknown kinds, and the built-in boss
        // keeps the default one, which is listed.
        EnemyBoss* boss = kind ? kind->add(g) : g->AddComponent<EnemyBossLeftRight>();
        boss->maxHealth = d.maxHealth;
        boss->enemySpeed = 0.0f;
        boss->scoreValue = d.scoreValue;
        boss->minCoinDrop = d.minCoinDrop;
        boss->maxCoinDrop = d.maxCoinDrop;
        boss->healthBarOffset = d.healthBarOffset;
        boss->healthBarTemplate = healthBar;
        boss->destroyedParticle = effect;
        boss->bigExplosion = blast;
        boss->destroyedArraySFX = destroyedSFX;
        boss->shotPatterns = d.patterns;
        boss->shouldLoopShoot = d.shouldLoopShoot;
        boss->numberOfGrowAfterDestroyed = d.numberOfGrowAfterDestroyed;
        boss->enemyWaveTemplates = escorts;
        // The casts from here on give null for other kinds, so each block runs only for the class
        // whose fields it fills.
        if (auto* cheeky = dynamic_cast<EnemyBossCheeky*>(boss)) {
            cheeky->minCoinWhenHit = d.minCoinWhenHit;
            cheeky->maxCoinWhenHit = d.maxCoinWhenHit;
            cheeky->escortEvery = d.escortEvery;
        }
        if (auto* slime = dynamic_cast<EnemyBossSlime*>(boss)) {
            slime->slimeIteration = d.slime.iteration;
            slime->numberOfFinalSlimeNeedToBeDestroyed = d.slime.finalToDestroy;
            slime->coinDropMultiplicationForEachIteration = d.slime.coinMultiplier;
            slime->baseHPMultiplicationForEachIteration = d.slime.hpMultiplier;
            slime->slimeOffset = d.slime.offsets;
            slime->healthBarOffsets = d.slime.barOffsets;
            // One bar template per bar offset keeps the two lists equally long, so an index valid
            // in one is valid in the other.
            slime->healthBarTemplates.assign(d.slime.barOffsets.size(), healthBar);
            slime->enemyBossWaveSpawnerTemplate = spawner;
            // Called when the boss is built, not when its template is made, because the child
            // template has to refer to itself and is not complete until its own creation has
            // returned.
            if (childTemplate) slime->bossSlimeTemplate = childTemplate();
        }
        if (auto* charging = dynamic_cast<EnemyBossCharging*>(boss)) charging->enemyAngryChargeTemplate = charge;
        if (auto* missiles = dynamic_cast<EnemyBossMissiles*>(boss)) {
            for (const Vec3& at : d.missileLaunchers) {
                GameObject* tube = launcher.Build(s);
                if (!tube) continue;
                // Attached to the model, not the root, so launchers follow the boss's scale: with
                // a scale of 1.5, a launcher at (2, 1, 0) sits 3 to the side and 1.5 up from the
                // root.
                tube->transform().SetParent(&model->transform(), false);
                tube->transform().SetLocalPosition(at);
                if (auto* gun = tube->GetComponent<EnemyGunMissile>()) missiles->missileLaunchers.emplace_back(gun);
            }
        }
        if (auto* lazer = dynamic_cast<EnemyBossLazerGrid*>(boss)) lazer->laserGridTemplate = grid;
        // Half a turn about y, so what the model has at +z points towards -z in play. The built-in
        // boss's gun barrels, modelled at z = 2.2, end up at -2.2.
        g->transform().SetLocalEulerAngles(Vec3(0, 180, 0));
        // Built asleep: a boss wakes (controllers made, sequence built, a slime's spawner
        // brought) only when its wave takes it into play, not when its pool is filled.
        g->SetActive(false);
        return g;
    });
}

// Only the slime needs more than one template. For other kinds the spawner is empty and the child
// source is a null function, which MakeBossPrefab tests before calling.
Prefab BossTemplate(const BossDef& d, Prefab healthBar, Prefab effect, Prefab blast, const WaveTemplateTable* waves) {
    if (d.kind != "EnemyBossSlime") return MakeBossPrefab(d, healthBar, effect, blast, Prefab(), nullptr, waves);
    // Stays an empty Prefab when no spawner waves are listed, and is handed to the first
    // generation only, so the later ones do not bring spawners of their own.
    Prefab spawner;
    if (!d.slime.spawnerWaves.empty()) {
        const std::vector<Prefab> spawnerWaves = WaveTemplates(d.slime.spawnerWaves, waves);
        const float delay = d.slime.spawnerDelay;
        spawner = Prefab("EnemyBossSlimeWaveSpawner", [spawnerWaves, delay](Scene& s) {
            GameObject* g = s.CreateObject("EnemyBossSlimeWaveSpawner");
            auto* sp = g->AddComponent<EnemyBossSlimeWaveSpawner>();
            sp->enemyWaveTemplates = spawnerWaves;
            sp->delayBetweenWaves = delay;
            return g;
        });
    }
    // Every later generation is a copy of one child template (no spawner) that makes its own
    // children from itself. The first generation's template owns it; the child only refers
    // back weakly, so the templates do not keep each other alive.
    auto child = std::make_shared<Prefab>();
    std::weak_ptr<Prefab> weak = child;
    *child = MakeBossPrefab(d, healthBar, effect, blast, Prefab(), [weak] {
        // The lock succeeds as long as a copy of the first generation's template still holds the
        // child; after that an empty Prefab is returned instead of a dangling one.
        auto c = weak.lock();
        return c ? *c : Prefab();
    }, waves);
    // This lambda holds the strong reference. With two splits, generation 0 comes from the
    // template returned here, generation 1 from `child`, and generation 2 from `child` again.
    return MakeBossPrefab(d, healthBar, effect, blast, spawner, [child] { return *child; }, waves);
}

}  // namespace

// The reference stays valid for the rest of the program, as do pointers to the patterns in it.
const PatternLibrary& ShotPatterns() {
    return Patterns().library;
}

// Throws ContentError at the first problem. The parsed result is dropped, so the patterns in play
// do not change.
void CheckPatternContent(const ContentFile& patterns) {
    (void)ParsePatterns(patterns);
}

void CheckBuiltInPatternContent() {
    (void)ParsePatterns(ContentFile::FromText("built-in patterns", kBuiltInPatterns));
}

void BuildBulletPatterns(Scene& scene) {
    const PatternContent& c = Patterns();
    auto* pools = scene.CreateObject("EnemyBulletPatterns")->AddComponent<EmitterBulletPools>();
    // Kinds are added in the order ParsePatterns read them, so a kind has the same index here as
    // in the name list the library was read with.
    for (const BulletKindDef& d : c.bullets) pools->kinds.push_back({d.name, BulletTemplate(d), d.pooled});
    BulletEmitter& emitter = BulletEmitter::Get();
    // A little beyond what the camera sees: bullets past it are gone for good.
    emitter.SetBounds(Vec2(-24.0f, -14.0f), Vec2(24.0f, 50.0f));
    // Makes room for all the pooled bullets together: two kinds with 200 and 100 pooled reserve
    // 300. The built-in patterns have a single kind and reserve 200.
    size_t total = 0;
    for (const BulletKindDef& d : c.bullets) total += static_cast<size_t>(d.pooled);
    emitter.Reserve(total);
}

// Forces the first read at a moment the caller chooses, so parsing and its error messages do not
// fall in the middle of building a scene.
void LoadBossContent() {
    (void)Bosses();
}

// Stricter than normal loading: a boss that is absent from the file throws here too, instead of
// being replaced.
void CheckBossContent(const ContentFile& bosses) {
    (void)ParseBosses(bosses, true);
}

// Empty when all the bosses were read from content. Asking loads the bosses if that has not
// happened yet.
const std::vector<std::string>& BossContentFaults() {
    return Bosses().faults;
}

std::string BossKindOf(int bossType) {
    // Numbers outside the boss types give an empty string rather than an error. A replaced boss
    // reports EnemyBossLeftRight, the default kind, so BossIsFallback is needed to tell it from a
    // real one.
    if (bossType < 0 || bossType >= kBossTypeCount) return "";
    return Bosses().bosses[static_cast<size_t>(bossType)].kind;
}

bool BossIsFallback(int bossType) {
    if (bossType < 0 || bossType >= kBossTypeCount) return false;
    return Bosses().bosses[static_cast<size_t>(bossType)].fallback;
}

// Call it after the level manager has filled its wave templates: they are looked up while the boss
// templates are made, and names not found by then get separate templates of their own.
void BuildBossScene(Scene& scene, GameManager& gm, MasterPoolManager& pools) {
    const BossContent& c = Bosses();
    const LevelManager* levels = gm.levelManagerInstance.Get();
    const WaveTemplateTable* waves = levels ? &levels->waveTemplates : nullptr;
    // The health bar, destroyed effect and explosion templates are made once and shared by all the
    // boss pools.
    const Prefab healthBar = EnemyHealthBarTemplate();
    const Prefab effect = EnemyDestroyedEffectTemplate();
    const Prefab blast = BlastTemplate(c.blast);
    for (int k = 0; k < kBossTypeCount; ++k) {
        const BossDef& d = c.bosses[static_cast<size_t>(k)];
        auto* pool = scene.CreateObject("Pool " + d.name, &pools.transform())->AddComponent<BossPoolManager>();
        pool->pooledObjectTemplates = {BossTemplate(d, healthBar, effect, blast, waves)};
        // One sleeping boss is enough to start with, and the pool may grow when more are needed at
        // once.
        pool->pooledAmount = 1;
        pool->willGrow = true;
        pool->addRandomly = false;
        // Stored at the boss type's own number, the same index used in the content array, so both
        // must keep the order of BossType.
        pools.enemyBossTypePool[static_cast<size_t>(k)] = pool;
    }
}
