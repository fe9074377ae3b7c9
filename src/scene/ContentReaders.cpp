/*
 * Maps a short name to a function that runs one content file's text through the reader behind it.
 * The text under test replaces one file, and companion files come from a per-process cache of the
 * shipped ones. Results are thrown away, since only whether the reader raises matters. Readers
 * that return an error string are adapted so that they raise as well. The language readers need a
 * running engine.
 */
#include "scene/ContentReaders.h"

#include <fstream>
#include <map>
#include <sstream>

#include "audio/SoundMix.h"
#include "meta/MissionContent.h"
#include "platform/Application.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/audio/Sequencer.h"
#include "platform/audio/Synth.h"
#include "platform/localization/Localization.h"
#include "scene/BossScene.h"
#include "scene/EnemyScene.h"
#include "scene/MetaScene.h"
#include "scene/PlayerScene.h"
#include "scene/PowerUpScene.h"
#include "scene/VehiclePageScene.h"
#include "scene/WeaponsScene.h"
#include "world/WorldContent.h"

namespace {
// A shipped file's text, read once.
const std::string& Shipped(const std::string& relative) {
    // The cache lives as long as the process, so later edits on disk are not seen. Map nodes do
    // not move on insertion, so the returned references stay valid when one call asks for several
    // files.
    static std::map<std::string, std::string> texts;
    auto it = texts.find(relative);
    if (it != texts.end()) return it->second;
    std::ifstream in(Application::contentPath() + "/" + relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // A file that can't be opened yields an empty text, which is cached like any other and left
    // for the parser to judge.
    return texts[relative] = ss.str();
}

ContentFile Text(const std::string& relative, const std::string& text) {
    return ContentFile::FromText("content/" + relative, text);
}
ContentFile ShippedFile(const std::string& relative) {
    return Text(relative, Shipped(relative));
}

// The player and power-up checks report by return value, where an empty string means no fault;
// this turns their message into the exception the other readers raise.
void ThrowIf(const std::string& error) {
    if (!error.empty()) throw ContentError(error);
}

// The three files are checked together, so a change to one can fail because of what another holds.
void Enemies(const std::string& enemies, const std::string& pickups, const std::string& popups) {
    CheckEnemyContent(Text("enemies.json", enemies), Text("pickups.json", pickups), Text("popups.json", popups));
}

void World(const std::string& waves, const std::string& levels, const std::string& world) {
    (void)WorldContent::Parse(Text("waves/waves.json", waves), Text("waves/levels.json", levels),
                              Text("world.json", world));
}

// A fresh localization on the running engine, as the game's start-up builds it.
void Languages(const std::string& text) {
    Localization loc(Engine::Current());
    loc.LoadLanguages(Text("locale/languages.json", text).Root());
}
// The language list is loaded before the table, in the same Localization. The text is always filed
// as "fr", so a fault is reported against locale/fr.json.
void Locale(const std::string& text) {
    Localization loc(Engine::Current());
    loc.LoadLanguages(ShippedFile("locale/languages.json").Root());
    loc.LoadTable("fr", Text("locale/fr.json", text).Root());
}
}  // namespace

const std::vector<ContentReaders::Reader>& ContentReaders::All() {
    // Built on the first call and not changed afterwards. The lambdas fetch companion files only
    // when run, so building the table opens no file.
    static const std::vector<Reader> readers = {
        {"vehicles", "vehicles.json", [](const std::string& t) { ThrowIf(CheckPlayerContent(t, Shipped("guns.json"))); }},
        {"guns", "guns.json", [](const std::string& t) { ThrowIf(CheckPlayerContent(Shipped("vehicles.json"), t)); }},
        {"powerups", "powerups.json", [](const std::string& t) { ThrowIf(CheckPowerUpContent(t)); }},
        {"enemies", "enemies.json",
         [](const std::string& t) { Enemies(t, Shipped("pickups.json"), Shipped("popups.json")); }},
        {"pickups", "pickups.json",
         [](const std::string& t) { Enemies(Shipped("enemies.json"), t, Shipped("popups.json")); }},
        {"popups", "popups.json",
         [](const std::string& t) { Enemies(Shipped("enemies.json"), Shipped("pickups.json"), t); }},
        {"weapons", "weapons.json", [](const std::string& t) { CheckWeaponsContent(Text("weapons.json", t)); }},
        {"bosses", "bosses.json", [](const std::string& t) { CheckBossContent(Text("bosses.json", t)); }},
        {"patterns", "patterns.json", [](const std::string& t) { CheckPatternContent(Text("patterns.json", t)); }},
        {"waves", "waves/waves.json",
         [](const std::string& t) { World(t, Shipped("waves/levels.json"), Shipped("world.json")); }},
        {"levels", "waves/levels.json",
         [](const std::string& t) { World(Shipped("waves/waves.json"), t, Shipped("world.json")); }},
        {"world", "world.json",
         [](const std::string& t) { World(Shipped("waves/waves.json"), Shipped("waves/levels.json"), t); }},
        {"missions", "missions.json", [](const std::string& t) { (void)MissionContent::Read(Text("missions.json", t).Root()); }},
        {"sounds", "sounds.json",
         [](const std::string& t) { (void)Synth::LoadSounds(Text("sounds.json", t).Root(), ClipData::LengthOnly); }},
        {"music", "music.json",
         [](const std::string& t) { (void)Sequencer::LoadMusic(Text("music.json", t).Root(), ClipData::LengthOnly); }},
        {"mix", "mix.json", [](const std::string& t) { (void)SoundMix::Read(Text("mix.json", t).Root()); }},
        {"languages", "locale/languages.json", Languages},
        {"locale", "locale/fr.json", Locale},
        {"idle", "idle.json", [](const std::string& t) { (void)ReadIdleRates(Text("idle.json", t).Root()); }},
        {"nextsteps", "nextsteps.json",
         [](const std::string& t) { (void)ReadNextStepTips(Text("nextsteps.json", t).Root()); }},
        {"prestige", "prestige.json",
         [](const std::string& t) { (void)ReadPrestigeValues(Text("prestige.json", t).Root()); }},
    };
    return readers;
}

// Matches the short name exactly: "waves" finds waves/waves.json, while "waves.json" finds nothing
// and gives null. The pointer refers into the static table, so it stays valid and must not be
// deleted.
const ContentReaders::Reader* ContentReaders::Find(const std::string& name) {
    for (const Reader& r : All())
        if (name == r.name) return &r;
    return nullptr;
}
