#pragma once
// The enemies' share of the scene: builds the enemy, pickup and popup templates from
// content/enemies.json, pickups.json and popups.json, makes one pool per built enemy kind
// and files it in MasterPoolManager under its NormalType, and hands the pickups, their drop
// weights and the popup to the game controller. Kinds without a template keep an empty
// pool entry (the wave gets nothing for them).
//
// The content is read and validated once per process; a bad value stops start-up with the
// file, field and reason (ContentError).
#include "platform/Prefab.h"

class GameManager;
class MasterPoolManager;
class Scene;

void BuildEnemyScene(Scene& scene, GameManager& gm, MasterPoolManager& pools);
// Reads and checks the three content files now (start-up calls this before the first build).
void LoadEnemyContent();
// The health bar and destruction burst every enemy shares, for enemies built elsewhere.
Prefab EnemyHealthBarTemplate();
Prefab EnemyDestroyedEffectTemplate();
