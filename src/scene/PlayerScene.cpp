/*
 * Turns two JSON content files into the player's part of a scene: a roster of tank prefabs and a
 * player object with shield, magnet radar, health bar, particles and audio. BuildPlayerScene reads
 * all content before creating objects. ReadPlayerContent does this through a temporary Library, in
 * which vehicles pull in guns and guns pull in bullets. The resulting prefabs hold lambdas that
 * build objects later and keep their data by value, because the Library is gone by then. A content
 * error in either file replaces both with built-in tanks that pass through the same reader.
 */
#include "scene/PlayerScene.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "persistence/RecordNames.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"
#include "player/ChargeReleaseEffect.h"
#include "player/DebrisBurst.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/BulletKinds.h"
#include "player/GunKinds.h"
#include "player/HealthBarController.h"
#include "player/LookAtCamera.h"
#include "player/PlayerController.h"
#include "player/PlayerSound.h"
#include "player/Vehicle.h"
#include "player/VehicleManager.h"
#include "scene/ContentParts.h"

namespace {

// Removes an effect copy once it has played out.
class DestroyAfter : public Component {
public:
    // Start reads this once to schedule the removal, so it has to be set between adding the
    // component and its Start; a later change has no effect.
    float seconds = 2.0f;
    void Start() override {
        Invoke("Expire", seconds, [this] { Destroy(&gameObject()); });
    }
};

// One primitive part of a low-poly model, unit-sized and scaled into place.
Mesh UnitShape(const ContentNode& node, const std::string& shape) {
    // The shapes fit a cube of side 1 so that a part's "size" can serve directly as its scale: a
    // box with size [1.8, 0.7, 2.4] comes out 1.8 wide, 0.7 high and 2.4 long.
    if (shape == "box") return Mesh::Box(Vec3(1));
    if (shape == "sphere") return Mesh::Sphere(0.5f, 10, 6);
    if (shape == "cylinder") return Mesh::Cylinder(0.5f, 1.0f, 10);
    if (shape == "cone") return Mesh::Cone(0.5f, 1.0f, 10);
    if (shape == "capsule") return Mesh::Capsule(0.5f, 1.0f, 10, 2);
    // Nothing is returned after this, so the function relies on Fail not coming back to its
    // caller. A new shape needs its own line above and a mention in this message.
    node.Fail("unknown shape \"" + shape + "\" (box, sphere, cylinder, cone or capsule)");
}

// Makes a vector key optional. A key that is present still has to convert, so a malformed value is
// not replaced by the fallback.
Vec3 Vec3Or(const ContentNode& n, const char* key, Vec3 fallback) {
    return n.Has(key) ? n[key].ToVec3() : fallback;
}

// A list of parts ({shape, pos, size, rot, color}) as one mesh.
std::shared_ptr<const Mesh> BuildModel(const ContentNode& parts, const std::string& name) {
    // Colours go into the mesh part by part, which lets a whole model be drawn with one renderer
    // and one white material.
    MeshBuilder b(name);
    const size_t count = ModelPartCount(parts);
    for (size_t i = 0; i < count; ++i) {
        const ContentNode p = parts[i];
        // A part accepts these five keys and no others, so a misspelt "rot" is reported instead of
        // leaving the part silently unrotated.
        p.OnlyKeys({"shape", "pos", "size", "rot", "color"});
        b.Add(UnitShape(p, p["shape"].String()), PartPosition(p, "pos"), p["color"].ToColor(),
              Vec3Or(p, "rot", Vec3(0)), PartScale(p, "size"));
    }
    return b.BuildShared();
}

// Looks up a clip by the name in the content. An empty name means no sound and gives null, so
// callers that store the result directly must accept a null clip.
AudioClipPtr ClipNamed(const ContentNode& n) {
    const std::string name = n.String();
    if (name.empty()) return nullptr;
    AudioLibrary& lib = Engine::Current().Module<AudioLibrary>();
    // Names are checked only when the library holds sounds. With an empty library every name would
    // look wrong, and content could not be read without the audio being loaded.
    if (lib.size() > 0 && !lib.Has(name)) n.Fail("no sound named \"" + name + "\" in content/sounds.json");
    return PlayerSound::Clip(name);
}

// A missing key gives an empty list and empty names are dropped, so the result holds no null clips
// and may be shorter than the list in the content.
std::vector<AudioClipPtr> ClipList(const ContentNode& parent, const char* key) {
    std::vector<AudioClipPtr> out;
    if (!parent.Has(key)) return out;
    const ContentNode list = parent[key];
    for (size_t i = 0; i < list.size(); ++i)
        if (AudioClipPtr c = ClipNamed(list[i])) out.push_back(c);
    return out;
}

ParticleSystem* MakeBurst(Scene& s, const char* name, Transform* parent, Color color, int count, float speed,
                          float life) {
    GameObject* g = s.CreateObject(name, parent);
    auto* p = g->AddComponent<ParticleSystem>();
    p->main.loop = false;
    p->main.playOnAwake = false;
    p->main.duration = life;
    p->main.startLifetime = FloatRange(life * 0.5f, life);
    p->main.startSpeed = FloatRange(speed * 0.5f, speed);
    p->main.startSize = FloatRange(0.2f, 0.5f);
    p->main.startColor = ColorRange(color);
    // Particles already emitted stay where they are in the world instead of being dragged along
    // when the parent moves.
    p->main.simulationSpace = ParticleSimulationSpace::World;
    // No steady emission: all the particles come from the single burst at time 0.
    p->emission.rateOverTime = FloatRange(0.0f);
    p->emission.SetBursts({ParticleBurst(0.0f, count)});
    p->shape.shapeType = ParticleShapeType::Sphere;
    p->shape.radius = 0.5f;
    p->overLifetime.fadeOut = true;
    p->renderer.additive = true;
    return p;
}

// Reuses the burst's look for a continuous effect. The burst is made with a count of 0, then
// looping is turned on and the burst list is replaced by a steady rate. At rate 30, with lifetimes
// of 0.3 to 0.6 seconds, roughly 9 to 18 particles are alive at once. It inherits playOnAwake off,
// so it also waits to be started.
ParticleSystem* MakeGlow(Scene& s, const char* name, Transform* parent, Color color, float rate) {
    ParticleSystem* p = MakeBurst(s, name, parent, color, 0, 1.5f, 0.6f);
    p->main.loop = true;
    p->emission.SetBursts({});
    p->emission.rateOverTime = FloatRange(rate);
    return p;
}

// The charge release's own look and sound: a wide burst of sparks and a shock ring that
// swells over the ground around the tank.
void BuildChargeRelease(Scene& s, Transform* player) {
    GameObject* root = s.CreateObject("ChargeRelease", player);
    auto* fx = root->AddComponent<ChargeReleaseEffect>();
    ParticleSystem* sparks = MakeBurst(s, "Sparks", &root->transform(), Color(0.55f, 0.95f, 1.0f), 60, 14.0f, 0.6f);
    sparks->main.startSize = FloatRange(0.25f, 0.6f);
    sparks->transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    fx->sparks = sparks;
    GameObject* ring = s.CreateObject("ShockRing", &root->transform());
    // Lifted slightly off the ground so that the flat disc does not lie in the same plane as the
    // surface and flicker against it.
    ring->transform().SetLocalPosition(Vec3(0.0f, 0.12f, 0.0f));
    // A new material for each ring, unlike the shared disc below, so a change to its alpha stays
    // with this ring. The starting alpha comes from the effect class, which keeps the two in
    // agreement.
    auto ringMaterial = std::make_shared<Material>(Color(0.6f, 0.95f, 1.0f, ChargeReleaseEffect::kRingAlpha),
                                                   Color(0.3f, 0.7f, 1.0f));
    ringMaterial->castShadows = false;
    // Created on the first call and reused by every later scene. It is const, so the ring's growth
    // has to come from the object's transform and not from the mesh.
    static const auto disc = std::make_shared<const Mesh>(Mesh::Cylinder(0.5f, 0.04f, 28));
    fx->ring = ring->AddComponent<MeshRenderer>(disc, ringMaterial);
    fx->ring->castShadows = false;
    // Hidden until the release effect shows it; otherwise a disc would sit under the tank from the
    // start of the scene.
    ring->SetActive(false);
    fx->releaseSFX = PlayerSound::Clip("charge_release");
}

// --------------------------------------------------------------------------- bullets

struct BulletDef {
    std::string name;
    std::string kind;
    // The mesh and material are shared by every copy of the bullet. Both stay null for shape
    // "none", and BuildBullet then makes no visual object.
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
    Vec3 visualOffset{0};
    Vec3 visualRotation{0};
    // Above zero means a sphere collider; zero means the box below is used. ReadBullet accepts no
    // sphere radius under 0.01, so zero is free to mark the box case.
    float sphere = 0.0f;
    Vec3 box{0};
    Vec3 colliderCenter{0};
    int chargeValue = 1;
    std::vector<AudioClipPtr> impact;
    float radar = 8.0f;
    int explosionDamage = 100;
    float selfDestroyDelay = 0.0f;
    // Name of another bullet, empty for none. It is kept as text here because that bullet may come
    // later in the content, and becomes a prefab in BulletPrefab.
    std::string explosion;
};

// Reads bullets and guns and hands out their prefabs, caching each so that guns sharing a bullet
// and vehicles sharing a gun also share its prefab. It lives only for the length of one read.
class Library {
public:
    Library(ContentFile vehicles, ContentFile guns) : guns_(std::move(guns)), vehicles_(std::move(vehicles)) {
        // Bullets are all read up front, so a mistake in one that no gun fires is still reported.
        // Guns, by contrast, are read only when a vehicle names them.
        const ContentNode bullets = guns_.Root()["bullets"];
        for (const std::string& name : bullets.Keys()) bulletDefs_[name] = ReadBullet(name, bullets[name]);
        // Explosion names are checked in a second pass, once the map is complete, so a missile may
        // name a bullet listed after it.
        for (auto& [name, def] : bulletDefs_)
            if (!def.explosion.empty() && !bulletDefs_.count(def.explosion))
                bullets[name]["explosion"].Fail("no bullet named \"" + def.explosion + "\"");
    }

    // Returns the prefab of a bullet on a given layer. `where` is the content node that asked for
    // it, so an unknown name is reported at the gun's entry and not somewhere in the bullet list.
    Prefab BulletPrefab(const std::string& name, int layer, const ContentNode& where) {
        // The layer is part of the key because it is fixed inside the prefab. The built-in "shell"
        // is fired by both "cannon" and "cannon_auto", and so gets one prefab on the player's
        // bullet layer and another on the sidekick's.
        const std::string key = name + "@" + std::to_string(layer);
        if (auto it = bulletPrefabs_.find(key); it != bulletPrefabs_.end()) return it->second;
        auto found = bulletDefs_.find(name);
        if (found == bulletDefs_.end()) where.Fail("no bullet named \"" + name + "\" in content/guns.json");
        // A copy, since the lambda below runs long after the map that holds the definition has
        // been destroyed.
        const BulletDef def = found->second;
        Prefab explosion;
        // The explosion is resolved before the prefab that captures it, and takes the same layer,
        // so a sidekick's missile also explodes on the sidekick's layer.
        if (!def.explosion.empty()) explosion = BulletPrefab(def.explosion, layer, where);
        Prefab p(def.name,
                 [def, layer, explosion](Scene& s) { return BuildBullet(s, def, layer, explosion); });
        bulletPrefabs_[key] = p;
        return p;
    }

    // Checks a gun's whole entry and turns it into a prefab. The checks happen here, at read time,
    // so that building a gun later has no content errors left to report.
    Prefab GunPrefab(const std::string& name, const ContentNode& where) {
        if (auto it = gunPrefabs_.find(name); it != gunPrefabs_.end()) return it->second;
        const ContentNode guns = guns_.Root()["guns"];
        if (!guns.Has(name)) where.Fail("no gun named \"" + name + "\" in content/guns.json");
        const ContentNode g = guns[name];
        const std::string kind = g["kind"].String();
        // These names must match the branches in BuildGun. A kind listed only here would pass the
        // check and then be built as a plain GunController.
        static const char* kKinds[] = {"GunController", "GunBomb",  "GunHoming",     "GunMissileStraight",
                                       "GunMiniGun",    "GunLaser", "GunOrb",        "GunPlus",
                                       "GunThrower",    "GunWide",  "GunWideThrower"};
        bool known = false;
        for (const char* k : kKinds) known = known || kind == k;
        if (!known) g["kind"].Fail("unknown gun kind \"" + kind + "\"");
        const std::string layerName = g.String("bulletLayer", "player");
        if (layerName != "player" && layerName != "sidekick")
            g["bulletLayer"].Fail("expected \"player\" or \"sidekick\"");
        // The layer belongs to the gun but is carried by its bullets, which is why it is passed to
        // BulletPrefab and not stored in the settings.
        const int layer =
            layerName == "sidekick" ? CONSTANTS::LAYER_BULLETS_SIDEKICK : CONSTANTS::LAYER_BULLETS;

        GunSettings set;
        set.kind = kind;
        const ContentNode bullets = g["bullets"];
        if (bullets.size() == 0) bullets.Fail("a gun needs at least one bullet");
        for (size_t i = 0; i < bullets.size(); ++i)
            set.bullets.push_back(BulletPrefab(bullets[i].String(), layer, bullets[i]));
        // Seconds between shots, so smaller is faster. The built-in cannon's 0.22, 0.16 and 0.11
        // give about 4.5, 6.3 and 9.1 shots a second as the rapid level rises. The lower bound of
        // 0.005 keeps out zero and negative intervals.
        const ContentNode rates = g["shootRate"];
        if (rates.size() != 3) rates.Fail("expected three intervals (rapid levels 0, 1 and 2)");
        for (size_t i = 0; i < 3; ++i) set.shootRate.push_back(rates[i].FloatIn(0.005f, 10.0f));
        set.baseBulletDamage = g["baseBulletDamage"].IntIn(0, 100000000);
        set.autoTarget = g.Bool("autoTarget", false);
        if (g.Has("sound")) set.sound = ClipNamed(g["sound"]);
        // The fallbacks here and in the lines below repeat the initial values in GunSettings.
        // These are the ones that take effect, so a changed default has to be changed here.
        set.secondaryMax =
            g.Has("secondaryMaxNumberOfBullets") ? g["secondaryMaxNumberOfBullets"].IntIn(0, 1000) : 5;
        set.travelDistance = g.Float("bulletTravelDistance", 45.0f);
        set.travelDuration =
            g.Has("bulletTravelDuration") ? g["bulletTravelDuration"].FloatIn(0.05f, 30.0f) : 1.5f;
        set.travelDurationAutoShoot = g.Has("bulletTravelDurationAutoShoot")
                                          ? g["bulletTravelDurationAutoShoot"].FloatIn(0.02f, 30.0f)
                                          : 0.2f;
        set.throwerSounds = ClipList(g, "throwerSounds");
        // Only this kind reads "invisibleBullet", and for it the key is required; the other kinds
        // keep an empty prefab.
        if (kind == "GunWideThrower") {
            if (!g.Has("invisibleBullet")) g.Fail("a GunWideThrower needs an \"invisibleBullet\"");
            set.invisible = BulletPrefab(g["invisibleBullet"].String(), layer, g["invisibleBullet"]);
        }
        // Captures the settings by value, including the bullet prefabs, so the gun can be built at
        // any time without the Library.
        Prefab p(name, [set](Scene& s) { return BuildGun(s, set); });
        gunPrefabs_[name] = p;
        return p;
    }

    const ContentFile& vehicles() const { return vehicles_; }
    const ContentFile& guns() const { return guns_; }

private:
    struct GunSettings {
        std::string kind;
        std::vector<Prefab> bullets;
        std::vector<float> shootRate;
        int baseBulletDamage = 0;
        bool autoTarget = false;
        AudioClipPtr sound;
        int secondaryMax = 5;
        float travelDistance = 45.0f;
        float travelDuration = 1.5f;
        float travelDurationAutoShoot = 0.2f;
        std::vector<AudioClipPtr> throwerSounds;
        Prefab invisible;
    };

    // Turns one bullet entry into a BulletDef, checking ranges and filling in defaults. Keys that
    // matter to one kind only, such as "radar" or "explosionDamage", are read for all of them, and
    // BuildBullet uses them just where they apply.
    static BulletDef ReadBullet(const std::string& name, const ContentNode& n) {
        BulletDef d;
        d.name = name;
        d.kind = n["kind"].String();
        static const char* kKinds[] = {"BulletBomb",
                                       "BulletChildren",
                                       "BulletParent",
                                       "BulletHoming",
                                       "BulletInvisibleWideThrower",
                                       "BulletLaser",
                                       "BulletShieldBall",
                                       "BulletOrb",
                                       "BulletMissileStraight",
                                       "BulletMissileExplode",
                                       "BulletThrower",
                                       "BulletController"};
        bool known = false;
        for (const char* k : kKinds) known = known || d.kind == k;
        if (!known) n["kind"].Fail("unknown bullet kind \"" + d.kind + "\"");
        const std::string shape = n["shape"].String();
        if (shape != "none") {
            MeshBuilder b(name);
            // Built in white so that the bullet's colour comes from its material alone. Vehicle
            // models do the opposite, with coloured meshes under a white material.
            b.Add(UnitShape(n["shape"], shape), Vec3(0), Color::White(), Vec3(0), PartScale(n, "size"));
            d.mesh = b.BuildShared();
            const Color emission = n.Has("emission") ? n["emission"].ToColor() : Color::Black();
            d.material = std::make_shared<Material>(n["color"].ToColor(), emission);
            d.material->castShadows = false;
        }
        // Offset and rotation move the visual child only. The collider has its own "center", so a
        // shell can be turned to lie flat without affecting what it hits.
        d.visualOffset = Vec3Or(n, "offset", Vec3(0));
        d.visualRotation = Vec3Or(n, "rotate", Vec3(0));
        const ContentNode c = n["collider"];
        if (c.Has("sphere"))
            d.sphere = c["sphere"].FloatIn(0.01f, 100.0f);
        else if (c.Has("box"))
            d.box = c["box"].ToVec3();
        else
            c.Fail("expected \"sphere\" or \"box\"");
        d.colliderCenter = Vec3Or(c, "center", Vec3(0));
        d.chargeValue = n.Has("chargeValue") ? n["chargeValue"].IntIn(0, 1000) : 1;
        d.impact = ClipList(n, "impactSounds");
        d.radar = n.Has("radar") ? n["radar"].FloatIn(0.5f, 100.0f) : 8.0f;
        d.explosionDamage = n.Has("explosionDamage") ? n["explosionDamage"].IntIn(0, 100000000) : 100;
        d.selfDestroyDelay = n.Float("selfDestroyDelay", 0.0f);
        d.explosion = n.String("explosion", "");
        return d;
    }

    // Expects a kind that ReadBullet has already accepted. Anything not matched ends as a
    // BulletController, so a kind added to ReadBullet's list needs a line here too.
    static Bullet* AddBulletKind(GameObject* g, const std::string& kind) {
        if (kind == "BulletBomb") return g->AddComponent<BulletBomb>();
        if (kind == "BulletChildren") return g->AddComponent<BulletChildren>();
        if (kind == "BulletParent") return g->AddComponent<BulletParent>();
        if (kind == "BulletHoming") return g->AddComponent<BulletHoming>();
        if (kind == "BulletInvisibleWideThrower") return g->AddComponent<BulletInvisibleWideThrower>();
        if (kind == "BulletLaser") return g->AddComponent<BulletLaser>();
        if (kind == "BulletShieldBall") return g->AddComponent<BulletShieldBall>();
        if (kind == "BulletOrb") return g->AddComponent<BulletOrb>();
        if (kind == "BulletMissileStraight") return g->AddComponent<BulletMissileStraight>();
        if (kind == "BulletMissileExplode") return g->AddComponent<BulletMissileExplode>();
        if (kind == "BulletThrower") return g->AddComponent<BulletThrower>();
        return g->AddComponent<BulletController>();
    }

    // Assembles a bullet in two layers: a root with the collider and the behaviour, and a child
    // with the mesh. The fields common to all kinds are set first, then the casts add the extra
    // objects each special kind needs.
    static GameObject* BuildBullet(Scene& s, const BulletDef& d, int layer, const Prefab& explosion) {
        GameObject* g = s.CreateObject(d.name);
        g->SetLayer(layer);
        Collider* collider = nullptr;
        if (d.sphere > 0.0f)
            collider = g->AddComponent<SphereCollider>(d.sphere);
        else
            collider = g->AddComponent<BoxCollider>(d.box);
        collider->SetCenter(d.colliderCenter);
        Bullet* b = AddBulletKind(g, d.kind);
        b->chargeValue = d.chargeValue;
        b->impactArraySFX = d.impact;
        // Stays null for shape "none", and that null is then passed on as the rocket of a homing
        // bullet or a straight missile.
        GameObject* visual = nullptr;
        if (d.mesh) {
            visual = s.CreateObject("Visual", &g->transform());
            visual->SetLayer(layer);
            visual->transform().SetLocalPosition(d.visualOffset);
            visual->transform().SetLocalEulerAngles(d.visualRotation);
            auto* r = visual->AddComponent<MeshRenderer>(d.mesh, d.material);
            r->castShadows = false;
        }
        if (auto* homing = dynamic_cast<BulletHoming*>(b)) {
            homing->rocket = visual;
            homing->rocketParticleFX = MakeGlow(s, "Trail", &g->transform(), Color(1, 0.6f, 0.2f), 30);
            // The radar is a separate child because it needs its own layer and a much larger
            // sphere, 8 by default, than the collider that does the hitting. BuildPlayerScene
            // makes this layer meet enemies and bosses; without that the radar would find no
            // target.
            GameObject* radar = s.CreateObject("HomingRadar", &g->transform());
            radar->SetLayer(HomingRadar::kLayer);
            homing->homingRadarCollider = radar->AddComponent<SphereCollider>(d.radar);
            radar->AddComponent<HomingRadar>();
        } else if (auto* missile = dynamic_cast<BulletMissileStraight*>(b)) {
            missile->rocket = visual;
            missile->rocketParticleFX = MakeGlow(s, "Trail", &g->transform(), Color(1, 0.9f, 0.7f), 25);
            // The only kind that receives the explosion prefab. An "explosion" on another kind is
            // checked for existence but not used.
            missile->explodeRadarTemplate = explosion;
        } else if (auto* e = dynamic_cast<BulletMissileExplode*>(b)) {
            e->explosionDamage = d.explosionDamage;
            e->selfDestroyDelay = d.selfDestroyDelay;
        } else if (auto* flame = dynamic_cast<BulletThrower*>(b)) {
            flame->throwerParticle = MakeGlow(s, "Flame", &g->transform(), Color(1, 0.45f, 0.1f), 60);
            // The collider starts switched off for flames, although the content must still
            // describe one.
            collider->SetEnabled(false);
        }
        return g;
    }

    // Builds the component for the gun's kind, then copies the shared settings through the base
    // pointer. The object is named after the kind, so two different guns of the same kind carry
    // the same object name.
    static GameObject* BuildGun(Scene& s, const GunSettings& set) {
        GameObject* g = s.CreateObject(set.kind);
        GunController* gun = nullptr;
        const std::string& k = set.kind;
        if (k == "GunBomb")
            gun = g->AddComponent<GunBomb>();
        else if (k == "GunHoming")
            gun = g->AddComponent<GunHoming>();
        else if (k == "GunMissileStraight") {
            auto* m = g->AddComponent<GunMissileStraight>();
            m->smokeParticle =
                MakeBurst(s, "Smoke", &g->transform(), Color(0.8f, 0.8f, 0.8f, 0.6f), 6, 2.0f, 0.5f);
            gun = m;
        } else if (k == "GunMiniGun")
            gun = g->AddComponent<GunMiniGun>();
        else if (k == "GunLaser")
            gun = g->AddComponent<GunLaser>();
        else if (k == "GunOrb")
            gun = g->AddComponent<GunOrb>();
        else if (k == "GunPlus")
            gun = g->AddComponent<GunPlus>();
        else if (k == "GunThrower")
            gun = g->AddComponent<GunThrower>();
        else if (k == "GunWide")
            gun = g->AddComponent<GunWide>();
        else if (k == "GunWideThrower") {
            auto* w = g->AddComponent<GunWideThrower>();
            w->invisibleBulletTemplate = set.invisible;
            w->gunThrowerSFX = set.throwerSounds;
            gun = w;
        } else
            gun = g->AddComponent<GunController>();
        gun->bulletTemplates = set.bullets;
        gun->shootRate = set.shootRate;
        gun->baseBulletDamage = set.baseBulletDamage;
        gun->autoTarget = set.autoTarget;
        gun->mainGunShootSFX = set.sound;
        gun->secondaryMaxNumberOfBullets = set.secondaryMax;
        gun->bulletTravelDistance = set.travelDistance;
        gun->bulletTravelDuration = set.travelDuration;
        gun->bulletTravelDurationAutoShoot = set.travelDurationAutoShoot;
        return g;
    }

    ContentFile guns_;
    ContentFile vehicles_;
    std::map<std::string, BulletDef> bulletDefs_;
    std::map<std::string, Prefab> bulletPrefabs_;
    std::map<std::string, Prefab> gunPrefabs_;
};

// --------------------------------------------------------------------------- vehicles

struct VehicleDef {
    ID id = ID::Tank01;
    std::string name, spcName;
    int baseHP = 0, boltCost = 0, requiredLevel = 0;
    Prefab mainGun, secondaryGun, sidekickGun;
    float gunYPos = 1.0f;
    std::shared_ptr<const Mesh> body, wheels;
    Color accent = Color::White();
};

// A vehicle's death: a burst in its colour, a ball of fire, and chunks of the tank (its
// colour and the dark of its tracks) thrown out and tumbling.
Prefab ExplosionEffect(const std::string& name, Color color) {
    return Prefab(name, [color](Scene& s) {
        // The root has no parent, so the effect does not depend on the exploding vehicle staying
        // in the scene.
        ParticleSystem* p = MakeBurst(s, "VehicleExplosion", nullptr, color, 60, 12.0f, 1.2f);
        // MakeBurst leaves this off; here both bursts must start as soon as the effect is created,
        // since no other code in the lambda plays them.
        p->main.playOnAwake = true;
        GameObject* root = &p->gameObject();
        ParticleSystem* fire = MakeBurst(s, "Fire", &root->transform(), Color(1.0f, 0.55f, 0.1f), 40, 7.0f, 0.7f);
        fire->main.startSize = FloatRange(0.6f, 1.2f);
        fire->main.playOnAwake = true;
        auto shared = Mesh::SharedBox();
        auto body = std::make_shared<Material>(color);
        auto dark = std::make_shared<Material>(Color::FromHex(0x2B2F3A));
        GameObject* debris = s.CreateObject("Debris", &root->transform());
        for (int i = 0; i < 9; ++i) {
            GameObject* piece = s.CreateObject("Piece", &debris->transform());
            // Pieces 2, 5 and 8 are dark and the other six take the vehicle's colour.
            piece->AddComponent<MeshRenderer>(shared, i % 3 == 2 ? dark : body);
            // Sizes run through 0.35, 0.43, 0.51 and 0.59 and start again, which varies the chunks
            // without random numbers.
            const float size = 0.35f + 0.08f * static_cast<float>(i % 4);
            piece->transform().SetLocalScale(Vec3(size, size * 0.7f, size * 1.2f));
            piece->transform().SetLocalPosition(Vec3(0.0f, 0.8f, 0.0f));
        }
        debris->AddComponent<DebrisBurst>();
        // Two seconds outlasts the longest spark, which lives at most 1.2 seconds. The fire and
        // debris are children of the root and go with it.
        root->AddComponent<DestroyAfter>()->seconds = 2.0f;
        return root;
    });
}

GameObject* BuildVehicle(Scene& s, const VehicleDef& d) {
    GameObject* root = s.CreateObject(RecordNames::Vehicle(static_cast<int>(d.id)));
    root->SetLayer(CONSTANTS::LAYER_PLAYER);
    auto* v = root->AddComponent<Vehicle>();
    v->vehicleID = d.id;
    v->vehicleName = d.name;
    v->spcName = d.spcName;
    v->baseHP = d.baseHP;
    v->boltCostToUnlock = d.boltCost;
    v->requiredLevelToUnlock = d.requiredLevel;
    v->gunTemplates = {d.mainGun, d.secondaryGun};
    v->sidekickGunTemplate = d.sidekickGun;
    v->gunYPos = d.gunYPos;
    // The same box and centre as on the player object in BuildPlayerScene; a change to the tank's
    // size has to be made in both places.
    root->AddComponent<BoxCollider>(Vec3(2.0f, 2.0f, 2.6f))->SetCenter(Vec3(0, 1, 0));
    GameObject* body = s.CreateObject("Body", &root->transform());
    body->SetLayer(CONSTANTS::LAYER_PLAYER);
    // White leaves the colours stored in the mesh as they are. Each built vehicle gets its own
    // material, so changing it through myRenderer does not recolour other copies.
    auto material = std::make_shared<Material>(Color::White());
    v->myRenderer = body->AddComponent<MeshRenderer>(d.body, material);
    GameObject* wheels = s.CreateObject("BottomWheels", &root->transform());
    wheels->SetLayer(CONSTANTS::LAYER_PLAYER);
    wheels->AddComponent<MeshRenderer>(d.wheels, std::make_shared<Material>(Color::White()));
    v->bottomWheels = wheels;
    v->explodeParticleTemplate = ExplosionEffect(d.name + "Explosion", d.accent);
    v->rapidPickUpParticle =
        MakeBurst(s, "RapidPickUp", &root->transform(), Color(1, 0.9f, 0.2f), 25, 5.0f, 0.6f);
    return root;
}

// Reads the roster and, through it, every gun that is used. Position in the list decides the ID:
// entry 0 must be Tank01, and an entry out of order is refused, so a tank cannot silently take
// over another's ID.
std::vector<VehicleTemplate> ReadVehicles(Library& lib) {
    const ContentNode list = lib.vehicles().Root()["vehicles"];
    if (list.size() != static_cast<size_t>(RecordNames::kVehicleCount))
        list.Fail("expected ten vehicles, Tank01 to Tank10");
    std::vector<VehicleTemplate> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const ContentNode n = list[i];
        VehicleDef d;
        const std::string id = n["id"].String();
        if (id != RecordNames::Vehicle(static_cast<int>(i)))
            n["id"].Fail("expected \"" + RecordNames::Vehicle(static_cast<int>(i)) +
                         "\" (vehicles are listed in ID order)");
        d.id = static_cast<ID>(i);
        d.name = n["name"].String();
        d.spcName = n["spcName"].String();
        d.baseHP = n["baseHP"].IntIn(1, 100000000);
        d.boltCost = n["boltCostToUnlock"].IntIn(0, 100000000);
        d.requiredLevel = n["requiredLevelToUnlock"].IntIn(0, 100000);
        d.mainGun = lib.GunPrefab(n["mainGun"].String(), n["mainGun"]);
        d.secondaryGun = lib.GunPrefab(n["secondaryGun"].String(), n["secondaryGun"]);
        d.sidekickGun = lib.GunPrefab(n["sidekickGun"].String(), n["sidekickGun"]);
        d.gunYPos = n["gunYPos"].FloatIn(0.0f, 10.0f);
        d.body = BuildModel(n["body"], d.name);
        d.wheels = BuildModel(n["wheels"], d.name + "Wheels");
        // The first body part gives the colour of the explosion and its debris, so reordering the
        // parts changes how the tank blows up. For the built-in tanks this is the hull.
        d.accent = n["body"][0]["color"].ToColor();
        // The prefab is named by ID, while the name shown in the content travels inside the
        // definition. The definition is captured by value and outlives the loop.
        out.push_back({d.id, Prefab(id, [d](Scene& s) { return BuildVehicle(s, d); })});
    }
    return out;
}

// --------------------------------------------------------------------------- the player

HealthBarController* BuildHealthBar(Scene& s, Transform* parent) {
    GameObject* root = s.CreateObject("PlayerHealthBar", parent);
    root->transform().SetLocalPosition(Vec3(0, 0.2f, -2.2f));
    // Lets the bar be laid out in pixel-like units: 240 by 36 becomes 2.4 by 0.36 in the world,
    // slightly wider than the tank's box.
    root->transform().SetLocalScale(Vec3(0.01f));
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    root->AddComponent<RectTransform>()->SetSizeDelta(Vec2(240, 36));
    // The bar hangs in the world under the player, so it has to be turned towards the camera to
    // stay readable.
    root->AddComponent<LookAtCamera>();
    GameObject* back = s.CreateObject("Background", &root->transform());
    auto* backImage = back->AddComponent<Image>();
    backImage->color = Color(0.1f, 0.1f, 0.1f, 0.7f);
    backImage->rectTransform().SetSizeDelta(Vec2(240, 36));
    GameObject* fill = s.CreateObject("Fill", &root->transform());
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->color = Color(0.3f, 0.9f, 0.35f);
    // The image is cut off horizontally by its fill amount, so the bar can shrink without its
    // rectangle being resized.
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Horizontal;
    // Smaller than the background by 12 and 10, which leaves a dark border of 6 at each end and 5
    // above and below.
    fillImage->rectTransform().SetSizeDelta(Vec2(228, 26));
    auto* bar = root->AddComponent<HealthBarController>();
    bar->healthBarImage = fillImage;
    return bar;
}

// Player values no operation sets, read from the "player" block of vehicles.json.
struct PlayerTuning {
    int shieldDamage = 600;
    float shieldShootRate = 0.25f;
    float horizontalSpeed = 4.0f;
    float minX = -7.0f, maxX = 7.0f, minZ = -2.0f, maxZ = 25.0f;
    int currentForwardSpeed = 10;
    float shieldRadius = 2.6f;
    float magnetRadius = 7.0f;
};

// Every key is required, so the initial values in PlayerTuning are replaced whenever this
// succeeds.
PlayerTuning ReadTuning(const ContentNode& n) {
    PlayerTuning t;
    t.shieldDamage = n["shieldDamage"].IntIn(0, 100000000);
    t.shieldShootRate = n["shieldShootRate"].FloatIn(0.01f, 10.0f);
    t.horizontalSpeed = n["horizontalSpeed"].FloatIn(0.1f, 100.0f);
    // The minimum is at most 0 and the maximum at least 0, on both axes. That keeps the starting
    // position inside the area and makes it impossible for a minimum to exceed its maximum.
    t.minX = n["minX"].FloatIn(-100.0f, 0.0f);
    t.maxX = n["maxX"].FloatIn(0.0f, 100.0f);
    t.minZ = n["minZ"].FloatIn(-100.0f, 0.0f);
    t.maxZ = n["maxZ"].FloatIn(0.0f, 100.0f);
    t.currentForwardSpeed = n["currentForwardSpeed"].IntIn(0, 1000);
    t.shieldRadius = n["shieldRadius"].FloatIn(0.5f, 20.0f);
    t.magnetRadius = n["magnetRadius"].FloatIn(0.5f, 50.0f);
    return t;
}

struct PlayerContent {
    std::vector<VehicleTemplate> roster;
    PlayerTuning tuning;
};

// Everything the player's part of the scene reads, read before any object is made, so a bad
// file leaves nothing half built.
PlayerContent ReadPlayerContent(ContentFile vehicles, ContentFile guns) {
    // Local on purpose: what is returned has copied or shared all it needs from it.
    Library lib(std::move(vehicles), std::move(guns));
    PlayerContent c;
    // This also reads the guns, so it has to come before the check for unread fields below.
    c.roster = ReadVehicles(lib);
    c.tuning = ReadTuning(lib.vehicles().Root()["player"]);
    // Must stay last. A field counts as read only once the code above has asked for it, so
    // checking earlier would refuse valid content.
    lib.vehicles().Root().RefuseUnreadFields();
    lib.guns().Root().RefuseUnreadFields();
    return c;
}

}  // namespace

// Gives both files as JSON text, in the order vehicles, guns. It has to satisfy the same reader as
// the real files, so a new required key or a tighter range must be reflected here. No sounds are
// named, so reading it does not touch the audio library.
std::pair<std::string, std::string> BuiltInPlayerContent() {
    std::string vehicles =
        R"({"player": {"horizontalSpeed": 4.0, "minX": -7.0, "maxX": 7.0, "minZ": -2.0, "maxZ": 25.0,
        "currentForwardSpeed": 10, "shieldDamage": 600, "shieldShootRate": 0.25, "shieldRadius": 2.6, "magnetRadius": 7.0},
        "vehicles": [)";
    for (int i = 0; i < RecordNames::kVehicleCount; ++i) {
        if (i > 0) vehicles += ",";
        const std::string id = RecordNames::Vehicle(i);
        // Cost and level grow with the index: the first tank costs 0 at level 0, and the tenth,
        // with i = 9, costs 180 at level 9. Apart from these and the name, the tanks are
        // identical.
        vehicles += R"({"id": ")" + id + R"(", "name": ")" + id +
                    R"(", "spcName": "Burst Cannon", "baseHP": 12000,
            "boltCostToUnlock": )" +
                    std::to_string(20 * i) + R"(, "requiredLevelToUnlock": )" + std::to_string(i) + R"(,
            "mainGun": "cannon", "secondaryGun": "cannon", "sidekickGun": "cannon_auto", "gunYPos": 1.0,
            "body": [{"shape": "box", "pos": [0, 0.7, 0], "size": [1.8, 0.7, 2.4], "color": "#4CAF50"},
                     {"shape": "cylinder", "pos": [0, 1.3, 0.9], "size": [0.22, 1.3, 0.22], "rot": [90, 0, 0], "color": "#263238"}],
            "wheels": [{"shape": "box", "pos": [-1.0, 0.3, 0], "size": [0.45, 0.6, 2.6], "color": "#37474F"},
                       {"shape": "box", "pos": [1.0, 0.3, 0], "size": [0.45, 0.6, 2.6], "color": "#37474F"}]})";
    }
    vehicles += "]}";
    const std::string guns =
        R"({"bullets": {"shell": {"kind": "BulletController", "shape": "capsule", "size": [0.35, 0.9, 0.35],
            "rotate": [90, 0, 0], "color": "#FFE066", "collider": {"sphere": 0.45}}},
        "guns": {"cannon": {"kind": "GunController", "bullets": ["shell"], "shootRate": [0.22, 0.16, 0.11], "baseBulletDamage": 1000},
                 "cannon_auto": {"kind": "GunController", "bullets": ["shell"], "shootRate": [0.4, 0.3, 0.2],
                                 "baseBulletDamage": 500, "autoTarget": true, "bulletLayer": "sidekick"}}})";
    return {vehicles, guns};
}

// Runs the full read and throws the result away. An empty string means both texts were accepted;
// otherwise it is the message of the first error, because reading stops there. Exceptions other
// than ContentError pass through to the caller.
std::string CheckPlayerContent(const std::string& vehiclesJson, const std::string& gunsJson) {
    try {
        ReadPlayerContent(ContentFile::FromText("content/vehicles.json", vehiclesJson),
                          ContentFile::FromText("content/guns.json", gunsJson));
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

// Expects a scene it can add to and leaves both of the game controller's pointers set. The roster
// is made before the player because the player keeps a pointer to it.
void BuildPlayerScene(Scene& scene, GameManager& gm) {
    // The homing rockets' radar meets enemies without counting as a bullet to them.
    PhysicsWorld& physics = PhysicsWorld::Get();
    physics.SetLayersMeet(HomingRadar::kLayer, CONSTANTS::LAYER_ENEMY, true);
    physics.SetLayersMeet(HomingRadar::kLayer, CONSTANTS::LAYER_ENEMY_BOSS, true);

    PlayerContent content;
    // Both files are read as a pair, since vehicles name guns. One bad file therefore sets both
    // aside, and the fallback never mixes built-in tanks with loaded guns.
    try {
        content = ReadPlayerContent(ContentFile::Load("vehicles.json"), ContentFile::Load("guns.json"));
    } catch (const ContentError& e) {
        Debug::LogError(std::string(e.what()) + " (playing the built-in tanks instead)");
        const auto [vehicles, guns] = BuiltInPlayerContent();
        // Outside the try block, so an error in the built-in content is not caught here.
        content = ReadPlayerContent(ContentFile::FromText("built-in vehicles", vehicles),
                                    ContentFile::FromText("built-in guns", guns));
    }
    const PlayerTuning& tuning = content.tuning;
    GameObject* rosterObject = scene.CreateObject("VehicleManager");
    auto* roster = rosterObject->AddComponent<VehicleManager>();
    // Moves only the roster out of the content; `tuning` refers to a separate member and stays
    // valid below.
    roster->vehicleList = std::move(content.roster);
    gm.vehicleManagerInstance = roster;

    GameObject* playerObject = scene.CreateObject("Player");
    playerObject->SetLayer(CONSTANTS::LAYER_PLAYER);
    playerObject->AddComponent<BoxCollider>(Vec3(2.0f, 2.0f, 2.6f))->SetCenter(Vec3(0, 1, 0));
    auto* player = playerObject->AddComponent<PlayerController>();
    Transform* pt = &playerObject->transform();
    player->vehicleManagerInstance = roster;
    player->healthBarInstance = BuildHealthBar(scene, pt);
    player->shieldDamage = tuning.shieldDamage;
    player->shieldShootRate = tuning.shieldShootRate;
    player->horizontalSpeed = tuning.horizontalSpeed;
    player->minX = tuning.minX;
    player->maxX = tuning.maxX;
    player->minZ = tuning.minZ;
    player->maxZ = tuning.maxZ;
    player->currentForwardSpeed = tuning.currentForwardSpeed;
    const float shieldRadius = tuning.shieldRadius;
    const float magnetRadius = tuning.magnetRadius;

    GameObject* shield = scene.CreateObject("Shield", pt);
    // The shield acts as a bullet on its own layer, which lets its collisions be set apart from
    // those of fired shots.
    shield->SetLayer(CONSTANTS::LAYER_SHIELD_BULLETS);
    shield->transform().SetLocalPosition(Vec3(0, 1, 0));
    shield->AddComponent<SphereCollider>(shieldRadius);
    shield->AddComponent<BulletShieldBall>()->impactArraySFX = {PlayerSound::Clip("enemy_hit")};
    auto shieldMaterial = std::make_shared<Material>(Color(0.4f, 0.8f, 1.0f, 0.35f), Color(0.1f, 0.3f, 0.5f));
    shieldMaterial->castShadows = false;
    // The mesh has the same radius as the collider, so the player sees exactly the area the shield
    // covers.
    shield->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(Mesh::Sphere(shieldRadius, 14, 10)),
                                       shieldMaterial);
    // The shield and the magnet radar below start inactive, and the player holds the pointers
    // needed to switch them on.
    shield->SetActive(false);
    player->shieldObject = shield;

    GameObject* radar = scene.CreateObject("MagnetRadar", pt);
    radar->SetLayer(CONSTANTS::LAYER_MAGNET_RADAR);
    radar->AddComponent<SphereCollider>(magnetRadius);
    radar->SetActive(false);
    player->magnetRadar = radar;

    player->runningParticle = MakeGlow(scene, "RunningDust", pt, Color(0.8f, 0.7f, 0.5f, 0.5f), 12);
    // The dust runs from the start of the scene; the glows and bursts that follow keep playOnAwake
    // off and wait to be played.
    player->runningParticle->main.playOnAwake = true;
    player->magnetParticle = MakeGlow(scene, "MagnetGlow", pt, Color(0.9f, 0.3f, 1.0f), 25);
    player->chargingParticle = MakeGlow(scene, "ChargeGlow", pt, Color(0.3f, 0.8f, 1.0f), 30);
    player->hpPickUpParticle = MakeBurst(scene, "HealBurst", pt, Color(0.3f, 1.0f, 0.4f), 30, 4.0f, 0.8f);
    player->xpPickUpParticle = MakeBurst(scene, "ScoreBurst", pt, Color(1.0f, 0.9f, 0.3f), 30, 4.0f, 0.8f);

    // Two separate sources, so a power-up's sound can play without cutting off the player's own
    // loop.
    GameObject* loop = scene.CreateObject("PlayerLoopAudio", pt);
    player->playerAudioSource = loop->AddComponent<AudioSource>();
    GameObject* powerUpLoop = scene.CreateObject("PowerUpLoopAudio", pt);
    player->powerUpAudioSource = powerUpLoop->AddComponent<AudioSource>();
    player->hitSFX = PlayerSound::Clip("explosion_big");
    player->magnetSFX = {PlayerSound::Clip("power_up"), PlayerSound::Clip("magnet_loop"),
                         PlayerSound::Clip("pickup")};

    BuildChargeRelease(scene, pt);

    // Set last, so the game controller is given the player only when all its parts are in place.
    gm.playerInstance = player;
}
