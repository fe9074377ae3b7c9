/*
 * Turns weapons.json into prefabs and pools for the enemies that shoot, the laser gates, the
 * missile launcher, the laser grid and the bomb explosion. Parse reads the text into a
 * WeaponsContent, checking ranges and cross-references on the way, and Content keeps one parsed
 * copy for the life of the program. The template functions then copy the parts they need into
 * builder lambdas. BuildWeaponsScene puts the shooters and gates into the pools by enemy kind and
 * sets up the bullet boundary, while the launcher, grid and bomb are handed out as bare prefabs
 * through functions of their own.
 */
#include "scene/ContentParts.h"
#include "scene/WeaponsScene.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CONSTANTS.h"
#include "core/MasterPoolManager.h"
#include "core/PoolManager.h"
#include "enemies/BulletEnemy.h"
#include "enemies/BulletEnemyExplode.h"
#include "enemies/BulletEnemyLaserGrid.h"
#include "enemies/BulletEnemyLazer.h"
#include "enemies/EnemyGunMissile.h"
#include "enemies/EnemyMissileTargetController.h"
#include "enemies/EnemyLaserGate.h"
#include "enemies/EffectAutoDestroy.h"
#include "enemies/EffectFireball.h"
#include "enemies/EnemyGunController.h"
#include "enemies/EnemyGunRadarController.h"
#include "enemies/EnemyShoot.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/RenderAudioTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scene/EnemyScene.h"

namespace {

// One kind of shot. ReadBullets overwrites every default here, so a change to these numbers does
// not alter a bullet that comes from a file.
struct BulletDef {
    std::string name;
    int baseDamage = 1000;
    float shootRate = 0.5f;
    float colliderRadius = 0.4f;
    EnemyLook core;
    EnemyLook glow;
    // Applies to the glow alone; BulletTemplate draws the core at alpha 1.
    float glowAlpha = 0.5f;
};

// A gun as a definition, shared by any number of shooters; BuildGun makes a separate gun object
// from it for each enemy built.
struct GunDef {
    std::string name;
    size_t bullet = 0;  // index into bullets
    float shootRate = 6.0f;
    // Goes to the gun's controller. The bullet's own baseDamage is a separate number, set on the
    // bullet template.
    int bulletDamage = 1000;
    bool autoTargetPlayer = false;
    float bulletTravelDuration = 4.0f;
    float bulletTravelDistance = -60.0f;
    float bulletTravelDurationAutoShoot = 2.0f;
    // Zero means no radar object at all, see BuildGun.
    float radarRadius = 0.0f;
    int pooledBullets = 2;
    EnemyLook look;
};

// The enemy fields every weapon-carrying enemy reads, as enemies.json writes them.
struct EnemyBase {
    NormalType type = NormalType::EnemyShoot;
    std::string name;
    int maxHealth = 1000;
    // This default and that of pooledAmount match what ReadEnemyBase leaves in place when the file
    // omits those two fields.
    float enemySpeed = 6.0f;
    int scoreValue = 0;
    float powerUpDropProbability = 0.0f;
    Vec3 healthBarOffset{0, 2, 1.5f};
    float colliderRadius = 1.0f;
    int pooledAmount = 10;
    std::vector<std::string> destroyedSFX;
    EnemyLook look;
};

struct ShooterDef {
    EnemyBase enemy;
    size_t gun = 0;  // index into guns
    // In the enemy's own space, before the template turns it to face the player. A slot of (0, 1,
    // 0.9) therefore ends up 0.9 towards the player.
    Vec3 gunSlot{0, 1, 1};
};

// A burst of sparks and a fireball that swells from fireballSize[0] to [1] and fades.
struct BlastDef : BurstDef {
    // These members belong to BurstDef, so they cannot be given defaults in the class body or
    // named in the constructor's initialiser list; they are assigned here instead.
    BlastDef() {
        duration = 0.7f;
        burst = 40;
        lifetime = FloatRange(0.35f, 0.7f);
        speed = FloatRange(6.0f, 13.0f);
        size = FloatRange(0.35f, 0.8f);
    }
    Color fireball = Color(1, 0.55f, 0.17f, 0.8f);
    Vec2 fireballSize{1, 6};
};

// The damaging sphere of a bomb together with its visible effect. The two have separate lifetimes:
// this one's is read from the file, the effect's is worked out in BlastTemplate.
struct ExplosionDef {
    int explosionDamage = 100;
    float radius = 2.8f;
    float lifetime = 0.3f;
    BlastDef effect;
};

struct BeamDef {
    int baseDamage = 1500;
    float shootRate = 0.5f;
    float height = 1.2f;     // above the ground
    float thickness = 0.3f;  // of the bright core; the collider is as thick as the glow
    Color color = Color(1, 0.9f, 0.9f);
    Color glow = Color(1, 0.2f, 0.25f);
    float glowAlpha = 0.5f;
};

// A gate is one pooled object that owns its posts and its beam. Only the gate has a slot among the
// enemy kinds.
struct GateDef {
    NormalType type = NormalType::EnemyLazerGateLong;
    std::string name;
    float enemySpeed = 5.0f;
    int pooledAmount = 4;
    std::vector<float> posts;  // x of each post, in the gate's space; the beam joins the outermost two
    // One definition for all the posts of the gate. Its pooledAmount stays at the default and has
    // no effect, because posts are built inside the gate and not pooled by themselves.
    EnemyBase post;
    BeamDef beam;
};

struct MissileDef {
    // Copied to two places: the missile's baseDamage and the launcher's bulletDamage.
    int bulletDamage = 1500;
    float shootRate = 0.5f;
    float offsetXForFirstMissilePath = 3.0f;
    float colliderRadius = 0.6f;
    std::string explodeSFX;
    EnemyLook launcher;
    EnemyLook missile;
    ColorRange trail;
    float markerSize = 3.4f;
    float markerHeight = 0.08f;
    Color ring = Color::Red();
    Color fill = Color(1, 0, 0, 0.25f);
    BlastDef explosion;
};

// Parallel bars that lie along z. The bars vector holds the x of each one, and GridTemplate builds
// one child object per entry.
struct GridDef {
    int baseDamage = 1000;
    float shootRate = 0.5f;
    std::vector<float> bars;
    float barWidth = 0.5f;
    float barLength = 60.0f;
    float height = 0.6f;
    // Handed to each bar's controller as written, but the bar's material starts from this colour
    // with its alpha set to 0.
    Color warnColor;
    Color liveColor;
    ColorRange glow;
};

// The inner faces of the four walls that surround the play area. Thickness is added outwards, so
// changing it does not shrink the space inside.
struct DisablerDef {
    float bottomZ = -9.0f;
    float topZ = 75.0f;
    float sideX = 22.0f;
    float thickness = 4.0f;
};

// Everything read from one weapons file. GunDef::bullet and ShooterDef::gun are positions in the
// vectors here, so entries must not be removed or reordered after Parse.
struct WeaponsContent {
    std::vector<BulletDef> bullets;
    std::vector<GunDef> guns;
    std::vector<ShooterDef> shooters;
    std::vector<GateDef> gates;
    MissileDef missiles;
    GridDef laserGrid;
    ExplosionDef bombExplosion;
    DisablerDef disabler;
};

// Keeps the file's order and any repeats; an empty list gives an empty result.
std::vector<std::string> Names(const ContentNode& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(list[i].String());
    return out;
}

// The index of `node`'s name among `defs`, or a failure naming what it may be.
template <class Def>
size_t IndexOf(const ContentNode& node, const std::vector<Def>& defs, const char* what) {
    const std::string name = node.String();
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].name == name) return i;
    // Fail does not come back, which is why no index is returned after it.
    node.Fail(std::string("no ") + what + " named \"" + name + "\"");
}

// Shared by the shooters and the gate posts. The caller passes the name and kind, since those come
// from the key or from the gate and not from the node itself. Callers run OnlyKeys first, because
// the set of allowed fields differs between the two uses.
EnemyBase ReadEnemyBase(const ContentNode& k, const std::string& name, NormalType type) {
    EnemyBase d;
    d.type = type;
    d.name = name;
    d.maxHealth = k["maxHealth"].IntIn(1, 100000000);
    // Optional, unlike most of the fields here; 6 is used when it is absent.
    d.enemySpeed = k.Has("enemySpeed") ? k["enemySpeed"].FloatIn(0.0f, 100.0f) : 6.0f;
    d.scoreValue = k["scoreValue"].IntIn(0, 100000000);
    d.powerUpDropProbability = k["powerUpDropProbability"].FloatIn(0.0f, 1.0f);
    d.healthBarOffset = k["healthBarOffset"].ToVec3();
    d.colliderRadius = k["colliderRadius"].FloatIn(0.05f, 20.0f);
    // A gate post never gets here with this field, because ReadGates leaves it out of the post's
    // allowed keys.
    if (k.Has("pooledAmount")) d.pooledAmount = k["pooledAmount"].IntIn(1, 500);
    d.destroyedSFX = Names(k["destroyedSFX"]);
    d.look = ReadEnemyLook(k["model"]);
    return d;
}

// Appends one BulletDef per key. The position each one gets is what the guns store, so this has to
// run before ReadGuns.
void ReadBullets(const ContentNode& list, WeaponsContent& c) {
    for (const std::string& key : list.Keys()) {
        const ContentNode b = list[key];
        // Refuses a misspelt field by name, where it would otherwise be ignored. A new field must
        // be added both here and to the reads below.
        b.OnlyKeys({"baseDamage", "shootRate", "colliderRadius", "core", "glow", "glowAlpha"});
        BulletDef d;
        d.name = key;
        d.baseDamage = b["baseDamage"].IntIn(0, 100000000);
        d.shootRate = b["shootRate"].FloatIn(0.02f, 60.0f);
        d.colliderRadius = b["colliderRadius"].FloatIn(0.05f, 10.0f);
        d.core = ReadEnemyLook(b["core"]);
        d.glow = ReadEnemyLook(b["glow"]);
        d.glowAlpha = b["glowAlpha"].FloatIn(0.0f, 1.0f);
        c.bullets.push_back(std::move(d));
    }
    // Without a bullet no gun could be read, so the empty list is reported here, at its cause.
    if (c.bullets.empty()) list.Fail("at least one bullet is needed");
}

// Needs c.bullets to be filled already, and fills c.guns for ReadShooters.
void ReadGuns(const ContentNode& list, WeaponsContent& c) {
    for (const std::string& key : list.Keys()) {
        const ContentNode g = list[key];
        g.OnlyKeys({"bullet", "shootRate", "bulletDamage", "autoTargetPlayer", "bulletTravelDuration",
                    "bulletTravelDistance", "bulletTravelDurationAutoShoot", "radarRadius", "pooledBullets", "model"});
        GunDef d;
        d.name = key;
        // The name becomes a position straight away, so a gun that names an unknown bullet fails
        // while loading and BuildWeaponsScene can index without a check.
        d.bullet = IndexOf(g["bullet"], c.bullets, "bullet");
        d.shootRate = g["shootRate"].FloatIn(0.05f, 600.0f);
        d.bulletDamage = g["bulletDamage"].IntIn(0, 100000000);
        d.autoTargetPlayer = g["autoTargetPlayer"].Bool();
        d.bulletTravelDuration = g["bulletTravelDuration"].FloatIn(0.05f, 60.0f);
        // May be negative, as in the built-in guns with -60, while the two durations must be above
        // zero.
        d.bulletTravelDistance = g["bulletTravelDistance"].FloatIn(-1000.0f, 1000.0f);
        d.bulletTravelDurationAutoShoot = g["bulletTravelDurationAutoShoot"].FloatIn(0.05f, 60.0f);
        // Read independently of autoTargetPlayer; neither value is checked against the other.
        d.radarRadius = g["radarRadius"].FloatIn(0.0f, 500.0f);
        d.pooledBullets = g["pooledBullets"].IntIn(0, 100);
        d.look = ReadEnemyLook(g["model"]);
        c.guns.push_back(std::move(d));
    }
    if (c.guns.empty()) list.Fail("at least one gun is needed");
}

// A wave may name any of these kinds; one left out of the file would have no pool and its
// slots would be taken by the wave's first kind.
template <typename Def, typename TypeOf>
void RequireEveryKind(const ContentNode& list, const std::map<std::string, NormalType>& kinds,
                      const std::vector<Def>& defs, TypeOf typeOf) {
    // Checks by kind, not by count. With EnemyShoot present and EnemyShootTarget missing, the
    // first passes and the second fails with its name in the message.
    for (const auto& kind : kinds) {
        const NormalType type = kind.second;
        if (std::none_of(defs.begin(), defs.end(), [&](const Def& d) { return typeOf(d) == type; }))
            list.Fail("no template for " + kind.first + " (every enemy kind needs one)");
    }
}

// Each key is both the enemy kind and the name of its pool and objects. Needs c.guns to be filled
// already.
void ReadShooters(const ContentNode& list, WeaponsContent& c) {
    // Serves twice: as the list of accepted keys in the loop, and as the list of kinds that must
    // all be present at the end. Adding a kind here therefore makes it compulsory in weapons.json
    // and in the built-in text.
    static const std::map<std::string, NormalType> kinds = {{"EnemyShoot", NormalType::EnemyShoot},
                                                            {"EnemyShootTarget", NormalType::EnemyShootTarget}};
    for (const std::string& key : list.Keys()) {
        const ContentNode k = list[key];
        auto it = kinds.find(key);
        // The iterator is used further down, so an unknown key has to stop here.
        if (it == kinds.end()) k.Fail("not a shooting enemy kind (EnemyShoot or EnemyShootTarget)");
        k.OnlyKeys({"maxHealth", "enemySpeed", "scoreValue", "powerUpDropProbability", "healthBarOffset",
                    "colliderRadius", "pooledAmount", "destroyedSFX", "model", "gun", "gunSlot"});
        ShooterDef d;
        d.enemy = ReadEnemyBase(k, key, it->second);
        d.gun = IndexOf(k["gun"], c.guns, "gun");
        d.gunSlot = k["gunSlot"].ToVec3();
        c.shooters.push_back(std::move(d));
    }
    RequireEveryKind(list, kinds, c.shooters, [](const ShooterDef& d) { return d.enemy.type; });
}

// Reads each gate with its nested post and beam. Nothing here refers to bullets or guns, so unlike
// the shooters it does not depend on the other lists.
void ReadGates(const ContentNode& list, WeaponsContent& c) {
    static const std::map<std::string, NormalType> kinds = {
        {"EnemyLazerGateLong", NormalType::EnemyLazerGateLong},
        {"EnemyLazerGateShort", NormalType::EnemyLazerGateShort},
        {"EnemyLazerGateShortRight", NormalType::EnemyLazerGateShortRight}};
    for (const std::string& key : list.Keys()) {
        const ContentNode k = list[key];
        auto it = kinds.find(key);
        if (it == kinds.end())
            k.Fail("not a laser gate kind (EnemyLazerGateLong, EnemyLazerGateShort or EnemyLazerGateShortRight)");
        k.OnlyKeys({"enemySpeed", "pooledAmount", "posts", "post", "beam"});
        GateDef d;
        d.type = it->second;
        d.name = key;
        d.enemySpeed = k["enemySpeed"].FloatIn(0.0f, 100.0f);
        d.pooledAmount = k["pooledAmount"].IntIn(1, 100);
        const ContentNode posts = k["posts"];
        // The posts may come in any order; GateTemplate finds the outermost two itself.
        for (size_t i = 0; i < posts.size(); ++i) d.posts.push_back(posts[i].FloatIn(-50.0f, 50.0f));
        // The beam needs two ends, and GateTemplate reads posts[0] without a check, relying on
        // this.
        if (d.posts.size() < 2) posts.Fail("a gate needs at least two posts");
        const ContentNode post = k["post"];
        post.OnlyKeys({"maxHealth", "enemySpeed", "scoreValue", "powerUpDropProbability", "healthBarOffset",
                       "colliderRadius", "destroyedSFX", "model"});
        // EnemyEmpty because a post is not a kind that a wave can ask for through this file; the
        // name, such as "EnemyLazerGateLong post", only labels the definition.
        d.post = ReadEnemyBase(post, key + " post", NormalType::EnemyEmpty);
        const ContentNode beam = k["beam"];
        beam.OnlyKeys({"baseDamage", "shootRate", "height", "thickness", "color", "glow", "glowAlpha"});
        d.beam.baseDamage = beam["baseDamage"].IntIn(0, 100000000);
        d.beam.shootRate = beam["shootRate"].FloatIn(0.02f, 60.0f);
        d.beam.height = beam["height"].FloatIn(0.0f, 20.0f);
        d.beam.thickness = beam["thickness"].FloatIn(0.02f, 5.0f);
        d.beam.color = beam["color"].ToColor();
        d.beam.glow = beam["glow"].ToColor();
        d.beam.glowAlpha = beam["glowAlpha"].FloatIn(0.0f, 1.0f);
        c.gates.push_back(std::move(d));
    }
    RequireEveryKind(list, kinds, c.gates, [](const GateDef& d) { return d.type; });
}

// Accepts both ways of writing a range: 0.5 gives a range made from that single value, and [0.4,
// 0.8] gives one from 0.4 to 0.8. A list of any other length fails.
FloatRange RangeOf(const ContentNode& n) {
    if (n.json().is_number()) return FloatRange(n.Float());
    if (n.size() != 2) n.Fail("expected a number or [min, max]");
    return FloatRange(n[0].Float(), n[1].Float());
}

// Takes exactly two colours and keeps their order as the two ends of the range.
ColorRange ColorsOf(const ContentNode& n) {
    if (n.size() != 2) n.Fail("expected two colours");
    return ColorRange(n[0].ToColor(), n[1].ToColor());
}

// Used for both the bomb's effect and the missile's explosion, so a change to the accepted fields
// touches both. Colours have no default in BlastDef's constructor and are taken from the file
// here.
BlastDef ReadBlast(const ContentNode& n) {
    n.OnlyKeys({"duration", "burst", "lifetime", "speed", "size", "colors", "fireball", "fireballSize"});
    BlastDef d;
    d.duration = n["duration"].FloatIn(0.05f, 10.0f);
    d.burst = n["burst"].IntIn(0, 1000);
    d.lifetime = RangeOf(n["lifetime"]);
    d.speed = RangeOf(n["speed"]);
    d.size = RangeOf(n["size"]);
    d.colors = ColorsOf(n["colors"]);
    d.fireball = n["fireball"].ToColor();
    const ContentNode size = n["fireballSize"];
    if (size.size() != 2) size.Fail("expected [start, end]");
    // Start comes first and end second. The end may be smaller than the start, which makes the
    // fireball shrink.
    d.fireballSize = Vec2(size[0].FloatIn(0.0f, 100.0f), size[1].FloatIn(0.0f, 100.0f));
    return d;
}

// Fills the definition in place. If a field fails halfway, Parse is left by the exception and the
// partly filled content is destroyed with it.
void ReadMissiles(const ContentNode& n, MissileDef& d) {
    n.OnlyKeys({"bulletDamage", "shootRate", "offsetXForFirstMissilePath", "colliderRadius", "explodeSFX",
                "launcher", "missile", "trail", "marker", "explosion"});
    d.bulletDamage = n["bulletDamage"].IntIn(0, 100000000);
    d.shootRate = n["shootRate"].FloatIn(0.02f, 60.0f);
    d.offsetXForFirstMissilePath = n["offsetXForFirstMissilePath"].FloatIn(-50.0f, 50.0f);
    d.colliderRadius = n["colliderRadius"].FloatIn(0.05f, 10.0f);
    d.explodeSFX = n["explodeSFX"].String();
    d.launcher = ReadEnemyLook(n["launcher"]);
    d.missile = ReadEnemyLook(n["missile"]);
    d.trail = ColorsOf(n["trail"]);
    const ContentNode m = n["marker"];
    m.OnlyKeys({"size", "height", "ring", "fill"});
    // Size is in world units; MarkerTemplate does the conversion to canvas units.
    d.markerSize = m["size"].FloatIn(0.1f, 50.0f);
    d.markerHeight = m["height"].FloatIn(0.0f, 5.0f);
    d.ring = m["ring"].ToColor();
    d.fill = m["fill"].ToColor();
    d.explosion = ReadBlast(n["explosion"]);
}

// Fills the grid definition in place, as ReadMissiles does for the missiles.
void ReadGrid(const ContentNode& n, GridDef& d) {
    n.OnlyKeys({"baseDamage", "shootRate", "bars", "barWidth", "barLength", "height", "warnColor", "liveColor",
                "glow"});
    d.baseDamage = n["baseDamage"].IntIn(0, 100000000);
    d.shootRate = n["shootRate"].FloatIn(0.02f, 60.0f);
    const ContentNode bars = n["bars"];
    for (size_t i = 0; i < bars.size(); ++i) d.bars.push_back(bars[i].FloatIn(-50.0f, 50.0f));
    // An empty list would build a grid object with no colliders and nothing to see.
    if (d.bars.empty()) bars.Fail("a grid needs at least one bar");
    d.barWidth = n["barWidth"].FloatIn(0.05f, 10.0f);
    d.barLength = n["barLength"].FloatIn(1.0f, 500.0f);
    d.height = n["height"].FloatIn(0.0f, 20.0f);
    d.warnColor = n["warnColor"].ToColor();
    d.liveColor = n["liveColor"].ToColor();
    d.glow = ColorsOf(n["glow"]);
}

// The radius and lifetime here belong to the damaging sphere; the nested effect brings its own
// timings and sizes.
void ReadExplosion(const ContentNode& n, ExplosionDef& d) {
    n.OnlyKeys({"explosionDamage", "radius", "lifetime", "effect"});
    d.explosionDamage = n["explosionDamage"].IntIn(0, 100000000);
    d.radius = n["radius"].FloatIn(0.1f, 50.0f);
    d.lifetime = n["lifetime"].FloatIn(0.02f, 10.0f);
    d.effect = ReadBlast(n["effect"]);
}

void ReadDisabler(const ContentNode& n, WeaponsContent& c) {
    n.OnlyKeys({"bottomZ", "topZ", "sideX", "thickness"});
    // The ranges of bottomZ and topZ do not overlap: at most 0 for one and at least 1 for the
    // other. That keeps the depth worked out in BuildDisabler positive.
    c.disabler.bottomZ = n["bottomZ"].FloatIn(-500.0f, 0.0f);
    c.disabler.topZ = n["topZ"].FloatIn(1.0f, 1000.0f);
    c.disabler.sideX = n["sideX"].FloatIn(1.0f, 500.0f);
    c.disabler.thickness = n["thickness"].FloatIn(0.1f, 100.0f);
}

// Builds a whole WeaponsContent or throws; a half-read one never reaches a caller. Both the
// shipped file and the built-in text pass through here and so obey the same rules.
std::unique_ptr<WeaponsContent> Parse(const ContentFile& file) {
    auto c = std::make_unique<WeaponsContent>();
    const ContentNode root = file.Root();
    root.OnlyKeys({"bullets", "guns", "shooters", "laserGates", "missiles", "laserGrid", "bombExplosion",
                   "bulletDisabler"});
    // The first three calls must stay in this order: guns look up bullets by name, and shooters
    // look up guns.
    ReadBullets(root["bullets"], *c);
    ReadGuns(root["guns"], *c);
    ReadShooters(root["shooters"], *c);
    ReadGates(root["laserGates"], *c);
    ReadMissiles(root["missiles"], c->missiles);
    ReadGrid(root["laserGrid"], c->laserGrid);
    ReadExplosion(root["bombExplosion"], c->bombExplosion);
    ReadDisabler(root["bulletDisabler"], *c);
    // Has to come last, after the readers have had their chance to read every field.
    root.RefuseUnreadFields();
    return c;
}

// What plays when the shipped file is damaged: plain shapes with the default timings, so
// the shooting enemies still shoot.
std::unique_ptr<WeaponsContent> BuiltIn() {
    // Goes through the same Parse as the file, so a field that becomes required, or a limit that
    // gets tighter, must be followed here as well. If this text fails to parse there is nothing
    // further to fall back on.
    static const char* const kWeapons = R"({
        "bullets": {
          "orb": {"baseDamage": 1000, "shootRate": 0.5, "colliderRadius": 0.4,
                  "core": [{"shape": "sphere", "scale": [0.55, 0.55, 0.55], "color": "#FFFFFF"}],
                  "glow": [{"shape": "sphere", "scale": [1.1, 1.1, 1.1], "color": "#FF2E4D"}], "glowAlpha": 0.5}},
        "guns": {
          "downward": {"bullet": "orb", "shootRate": 6, "bulletDamage": 1000, "autoTargetPlayer": false,
                       "bulletTravelDuration": 4, "bulletTravelDistance": -60, "bulletTravelDurationAutoShoot": 2,
                       "radarRadius": 0, "pooledBullets": 2,
                       "model": [{"shape": "cylinder", "position": [0, 0, 0.7], "euler": [90, 0, 0], "scale": [0.45, 0.7, 0.45], "color": "#2B2D42"}]},
          "aimed": {"bullet": "orb", "shootRate": 6, "bulletDamage": 1000, "autoTargetPlayer": true,
                    "bulletTravelDuration": 4, "bulletTravelDistance": -60, "bulletTravelDurationAutoShoot": 2,
                    "radarRadius": 60, "pooledBullets": 2,
                    "model": [{"shape": "cylinder", "position": [0, 0, 0.7], "euler": [90, 0, 0], "scale": [0.45, 0.7, 0.45], "color": "#1E1B2E"}]}},
        "shooters": {
          "EnemyShoot": {"maxHealth": 1800, "enemySpeed": 4, "scoreValue": 25, "powerUpDropProbability": 0.08,
                         "healthBarOffset": [0, 2.8, 1.8], "colliderRadius": 1.2, "pooledAmount": 12,
                         "destroyedSFX": ["explosion_big"], "gun": "downward", "gunSlot": [0, 1.0, 0.9],
                         "model": [{"shape": "cylinder", "segments": 6, "position": [0, 0.8, 0], "scale": [2.2, 1.6, 2.2], "color": "#E74C3C"}]},
          "EnemyShootTarget": {"maxHealth": 2200, "enemySpeed": 3.5, "scoreValue": 35, "powerUpDropProbability": 0.1,
                               "healthBarOffset": [0, 3.0, 1.8], "colliderRadius": 1.2, "pooledAmount": 10,
                               "destroyedSFX": ["explosion_big"], "gun": "aimed", "gunSlot": [0, 1.55, 0.2],
                               "model": [{"shape": "box", "position": [0, 0.7, 0], "scale": [1.9, 1.4, 1.9], "color": "#8E44AD"}]}},
        "laserGates": {
          "EnemyLazerGateLong": {"enemySpeed": 5, "pooledAmount": 3, "posts": [-7.5, 7.5],
            "post": {"maxHealth": 2500, "enemySpeed": 0, "scoreValue": 20, "powerUpDropProbability": 0.1,
                     "healthBarOffset": [0, 3.6, 1.4], "colliderRadius": 1.1, "destroyedSFX": ["explosion_big"],
                     "model": [{"shape": "cylinder", "position": [0, 1.2, 0], "scale": [1.0, 2.4, 1.0], "color": "#4A4E69"}]},
            "beam": {"baseDamage": 1500, "shootRate": 0.5, "height": 1.4, "thickness": 0.3,
                     "color": "#FFF0F0", "glow": "#FF2244", "glowAlpha": 0.45}},
          "EnemyLazerGateShort": {"enemySpeed": 5, "pooledAmount": 3, "posts": [-4.6, 2.6],
            "post": {"maxHealth": 2000, "enemySpeed": 0, "scoreValue": 15, "powerUpDropProbability": 0.08,
                     "healthBarOffset": [0, 3.6, 1.4], "colliderRadius": 1.1, "destroyedSFX": ["explosion_big"],
                     "model": [{"shape": "cylinder", "position": [0, 1.2, 0], "scale": [1.0, 2.4, 1.0], "color": "#4A4E69"}]},
            "beam": {"baseDamage": 1500, "shootRate": 0.5, "height": 1.4, "thickness": 0.3,
                     "color": "#F0FFFF", "glow": "#22D3FF", "glowAlpha": 0.45}},
          "EnemyLazerGateShortRight": {"enemySpeed": 5, "pooledAmount": 3, "posts": [-2.6, 4.6],
            "post": {"maxHealth": 2000, "enemySpeed": 0, "scoreValue": 15, "powerUpDropProbability": 0.08,
                     "healthBarOffset": [0, 3.6, 1.4], "colliderRadius": 1.1, "destroyedSFX": ["explosion_big"],
                     "model": [{"shape": "cylinder", "position": [0, 1.2, 0], "scale": [1.0, 2.4, 1.0], "color": "#4A4E69"}]},
            "beam": {"baseDamage": 1500, "shootRate": 0.5, "height": 1.4, "thickness": 0.3,
                     "color": "#FFFFF0", "glow": "#FFC21F", "glowAlpha": 0.45}}},
        "missiles": {"bulletDamage": 1500, "shootRate": 0.5, "offsetXForFirstMissilePath": 3, "colliderRadius": 0.6,
                     "explodeSFX": "explosion_big",
                     "launcher": [{"shape": "cylinder", "euler": [-60, 0, 0], "scale": [0.9, 1.4, 0.9], "color": "#4A4E69"}],
                     "missile": [{"shape": "capsule", "euler": [90, 0, 0], "scale": [0.55, 0.45, 0.55], "color": "#ECEFF4"}],
                     "trail": ["#FFD166", "#8D99AE"],
                     "marker": {"size": 3.4, "height": 0.08, "ring": "#FF2E2E", "fill": "#FF2E2E40"},
                     "explosion": {"duration": 0.8, "burst": 48, "lifetime": [0.4, 0.8], "speed": [7, 15],
                                   "size": [0.4, 0.9], "colors": ["#FFE27A", "#FF3D1F"],
                                   "fireball": "#FF7A1FCC", "fireballSize": [1.0, 7.0]}},
        "laserGrid": {"baseDamage": 1000, "shootRate": 0.5, "bars": [-7.5, -4.5, -1.5, 1.5, 4.5, 7.5],
                      "barWidth": 0.5, "barLength": 60, "height": 0.6,
                      "warnColor": "#FF9F1C", "liveColor": "#FF2E63", "glow": ["#FFFFFF", "#FF6B9A"]},
        "bombExplosion": {"explosionDamage": 2000, "radius": 2.8, "lifetime": 0.3,
                          "effect": {"duration": 0.7, "burst": 40, "lifetime": [0.35, 0.7], "speed": [6, 13],
                                     "size": [0.35, 0.8], "colors": ["#FFE27A", "#FF5A1F"],
                                     "fireball": "#FF8A2BCC", "fireballSize": [1.0, 6.0]}},
        "bulletDisabler": {"bottomZ": -9, "topZ": 75, "sideX": 22, "thickness": 4}})";
    return Parse(ContentFile::FromText("built-in weapons", kWeapons));
}

// Parses on the first call and returns the same object afterwards, so the reference stays valid
// until the program ends. The file is not read again, even after a fallback.
const WeaponsContent& Content() {
    static std::unique_ptr<WeaponsContent> loaded;
    if (!loaded) {
        try {
            // The pointer is set only after Parse succeeds, so a failure leaves it null for the
            // fallback to fill.
            loaded = Parse(ContentFile::Load("weapons.json"));
        } catch (const ContentError& e) {
            // The error is logged once, because the built-in content is then kept like any other.
            // Only ContentError is handled; other exceptions go on to the caller.
            Debug::LogError(std::string(e.what()) + " (playing the built-in enemy weapons instead)");
            loaded = BuiltIn();
        }
    }
    return *loaded;
}

// Draws a look with the material it already has. That material is shared between everything built
// from the look, so it must not be altered through the renderer; AddGlowLook clones it for that
// reason.
GameObject* AddLook(Scene& s, GameObject* parent, const char* name, const EnemyLook& look) {
    GameObject* model = s.CreateObject(name, &parent->transform());
    auto* r = model->AddComponent<MeshRenderer>();
    r->SetMesh(look.mesh);
    r->SetSharedMaterial(look.material);
    return model;
}

// A glowing look: unlit, and see-through when `alpha` is below 1. Shadows off (a glow casts none).
void AddGlowLook(Scene& s, GameObject* parent, const char* name, const EnemyLook& look, float alpha) {
    GameObject* model = s.CreateObject(name, &parent->transform());
    auto* r = model->AddComponent<MeshRenderer>();
    r->SetMesh(look.mesh);
    // The clone keeps the changes below away from other users of the look. The material must not
    // be null here.
    auto m = look.material->Clone();
    m->lit = false;
    m->castShadows = false;
    m->color.a = alpha;
    r->SetSharedMaterial(std::move(m));
    r->castShadows = false;
}

// The definition is copied into the lambda, so the prefab can be built long after this function
// has returned. The other templates below capture by value for the same reason.
Prefab BulletTemplate(const BulletDef& d) {
    return Prefab("EnemyBullet " + d.name, [d](Scene& s) {
        GameObject* g = s.CreateObject("EnemyBullet " + d.name);
        g->SetLayer(CONSTANTS::LAYER_ENEMY_BULLET);
        g->AddComponent<SphereCollider>(d.colliderRadius);
        // Both parts are unlit and cast no shadow; they differ in mesh, colour and alpha. The
        // collider sits on the parent and does not follow the size of either.
        AddGlowLook(s, g, "Core", d.core, 1.0f);
        AddGlowLook(s, g, "Glow", d.glow, d.glowAlpha);
        auto* b = g->AddComponent<BulletEnemy>();
        b->baseDamage = d.baseDamage;
        b->shootRate = d.shootRate;
        return g;
    });
}

// The gun and, when it aims, its radar.
GameObject* BuildGun(Scene& s, const GunDef& d, const Prefab& bullet) {
    // Builds the gun without a parent. ShooterTemplate attaches it to the enemy afterwards.
    GameObject* g = s.CreateObject("EnemyGun " + d.name);
    AddLook(s, g, "Turret", d.look);
    auto* gun = g->AddComponent<EnemyGunController>();
    gun->bulletTemplate = bullet;
    gun->shootRate = d.shootRate;
    gun->bulletDamage = d.bulletDamage;
    gun->autoTargetPlayer = d.autoTargetPlayer;
    gun->bulletTravelDuration = d.bulletTravelDuration;
    gun->bulletTravelDistance = d.bulletTravelDistance;
    gun->bulletTravelDurationAutoShoot = d.bulletTravelDurationAutoShoot;
    gun->pooledAmount = d.pooledBullets;
    // The radius alone decides. Of the built-in guns, "downward" has 0 and gets no radar, while
    // "aimed" has 60 and does.
    if (d.radarRadius > 0.0f) {
        GameObject* radar = s.CreateObject("Radar", &g->transform());
        // A layer of its own, which BuildWeaponsScene allows to meet the player's layer. Without
        // that call the radar has no explicit pairing with the player.
        radar->SetLayer(EnemyGunRadarController::kLayer);
        radar->AddComponent<SphereCollider>(d.radarRadius);
        // The radar and the gun are in the same hierarchy, so this plain pointer lives as long as
        // the gun does.
        radar->AddComponent<EnemyGunRadarController>()->enemyGunInstance = gun;
    }
    return g;
}

// Copies the values that shooters and gate posts have in common. Collider, look and pool size are
// not part of the Enemy component, so each template deals with them itself.
void FillEnemy(Enemy& e, const EnemyBase& d, const Prefab& healthBar, const Prefab& effect,
               const std::vector<AudioClipPtr>& destroyedSFX) {
    e.maxHealth = d.maxHealth;
    e.enemySpeed = d.enemySpeed;
    e.scoreValue = d.scoreValue;
    e.powerUpDropProbability = d.powerUpDropProbability;
    e.healthBarOffset = d.healthBarOffset;
    e.healthBarTemplate = healthBar;
    e.destroyedParticle = effect;
    e.destroyedArraySFX = destroyedSFX;
}

Prefab ShooterTemplate(const ShooterDef& d, const GunDef& gunDef, const Prefab& bullet, const Prefab& healthBar,
                       const Prefab& effect) {
    // Looked up once, when the template is made, and then captured, so building an enemy does not
    // search the library again.
    const std::vector<AudioClipPtr> destroyedSFX = AudioLibrary::Clips(d.enemy.destroyedSFX);
    return Prefab(d.enemy.name, [d, gunDef, bullet, healthBar, effect, destroyedSFX](Scene& s) {
        GameObject* g = s.CreateObject(d.enemy.name);
        g->SetLayer(CONSTANTS::LAYER_ENEMY);
        // Centred 1 unit up, because the enemy's origin is at its feet and not in its middle.
        g->AddComponent<SphereCollider>(d.enemy.colliderRadius)->SetCenter(Vec3(0, 1, 0));
        AddLook(s, g, "Model", d.enemy.look);
        // An empty object that marks a position. Being a child of the enemy, it turns and moves
        // with it.
        GameObject* slot = s.CreateObject("GunSlot", &g->transform());
        slot->transform().SetLocalPosition(d.gunSlot);
        // The gun is part of the template, so a pooled enemy makes nothing when it starts.
        GameObject* gun = BuildGun(s, gunDef, bullet);
        // The gun hangs from the enemy itself and not from GunSlot. EnemyShoot is given both, the
        // gun's controller and the slot's transform, a few lines below.
        gun->transform().SetParent(&g->transform(), false);
        auto* e = g->AddComponent<EnemyShoot>();
        FillEnemy(*e, d.enemy, healthBar, effect, destroyedSFX);
        e->enemyGunInstance = gun->GetComponent<EnemyGunController>();
        e->enemyGunSlot = &slot->transform();
        // Enemies face the player (down the screen).
        g->transform().SetLocalEulerAngles(Vec3(0, 180, 0));
        return g;
    });
}

// Makes a one-shot effect: a burst of particles on the root and a fireball as its child. The name
// is a parameter because the bomb and the missile each make their own.
Prefab BlastTemplate(const std::string& name, const BlastDef& fx) {
    return Prefab(name, [name, fx](Scene& s) {
        GameObject* g = s.CreateObject(name);
        AddBurst(*g, fx, ParticleShapeType::Hemisphere, 0.6f);

        GameObject* ball = s.CreateObject("Fireball", &g->transform());
        ball->transform().SetLocalPosition(Vec3(0, 0.5f, 0));
        // Starts at the same size that EffectFireball is told to swell from, so the first frame
        // shows no jump.
        ball->transform().SetLocalScale(Vec3(fx.fireballSize.x));
        auto* r = ball->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::SharedSphere());
        // A new material for each fireball built, so fading one does not fade the others.
        auto m = std::make_shared<Material>(fx.fireball, fx.fireball);
        m->lit = false;
        m->castShadows = false;
        r->SetMaterial(std::move(m));
        r->castShadows = false;
        // The fireball swells and fades over the first half of the burst, each time shown.
        auto* swell = ball->AddComponent<EffectFireball>();
        swell->fromSize = fx.fireballSize.x;
        swell->toSize = fx.fireballSize.y;
        // For the built-in bomb effect this is 0.35 of the 0.7 seconds; for the missile's it is
        // 0.4 of 0.8.
        swell->duration = fx.duration * 0.5f;

        // Long enough for a spark born at the very end of the burst to live out its longest life.
        // The built-in bomb effect gets 0.7 + 0.7 = 1.4 seconds, and the missile's 0.8 + 0.8 =
        // 1.6.
        g->AddComponent<EffectAutoDestroy>()->lifetime = fx.duration + fx.lifetime.max;
        return g;
    });
}

Prefab ExplosionTemplate(const ExplosionDef& d) {
    // Made outside the lambda, so all explosions from this prefab share one effect prefab.
    const Prefab effect = BlastTemplate("BombExplosionEffect", d.effect);
    return Prefab("BombExplosion", [d, effect](Scene& s) {
        GameObject* g = s.CreateObject("BombExplosion");
        // LAYER_BULLETS, not the LAYER_ENEMY_BULLET used for the shots, beams and missiles in
        // these templates. The layer settles what the blast can touch, so the two must not be
        // swapped.
        g->SetLayer(CONSTANTS::LAYER_BULLETS);
        g->AddComponent<SphereCollider>(d.radius)->SetCenter(Vec3(0, 1, 0));
        auto* e = g->AddComponent<BulletEnemyExplode>();
        e->explosionDamage = d.explosionDamage;
        e->lifetime = d.lifetime;
        e->explosionEffect = effect;
        return g;
    });
}

// The beam between the outermost posts: a bright core inside a flickering glow, with
// sparks along it; the collider is the glow's size.
GameObject* BuildBeam(Scene& s, GameObject* gate, const BeamDef& d, float fromX, float toX) {
    // Expects fromX to be the smaller of the two, which GateTemplate ensures; the length is used
    // for the collider, the bars and the sparks.
    const float length = toX - fromX;
    // Three times the core, so the built-in thickness of 0.3 gives a glow and a collider 0.9
    // across. Making the core thicker also makes the beam easier to hit.
    const float glowSize = d.thickness * 3.0f;
    GameObject* g = s.CreateObject("Beam", &gate->transform());
    g->SetLayer(CONSTANTS::LAYER_ENEMY_BULLET);
    // Halfway between the posts. For posts at -4.6 and 2.6 the beam is 7.2 long and centred at x =
    // -1.
    g->transform().SetLocalPosition(Vec3(0.5f * (fromX + toX), d.height, 0));
    g->AddComponent<BoxCollider>(Vec3(length, glowSize, glowSize));
    auto* beam = g->AddComponent<BulletEnemyLazer>();
    beam->baseDamage = d.baseDamage;
    beam->shootRate = d.shootRate;

    auto addBar = [&](const char* name, float size, const Color& color, bool glow) {
        GameObject* bar = s.CreateObject(name, &g->transform());
        // The scale goes on the bar and not on the beam object, which would otherwise stretch the
        // collider and the sparks too.
        bar->transform().SetLocalScale(Vec3(length, size, size));
        auto* r = bar->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::SharedBox());
        // Each bar gets a material of its own. The glow's is faded without end below, and sharing
        // it would make the core flicker as well.
        auto m = std::make_shared<Material>(color, glow ? color : Color::Black());
        m->lit = false;
        m->castShadows = false;
        r->SetMaterial(std::move(m));
        r->castShadows = false;
        return r;
    };
    addBar("Core", d.thickness, d.color, false);
    MeshRenderer* glow = addBar("Glow", glowSize, Color(d.glow.r, d.glow.g, d.glow.b, d.glowAlpha), true);
    // Swings between the full alpha and 45 percent of it, 0.18 seconds each way, for ever. With an
    // alpha of 0.45 the low point is about 0.2.
    Tweens::MaterialFade(*glow, d.glowAlpha * 0.45f, 0.18f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

    GameObject* sparks = s.CreateObject("Sparks", &g->transform());
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->main.duration = 1.0f;
    ps->main.loop = true;
    ps->main.startLifetime = FloatRange(0.2f, 0.45f);
    ps->main.startSpeed = FloatRange(0.5f, 2.0f);
    ps->main.startSize = FloatRange(0.15f, 0.35f);
    ps->main.startColor = ColorRange(d.color, d.glow);
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    // Scales with the length so that long and short beams look equally dense: 45 sparks a second
    // for a beam of 15 units, 21.6 for one of 7.2.
    ps->emission.rateOverTime = FloatRange(length * 3.0f);
    ps->shape.shapeType = ParticleShapeType::Box;
    ps->shape.boxSize = Vec3(length, 0.1f, 0.1f);
    ps->overLifetime.fadeOut = true;
    ps->renderer.additive = true;
    return g;
}

// Builds the posts first, finding the outer two on the way, and then the beam between them. Posts
// and beam are children of the gate, so moving the gate carries them all along.
Prefab GateTemplate(const GateDef& d, const Prefab& healthBar, const Prefab& effect) {
    const std::vector<AudioClipPtr> destroyedSFX = AudioLibrary::Clips(d.post.destroyedSFX);
    return Prefab(d.name, [d, healthBar, effect, destroyedSFX](Scene& s) {
        GameObject* g = s.CreateObject(d.name);
        // Starting from the first post, not from zero, keeps the result right when all the posts
        // are on one side of the gate's centre.
        float lo = d.posts[0], hi = d.posts[0];
        for (size_t i = 0; i < d.posts.size(); ++i) {
            const float x = d.posts[i];
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            GameObject* p = s.CreateObject("Post " + std::to_string(i), &g->transform());
            // The posts are in the enemy layer and the beam in the enemy bullet layer, so they are
            // told apart although they belong to one gate.
            p->SetLayer(CONSTANTS::LAYER_ENEMY);
            p->transform().SetLocalPosition(Vec3(x, 0, 0));
            p->AddComponent<SphereCollider>(d.post.colliderRadius)->SetCenter(Vec3(0, 1.2f, 0));
            AddLook(s, p, "Model", d.post.look);
            auto* post = p->AddComponent<EnemyLaserGateChildren>();
            FillEnemy(*post, d.post, healthBar, effect, destroyedSFX);
        }
        BuildBeam(s, g, d.beam, lo, hi);
        auto* gate = g->AddComponent<EnemyLaserGate>();
        // The speed of the gate as a whole. The posts have an enemySpeed of their own, which is 0
        // in the built-in gates, so that they do not drift away from the beam.
        gate->enemySpeed = d.enemySpeed;
        gate->shouldBlinkWhenShot = false;
        return g;
    });
}

// A ring with a filled disc inside it, drawn on a canvas that lies flat and is sized in world
// units.
Prefab MarkerTemplate(const MissileDef& d) {
    return Prefab("MissileTarget", [d](Scene& s) {
        // A flat canvas on the ground; 100 canvas units make one world unit.
        GameObject* root = s.CreateObject("MissileTarget");
        auto* canvas = root->AddComponent<Canvas>();
        canvas->renderMode = CanvasRenderMode::WorldSpace;
        // Multiplied by 100 here and by 0.01 in the scale below, so the marker ends up at
        // markerSize: 3.4 becomes 340 canvas units and then 3.4 world units again.
        canvas->rectTransform().SetSizeDelta(Vec2(d.markerSize * 100.0f));
        root->transform().SetLocalScale(Vec3(0.01f));
        root->transform().SetLocalEulerAngles(Vec3(90, 0, 0));
        // Lifted a little, as a canvas in exactly the same plane as the ground would flicker
        // against it.
        root->transform().SetLocalPosition(Vec3(0, d.markerHeight, 0));
        GameObject* ringObject = s.CreateObject("Ring", &root->transform());
        ringObject->AddComponent<RectTransform>()->Stretch();
        auto* ring = ringObject->AddComponent<Image>();
        ring->shape = UiShape::Ring;
        ring->color = d.ring;
        ring->raycastTarget = false;
        // A child of the ring, not of the canvas, so whatever moves or scales the ring takes the
        // disc with it.
        GameObject* fillObject = s.CreateObject("Fill", &ringObject->transform());
        fillObject->AddComponent<RectTransform>()->Stretch();
        auto* fill = fillObject->AddComponent<Image>();
        fill->shape = UiShape::Circle;
        fill->color = d.fill;
        fill->raycastTarget = false;
        auto* marker = root->AddComponent<EnemyMissileTargetController>();
        // The controller is given the ring alone; it reaches the disc only through the ring.
        marker->radarImage = ring;
        return root;
    });
}

// A missile carries the same BulletEnemy component as an ordinary shot, with a solid model and a
// smoke trail added.
Prefab MissileTemplate(const MissileDef& d) {
    return Prefab("Missile", [d](Scene& s) {
        GameObject* g = s.CreateObject("Missile");
        g->SetLayer(CONSTANTS::LAYER_ENEMY_BULLET);
        g->AddComponent<SphereCollider>(d.colliderRadius);
        AddLook(s, g, "Model", d.missile);
        GameObject* smoke = s.CreateObject("Smoke", &g->transform());
        // Behind the missile's centre, since its nose points along positive z.
        smoke->transform().SetLocalPosition(Vec3(0, 0, -0.7f));
        auto* ps = smoke->AddComponent<ParticleSystem>();
        ps->main.duration = 1.0f;
        ps->main.loop = true;
        ps->main.startLifetime = FloatRange(0.35f, 0.7f);
        ps->main.startSpeed = FloatRange(0.2f, 1.0f);
        ps->main.startSize = FloatRange(0.4f, 0.8f);
        ps->main.startColor = d.trail;
        // In world space the puffs stay where they were released and form a trail; in local space
        // they would travel along with the missile.
        ps->main.simulationSpace = ParticleSimulationSpace::World;
        // At 40 puffs a second that live up to 0.7 seconds, about 28 at most are alive per
        // missile.
        ps->emission.rateOverTime = FloatRange(40.0f);
        ps->shape.shapeType = ParticleShapeType::Sphere;
        ps->shape.radius = 0.15f;
        ps->overLifetime.fadeOut = true;
        ps->overLifetime.endSizeMultiplier = 2.0f;
        auto* b = g->AddComponent<BulletEnemy>();
        b->baseDamage = d.bulletDamage;
        b->shootRate = d.shootRate;
        return g;
    });
}

// Makes the missile, marker and explosion prefabs and finds the sound once, then captures them, so
// each launcher built from this prefab uses the same four.
Prefab LauncherTemplate(const MissileDef& d) {
    const Prefab missile = MissileTemplate(d);
    const Prefab marker = MarkerTemplate(d);
    const Prefab blast = BlastTemplate("MissileExplosion", d.explosion);
    const AudioClipPtr sfx = AudioLibrary::Clip(d.explodeSFX);
    return Prefab("MissileLauncher", [d, missile, marker, blast, sfx](Scene& s) {
        GameObject* g = s.CreateObject("MissileLauncher");
        AddLook(s, g, "Tube", d.launcher);
        auto* gun = g->AddComponent<EnemyGunMissile>();
        gun->bulletTemplate = missile;
        gun->missileTargetTemplate = marker;
        gun->bulletDamage = d.bulletDamage;
        gun->missileExplosionTemplate = blast;
        gun->offsetXForFirstMissilePath = d.offsetXForFirstMissilePath;
        gun->explodeSFX = sfx;
        return g;
    });
}

// Each bar is a complete unit with a collider, a mesh, sparks and a controller that points to all
// three. The parent object holds only the grid's own component.
Prefab GridTemplate(const GridDef& d) {
    return Prefab("LaserGrid", [d](Scene& s) {
        GameObject* g = s.CreateObject("LaserGrid");
        for (size_t i = 0; i < d.bars.size(); ++i) {
            GameObject* bar = s.CreateObject("Bar " + std::to_string(i), &g->transform());
            bar->SetLayer(CONSTANTS::LAYER_ENEMY_BULLET);
            bar->transform().SetLocalPosition(Vec3(d.bars[i], d.height, 0));
            // Centred on z = 0, so a bar of length 60 reaches from -30 to 30. The collider is 1.5
            // high although the visible bar is only 0.2, so the hit area is much taller than what
            // is drawn.
            bar->AddComponent<BoxCollider>(Vec3(d.barWidth, 1.5f, d.barLength));
            // The mesh sits on a child because it is sized by scaling. Scaling the bar itself
            // would also stretch its collider and its sparks.
            GameObject* look = s.CreateObject("Look", &bar->transform());
            look->transform().SetLocalScale(Vec3(d.barWidth, 0.2f, d.barLength));
            auto* r = look->AddComponent<MeshRenderer>();
            r->SetMesh(Mesh::SharedBox());
            // Alpha 0, so a new bar cannot be seen until its material is changed. The material is
            // made per bar, so each one can be coloured separately.
            auto m = std::make_shared<Material>(Color(d.warnColor.r, d.warnColor.g, d.warnColor.b, 0.0f));
            m->lit = false;
            m->castShadows = false;
            r->SetMaterial(std::move(m));
            r->castShadows = false;
            GameObject* sparks = s.CreateObject("Glow", &bar->transform());
            auto* ps = sparks->AddComponent<ParticleSystem>();
            ps->main.duration = 1.0f;
            ps->main.loop = true;
            // The sparks stay off when the bar is created; they have to be started through the
            // glow pointer below.
            ps->main.playOnAwake = false;
            ps->main.startLifetime = FloatRange(0.2f, 0.5f);
            ps->main.startSpeed = FloatRange(0.5f, 2.5f);
            ps->main.startSize = FloatRange(0.2f, 0.45f);
            ps->main.startColor = d.glow;
            ps->main.simulationSpace = ParticleSimulationSpace::World;
            // In proportion to the length: 60 units give 90 sparks a second for each bar, so 540
            // for the six built-in bars together. Longer or additional bars cost accordingly.
            ps->emission.rateOverTime = FloatRange(d.barLength * 1.5f);
            ps->shape.shapeType = ParticleShapeType::Box;
            ps->shape.boxSize = Vec3(d.barWidth, 0.1f, d.barLength);
            ps->overLifetime.fadeOut = true;
            ps->renderer.additive = true;
            auto* child = bar->AddComponent<BulletEnemyLaserGridChildren>();
            child->glow = ps;
            child->gridMesh = r;
            // Finds the box added to this same object above, so the collider has to be added
            // before this line.
            child->gridCollider = bar->GetComponent<Collider>();
            child->warnColor = d.warnColor;
            child->liveColor = d.liveColor;
            // Both the bars and the grid component receive the damage and the rate from the same
            // definition.
            child->baseDamage = d.baseDamage;
            child->shootRate = d.shootRate;
        }
        auto* grid = g->AddComponent<BulletEnemyLaserGrid>();
        grid->baseDamage = d.baseDamage;
        grid->shootRate = d.shootRate;
        return g;
    });
}

// Makes a pool with a single template under the given parent. The component is an
// EnemyPoolManager, returned as its base type because that is what the caller stores.
PoolManager* MakePool(Scene& scene, Transform* parent, const std::string& name, Prefab templ, int amount) {
    auto* pool = scene.CreateObject("Pool " + name, parent)->AddComponent<EnemyPoolManager>();
    pool->pooledObjectTemplates = {std::move(templ)};
    pool->pooledAmount = amount;
    // Growth is switched on, so the amount is meant as a starting size and not as a limit.
    pool->willGrow = true;
    pool->addRandomly = false;
    return pool;
}

// Builds four walls around the play area in their own layer. They are fixed scene objects, neither
// pooled nor made from a prefab.
void BuildDisabler(Scene& scene, const DisablerDef& d) {
    const float t = d.thickness;
    // The extra 2t on width and depth makes the walls overlap at the corners, leaving no gap. The
    // built-in values give 2 * 22 + 2 * 4 = 52 wide and 75 + 9 + 8 = 92 deep, centred at z = 33.
    const float width = 2.0f * d.sideX + 2.0f * t;
    const float depth = d.topZ - d.bottomZ + 2.0f * t;
    const float midZ = 0.5f * (d.topZ + d.bottomZ);
    struct Edge {
        const char* name;
        Vec3 at;
        Vec3 size;
    };
    // Each wall is pushed out by half its thickness, so its inner face lies exactly on the
    // configured edge. The built-in bottom wall is centred at z = -11 and covers -13 to -9. With a
    // height of 40 around y = 0, the walls reach 20 up and 20 down.
    const Edge edges[] = {{"Bottom", Vec3(0, 0, d.bottomZ - 0.5f * t), Vec3(width, 40, t)},
                          {"Top", Vec3(0, 0, d.topZ + 0.5f * t), Vec3(width, 40, t)},
                          {"Left", Vec3(-d.sideX - 0.5f * t, 0, midZ), Vec3(t, 40, depth)},
                          {"Right", Vec3(d.sideX + 0.5f * t, 0, midZ), Vec3(t, 40, depth)}};
    GameObject* root = scene.CreateObject("EnemyBulletDisabler");
    for (const Edge& e : edges) {
        GameObject* g = scene.CreateObject(e.name, &root->transform());
        g->SetLayer(CONSTANTS::LAYER_ENEMY_BULLET_DISABLER);
        g->transform().SetPosition(e.at);
        g->AddComponent<BoxCollider>(e.size);
    }
}

}  // namespace

// Loads the content if that has not happened yet. Every call makes a new prefab, so a caller that
// needs it more than once should keep the result. The same holds for the next two functions.
Prefab MissileLauncherTemplate() {
    return LauncherTemplate(Content().missiles);
}

// The grid is not in a pool of this scene; the caller decides when to build it and who owns it.
Prefab LaserGridTemplate() {
    return GridTemplate(Content().laserGrid);
}

// Returns the damaging sphere, which carries its visible effect along as a nested prefab.
Prefab BombExplosionTemplate() {
    return ExplosionTemplate(Content().bombExplosion);
}

// Does the reading ahead of time, so that neither the delay nor a logged error falls in the middle
// of play.
void LoadWeaponsContent() {
    (void)Content();
}

// Parses the given file and throws the result away. Errors go to the caller as exceptions with no
// fallback, and the content already in use by Content is left alone.
void CheckWeaponsContent(const ContentFile& weapons) {
    (void)Parse(weapons);
}

// The built-in text is otherwise parsed only after the shipped file has failed, so an error in it
// could stay hidden until then. This lets a check find it earlier.
void CheckBuiltInWeaponsContent() {
    (void)BuiltIn();
}

// Fills the pool slots of the shooter and gate kinds, so it must run before
// CheckWaveKindsHavePools looks at them. enemyTypePool must already be large enough, since the
// slots are assigned by index and not appended.
void BuildWeaponsScene(Scene& scene, MasterPoolManager& pools) {
    const WeaponsContent& c = Content();
    PhysicsWorld::Get().SetLayersMeet(EnemyGunRadarController::kLayer, CONSTANTS::LAYER_PLAYER, true);

    // Built in the same order as c.bullets, so GunDef::bullet is a valid index here too. Guns that
    // name the same bullet share one prefab.
    std::vector<Prefab> bullets;
    for (const BulletDef& d : c.bullets) bullets.push_back(BulletTemplate(d));
    const Prefab healthBar = EnemyHealthBarTemplate();
    const Prefab effect = EnemyDestroyedEffectTemplate();
    for (const ShooterDef& d : c.shooters) {
        const GunDef& gun = c.guns[d.gun];
        // The kind's enum value is the slot. ReadShooters has made sure that each shooting kind is
        // present, so none of their slots is left unset.
        pools.enemyTypePool[static_cast<size_t>(d.enemy.type)] =
            MakePool(scene, &pools.transform(), d.enemy.name,
                     ShooterTemplate(d, gun, bullets[gun.bullet], healthBar, effect), d.enemy.pooledAmount);
    }
    for (const GateDef& d : c.gates)
        pools.enemyTypePool[static_cast<size_t>(d.type)] =
            MakePool(scene, &pools.transform(), d.name, GateTemplate(d, healthBar, effect), d.pooledAmount);
    BuildDisabler(scene, c.disabler);
}
