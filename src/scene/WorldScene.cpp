#include "scene/WorldScene.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "enemies/Enemy.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/tween/Tweens.h"
#include "scene/EnemyScene.h"
#include "world/CameraController.h"
#include "world/Chunk.h"
#include "world/EnemyBossWaveManager.h"
#include "world/EnemyManager.h"
#include "world/EnemyWaveManager.h"
#include "world/EnemyWaveSnakesManager.h"
#include "world/GroundManager.h"
#include "world/LevelManager.h"
#include "world/WorldContent.h"

namespace {

// ------------------------------------------------------------------ enemy kinds
//
// The template that fills the pool of each enemy kind. The enemies' own scene part files
// the normal kinds it builds and the bosses' part the boss kinds; this part adds the
// placeholder. Both content readers refuse a file that leaves a kind out, and the scene's
// start-up check (WaveKindsCheck) names any wave field whose kind still has no pool.

Prefab EnemyEmptyTemplate() {
    // The placeholder: it only takes up a slot.
    return Prefab("EnemyEmpty", [](Scene& s) { return s.CreateObject("EnemyEmpty"); });
}

void BuildEnemyPools(Scene& scene, MasterPoolManager& master) {
    Transform* parent = &master.transform();
    auto makePool = [&](const std::string& name, Prefab templ, int amount) {
        auto* pool = scene.CreateObject("Pool " + name, parent)->AddComponent<EnemyPoolManager>();
        pool->pooledObjectTemplates = {std::move(templ)};
        pool->pooledAmount = amount;
        return pool;
    };
    master.enemyTypePool[static_cast<size_t>(NormalType::EnemyEmpty)] =
        makePool("EnemyEmpty", EnemyEmptyTemplate(), 10);
}

LevelManager* BuildLevels(Scene& scene, const WorldContent& content) {
    GameObject* root = scene.CreateObject("LevelManager");
    auto* level = root->AddComponent<LevelManager>();
    WaveTemplateTable& templates = level->waveTemplates;
    for (const auto& [name, def] : content.waves) templates.emplace(name, MakeWaveTemplate(def));
    level->delayBeforeSpawningNextWaves = content.world.delayBeforeSpawningNextWaves;
    auto makeGroup = [&](Transform* parent, const std::string& name, const std::vector<std::string>& waves) {
        auto* group = scene.CreateObject(name, parent)->AddComponent<ManualWavesManager>();
        for (const std::string& w : waves) group->manualWaves.push_back(templates.at(w));
        return group;
    };
    for (size_t i = 0; i < content.levels.size(); ++i) {
        const LevelDef& def = content.levels[i];
        GameObject* entry = scene.CreateObject("Level " + std::to_string(i + 1), &root->transform());
        auto* source = entry->AddComponent<LevelWaveManager>();
        source->numberOfWavesBeforeBoss = def.numberOfWavesBeforeBoss;
        source->bossGroupsInTurn = def.bossGroupsInTurn;
        source->firstLevel = static_cast<int>(i) + 1;
        for (size_t g = 0; g < def.groups.size(); ++g)
            source->wavesList.emplace_back(
                makeGroup(&entry->transform(), "Group " + std::to_string(g + 1), def.groups[g]));
        for (size_t g = 0; g < def.bossGroups.size(); ++g)
            source->bossWaveList.emplace_back(
                makeGroup(&entry->transform(), "Boss group " + std::to_string(g + 1), def.bossGroups[g]));
        level->levelWaveManagerList.emplace_back(source);
    }
    return level;
}

// ------------------------------------------------------------------ camera

CameraController* BuildCamera(Scene& scene, const WorldDef& w) {
    GameObject* poses = scene.CreateObject("CameraPoses");
    GameObject* menu = scene.CreateObject("MenuMode", &poses->transform());
    menu->transform().SetPositionAndRotation(w.menuPosition, LookRotation(w.menuLookAt - w.menuPosition));
    GameObject* play = scene.CreateObject("GameplayMode", &poses->transform());
    play->transform().SetPositionAndRotation(w.gameplayPosition, QuatFromEuler(w.gameplayRotation));

    // The camera is built in the play pose: the player offset it keeps is taken from there,
    // and it moves to the menu pose as soon as it wakes.
    GameObject* cameraObject = scene.CreateObject("MainCamera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPositionAndRotation(w.gameplayPosition, QuatFromEuler(w.gameplayRotation));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = w.fieldOfView;
    camera->backgroundColor = Color::FromHex(0x8FD3F0);
    auto* controller = cameraObject->AddComponent<CameraController>();
    controller->menuMode = &menu->transform();
    controller->gameplayMode = &play->transform();
    controller->minX = w.minX;
    controller->maxX = w.maxX;
    return controller;
}

// ------------------------------------------------------------------ ground looks
//
// Each look is low-poly scenery merged into one mesh per part: a slab of ground, a road
// down the middle where the vehicles drive, and trees and rocks along the sides where they
// never cover the playfield. Meshes depend only on content and part extent, so they are
// made once per process and shared by every segment and every reload.

// A small deterministic hash: the scenery must not draw from the game's random source (that
// would change every seeded run).
float Hash01(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

// How far the road reaches to each side of the middle: the whole steering range plus the
// tank's half width, so the tank never leaves what reads as the road.
float RoadHalfWidth(float steerMinX, float steerMaxX) {
    constexpr float kTankHalfWidth = 1.3f;
    return std::fmax(-steerMinX, steerMaxX) + kTankHalfWidth;
}

void AddGround(MeshBuilder& b, const GroundLook& look, float width, float road, float z0, float z1,
               float lift) {
    const float len = z1 - z0;
    const float mid = (z0 + z1) * 0.5f;
    b.Add(Mesh::Box(Vec3(width, 0.4f, len)), Vec3(0, -0.2f + lift, mid), look.ground);
    // Bands across the field every 5 units (mown grass, wind-blown ripples): they show the
    // ground moving when it rolls.
    for (float z = std::ceil(z0 / 10.0f) * 10.0f; z < z1; z += 10.0f) {
        const float end = std::fmin(z + 5.0f, z1);
        if (end - z > 0.05f)
            b.Add(Mesh::Box(Vec3(width, 0.02f, end - z)), Vec3(0, 0.01f + lift, (z + end) * 0.5f),
                  look.verge);
    }
    b.Add(Mesh::Box(Vec3(road * 2.0f, 0.04f, len)), Vec3(0, 0.03f + lift, mid), look.road);
    const Color paint(look.road.r + (1.0f - look.road.r) * 0.45f, look.road.g + (1.0f - look.road.g) * 0.45f,
                      look.road.b + (1.0f - look.road.b) * 0.45f);
    // Kerbs along both edges and dashed lines between three lanes: the road reads as one
    // from edge to edge, and the dashes show it moving when it rolls.
    for (float side : {-1.0f, 1.0f}) {
        b.Add(Mesh::Box(Vec3(0.35f, 0.07f, len)), Vec3(side * (road + 0.17f), 0.035f + lift, mid), look.rock);
        for (float z = std::ceil(z0 / 5.0f) * 5.0f; z < z1; z += 5.0f) {
            const float end = std::fmin(z + 2.2f, z1);
            if (end - z > 0.05f)
                b.Add(Mesh::Box(Vec3(0.22f, 0.05f, end - z)),
                      Vec3(side * road / 3.0f, 0.04f + lift, (z + end) * 0.5f), paint);
        }
    }
}

void AddProps(MeshBuilder& b, int lookIndex, const GroundLook& look, float width, float road, float z0,
              float z1, uint32_t seed) {
    static const Mesh cone = Mesh::Cone(1.0f, 1.0f, 6);
    static const Mesh cylinder = Mesh::Cylinder(1.0f, 1.0f, 6);
    static const Mesh rock = Mesh::Sphere(1.0f, 5, 3);
    static const Mesh patch = Mesh::Cylinder(1.0f, 0.04f, 7);
    const float half = width * 0.5f;
    uint32_t n = 0;
    // Flat patches anywhere off the road: detail that never hides an enemy.
    for (float z = z0 + 1.0f; z < z1 - 1.0f; z += 2.5f) {
        ++n;
        const float x = (Hash01(seed, n * 11u) * 2.0f - 1.0f) * (half - 1.0f);
        if (std::fabs(x) < road + 0.5f) continue;
        const float r = 0.5f + Hash01(seed, n * 11u + 1) * 0.9f;
        b.Add(patch, Vec3(x, 0.03f, z + Hash01(seed, n * 11u + 2) * 2.0f),
              lookIndex == 0 ? look.foliage : look.rock, Vec3(0, Hash01(seed, n * 11u + 3) * 60.0f, 0),
              Vec3(r, 1.0f, r * 0.7f));
    }
    for (float z = z0 + 1.2f; z < z1 - 1.0f; z += 2.6f) {
        for (float side : {-1.0f, 1.0f}) {
            ++n;
            if (Hash01(seed, n * 7u) < 0.3f) continue;
            // Trees and rocks stand off the road (the whole steering range), so none ever
            // covers the tank at the edge.
            const float x = side * (road + 0.9f + Hash01(seed, n * 7u + 1) * (half - road - 1.9f));
            const float zz = std::fmin(z + Hash01(seed, n * 7u + 2) * 2.0f, z1 - 0.8f);
            const float size = 0.6f + Hash01(seed, n * 7u + 3) * 0.6f;
            const float yaw = Hash01(seed, n * 7u + 4) * 360.0f;
            if (Hash01(seed, n * 7u + 5) < 0.3f) {
                b.Add(rock, Vec3(x, 0.2f * size, zz), look.rock, Vec3(0, yaw, 0),
                      Vec3(0.9f, 0.55f, 0.8f) * size);
            } else if (lookIndex == 0) {
                // A pine: trunk and two tiers of foliage.
                b.Add(cylinder, Vec3(x, 0.5f * size, zz), look.trunk, Vec3(0, yaw, 0),
                      Vec3(0.18f, 1.0f, 0.18f) * size);
                b.Add(cone, Vec3(x, 0.8f * size, zz), look.foliage, Vec3(0, yaw, 0),
                      Vec3(1.1f, 1.6f, 1.1f) * size);
                b.Add(cone, Vec3(x, 1.7f * size, zz), look.foliage, Vec3(0, yaw + 30, 0),
                      Vec3(0.8f, 1.3f, 0.8f) * size);
            } else {
                // A cactus: a column and one raised arm.
                b.Add(cylinder, Vec3(x, 1.0f * size, zz), look.foliage, Vec3(0, yaw, 0),
                      Vec3(0.3f, 2.0f, 0.3f) * size);
                b.Add(cylinder, Vec3(x + 0.45f * size, 1.0f * size, zz), look.foliage, Vec3(0, 0, 90),
                      Vec3(0.2f, 0.6f, 0.2f) * size);
                b.Add(cylinder, Vec3(x + 0.7f * size, 1.35f * size, zz), look.foliage, Vec3(0, yaw, 0),
                      Vec3(0.2f, 0.8f, 0.2f) * size);
            }
        }
    }
}

std::shared_ptr<const Mesh> LookMesh(const WorldDef& w, float road, int lookIndex, float z0, float z1,
                                     uint32_t seed) {
    static std::map<std::tuple<int, int, int, int, uint32_t>, std::shared_ptr<const Mesh>> cache;
    const auto key = std::make_tuple(lookIndex, static_cast<int>(std::lround(road * 100)),
                                     static_cast<int>(std::lround(z0 * 100)), static_cast<int>(std::lround(z1 * 100)),
                                     seed);
    auto& slot = cache[key];
    if (!slot) {
        MeshBuilder b("Ground " + w.looks[static_cast<size_t>(lookIndex)].name);
        AddGround(b, w.looks[static_cast<size_t>(lookIndex)], w.groundWidth, road, z0, z1, 0.0f);
        AddProps(b, lookIndex, w.looks[static_cast<size_t>(lookIndex)], w.groundWidth, road, z0, z1, seed);
        slot = b.BuildShared();
    }
    return slot;
}

// From look `from` to the other one: a last strip of the old ground, a river with a bridge
// carrying the road, then the new ground up to `length` (raised a little, since the piece
// may reach over the start of the next segment, which already shows the new look).
std::shared_ptr<const Mesh> TransitionMesh(const WorldDef& w, float road, int from, float length) {
    static std::map<std::tuple<int, int, int>, std::shared_ptr<const Mesh>> cache;
    auto& slot = cache[{from, static_cast<int>(std::lround(length * 100)), static_cast<int>(std::lround(road * 100))}];
    if (!slot) {
        const GroundLook& oldLook = w.looks[static_cast<size_t>(from)];
        const GroundLook& newLook = w.looks[static_cast<size_t>(1 - from)];
        MeshBuilder b("Transition");
        AddGround(b, oldLook, w.groundWidth, road, 0.0f, 1.5f, 0.02f);
        b.Add(Mesh::Box(Vec3(w.groundWidth, 0.3f, 4.0f)), Vec3(0, -0.25f, 3.5f), w.water);
        b.Add(Mesh::Box(Vec3(road * 2.0f + 0.6f, 0.3f, 4.6f)), Vec3(0, 0.1f, 3.5f), w.bridge);
        for (float side : {-1.0f, 1.0f}) {
            b.Add(Mesh::Box(Vec3(0.3f, 0.5f, 4.6f)), Vec3(side * (road + 0.3f), 0.45f, 3.5f), w.bridge);
            for (float z : {1.6f, 5.4f})
                b.Add(Mesh::Box(Vec3(0.4f, 0.9f, 0.4f)), Vec3(side * (road + 0.3f), 0.45f, z), w.bridge);
        }
        AddGround(b, newLook, w.groundWidth, road, 5.5f, length, 0.02f);
        AddProps(b, 1 - from, newLook, w.groundWidth, road, 5.5f, 12.0f, 977u + static_cast<uint32_t>(from));
        slot = b.BuildShared();
    }
    return slot;
}

GameObject* MeshObject(Scene& scene, const std::string& name, Transform* parent,
                       std::shared_ptr<const Mesh> mesh, const std::shared_ptr<Material>& material) {
    GameObject* g = scene.CreateObject(name, parent);
    g->SetLayer(CONSTANTS::LAYER_GROUND);
    g->AddComponent<MeshRenderer>(std::move(mesh), material);
    return g;
}

GroundManager* BuildGround(Scene& scene, const WorldDef& w) {
    static const std::shared_ptr<Material> material = std::make_shared<Material>(Color::White());
    // The ground receives the planar shadows; it casts none (its own would cover the field).
    material->castShadows = false;
    constexpr float half = GroundManager::kSegmentLength * 0.5f;
    GameObject* root = scene.CreateObject("GroundManager");
    auto* ground = root->AddComponent<GroundManager>();
    ground->speed = w.groundSpeed;
    // The transition pieces are as long as the longest swap part, so each covers its part.
    float longest = 0.0f;
    for (float s : w.swapStart) longest = std::fmax(longest, half - s);
    for (int k = 0; k < 2; ++k) {
        GameObject* piece =
            MeshObject(scene, "Transition " + std::to_string(k), &root->transform(), nullptr, material);
        piece->SetActive(false);
        ground->transitionObject[static_cast<size_t>(k)] = piece;
    }
    // The list order is content's: a level change walks the list, and the segments it meets
    // before the one that takes the transition piece switch to the new look at once, so the
    // order must put each change's piece-holder before the segments between it and the player.
    for (size_t i = 0; i < w.swapStart.size(); ++i) {
        GameObject* segmentObject = scene.CreateObject("Segment " + std::to_string(i), &root->transform());
        segmentObject->transform().SetLocalPosition(Vec3(0, 0, w.segmentZ[i]));
        auto* segment = segmentObject->AddComponent<GroundController>();
        const float s = w.swapStart[i];
        for (int k = 0; k < 2; ++k) {
            GameObject* look =
                MeshObject(scene, "Look " + std::to_string(k), &segmentObject->transform(), nullptr, material);
            look->AddComponent<Chunk>();
            GameObject* swap = MeshObject(scene, "Swap", &look->transform(), nullptr, material);
            swap->transform().SetLocalPosition(Vec3(0, 0, s));
            segment->chunks[static_cast<size_t>(k)] = look;
            segment->chunkToSwap[static_cast<size_t>(k)] = swap;
        }
        ground->groundList.emplace_back(segment);
    }
    return ground;
}

void SetMeshOf(GameObject* g, std::shared_ptr<const Mesh> mesh) {
    if (MeshRenderer* r = g ? g->GetComponent<MeshRenderer>() : nullptr) r->SetMesh(std::move(mesh));
}

// ------------------------------------------------------------------ volumes

void BuildVolumes(Scene& scene, const WorldDef& w) {
    GameObject* detector = scene.CreateObject("EnemyDetector");
    detector->SetLayer(CONSTANTS::LAYER_ENEMY_DETECTOR);
    detector->transform().SetPosition(w.detectorCenter);
    detector->AddComponent<BoxCollider>(w.detectorSize);
    detector->AddComponent<EnemyManager>();

    // Below the bottom of the screen: enemies that drift past the player go back to their pools.
    GameObject* disabler = scene.CreateObject("EnemyTriggerDisabler");
    disabler->SetLayer(CONSTANTS::LAYER_ENEMY_TRIGGER_DISABLER);
    disabler->transform().SetPosition(Vec3(0, 0, w.detectorCenter.z - w.detectorSize.z * 0.5f - 6.0f));
    disabler->AddComponent<BoxCollider>(Vec3(w.detectorSize.x * 3.0f, 40.0f, 4.0f));
}

}  // namespace

void DressGround(GroundManager& ground, float steerMinX, float steerMaxX) {
    const WorldDef& w = WorldContent::Get().world;
    const float road = RoadHalfWidth(steerMinX, steerMaxX);
    constexpr float half = GroundManager::kSegmentLength * 0.5f;
    float longest = 0.0f;
    for (float s : w.swapStart) longest = std::fmax(longest, half - s);
    for (int k = 0; k < 2; ++k)
        SetMeshOf(ground.transitionObject[static_cast<size_t>(k)].Get(), TransitionMesh(w, road, k, longest));
    for (size_t i = 0; i < ground.groundList.size() && i < w.swapStart.size(); ++i) {
        GroundController* segment = ground.groundList[i].Get();
        if (!segment) continue;
        const float s = w.swapStart[i];
        for (int k = 0; k < 2; ++k) {
            const uint32_t seed = static_cast<uint32_t>(i * 2 + static_cast<size_t>(k));
            SetMeshOf(segment->chunks[static_cast<size_t>(k)].Get(), LookMesh(w, road, k, -half, s, seed));
            SetMeshOf(segment->chunkToSwap[static_cast<size_t>(k)].Get(),
                      LookMesh(w, road, k, 0.0f, half - s, seed + 101u));
        }
    }
}

float RoadHalfWidthFor(float steerMinX, float steerMaxX) {
    return RoadHalfWidth(steerMinX, steerMaxX);
}

WaveTemplate MakeWaveTemplate(const WaveDef& def) {
    auto d = std::make_shared<const WaveDef>(def);
    Prefab prefab("Wave " + def.name, [d](Scene& s) {
        GameObject* root = s.CreateObject("Wave " + d->name);
        WaveManager* wave = nullptr;
        if (d->kind == WaveKind::Boss) {
            auto* boss = root->AddComponent<EnemyBossWaveManager>();
            boss->bossType = d->bossType;
            wave = boss;
        } else {
            EnemyWaveManager* normal = d->kind == WaveKind::Snake
                                           ? root->AddComponent<EnemyWaveSnakesManager>()
                                           : root->AddComponent<EnemyWaveManager>();
            normal->enemyType = d->enemyType;
            normal->enemyTypeToSpawnAmount = d->enemyTypeToSpawnAmount;
            wave = normal;
        }
        wave->extraScoreWhenWaveCleared = d->extraScoreWhenWaveCleared;
        wave->numberOfEnemy = d->numberOfEnemy;
        wave->delayNextWave = d->delayNextWave;
        for (size_t i = 0; i < d->slots.size(); ++i) {
            GameObject* slot = s.CreateObject("Slot " + std::to_string(i), &root->transform());
            slot->transform().SetLocalPosition(d->slots[i]);
            slot->AddComponent<EnemySpawnerLocation>();
        }
        return root;
    });
    return {prefab, def.kind == WaveKind::Boss};
}

void BuildWorldScene(Scene& scene, GameManager& gm) {
    const WorldContent& content = WorldContent::Get();
    const WorldDef& w = content.world;

    GameObject* sun = scene.CreateObject("Sun");
    sun->transform().SetEulerAngles(Vec3(55, -35, 0));
    sun->AddComponent<Light>();
    // Shadows lie just above the road's top, so the road does not hide them.
    scene.engine().Module<RenderWorld>().shadowPlaneY = 0.06f;

    gm.mainCamera = BuildCamera(scene, w);
    gm.groundManagerInstance = BuildGround(scene, w);
    gm.levelManagerInstance = BuildLevels(scene, content);
    BuildVolumes(scene, w);
    if (MasterPoolManager* master = gm.masterPoolManagerInstance.Get())
        BuildEnemyPools(scene, *master);
}
