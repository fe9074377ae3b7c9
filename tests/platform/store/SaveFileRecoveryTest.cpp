/*
 * Puts a save file or its folder into a bad or awkward state, starts an Engine on it and checks
 * what the store does: move the file aside and start fresh, mend it in place, open it read-only,
 * or keep the session in memory. MakeSave supplies a good file to damage, and
 * ExpectFreshStoreThatWorks runs the two starts that prove a replacement works and lasts. An open
 * engine holds its save file locked, so engines sit in inner scopes that end before the next
 * start, except in the tests about two copies at once. LogCapture counts the messages, so a
 * repeated report fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/Prefs.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/StoreModule.h"

namespace {
// A save file of several pages, closed cleanly (the log folded into the file).
std::string MakeSave(const SaveFolder& folder) {
    {
        Engine engine(folder.config());
        // The values alone take 400 * 40 = 16000 bytes, well past three 4096-byte pages, so the
        // cases that cut or overwrite whole pages have something to hit.
        for (int i = 0; i < 400; ++i)
            Prefs::SetString("key" + std::to_string(i), std::string(40, 'a' + i % 26));
        Prefs::Flush();
    }
    // Read only after the engine is gone: while it runs, flushed values may still be in the
    // write-ahead log and not in this file.
    return folder.ReadFile("treadfire.db");
}

// The game starts on a fresh store and keeps it.
void ExpectFreshStoreThatWorks(const SaveFolder& folder) {
    {
        // This engine must end before the one below starts, or the second would find the file in
        // use and fall back to memory.
        Engine engine(folder.config());
        engine.LoadScene();
        // key1 is one of the keys MakeSave writes, so finding it would mean old content had been
        // carried over.
        EXPECT_FALSE(Prefs::HasKey("key1"));
        // A store in memory would also pass the checks within this session, so it is ruled out
        // here.
        EXPECT_FALSE(engine.Module<StoreModule>().database().inMemory());
        Prefs::SetInt("after", 1);
        EXPECT_TRUE(Prefs::Flush());
        engine.RunFrames(5);
    }
    // A second start shows that the value reached the disk and that the fresh file is accepted in
    // its turn.
    Engine engine(folder.config());
    EXPECT_EQ(Prefs::GetInt("after"), 1);
}
}  // namespace

TEST(SaveFileRecovery, ADamagedFileIsMovedAsideAndAFreshOneUsed) {
    struct Case {
        const char* what;
        // Takes the bytes of a good save and returns the whole content to put in its place.
        std::function<std::string(const std::string& good)> damage;
    };
    // The garbage string is given its length, 24, because it ends in a zero byte that a plain C
    // string would drop.
    const Case cases[] = {
        {"garbage",
         [](const std::string&) { return std::string("\x13\x37 this is not a save \xff\x00", 24); }},
        {"a text file", [](const std::string&) { return std::string("{\"coins\": 100}\n"); }},
        {"zeros", [](const std::string&) { return std::string(8192, '\0'); }},
        {"truncated to 50 bytes", [](const std::string& good) { return good.substr(0, 50); }},
        {"truncated to one page", [](const std::string& good) { return good.substr(0, 4096); }},
        {"truncated to half", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"a page overwritten",
         [](const std::string& good) {
             std::string bad = good;
             // Overwrites the third page, bytes 8192 to 12287, and leaves the first page with its
             // header intact, so a look at the header alone would not find this damage.
             for (size_t i = 2 * 4096; i < 3 * 4096 && i < bad.size(); ++i) bad[i] = static_cast<char>(i * 7);
             return bad;
         }},
        {"the header cut short",
         [](const std::string& good) {
             std::string bad = good;
             // SQLite keeps the page size in bytes 16 and 17, high byte first: 4096 is 10 00, and
             // this turns it into 7f 00, which is 32512.
             bad[16] = 0x7f;  // page size no power of two
             return bad;
         }},
    };
    const std::regex movedName(R"(treadfire\.db\.damaged-\d{8}-\d{6})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder folder;
        const std::string bad = c.damage(MakeSave(folder));
        folder.WriteFile("treadfire.db", bad);
        // Starts after MakeSave and spans both starts of the helper, so a count of one also means
        // the second start found nothing wrong.
        LogCapture log;
        ExpectFreshStoreThatWorks(folder);
        EXPECT_EQ(log.Count("is damaged"), 1) << log.Text();
        EXPECT_TRUE(log.Contains("started a fresh save")) << log.Text();
        const auto moved = folder.Find("treadfire.db.damaged-");
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(std::regex_match(moved[0], movedName)) << moved[0];
        EXPECT_EQ(folder.ReadFile(moved[0]), bad);  // kept as it was, for a look later
    }
}

TEST(SaveFileRecovery, ForeignDatabasesAreNotTakenForSaves) {
    struct Case {
        const char* what;
        const char* sql;
    };
    // These are sound SQLite files, so an integrity check would pass them; only the application id
    // and the table layout tell them from a save.
    const Case cases[] = {
        {"another program's database", "PRAGMA application_id=1234; CREATE TABLE t(x);"},
        {"another program's database without an id", "CREATE TABLE notes(t); INSERT INTO notes VALUES('list');"},
        {"tables of another layout", "CREATE TABLE prefs(k, v); INSERT INTO prefs VALUES('key_coin', 5);"},
        {"our id on tables of another layout",
         "PRAGMA application_id=1414677574; CREATE TABLE prefs(key, value); CREATE TABLE records(x);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder folder;
        ASSERT_TRUE(folder.Exec(c.sql));
        const std::string before = folder.ReadFile("treadfire.db");
        LogCapture log;
        ExpectFreshStoreThatWorks(folder);
        EXPECT_EQ(log.Count("is damaged"), 1) << log.Text();
        const auto moved = folder.Find("treadfire.db.damaged-");
        ASSERT_EQ(moved.size(), 1u);
        // Moved aside exactly as it was: not one byte written into it first.
        EXPECT_EQ(folder.ReadFile(moved[0]), before);
        // A log beside the moved file could hold changes that the byte comparison above does not
        // see.
        EXPECT_TRUE(folder.Find(moved[0] + "-wal").empty());
    }
}

// The lengths 0, 1 and 511 all lie below 512, the smallest page size SQLite allows, with 511 right
// at the edge.
TEST(SaveFileRecovery, AFileTooShortToBeASaveIsMovedAsideLikeAnyDamage) {
    // SQLite itself would take these for a new, empty database and write over them.
    for (const std::string& bytes : {std::string(), std::string("S"), std::string(511, '\0')}) {
        SCOPED_TRACE(bytes.size());
        SaveFolder folder;
        folder.WriteFile("treadfire.db", bytes);
        LogCapture log;
        ExpectFreshStoreThatWorks(folder);
        EXPECT_EQ(log.Count("is damaged"), 1) << log.Text();
        const auto moved = folder.Find("treadfire.db.damaged-");
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(folder.ReadFile(moved[0]), bytes);
    }
}

TEST(SaveFileRecovery, AStartCutShortNeverLeavesAShortFile) {
    // A new save is built aside and put in place whole; only its temporary file can be left.
    SaveFolder folder;
    // Stands for the temporary file of an earlier start that was cut short.
    folder.WriteFile("treadfire.db.new-1", "");
    {
        Engine engine(folder.config());
        Prefs::HasKey("x");  // opens the store
        EXPECT_GE(std::filesystem::file_size(folder.file()), 512u);
        // One match is allowed because the leftover planted above may stay.
        EXPECT_TRUE(folder.Find("treadfire.db.new-").size() <= 1u);
    }
    LogCapture log;
    Engine again(folder.config());
    EXPECT_FALSE(log.Contains("damaged")) << log.Text();
}

// A first start places a whole save: ours (its application id), already in the log mode
// the game runs it in, with nothing of its building left beside it, and a later start
// takes it through every check as a save like any other.
TEST(SaveFileRecovery, AFreshSaveIsPlacedWholeAndPassesTheChecksOfTheNextStart) {
    SaveFolder folder;
    {
        SaveDatabase db(folder.path());
        ASSERT_FALSE(db.inMemory());
        EXPECT_EQ(db.IntegrityCheck(), "ok");
        EXPECT_TRUE(db.WritePref("a", SaveDatabase::Kind::Int, 4, 0.0, ""));
    }
    const std::string bytes = folder.ReadFile("treadfire.db");
    // Guards the fixed header offsets read below.
    ASSERT_GE(bytes.size(), 512u);
    // The header holds this id at offset 68, high byte first: 1414677574 is 0x54524446, whose
    // bytes spell TRDF.
    EXPECT_EQ(bytes.substr(68, 4), "TRDF") << "the application id";
    // Bytes 18 and 19 are the write and read format versions; 2 means write-ahead log, 1 the older
    // rollback journal.
    EXPECT_EQ(bytes[18], 2) << "a write-ahead-log file";
    EXPECT_EQ(bytes[19], 2);
    EXPECT_TRUE(folder.Find("treadfire.db.new-").empty());
    LogCapture log;
    Engine engine(folder.config());
    EXPECT_EQ(Prefs::GetInt("a"), 4);
    EXPECT_TRUE(engine.Module<StoreModule>().database().movedAsidePath().empty());
    EXPECT_FALSE(log.Contains("damaged")) << log.Text();
}

TEST(SaveFileRecovery, TheDamagedFilesJournalIsNotReplayedIntoTheFreshOne) {
    SaveFolder folder;
    folder.WriteFile("treadfire.db", "not a database at all, not even close........");
    // SQLite pairs a log with its database by name, so a log left here would sit beside the fresh
    // file as if it belonged to it.
    folder.WriteFile("treadfire.db-wal", "stale log");
    ExpectFreshStoreThatWorks(folder);
    EXPECT_FALSE(folder.Find("treadfire.db.damaged-").empty());
    // The fresh save may have a log of its own under this name, so only the stale content is ruled
    // out.
    EXPECT_TRUE(folder.Find("treadfire.db-wal").empty() ||
                folder.ReadFile("treadfire.db-wal") != "stale log");
}

TEST(SaveFileRecovery, DamageTwiceInOneSecondKeepsBothCopies) {
    SaveFolder folder;
    for (int i = 0; i < 2; ++i) {
        // Replaces the fresh save that the previous round put in place. Both rounds normally fall
        // within one second, where a name made from the time alone would be the same twice.
        folder.WriteFile("treadfire.db",
                         "garbage number " + std::to_string(i) + " ............................");
        Engine engine(folder.config());
        Prefs::HasKey("x");
    }
    EXPECT_EQ(folder.Find("treadfire.db.damaged-").size(), 2u);
}

TEST(SaveFileRecovery, ASecondCopyOnTheSameFolderKeepsToMemory) {
    SaveFolder folder;
    Engine first(folder.config());
    Prefs::SetInt("coins", 5);
    Prefs::Flush();
    {
        LogCapture log;
        Engine second(folder.config());
        StoreModule& store = second.Module<StoreModule>();
        EXPECT_TRUE(store.database().inMemory());
        EXPECT_EQ(log.Count("Another copy of Treadfire is using the save file"), 1) << log.Text();
        // The session in memory starts empty: it does not even read the 5 that the first copy
        // flushed.
        EXPECT_FALSE(store.HasKey("coins"));
        store.SetInt("coins", 999);
        store.SetInt("extra", 1);
        EXPECT_TRUE(store.Flush());
        second.SendApplicationQuit();
    }
    // The first copy's file is untouched and it keeps working.
    EXPECT_EQ(folder.PeekPref("coins"), "5");
    // coins would show an overwritten value, extra an added one.
    EXPECT_FALSE(folder.PeekPref("extra").has_value());
    // With the second engine gone, Prefs reaches the first again, and its writes must still land
    // in the file.
    Prefs::SetInt("coins", 6);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(folder.PeekPref("coins"), "6");
    // A file in use must not be mistaken for a damaged one.
    EXPECT_TRUE(folder.Find("treadfire.db.damaged-").empty());
}

TEST(SaveFileRecovery, TheFolderIsFreeAgainOnceTheFirstCopyEnds) {
    SaveFolder folder;
    {
        Engine first(folder.config());
        // There is no Flush here: ending the engine has to write the value as well as release the
        // file.
        Prefs::SetInt("coins", 5);
    }
    Engine next(folder.config());
    EXPECT_FALSE(next.Module<StoreModule>().database().inMemory());
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
}

TEST(SaveFileRecovery, AnUnusableFolderKeepsToMemoryAndSaysSo) {
    SaveFolder folder;
    folder.WriteFile("not-a-folder", "a plain file where the save folder should be");
    EngineConfig cfg;
    cfg.saveDir = folder.file("not-a-folder");
    LogCapture log;
    Engine engine(cfg);
    engine.LoadScene();
    EXPECT_TRUE(engine.Module<StoreModule>().database().inMemory());
    EXPECT_EQ(log.Count("Cannot use the save folder"), 1) << log.Text();
    Prefs::SetInt("k", 1);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(Prefs::GetInt("k"), 1);
    engine.RunFrames(3);
    EXPECT_EQ(folder.ReadFile("not-a-folder"), "a plain file where the save folder should be");
}

TEST(SaveFileRecovery, AMissingTableIsAddedBackAndTheRestKept) {
    SaveFolder folder;
    {
        Engine engine(folder.config());
        Prefs::SetInt("coins", 12);
    }
    // Leaves prefs in place. A missing table is mended within the file, whereas a table of another
    // layout gets the whole file moved aside.
    ASSERT_TRUE(folder.Exec("DROP TABLE records; DROP TABLE meta;"));
    LogCapture log;
    Engine engine(folder.config());
    EXPECT_EQ(Prefs::GetInt("coins"), 12);
    EXPECT_FALSE(log.Contains("damaged")) << log.Text();
    EXPECT_FALSE(engine.Module<StoreModule>().database().inMemory());
    EXPECT_TRUE(engine.Module<StoreModule>().database().WriteRecord("r", "T", {1}));
}

TEST(SaveFileRecovery, TwoFoldersReachingOneFileThroughALinkShareItsLock) {
    SaveFolder a, b, c;
    Engine first(a.config());
    Prefs::SetInt("coins", 5);
    ASSERT_TRUE(Prefs::Flush());
    std::filesystem::create_symlink(a.file(), b.file());
    // A symbolic link can be followed to one real path, but a hard link is a second, equal name
    // for the file, so comparing paths would not reveal it. The file must exist by now, hence the
    // flush above.
    std::filesystem::create_hard_link(a.file(), c.file());
    for (const SaveFolder* other : {&b, &c}) {
        LogCapture log;
        Engine second(other->config());
        EXPECT_TRUE(second.Module<StoreModule>().database().inMemory());
        EXPECT_EQ(log.Count("Another copy of Treadfire is using the save file"), 1) << log.Text();
        // Had this write reached the shared file, the check after the loop would read 999 instead
        // of 5.
        Prefs::SetInt("coins", 999);
        Prefs::Flush();
    }
    EXPECT_EQ(a.PeekPref("coins"), "5");
    Prefs::SetInt("coins", 6);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(a.PeekPref("coins"), "6");
}

TEST(SaveFileRecovery, ASaveThatCannotBeWrittenIsShownAndLeftAsItWas) {
    struct Case {
        const char* what;
        std::function<void(const SaveFolder&)> block;
        const char* said;
    };
    const Case cases[] = {
        // The write-ahead log cannot be made where it belongs (as in a folder that became
        // read-only or a disk that is full).
        {"the log cannot be created",
         [](const SaveFolder& f) { std::filesystem::create_directory(f.file("treadfire.db-wal")); },
         "cannot be written"},
        {"a save of a newer version", [](const SaveFolder& f) { ASSERT_TRUE(f.Exec("PRAGMA user_version=7")); },
         "newer version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder folder;
        {
            Engine engine(folder.config());
            Prefs::SetInt("coins", 1234);
            Prefs::SetString("name", "kept");
        }
        // Runs once the engine has closed: a clean close removes the log, which frees its name for
        // the directory made by the first case.
        c.block(folder);
        // Taken after the block, since setting user_version changes the file itself.
        const std::string before = folder.ReadFile("treadfire.db");
        {
            LogCapture log;
            Engine engine(folder.config());
            engine.LoadScene();
            SaveDatabase& db = engine.Module<StoreModule>().database();
            // Read-only differs from in memory: the old values are still read from the file, and
            // new ones cover them for this session.
            EXPECT_TRUE(db.readOnly());
            EXPECT_EQ(Prefs::GetInt("coins"), 1234);
            EXPECT_EQ(Prefs::GetString("name"), "kept");
            EXPECT_EQ(log.Count(c.said), 1) << log.Text();
            // The session plays on: writes are kept in memory.
            Prefs::SetInt("coins", 1500);
            EXPECT_TRUE(Prefs::Flush());
            EXPECT_TRUE(db.WriteRecord("r", "T", {1}));
            EXPECT_EQ(Prefs::GetInt("coins"), 1500);
            engine.RunFrames(3);
            engine.SendApplicationQuit();
        }
        // Compared after the engine has ended, so writes made by the quit or the shutdown would
        // show too.
        EXPECT_EQ(folder.ReadFile("treadfire.db"), before);
        EXPECT_TRUE(folder.Find("treadfire.db.damaged-").empty());
    }
}
