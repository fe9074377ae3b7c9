/*
 * Holds what differs between enemy kinds: which extra content fields a kind has, how they are read
 * and checked, and which component and helper objects it gets. KindFields names the keys and
 * ReadKindFields reads them into an EnemyKindDef. MakeKindParts then builds the templates a kind
 * needs, and AddKindComponent puts the behaviour on the root object from that definition and those
 * parts. All of these steps must be given the same type, because each one switches on it
 * independently. A new kind with its own fields therefore needs a case in each step that concerns
 * it.
 */
#include "scene/EnemyKinds.h"

#include <memory>

#include "enemies/EnemyAngry.h"
#include "enemies/EnemyAngryChargeController.h"
#include "enemies/EnemyBomb.h"
#include "enemies/EnemyCheeky.h"
#include "enemies/EnemyDrop.h"
#include "enemies/EnemyGalaga.h"
#include "enemies/EnemyJumpy.h"
#include "enemies/EnemyPortal.h"
#include "enemies/EnemySway.h"
#include "enemies/EnemySweep.h"
#include "enemies/EnemySweepMotion.h"
#include "platform/Content.h"
#include "platform/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "scene/WeaponsScene.h"

namespace {

// The first number is the lower limit for the second, so [2, 5] and [3, 3] pass, while [5, 2]
// fails because 2 is not within 5 to 100.
std::pair<int, int> ReadCoinRange(const ContentNode& n) {
    if (n.size() != 2) n.Fail("expected [least, most]");
    const int least = n[0].IntIn(0, 100);
    const int most = n[1].IntIn(least, 100);
    return {least, most};
}

// Each call makes a new material, so changing the colour of one part leaves the others alone.
std::shared_ptr<Material> Glow(Color c) {
    auto m = std::make_shared<Material>(c, Color::Black());
    m->lit = false;
    m->castShadows = false;
    return m;
}

GameObject* FlatPart(Scene& s, const char* name, GameObject* parent, Vec3 at, Vec3 size, Color color) {
    GameObject* g = s.CreateObject(name, &parent->transform());
    g->transform().SetLocalPosition(at);
    auto* r = g->AddComponent<MeshRenderer>();
    // The size goes into the mesh instead of the transform, so the object keeps its unit scale.
    r->SetMesh(std::make_shared<Mesh>(Mesh::Box(size)));
    r->SetMaterial(Glow(color));
    r->castShadows = false;
    return g;
}

// The charge warning: a lane strip down the screen from the enemy and an arrow head that
// runs along it. Built facing down the screen, so its local +z points at the vehicle.
Prefab ChargeWarningTemplate(const EnemyKindDef& def) {
    // The definition is captured by value because the prefab can run this builder after the
    // caller's definition is gone.
    return Prefab("EnemyAngryCharge", [def](Scene& s) {
        GameObject* root = s.CreateObject("EnemyAngryCharge");
        root->transform().SetLocalEulerAngles(Vec3(0, 180, 0));
        auto* c = root->AddComponent<EnemyAngryChargeController>();
        const float mid =
            (EnemyAngryChargeController::kRunStartZ + EnemyAngryChargeController::kRunEndZ) * 0.5f;
        // The extra 2 lets the strip, centred on the run, reach one unit past both ends. With a
        // run from 0 to 20, for instance, the middle is 10 and the length 22, covering -1 to 21.
        const float length =
            EnemyAngryChargeController::kRunEndZ - EnemyAngryChargeController::kRunStartZ + 2.0f;
        // The marker's height keeps it visible over the lane: its top is at 0.12 + 0.025 = 0.145,
        // the lane's at 0.08 + 0.02 = 0.10.
        GameObject* marker =
            FlatPart(s, "Marker", root, Vec3(0, 0.12f, EnemyAngryChargeController::kRunStartZ),
                     Vec3(1.6f, 0.05f, 0.8f), def.markerColor);
        GameObject* lane =
            FlatPart(s, "Lane", root, Vec3(0, 0.08f, mid), Vec3(2.2f, 0.04f, length), def.laneColor);
        c->chargeImages = {marker, lane};
        // Both parts start inactive, so a new warning shows nothing until they are switched on.
        marker->SetActive(false);
        lane->SetActive(false);
        return root;
    });
}

// A looping trail just behind the root's origin. World space leaves the dust where it was emitted
// while the enemy moves on. At 40 particles a second living 0.3 to 0.6 seconds, roughly 12 to 24
// are alive at once. It is returned inactive, so whoever holds it must activate it.
GameObject* DustTrail(Scene& s, GameObject* root, Color color) {
    GameObject* g = s.CreateObject("DustTrail", &root->transform());
    g->transform().SetLocalPosition(Vec3(0, 0.3f, -1.2f));
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->main.loop = true;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = FloatRange(0.3f, 0.6f);
    ps->main.startSpeed = FloatRange(0.5f, 2.0f);
    ps->main.startSize = FloatRange(0.4f, 0.9f);
    ps->main.startColor = ColorRange(color, Color(color.r, color.g, color.b, 0.4f));
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->emission.rateOverTime = FloatRange(40.0f);
    ps->shape.shapeType = ParticleShapeType::Sphere;
    ps->shape.radius = 0.6f;
    ps->overLifetime.fadeOut = true;
    g->SetActive(false);
    return g;
}

}  // namespace

// Lists the exceptions only, so a newly added type counts as built unless it is named here.
bool IsBuiltNormalKind(NormalType type) {
    switch (type) {
        case NormalType::EnemyShoot:
        case NormalType::EnemyShootTarget:
        case NormalType::EnemyLazerGateLong:
        case NormalType::EnemyLazerGateShort:
        case NormalType::EnemyLazerGateShortRight:
        case NormalType::EnemyEmpty:
            return false;
        default:
            return true;
    }
}

// These names must stay in step with the keys ReadKindFields reads. Kinds without extra fields
// give an empty list.
std::vector<std::string> KindFields(NormalType type) {
    switch (type) {
        case NormalType::EnemyAngry:
            return {"laneColor", "markerColor", "dustColor"};
        case NormalType::EnemyCheeky:
            return {"coinsWhenHit", "coinsWhenDestroyed", "cheekyAppearDuration"};
        case NormalType::EnemyGalaga:
        case NormalType::EnemyGalagaBonus:
            return {"path"};
        case NormalType::EnemyPortal:
            return {"hitCountBeforeReact"};
        case NormalType::EnemySway:
            return {"swayX"};
        case NormalType::EnemySweep:
        case NormalType::EnemySweepRound:
            return {"motion"};
        default:
            return {};
    }
}

// Fills only the members that belong to the given type and leaves the rest of the definition as it
// came. Path points are appended, so the definition must arrive with an empty path. When a check
// raises, the members read before it stay set.
void ReadKindFields(NormalType type, const ContentNode& k, EnemyKindDef& d) {
    switch (type) {
        case NormalType::EnemyAngry:
            d.laneColor = k["laneColor"].ToColor();
            d.markerColor = k["markerColor"].ToColor();
            d.dustColor = k["dustColor"].ToColor();
            break;
        case NormalType::EnemyCheeky: {
            const auto hit = ReadCoinRange(k["coinsWhenHit"]);
            const auto destroyed = ReadCoinRange(k["coinsWhenDestroyed"]);
            d.minCoinWhenHit = hit.first;
            d.maxCoinWhenHit = hit.second;
            d.minCoinWhenDestroyed = destroyed.first;
            d.maxCoinWhenDestroyed = destroyed.second;
            d.cheekyAppearDuration = k["cheekyAppearDuration"].FloatIn(0.0f, 60.0f);
            break;
        }
        case NormalType::EnemyGalaga:
        case NormalType::EnemyGalagaBonus: {
            const ContentNode path = k["path"];
            if (path.size() < 2) path.Fail("a path needs at least two points");
            path.AtMost(path.size(), ContentLimits::kPathPoints, "points");
            for (size_t i = 0; i < path.size(); ++i) {
                const ContentNode p = path[i];
                // Two numbers are x and z with the height at 0, so [3, 20] becomes (3, 0, 20);
                // three numbers give the height in the middle.
                if (p.json().is_array() && p.size() == 2)
                    d.path.emplace_back(p[0].FloatIn(-50, 50), 0.0f, p[1].FloatIn(-50, 80));
                else if (p.json().is_array() && p.size() == 3)
                    d.path.emplace_back(p[0].FloatIn(-50, 50), p[1].FloatIn(-50, 50), p[2].FloatIn(-50, 80));
                else
                    p.Fail("expected [x, z] or [x, y, z]");
            }
            break;
        }
        case NormalType::EnemyPortal:
            d.hitCountBeforeReact = k["hitCountBeforeReact"].IntIn(0, 1000);
            break;
        case NormalType::EnemySway: {
            const ContentNode sway = k["swayX"];
            if (sway.size() != 2) sway.Fail("expected [left end, right end]");
            d.minSwayX = sway[0].FloatIn(-20, 20);
            // The left end is the lower limit for the right one: [-4, 6] passes, [6, -4] fails,
            // and equal ends are allowed.
            d.maxSwayX = sway[1].FloatIn(d.minSwayX, 20);
            break;
        }
        case NormalType::EnemySweep:
        case NormalType::EnemySweepRound: {
            const ContentNode m = k["motion"];
            m.OnlyKeys({"width", "period", "descentSpeed"});
            // Width may be 0, but period and descent speed must be at least 0.1, so neither can be
            // zero or negative.
            d.motionWidth = m["width"].FloatIn(0.0f, 20.0f);
            d.motionPeriod = m["period"].FloatIn(0.1f, 60.0f);
            d.motionDescentSpeed = m["descentSpeed"].FloatIn(0.1f, 100.0f);
            break;
        }
        default:
            break;
    }
}

// Only the angry and bomb kinds need a template; for other types the parts stay at their defaults.
EnemyKindParts MakeKindParts(NormalType type, const EnemyKindDef& def) {
    EnemyKindParts parts;
    if (type == NormalType::EnemyAngry) parts.chargeWarning = ChargeWarningTemplate(def);
    if (type == NormalType::EnemyBomb) parts.explosion = BombExplosionTemplate();
    return parts;
}

// Adds the behaviour and copies the kind's values onto it, with no range checks, relying on
// ReadKindFields for those. The returned component belongs to the root object.
Enemy* AddKindComponent(Scene& s, GameObject* root, NormalType type, const EnemyKindDef& d,
                        const EnemyKindParts& parts) {
    switch (type) {
        case NormalType::EnemyAngry: {
            auto* e = root->AddComponent<EnemyAngry>();
            e->dustTrail = DustTrail(s, root, d.dustColor);
            e->enemyAngryChargeTemplate = parts.chargeWarning;
            return e;
        }
        case NormalType::EnemyBomb: {
            auto* e = root->AddComponent<EnemyBomb>();
            e->explodeRadarTemplate = parts.explosion;
            return e;
        }
        case NormalType::EnemyCheeky: {
            auto* e = root->AddComponent<EnemyCheeky>();
            e->minCoinWhenHit = d.minCoinWhenHit;
            e->maxCoinWhenHit = d.maxCoinWhenHit;
            e->minCoinWhenDestroyed = d.minCoinWhenDestroyed;
            e->maxCoinWhenDestroyed = d.maxCoinWhenDestroyed;
            e->cheekyAppearDuration = d.cheekyAppearDuration;
            return e;
        }
        case NormalType::EnemyDrop:
            return root->AddComponent<EnemyDrop>();
        case NormalType::EnemyGalaga:
        // The bonus variant shares the component and the path handling; nothing here tells the two
        // apart.
        case NormalType::EnemyGalagaBonus: {
            auto* e = root->AddComponent<EnemyGalaga>();
            e->pathArray = d.path;
            return e;
        }
        case NormalType::EnemyJumpy:
            return root->AddComponent<EnemyJumpy>();
        case NormalType::EnemyPortal: {
            auto* e = root->AddComponent<EnemyPortal>();
            e->hitCountBeforeReact = d.hitCountBeforeReact;
            return e;
        }
        case NormalType::EnemySway: {
            auto* e = root->AddComponent<EnemySway>();
            e->minSwayX = d.minSwayX;
            e->maxSwayX = d.maxSwayX;
            return e;
        }
        case NormalType::EnemySweep:
        case NormalType::EnemySweepRound: {
            auto* e = root->AddComponent<EnemySweep>();
            // The movement is a second component on the same object. Both sweep kinds use the same
            // pair and differ only in the shape set here, yet the enemy component is the one
            // returned.
            auto* m = root->AddComponent<EnemySweepMotion>();
            m->shape = type == NormalType::EnemySweep ? EnemySweepMotion::Shape::Sweep
                                                      : EnemySweepMotion::Shape::Round;
            m->width = d.motionWidth;
            m->period = d.motionPeriod;
            m->descentSpeed = d.motionDescentSpeed;
            return e;
        }
        // Types without a case get the plain enemy. That includes those IsBuiltNormalKind turns
        // down, as this function does not consult it.
        default:
            return root->AddComponent<EnemyNormal>();
    }
}
