// Writes the fuzz targets' first inputs: a fresh save with every record the game keeps
// (into the folder given first) and each record type's blob, prefixed with its decoder's
// number as fuzz_records reads it (into the folder given second).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "persistence/RecordData.h"
#include "persistence/RecordNames.h"
#include "persistence/RecordTypes.h"
#include "persistence/UtilGame.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/clock/TrustedClock.h"
#include "platform/store/Prefs.h"
#include "platform/store/RecordStore.h"

namespace fs = std::filesystem;

namespace {
// Produces seed files in two steps. First an engine runs on a scratch folder inside the first
// argument's folder, saves records and preferences there, and its database file is copied out
// before the scratch folder is deleted. Then WriteBlob encodes single records straight to files in
// the second folder, without an engine.
template <class R>
void WriteBlob(const std::string& dir, int decoder, const typename R::Data& data) {
    RecordWriter w;
    R().Write(data, w);
    std::ofstream out(dir + "/" + std::to_string(decoder) + "-" + R().typeName(), std::ios::binary);
    // The number goes in as one raw byte, not as a digit: decoder 3 is the byte 0x03. The blob
    // follows with no separator, since the reader takes everything after the first byte as the
    // record.
    out.put(static_cast<char>(decoder));
    out.write(reinterpret_cast<const char*>(w.bytes().data()), static_cast<std::streamsize>(w.bytes().size()));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <save seed folder> <record seed folder>\n", argv[0]);
        return 2;
    }
    Debug::SetLevel(LogLevel::Off);
    const std::string work = std::string(argv[1]) + "/work";
    {
        EngineConfig cfg;
        cfg.saveDir = work;
        Engine engine(cfg);
        RegisterGameRecordTypes();
        for (int i = 0; i < RecordNames::kVehicleCount; ++i)
            RecordStore::Save(VehicleInfoRecord::First(i), RecordNames::Vehicle(i));
        for (int i = 0; i < RecordNames::kPowerUpTypeCount; ++i)
            RecordStore::Save(PowerUpInfoRecord{}, RecordNames::PowerUp(i));
        RecordStore::Save(MissionShootTotalRecord{}, "MissionShootTotal0");
        Prefs::SetInt(UtilGame::StretchedKey("key_coin", "none"), 120);
        Prefs::SetInt("AchievedLevel", 3);
        Prefs::SetString("QuitTimeStamp", TrustedClock::ToStamp(TrustedClock::UtcNowTicks()));
        Prefs::Flush();
    }
    // The block above has ended, so the engine is destroyed before its database is copied. Without
    // options copy_file throws when the target exists, so the first folder must not hold a
    // fresh-save.db yet.
    fs::copy_file(work + "/treadfire.db", std::string(argv[1]) + "/fresh-save.db");
    fs::remove_all(work);

    const std::string rec = argv[2];
    // These numbers must match the order of kDecoders in RecordFuzz.cpp. It takes the first byte
    // modulo its 11 entries, so 4 picks MissionCollectPowerUp; reordering that table would hand
    // these blobs to the wrong decoder.
    WriteBlob<RecordType_VehicleInfo>(rec, 0, VehicleInfoRecord::First(0));
    WriteBlob<RecordType_PowerUpInfo>(rec, 1, PowerUpInfoRecord{});
    WriteBlob<RecordType_MissionCollectBoltsTotal>(rec, 2, MissionCollectBoltsTotalRecord{});
    WriteBlob<RecordType_MissionCollectCoinMagnetPowerUp>(rec, 3, MissionCollectCoinMagnetPowerUpRecord{});
    WriteBlob<RecordType_MissionCollectPowerUp>(rec, 4, MissionCollectPowerUpRecord{});
    return 0;
}
