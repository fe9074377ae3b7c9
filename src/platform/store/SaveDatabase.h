#pragma once
// The save file: one SQLite database holding the preferences, the records and the engine's
// own small values (the clock's high-water mark). This class opens it safely and runs the
// few statements the stores need; it keeps no values of its own and decides nothing about
// when to write: that is the StoreModule's job.
//
// Opening never fails for the caller, and nothing is written to a file before it is known
// to be a save of this game (its application id, or no tables at all, and our tables' columns):
//  - a file that is not a database, is shorter than any database (0 or 1 bytes …), is
//    truncated, fails the integrity check, or is another program's database is moved aside
//    as "<file>.damaged-<UTC stamp>" untouched, and a fresh file is started, with one log line;
//  - a save file another running copy of the program holds (an exclusive lock on the file
//    itself, so two folders that reach it through a link share the lock) gives an in-memory
//    database, and the log says that nothing will be kept;
//  - a save that can be read but not written (a read-only file or folder, a full disk, a
//    save made by a newer version) is copied into memory: the player sees their progress,
//    the game plays on, and nothing is written to the file for the rest of the session
//    (readOnly(); said once in the log). A write that fails on the disk mid-session (full,
//    gone, read-only) switches to the same copy, carrying the failed transaction over, so
//    the session stays whole and the file keeps what was last committed.
// A folder that cannot be used at all gives an empty in-memory database.
// Commits are atomic (write-ahead log). With synchronous=NORMAL a commit only appends to the
// log, without waiting for the disk: a process killed at any instant (crash, SIGKILL, the
// phone ending the app) keeps every committed transaction, since the operating system
// holds the written log; only a power cut or kernel crash can lose the last commits, and
// never corrupts the file. The waits for the disk happen in checkpoints (copying the log
// back into the file), which run at moments the store chooses (Checkpoint: pause, quit,
// shutdown, and a scene load once the log is long: kAutoCheckpointPages), and by themselves only
// once the log has grown past kLogPagesAtMost. After a checkpoint the store starts the new
// log at once (its header is synced), so the next commit in play waits for no disk. (The browser build uses
// a rollback journal instead: its page copies the file on after the frame's commits.)
// Every value reaches SQL as a bound parameter.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SaveDatabase {
public:
    static constexpr const char* kFileName = "treadfire.db";
    // A SQLite file is at least one page of 512 bytes; anything shorter is no save.
    static constexpr int64_t kSmallestFile = 512;

    // Opens (or creates) kFileName in `folder`. An empty folder opens an in-memory database.
    explicit SaveDatabase(const std::string& folder);
    ~SaveDatabase();
    SaveDatabase(const SaveDatabase&) = delete;
    SaveDatabase& operator=(const SaveDatabase&) = delete;

    // True when nothing written here will outlive the process.
    bool inMemory() const { return inMemory_; }
    // True when the session runs on a copy of a save that cannot be written (see above).
    bool readOnly() const { return readOnly_; }
    // The file in use ("" when in memory).
    const std::string& path() const { return path_; }
    // Where a damaged file was moved this run ("" when none was).
    const std::string& movedAsidePath() const { return movedAside_; }

    enum class Kind : int { Int = 0, Float = 1, String = 2 };
    struct PrefRow {
        std::string key;
        Kind kind = Kind::Int;
        int64_t i = 0;
        double f = 0.0;
        std::string s;
    };
    // Every well-formed preference row; rows of unknown kind or wrong value type are
    // skipped with a warning (they read as missing).
    std::vector<PrefRow> LoadPrefs();

    // One write transaction. Commit false = nothing of it was kept (rolled back).
    bool Begin();
    bool Commit();
    void Rollback();
    bool inTransaction() const { return inTransaction_; }
    // Transactions committed by every save database of this program so far; the browser
    // build copies the file to lasting storage when it changes.
    static uint64_t commitsMade() { return commitsMade_; }

    bool WritePref(const PrefRow& row);
    // The same from its parts, so a flush builds no row (string values: `s`).
    bool WritePref(const std::string& key, Kind kind, int64_t i, double f, const std::string& s);
    bool DeletePref(const std::string& key);
    bool DeleteAllPrefs();

    // Engine values (64-bit ints) under fixed names.
    bool ReadMeta(const std::string& key, int64_t& out);
    bool WriteMeta(const std::string& key, int64_t value);

    // Records: a type name and an opaque blob. ReadRecord false = no such record (or an
    // unreadable row). Write and delete run in the caller's transaction when one is open,
    // else in their own.
    bool ReadRecord(const std::string& name, std::string& type, std::vector<uint8_t>& data);
    bool WriteRecord(const std::string& name, const std::string& type, const std::vector<uint8_t>& data);
    bool DeleteRecord(const std::string& name);

    // Copies the write-ahead log back into the file and syncs both, as far as no reader
    // stops it (a passive checkpoint). Several disk syncs (a few to tens of milliseconds on
    // a busy disk): call it where no frame waits for it (pause, quit), not on every commit
    // and not on a scene load.
    bool Checkpoint();
    // Pages in the write-ahead log after the last commit (0 before any, and in the browser).
    int logPages() const { return logPages_; }
    // Log size (pages, about 16 MiB) from which a scene load checkpoints too (StoreModule):
    // a long session of restarts without a pause still has its log copied back, in a frame
    // that is loading anyway rather than one of play.
    static constexpr int kAutoCheckpointPages = 4000;
    // Log size at which a commit checkpoints by itself, in whatever frame it is: the last
    // safety net for a session without a pause or a restart (about 64 MiB).
    static constexpr int kLogPagesAtMost = 16000;

    // "ok", or the first problem SQLite reports.
    std::string IntegrityCheck();

    const std::string& lastError() const { return lastError_; }

    // Caps the file at `pages` pages (at least its current size; 0 lifts the cap); writes
    // past it fail the way they do on a full disk. Tests use it to reach the failure paths.
    void SetPageLimit(int pages);

    // Runs just before each commit. Tests stop the process there to show what a crash
    // at that instant leaves.
    std::function<void()> beforeCommit;

private:
    // Damaged: not a usable save, move it aside. ReadOnly: a sound save that cannot be
    // written. Unavailable: cannot be read at all.
    enum class OpenResult { Ok, Damaged, ReadOnly, Unavailable };
    OpenResult TryOpen(const std::string& file, std::string& reason);
    // Reads without writing: integrity, application id, schema version, table columns.
    OpenResult CheckIsOurs(std::string& reason, bool& needsSetup);
    void OpenInMemory();
    // The session copy of a save that cannot be written; false when it cannot be read.
    bool OpenSessionCopy(const std::string& file, const std::string& why);
    bool AdoptMemoryCopy(sqlite3* mem);
    void Close();
    bool Prepare(std::string& reason);
    // A new, empty save put in place whole; true when `file` exists afterwards.
    bool CreateFresh(const std::string& file, std::string& reason);
    bool LockFile(const std::string& file, std::string& reason, bool& heldByOther);
    void Unlock();
    std::string MoveAside(const std::string& file, std::string& reason);

    // One write of a transaction, kept until its commit so that a transaction the disk
    // refuses can be carried over to the session copy.
    struct Op {
        enum class What { WritePref, DeletePref, DeleteAllPrefs, WriteMeta, WriteRecord, DeleteRecord };
        What what = What::WritePref;
        std::string key;  // pref or meta key, record name
        std::string text;  // string value, record type
        Kind kind = Kind::Int;
        int64_t i = 0;
        double f = 0.0;
        std::vector<uint8_t> data;
    };
    // The slot for the transaction's next write (slots and their buffers are reused).
    Op& NextOp(Op::What what);
    void AddOpSlots(size_t count);
    static constexpr size_t kOpsAhead = 16;  // a flush in play writes a handful
    static constexpr size_t kKeyBytesAhead = 64;
    static constexpr size_t kRecordBytesAhead = 256;
    bool Run(const Op& op);         // in the open transaction, else in one of its own
    bool Apply(const Op& op);       // binds and steps the op's statement
    bool Step(sqlite3_stmt* stmt);  // runs a write statement to completion, then resets it
    // After a write the disk refused: continue on the session copy with the open
    // transaction's writes replayed into it (still open when `reopen`). False when even that fails.
    bool CarryOver(bool reopen);
    static bool IsStorageFailure(int rc);
    void NoteError(const char* what);

    // Notes the log's length after each commit; checkpoints at kLogPagesAtMost.
    static int OnLogWritten(void* self, sqlite3* db, const char* name, int pages);
    int logPages_ = 0;
    bool logJustStarted_ = false;  // the log holds only the write that started it afresh
    static inline uint64_t commitsMade_ = 0;
    sqlite3* db_ = nullptr;
    [[maybe_unused]] int lockFd_ = -1;  // the save file's lock (none in the browser: the page holds one)
    bool inMemory_ = false;
    bool readOnly_ = false;
    bool placedFresh_ = false;  // CreateFresh has just put a file of its own in place
    int lastRc_ = 0;
    std::vector<Op> ops_;  // the open transaction's writes (slots reused: no allocation once grown)
    size_t opCount_ = 0;
    bool inTransaction_ = false;
    std::string path_;
    std::string movedAside_;
    std::string lastError_;

    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* selectPrefs_ = nullptr;
    sqlite3_stmt* writePref_ = nullptr;
    sqlite3_stmt* deletePref_ = nullptr;
    sqlite3_stmt* deleteAllPrefs_ = nullptr;
    sqlite3_stmt* readMeta_ = nullptr;
    sqlite3_stmt* writeMeta_ = nullptr;
    sqlite3_stmt* readRecord_ = nullptr;
    sqlite3_stmt* writeRecord_ = nullptr;
    sqlite3_stmt* deleteRecord_ = nullptr;
};
