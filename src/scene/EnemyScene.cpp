/*
 * Turns the enemy, pickup and popup content into object templates and pools. Content() parses on
 * first use and keeps the result, and one bad file makes it drop all three for built-in text that
 * goes through the same Parse. The template functions copy their definition into a lambda held by
 * a Prefab, so an object is put together when the Prefab runs and not when the content is read.
 * BuildEnemyScene drives the rest: a pool for each normal kind goes into the master pool manager
 * at the kind's NormalType index, the weapons' scene follows, and the game manager receives the
 * pickup and popup templates.
 */
#include "scene/EnemyScene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "enemies/CoinController.h"
#include "enemies/EffectAutoDestroy.h"
#include "enemies/EnemyCanvasController.h"
#include "enemies/EnemyNormal.h"
#include "enemies/ExtraScoreController.h"
#include "enemies/GemController.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/HealthBarController.h"
#include "scene/ContentParts.h"
#include "scene/EnemyKinds.h"
#include "world/WorldContent.h"
#include "scene/WeaponsScene.h"
#include "ui/HudBand.h"

namespace {

// A low-poly look: one composite mesh (parts tinted by vertex colour) and its material.
struct Look {
    // Shared pointers: copying a Look into a template or its lambda copies two pointers, and the
    // objects built from it are handed the same mesh and material.
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
};

// One entry of "normal" in the enemy content. ReadEnemies overwrites these defaults; a file may
// leave out only enemySpeed and color among the shared fields, and the kind's own fields are left
// to ReadKindFields.
struct EnemyDef {
    NormalType type = NormalType::Enemy01;
    std::string name;
    int maxHealth = 1000;
    float enemySpeed = 6.0f;
    int scoreValue = 0;
    float powerUpDropProbability = 0.0f;
    Vec3 healthBarOffset{0, 0, 0};
    float colliderRadius = 1.0f;
    int pooledAmount = 20;
    std::vector<std::string> destroyedSFX;
    Look look;
    EnemyKindDef kind;  // the kind's own fields
};

struct PickupDef {
    std::string name;
    int value = 1;
    std::vector<std::string> collectSFX;
    Look look;
};

// The size is in canvas units and the scale turns it into world units, so the two must be changed
// together to keep the bar as large as it was.
struct BarDef {
    Vec2 size{160, 22};
    float scale = 0.012f;
    Vec3 faceEuler{60, 0, 0};
    Color backColor = Color::Black();
    Color fillColor = Color::Red();
};

using EffectDef = BurstDef;

struct PopupDef {
    Vec2 size{260, 90};
    float fontSize = 64.0f;
    Vec3 faceEuler{60, 0, 0};
    std::vector<Color> colors;  // by ScoreType
};

// Everything the three files hold once they have passed their checks. Parse fills it, and
// Content() gives it out as const, so the scene code only reads it.
struct EnemyContent {
    std::vector<EnemyDef> normal;
    BarDef bar;
    EffectDef effect;
    // Weights for the first two pickups only. Entry 0 goes with the coin and entry 1 with the big
    // coin; the bolt has none.
    std::vector<float> dropWeights;
    float pickupRadius = 0.9f;
    PickupDef pickups[3];  // coin, big coin, bolt
    PopupDef popup;
};

// Bakes every part's placement and colour into one mesh, so a model of many parts needs a single
// renderer. The price is a single material: the parts can differ in colour, but they share one
// emission. Each call makes a new mesh and material.
Look ReadLook(const ContentNode& model) {
    auto mesh = std::make_shared<Mesh>();
    Color emission = Color::Black();
    const size_t parts = ModelPartCount(model);
    for (size_t i = 0; i < parts; ++i) {
        const ContentNode part = model[i];
        // The factors are multiplied as move, turn, scale, so a vertex is scaled first and moved
        // last. The built-in coin shows why: its cylinder is flattened to 0.18 along its own y,
        // the 90 degree turn about z lays that thin axis along x, and only then is it lifted by
        // 0.4. Another order would skew or misplace the parts.
        Mat4 m = glm::translate(Mat4(1.0f), PartPosition(part));
        m = m * glm::mat4_cast(QuatFromEuler(VecOr(part, "euler", Vec3(0))));
        m = glm::scale(m, PartScale(part));
        mesh->Append(ContentPrimitive(part, 12, 8), m, part.Has("color") ? part["color"].ToColor() : Color::White());
        // Black stands for "none chosen yet". The first part with an emission other than black
        // decides the glow of the whole model; later ones are still read but have no effect.
        if (part.Has("emission") && emission == Color::Black()) emission = part["emission"].ToColor();
    }
    // The tint starts as white and the parts' colours stay in the mesh. ReadEnemies may replace
    // the tint afterwards; the pickups keep it white.
    return Look{mesh, std::make_shared<Material>(Color::White(), emission)};
}

// Keeps the list's order and any repeats; an empty list gives an empty result and is no error.
std::vector<std::string> Names(const ContentNode& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(list[i].String());
    return out;
}

// Takes a bare number or a pair, so "lifetime": 0.5 and "lifetime": [0.3, 0.6] are both accepted.
// The number test comes first because a bare number would not pass the size check meant for pairs.
FloatRange RangeOf(const ContentNode& n) {
    if (n.json().is_number()) return FloatRange(n.Float());
    if (n.size() != 2) n.Fail("expected a number or [min, max]");
    return FloatRange(n[0].Float(), n[1].Float());
}

// Stops at the first bad value by raising an error, so c may be half filled at that point; Parse
// owns it and discards it. The order of work is the shared bar and effect, then each kind, then
// the test that no kind was left out.
void ReadEnemies(const ContentNode& root, EnemyContent& c) {
    root.OnlyKeys({"healthBar", "destroyedEffect", "normal"});
    const ContentNode bar = root["healthBar"];
    bar.OnlyKeys({"size", "scale", "faceEuler", "backColor", "fillColor"});
    c.bar.size = Vec2(bar["size"][0].FloatIn(1, 4096), bar["size"][1].FloatIn(1, 4096));
    c.bar.scale = bar["scale"].FloatIn(0.0001f, 10.0f);
    c.bar.faceEuler = bar["faceEuler"].ToVec3();
    c.bar.backColor = bar["backColor"].ToColor();
    c.bar.fillColor = bar["fillColor"].ToColor();

    const ContentNode fx = root["destroyedEffect"];
    fx.OnlyKeys({"duration", "burst", "lifetime", "speed", "size", "colors"});
    // This also decides how long the effect object lives, see DestroyedEffectTemplate.
    c.effect.duration = fx["duration"].FloatIn(0.05f, 10.0f);
    c.effect.burst = fx["burst"].IntIn(0, 1000);
    c.effect.lifetime = RangeOf(fx["lifetime"]);
    c.effect.speed = RangeOf(fx["speed"]);
    c.effect.size = RangeOf(fx["size"]);
    const ContentNode colors = fx["colors"];
    // Exactly two, because they become the two ends of one colour range.
    if (colors.size() != 2) colors.Fail("expected two colours");
    c.effect.colors = ColorRange(colors[0].ToColor(), colors[1].ToColor());

    const ContentNode normal = root["normal"];
    // The fields any kind may carry. A new shared field has to be added here as well as read
    // below, otherwise files that use it are refused as unknown.
    static const std::vector<std::string> kShared = {
        "maxHealth",       "enemySpeed",     "scoreValue",   "powerUpDropProbability",
        "healthBarOffset", "colliderRadius", "pooledAmount", "destroyedSFX",
        "color",           "model"};
    for (const std::string& key : normal.Keys()) {
        const ContentNode k = normal[key];
        // Set by ParseNormalType alone. The code after the check uses it, which relies on Fail
        // raising an error and not returning.
        NormalType type;
        // Refuses both names that are no NormalType and real kinds this part does not build, such
        // as the shooting enemies. The parse must stay on the left of the test, since the right
        // side reads the type it sets.
        if (!ParseNormalType(key, type) || !IsBuiltNormalKind(type))
            k.Fail("not a normal enemy kind of this file");
        // Built anew for each kind, so a field like swayX passes only under a kind whose
        // KindFields names it, and a misspelt or misplaced field is reported instead of being
        // ignored.
        std::vector<std::string> allowed = kShared;
        for (const std::string& f : KindFields(type)) allowed.push_back(f);
        for (const std::string& field : k.Keys())
            if (std::find(allowed.begin(), allowed.end(), field) == allowed.end())
                k[field].Fail("unknown field");
        EnemyDef d;
        d.type = type;
        d.name = key;
        d.maxHealth = k["maxHealth"].IntIn(1, 100000000);
        // Optional: the built-in Enemy01 leaves it out and gets 6. Zero is a legal value, used by
        // the built-in path and sweep kinds.
        d.enemySpeed = k.Has("enemySpeed") ? k["enemySpeed"].FloatIn(0.0f, 100.0f) : 6.0f;
        d.scoreValue = k["scoreValue"].IntIn(0, 100000000);
        d.powerUpDropProbability = k["powerUpDropProbability"].FloatIn(0.0f, 1.0f);
        d.healthBarOffset = k["healthBarOffset"].ToVec3();
        d.colliderRadius = k["colliderRadius"].FloatIn(0.05f, 20.0f);
        d.pooledAmount = k["pooledAmount"].IntIn(1, 500);
        d.destroyedSFX = Names(k["destroyedSFX"]);
        d.look = ReadLook(k["model"]);
        // Tints the whole model on top of its parts' colours. ReadLook made this material for this
        // kind alone, so the tint does not reach other kinds.
        d.look.material->color = k.Has("color") ? k["color"].ToColor() : Color::White();
        // Has to happen before Parse ends: a kind field nobody has read by then is refused by
        // RefuseUnreadFields.
        ReadKindFields(type, k, d.kind);
        c.normal.push_back(std::move(d));
    }
    // Every kind the waves may name needs its template: a missing one would leave its slots
    // to the wave's first kind.
    for (int i = 0; i < kNormalTypeCount; ++i) {
        // Walks the enum by number, so its values must run from 0 to kNormalTypeCount - 1 without
        // gaps.
        const auto type = static_cast<NormalType>(i);
        // The loop above refuses these kinds, so demanding a template for them could never be
        // satisfied.
        if (!IsBuiltNormalKind(type)) continue;
        const bool found = std::any_of(c.normal.begin(), c.normal.end(),
                                       [type](const EnemyDef& d) { return d.type == type; });
        if (!found)
            normal.Fail(std::string("no template for ") + NormalTypeName(type) +
                        " (every enemy kind needs one)");
    }
}

// Reads the weights, the one radius all three pickups share, and then the pickups themselves.
void ReadPickups(const ContentNode& root, EnemyContent& c) {
    root.OnlyKeys({"dropWeights", "colliderRadius", "coin", "bigCoin", "bolt"});
    const ContentNode weights = root["dropWeights"];
    if (weights.size() != 2) weights.Fail("expected the coin and big-coin weights");
    c.dropWeights = {weights[0].FloatIn(0, 1), weights[1].FloatIn(0, 1)};
    // Each weight may be valid alone and the pair still be refused: 0.8 and 0.3 sum to 1.1. The
    // built-in pair sums to 0.95.
    if (c.dropWeights[0] + c.dropWeights[1] > 1.0f) weights.Fail("the weights must sum to at most 1");
    c.pickupRadius = root["colliderRadius"].FloatIn(0.05f, 20.0f);
    // This order fixes the index of each pickup in c.pickups. BuildPickupTemplates counts on it:
    // it makes index 2 the bolt, and the two weights belong to indexes 0 and 1.
    const char* keys[3] = {"coin", "bigCoin", "bolt"};
    for (int i = 0; i < 3; ++i) {
        const ContentNode p = root[keys[i]];
        p.OnlyKeys({"value", "collectSFX", "model"});
        PickupDef& d = c.pickups[i];
        d.name = keys[i];
        d.value = p["value"].IntIn(1, 1000000);
        d.collectSFX = Names(p["collectSFX"]);
        d.look = ReadLook(p["model"]);
    }
}

void ReadPopups(const ContentNode& root, EnemyContent& c) {
    root.OnlyKeys({"extraScore"});
    const ContentNode p = root["extraScore"];
    p.OnlyKeys({"size", "fontSize", "faceEuler", "colors"});
    c.popup.size = Vec2(p["size"][0].FloatIn(1, 4096), p["size"][1].FloatIn(1, 4096));
    c.popup.fontSize = p["fontSize"].FloatIn(1, 1000);
    c.popup.faceEuler = p["faceEuler"].ToVec3();
    const ContentNode colors = p["colors"];
    colors.OnlyKeys({"Damage", "Coin"});
    // The popup picks its colour by ScoreType, so this list must keep the order of that enum:
    // Damage first, then Coin.
    c.popup.colors = {colors["Damage"].ToColor(), colors["Coin"].ToColor()};
}

// The single way from text to EnemyContent, used for the shipped files, the built-in text and the
// checks, so all of them meet the same rules. It returns complete content or raises an error.
std::unique_ptr<EnemyContent> Parse(const ContentFile& enemies, const ContentFile& pickups,
                                    const ContentFile& popups) {
    auto c = std::make_unique<EnemyContent>();
    ReadEnemies(enemies.Root(), *c);
    ReadPickups(pickups.Root(), *c);
    ReadPopups(popups.Root(), *c);
    // Must come after the three readers, because a field counts as unread until one of them has
    // asked for it.
    for (const ContentFile* f : {&enemies, &pickups, &popups}) f->Root().RefuseUnreadFields();
    return c;
}

// What plays when a shipped file is damaged: every kind as a plain shape, the
// three pickups and the popup, so the game still starts and can be played.
std::unique_ptr<EnemyContent> BuiltIn() {
    // Has to satisfy the same checks as a shipped file. When IsBuiltNormalKind accepts a new kind,
    // or a kind gains a required field, this text needs it too; otherwise the fallback itself
    // raises an error, and Content() does not catch that one.
    static const char* const kEnemies = R"({
        "healthBar": {"size": [160, 22], "scale": 0.012, "faceEuler": [52, 0, 0],
                      "backColor": "#1E1E28CC", "fillColor": "#FF4D4D"},
        "destroyedEffect": {"duration": 0.6, "burst": 24, "lifetime": [0.3, 0.6], "speed": [4, 9],
                            "size": [0.25, 0.5], "colors": ["#FFD23F", "#FF6B35"]},
        "normal": {
          "Enemy01": {"maxHealth": 1000, "scoreValue": 10, "powerUpDropProbability": 0.04,
                      "healthBarOffset": [0, 2.2, 1.6], "colliderRadius": 1.1, "pooledAmount": 20,
                      "destroyedSFX": ["explosion_small"],
                      "model": [{"shape": "sphere", "position": [0, 1, 0], "scale": [2, 1.6, 2], "color": "#7BD389"}]},
          "Enemy02": {"maxHealth": 1600, "enemySpeed": 5, "scoreValue": 15, "powerUpDropProbability": 0.05,
                      "healthBarOffset": [0, 2.4, 1.8], "colliderRadius": 1.2, "pooledAmount": 20,
                      "destroyedSFX": ["explosion_small"],
                      "model": [{"shape": "box", "position": [0, 1, 0], "scale": [2, 1.6, 2], "color": "#5DA9E9"}]},
          "Enemy03": {"maxHealth": 2400, "enemySpeed": 4.5, "scoreValue": 20, "powerUpDropProbability": 0.06,
                      "healthBarOffset": [0, 2.6, 2.0], "colliderRadius": 1.3, "pooledAmount": 20,
                      "destroyedSFX": ["explosion_big"],
                      "model": [{"shape": "cylinder", "position": [0, 0.8, 0], "scale": [2.4, 1.6, 2.4], "color": "#B388EB"}]},
          "Enemy04": {"maxHealth": 600, "enemySpeed": 8, "scoreValue": 12, "powerUpDropProbability": 0.03,
                      "healthBarOffset": [0, 2.0, 1.4], "colliderRadius": 0.9, "pooledAmount": 20,
                      "destroyedSFX": ["explosion_small"],
                      "model": [{"shape": "capsule", "position": [0, 0.9, 0], "euler": [90, 0, 0], "scale": [1.2, 1.1, 1.2], "color": "#FFB347"}]},
          "EnemyAngry": {"maxHealth": 1400, "enemySpeed": 5, "scoreValue": 25, "powerUpDropProbability": 0.05,
                      "healthBarOffset": [0, 2.2, 1.6], "colliderRadius": 1.1, "pooledAmount": 8,
                      "destroyedSFX": ["explosion_small"], "laneColor": "#FF3B3059", "markerColor": "#FF5A3C", "dustColor": "#D9C3A0",
                      "model": [{"shape": "box", "position": [0, 1, 0], "scale": [2, 1.4, 2], "color": "#D62828"}]},
          "EnemyBomb": {"maxHealth": 900, "enemySpeed": 5.5, "scoreValue": 20, "powerUpDropProbability": 0.05,
                      "healthBarOffset": [0, 2.2, 1.6], "colliderRadius": 1.1, "pooledAmount": 8,
                      "destroyedSFX": ["explosion_small"],
                      "model": [{"shape": "sphere", "position": [0, 1, 0], "scale": [2, 1.4, 2], "color": "#2B2D42"}]},
          "EnemyCheeky": {"maxHealth": 3000, "enemySpeed": 1, "scoreValue": 40, "powerUpDropProbability": 0.05,
                      "healthBarOffset": [0, 2.2, 1.6], "colliderRadius": 1.1, "pooledAmount": 8,
                      "destroyedSFX": ["explosion_small"], "coinsWhenHit": [1, 2], "coinsWhenDestroyed": [4, 7], "cheekyAppearDuration": 2.5,
                      "model": [{"shape": "sphere", "position": [0, 1, 0], "scale": [2, 1.4, 2], "color": "#FF70A6"}]},
          "EnemyDrop": {"maxHealth": 700, "enemySpeed": 6, "scoreValue": 15, "powerUpDropProbability": 0.05,
                      "healthBarOffset": [0, 2.2, 1.6], "colliderRadius": 1.1, "pooledAmount": 8,
                      "destroyedSFX": ["explosion_small"],
                      "model": [{"shape": "cone", "position": [0, 1, 0], "scale": [2, 1.4, 2], "color": "#2EC4B6"}]},
          "EnemyGalaga": {"maxHealth": 800, "enemySpeed": 0, "scoreValue": 15, "powerUpDropProbability": 0.05,
                      "healthBarOffset": [0, 2.2, 1.6], "colliderRadius": 1.1, "pooledAmount": 8,
                      "destroyedSFX": ["explosion_small"], "path": [[-6, 26], [-6, 16], [-3, 9], [3, 9], [6, 16], [5, 24], [-1, 26], [-7, 19], [-13, 12]],
                      "model": [{"shape": "capsule", "position": [0, 1, 0], "scale": [2, 1.4, 2], "color": "#FFD166"}]},
          "EnemyGalagaBonus": {"maxHealth": 600, "enemySpeed": 0, "scoreValue": 50, "powerUpDropProbability": 0.05,
                      "healthBarOffset": [0, 2.2, 1.6], "colliderRadius": 1.1, "pooledAmount": 8,
                      "destroyedSFX": ["explosion_small"], "path": [[6, 26], [6, 14], [0, 9], [-6, 14], [-6, 24], [0, 22], [6, 17], [13, 12]],
                      "model": [{"shape": "capsule", "position": [0, 1, 0], "scale": [2, 1.4, 2], "color": "#FFF3B0"}]},
          "EnemyJumpy": {"maxHealth": 1200, "enemySpeed": 5, "scoreValue": 18, "powerUpDropProbability": 0.05,
                      "healthBarOffset": [0, 2.2, 1.6], "colliderRadius": 1.1, "pooledAmount": 8,
                      "destroyedSFX": ["explosion_small"],
                      "model": [{"shape": "sphere", "position": [0, 1, 0], "scale": [2, 1.4, 2], "color": "#A7C957"}]},
          "EnemyPortal": {"maxHealth": 1800, "enemySpeed": 4, "scoreValue": 30, "powerUpDropProbability": 0.05,
                      "healthBarOffset": [0, 2.2, 1.6], "colliderRadius": 1.1, "pooledAmount": 8,
                      "destroyedSFX": ["explosion_small"], "hitCountBeforeReact": 5,
                      "model": [{"shape": "cylinder", "position": [0, 1, 0], "scale": [2, 1.4, 2], "color": "#7B2CBF"}]},
          "EnemySway": {"maxHealth": 1100, "enemySpeed": 4.5, "scoreValue": 18, "powerUpDropProbability": 0.05,
                      "healthBarOffset": [0, 2.2, 1.6], "colliderRadius": 1.1, "pooledAmount": 8,
                      "destroyedSFX": ["explosion_small"], "swayX": [-4, 4],
                      "model": [{"shape": "sphere", "position": [0, 1, 0], "scale": [2, 1.4, 2], "color": "#90E0EF"}]},
          "EnemySweep": {"maxHealth": 1500, "enemySpeed": 0, "scoreValue": 22, "powerUpDropProbability": 0.05,
                      "healthBarOffset": [0, 2.2, 1.6], "colliderRadius": 1.1, "pooledAmount": 8,
                      "destroyedSFX": ["explosion_small"], "motion": {"width": 3, "period": 3, "descentSpeed": 3.2},
                      "model": [{"shape": "cylinder", "position": [0, 1, 0], "scale": [2, 1.4, 2], "color": "#ADB5BD"}]},
          "EnemySweepRound": {"maxHealth": 1500, "enemySpeed": 0, "scoreValue": 22, "powerUpDropProbability": 0.05,
                      "healthBarOffset": [0, 2.2, 1.6], "colliderRadius": 1.1, "pooledAmount": 8,
                      "destroyedSFX": ["explosion_small"], "motion": {"width": 2.5, "period": 2.4, "descentSpeed": 3.2},
                      "model": [{"shape": "box", "position": [0, 1, 0], "scale": [2, 1.4, 2], "color": "#F77F00"}]}}})";
    static const char* const kPickups = R"({
        "dropWeights": [0.78, 0.17], "colliderRadius": 0.9,
        "coin": {"value": 1, "collectSFX": ["coin"],
                 "model": [{"shape": "cylinder", "position": [0, 0.4, 0], "euler": [0, 0, 90], "scale": [0.9, 0.18, 0.9], "color": "#FFD23F"}]},
        "bigCoin": {"value": 5, "collectSFX": ["coin"],
                    "model": [{"shape": "cylinder", "position": [0, 0.6, 0], "euler": [0, 0, 90], "scale": [1.4, 0.25, 1.4], "color": "#FFB000"}]},
        "bolt": {"value": 1, "collectSFX": ["bolt"],
                 "model": [{"shape": "cylinder", "position": [0, 0.5, 0], "scale": [0.35, 0.9, 0.35], "color": "#B8C4D6"}]}})";
    static const char* const kPopups = R"({
        "extraScore": {"size": [260, 90], "fontSize": 64, "faceEuler": [52, 0, 0],
                       "colors": {"Damage": "#FFFFFF", "Coin": "#FFD23F"}}})";
    return Parse(ContentFile::FromText("built-in enemies", kEnemies),
                 ContentFile::FromText("built-in pickups", kPickups),
                 ContentFile::FromText("built-in popups", kPopups));
}

// The first call parses and later calls return the same object. The three files stand or fall
// together: a fault in the popups also replaces the enemies and pickups. Once the fallback is in
// place the files are not tried again. Only ContentError leads to the fallback; other exceptions
// pass through to the caller.
const EnemyContent& Content() {
    static std::unique_ptr<EnemyContent> loaded;
    if (!loaded) {
        try {
            loaded = Parse(ContentFile::Load("enemies.json"), ContentFile::Load("pickups.json"),
                           ContentFile::Load("popups.json"));
        } catch (const ContentError& e) {
            Debug::LogError(std::string(e.what()) + " (playing the built-in enemies and pickups instead)");
            loaded = BuiltIn();
        }
    }
    return *loaded;
}

// The child is stretched over its parent, so it takes its size from the canvas and needs none of
// its own.
GameObject* UiChild(Scene& s, const char* name, GameObject* parent) {
    GameObject* g = s.CreateObject(name, &parent->transform());
    g->AddComponent<RectTransform>()->Stretch();
    return g;
}

// The lambda holds its own copy of the bar's definition, so the Prefab does not depend on the
// reference it was made from.
Prefab HealthBarTemplate(const BarDef& bar) {
    return Prefab("EnemyHealthBar", [bar](Scene& s) {
        GameObject* root = s.CreateObject("EnemyHealthBar");
        auto* canvas = root->AddComponent<Canvas>();
        canvas->renderMode = CanvasRenderMode::WorldSpace;
        canvas->rectTransform().SetSizeDelta(bar.size);
        root->AddComponent<EnemyCanvasController>();
        // Brings canvas units down to world size: the built-in 160 by 22 at 0.012 gives a bar 1.92
        // wide and 0.264 high. Without it the bar would be 160 world units wide.
        root->transform().SetLocalScale(Vec3(bar.scale));
        root->transform().SetLocalEulerAngles(bar.faceEuler);
        // The bar only shows; it must not catch the finger that steers under it.
        auto* back = UiChild(s, "Back", root)->AddComponent<Image>();
        back->color = bar.backColor;
        back->raycastTarget = false;
        auto* fill = UiChild(s, "Fill", root)->AddComponent<Image>();
        fill->color = bar.fillColor;
        fill->raycastTarget = false;
        // The fill is drawn as a horizontal share of the image. HealthBarController is handed this
        // image and not the back, which stays as the full-length ground.
        fill->type = ImageType::Filled;
        fill->fillMethod = FillMethod::Horizontal;
        root->AddComponent<HealthBarController>()->healthBarImage = fill;
        return root;
    });
}

Prefab DestroyedEffectTemplate(const EffectDef& fx) {
    return Prefab("EnemyDestroyedEffect", [fx](Scene& s) {
        GameObject* g = s.CreateObject("EnemyDestroyedEffect");
        AddBurst(*g, fx, ParticleShapeType::Sphere, 0.5f);
        // A particle born at the very end of the duration can still live for the longest lifetime,
        // so the object must outlast both. The built-in effect gives 0.6 + 0.6 = 1.2; the duration
        // alone would cut off late particles.
        g->AddComponent<EffectAutoDestroy>()->lifetime = fx.duration + fx.lifetime.max;
        return g;
    });
}

// The renderer sits on a child, apart from the root that carries the collider and the behaviour,
// so the model can be moved or turned without shifting those.
void AddLook(Scene& s, GameObject* parent, const Look& look) {
    GameObject* model = s.CreateObject("Model", &parent->transform());
    auto* r = model->AddComponent<MeshRenderer>();
    r->SetMesh(look.mesh);
    r->SetSharedMaterial(look.material);
}

// Splits the work in two: what the copies can share is prepared here once, and the lambda does
// only what each new enemy needs. It captures by value, so it stays valid after this call returns.
Prefab EnemyTemplate(const EnemyDef& d, Prefab healthBar, Prefab effect) {
    // Clips are looked up once per scene build, not for every pooled copy.
    const std::vector<AudioClipPtr> destroyedSFX = AudioLibrary::Clips(d.destroyedSFX);
    // Made outside the lambda so that the kind's copies refer to the same extra templates; inside,
    // each pooled enemy would make its own set.
    const EnemyKindParts parts = MakeKindParts(d.type, d.kind);
    return Prefab(d.name, [d, healthBar, effect, destroyedSFX, parts](Scene& s) {
        GameObject* g = s.CreateObject(d.name);
        g->SetLayer(CONSTANTS::LAYER_ENEMY);
        // The centre is raised by 1 because the models stand on the root's origin: the built-in
        // ones have their middle at a height of 0.8 to 1. A sphere around the origin would sit
        // half below them.
        g->AddComponent<SphereCollider>(d.colliderRadius)->SetCenter(Vec3(0, 1, 0));
        AddLook(s, g, d.look);
        // Picks the component class for the kind and fills in the kind's own fields. It comes back
        // as an Enemy, so the shared fields below are set in one place for every kind.
        Enemy* e = AddKindComponent(s, g, d.type, d.kind, parts);
        e->maxHealth = d.maxHealth;
        e->enemySpeed = d.enemySpeed;
        e->scoreValue = d.scoreValue;
        e->powerUpDropProbability = d.powerUpDropProbability;
        e->healthBarOffset = d.healthBarOffset;
        // The enemy receives templates here, not finished objects; no bar or effect is built by
        // this lambda.
        e->healthBarTemplate = healthBar;
        e->destroyedParticle = effect;
        e->destroyedArraySFX = destroyedSFX;
        // Enemies face the player (down the screen).
        g->transform().SetLocalEulerAngles(Vec3(0, 180, 0));
        return g;
    });
}

// Serves all three pickups. The bolt flag changes nothing but the component class.
Prefab PickupTemplate(const PickupDef& d, float radius, bool bolt) {
    const std::vector<AudioClipPtr> collectSFX = AudioLibrary::Clips(d.collectSFX);
    return Prefab(d.name, [d, radius, bolt, collectSFX](Scene& s) {
        GameObject* g = s.CreateObject(d.name);
        g->SetLayer(CONSTANTS::LAYER_COIN);
        g->AddComponent<SphereCollider>(radius);
        AddLook(s, g, d.look);
        // Works because GemController is a CoinController: both branches end in the same pointer
        // type, and the value and sounds below are set alike.
        CoinController* c = bolt ? g->AddComponent<GemController>() : g->AddComponent<CoinController>();
        c->value = d.value;
        c->randomCollectSFX = collectSFX;
        return g;
    });
}

Prefab PopupTemplate(const PopupDef& p) {
    return Prefab("ExtraScore", [p](Scene& s) {
        GameObject* root = s.CreateObject("ExtraScore");
        auto* canvas = root->AddComponent<Canvas>();
        canvas->renderMode = CanvasRenderMode::WorldSpace;
        canvas->rectTransform().SetSizeDelta(p.size);
        root->transform().SetLocalEulerAngles(p.faceEuler);
        auto* label = UiChild(s, "Text", root)->AddComponent<Text>();
        label->settings.fontSize = p.fontSize;
        label->settings.alignment = TextAnchor::MiddleCenter;
        label->settings.style = FontStyle::Bold;
        // Keeps the score on one line even when it is wider than the popup's box.
        label->settings.wrap = false;
        auto* popup = root->AddComponent<ExtraScoreController>();
        popup->scoreText = label;
        popup->colorList = p.colors;
        return root;
    });
}

// Makes a child object of the given parent to carry the pool. The list holds a single template, so
// a pool never mixes kinds. The returned pointer is not the caller's to delete; the component
// belongs to its scene object.
PoolManager* MakePool(Scene& scene, Transform* parent, const std::string& name, Prefab templ, int amount) {
    auto* pool = scene.CreateObject("Pool " + name, parent)->AddComponent<EnemyPoolManager>();
    pool->pooledObjectTemplates = {std::move(templ)};
    pool->pooledAmount = amount;
    pool->willGrow = true;
    pool->addRandomly = false;
    return pool;
}

}  // namespace

// Does the parsing ahead of time, so the file reading and a possible fallback message happen here
// and not in the middle of a scene build. Leaving the call out is allowed, as Content() loads on
// demand.
void LoadEnemyContent() {
    (void)Content();
}

// Gives other parts the same bar the normal enemies use. Each call wraps the cached definition in
// a new Prefab.
Prefab EnemyHealthBarTemplate() {
    return HealthBarTemplate(Content().bar);
}
Prefab EnemyDestroyedEffectTemplate() {
    return DestroyedEffectTemplate(Content().effect);
}
// Passes by returning and fails by raising the parser's error. The result is dropped, so the
// content in play is not touched.
void CheckEnemyContent(const ContentFile& enemies, const ContentFile& pickups, const ContentFile& popups) {
    (void)Parse(enemies, pickups, popups);
}

// Runs the fallback text through the parser, so a mistake in it shows up without a damaged file
// being needed to reach it.
void CheckBuiltInEnemyContent() {
    (void)BuiltIn();
}

// Opens ReadLook to other parts, so their models follow the same rules for parts, colours and
// emission. Call it once per model and share the result, as each call builds the mesh again.
EnemyLook ReadEnemyLook(const ContentNode& model) {
    Look look = ReadLook(model);
    return EnemyLook{look.mesh, look.material};
}

// The kind's NormalType value is its slot in enemyTypePool, which must already be large enough, as
// the loop assigns and does not append. ReadEnemies has made sure that each kind built here has a
// definition, so none of their slots is skipped.
void BuildEnemyKindPools(Scene& scene, MasterPoolManager& pools) {
    const EnemyContent& c = Content();
    const Prefab healthBar = HealthBarTemplate(c.bar);
    const Prefab effect = DestroyedEffectTemplate(c.effect);
    for (const EnemyDef& d : c.normal)
        pools.enemyTypePool[static_cast<size_t>(d.type)] =
            MakePool(scene, &pools.transform(), d.name, EnemyTemplate(d, healthBar, effect), d.pooledAmount);
    BuildWeaponsScene(scene, pools);
}

void BuildPickupTemplates(GameManager& gm) {
    const EnemyContent& c = Content();
    // Same order as the drop weights set below: template 0 goes with weight 0 and template 1 with
    // weight 1. Changing one list means changing the other.
    gm.coinTemplates = {PickupTemplate(c.pickups[0], c.pickupRadius, false),
                        PickupTemplate(c.pickups[1], c.pickupRadius, false),
                        PickupTemplate(c.pickups[2], c.pickupRadius, true)};
    gm.coinDropProbability = c.dropWeights;
    gm.extraScoreTemplate = PopupTemplate(c.popup);
    {
        // A popup's top, at the height of its rise, stays below the HUD band.
        const WorldDef& w = WorldContent::Get().world;
        const float top = 1.0f + ExtraScoreController::kRise + 1.2f;
        // A static field, so this one limit holds for all popups. It is worked out from the world
        // content's camera position, rotation and field of view, and keeps its value until the
        // templates are built again.
        ExtraScoreController::fieldTopZ =
            HudBand::FieldTopZ(w.gameplayPosition, QuatFromEuler(w.gameplayRotation), w.fieldOfView, top);
    }
}

// Builds everything of this part for one scene. It may be called for each new scene: the parsed
// content is reused, while the pools and templates are made afresh.
void BuildEnemyScene(Scene& scene, GameManager& gm, MasterPoolManager& pools) {
    // The pools make objects; the pickups' templates make none, so the order between them
    // changes nothing.
    BuildEnemyKindPools(scene, pools);
    BuildPickupTemplates(gm);
}
