/*
 * Pins down the byte layout of the game's records and how they are created, reloaded, shared and
 * deleted. The layout tests pass a record through its type's Write and decode the bytes into
 * readable items. The others go through RecordStore and LoadOrCreateRecord on a save folder, often
 * with a second engine on the same folder to stand for a later run. Record types belong to the
 * setup of such a run, so these tests call RegisterGameRecordTypes after starting each engine; the
 * last test leaves that to a RecordTypesInit component.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "persistence/RecordData.h"
#include "persistence/RecordNames.h"
#include "persistence/RecordTypes.h"
#include "persistence/RecordTypesInit.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/store/SaveFolder.h"

namespace {
// What a writer produced, as "type:value" items (floats printed as numbers).
template <class Type, class Data>
std::vector<std::string> Written(const Data& data) {
    RecordWriter w;
    Type().Write(data, w);
    std::vector<std::string> out;
    const std::vector<uint8_t>& b = w.bytes();
    // One leading byte is skipped; after it each value takes five bytes, a type byte and four
    // value bytes. An int 3 is stored as 2, 3, 0, 0, 0 and comes out as "int:3". A tail shorter
    // than five bytes is not decoded.
    for (size_t i = 1; i + 5 <= b.size(); i += 5) {
        // The value is stored low byte first. The top byte is widened to uint32_t before the
        // shift, because shifting a promoted int by 24 could run into its sign bit.
        uint32_t bits = b[i + 1] | (b[i + 2] << 8) | (b[i + 3] << 16) | (uint32_t{b[i + 4]} << 24);
        const char* names[] = {"?", "bool", "int", "float", "enum"};
        std::string value;
        if (b[i] == 3) {
            float f;
            // Copying the bits is the defined way to view them as a float; a pointer cast would
            // break the aliasing rules.
            std::memcpy(&f, &bits, 4);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", f);
            value = buf;
        } else {
            // The signed cast makes 0xFFFFFFFF print as -1, which the teamPosition check relies
            // on.
            value = std::to_string(static_cast<int32_t>(bits));
        }
        // A type byte of 5 or more is shown as "?" instead of indexing past the end of names.
        out.push_back(std::string(names[b[i] < 5 ? b[i] : 0]) + ":" + value);
    }
    return out;
}

using Fields = std::vector<std::string>;
}  // namespace

TEST(RecordTypes, FieldOrdersAreTheSaveFormat) {
    VehicleInfoRecord v;
    v.fileVersion = 3.0f;  // written as 1 whatever it holds
    // The int fields hold different numbers, so two fields written in the wrong order would change
    // the result.
    v.vehicleLevel = 2;
    v.remainingLife = 3;
    v.attackLevel = 4;
    v.chargeLevel = 5;
    v.hpLevel = 6;
    v.teamPosition = -1;
    v.isUnlocked = true;
    EXPECT_EQ(Written<RecordType_VehicleInfo>(v),
              (Fields{"float:1", "int:2", "int:3", "int:4", "int:5", "int:6", "int:-1", "bool:1"}));

    PowerUpInfoRecord p;
    p.level = 8;
    EXPECT_EQ(Written<RecordType_PowerUpInfo>(p), (Fields{"int:8", "float:1"}));

    // Takes the record by value and returns the filled copy, so one lambda serves the different
    // mission types that share these three field names. Goal 10 and progress 3 differ so that
    // their order shows.
    auto counting = [](auto record) {
        record.isCompleted = true;
        record.successAmount = 10;
        record.progressAmount = 3;
        return record;
    };
    const Fields goalThenProgress{"bool:1", "float:1", "int:10", "int:3"};
    EXPECT_EQ(Written<RecordType_MissionCollectBoltsTotal>(counting(MissionCollectBoltsTotalRecord{})),
              goalThenProgress);
    EXPECT_EQ(Written<RecordType_MissionContinue>(counting(MissionContinueRecord{})), goalThenProgress);
    EXPECT_EQ(Written<RecordType_MissionShootBossTotal>(counting(MissionShootBossTotalRecord{})),
              goalThenProgress);
    EXPECT_EQ(Written<RecordType_MissionShootMiniBossTotal>(counting(MissionShootMiniBossTotalRecord{})),
              goalThenProgress);
    EXPECT_EQ(Written<RecordType_MissionShootTotal>(counting(MissionShootTotalRecord{})), goalThenProgress);
    EXPECT_EQ(Written<RecordType_MissionShootUsingEnemyBomb>(counting(MissionShootUsingEnemyBombRecord{})),
              goalThenProgress);
    EXPECT_EQ(Written<RecordType_MissionWaveCleared>(counting(MissionWaveClearedRecord{})), goalThenProgress);
    // The exception among the counting missions: progress comes before the goal here. Both are
    // ints, so reading them in the usual order would swap them without an error.
    EXPECT_EQ(Written<RecordType_MissionCollectCoinMagnetPowerUp>(
                  counting(MissionCollectCoinMagnetPowerUpRecord{})),
              (Fields{"bool:1", "float:1", "int:3", "int:10"}));

    MissionCollectPowerUpRecord c;
    c.powerUpType = 4;
    c.successAmount = 6;
    c.progressAmount = 2;
    // The power-up type has its own type byte, "enum", and sits between the version and the goal.
    EXPECT_EQ(Written<RecordType_MissionCollectPowerUp>(c),
              (Fields{"bool:0", "float:1", "enum:4", "int:6", "int:2"}));
}

TEST(RecordTypes, CoinMagnetMissionKeepsProgressThirdAndGoalFourth) {
    SaveFolder folder;
    {
        // The inner scope ends this engine before the next one opens the same folder.
        Engine engine(folder.config());
        RegisterGameRecordTypes();
        MissionCollectCoinMagnetPowerUpRecord m;
        m.progressAmount = 3;
        m.successAmount = 10;
        ASSERT_TRUE(RecordStore::Save(m, "MissionCollectCoinMagnet"));
        // Read by the plain counting layout, the third value would be the goal.
        RecordWriter w;
        RecordType_MissionCollectCoinMagnetPowerUp().Write(m, w);
        // The reader has no field names, only a position, so the bool and the float must be read
        // before the third value can be reached.
        RecordReader r(w.bytes());
        r.ReadBool();
        r.ReadFloat();
        EXPECT_EQ(r.ReadInt(), 3);
    }
    Engine engine(folder.config());
    RegisterGameRecordTypes();
    MissionCollectCoinMagnetPowerUpRecord back;
    ASSERT_TRUE(RecordStore::Load("MissionCollectCoinMagnet", back));
    EXPECT_EQ(back.progressAmount, 3);
    EXPECT_EQ(back.successAmount, 10);
    EXPECT_FALSE(back.isCompleted);
    // Another kind cannot load it, even with the same layout.
    MissionShootTotalRecord other;
    // The record is found under its name but was saved as a different type, and that makes the
    // load fail.
    EXPECT_FALSE(RecordStore::Load("MissionCollectCoinMagnet", other));
}

TEST(RecordTypes, FreshInstallPrestigeAndReload) {
    SaveFolder folder;
    // Returns how many records came from the save. LoadOrCreateRecord gives true for a loaded
    // record and false when it had to fill in first values, so 0 means a fresh save and the sum of
    // both counts means that nothing was missing.
    auto loadAll = [](std::vector<VehicleInfoRecord>& vehicles, std::vector<PowerUpInfoRecord>& powerUps) {
        // Resets the vectors first, so that values from an earlier pass cannot be mistaken for
        // loaded ones.
        vehicles.assign(RecordNames::kVehicleCount, {});
        powerUps.assign(RecordNames::kPowerUpTypeCount, {});
        int loaded = 0;
        for (int id = 0; id < RecordNames::kVehicleCount; ++id)
            loaded += LoadOrCreateRecord(RecordNames::Vehicle(id), vehicles[id],
                                         [id](VehicleInfoRecord& r) { r = VehicleInfoRecord::First(id); });
        for (int t = 0; t < RecordNames::kPowerUpTypeCount; ++t)
            loaded += LoadOrCreateRecord(RecordNames::PowerUp(t), powerUps[t],
                                         [](PowerUpInfoRecord& r) { r = {}; });
        return loaded;
    };
    std::vector<VehicleInfoRecord> vehicles;
    std::vector<PowerUpInfoRecord> powerUps;
    {
        Engine engine(folder.config());
        RegisterGameRecordTypes();
        EXPECT_EQ(loadAll(vehicles, powerUps), 0);  // nothing saved yet: all first records
        for (int id = 0; id < RecordNames::kVehicleCount; ++id)
            EXPECT_TRUE(RecordStore::Exists(RecordNames::Vehicle(id)));
        // Changing the vector touches memory only; the Save below is what carries it to the next
        // run. Index 2 belongs to "Tank03" because the names count from 1.
        vehicles[2].attackLevel = 5;
        vehicles[2].isUnlocked = true;
        RecordStore::Save(vehicles[2], "Tank03");
        powerUps[1].level = 4;
        RecordStore::Save(powerUps[1], "Magnet");
    }
    {
        Engine engine(folder.config());
        RegisterGameRecordTypes();
        EXPECT_EQ(loadAll(vehicles, powerUps), RecordNames::kVehicleCount + RecordNames::kPowerUpTypeCount);
        for (int id = 0; id < RecordNames::kVehicleCount; ++id) {
            // Vehicle 0 is unlocked by its first values, vehicle 2 by the change saved in the run
            // before; the others stay locked.
            EXPECT_EQ(vehicles[id].isUnlocked, id == 0 || id == 2) << id;
            EXPECT_EQ(vehicles[id].teamPosition, -1);
            EXPECT_EQ(vehicles[id].vehicleLevel, 1);
            EXPECT_EQ(vehicles[id].remainingLife, 3);
        }
        EXPECT_EQ(vehicles[2].attackLevel, 5);
        EXPECT_EQ(powerUps[1].level, 4);
        EXPECT_EQ(powerUps[0].level, 0);
        // Prestige: the records go; the next load writes first values again.
        for (int id = 0; id < RecordNames::kVehicleCount; ++id) RecordStore::Delete(RecordNames::Vehicle(id));
        for (int t = 0; t < RecordNames::kPowerUpTypeCount; ++t) RecordStore::Delete(RecordNames::PowerUp(t));
        EXPECT_FALSE(RecordStore::Exists("Tank03"));
        EXPECT_FALSE(RecordStore::Exists("Magnet"));
    }
    Engine engine(folder.config());
    RegisterGameRecordTypes();
    // Deletion outlasts the engine that did it: in this new run no record is found, and first
    // values are created for each vehicle and power-up.
    EXPECT_EQ(loadAll(vehicles, powerUps), 0);
    EXPECT_FALSE(vehicles[2].isUnlocked);
    EXPECT_EQ(vehicles[2].attackLevel, 0);
    EXPECT_EQ(powerUps[1].level, 0);
    // Vehicle 0 is unlocked again because its first values say so, not because anything survived.
    EXPECT_TRUE(vehicles[0].isUnlocked);
}

TEST(RecordTypes, TwoInstancesOfOneMissionShareItsRecord) {
    SaveFolder folder;
    Engine engine(folder.config());
    RegisterGameRecordTypes();
    // Both copies of the template carry its object name, so both use one record.
    const std::string name = "MissionShootTotal_Kill50";
    MissionShootTotalRecord a, b;
    // Clears the whole record before setting the goal, so that no old progress is carried into a
    // new mission.
    auto first = [](MissionShootTotalRecord& r) {
        r = {};
        r.successAmount = 50;
    };
    // The first call finds nothing and stores the first values; that is why the second call, with
    // the same name, reports a loaded record.
    EXPECT_FALSE(LoadOrCreateRecord(name, a, first));
    EXPECT_TRUE(LoadOrCreateRecord(name, b, first));
    a.progressAmount = 7;
    RecordStore::Save(a, name);
    // The instances share the stored record and not memory: b sees the 7 only after loading, and
    // the same holds for a with the 8. The last Save wins, so an instance has to load before it
    // adds progress.
    RecordStore::Load(name, b);
    EXPECT_EQ(b.progressAmount, 7);
    b.progressAmount = 8;
    b.isCompleted = true;
    RecordStore::Save(b, name);
    RecordStore::Load(name, a);
    EXPECT_EQ(a.progressAmount, 8);
    EXPECT_TRUE(a.isCompleted);
    // Rewarding deletes the shared record; the next creation starts over.
    RecordStore::Delete(name);
    MissionShootTotalRecord c;
    EXPECT_FALSE(LoadOrCreateRecord(name, c, first));
    EXPECT_EQ(c.progressAmount, 0);
}

TEST(RecordTypes, AReadableRecordOfAnotherTypeIsReplacedByFirstValues) {
    SaveFolder folder;
    Engine engine(folder.config());
    RegisterGameRecordTypes();
    // Planted under a vehicle's name, the record is readable but has the wrong type, which
    // LoadOrCreateRecord treats like a missing one.
    RecordStore::Save(PowerUpInfoRecord{}, "Tank01");  // a hand-edited save
    VehicleInfoRecord v;
    EXPECT_FALSE(
        LoadOrCreateRecord("Tank01", v, [](VehicleInfoRecord& r) { r = VehicleInfoRecord::First(0); }));
    VehicleInfoRecord back;
    // Loading into a second variable shows that the first values replaced the stored record and
    // did not just fill v.
    ASSERT_TRUE(RecordStore::Load("Tank01", back));
    EXPECT_TRUE(back.isUnlocked);
}

TEST(RecordTypes, NamesFollowTheEnums) {
    EXPECT_EQ(RecordNames::Vehicle(0), "Tank01");
    // Ids start at 0 and names at 1 with two digits, so id 9 is "Tank10". An id outside 0 to 9
    // gives an empty name.
    EXPECT_EQ(RecordNames::Vehicle(9), "Tank10");
    EXPECT_EQ(RecordNames::Vehicle(10), "");
    EXPECT_EQ(RecordNames::Vehicle(-1), "");
    // The position in this array is the power-up type number.
    const char* powerUps[] = {"RapidFire", "Magnet", "Heal", "Sidekick", "Shield", "XPIncrease", "TwinBee"};
    for (int t = 0; t < 7; ++t) EXPECT_EQ(RecordNames::PowerUp(t), powerUps[t]);
    EXPECT_EQ(RecordNames::PowerUp(7), "");
}

TEST(RecordTypesInit, RegistersWhenCreatedAndRemovesItselfOnItsFirstFrame) {
    SaveFolder folder;
    Engine engine(folder.config());
    bool registeredBeforeOthersStart = false;
    // Notes in its Awake whether the vehicle record type is already registered, which is the
    // moment another component could first want to load one. The result goes to the test's own
    // variable through a pointer.
    class Reader : public Component {
    public:
        explicit Reader(bool& out) : out_(&out) {}
        void Awake() override { *out_ = RecordStore::IsRegistered<VehicleInfoRecord>(); }
        bool* out_;
    };
    Handle<GameObject> init;
    engine.SetSceneBuilder([&](Scene&) {
        // Created before the Reader's object, so that registration has been done by the time the
        // Reader wakes.
        GameObject* o = GameObject::Create("RecordTypesInit");
        o->AddComponent<RecordTypesInit>();
        init = o;
        GameObject::Create("VehicleManager")->AddComponent<Reader>(registeredBeforeOthersStart);
    });
    engine.LoadScene();
    EXPECT_TRUE(registeredBeforeOthersStart);
    // Loading the scene registers the types but leaves the object in place; it goes with the first
    // frame.
    EXPECT_TRUE(init.IsAlive());
    engine.RunFrames(1);
    EXPECT_FALSE(init.IsAlive());
    // The registration outlives the component that made it.
    EXPECT_TRUE(RecordStore::IsRegistered<MissionCollectPowerUpRecord>());
}
