#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "persistence/RecordData.h"
#include "persistence/RecordTypes.h"
#include "platform/store/PrefKey.h"
#include "platform/store/Prefs.h"
#include "platform/store/RecordStore.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/StoreModule.h"
#include "support/AllocCounter.h"

TEST(Prefs, ValuesSurviveARestartWithTheirTypes) {
    SaveFolder folder;
    {
        Engine engine(folder.config());
        Prefs::SetInt("level", 7);
        Prefs::SetInt("min", INT32_MIN);
        Prefs::SetFloat("sensitivity", 0.8f);
        Prefs::SetString("stamp", "133000000000000000");
        Prefs::SetString("odd key ' \"; DROP TABLE prefs; --", std::string("a\0b", 3));
        Prefs::SetInt("gone", 1);
        EXPECT_TRUE(Prefs::Flush());
        Prefs::DeleteKey("gone");
        EXPECT_TRUE(Prefs::Flush());
    }
    Engine engine(folder.config());
    EXPECT_EQ(Prefs::GetInt("level"), 7);
    EXPECT_EQ(Prefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(Prefs::GetFloat("sensitivity"), 0.8f);  // exact: a float survives the round trip
    EXPECT_EQ(Prefs::GetString("stamp"), "133000000000000000");
    EXPECT_EQ(Prefs::GetString("odd key ' \"; DROP TABLE prefs; --"), std::string("a\0b", 3));
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Prefs::GetInt("gone", 42), 42);
}

TEST(Prefs, AKeyReadAsAnotherKindYieldsTheDefault) {
    SaveFolder folder;
    Engine engine(folder.config());
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "12");
    Prefs::SetInt("i", 3);
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    EXPECT_TRUE(Prefs::HasKey("f"));
    // Writing another kind replaces the value.
    Prefs::SetString("i", "now text");
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST(Prefs, WritesReachTheDiskOnlyOnFlushOrTheEngineHooks) {
    struct Case {
        const char* name;
        std::function<void(Engine&)> trigger;
    };
    const Case cases[] = {
        {"Flush", [](Engine&) { Prefs::Flush(); }},
        {"pause", [](Engine& e) { e.SendApplicationPause(true); }},
        {"quit", [](Engine& e) { e.SendApplicationQuit(); }},
        {"scene load", [](Engine& e) { e.LoadScene(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolder folder;
        Engine engine(folder.config());
        engine.LoadScene();
        Prefs::SetInt("k", 5);
        engine.RunFrames(3);
        EXPECT_FALSE(folder.PeekPref("k").has_value());
        c.trigger(engine);
        EXPECT_EQ(folder.PeekPref("k"), "5");
    }
    SaveFolder folder;
    {
        Engine engine(folder.config());
        Prefs::SetInt("k", 6);
    }
    EXPECT_EQ(folder.PeekPref("k"), "6");  // shutdown
}

// A restart (scene load) flushes but does not checkpoint the write-ahead log into the file:
// a checkpoint waits for the disk, and the restart is a frame the player sees. The log is
// copied back when the game goes to the background (pause) or quits.
TEST(Prefs, ARestartLeavesTheLogCheckpointToPauseAndQuit) {
    const std::pair<const char*, std::function<void(Engine&)>> moments[] = {
        {"pause", [](Engine& e) { e.SendApplicationPause(true); }},
        {"quit", [](Engine& e) { e.SendApplicationQuit(); }},
    };
    for (const auto& [name, moment] : moments) {
        SCOPED_TRACE(name);
        SaveFolder folder;
        Engine engine(folder.config());
        engine.Module<StoreModule>();  // the save is open
        engine.LoadScene();
        const std::string file = folder.file();
        const auto before = std::filesystem::file_size(file);
        for (int i = 0; i < 100; ++i) Prefs::SetString("key" + std::to_string(i), std::string(300, 'x'));
        engine.LoadScene();
        EXPECT_EQ(folder.PeekPref("key7"), std::string(300, 'x'));  // flushed, in the log
        EXPECT_EQ(std::filesystem::file_size(file), before);       // not yet copied into the file
        moment(engine);
        EXPECT_GT(std::filesystem::file_size(file), before);
    }
}

// After a pause's checkpoint the log is started afresh right away (the one write whose log
// header waits for the disk), so the first commit of play after it appends to a short log
// instead of starting one. A restart leaves a short log alone but copies back a long one.
TEST(Prefs, APauseStartsTheLogAfreshAndALoadCopiesBackALongOne) {
    SaveFolder folder;
    Engine engine(folder.config());
    SaveDatabase& db = engine.Module<StoreModule>().database();
    engine.LoadScene();
    for (int i = 0; i < 20; ++i) {
        Prefs::SetString("key" + std::to_string(i), std::string(3000, 'x'));
        Prefs::Flush();
    }
    EXPECT_GT(db.logPages(), 20);
    engine.SendApplicationPause(true);
    EXPECT_EQ(db.logPages(), 1) << "the new log holds only the write that started it";
    Prefs::SetString("coins", "7");
    Prefs::Flush();
    EXPECT_EQ(db.logPages(), 2) << "play appends to it";
    EXPECT_EQ(folder.PeekPref("coins"), "7");

    // A long log: a restart copies it back too.
    const std::string big(200000, 'y');
    for (int i = 0; db.logPages() < SaveDatabase::kAutoCheckpointPages && i < 1000; ++i) {
        Prefs::SetString("big", big + std::to_string(i));
        Prefs::Flush();
    }
    ASSERT_GE(db.logPages(), SaveDatabase::kAutoCheckpointPages);
    engine.LoadScene();
    EXPECT_LT(db.logPages(), 10);
    EXPECT_EQ(folder.PeekPref("coins"), "7");
}

TEST(Prefs, DeleteAllClearsDiskOnFlush) {
    SaveFolder folder;
    {
        Engine engine(folder.config());
        Prefs::SetInt("a", 1);
        Prefs::SetInt("b", 2);
        Prefs::Flush();
        Prefs::DeleteAll();
        Prefs::SetInt("c", 3);
        EXPECT_FALSE(Prefs::HasKey("a"));
    }
    Engine engine(folder.config());
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetInt("c"), 3);
}

// A key found once reads and writes the same value as its name does, through deletes, a
// DeleteAll and a new engine on the same save (the entry it held belongs to a store that
// is gone then, and is found again).
TEST(Prefs, AKeyFoundOnceFollowsItsNameThroughDeletesAndRestarts) {
    SaveFolder folder;
    PrefKey key("wallet");
    {
        Engine engine(folder.config());
        EXPECT_EQ(Prefs::GetInt(key, 5), 5) << "nothing saved yet";
        EXPECT_FALSE(Prefs::HasKey("wallet")) << "finding the key saves nothing under it";
        Prefs::SetInt(key, 7);
        EXPECT_EQ(Prefs::GetInt("wallet"), 7);
        Prefs::SetInt("wallet", 8);
        EXPECT_EQ(Prefs::GetInt(key), 8);
        Prefs::DeleteKey("wallet");
        EXPECT_EQ(Prefs::GetInt(key, -1), -1);
        EXPECT_FALSE(Prefs::HasKey("wallet"));
        Prefs::SetInt(key, 9);
        EXPECT_TRUE(Prefs::HasKey("wallet"));
        Prefs::SetString("other", "x");
        EXPECT_TRUE(Prefs::Flush());
        EXPECT_EQ(engine.Module<StoreModule>().Keys(), (std::vector<std::string>{"other", "wallet"}));
        Prefs::DeleteAll();
        EXPECT_EQ(Prefs::GetInt(key, -2), -2);
        EXPECT_TRUE(engine.Module<StoreModule>().Keys().empty()) << "deleted entries are not keys";
        Prefs::SetInt(key, 10);
        EXPECT_TRUE(Prefs::Flush());
    }
    {
        Engine engine(folder.config());
        EXPECT_EQ(Prefs::GetInt(key), 10);
        EXPECT_FALSE(Prefs::HasKey("other"));
        Prefs::SetInt(key, 11);
    }  // the engine's end flushes
    Engine engine(folder.config());
    EXPECT_EQ(Prefs::GetInt("wallet"), 11);
}

// A flush in play (a pickup's balance, a kept mission record, the clock) allocates nothing,
// not even the first one of a run, with keys and records of the sizes the game writes.
TEST(Prefs, AFlushInPlayAllocatesNothing) {
    SaveFolder folder;
    Engine engine(folder.config());
    RegisterGameRecordTypes();
    StoreModule& store = engine.Module<StoreModule>();
    PrefKey coins("key_coin_none_com.treadfire.game");
    PrefKey completed("NumberOfMissionCompleted");
    coins.In(store);
    completed.In(store);
    KeptRecordHandle kept;
    ASSERT_TRUE(kept.Bind<MissionShootTotalRecord>("Mission_ShootTotalLongerName07"));
    MissionShootTotalRecord r;
    r.successAmount = 500;
    AllocCounter::Scope scope;
    for (int i = 1; i <= 3; ++i) {
        Prefs::SetInt(coins, i * 5);
        r.progressAmount = i;
        kept.Keep(r);
        if (i == 3) Prefs::SetInt(completed, 1);
        store.NoteClockTime(1000 + i);
        EXPECT_TRUE(Prefs::Flush());
    }
    EXPECT_EQ(scope.Allocations(), 0u);
    // And it all reached the file.
    EXPECT_FALSE(store.hasUnflushedWrites());
    std::string type;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(store.database().ReadRecord("Mission_ShootTotalLongerName07", type, bytes));
    MissionShootTotalRecord back;
    ASSERT_TRUE(RecordStore::Load("Mission_ShootTotalLongerName07", back));
    EXPECT_EQ(back.progressAmount, 3);
    int64_t clock = 0;
    EXPECT_TRUE(store.database().ReadMeta("clock.latest", clock));
    EXPECT_EQ(clock, 1003);
}

TEST(Prefs, UnreadableRowsReadAsMissingAndTheRestLoads) {
    SaveFolder folder;
    {
        Engine engine(folder.config());
        Prefs::SetInt("good", 1);
    }
    ASSERT_TRUE(
        folder.Exec("INSERT INTO prefs VALUES('textInt', 0, 'abc');"
                    "INSERT INTO prefs VALUES('badKind', 9, 1);"
                    "INSERT INTO prefs VALUES('huge', 0, 9000000000);"
                    "INSERT INTO prefs VALUES('blobString', 2, x'00ff');"));
    LogCapture log;
    Engine engine(folder.config());
    EXPECT_EQ(Prefs::GetInt("good"), 1);
    for (const char* key : {"textInt", "badKind", "huge", "blobString"}) {
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << key;
    }
    // Writing a fresh value over a bad row repairs it.
    Prefs::SetInt("huge", 4);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(folder.PeekPref("huge"), "4");
}

TEST(Prefs, AFlushTheDiskRefusesKeepsTheSaveAndTheSessionGoesOn) {
    SaveFolder folder;
    {
        Engine engine(folder.config());
        SaveDatabase& db = engine.Module<StoreModule>().database();
        Prefs::SetInt("before", 1);
        ASSERT_TRUE(Prefs::Flush());
        db.SetPageLimit(1);  // as full as the file is now: the next flush fails as on a full disk
        LogCapture log;
        for (int i = 0; i < 50; ++i) Prefs::SetString("big" + std::to_string(i), std::string(2000, 'x'));
        Prefs::SetInt("before", 2);
        EXPECT_TRUE(Prefs::Flush());
        EXPECT_TRUE(db.readOnly());
        Prefs::SetInt("later", 3);
        EXPECT_TRUE(Prefs::Flush());
        EXPECT_EQ(log.Count("kept for this session only"), 1) << log.Text();
        // Nothing of the refused flush reached the file; the session has everything.
        EXPECT_EQ(folder.PeekPref("before"), "1");
        EXPECT_FALSE(folder.PeekPref("big0").has_value());
        EXPECT_EQ(Prefs::GetInt("before"), 2);
        EXPECT_EQ(Prefs::GetInt("later"), 3);
        EXPECT_FALSE(engine.Module<StoreModule>().hasUnflushedWrites());
        engine.SendApplicationQuit();
    }
    // The next start finds the save as it was last written, sound.
    Engine engine(folder.config());
    EXPECT_FALSE(engine.Module<StoreModule>().database().readOnly());
    EXPECT_EQ(Prefs::GetInt("before"), 1);
    EXPECT_FALSE(Prefs::HasKey("big49"));
    EXPECT_EQ(engine.Module<StoreModule>().database().IntegrityCheck(), "ok");
}
