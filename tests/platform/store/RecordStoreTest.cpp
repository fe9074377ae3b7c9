#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/Prefs.h"
#include "platform/store/RecordStore.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/StoreModule.h"
#include "support/AllocCounter.h"

namespace {
enum class Colour : int32_t { Red = 0, Green = 1, Blue = 7 };

struct Sample {
    using RecordData = Sample;
    bool flag = false;
    int32_t count = 0;
    float weight = 0.0f;
    Colour colour = Colour::Red;
};

// A component-like holder: the record covers the Sample part only.
struct Holder : Sample {
    int notInTheRecord = 99;
};

struct OtherSample {
    int32_t a = 0;
};

class SampleType : public RecordType<Sample> {
public:
    SampleType() : RecordType("Sample") {}
    void Write(const Sample& o, RecordWriter& w) const override {
        w.WriteBool(o.flag);
        w.WriteInt(o.count);
        w.WriteFloat(o.weight);
        w.WriteEnum(o.colour);
    }
    void Read(RecordReader& r, Sample& o) const override {
        o.flag = r.ReadBool();
        o.count = r.ReadInt();
        o.weight = r.ReadFloat();
        o.colour = r.ReadEnum<Colour>();
    }
};

class OtherType : public RecordType<OtherSample> {
public:
    OtherType() : RecordType("OtherSample") {}
    void Write(const OtherSample& o, RecordWriter& w) const override { w.WriteInt(o.a); }
    void Read(RecordReader& r, OtherSample& o) const override { o.a = r.ReadInt(); }
};

void RegisterTypes() {
    RecordStore::Register<SampleType>();
    RecordStore::Register<OtherType>();
}

// A record blob: format byte 1, then per value a type byte and 4 little-endian bytes.
std::string Blob(std::initializer_list<std::pair<int, uint32_t>> values, int format = 1) {
    char buf[16];
    std::string hex;
    std::snprintf(buf, sizeof buf, "%02x", format);
    hex += buf;
    for (auto [type, bits] : values) {
        std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x%02x", type, bits & 0xff, (bits >> 8) & 0xff,
                      (bits >> 16) & 0xff, bits >> 24);
        hex += buf;
    }
    return "x'" + hex + "'";
}
}  // namespace

TEST(RecordStore, SavedRecordsComeBackInANewRun) {
    SaveFolder folder;
    {
        Engine engine(folder.config());
        RegisterTypes();
        Holder h;
        h.flag = true;
        h.count = -12345;
        h.weight = 0.1f;
        h.colour = Colour::Blue;
        EXPECT_TRUE(RecordStore::Save(h, "Tank01"));
        EXPECT_TRUE(RecordStore::Save(OtherSample{5}, "it's \"quoted\"; DROP TABLE records"));
        EXPECT_TRUE(RecordStore::Exists("Tank01"));
        EXPECT_FALSE(RecordStore::Exists("Tank02"));
    }
    Engine engine(folder.config());
    RegisterTypes();
    Holder h;
    ASSERT_TRUE(RecordStore::Load("Tank01", h));
    EXPECT_TRUE(h.flag);
    EXPECT_EQ(h.count, -12345);
    EXPECT_EQ(h.weight, 0.1f);
    EXPECT_EQ(h.colour, Colour::Blue);
    EXPECT_EQ(h.notInTheRecord, 99);  // only the record's fields are overwritten
    OtherSample o;
    ASSERT_TRUE(RecordStore::Load("it's \"quoted\"; DROP TABLE records", o));
    EXPECT_EQ(o.a, 5);

    EXPECT_TRUE(RecordStore::Delete("Tank01"));
    EXPECT_FALSE(RecordStore::Exists("Tank01"));
    Holder untouched;
    untouched.count = 3;
    EXPECT_FALSE(RecordStore::Load("Tank01", untouched));
    EXPECT_EQ(untouched.count, 3);
    EXPECT_TRUE(RecordStore::Delete("never saved"));  // deleting nothing is fine
}

TEST(RecordStore, ABadRecordReadsAsMissingAndChangesNothing) {
    struct Case {
        const char* what;
        std::string type;
        std::string data;
        // A well-formed record of another type does exist; it only fails to load as a Sample.
        bool exists = false;
    };
    const uint32_t oneF = 0x3f800000;
    const Case cases[] = {
        {"fewer values", "'Sample'", Blob({{1, 1}, {2, 4}, {3, oneF}})},
        {"a value of the wrong type", "'Sample'", Blob({{1, 1}, {3, oneF}, {3, oneF}, {4, 1}})},
        {"an int where the enum goes", "'Sample'", Blob({{1, 1}, {2, 4}, {3, oneF}, {2, 1}})},
        {"more values", "'Sample'", Blob({{1, 1}, {2, 4}, {3, oneF}, {4, 1}, {2, 0}})},
        {"a bool holding 2", "'Sample'", Blob({{1, 2}, {2, 4}, {3, oneF}, {4, 1}})},
        {"an unknown format", "'Sample'", Blob({{1, 1}, {2, 4}, {3, oneF}, {4, 1}}, 9)},
        {"a cut value", "'Sample'", "x'01010100000002040000'"},
        {"no values at all", "'Sample'", "x''"},
        {"text instead of a blob", "'Sample'", "'hello'"},
        {"another type's record", "'OtherSample'", Blob({{2, 4}}), true},
        {"an unknown type", "'Mystery'", Blob({{2, 4}}), true},
        {"no type", "NULL", Blob({{1, 1}, {2, 4}, {3, oneF}, {4, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder folder;
        {
            Engine engine(folder.config());
            RegisterTypes();
            RecordStore::Save(Sample{}, "warm-up");  // creates the file
        }
        // NOT NULL on the type column: plant a NULL through a table rebuilt without it.
        const std::string plant =
            c.type == "NULL"
                ? "CREATE TABLE r2(name TEXT PRIMARY KEY NOT NULL, type TEXT, data BLOB NOT NULL)"
                  " WITHOUT ROWID; DROP TABLE records; ALTER TABLE r2 RENAME TO records;"
                  " INSERT INTO records VALUES('Bad', NULL, " +
                      c.data + ");"
                : "INSERT INTO records VALUES('Bad', " + c.type + ", " + c.data + ");";
        ASSERT_TRUE(folder.Exec(plant));
        LogCapture log;
        Engine engine(folder.config());
        RegisterTypes();
        EXPECT_EQ(RecordStore::Exists("Bad"), c.exists);
        Holder h;
        h.count = 41;
        EXPECT_FALSE(RecordStore::Load("Bad", h));
        EXPECT_EQ(h.count, 41);
        EXPECT_TRUE(log.Contains("Saved record \"Bad\" is unreadable")) << log.Text();
        // Saving first values over it repairs the record.
        h.count = 42;
        EXPECT_TRUE(RecordStore::Save(h, "Bad"));
        Holder back;
        EXPECT_TRUE(RecordStore::Load("Bad", back));
        EXPECT_EQ(back.count, 42);
    }
}

TEST(RecordStore, AnUnregisteredTypeIsRefusedWithAMessage) {
    SaveFolder folder;
    Engine engine(folder.config());
    LogCapture log;
    OtherSample o;
    EXPECT_FALSE(RecordStore::Save(o, "x"));
    EXPECT_FALSE(RecordStore::Load("x", o));
    EXPECT_EQ(log.Count("No record type is registered"), 2);
    RecordStore::Register<OtherType>();
    EXPECT_FALSE(RecordStore::Save(o, ""));
    EXPECT_TRUE(log.Contains("A record needs a name"));
    EXPECT_TRUE(RecordStore::IsRegistered<OtherSample>());
    EXPECT_FALSE(RecordStore::IsRegistered<Holder>());
}

TEST(RecordStore, ASaveTheDiskRefusesKeepsTheOldRecordOnDiskAndTheNewOneForTheSession) {
    SaveFolder folder;
    {
        Engine engine(folder.config());
        RegisterTypes();
        Sample s;
        s.count = 1;
        ASSERT_TRUE(RecordStore::Save(s, "kept"));
        SaveDatabase& db = engine.Module<StoreModule>().database();
        db.SetPageLimit(1);
        // Fill the last free page with records until the disk refuses one.
        LogCapture log;
        for (int i = 0; i < 1000 && !db.readOnly(); ++i)
            ASSERT_TRUE(RecordStore::Save(s, std::string(200, 'n') + std::to_string(i)));
        EXPECT_TRUE(db.readOnly());
        EXPECT_EQ(log.Count("kept for this session only"), 1) << log.Text();
        s.count = 2;
        EXPECT_TRUE(RecordStore::Save(s, "kept"));
        Sample back;
        ASSERT_TRUE(RecordStore::Load("kept", back));
        EXPECT_EQ(back.count, 2);
    }
    Engine engine(folder.config());
    RegisterTypes();
    Sample back;
    ASSERT_TRUE(RecordStore::Load("kept", back));
    EXPECT_EQ(back.count, 1);
}

// A record kept for the next flush: read back at once, written by the next flush in its
// transaction (no commit of its own), superseded by a later save or delete of its name, and
// written at the latest when the engine shuts down.
TEST(RecordStore, AKeptRecordIsReadAtOnceAndWrittenByTheNextFlush) {
    SaveFolder folder;
    {
        Engine engine(folder.config());
        RegisterTypes();
        SaveDatabase& db = engine.Module<StoreModule>().database();
        auto onDisk = [&db](const std::string& name) {
            std::string type;
            std::vector<uint8_t> bytes;
            if (!db.ReadRecord(name, type, bytes)) return -1;
            RecordReader r(bytes);
            r.ReadBool();
            return static_cast<int>(r.ReadInt());  // the count
        };
        const uint64_t commits = SaveDatabase::commitsMade();
        Sample s;
        for (int i = 1; i <= 3; ++i) {
            s.count = i;
            EXPECT_TRUE(RecordStore::SaveAtNextFlush(s, "counted"));
        }
        EXPECT_EQ(SaveDatabase::commitsMade(), commits);  // nothing written yet
        EXPECT_EQ(onDisk("counted"), -1);
        EXPECT_TRUE(RecordStore::Exists("counted"));
        Sample back;
        ASSERT_TRUE(RecordStore::Load("counted", back));
        EXPECT_EQ(back.count, 3);

        Prefs::SetInt("coins", 5);
        EXPECT_TRUE(Prefs::Flush());
        EXPECT_EQ(SaveDatabase::commitsMade(), commits + 1);  // one transaction for both
        EXPECT_EQ(onDisk("counted"), 3);
        EXPECT_TRUE(Prefs::Flush());
        EXPECT_EQ(SaveDatabase::commitsMade(), commits + 1);  // nothing left to write

        // A save made at once is newer than what was kept; so is a delete.
        s.count = 4;
        RecordStore::SaveAtNextFlush(s, "counted");
        s.count = 9;
        RecordStore::Save(s, "counted");
        s.count = 5;
        RecordStore::SaveAtNextFlush(s, "gone");
        EXPECT_TRUE(RecordStore::Delete("gone"));
        EXPECT_FALSE(RecordStore::Exists("gone"));
        Prefs::Flush();
        EXPECT_EQ(onDisk("counted"), 9);
        EXPECT_EQ(onDisk("gone"), -1);

        s.count = 11;
        RecordStore::SaveAtNextFlush(s, "counted");
    }
    Engine engine(folder.config());
    RegisterTypes();
    Sample back;
    ASSERT_TRUE(RecordStore::Load("counted", back));
    EXPECT_EQ(back.count, 11);
}

// A bound handle keeps exactly as SaveAtNextFlush does (read at once, written by the next
// flush, superseded by a save or delete of the name and kept again after), looks nothing up
// and allocates nothing per keep, and refuses data of another type than it was bound to.
TEST(RecordStore, ABoundKeptRecordKeepsWithoutLookupOrAllocation) {
    SaveFolder folder;
    {
        Engine engine(folder.config());
        RegisterTypes();
        SaveDatabase& db = engine.Module<StoreModule>().database();
        auto onDisk = [&db](const std::string& name) {
            std::string type;
            std::vector<uint8_t> bytes;
            if (!db.ReadRecord(name, type, bytes)) return -1;
            RecordReader r(bytes);
            r.ReadBool();
            return static_cast<int>(r.ReadInt());
        };
        KeptRecordHandle handle;
        {
            LogCapture log;
            EXPECT_FALSE(handle.Keep(Sample{})) << "not bound yet";
            EXPECT_TRUE(log.Contains("before it was bound")) << log.Text();
        }
        ASSERT_TRUE(handle.Bind<Holder>("counted"));  // a holder binds as its record data
        EXPECT_TRUE(handle.BoundTo<Sample>());
        EXPECT_FALSE(handle.BoundTo<OtherSample>());
        const uint64_t commits = SaveDatabase::commitsMade();
        Holder h;
        {
            AllocCounter::Scope scope;
            for (int i = 1; i <= 3; ++i) {
                h.count = i;
                EXPECT_TRUE(handle.Keep(h));
            }
            EXPECT_EQ(scope.Allocations(), 0u);
        }
        EXPECT_EQ(SaveDatabase::commitsMade(), commits);
        EXPECT_EQ(onDisk("counted"), -1);
        Sample back;
        ASSERT_TRUE(RecordStore::Load("counted", back));
        EXPECT_EQ(back.count, 3);
        EXPECT_TRUE(Prefs::Flush());
        EXPECT_EQ(SaveDatabase::commitsMade(), commits + 1);
        EXPECT_EQ(onDisk("counted"), 3);

        h.count = 4;
        handle.Keep(h);
        h.count = 9;
        RecordStore::Save(h, "counted");  // newer than the kept 4
        Prefs::Flush();
        EXPECT_EQ(onDisk("counted"), 9);
        h.count = 10;
        handle.Keep(h);  // the handle still works after the save
        ASSERT_TRUE(RecordStore::Load("counted", back));
        EXPECT_EQ(back.count, 10);
        RecordStore::Delete("counted");
        EXPECT_FALSE(RecordStore::Exists("counted"));
        {
            LogCapture log;
            EXPECT_FALSE(handle.Keep(OtherSample{5}));
            EXPECT_TRUE(log.Contains("\"counted\" was kept as another type")) << log.Text();
        }
        EXPECT_FALSE(RecordStore::Exists("counted"));
        h.count = 11;
        handle.Keep(h);  // written at the latest when the engine shuts down
    }
    Engine engine(folder.config());
    RegisterTypes();
    Sample back;
    ASSERT_TRUE(RecordStore::Load("counted", back));
    EXPECT_EQ(back.count, 11);
}
