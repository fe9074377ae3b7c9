/*
 * Runs the mission code on a small hand-built scene, so that a test can steer it through events,
 * saved slots and the health bar. Building reads the mission text and creates the objects, then
 * BuildMissionBanner() returns the manager through which the slots and their missions are reached.
 * Tests choose a mission with Put(), send it progress with Raise() and look at the result through
 * InSlot(). A relaunch runs the base world's relaunch and then builds everything again, replacing
 * the pointers kept here, so pointers and references fetched before it must be fetched anew.
 */
#pragma once
// A small scene for mission tests: the game controller, the event bus, the balances, a
// sleeping player whose health bar the test sets, and the mission banner built from a
// mission list given as text. Relaunch() quits and starts again on the same save.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "meta/Mission.h"
#include "meta/MissionContent.h"
#include "meta/MissionManager.h"
#include "meta/MissionSlotManager.h"
#include "meta/MissionTimerController.h"
#include "persistence/DataSaved.h"
#include "platform/Content.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/HealthBarController.h"
#include "player/PlayerController.h"
#include "scene/MissionScene.h"
#include "support/World.h"

// Three slots, the first three templates in order, one of each kind the tests need.
inline const char* kTestMissions = R"json({
  "slots": 3, "startIndexOfRandomisation": 3, "timeCountdownRequirement": 600,
  "banner": { "yHidePos": 480, "yShowPosToaster": -40, "yShowPosResultScreen": 140 },
  "templates": [
    { "name": "Shoot10", "kind": "MissionShootTotal", "level": "Level1", "description": "Destroy {0} ({1} left)", "successAmount": 10, "reward": "RewardCoin", "rewardAmount": 100 },
    { "name": "Waves2", "kind": "MissionWaveCleared", "level": "Level1", "description": "Clear {0}", "successAmount": 2, "reward": "RewardCoin", "rewardAmount": 100 },
    { "name": "Bolts2", "kind": "MissionCollectBoltsTotal", "level": "Level1", "description": "Bolts {0}", "successAmount": 2, "reward": "RewardBolt", "rewardAmount": 5 },
    { "name": "ShootRandom", "kind": "MissionShootTotal", "level": "Level2", "description": "Destroy {0}", "successAmount": 5, "successAmountRandom": [5, 10, 20], "reward": "RewardCoin", "rewardAmount": 100 },
    { "name": "Magnet2", "kind": "MissionCollectPowerUp", "level": "Level2", "description": "Collect {0} {1} ({2} left)", "powerUpType": "Magnet", "successAmount": 2, "reward": "RewardCoin", "rewardAmount": 100 },
    { "name": "Health80", "kind": "MissionHealthPercentageTimed", "level": "Level2", "description": "{1}% after {0} s", "successAmount": 80, "timeLimit": 2.5, "reward": "RewardCoin", "rewardAmount": 100 },
    { "name": "NoPowerUp", "kind": "MissionNoCollectPowerUpTimed", "level": "Level2", "description": "None for {0} s", "successAmount": 1, "timeLimit": 2.5, "reward": "RewardCoin", "rewardAmount": 100 },
    { "name": "MiniBoss", "kind": "MissionShootMiniBossTotal", "level": "Level3", "description": "Mini {0}", "successAmount": 1, "reward": "RewardCoin", "rewardAmount": 100 },
    { "name": "MagnetCoins", "kind": "MissionCollectCoinMagnetPowerUp", "level": "Level3", "description": "Magnet {0} ({1} left)", "successAmount": 10, "reward": "RewardCoin", "rewardAmount": 100 }
  ]
})json";
// Each value is an index into the "templates" array above, from kShoot10 = 0 to kMagnetCoins = 8.
// Adding, removing or moving a template there means changing this list in the same way.
enum TestTemplate { kShoot10, kWaves2, kBolts2, kShootRandom, kMagnet2, kHealth80, kNoPowerUp, kMiniBoss, kMagnetCoins };

struct MissionWorld : World {
    explicit MissionWorld(std::string json = kTestMissions, uint64_t seed = 1, int coinMultiplier = 1)
        : World(Options{seed, false}), json_(std::move(json)), coinMultiplier_(coinMultiplier) {
        // Called from the body because Build() reads json_ and coinMultiplier_, which are set by
        // then although they are declared last. A mission text that Read() refuses throws out of
        // the constructor.
        Build();
    }

    void Build() {
        // Read again from the same text at each launch, so a template index that a slot saved
        // before a relaunch still means the same template afterwards.
        content = MissionContent::Read(ContentFile::FromText("missions.json", json_).Root());
        Scene& scene = engine().scene();
        // Stays open until Build() returns, so the objects and the banner below are all made
        // within it.
        Scene::BuildScope scope(scene);
        gm_ = scene.CreateObject("GameManager")->AddComponent<GameManager>();
        gm_->coinMultiplier = coinMultiplier_;
        scene.CreateObject("EventManager")->AddComponent<EventManager>();
        auto* data = scene.CreateObject("DataSaved")->AddComponent<DataSaved>();
        data->m_Live_Data_Coin_Change = std::make_shared<Bool_Global_Variable>();
        data->m_Live_Data_Gem_Change = std::make_shared<Bool_Global_Variable>();
        // A player that never wakes: only its health bar is read.
        GameObject* bar = scene.CreateObject("HealthBar");
        healthBar = bar->AddComponent<Image>();
        GameObject* player = scene.CreateObject("Player");
        // The object goes to sleep before the controller is added; the other way round, the
        // controller would for a moment sit on an active object.
        player->SetActive(false);
        auto* controller = player->AddComponent<PlayerController>();
        controller->healthBarInstance = bar->AddComponent<HealthBarController>();
        // The controller and the healthBar member share one Image, so what a test sets on
        // healthBar is what the player's health bar holds.
        controller->healthBarInstance->healthBarImage = healthBar;
        gm_->playerInstance = controller;
        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        RectTransform* ui = canvas->GetComponent<RectTransform>();
        // Adds a RectTransform only if the canvas object doesn't have one yet, because the banner
        // is built under it.
        if (!ui) ui = canvas->AddComponent<RectTransform>();
        manager_ = BuildMissionBanner(ui, *gm_, content);
    }
    // Hides the base world's Relaunch, so a mission test calls this one without a time away and
    // gets its scene rebuilt as well.
    void Relaunch() { RelaunchReseeded(0); }
    // reseed: a different random sequence for the new launch (0 keeps the world's seed).
    void RelaunchReseeded(uint64_t reseed = 0) {
        World::Relaunch();
        // Comes after the base relaunch, so the new seed is the one that stays, and before
        // Build(), so random numbers drawn while the banner is built already follow it.
        if (reseed != 0) Random::InitState(reseed);
        Build();
    }

    MissionManager& missions() { return *manager_; }
    // The index is not checked: with the default list, i must be 0 to 2.
    MissionSlotManager& slot(int i) { return *missions().slotManagerInstance[static_cast<size_t>(i)]; }
    Mission* InSlot(int i) { return slot(i).activeMission.Get(); }
    // Puts template `index` in slot `i` (as if the slot had saved it) and returns the mission.
    Mission* Put(int i, int index) {
        // The key is the MISSION prefix followed by the slot number: Put(1, kMagnet2) stores 4
        // under the key ending in 1. The value has to be written before GetMission(), which then
        // picks up that template.
        Prefs::SetInt(std::string(CONSTANTS::MISSION) + std::to_string(i), index);
        slot(i).GetMission();
        return InSlot(i);
    }
    // Sends the event `times` times in a row, each as its own trigger, so Raise(event, 3) counts
    // as three separate happenings and 0 sends nothing.
    static void Raise(const char* event, int times = 1) {
        for (int n = 0; n < times; ++n) EventManager::TriggerEvent(event);
    }

    MissionContent content;
    // Points to a component created by the scene, not owned here; each Build() sets it anew.
    Image* healthBar = nullptr;

private:
    // Kept after construction because each relaunch reads the mission list from it again.
    std::string json_;
    int coinMultiplier_ = 1;
    GameManager* gm_ = nullptr;
    MissionManager* manager_ = nullptr;
};
