// A whole save file through what the game does with one: open it (moving it aside when it is
// damaged or not ours), check every saved value, read every preference and record, write,
// flush and close; then open it again. The second opening must find a sound save of ours:
// nothing the first did may have damaged it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "persistence/RecordData.h"
#include "persistence/RecordNames.h"
#include "persistence/RecordTypes.h"
#include "persistence/SaveValueCheck.h"
#include "persistence/UtilGame.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/Prefs.h"
#include "platform/store/RecordStore.h"
#include "platform/store/StoreModule.h"

namespace {
namespace fs = std::filesystem;

std::string Folder() {
    static const std::string dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path d = base / ("treadfire-savefuzz-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d.string();
    }();
    return dir;
}

// True when the session could write (the second opening then must find a sound save).
bool Use(EngineConfig cfg, bool write) {
    Engine engine(cfg);
    RegisterGameRecordTypes();
    SaveValueCheck::Run();
    StoreModule& store = engine.Module<StoreModule>();
    for (const std::string& key : store.Keys()) {
        (void)store.GetInt(key);
        (void)store.GetFloat(key);
        (void)store.GetString(key);
    }
    for (int i = 0; i < RecordNames::kVehicleCount; ++i) {
        VehicleInfoRecord v;
        if (RecordStore::Exists(RecordNames::Vehicle(i))) RecordStore::Load(RecordNames::Vehicle(i), v);
        if (write) {
            ++v.attackLevel;
            RecordStore::Save(v, RecordNames::Vehicle(i));
        }
    }
    for (int i = 0; i < RecordNames::kPowerUpTypeCount; ++i) {
        PowerUpInfoRecord p;
        RecordStore::Load(RecordNames::PowerUp(i), p);
    }
    if (write) {
        Prefs::SetInt(UtilGame::StretchedKey("key_coin", "none"), 10);
        Prefs::SetString("QuitTimeStamp", "132500000000000000");
        Prefs::Flush();
    }
    return !store.database().inMemory();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Debug::SetLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = Folder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    std::ofstream(dir + "/treadfire.db", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
    EngineConfig cfg;
    cfg.saveDir = dir;
    const bool wrote = Use(cfg, true);
    Engine engine(cfg);
    SaveDatabase& db = engine.Module<StoreModule>().database();
    if (wrote && (db.inMemory() || !db.movedAsidePath().empty() || db.IntegrityCheck() != "ok")) std::abort();
    return 0;
}
