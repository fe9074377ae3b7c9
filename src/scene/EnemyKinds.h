#pragma once
// The special normal kinds' share of the enemy templates: which component each kind's
// template carries, the kind's own content fields (paths, sway limits, coin ranges, motion,
// charge warning ...) and the extra parts some templates hold (the charging enemy's dust
// trail and warning; the bomb's explosion, which the weapons' part builds). The enemy scene part reads the fields every
// kind shares and asks here for the rest.
#include <string>
#include <vector>

#include "enemies/NormalType.h"
#include "platform/Math.h"
#include "platform/Prefab.h"

class ContentNode;
class Enemy;
class GameObject;
class Scene;

struct EnemyKindDef {
    // EnemyAngry: the charge warning and the dust trail.
    Color laneColor{1.0f, 0.25f, 0.2f, 0.35f};
    Color markerColor{1.0f, 0.3f, 0.2f, 1.0f};
    Color dustColor{0.85f, 0.75f, 0.6f, 1.0f};
    // EnemyCheeky, inclusive ranges, and its time at rest.
    int minCoinWhenHit = 1, maxCoinWhenHit = 2;
    int minCoinWhenDestroyed = 4, maxCoinWhenDestroyed = 6;
    float cheekyAppearDuration = 2.0f;
    // EnemyGalaga and EnemyGalagaBonus: the path, world points.
    std::vector<Vec3> path;
    // EnemyPortal.
    int hitCountBeforeReact = 5;
    // EnemySway: world x of the swing's ends.
    float minSwayX = -4.0f, maxSwayX = 4.0f;
    // EnemySweep and EnemySweepRound: the looping animation.
    float motionWidth = 3.0f;
    float motionPeriod = 3.0f;
    float motionDescentSpeed = 3.0f;
};

// The kinds that have a template of this part (every normal kind except the placeholder and
// the weapons: the shooting enemies and the laser gates).
bool IsBuiltNormalKind(NormalType type);
// The content fields a kind has beyond the shared ones.
std::vector<std::string> KindFields(NormalType type);
// Reads those fields of `node` into `def`; raises ContentError naming the field and reason.
void ReadKindFields(NormalType type, const ContentNode& node, EnemyKindDef& def);
// The templates a kind's enemies refer to (made once per scene build, shared by the copies).
struct EnemyKindParts {
    Prefab chargeWarning;  // EnemyAngry
    Prefab explosion;      // EnemyBomb: the weapons' bomb explosion
};
EnemyKindParts MakeKindParts(NormalType type, const EnemyKindDef& def);
// Adds the kind's enemy component (and its extra parts) to a template's root object.
Enemy* AddKindComponent(Scene& s, GameObject* root, NormalType type, const EnemyKindDef& def,
                        const EnemyKindParts& parts);
