/*
 * Turns powerups.json into the power-up part of a scene: drop pickups, upgrade records, sidekick
 * slots, the magnet follower, a banner and the upgrade page. Parse checks the text into a
 * PowerUpContent, MakeKit adds meshes, materials and sounds to form a Kit, and the builders read
 * that Kit. TheKit holds it for the life of the process, which matters because the drop prefabs
 * keep a reference to it. BuildPowerUpScene drives the builders and expects the player, canvas and
 * master menu to be set on the GameManager beforehand. Inside it the upgrade records come before
 * the page, whose rows are laid out from them.
 */
#include "scene/PowerUpScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "persistence/RecordNames.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/MagnetController.h"
#include "player/PlayerController.h"
#include "player/PowerUpAuraController.h"
#include "player/PowerUpInfo.h"
#include "player/PowerUpInfoMenuController.h"
#include "player/PowerUpKinds.h"
#include "player/PowerUpManager.h"
#include "player/PowerUpPageController.h"
#include "player/PowerUpSidekickFXController.h"
#include "player/PowerUpTwinBee.h"
#include "player/SidekickController.h"
#include "player/SidekickManager.h"
#include "scene/ContentParts.h"
#include "scene/UiKit.h"
#include "ui/CanvasManager.h"
#include "ui/MainMenuController.h"
#include "ui/MasterMenuManager.h"
#include "ui/SlotRowManager.h"

using namespace UiKit;

namespace {

// Sizes the vehicle looks, the capsule's contents and the sidekick slots, all indexed by vehicle
// ID. If it grows past ten, kPlaces in BuildSidekickSlots needs more entries, since the missing
// ones would be zero and put those sidekicks on top of the player.
constexpr int kVehicles = RecordNames::kVehicleCount;
// Parse demands exactly this many values and prices per upgrade row, so a level from 0 to 9 can
// index either list directly.
constexpr size_t kLevels = 10;  // levels 0..9

// --------------------------------------------------------------------------- content

struct Part {
    std::string shape = "box";
    // Passed to the round shapes by Primitive; a box ignores it.
    int segments = 12;
    Vec3 position{0}, euler{0}, scale{1};
    Color color = Color::White();
    bool vehicleColor = false;  // "@vehicle": the sidekick's own colour
    // Left unset when the file gives none, so that BuildLook can go on to a later part that does
    // glow.
    std::optional<Color> emission;
};

// One row of the upgrade page. Both lists are indexed by level and hold kLevels entries once Parse
// has accepted them.
struct Upgrade {
    PowerUpType type = PowerUpType::RapidFire;
    std::vector<float> values;  // durations, or heal fractions
    std::vector<int> costs;
};

// The checked form of powerups.json. After Parse there are five slots, four weights, four upgrades
// of different types and a look for each of the seven kinds, so later code can index and call at()
// without checking again.
struct PowerUpContent {
    std::vector<PowerUpType> slots;
    // Chances for slots 0 to 3 only; slot 4 takes what is left of 1.
    std::vector<float> weights;
    float radius = 1.2f;
    std::vector<Upgrade> upgrades;
    // Parse keeps minXP at or below maxXP; the two may be equal.
    int minXP = 50, maxXP = 150;
    float sidekickDuration = 10.0f;
    int shotCountBeforeChange = 1;
    // A kind without an entry is allowed: AddKind then leaves the component's own sound list
    // alone.
    std::map<PowerUpType, std::vector<std::string>> sfx;
    std::map<PowerUpType, std::vector<Part>> looks;
};

// The position in this table is the numeric value of the PowerUpType, and the code casts both
// ways. Keep it in step with the enum: a swapped pair would silently turn one power-up into
// another.
const char* const kTypeNames[] = {"RapidFire", "Magnet",     "Heal",   "Sidekick",
                                  "Shield",    "XPIncrease", "TwinBee"};

// Finds the kind by exact, case-sensitive match. There is no return after Fail, so the function
// relies on Fail throwing, and the error carries the node's own place in the file.
PowerUpType TypeNamed(const ContentNode& n) {
    const std::string s = n.String();
    for (int i = 0; i < 7; ++i)
        if (s == kTypeNames[i]) return static_cast<PowerUpType>(i);
    n.Fail("unknown power-up \"" + s +
           "\" (RapidFire, Magnet, Heal, Sidekick, Shield, XPIncrease or TwinBee)");
}

// The inverse of TypeNamed; the result also goes into object names such as "PowerUpHeal".
const char* NameOf(PowerUpType t) {
    return kTypeNames[static_cast<int>(t)];
}

// Reads one look's list of parts, filling in defaults for the optional fields. Only the Sidekick
// look passes allowVehicleColor, because it alone is built once per vehicle with a colour to put
// in.
std::vector<Part> ReadParts(const ContentNode& list, bool allowVehicleColor) {
    const size_t parts = ModelPartCount(list);
    std::vector<Part> out;
    for (size_t i = 0; i < parts; ++i) {
        const ContentNode n = list[i];
        // Refusing other keys catches a misspelt optional field, which would otherwise just leave
        // the default in place.
        n.OnlyKeys({"shape", "segments", "position", "euler", "scale", "color", "emission"});
        Part p;
        p.shape = n["shape"].String();
        // Checked here because Primitive draws a box for a name it doesn't know, which would hide
        // a typing error.
        if (p.shape != "box" && p.shape != "sphere" && p.shape != "cylinder" && p.shape != "cone" &&
            p.shape != "capsule")
            n["shape"].Fail("expected box, sphere, cylinder, cone or capsule");
        if (n.Has("segments")) p.segments = n["segments"].IntIn(3, 64);
        p.position = PartPosition(n);
        if (n.Has("euler")) p.euler = n["euler"].ToVec3();
        p.scale = PartScale(n);
        if (n.Has("color")) {
            // The string test comes first since String() is meant for text, while a colour may be
            // written in another form. Where "@vehicle" is not allowed it goes to ToColor like any
            // other value.
            if (allowVehicleColor && n["color"].json().is_string() && n["color"].String() == "@vehicle")
                p.vehicleColor = true;
            else
                p.color = n["color"].ToColor();
        }
        if (n.Has("emission")) p.emission = n["emission"].ToColor();
        out.push_back(p);
    }
    return out;
}

// Checks the whole file and copies it into a PowerUpContent, stopping at the first field that
// breaks a rule. It builds no scene objects, so CheckPowerUpContent can use it for a dry run.
PowerUpContent Parse(const ContentFile& file) {
    const ContentNode root = file.Root();
    root.OnlyKeys({"dropSlots", "dropWeights", "colliderRadius", "upgrades", "xpIncrease", "sidekick",
                   "collectSFX", "looks"});
    PowerUpContent c;
    const ContentNode slots = root["dropSlots"];
    // BuildPowerUpScene indexes this list once for each of the GameManager's templates, so a
    // shorter list can't be let through.
    if (slots.size() != 5) slots.Fail("expected the five drop slots' power-ups");
    for (size_t i = 0; i < 5; ++i) {
        const PowerUpType t = TypeNamed(slots[i]);
        // A sidekick pickup needs a vehicle ID, and BuildPickup gives one only to the pickups it
        // puts inside the capsule.
        if (t == PowerUpType::Sidekick) slots[i].Fail("a sidekick drops inside the capsule: use \"TwinBee\"");
        c.slots.push_back(t);
    }
    const ContentNode weights = root["dropWeights"];
    if (weights.size() != 4) weights.Fail("expected four weights (slots 0 to 3; slot 4 takes the rest)");
    // With the built-in weights of 0.2 each the sum is 0.8, which leaves 0.2 for slot 4.
    float sum = 0.0f;
    for (size_t i = 0; i < 4; ++i) {
        c.weights.push_back(weights[i].FloatIn(0.0f, 1.0f));
        sum += c.weights.back();
    }
    // The small margin forgives float rounding, so four weights meant to add up to exactly 1 are
    // not refused. A sum of 1 is allowed and leaves nothing for slot 4.
    if (sum > 1.0f + 1e-4f)
        weights.Fail("the weights add up to more than 1: the last slots could never drop");
    c.radius = root["colliderRadius"].FloatIn(0.2f, 5.0f);

    const ContentNode upgrades = root["upgrades"];
    // Exactly four rows, only four permitted types and no repeats together mean that each
    // upgradable kind appears once. The file's order becomes the order of the page's rows.
    if (upgrades.size() != 4) upgrades.Fail("expected the four upgradable power-ups (page rows, in order)");
    for (size_t i = 0; i < upgrades.size(); ++i) {
        const ContentNode u = upgrades[i];
        Upgrade up;
        up.type = TypeNamed(u["type"]);
        const bool heal = up.type == PowerUpType::Heal;
        if (up.type != PowerUpType::RapidFire && up.type != PowerUpType::Magnet && !heal &&
            up.type != PowerUpType::Shield)
            u["type"].Fail("only RapidFire, Heal, Magnet and Shield have levels");
        // UpgradeOf returns the first match, so a second row for the same kind would have its
        // values ignored.
        for (const Upgrade& earlier : c.upgrades)
            if (earlier.type == up.type) u["type"].Fail(std::string("a second row for ") + NameOf(up.type));
        // The name of the value field depends on the type: a Heal row that has durationAmount, or
        // a Magnet row that has healAmount, is refused.
        u.OnlyKeys({"type", heal ? "healAmount" : "durationAmount", "powerUpUpgradeCost"});
        const ContentNode values = u[heal ? "healAmount" : "durationAmount"];
        if (values.size() != kLevels) values.Fail("expected ten entries, levels 0 to 9");
        // A shield blinks for its last 2 s and shrinks for its last 0.5 s.
        const float lo = heal ? 0.01f : (up.type == PowerUpType::Shield ? 2.0f : 0.5f);
        for (size_t l = 0; l < kLevels; ++l) up.values.push_back(values[l].FloatIn(lo, heal ? 1.0f : 600.0f));
        const ContentNode costs = u["powerUpUpgradeCost"];
        if (costs.size() != kLevels) costs.Fail("expected ten prices, levels 0 to 9");
        // The upper limit of one thousand million still fits a 32-bit int.
        for (size_t l = 0; l < kLevels; ++l) up.costs.push_back(costs[l].IntIn(1, 1000000000));
        c.upgrades.push_back(up);
    }

    const ContentNode xp = root["xpIncrease"];
    xp.OnlyKeys({"minXPAmount", "maxXPAmount"});
    c.minXP = xp["minXPAmount"].IntIn(0, 100000000);
    c.maxXP = xp["maxXPAmount"].IntIn(0, 100000000);
    // Checked after both are read, since each is in range alone and only the pair can be wrong.
    if (c.maxXP < c.minXP) xp["maxXPAmount"].Fail("is below minXPAmount");

    const ContentNode sk = root["sidekick"];
    sk.OnlyKeys({"durationAmount", "shotCountBeforeChange"});
    c.sidekickDuration = sk["durationAmount"].FloatIn(1.0f, 600.0f);
    c.shotCountBeforeChange = sk["shotCountBeforeChange"].IntIn(1, 1000);

    // Parsing needs a running Engine with its AudioLibrary module. Sound names are checked only
    // when the library holds something; with an empty library they are taken as written.
    AudioLibrary& lib = Engine::Current().Module<AudioLibrary>();
    const ContentNode sfx = root["collectSFX"];
    for (const std::string& key : sfx.Keys()) {
        // Wraps the key in a JSON string so that TypeNamed can check it and report it as
        // "collectSFX.<key>". The node is given a pointer to keyText, so the text has to outlive
        // the call.
        const nlohmann::json keyText = key;
        const PowerUpType t = TypeNamed(ContentNode(file.name(), "collectSFX." + key, &keyText));
        const ContentNode list = sfx[key];
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string name = list[i].String();
            if (lib.size() > 0 && !lib.Has(name))
                list[i].Fail("no sound named \"" + name + "\" in content/sounds.json");
            c.sfx[t].push_back(name);
        }
    }

    const ContentNode looks = root["looks"];
    // Walks the known kinds rather than the file's keys, so a missing look is reported by name.
    // Sidekick and TwinBee both need one: the first is shown inside the shell drawn by the second.
    for (int t = 0; t < 7; ++t) {
        if (!looks.Has(kTypeNames[t])) looks.Fail(std::string("no look for ") + kTypeNames[t]);
        c.looks[static_cast<PowerUpType>(t)] =
            ReadParts(looks[kTypeNames[t]], static_cast<PowerUpType>(t) == PowerUpType::Sidekick);
    }
    // The loop above only asks for names it knows, so this pass over the file's own keys is what
    // catches an extra or misspelt one.
    for (const std::string& key : looks.Keys()) {
        const nlohmann::json keyText = key;
        (void)TypeNamed(ContentNode(file.name(), "looks." + key, &keyText));
    }
    // Has to stay last: a field counts as read only once the code above has asked for it.
    root.RefuseUnreadFields();
    return c;
}

// --------------------------------------------------------------------------- looks

struct Look {
    // Shared pointers let the pickups built from one Look use the same mesh and material instead
    // of building them for each drop.
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
};

// Shapes have a radius of 0.5, or a side of 1 for the box, so a part's scale reads as its width: a
// sphere with scale 1.5 is 1.5 across. The shape names must match those ReadParts lets through;
// anything else becomes a box.
Mesh Primitive(const Part& p) {
    if (p.shape == "sphere") return Mesh::Sphere(0.5f, p.segments, 8);
    if (p.shape == "cylinder") return Mesh::Cylinder(0.5f, 1.0f, p.segments);
    if (p.shape == "cone") return Mesh::Cone(0.5f, 1.0f, p.segments);
    if (p.shape == "capsule") return Mesh::Capsule(0.5f, 2.0f, p.segments, 3);
    return Mesh::Box(Vec3(1));
}

// One mesh tinted per part; a see-through part makes the whole look see-through.
Look BuildLook(const std::vector<Part>& parts, Color vehicleColor) {
    // All parts are merged into a single mesh with one material. Colours can therefore differ from
    // part to part, while transparency and glow are shared by the whole look.
    auto mesh = std::make_shared<Mesh>();
    Color emission = Color::Black();
    float alpha = 1.0f;
    for (const Part& p : parts) {
        // Translation, rotation and scale are multiplied in that order, so a point is scaled
        // first, then turned, then moved. Scale thus works along the part's own axes: the built-in
        // capsule is stretched before it is laid on its side and lifted.
        Mat4 m = glm::translate(Mat4(1.0f), p.position);
        m = m * glm::mat4_cast(QuatFromEuler(p.euler));
        m = glm::scale(m, p.scale);
        const Color tint = p.vehicleColor ? vehicleColor : p.color;
        // The lowest alpha wins: parts at 1.0 and 0.6 give a look at 0.6. The tint goes into the
        // mesh with alpha 1, so transparency comes from the material alone and is not applied
        // twice.
        alpha = std::min(alpha, tint.a);
        mesh->Append(Primitive(p), m, tint.WithAlpha(1.0f));
        // The first part with an emission other than black sets the glow for the whole look; later
        // ones are ignored.
        if (p.emission && emission == Color::Black()) emission = *p.emission;
    }
    // The material is white so that the tints stored in the mesh show unchanged.
    auto material = std::make_shared<Material>(Color::White().WithAlpha(alpha), emission);
    material->castShadows = alpha >= 1.0f;
    return Look{mesh, material};
}

// Hangs the look on a child object, so it can be scaled or moved without touching the parent's
// collider. The child copies the parent's layer at this moment, so set the parent's layer first.
GameObject* AddVisual(Scene& s, GameObject* parent, const Look& look, const char* name = "Visual") {
    GameObject* v = s.CreateObject(name, &parent->transform());
    v->SetLayer(parent->layer());
    v->AddComponent<MeshRenderer>(look.mesh, look.material);
    return v;
}

// --------------------------------------------------------------------------- vehicles

struct VehicleLook {
    std::string name;
    Color color = Color::White();
};

// Each vehicle's name and body colour from vehicles.json (the player's part has already
// reported a damaged file; plain names and white stand in then).
std::vector<VehicleLook> VehicleLooks() {
    std::vector<VehicleLook> out(kVehicles);
    // Filled before the file is opened, so that each vehicle has a usable name whatever happens
    // next.
    for (int i = 0; i < kVehicles; ++i) out[static_cast<size_t>(i)].name = RecordNames::Vehicle(i);
    try {
        const ContentFile f = ContentFile::Load("vehicles.json");
        const ContentNode list = f.Root()["vehicles"];
        // Extra entries in the file are ignored and missing ones keep their defaults. An error
        // part way through keeps what was already read: if entry 4 fails, vehicles 0 to 3 have
        // their own names and colours.
        for (size_t i = 0; i < list.size() && i < out.size(); ++i) {
            out[i].name = list[i]["name"].String();
            // The first body part stands for the colour of the whole vehicle.
            out[i].color = list[i]["body"][0]["color"].ToColor();
        }
    } catch (const ContentError&) {
    }
    return out;
}

// --------------------------------------------------------------------------- pickups

struct Kit {
    // Everything a builder needs, made once by MakeKit. The content is kept beside the finished
    // looks because AddKind and BuildPickup still take their numbers from it.
    PowerUpContent content;
    std::map<PowerUpType, Look> looks;
    std::vector<Look> sidekickLooks;  // by vehicle
    std::map<PowerUpType, std::vector<AudioClipPtr>> sfx;
};

// Returns a pointer into the content's own list, good only while that list is unchanged, or null
// for a kind without levels such as TwinBee.
const Upgrade* UpgradeOf(const PowerUpContent& c, PowerUpType t) {
    for (const Upgrade& u : c.upgrades)
        if (u.type == t) return &u;
    return nullptr;
}

// Adds the kind's component with its values (an upgradable kind missing from the rows
// gets no levels: it does nothing).
PowerUp* AddKind(GameObject* g, PowerUpType t, const Kit& kit) {
    // A null here is normal for XPIncrease, Sidekick and TwinBee, whose cases take single values
    // from the content instead.
    const Upgrade* u = UpgradeOf(kit.content, t);
    const std::vector<float> values = u ? u->values : std::vector<float>{};
    PowerUp* p = nullptr;
    // Each kind has its own case, and p is used right after the switch. A kind added to the enum
    // needs a case here, or p would still be null at that point.
    switch (t) {
        case PowerUpType::RapidFire: {
            auto* k = g->AddComponent<PowerUpRapidFire>();
            k->durationAmount = values;
            k->localisedString = "{0}s";
            p = k;
            break;
        }
        case PowerUpType::Magnet:
            p = g->AddComponent<PowerUpMagnet>();
            static_cast<PowerUpMagnet*>(p)->durationAmount = values;
            break;
        case PowerUpType::Heal:
            p = g->AddComponent<PowerUpHPHeal>();
            static_cast<PowerUpHPHeal*>(p)->healAmount = values;
            break;
        case PowerUpType::Shield:
            p = g->AddComponent<PowerUpShield>();
            static_cast<PowerUpShield*>(p)->durationAmount = values;
            break;
        case PowerUpType::XPIncrease: {
            auto* k = g->AddComponent<PowerUpXPIncrease>();
            k->minXPAmount = kit.content.minXP;
            k->maxXPAmount = kit.content.maxXP;
            p = k;
            break;
        }
        case PowerUpType::Sidekick: {
            auto* k = g->AddComponent<PowerUpSidekick>();
            k->durationAmount = kit.content.sidekickDuration;
            p = k;
            break;
        }
        case PowerUpType::TwinBee: {
            auto* k = g->AddComponent<PowerUpTwinBee>();
            k->shotCountBeforeChange = kit.content.shotCountBeforeChange;
            p = k;
            break;
        }
    }
    p->powerUpType = t;
    // The list is replaced only when the file names sounds for this kind.
    if (auto it = kit.sfx.find(t); it != kit.sfx.end()) p->powerUpCollectSFX = it->second;
    return p;
}

// Makes one complete pickup in the scene; the prefabs set up in BuildPowerUpScene call it. An
// ordinary kind is a collider, a look and its component, while TwinBee also carries a whole set of
// sidekick pickups.
GameObject* BuildPickup(Scene& s, PowerUpType t, const Kit& kit) {
    GameObject* g = s.CreateObject(std::string("PowerUp") + NameOf(t));
    g->SetLayer(CONSTANTS::LAYER_POWER_UP);
    // The centre is raised by 1 because the built-in looks sit about that high above the object's
    // origin.
    g->AddComponent<SphereCollider>(kit.content.radius)->SetCenter(Vec3(0, 1, 0));
    if (t != PowerUpType::TwinBee) {
        AddVisual(s, g, kit.looks.at(t));
        AddKind(g, t, kit);
        return g;
    }
    // The capsule: its shell and one sidekick pickup per vehicle inside, in ID order. The
    // children are made before the capsule's component, which takes them when it wakes.
    GameObject* shell = AddVisual(s, g, kit.looks.at(PowerUpType::TwinBee), "Shell");
    std::vector<Handle<GameObject>> entries;
    for (int i = 0; i < kVehicles; ++i) {
        GameObject* e = s.CreateObject("Sidekick" + RecordNames::Vehicle(i), &g->transform());
        e->SetLayer(CONSTANTS::LAYER_POWER_UP);
        e->AddComponent<SphereCollider>(kit.content.radius)->SetCenter(Vec3(0, 1, 0));
        GameObject* v = AddVisual(s, e, kit.sidekickLooks[static_cast<size_t>(i)]);
        // Shrinks the sidekick to fit in the shell, then lifts it. The built-in body at height 0.8
        // ends up at 0.8 * 0.8 + 0.3 = 0.94, close to the middle of the collider.
        v->transform().SetLocalScale(Vec3(0.8f));
        v->transform().SetLocalPosition(Vec3(0, 0.3f, 0));
        // The cast holds because AddKind creates a PowerUpSidekick for this type; changing that
        // case means changing this line.
        auto* k = static_cast<PowerUpSidekick*>(AddKind(e, PowerUpType::Sidekick, kit));
        // The ID equals the position in the capsule's list, so either one identifies the vehicle.
        k->vehicleID = static_cast<ID>(i);
        entries.emplace_back(e);
    }
    auto* capsule = static_cast<PowerUpTwinBee*>(AddKind(g, PowerUpType::TwinBee, kit));
    capsule->powerUpList = std::move(entries);
    capsule->transparentCube = shell;
    return g;
}

// Turns checked content into things that can be drawn and played. The content is moved in first
// and read from the kit afterwards, as the parameter is no longer usable after the move.
Kit MakeKit(PowerUpContent content) {
    Kit kit;
    kit.content = std::move(content);
    for (const auto& [t, parts] : kit.content.looks) kit.looks[t] = BuildLook(parts, Color::White());
    for (const VehicleLook& v : VehicleLooks())
        kit.sidekickLooks.push_back(BuildLook(kit.content.looks.at(PowerUpType::Sidekick), v.color));
    // Names become clips here, so the sound library has to be filled before the first call to
    // TheKit.
    for (const auto& [t, names] : kit.content.sfx) kit.sfx[t] = AudioLibrary::Clips(names);
    return kit;
}

// --------------------------------------------------------------------------- screens

struct RowLook {
    const char* name;  // a term
    UiIcon icon;
    Color color;
};

// Shield is the default case. That is enough because Parse lets only four kinds have upgrade rows,
// but a fifth would need its own case or it would appear as a shield.
RowLook RowLookOf(PowerUpType t) {
    switch (t) {
        case PowerUpType::RapidFire:
            return {"RAPID FIRE", UiIcon::RapidFire, Color::FromHex(0xFF6A3D)};
        case PowerUpType::Heal:
            return {"HEAL", UiIcon::Heart, Color::FromHex(0x3DDC6A)};
        case PowerUpType::Magnet:
            return {"MAGNET", UiIcon::Magnet, Color::FromHex(0x9B5CF7)};
        default:
            return {"SHIELD", UiIcon::Shield, Color::FromHex(0x3FA9F5)};
    }
}

// Searches depth first, the object itself before its children, and returns the first Text it
// meets, or null when there is none.
Text* FindLabel(GameObject& g) {
    if (Text* t = g.GetComponent<Text>()) return t;
    for (Transform* c : g.transform().children())
        if (Text* t = FindLabel(c->gameObject())) return t;
    return nullptr;
}

// Builds the upgrade page under the holder, with one row per record in the manager. BuildRecords
// must have run first: with an empty record list the page would have no rows. The caller links the
// manager to the page afterwards.
PowerUpPageController* BuildPage(RectTransform* holder, PowerUpManager& manager) {
    RectTransform* page = Full("UI_PowerUp", holder);
    Paint(page, Color::FromHex(0x2B3F7A));
    auto* ui = page->gameObject().AddComponent<PowerUpPageController>();
    Label(Node("Title", page, kTop, Vec2(0.0f, -260.0f), Vec2(1000.0f, 140.0f)), T("POWER-UPS"), 100.0f,
          kGold);
    // The button callbacks keep a handle instead of a bare pointer, so a press that arrives after
    // the page is gone finds null and does nothing.
    Handle<PowerUpPageController> h = ui;
    PlateButton("CloseButton", page, Vec2(1.0f, 1.0f), Vec2(-110.0f, -260.0f), Vec2(140.0f, 140.0f), "",
                UiIcon::Close, kRedLook, [h] {
                    if (PowerUpPageController* p = h.Get()) p->HidePage();
                });

    // The caption a row's picture slides in.
    RectTransform* caption =
        Node("PowerUpInfoMenu", page, kBottom, Vec2(0.0f, 170.0f), Vec2(1080.0f, 130.0f));
    auto* captionUi = caption->gameObject().AddComponent<PowerUpInfoMenuController>();
    captionUi->background =
        Paint(Node("Background", caption, kCenter, Vec2(0.0f), Vec2(1080.0f, 130.0f)), kInk.WithAlpha(0.85f));
    // The caption lies over the page, so it is kept from catching presses meant for what is under
    // it.
    captionUi->background->raycastTarget = false;
    captionUi->powerUpInfo =
        Label(Node("Text", caption, kCenter, Vec2(0.0f), Vec2(1000.0f, 110.0f)), "", 70.0f, kGold);
    captionUi->powerUpInfo->raycastTarget = false;
    Handle<PowerUpInfoMenuController> captionHandle = captionUi;
    caption->gameObject().SetActive(false);

    // Each turn adds one entry to levelText, infoText, buttonList and costText. The same index
    // therefore means the same row in all four and in the manager's powerUpInfoList; skipping an
    // entry would shift the rows after it.
    for (size_t i = 0; i < manager.powerUpInfoList.size(); ++i) {
        const PowerUpType type = manager.powerUpInfoList[i]->powerUpType;
        const RowLook look = RowLookOf(type);
        // Rows step down by 290 from 420, giving 420, 130, -160 and -450. At a height of 250 each,
        // that leaves a gap of 40 between them.
        const float y = 420.0f - 290.0f * static_cast<float>(i);
        RectTransform* row =
            Node(std::string("Row") + NameOf(type), page, kCenter, Vec2(0.0f, y), Vec2(980.0f, 250.0f));
        Paint(row, kPanel, UiShape::RoundedRect, 40.0f)->raycastTarget = false;
        // The picture: a disc in the power-up's colour; a press names it in the caption.
        RectTransform* disc =
            Node("Picture", row, Vec2(0.0f, 0.5f), Vec2(130.0f, 0.0f), Vec2(190.0f, 190.0f));
        Paint(disc, look.color, UiShape::Circle);
        Icon(Node("Icon", disc, kCenter, Vec2(0.0f), Vec2(120.0f, 120.0f)), look.icon, kWhite);
        // The callback keeps the term, not its translation, and looks it up on each press, so the
        // caption uses the language chosen at that time.
        const std::string term = look.name;
        disc->gameObject().AddComponent<Button>()->onClick.AddListener([captionHandle, term] {
            if (PowerUpInfoMenuController* c = captionHandle.Get())
                c->ShowPowerUpInfo(Localization::Term(term));
        });
        Label(Node("Name", row, Vec2(0.0f, 0.5f), Vec2(250.0f, 55.0f), Vec2(380.0f, 80.0f), Vec2(0.0f, 0.5f)),
              T(look.name), 58.0f, kWhite, true, TextAnchor::MiddleLeft);
        ui->levelText.emplace_back(Label(
            Node("Level", row, Vec2(0.0f, 0.5f), Vec2(250.0f, -45.0f), Vec2(210.0f, 70.0f), Vec2(0.0f, 0.5f)),
            "LEVEL 1", 44.0f, kGold, true, TextAnchor::MiddleLeft));
        ui->infoText.emplace_back(Label(
            Node("Info", row, Vec2(0.0f, 0.5f), Vec2(470.0f, -45.0f), Vec2(130.0f, 80.0f), Vec2(0.0f, 0.5f)),
            "", 58.0f, look.color, true, TextAnchor::MiddleLeft));
        GameObject* button = PlateButton("UpgradeButton", row, Vec2(1.0f, 0.5f), Vec2(-180.0f, 0.0f),
                                         Vec2(330.0f, 130.0f), "0", UiIcon::Coin, kGreenLook, [h, type] {
                                             if (PowerUpPageController* p = h.Get())
                                                 p->OnPressUpgradeButton(type);
                                         });
        ui->buttonList.emplace_back(button);
        // PlateButton hands back only the button object, so the price text has to be looked up
        // beneath it.
        ui->costText.emplace_back(FindLabel(*button));
    }
    // Put to sleep last, once the rows and their lists are complete.
    page->gameObject().SetActive(false);
    return ui;
}

// Builds the sidekick banner. The root keeps its place on the canvas while the strip inside it
// moves, so the animation doesn't disturb the root's position.
PowerUpSidekickFXController* BuildBanner(RectTransform* canvas, const std::vector<VehicleLook>& vehicles) {
    RectTransform* root =
        Node("PowerUpSidekickFX", canvas, kCenter, Vec2(0.0f, 420.0f), Vec2(1080.0f, 220.0f));
    auto* fx = root->gameObject().AddComponent<PowerUpSidekickFXController>();
    RectTransform* strip = Node("Strip", root, kCenter, Vec2(0.0f), Vec2(1080.0f, 220.0f));
    Image* back = Paint(strip, kInk, UiShape::Rect);
    back->raycastTarget = false;
    fx->backgroundImage = back;
    RectTransform* disc = Node("Disc", strip, Vec2(0.0f, 0.5f), Vec2(170.0f, 0.0f), Vec2(190.0f, 190.0f));
    Paint(disc, kInk.WithAlpha(0.55f), UiShape::Circle)->raycastTarget = false;
    fx->tankImage = Icon(Node("Tank", disc, kCenter, Vec2(0.0f), Vec2(150.0f, 150.0f)), UiIcon::Tank, kWhite);
    Text* title = Label(Node("Title", strip, kCenter, Vec2(90.0f, 40.0f), Vec2(700.0f, 100.0f)),
                        T("SIDEKICK!"), 84.0f, kWhite);
    title->raycastTarget = false;
    fx->nameText =
        Label(Node("Name", strip, kCenter, Vec2(90.0f, -55.0f), Vec2(700.0f, 80.0f)), "", 56.0f, kGold);
    fx->nameText->raycastTarget = false;
    // Picture, colour and name are added together for each vehicle, so a vehicle ID indexes all
    // three lists.
    for (const VehicleLook& v : vehicles) {
        fx->tankImages.push_back({UiIcon::Tank, kWhite});
        // The vehicle's colour, darkened so the white picture and text read on it.
        fx->backgroundColor.push_back(Color(v.color.r * 0.6f, v.color.g * 0.6f, v.color.b * 0.6f, 0.92f));
        fx->vehicleNames.push_back(v.name);
    }
    // "Play": the strip sweeps in from the left, holds, and sweeps out to the right.
    auto* anim = root->gameObject().AddComponent<Animator>();
    Handle<RectTransform> stripHandle = strip;
    anim->AddState({"Idle", nullptr, nullptr, nullptr, 0.0f, ""});
    AnimatorState play;
    play.name = "Play";
    // Taking the length from the controller keeps the sweep in step with the time the banner is
    // shown.
    play.length = PowerUpSidekickFXController::kShowFor;
    play.next = "Idle";
    play.onUpdate = [stripHandle](float t) {
        RectTransform* r = stripHandle.Get();
        if (!r) return;
        // Here t is the fraction of the state played, from 0 to 1. "in" rises from 0 to 1 over the
        // first 12 percent and "out" does so over the last 12 percent; between them the strip
        // stands still.
        const float in = Mathf::Clamp01(t / 0.12f), out = Mathf::Clamp01((t - 0.88f) / 0.12f);
        // The squares make the strip slow down as it arrives and speed up as it leaves. At t = 0 x
        // is -1080, at 0.06 it is -270, from 0.12 to 0.88 it is 0, at 0.94 it is 270 and at 1 it
        // is 1080, a full strip width away.
        const float x = -1080.0f * (1.0f - in) * (1.0f - in) + 1080.0f * out * out;
        r->SetAnchoredPosition(Vec2(x, 0.0f));
    };
    anim->AddState(play);
    fx->m_Anim = anim;
    root->gameObject().SetActive(false);
    return fx;
}

// --------------------------------------------------------------------------- the rest

void BuildSidekickSlots(Scene& scene, GameManager& gm, SidekickManager& manager) {
    // The player may be missing; the slots are still made, but the row is given nothing to follow.
    PlayerController* player = gm.playerInstance.Get();
    auto* row = manager.gameObject().AddComponent<SlotRowManager>();
    if (player) row->objectToFollow = &player->gameObject();
    // The row stays nearer the middle than the player can go, so sidekicks stay in view.
    row->minX = -2.5f;
    row->maxX = 2.5f;
    // Slot places by vehicle ID: beside the player first, then further out and a little ahead.
    static const Vec2 kPlaces[kVehicles] = {{-3.3f, -0.3f}, {3.3f, -0.3f}, {-5.4f, 0.6f}, {5.4f, 0.6f},
                                            {-3.3f, 2.6f},  {3.3f, 2.6f},  {-5.4f, 3.4f}, {5.4f, 3.4f},
                                            {-4.3f, 5.0f},  {4.3f, 5.0f}};
    // Starting from an empty list keeps each sidekick's index equal to its vehicle ID.
    manager.sidekickList.clear();
    for (int i = 0; i < kVehicles; ++i) {
        GameObject* slot = scene.CreateObject("Sidekick" + RecordNames::Vehicle(i), &manager.transform());
        const Vec2 at = kPlaces[i];
        // The second number of a place is the distance ahead, so it goes into z: vehicle 4 stands
        // at x -3.3, z 2.6. Even IDs are on the left and odd ones mirror them on the right.
        slot->transform().SetLocalPosition(Vec3(at.x, 0.0f, at.y));
        slot->AddComponent<Slot>();
        manager.sidekickList.emplace_back(slot->AddComponent<SidekickController>());
        slot->SetActive(false);
    }
}

// Sets up the magnet's follower object and the visible marks of the magnet and rapid fire. All of
// it hangs on the player, so without one nothing is made.
void BuildMagnetFollower(Scene& scene, GameManager& gm) {
    PlayerController* player = gm.playerInstance.Get();
    if (!player) return;
    GameObject* follower = scene.CreateObject("MagnetController");
    follower->AddComponent<MagnetController>()->playerInstance = &player->gameObject();
    GameObject* radar = player->magnetRadar.Get();
    // Moves the radar from its old parent to the follower. Passing false keeps its local offset,
    // so it takes the same place relative to the follower rather than staying where it was in the
    // world.
    if (radar) radar->transform().SetParent(&follower->transform(), false);
    // Lets the radar's layer touch the pickups' layer; without this pair switched on the radar
    // would not detect them.
    PhysicsWorld::Get().SetLayersMeet(CONSTANTS::LAYER_MAGNET_RADAR, CONSTANTS::LAYER_POWER_UP, true);

    // The marks of the running modes: the magnet's reach on the ground, sparks at the gun.
    auto* aura = player->gameObject().AddComponent<PowerUpAuraController>();
    aura->player = player;
    if (radar) {
        const auto* reach = radar->GetComponent<SphereCollider>();
        // The disc and rim are sized from the radar's own collider, so the mark shows the real
        // reach. The 7.0 is used only if the radar has no sphere collider.
        const float r = reach ? reach->radius() : 7.0f;
        GameObject* ring = scene.CreateObject("MagnetReach", &radar->transform());
        ring->transform().SetLocalPosition(Vec3(0.0f, 0.05f, 0.0f));
        auto disc = std::make_shared<Material>(Color(0.75f, 0.35f, 1.0f, 0.16f), Color(0.2f, 0.05f, 0.3f));
        disc->castShadows = false;
        ring->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(Mesh::Cylinder(r, 0.05f, 40)), disc);
        GameObject* rim = scene.CreateObject("Rim", &ring->transform());
        auto edge = std::make_shared<Material>(Color(0.85f, 0.5f, 1.0f, 0.45f), Color(0.3f, 0.1f, 0.4f));
        edge->castShadows = false;
        // Makes the bars 0.08 * 1.2 = 0.096 high against the disc's 0.05, so the rim stands out
        // above the disc instead of being level with it.
        rim->transform().SetLocalScale(Vec3(1.0f, 1.2f, 1.0f));
        MeshBuilder b("MagnetRim");
        // Places 24 bars 15 degrees apart, each turned by its own angle so that it lies along the
        // circle. With r = 7 a bar is 1.4 long and the centres are about 1.83 apart, leaving gaps
        // of roughly 0.4 that give a dashed edge.
        for (int k = 0; k < 24; ++k) {
            const float a = static_cast<float>(k) * 15.0f;
            b.Add(Mesh::Box(Vec3(1)),
                  Vec3(Mathf::Sin(a * Mathf::Deg2Rad) * r, 0.0f, Mathf::Cos(a * Mathf::Deg2Rad) * r),
                  Color::White(), Vec3(0.0f, a, 0.0f), Vec3(r * 0.2f, 0.08f, 0.25f));
        }
        rim->AddComponent<MeshRenderer>(b.BuildShared(), edge);
        // Left asleep and handed to the aura controller, as the sparks are below.
        ring->SetActive(false);
        aura->magnetAura = ring;
    }
    GameObject* sparks = scene.CreateObject("RapidFireSparks", &player->transform());
    sparks->transform().SetLocalPosition(Vec3(0.0f, 1.4f, 1.2f));
    auto* ps = sparks->AddComponent<ParticleSystem>();
    // With loop and playOnAwake both set, waking the object is enough to start the sparks; no
    // separate call to play is needed.
    ps->main.loop = true;
    ps->main.playOnAwake = true;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = FloatRange(0.25f, 0.5f);
    ps->main.startSpeed = FloatRange(3.0f, 7.0f);
    ps->main.startSize = FloatRange(0.25f, 0.5f);
    ps->main.startColor = ColorRange(Color(1.0f, 0.55f, 0.1f), Color(1.0f, 0.2f, 0.05f));
    // In world space the sparks stay where they were born, so they trail behind a moving player
    // instead of being carried along.
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    // At 60 per second and an average life of 0.375 s, about 22 sparks are alive at a time.
    ps->emission.rateOverTime = FloatRange(60.0f);
    ps->shape.shapeType = ParticleShapeType::Cone;
    ps->shape.radius = 0.3f;
    ps->overLifetime.fadeOut = true;
    ps->renderer.additive = true;
    sparks->SetActive(false);
    aura->rapidAura = sparks;
}

// Makes two objects per upgrade row under the manager: the record with type and prices, and a
// template of the kind. Both lists grow together, so an index means the same upgrade in each, and
// their order is that of the page's rows.
void BuildRecords(Scene& scene, PowerUpManager& manager, const Kit& kit) {
    manager.powerUpInfoList.clear();
    manager.powerUpKindTemplates.clear();
    for (const Upgrade& u : kit.content.upgrades) {
        GameObject* g =
            scene.CreateObject(std::string("PowerUpInfo_") + NameOf(u.type), &manager.transform());
        g->SetActive(false);  // the record loads once its type and prices are set
        auto* info = g->AddComponent<PowerUpInfo>();
        info->powerUpType = u.type;
        info->powerUpUpgradeCost = u.costs;
        g->SetActive(true);
        manager.powerUpInfoList.emplace_back(info);
        // A sleeping copy of the kind answers the page's effect texts.
        GameObject* t =
            scene.CreateObject(std::string("PowerUpTemplate_") + NameOf(u.type), &manager.transform());
        // Put to sleep before the component is added, so the template doesn't start to act as a
        // pickup in the scene.
        t->SetActive(false);
        manager.powerUpKindTemplates.emplace_back(AddKind(t, u.type, kit));
    }
}

// Returns the one Kit shared by all scenes. It is made on the first call and kept, so a change to
// powerups.json shows only after a restart.
const Kit& TheKit() {
    // Read once per process, like the other content files.
    static const Kit kit = [] {
        try {
            return MakeKit(Parse(ContentFile::Load("powerups.json")));
        } catch (const ContentError& e) {
            Debug::LogError(std::string(e.what()) + " (playing the built-in power-ups instead)");
            // This runs inside the handler, so an error raised here is not caught again. The
            // built-in text must therefore pass every check in Parse; update it whenever those
            // rules change.
            return MakeKit(Parse(ContentFile::FromText("built-in powerups", BuiltInPowerUpContent())));
        }
    }();
    return kit;
}

}  // namespace

std::string BuiltInPowerUpContent() {
    // Written in the same form as powerups.json and read by the same Parse. The sound list is
    // empty on purpose of need: the text then depends on no entry in the sound library.
    return R"({
  "dropSlots": ["RapidFire", "Magnet", "Heal", "Shield", "TwinBee"],
  "dropWeights": [0.2, 0.2, 0.2, 0.2],
  "colliderRadius": 1.2,
  "upgrades": [
    {"type": "RapidFire", "durationAmount": [5, 6, 7, 8, 9, 10, 11, 12, 13, 15],
     "powerUpUpgradeCost": [150, 300, 500, 800, 1200, 1800, 2600, 3600, 5000, 7000]},
    {"type": "Heal", "healAmount": [0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.7, 0.8],
     "powerUpUpgradeCost": [120, 250, 450, 700, 1100, 1600, 2300, 3200, 4500, 6000]},
    {"type": "Magnet", "durationAmount": [8, 9, 10, 11, 12, 13, 14, 15, 16, 18],
     "powerUpUpgradeCost": [100, 200, 380, 620, 950, 1400, 2000, 2800, 3900, 5400]},
    {"type": "Shield", "durationAmount": [4, 4.5, 5, 5.5, 6, 6.5, 7, 7.5, 8, 9],
     "powerUpUpgradeCost": [200, 400, 650, 1000, 1500, 2200, 3100, 4300, 6000, 8000]}],
  "xpIncrease": {"minXPAmount": 50, "maxXPAmount": 150},
  "sidekick": {"durationAmount": 10, "shotCountBeforeChange": 1},
  "collectSFX": {},
  "looks": {
    "RapidFire": [{"shape": "sphere", "position": [0, 1, 0], "scale": [1.5, 1.5, 1.5], "color": "#FF6A3D"}],
    "Magnet": [{"shape": "sphere", "position": [0, 1, 0], "scale": [1.5, 1.5, 1.5], "color": "#9B5CF7"}],
    "Heal": [{"shape": "sphere", "position": [0, 1, 0], "scale": [1.5, 1.5, 1.5], "color": "#3DDC6A"}],
    "Shield": [{"shape": "sphere", "position": [0, 1, 0], "scale": [1.5, 1.5, 1.5], "color": "#3FA9F5"}],
    "XPIncrease": [{"shape": "sphere", "position": [0, 1, 0], "scale": [1.5, 1.5, 1.5], "color": "#FFC83D"}],
    "TwinBee": [{"shape": "capsule", "position": [0, 1.2, 0], "euler": [0, 0, 90], "scale": [1.4, 1.1, 1.4], "color": "#BFF3FFA0"}],
    "Sidekick": [{"shape": "box", "position": [0, 0.8, 0], "scale": [1.2, 0.5, 1.6], "color": "@vehicle"}]}
})";
}

// Runs the same Parse as the game does and throws the result away, so the two can't disagree about
// what is valid. It reports only the first problem, and an empty string means there was none.
std::string CheckPowerUpContent(const std::string& powerUpsJson) {
    try {
        (void)Parse(ContentFile::FromText("content/powerups.json", powerUpsJson));
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

// Builds the whole power-up part and links it to the GameManager. A missing canvas or master menu
// only leaves out the banner or the page; drops, records and slots are still made.
void BuildPowerUpScene(Scene& scene, GameManager& gm) {
    const Kit& kit = TheKit();

    // Drops: the pickup in each of the five slots, and the slots' weights.
    for (size_t i = 0; i < gm.powerUpTemplates.size(); ++i) {
        // The GameManager's template list must not be longer than the five slots that Parse
        // guarantees.
        const PowerUpType t = kit.content.slots[i];
        // The kind is copied into the callback, as t ends with this turn of the loop. The kit can
        // be held by reference because it is TheKit's static object, which outlives this function.
        gm.powerUpTemplates[i] = Prefab(std::string("PowerUp") + NameOf(t),
                                        [t, &kit](Scene& s) { return BuildPickup(s, t, kit); });
    }
    gm.powerUpDropProbability = kit.content.weights;

    PowerUpManager* manager = scene.CreateObject("PowerUpManager")->AddComponent<PowerUpManager>();
    gm.powerUpManagerInstance = manager;
    // Must come before BuildPage, which makes one row for each record found in the manager.
    BuildRecords(scene, *manager, kit);

    SidekickManager* sidekicks = scene.CreateObject("SidekickManager")->AddComponent<SidekickManager>();
    gm.sidekickManagerInstance = sidekicks;
    BuildSidekickSlots(scene, gm, *sidekicks);
    BuildMagnetFollower(scene, gm);

    CanvasManager* canvas = gm.canvasInstance.Get();
    RectTransform* canvasRect = canvas ? canvas->gameObject().GetComponent<RectTransform>() : nullptr;
    if (canvasRect) {
        PowerUpSidekickFXController* fx = BuildBanner(canvasRect, VehicleLooks());
        // Done after the banner is built, because the layer reaches only the children that exist
        // at the time of the call.
        fx->gameObject().SetLayerRecursively(CONSTANTS::UILAYER);
        gm.powerUpSidekickFXInstance = fx;
    }
    MasterMenuManager* master = gm.masterMenuManagerInstance.Get();
    RectTransform* holder = master ? master->gameObject().GetComponent<RectTransform>() : nullptr;
    if (holder) {
        PowerUpPageController* page = BuildPage(holder, *manager);
        page->powerUpManagerInstance = manager;
        page->gameObject().SetLayerRecursively(CONSTANTS::UILAYER);
        // The page can exist without a canvas, so the canvas is tested again before its main menu
        // is asked for.
        if (MainMenuController* menu = canvas ? canvas->mainMenuInstance.Get() : nullptr)
            menu->powerUpPage = page;
    }
}
