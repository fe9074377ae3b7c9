#include "scene/GameScene.h"

#include <memory>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "core/MasterPoolManager.h"
#include "core/RootManager.h"
#include "core/Update_Manager.h"
#include "core/Utilities/PoolManager.h"
#include "enemies/ExtraScoreController.h"
#include "meta/IdleIncomeManager.h"
#include "persistence/DataSaved.h"
#include "persistence/SaveValueCheck.h"
#include "platform/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "player/VehicleManager.h"
#include "scene/BossScene.h"
#include "scene/EnemyScene.h"
#include "scene/PlayerScene.h"
#include "scene/PowerUpScene.h"
#include "scene/ScreensScene.h"
#include "scene/WaveKindsCheck.h"
#include "scene/WorldScene.h"
#include "world/WorldContent.h"

namespace {

template <class T>
T* Make(Scene& scene, const char* name, Transform* parent = nullptr) {
    return scene.CreateObject(name, parent)->AddComponent<T>();
}

// Which layers' trigger volumes meet. Everything else passes through everything.
void SetLayerMatrix() {
    PhysicsWorld& physics = PhysicsWorld::Get();
    physics.SetAllLayersMeet(false);
    const int enemies[] = {CONSTANTS::LAYER_ENEMY, CONSTANTS::LAYER_ENEMY_BOSS};
    const int playerBullets[] = {CONSTANTS::LAYER_BULLETS, CONSTANTS::LAYER_SHIELD_BULLETS,
                                 CONSTANTS::LAYER_BULLETS_SIDEKICK};
    for (int enemy : enemies) {
        physics.SetLayersMeet(CONSTANTS::LAYER_PLAYER, enemy, true);  // rams
        for (int bullet : playerBullets) physics.SetLayersMeet(bullet, enemy, true);
        physics.SetLayersMeet(CONSTANTS::LAYER_ENEMY_DETECTOR, enemy, true);
        physics.SetLayersMeet(CONSTANTS::LAYER_ENEMY_TRIGGER_DISABLER, enemy, true);
        physics.SetLayersMeet(CONSTANTS::LAYER_ENEMY_COLLIDER_ENABLER, enemy, true);
        physics.SetLayersMeet(CONSTANTS::LAYER_ENEMY_BULLET, enemy, true);  // exploding enemy bullets
    }
    physics.SetLayersMeet(CONSTANTS::LAYER_PLAYER, CONSTANTS::LAYER_ENEMY_BULLET, true);
    physics.SetLayersMeet(CONSTANTS::LAYER_PLAYER, CONSTANTS::LAYER_COIN, true);
    physics.SetLayersMeet(CONSTANTS::LAYER_PLAYER, CONSTANTS::LAYER_POWER_UP, true);
    physics.SetLayersMeet(CONSTANTS::LAYER_MAGNET_RADAR, CONSTANTS::LAYER_COIN, true);
    physics.SetLayersMeet(CONSTANTS::LAYER_ENEMY_BULLET_DISABLER, CONSTANTS::LAYER_ENEMY_BULLET, true);
    physics.SetLayersMeet(CONSTANTS::LAYER_SHIELD_BULLETS, CONSTANTS::LAYER_ENEMY_BULLET, true);
}

Prefab ExtraScoreTemplate() {
    return Prefab("ExtraScore", [](Scene& s) {
        GameObject* g = s.CreateObject("ExtraScore");
        g->AddComponent<ExtraScoreController>();
        return g;
    });
}

bool playPoolsWakeLate = false;

}  // namespace

void SetPlayPoolsWakeLate(bool late) {
    playPoolsWakeLate = late;
}

void BuildGameScene(Scene& scene) {
    // Saved values are outside input: each is brought into its range before anything reads it.
    SaveValueCheck::Run();
    SetLayerMatrix();

    // The game controller first: its creation step must run before every other gameplay
    // component's (they read it while they are created).
    GameManager* gm = Make<GameManager>(scene, "GameManager");

    // Application singletons; on a reload the surviving ones make these copies remove
    // themselves.
    Make<GameSingleton>(scene, "GameSingleton");
    Make<RootManager>(scene, "RootManager");
    BuildSoundManager(scene);
    Make<EventManager>(scene, "EventManager");
    Make<Update_Manager>(scene, "Update_Manager");
    auto* data = Make<DataSaved>(scene, "DataSaved");
    data->m_Live_Data_Coin_Change = std::make_shared<Bool_Global_Variable>();
    data->m_Live_Data_Gem_Change = std::make_shared<Bool_Global_Variable>();

    // Pools.
    Make<Core::Utilities::PoolManager>(scene, "PoolManager");
    gm->masterPoolManagerInstance = Make<MasterPoolManager>(scene, "MasterPoolManager");

    // World: camera, ground, levels and waves, the enemy zone and the enemy pools.
    BuildWorldScene(scene, *gm);

    // Player side.
    BuildPlayerScene(scene, *gm);
    // The road is drawn as wide as the player may steer.
    DressGround(*gm->groundManagerInstance, gm->playerInstance->minX, gm->playerInstance->maxX);

    // Meta.
    // The mission manager is built with the screens (its banner is drawn on the canvas).
    // The idle-income page is built with the master menu's pages.

    // Canvas and screens.
    BuildScreens(scene, *gm, *data);

    // Power-ups: drops, records, sidekicks, the magnet follower, the banner and the page.
    BuildPowerUpScene(scene, *gm);

    gm->worldCanvasInstance = scene.CreateObject("WorldCanvas");

    // Templates: the value popup. Pickups, enemies and bosses join as their parts land.
    gm->extraScoreTemplate = ExtraScoreTemplate();
    // The game controller pools the pickups when it wakes: their templates come now.
    BuildPickupTemplates(*gm);
    // Play's pools: the enemy kinds with their weapons, the bullet patterns, the bosses. Only
    // play takes from them, so a window builds them after its first frame (in this order,
    // the order of the build without waiting); see SetPlayPoolsWakeLate.
    const Scene::Builder playPools[] = {
        [gm](Scene& s) { BuildEnemyKindPools(s, *gm->masterPoolManagerInstance); },
        [](Scene& s) { BuildBulletPatterns(s); },
        [gm](Scene& s) {
            BuildBossScene(s, *gm, *gm->masterPoolManagerInstance);
            CheckWaveKindsHavePools(WorldContent::Get(), *gm->masterPoolManagerInstance);
        },
    };
    for (const Scene::Builder& part : playPools) {
        if (playPoolsWakeLate)
            scene.BuildLater(part);
        else
            part(scene);
    }
}
