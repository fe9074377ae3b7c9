#pragma once
// The enemies' share of the scene: builds the enemy, pickup and popup templates from
// content/enemies.json, pickups.json and popups.json, makes one pool per built enemy kind
// and files it in MasterPoolManager under its NormalType, and hands the pickups, their drop
// weights and the popup to the game controller. Kinds without a template keep an empty
// pool entry (the wave gets nothing for them).
//
// The content is read and validated once per process. A bad value is logged with the file,
// field and reason, and the game plays the built-in enemies and pickups instead.
#include <memory>

#include "platform/Prefab.h"

class ContentFile;
class ContentNode;
class Material;
class Mesh;
class GameManager;
class MasterPoolManager;
class Scene;

void BuildEnemyScene(Scene& scene, GameManager& gm, MasterPoolManager& pools);
// Its two halves, for a build that makes the pools later than the rest: the enemy kinds'
// pools (and the enemy weapons', BuildWeaponsScene), and the pickup and popup templates with
// the drop weights, which the game controller needs when it wakes.
void BuildEnemyKindPools(Scene& scene, MasterPoolManager& pools);
void BuildPickupTemplates(GameManager& gm);
// Reads and checks the three content files now (the first build does it otherwise).
void LoadEnemyContent();
// The health bar and destruction burst every enemy shares, for enemies built elsewhere.
Prefab EnemyHealthBarTemplate();
Prefab EnemyDestroyedEffectTemplate();
// Checks the three files as given; raises ContentError naming the file, field and reason.
void CheckEnemyContent(const ContentFile& enemies, const ContentFile& pickups, const ContentFile& popups);
// Checks the built-in fallback (it must always read).
void CheckBuiltInEnemyContent();
// A low-poly look read from a content model (a list of tinted primitives, as the enemy
// templates write them): one mesh and a white material carrying the first part's emission.
// Raises ContentError naming the file, field and reason.
struct EnemyLook {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
};
EnemyLook ReadEnemyLook(const ContentNode& model);
