/*
 * Turns three JSON documents into one WorldContent and checks values while reading them, so the
 * first bad one ends the parse through Fail. Waves are read first because the level groups are
 * resolved against them by name; the ground, camera and detector values come last. One parsed
 * result is kept for the process: Get fills it on first use, and falls back to a built-in text
 * that goes through the same Parse. PlayOnly edits that kept copy in place, so holders of the
 * reference from Get see the change.
 */
#include "world/WorldContent.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "platform/Log.h"

namespace {

// The index in this table is the numeric value of the NormalType: ParseNormalType casts the index
// to the enum and NormalTypeName goes the other way. A new kind must stand at the same place here
// as in the enum. A list shorter than kNormalTypeCount would still compile and leave null pointers
// at its end, which the name comparison must not meet.
const char* const kNormalTypeNames[kNormalTypeCount] = {
    "Enemy01",
    "Enemy02",
    "Enemy03",
    "Enemy04",
    "EnemyAngry",
    "EnemyBomb",
    "EnemyCheeky",
    "EnemyDrop",
    "EnemyGalaga",
    "EnemyJumpy",
    "EnemyPortal",
    "EnemyShoot",
    "EnemySway",
    "EnemySweep",
    "EnemySweepRound",
    "EnemyGalagaBonus",
    "EnemyLazerGateLong",
    "EnemyLazerGateShort",
    "EnemyLazerGateShortRight",
    "EnemyEmpty",
    "EnemyShootTarget",
};

// The lower bound of 0.1 keeps neighbouring grid slots apart on both axes; a zero spacing would
// stack them on one point.
Vec2 ReadCell(const ContentNode& n) {
    if (n.size() != 2) n.Fail("expected [x, z]");
    return {n[0].FloatIn(0.1f, 100.0f), n[1].FloatIn(0.1f, 100.0f)};
}

// Reads the drawing in two passes: the first proves that the rows are equally wide, the second
// turns each mark into a position. Slots come out row by row from the top of the text, left to
// right, and that order is the slot order of the wave. A grid of dots alone gives an empty list,
// which ReadWave refuses.
std::vector<Vec3> ReadGrid(const ContentNode& grid, Vec2 cell) {
    const size_t rows = grid.size();
    if (rows == 0) grid.Fail("expected at least one row");
    size_t cols = 0;
    for (size_t r = 0; r < rows; ++r) {
        const std::string row = grid[r].String();
        if (r == 0) cols = row.size();
        // Refusing an empty row also keeps cols at 1 or more, so the unsigned cols - 1 below can't
        // wrap around.
        if (row.empty() || row.size() != cols)
            grid[r].Fail("every row must have the same number of cells (" + std::to_string(cols) + ")");
    }
    std::vector<Vec3> slots;
    for (size_t r = 0; r < rows; ++r) {
        const std::string row = grid[r].String();
        for (size_t c = 0; c < cols; ++c) {
            if (row[c] == '.') continue;
            if (row[c] != 'X' && row[c] != 'x')
                grid[r].Fail("cell " + std::to_string(c + 1) + " is '" + std::string(1, row[c]) +
                             "': expected 'X' (a slot) or '.' (empty)");
            // Centres the row on x = 0. Five columns with a cell.x of 2.2 give -4.4, -2.2, 0, 2.2
            // and 4.4; four columns give -3.3, -1.1, 1.1 and 3.3, with no slot in the middle.
            const float x = (static_cast<float>(c) - static_cast<float>(cols - 1) * 0.5f) * cell.x;
            // The last text row lies at z = 0 and earlier rows lie further along z, so the drawing
            // reads with its far side on top. With three rows and a cell.y of 2.6 the first row is
            // at 5.2.
            const float z = static_cast<float>(rows - 1 - r) * cell.y;
            slots.emplace_back(x, 0.0f, z);
        }
    }
    // The limit is on slots, not cells, so it can be checked only once the marks have been
    // counted; a wide grid with few marks passes.
    grid.AtMost(slots.size(), ContentLimits::kSlotsPerWave, "slots");
    return slots;
}

// Takes positions as written, in list order, with y = 0 for the two-number form. An empty list
// passes here and is refused by ReadWave.
std::vector<Vec3> ReadSlots(const ContentNode& list) {
    std::vector<Vec3> slots;
    list.AtMost(list.size(), ContentLimits::kSlotsPerWave, "slots");
    for (size_t i = 0; i < list.size(); ++i) {
        const ContentNode s = list[i];
        // The type is tested before the size, so an entry that is not an array ends in the Fail
        // below, which names both accepted forms.
        if (s.json().is_array() && s.size() == 2)
            slots.emplace_back(s[0].FloatIn(-50, 50), 0.0f, s[1].FloatIn(-50, 50));
        else if (s.json().is_array() && s.size() == 3)
            slots.emplace_back(s[0].FloatIn(-50, 50), s[1].FloatIn(-50, 50), s[2].FloatIn(-50, 50));
        else
            s.Fail("expected [x, z] or [x, y, z]");
    }
    return slots;
}

// Builds one wave from its node. The kind decides which fields must be there: a boss wave names a
// bossType and must not have enemyType, the other kinds the reverse. The code after a Fail relies
// on it not returning, as the values it guards are used straight away.
WaveDef ReadWave(const std::string& name, const ContentNode& n, Vec2 defaultCell) {
    n.OnlyKeys({"kind", "grid", "cell", "slots", "enemyType", "enemyTypeToSpawnAmount", "bossType",
                "delayNextWave", "extraScoreWhenWaveCleared", "numberOfEnemy"});
    WaveDef w;
    w.name = name;
    const std::string kind = n["kind"].String();
    if (kind == "normal")
        w.kind = WaveKind::Normal;
    else if (kind == "snake")
        w.kind = WaveKind::Snake;
    else if (kind == "boss")
        w.kind = WaveKind::Boss;
    else
        n["kind"].Fail("expected \"normal\", \"snake\" or \"boss\"");

    // The two tests are equal when both fields are present and also when both are missing, so one
    // comparison refuses both cases.
    if (n.Has("grid") == n.Has("slots")) n.Fail("give the slots either as a \"grid\" or as a \"slots\" list");
    // A wave's own cell replaces the default of the file. It is read and checked beside a "slots"
    // list too, but has no effect on the positions there.
    const Vec2 cell = n.Has("cell") ? ReadCell(n["cell"]) : defaultCell;
    w.slots = n.Has("grid") ? ReadGrid(n["grid"], cell) : ReadSlots(n["slots"]);
    if (w.slots.empty()) n[n.Has("grid") ? "grid" : "slots"].Fail("a wave needs at least one slot");

    if (w.kind == WaveKind::Boss) {
        if (n.Has("enemyType")) n["enemyType"].Fail("boss waves name a bossType instead");
        const std::string boss = n["bossType"].String();
        // ParseBossType writes into the wave only on a match, so w.bossType holds either a known
        // boss or its default.
        if (!ParseBossType(boss, w.bossType)) n["bossType"].Fail("unknown boss kind \"" + boss + "\"");
    } else {
        if (n.Has("bossType")) n["bossType"].Fail("only boss waves have a bossType");
        const ContentNode types = n["enemyType"];
        if (types.size() == 0) types.Fail("a wave needs at least one enemy kind");
        for (size_t i = 0; i < types.size(); ++i) {
            const std::string t = types[i].String();
            // Has no value until ParseNormalType succeeds; the push below is reached only after
            // that.
            NormalType type;
            if (!ParseNormalType(t, type)) types[i].Fail("unknown enemy kind \"" + t + "\"");
            w.enemyType.push_back(type);
        }
        // Amounts are optional, and there may be fewer of them than kinds, but not more. Their sum
        // may stay below the number of slots but not pass it: with 5 slots, [3, 2] is accepted and
        // [3, 3] is refused with a total of 6.
        if (n.Has("enemyTypeToSpawnAmount")) {
            const ContentNode amounts = n["enemyTypeToSpawnAmount"];
            if (amounts.size() > w.enemyType.size())
                amounts.Fail("more amounts than enemy kinds (" + std::to_string(w.enemyType.size()) + ")");
            long total = 0;
            for (size_t i = 0; i < amounts.size(); ++i) {
                w.enemyTypeToSpawnAmount.push_back(amounts[i].IntIn(0, 1000));
                total += w.enemyTypeToSpawnAmount.back();
            }
            if (total > static_cast<long>(w.slots.size()))
                amounts.Fail("the amounts place " + std::to_string(total) +
                             " enemies but the wave has only " + std::to_string(w.slots.size()) + " slots");
        }
    }
    // The three fields below are optional and become 0 when left out.
    w.delayNextWave = n.Has("delayNextWave") ? n["delayNextWave"].FloatIn(0.0f, 1000000.0f) : 0.0f;
    w.extraScoreWhenWaveCleared =
        n.Has("extraScoreWhenWaveCleared") ? n["extraScoreWhenWaveCleared"].IntIn(0, 1000000) : 0;
    // The upper bound is the general slot limit, not the number of slots this wave has.
    w.numberOfEnemy =
        n.Has("numberOfEnemy") ? n["numberOfEnemy"].IntIn(0, static_cast<int>(ContentLimits::kSlotsPerWave)) : 0;
    return w;
}

// Reads the groups of a level as lists of wave names, keeping their order and any repeats. `waves`
// must be complete by now, since an unknown name is an error. `boss` selects the rules as well as
// the message for an empty list.
std::vector<std::vector<std::string>> ReadGroups(const ContentNode& list,
                                                 const std::map<std::string, WaveDef>& waves, bool boss) {
    std::vector<std::vector<std::string>> groups;
    if (list.size() == 0)
        list.Fail(boss ? "a level needs at least one boss group" : "a level needs at least one group");
    list.AtMost(list.size(), ContentLimits::kGroupsPerLevel, "groups");
    for (size_t g = 0; g < list.size(); ++g) {
        const ContentNode group = list[g];
        if (group.size() == 0) group.Fail("a group needs at least one wave");
        group.AtMost(group.size(), ContentLimits::kWavesPerGroup, "waves");
        std::vector<std::string> names;
        for (size_t i = 0; i < group.size(); ++i) {
            const std::string name = group[i].String();
            auto it = waves.find(name);
            if (it == waves.end())
                group[i].Fail("no wave named \"" + name + "\" in content/waves/waves.json");
            const bool isBoss = it->second.kind == WaveKind::Boss;
            // Only the first place of a boss group is tied to a boss wave; later places take any
            // kind. ["boss", "row"] passes as a boss group and ["row", "boss"] fails at its first
            // name, while a normal group refuses a boss wave at any place.
            if (boss && i == 0 && !isBoss) group[i].Fail("a boss group must start with a boss wave");
            if (!boss && isBoss) group[i].Fail("boss waves belong in bossGroups");
            names.push_back(name);
        }
        groups.push_back(std::move(names));
    }
    return groups;
}

// The vector comes from ToVec3; the second read of the components is there for the range check
// alone, so its results are dropped. The same bounds hold for x, y and z.
Vec3 ReadVec3In(const ContentNode& n, float lo, float hi) {
    const Vec3 v = n.ToVec3();
    for (size_t i = 0; i < 3; ++i) n[i].FloatIn(lo, hi);
    return v;
}

// Fills `w` from the world file, section by section. A failure part way leaves `w` half filled,
// which does no harm as Parse then leaves by the exception and its result is dropped.
void ReadWorld(const ContentNode& root, WorldDef& w) {
    root.OnlyKeys({"levels", "ground", "camera", "enemyDetector"});
    const ContentNode levels = root["levels"];
    levels.OnlyKeys({"delayBeforeSpawningNextWaves"});
    w.delayBeforeSpawningNextWaves = levels["delayBeforeSpawningNextWaves"].FloatIn(0.01f, 600.0f);

    const ContentNode ground = root["ground"];
    ground.OnlyKeys({"speed", "segments", "width", "looks", "water", "bridge"});
    w.groundSpeed = ground["speed"].FloatIn(0.1f, 100.0f);
    const ContentNode segments = ground["segments"];
    if (segments.size() < 2) segments.Fail("the ground needs at least two segments");
    segments.AtMost(segments.size(), ContentLimits::kGroundSegments, "segments");
    std::vector<bool> taken(segments.size(), false);
    for (size_t i = 0; i < segments.size(); ++i) {
        segments[i].OnlyKeys({"z", "swapStart"});
        // The row must be whole: the segments start at 0, 50, 100, ... in any list order.
        const int z = segments[i]["z"].IntIn(0, 50 * static_cast<int>(segments.size() - 1));
        // The range check on z keeps this index inside `taken`. With six segments, z = 250 gives
        // 5, while z = 120 gives 2 and is then refused for its remainder. As many distinct
        // multiples of 50 as there are places fill them all, so gaps need no check of their own.
        const size_t slot = static_cast<size_t>(z / 50);
        if (z % 50 != 0 || taken[slot])
            segments[i]["z"].Fail("expected each of 0, 50, ... " +
                                  std::to_string(50 * (segments.size() - 1)) +
                                  " once (the segments are 50 long and make one row)");
        taken[slot] = true;
        w.segmentZ.push_back(static_cast<float>(z));
        // Pushed together with segmentZ, so the same index in both lists means the same segment.
        w.swapStart.push_back(segments[i]["swapStart"].FloatIn(-24.0f, 20.0f));
    }
    w.groundWidth = ground["width"].FloatIn(10.0f, 200.0f);
    const ContentNode looks = ground["looks"];
    if (looks.size() != 2) looks.Fail("expected exactly two looks (odd and even levels)");
    for (size_t k = 0; k < 2; ++k) {
        const ContentNode l = looks[k];
        l.OnlyKeys({"name", "ground", "road", "verge", "foliage", "trunk", "rock"});
        // The values are matched to GroundLook by position. Six of them are of one type, so a
        // swapped pair would compile and merely paint the wrong parts; keep this order equal to
        // the order of the members.
        w.looks[k] = {l["name"].String(),   l["ground"].ToColor(),  l["road"].ToColor(),
                      l["verge"].ToColor(), l["foliage"].ToColor(), l["trunk"].ToColor(),
                      l["rock"].ToColor()};
    }
    w.water = ground["water"].ToColor();
    w.bridge = ground["bridge"].ToColor();

    const ContentNode camera = root["camera"];
    camera.OnlyKeys({"fieldOfView", "gameplayPosition", "gameplayRotation", "menuPosition", "menuLookAt",
                     "minX", "maxX"});
    w.fieldOfView = camera["fieldOfView"].FloatIn(10.0f, 120.0f);
    w.gameplayPosition = ReadVec3In(camera["gameplayPosition"], -1000, 1000);
    w.gameplayRotation = ReadVec3In(camera["gameplayRotation"], -360, 360);
    w.menuPosition = ReadVec3In(camera["menuPosition"], -1000, 1000);
    w.menuLookAt = ReadVec3In(camera["menuLookAt"], -1000, 1000);
    // Two points that nearly coincide give no usable viewing direction.
    if (glm::length(w.menuLookAt - w.menuPosition) < 0.01f)
        camera["menuLookAt"].Fail("must differ from menuPosition");
    w.minX = camera["minX"].FloatIn(-100, 100);
    w.maxX = camera["maxX"].FloatIn(-100, 100);
    // Equal bounds are accepted; only reversed ones are refused.
    if (w.minX > w.maxX) camera["maxX"].Fail("must not be below minX");

    const ContentNode detector = root["enemyDetector"];
    detector.OnlyKeys({"center", "size"});
    w.detectorCenter = ReadVec3In(detector["center"], -1000, 1000);
    // At least 0.1 along each axis, so the detector box can't be flat.
    w.detectorSize = ReadVec3In(detector["size"], 0.1f, 1000);
}

}  // namespace

// Compares whole names, with case, and leaves `out` untouched when nothing matches.
bool ParseNormalType(const std::string& name, NormalType& out) {
    for (int i = 0; i < kNormalTypeCount; ++i)
        if (name == kNormalTypeNames[i]) {
            out = static_cast<NormalType>(i);
            return true;
        }
    return false;
}

// Builds the expected name from the index rather than from a table: index 0 is "Boss01" and index
// 6 is "Boss07". The two digits are required, so "Boss1" is unknown. BossType must therefore count
// up from 0 in the order of these numbers.
bool ParseBossType(const std::string& name, BossType& out) {
    for (int i = 0; i < kBossTypeCount; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "Boss%02d", i + 1);
        if (name == buf) {
            out = static_cast<BossType>(i);
            return true;
        }
    }
    return false;
}

// A value outside the table gives "?" instead of reading past its end.
const char* NormalTypeName(NormalType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kNormalTypeCount ? kNormalTypeNames[i] : "?";
}

// The order matters: waves before levels, whose groups look them up, and the check for unread
// fields after everything else.
WorldContent WorldContent::Parse(const ContentFile& wavesFile, const ContentFile& levelsFile,
                                 const ContentFile& worldFile) {
    WorldContent c;
    const ContentNode wroot = wavesFile.Root();
    wroot.OnlyKeys({"cell", "waves"});
    // The spacing for grids whose wave sets no cell of its own; the built-in world relies on this
    // default.
    const Vec2 cell = wroot.Has("cell") ? ReadCell(wroot["cell"]) : Vec2(2.2f, 2.6f);
    const ContentNode waves = wroot["waves"];
    for (const std::string& name : waves.Keys()) c.waves[name] = ReadWave(name, waves[name], cell);

    const ContentNode lroot = levelsFile.Root();
    lroot.OnlyKeys({"levels"});
    const ContentNode levels = lroot["levels"];
    if (levels.size() != kLevelEntries)
        levels.Fail("expected " + std::to_string(kLevelEntries) + " level entries, found " +
                    std::to_string(levels.size()));
    for (size_t i = 0; i < levels.size(); ++i) {
        const ContentNode l = levels[i];
        l.OnlyKeys({"level", "numberOfWavesBeforeBoss", "groups", "bossGroups", "bossGroupsInTurn"});
        // "level" may be left out. When present it must agree with the position in the list, entry
        // 0 being level 1; it is a check on the order and is not stored.
        if (l.Has("level") && l["level"].Int() != static_cast<int>(i) + 1)
            l["level"].Fail("entry " + std::to_string(i) + " serves level " + std::to_string(i + 1));
        LevelDef def;
        def.numberOfWavesBeforeBoss =
            l.Has("numberOfWavesBeforeBoss") ? l["numberOfWavesBeforeBoss"].IntIn(0, 1000) : 10;
        def.groups = ReadGroups(l["groups"], c.waves, false);
        def.bossGroups = ReadGroups(l["bossGroups"], c.waves, true);
        def.bossGroupsInTurn = l.Has("bossGroupsInTurn") && l["bossGroupsInTurn"].Bool();
        c.levels.push_back(std::move(def));
    }

    ReadWorld(worldFile.Root(), c.world);
    // Must stay last: before the readers above have run, valid fields would still count as unread.
    for (const ContentFile* f : {&wavesFile, &levelsFile, &worldFile}) f->Root().RefuseUnreadFields();
    return c;
}

WorldContent WorldContent::Load() {
    return Parse(ContentFile::Load("waves/waves.json"), ContentFile::Load("waves/levels.json"),
                 ContentFile::Load("world.json"));
}

namespace {
// Gives PlayOnly write access to the same object that Get hands out as const. The static inside
// the function is made at the first call, so it doesn't depend on the order in which other globals
// are set up.
std::optional<WorldContent>& Cache() {
    static std::optional<WorldContent> cache;
    return cache;
}
}  // namespace

// Later calls return the kept world without touching the files, even when the first load failed.
// Only ContentError leads to the built-in world; another exception passes to the caller and leaves
// the cache empty, so the next call tries again.
const WorldContent& WorldContent::Get() {
    std::optional<WorldContent>& cache = Cache();
    if (!cache) {
        try {
            cache = Load();
        } catch (const ContentError& e) {
            Debug::LogError(std::string(e.what()) + " (playing the built-in world instead)");
            cache = Fallback();
        }
    }
    return *cache;
}

bool WorldContent::PlayOnly(const std::vector<std::string>& names, std::string& error) {
    (void)Get();
    // The call to Get above has filled the cache, so it can be dereferenced here.
    WorldContent& c = *Cache();
    // All names are checked before any level is changed, so a false result leaves the world as it
    // was.
    for (const std::string& name : names) {
        auto it = c.waves.find(name);
        if (it == c.waves.end()) {
            error = "no wave named \"" + name + "\" in content/waves/waves.json";
            return false;
        }
        if (it->second.kind == WaveKind::Boss) {
            error = "\"" + name + "\" is a boss wave; name normal or snake waves";
            return false;
        }
    }
    // Replaces the groups with a single one and leaves bossGroups alone.
    for (LevelDef& level : c.levels) level.groups = {names};
    return true;
}

// Written as content text rather than filled in by hand, so it passes the same checks as the real
// files. A new required field or a tighter range in the readers must be followed here too, or the
// fallback itself raises.
WorldContent WorldContent::Fallback() {
    static const char* const kWaves = R"({"waves": {
        "row": {"kind": "normal", "grid": ["XXXXX"], "enemyType": ["Enemy01"], "delayNextWave": 2.5},
        "boss": {"kind": "boss", "bossType": "Boss01", "slots": [[0, 4]], "numberOfEnemy": 1}}})";
    std::string levels = R"({"levels": [)";
    // Parse insists on kLevelEntries entries, so the same one is repeated that many times, with a
    // comma before all but the first.
    for (int i = 0; i < kLevelEntries; ++i)
        levels += std::string(i ? "," : "") +
                  R"({"numberOfWavesBeforeBoss": 4, "groups": [["row"]], "bossGroups": [["boss"]]})";
    levels += "]}";
    static const char* const kWorld = R"({
        "levels": {"delayBeforeSpawningNextWaves": 1.5},
        "ground": {"speed": 6, "width": 44,
                   "segments": [{"z": 250, "swapStart": 12}, {"z": 200, "swapStart": 7}, {"z": 150, "swapStart": 2},
                                {"z": 100, "swapStart": -3}, {"z": 50, "swapStart": -8}, {"z": 0, "swapStart": 12}],
                   "looks": [{"name": "a", "ground": "#6DBE45", "road": "#B08A5A", "verge": "#5AA83A",
                              "foliage": "#2F7D32", "trunk": "#7A4E2D", "rock": "#9EA3A8"},
                             {"name": "b", "ground": "#CFA05A", "road": "#A8763E", "verge": "#C29352",
                              "foliage": "#4C9A52", "trunk": "#8C6A3F", "rock": "#C0704A"}],
                   "water": "#3D8FD1", "bridge": "#8B5A2B"},
        "camera": {"fieldOfView": 60, "gameplayPosition": [0, 20, -6], "gameplayRotation": [52, 0, 0],
                   "menuPosition": [7.310169, 5.763213, -1.286343], "menuLookAt": [0, 0.8, 1.5],
                   "minX": -3.5, "maxX": 3.5},
        "enemyDetector": {"center": [0, 0, 11.5], "size": [22, 12, 27]}})";
    return Parse(ContentFile::FromText("built-in waves", kWaves),
                 ContentFile::FromText("built-in levels", levels),
                 ContentFile::FromText("built-in world", kWorld));
}
