#pragma once
// The world's content: wave templates (content/waves/waves.json), the wave sources of the 13
// level entries (content/waves/levels.json) and the ground, camera and detector values
// (content/world.json). Parsing checks everything the wave and level logic relies on (a
// wave's amounts fit its slots, every level entry has groups and a boss group, names
// resolve) and raises ContentError naming the file, the field and the reason.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "enemies/BossType.h"
#include "enemies/NormalType.h"
#include "platform/Content.h"
#include "platform/Math.h"

enum class WaveKind { Normal, Snake, Boss };

struct WaveDef {
    std::string name;
    WaveKind kind = WaveKind::Normal;
    std::vector<Vec3> slots;  // local positions, in slot order
    std::vector<NormalType> enemyType;
    std::vector<int> enemyTypeToSpawnAmount;
    BossType bossType = BossType::Boss01;
    float delayNextWave = 0.0f;
    int extraScoreWhenWaveCleared = 0;
    int numberOfEnemy = 0;
};

struct LevelDef {
    int numberOfWavesBeforeBoss = 10;
    std::vector<std::vector<std::string>> groups;
    std::vector<std::vector<std::string>> bossGroups;
    bool bossGroupsInTurn = false;  // by level, not at random (see LevelWaveManager)
};

struct GroundLook {
    std::string name;
    Color ground, road, verge, foliage, trunk, rock;
};

struct WorldDef {
    float delayBeforeSpawningNextWaves = 1.5f;
    float groundSpeed = 6.0f;
    // One entry per segment, in groundList order: where it starts (z of its centre) and
    // where its swap part begins (local z).
    std::vector<float> segmentZ;
    std::vector<float> swapStart;
    float groundWidth = 44.0f;
    std::array<GroundLook, 2> looks;
    Color water, bridge;
    float fieldOfView = 60.0f;
    Vec3 gameplayPosition{0, 20, -6};
    Vec3 gameplayRotation{52, 0, 0};
    Vec3 menuPosition{0, 0, 0};
    Vec3 menuLookAt{0, 0, 0};
    float minX = -3.5f, maxX = 3.5f;
    Vec3 detectorCenter{0, 0, 11.5f};
    Vec3 detectorSize{22, 12, 27};
};

struct WorldContent {
    static constexpr int kLevelEntries = 13;

    std::map<std::string, WaveDef> waves;
    std::vector<LevelDef> levels;
    WorldDef world;

    // Parses and checks the three files; raises ContentError on the first fault.
    static WorldContent Parse(const ContentFile& wavesFile, const ContentFile& levelsFile,
                              const ContentFile& worldFile);
    // The files under content/; raises ContentError.
    static WorldContent Load();
    // Loaded once per process. Bad files are reported (file, field, reason) in the log and
    // the game goes on with a small built-in world instead of crashing.
    static const WorldContent& Get();
    // Makes every level play only these waves, in this order, as its one group (bosses still
    // come): for looking at particular enemy kinds. False with the reason when a name is not
    // a normal or snake wave. Call before the scene is built.
    static bool PlayOnly(const std::vector<std::string>& names, std::string& error);
    // The built-in world used when the files are bad.
    static WorldContent Fallback();
};

// The NormalType / BossType of a content name ("Enemy01", "Boss07"); false when unknown.
bool ParseNormalType(const std::string& name, NormalType& out);
bool ParseBossType(const std::string& name, BossType& out);
const char* NormalTypeName(NormalType type);
