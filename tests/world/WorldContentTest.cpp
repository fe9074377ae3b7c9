// The shipped world content, and the messages bad content gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/Application.h"
#include "platform/Content.h"
#include "support/World.h"
#include "world/EnemyBossWaveManager.h"
#include "world/EnemyWaveManager.h"
#include "world/WorldContent.h"
#include "world/WorldFixtures.h"

namespace {

TEST(WorldContentFiles, ShippedFilesLoadAndEveryWaveBuilds) {
    // No game scene is built; the world only provides the engine in which the wave templates are
    // instantiated.
    World w(World::Options{.buildScene = false});
    const WorldContent c = WorldContent::Load();
    ASSERT_EQ(c.levels.size(), 13u);
    // Collects the wave names that levels refer to, so that a wave no level uses is reported
    // below.
    std::set<std::string> used;
    for (const LevelDef& level : c.levels) {
        EXPECT_GE(level.groups.size(), 2u);
        EXPECT_GE(level.bossGroups.size(), 1u);
        for (const auto& g : level.groups) used.insert(g.begin(), g.end());
        for (const auto& g : level.bossGroups) used.insert(g.begin(), g.end());
    }
    for (const auto& [name, def] : c.waves) {
        // Looks for the opposite of a missing name: a wave that is defined but could not appear in
        // the game.
        EXPECT_TRUE(used.count(name)) << name << " is in no level";
        GameObject* g = Instantiate(MakeWaveTemplate(def).prefab);
        WaveManager* wave = g->GetComponent<WaveManager>();
        ASSERT_NE(wave, nullptr) << name;
        EXPECT_EQ(wave->enemySpawnerLocation.size(), def.slots.size()) << name;
        // Compared as two booleans, so it fails both for a boss wave without the boss component
        // and for another kind that has it.
        EXPECT_EQ(dynamic_cast<EnemyBossWaveManager*>(wave) != nullptr, def.kind == WaveKind::Boss) << name;
    }
    // The grid reads as drawn: far row first, centred across the screen.
    const WaveDef& vee = c.waves.at("vee");
    // Slots are numbered row by row from the far row, left to right: 0 and 1 are the ends of
    // "X...X", 2 and 3 belong to ".X.X.", and 4 is the tip.
    ASSERT_EQ(vee.slots.size(), 5u);
    EXPECT_FLOAT_EQ(vee.slots[0].x, -vee.slots[1].x);        // "X...X"
    // In a row of five cells the middle is 0, so the outer cell is two steps away and its
    // neighbour one, which is half as far.
    EXPECT_FLOAT_EQ(vee.slots[2].x, vee.slots[0].x * 0.5f);  // ".X.X."
    // A larger z is farther away; the last row lies at z = 0.
    EXPECT_GT(vee.slots[0].z, vee.slots[4].z);
    EXPECT_FLOAT_EQ(vee.slots[4].x, 0.0f);
    EXPECT_FLOAT_EQ(vee.slots[4].z, 0.0f);

    const WorldContent fallback = WorldContent::Fallback();
    // The built-in content has to cover as many levels as the shipped files.
    EXPECT_EQ(fallback.levels.size(), 13u);
}

// One broken field per row: the error names the file, the field and the reason.
struct Broken {
    // Shown only when a row fails. The expected text is compared as the beginning of the message,
    // so a row may leave out its end.
    const char* name;
    const char* waves;
    const char* expected;
};

// Defines the two names that kGoodLevel refers to, "row" and "boss", so tests of the other files
// start from waves that are accepted.
const char* const kGoodWaves =
    R"({"waves": {"row": {"kind": "normal", "grid": ["XXX"], "enemyType": ["Enemy01"]},
                  "boss": {"kind": "boss", "bossType": "Boss01", "slots": [[0, 4]]}}})";

// Repeats one entry, with a comma before each but the first. A broken entry is therefore broken
// everywhere, and the error names the first one, levels[0].
std::string Levels(const std::string& entry, int count = 13) {
    std::string s = R"({"levels": [)";
    for (int i = 0; i < count; ++i) s += (i ? "," : "") + entry;
    return s + "]}";
}
const std::string kGoodLevel = R"({"groups": [["row"]], "bossGroups": [["boss"]]})";

// Parses the given texts together with the shipped world file and returns the error message, or
// "(accepted)" when nothing was thrown. No expected message begins with that word, so wrongly
// accepted content fails the comparison. Exceptions other than ContentError are not caught here.
std::string ErrorOf(const std::string& waves, const std::string& levels) {
    try {
        const ContentFile world = ContentFile::Load("world.json");
        // The paths are only labels for the text, but they have to be these, since the expected
        // messages start with them.
        WorldContent::Parse(ContentFile::FromText("content/waves/waves.json", waves),
                            ContentFile::FromText("content/waves/levels.json", levels), world);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(accepted)";
}

class BrokenWaves : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenWaves, NameFileAndField) {
    World w(World::Options{.buildScene = false});
    // Most rows define only one of the two waves that kGoodLevel names. The expected errors
    // therefore also require that the waves are checked before the levels look them up.
    const std::string error = ErrorOf(GetParam().waves, Levels(kGoodLevel));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(error.rfind(GetParam().expected, 0), 0u) << GetParam().name << ": " << error;
}

// Each row has one fault. Amounts of 1 and 2, for example, ask for 3 enemies where "XX" has 2
// slots. In the grid messages the row index starts at 0 but the cell number at 1, so the 'o' of
// the second row "XoX" is grid[1], cell 2. "delayNextwave" differs from the real field by one
// capital, which shows that unknown names are refused and not ignored.
INSTANTIATE_TEST_SUITE_P(
    WorldContentFiles, BrokenWaves,
    ::testing::Values(
        Broken{
            "delay as text",
            R"({"waves": {"row": {"kind": "normal", "grid": ["XX"], "enemyType": ["Enemy01"], "delayNextWave": "soon"}}})",
            "content/waves/waves.json: waves.row.delayNextWave: expected a number"},
        Broken{
            "amounts beyond slots",
            R"({"waves": {"row": {"kind": "normal", "grid": ["XX"], "enemyType": ["Enemy01", "EnemyShoot"], "enemyTypeToSpawnAmount": [1, 2]}}})",
            "content/waves/waves.json: waves.row.enemyTypeToSpawnAmount: the amounts place 3 enemies but the "
            "wave has only 2 slots"},
        Broken{"unknown kind",
               R"({"waves": {"row": {"kind": "normal", "grid": ["XX"], "enemyType": ["Enemy99"]}}})",
               "content/waves/waves.json: waves.row.enemyType[0]: unknown enemy kind \"Enemy99\""},
        Broken{"bad grid cell",
               R"({"waves": {"row": {"kind": "normal", "grid": ["X.X", "XoX"], "enemyType": ["Enemy01"]}}})",
               "content/waves/waves.json: waves.row.grid[1]: cell 2 is 'o'"},
        Broken{
            "ragged grid",
            R"({"waves": {"row": {"kind": "normal", "grid": ["X.X", "XX"], "enemyType": ["Enemy01"]}}})",
            "content/waves/waves.json: waves.row.grid[1]: every row must have the same number of cells (3)"},
        Broken{"no slot",
               R"({"waves": {"row": {"kind": "normal", "grid": ["..."], "enemyType": ["Enemy01"]}}})",
               "content/waves/waves.json: waves.row.grid: a wave needs at least one slot"},
        Broken{
            "misspelt field",
            R"({"waves": {"row": {"kind": "normal", "grid": ["X"], "enemyType": ["Enemy01"], "delayNextwave": 2}}})",
            "content/waves/waves.json: waves.row.delayNextwave: unknown field"},
        Broken{"boss without a kind", R"({"waves": {"boss": {"kind": "boss", "slots": [[0, 4]]}}})",
               "content/waves/waves.json: waves.boss.bossType: missing"},
        Broken{
            "negative amount",
            R"({"waves": {"row": {"kind": "normal", "grid": ["XX"], "enemyType": ["Enemy01"], "enemyTypeToSpawnAmount": [-1]}}})",
            "content/waves/waves.json: waves.row.enemyTypeToSpawnAmount[0]: expected a whole number from 0 "
            "to 1000"},
        Broken{"not JSON", R"({"waves": {)", "content/waves/waves.json: not valid JSON"}));

TEST(WorldContentFiles, BrokenLevelsNameTheEntry) {
    World w(World::Options{.buildScene = false});
    const struct {
        // Held as a string because Levels returns a temporary, and a plain pointer into it would
        // dangle.
        std::string levels;
        const char* expected;
    } rows[] = {
        {Levels(kGoodLevel, 12), "content/waves/levels.json: levels: expected 13 level entries, found 12"},
        {Levels(R"({"groups": [], "bossGroups": [["boss"]]})"),
         "content/waves/levels.json: levels[0].groups: a level needs at least one group"},
        {Levels(R"({"groups": [["row"]], "bossGroups": [["row"]]})"),
         "content/waves/levels.json: levels[0].bossGroups[0][0]: a boss group must start with a boss wave"},
        {Levels(R"({"groups": [["row", "ghost"]], "bossGroups": [["boss"]]})"),
         "content/waves/levels.json: levels[0].groups[0][1]: no wave named \"ghost\""},
        {Levels(R"({"groups": [[]], "bossGroups": [["boss"]]})"),
         "content/waves/levels.json: levels[0].groups[0]: a group needs at least one wave"},
        {Levels(R"({"level": 4, "groups": [["row"]], "bossGroups": [["boss"]]})"),
         "content/waves/levels.json: levels[0].level: entry 0 serves level 1"},
    };
    // The waves are good in each row, so the error has to come from the levels. Entries count from
    // 0 and levels from 1, which is why entry 0 claiming level 4 is told that it serves level 1.
    for (const auto& row : rows) {
        const std::string error = ErrorOf(kGoodWaves, row.levels);
        EXPECT_EQ(error.rfind(row.expected, 0), 0u) << error;
    }
    // The unbroken input has to pass, or the errors above could come from the shared parts and not
    // from the change in each row.
    EXPECT_EQ(ErrorOf(kGoodWaves, Levels(kGoodLevel)), "(accepted)");
}

TEST(WorldContentFiles, BrokenWorldNamesTheField) {
    World w(World::Options{.buildScene = false});
    // The shipped file is edited as text, so each row differs from content that loads in one place
    // only.
    std::ifstream in(std::filesystem::path(Application::contentPath()) / "world.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string good = text.str();
    // The "from" texts have to match the file's spacing exactly. In the first row 0 becomes 50, so
    // 50 is there twice and 0 is missing, and the error names the second of the pair, segments[1].
    const struct {
        std::string from, to;
        const char* expected;
    } rows[] = {
        // Two segments in one place leave a hole in the row.
        {R"("z": 0,)", R"("z": 50,)",
         "content/world.json: ground.segments[1].z: expected each of 0, 50, ... 500 once"},
        {R"("size": [22, 12, 27])", R"("size": [22, 12])", "content/world.json: enemyDetector.size"},
        {R"("center": [0, 0, 11.5])", R"("centre": [0, 0, 11.5])", "content/world.json: enemyDetector.centre: unknown field"},
    };
    for (const auto& row : rows) {
        // Starts again from the good text, so the faults of earlier rows do not add up.
        std::string broken = good;
        const size_t at = broken.find(row.from);
        // Stops when the text is not found, be it that the file was reformatted or could not be
        // read, as replace needs a valid position.
        ASSERT_NE(at, std::string::npos) << row.from;
        broken.replace(at, row.from.size(), row.to);
        // Set anew for each row, so an edit that is wrongly accepted cannot pass on the message of
        // the row before.
        std::string error = "(accepted)";
        try {
            WorldContent::Parse(ContentFile::FromText("content/waves/waves.json", kGoodWaves),
                                ContentFile::FromText("content/waves/levels.json", Levels(kGoodLevel)),
                                ContentFile::FromText("content/world.json", broken));
        } catch (const ContentError& e) {
            error = e.what();
        }
        EXPECT_EQ(error.rfind(row.expected, 0), 0u) << error;
    }
}

}  // namespace
