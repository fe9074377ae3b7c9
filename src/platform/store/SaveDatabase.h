#pragma once
// The save file: one SQLite database holding the preferences, the records and the engine's
// own small values (the clock's high-water mark). This class opens it safely and runs the
// few statements the stores need; it keeps no values of its own and decides nothing about
// when to write: that is the StoreModule's job.
//
// Opening never fails for the caller:
//  - a file that is not a database, is truncated or fails the integrity check is moved aside
//    as "<file>.damaged-<UTC stamp>" and a fresh file is started, with one log line;
//  - a folder another running copy of the program holds (an exclusive lock on
//    "treadfire.lock"), or one that cannot be written, gives an in-memory database, and the
//    log says that nothing will be kept.
// Commits are atomic (write-ahead log). With synchronous=NORMAL a commit only appends to the
// log, without waiting for the disk: a process killed at any instant (crash, SIGKILL, the
// phone ending the app) keeps every committed transaction, since the operating system
// holds the written log; only a power cut or kernel crash can lose the last commits, and
// never corrupts the file. The waits for the disk happen in checkpoints (copying the log
// back into the file), which run at quiet moments the store chooses (Checkpoint), and by
// themselves only once the log has grown past kAutoCheckpointPages. (The browser build uses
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
    static constexpr const char* kLockName = "treadfire.lock";

    // Opens (or creates) kFileName in `folder`. An empty folder opens an in-memory database.
    explicit SaveDatabase(const std::string& folder);
    ~SaveDatabase();
    SaveDatabase(const SaveDatabase&) = delete;
    SaveDatabase& operator=(const SaveDatabase&) = delete;

    // True when nothing written here will outlive the process.
    bool inMemory() const { return inMemory_; }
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
    // stops it (a passive checkpoint). About a millisecond on a disk: call it between
    // frames of play (scene loads, pause, quit), not on every commit.
    bool Checkpoint();
    // Log size (pages) at which a commit checkpoints by itself: a safety net for a long
    // session without quiet moments (about 16 MiB of log).
    static constexpr int kAutoCheckpointPages = 4000;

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
    enum class OpenResult { Ok, Damaged, Unavailable };
    OpenResult TryOpen(const std::string& file, std::string& reason);
    void OpenInMemory();
    void Close();
    bool Prepare(std::string& reason);
    bool AcquireLock(const std::string& folder, std::string& reason, bool& heldByOther);
    std::string MoveAside(const std::string& file, std::string& reason);
    bool Step(sqlite3_stmt* stmt);      // runs a write statement to completion, then resets it
    bool RunAlone(sqlite3_stmt* stmt);  // Step inside its own transaction unless one is open
    void NoteError(const char* what);

    static inline uint64_t commitsMade_ = 0;
    sqlite3* db_ = nullptr;
    [[maybe_unused]] int lockFd_ = -1;  // the folder lock (none in the browser: the page holds one)
    bool inMemory_ = false;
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
