#include "platform/store/SaveDatabase.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/Log.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#endif

namespace {
namespace fs = std::filesystem;

// Marks the file as ours ("TRDF"); a database carrying another id is not a save of this game.
constexpr int kApplicationId = 0x54524446;
constexpr int kSchemaVersion = 1;

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS records(name TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, data BLOB NOT "
    "NULL)"
    " WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    gmtime_s(&tm, &now);
#else
    gmtime_r(&now, &tm);
#endif
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

void Finalize(sqlite3_stmt*& s) {
    if (s) sqlite3_finalize(s);
    s = nullptr;
}

std::string ColumnText(sqlite3_stmt* s, int col) {
    const unsigned char* p = sqlite3_column_text(s, col);
    const int n = sqlite3_column_bytes(s, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}
}  // namespace

SaveDatabase::SaveDatabase(const std::string& folder) {
    // Made with the store: a flush in play (up to kOpsAhead writes) allocates nothing, not
    // even the first one of its size.
    AddOpSlots(kOpsAhead);
    if (folder.empty()) {
        OpenInMemory();
        return;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string file = (fs::path(folder) / kFileName).string();
    // Looked at before the lock creates the file: a file too short to be a database is
    // damage like any other (SQLite would quietly take it for a new, empty one).
    const bool existed = fs::is_regular_file(file, ec);
    const auto size = existed ? static_cast<int64_t>(fs::file_size(file, ec)) : int64_t{0};

    std::string reason;
    bool heldByOther = false;
    if (!existed && !CreateFresh(file, reason)) {
        Debug::LogWarning("Cannot use the save folder " + folder + " (" + reason +
                          "); progress is kept in memory only and nothing is saved.");
        OpenInMemory();
        return;
    }
    if (!LockFile(file, reason, heldByOther)) {
        if (heldByOther) {
            Debug::LogWarning("Another copy of Treadfire is using the save file " + file +
                              "; this copy keeps its progress in memory only and saves nothing.");
            OpenInMemory();
            return;
        }
        if (existed && OpenSessionCopy(file, reason)) return;
        Debug::LogWarning("Cannot use the save folder " + folder + " (" + reason +
                          "); progress is kept in memory only and nothing is saved.");
        OpenInMemory();
        return;
    }

    OpenResult r = OpenResult::Damaged;
    if (existed && size < kSmallestFile)
        reason = size == 0 ? "an empty file" : "only " + std::to_string(size) + " bytes long";
    else
        r = TryOpen(file, reason);
    if (r == OpenResult::Damaged) {
        const std::string why = reason;
        std::string moveError;
        Unlock();  // the lock goes with the file; the fresh one gets its own
        const std::string dest = MoveAside(file, moveError);
        if (dest.empty()) {
            Debug::LogError("Save file " + file + " is damaged (" + why + ") and could not be moved aside (" +
                            moveError + "); progress is kept in memory only and nothing is saved.");
            OpenInMemory();
            return;
        }
        movedAside_ = dest;
        r = CreateFresh(file, reason) && LockFile(file, reason, heldByOther) ? TryOpen(file, reason)
                                                                              : OpenResult::Unavailable;
        if (r == OpenResult::Ok) {
            Debug::LogWarning("Save file " + file + " is damaged (" + why + "); moved it to " + dest +
                              " and started a fresh save.");
            return;
        }
        Debug::LogError("Save file " + file + " is damaged (" + why + "); moved it to " + dest +
                        ", but a fresh save could not be started (" + reason +
                        "); progress is kept in memory only.");
        OpenInMemory();
        return;
    }
    if (r == OpenResult::Ok) {
        Debug::LogDebug("Save file: " + file);
        return;
    }
    if (r == OpenResult::ReadOnly && OpenSessionCopy(file, reason)) return;
    Debug::LogError("Cannot open the save file " + file + " (" + reason +
                    "); progress is kept in memory only and nothing is saved.");
    OpenInMemory();
}

SaveDatabase::~SaveDatabase() {
    if (inTransaction_) Rollback();
    Close();
    Unlock();
}

#ifndef __EMSCRIPTEN__
namespace {
// The save files this process holds, by device and inode. A second holder in the same
// process is refused from this list without opening the file: closing any descriptor of a
// file drops every POSIX lock the process has on it, SQLite's own included.
std::vector<std::pair<dev_t, ino_t>>& HeldFiles() {
    static std::vector<std::pair<dev_t, ino_t>> held;
    return held;
}
}  // namespace
#endif

bool SaveDatabase::CreateFresh(const std::string& file, std::string& reason) {
    // Built under another name and linked into place whole: a save file that exists is
    // always a complete database, so a short one is damage, never a start that was cut off.
    placedFresh_ = false;
    const std::string temp = file + ".new-" + std::to_string(static_cast<long>(::getpid()));
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(temp + suffix, ec);
    sqlite3* db = nullptr;
    // The whole file in one statement list and one transaction, with no journal: a build
    // cut short is never placed (the next start removes it), so there is nothing for a
    // journal to undo. The file is synced once, before it is placed.
    char setup[1024];
    std::snprintf(setup, sizeof setup,
                  "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN; PRAGMA application_id=%d; "
                  "PRAGMA user_version=%d; %s COMMIT;%s",
                  kApplicationId, kSchemaVersion, kSchema,
#ifdef __EMSCRIPTEN__
                  ""
#else
                  // Marked as a write-ahead-log file already, so opening it switches nothing.
                  " PRAGMA journal_mode=WAL;"
#endif
    );
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) reason = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    bool placed = false;
#ifndef __EMSCRIPTEN__
    if (rc == SQLITE_OK) {
        const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            rc = SQLITE_IOERR;
            reason = std::string("cannot write the new save: ") + std::strerror(errno);
        }
        if (fd >= 0) ::close(fd);
    }
#endif
    if (rc == SQLITE_OK) {
#ifdef __EMSCRIPTEN__
        fs::rename(temp, file, ec);
        placed = !ec;
        placedFresh_ = placed;
        if (ec) reason = ec.message();
#else
        // link() never replaces: a copy that got there first keeps its file.
        const bool linked = ::link(temp.c_str(), file.c_str()) == 0;
        placed = linked || errno == EEXIST;
        placedFresh_ = linked;
        if (!placed) reason = std::string("cannot create ") + file + ": " + std::strerror(errno);
#endif
    }
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(temp + suffix, ec);
    return placed;
}

bool SaveDatabase::LockFile(const std::string& file, std::string& reason, bool& heldByOther) {
    heldByOther = false;
#ifdef __EMSCRIPTEN__
    // One page owns its storage (the page holds a lock of its own).
    (void)file;
    (void)reason;
    return true;
#else
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        for (const auto& [dev, ino] : HeldFiles())
            if (dev == st.st_dev && ino == st.st_ino) {
                heldByOther = true;
                reason = "in use";
                return false;
            }
    }
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::string("cannot open it for writing: ") + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);  // no connection of ours has this file open yet
        if (err == EWOULDBLOCK) {
            heldByOther = true;
            reason = "locked by another process";
        } else {
            reason = std::string("cannot lock it: ") + std::strerror(err);
        }
        return false;
    }
    ::fstat(fd, &st);
    HeldFiles().emplace_back(st.st_dev, st.st_ino);
    lockFd_ = fd;
    return true;
#endif
}

void SaveDatabase::Unlock() {
#ifndef __EMSCRIPTEN__
    if (lockFd_ < 0) return;
    struct stat st {};
    if (::fstat(lockFd_, &st) == 0)
        std::erase(HeldFiles(), std::pair<dev_t, ino_t>(st.st_dev, st.st_ino));
    ::close(lockFd_);  // closing drops the lock
    lockFd_ = -1;
#endif
}

namespace {
int QueryInt(sqlite3* db, const char* sql, int& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int(s, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return rc;
}

// The columns of `table` in order, comma-separated ("" when there is no such table).
int TableColumns(sqlite3* db, const char* table, std::string& out) {
    out.clear();
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (!out.empty()) out += ',';
        out += ColumnText(s, 0);
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
}  // namespace

SaveDatabase::OpenResult SaveDatabase::CheckIsOurs(std::string& reason, bool& needsSetup) {
    needsSetup = false;
    auto failed = [&](int code) {
        reason = sqlite3_errmsg(db_);
        if (IsDamageCode(code)) return OpenResult::Damaged;
        return IsStorageFailure(code) ? OpenResult::ReadOnly : OpenResult::Unavailable;
    };
    // The first statement reads the header: a file that is not a database fails here.
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &s, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(s);
    const std::string check = rc == SQLITE_ROW ? ColumnText(s, 0) : std::string();
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return failed(rc);
    if (check != "ok") {
        reason = "integrity check failed: " + check;
        return OpenResult::Damaged;
    }
    int appId = 0, version = 0, objects = 0;
    if ((rc = QueryInt(db_, "PRAGMA application_id", appId)) != SQLITE_OK) return failed(rc);
    if ((rc = QueryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK) return failed(rc);
    if ((rc = QueryInt(db_, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) return failed(rc);
    if (appId != kApplicationId) {
        // Our id is written with our tables, in one transaction: a file without it is ours
        // only while it holds nothing at all.
        if (appId != 0 || objects > 0) {
            reason = "a database of another program";
            return OpenResult::Damaged;
        }
        needsSetup = true;
        return OpenResult::Ok;
    }
    struct Table {
        const char* name;
        const char* columns;
    };
    for (const Table& t : {Table{"prefs", "key,kind,value"}, Table{"records", "name,type,data"},
                           Table{"meta", "key,value"}}) {
        std::string columns;
        if ((rc = TableColumns(db_, t.name, columns)) != SQLITE_OK) return failed(rc);
        if (columns.empty()) {
            needsSetup = true;  // a lost table is made again; the others are kept
        } else if (columns != t.columns) {
            reason = std::string("its table ") + t.name + " has other columns (" + columns + ")";
            return OpenResult::Damaged;
        }
    }
    if (version > kSchemaVersion) {
        reason = "it was made by a newer version of the game";
        return OpenResult::ReadOnly;
    }
    return OpenResult::Ok;
}

SaveDatabase::OpenResult SaveDatabase::TryOpen(const std::string& file, std::string& reason) {
    Close();
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        if (IsDamageCode(code)) return OpenResult::Damaged;
        return IsStorageFailure(code) ? OpenResult::ReadOnly : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, 1000);

    // Everything up to here only read the file; the journal mode below is its first write.
    // A file this process has just built and placed (CreateFresh) is known to be ours and
    // whole: its checks are skipped, which is most of a first start's work in the store.
    bool needsSetup = false;
    const bool justMade = placedFresh_;
    placedFresh_ = false;
    const OpenResult ours = justMade ? OpenResult::Ok : CheckIsOurs(reason, needsSetup);
    if (ours != OpenResult::Ok) {
        Close();
        return ours;
    }
#ifdef __EMSCRIPTEN__
    // In the browser the page copies the file to IndexedDB after commits: a rollback
    // journal is empty by then, where WAL's log and index would have to travel too. One
    // page owns its storage, so the connection keeps its lock: no look for a hot journal
    // and no re-read of the header at each transaction, and the journal is cut to nothing
    // at each commit instead of being created and deleted (each of those is a call out to
    // JavaScript, and under Node a system call).
    rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=TRUNCATE", nullptr, nullptr,
                      nullptr);
#else
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
#endif
    if (rc != SQLITE_OK) return fail(rc);
#ifdef __EMSCRIPTEN__
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
#else
    // Commits append to the log without waiting for the disk; checkpoints wait (see the header).
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_wal_hook(db_, &SaveDatabase::OnLogWritten, this);
#endif
    if (rc != SQLITE_OK) return fail(rc);

    // A save of ours with all its tables needs no set-up write (and no sync) at start.
    if (needsSetup) {
        char setup[160];
        std::snprintf(setup, sizeof setup,
                      "BEGIN IMMEDIATE; PRAGMA application_id=%d; PRAGMA user_version=%d;", kApplicationId,
                      kSchemaVersion);
        rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const int code = rc;
            reason = sqlite3_errmsg(db_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(code);
        }
    }
    if (!Prepare(reason)) {
        Close();
        return OpenResult::Damaged;
    }
    path_ = file;
    inMemory_ = false;
    return OpenResult::Ok;
}

namespace {
// `file` as the path of a SQLite URI.
std::string UriPath(const std::string& file) {
    std::string out = "file:";
    for (const char c : file) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

bool SaveDatabase::OpenSessionCopy(const std::string& file, const std::string& why) {
    Close();
    sqlite3* mem = nullptr;
    // Read-only first; when even reading needs a write (the log's index in a folder that
    // cannot be written), the file alone, as last checkpointed.
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        if (sqlite3_open_v2((UriPath(file) + query).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                            nullptr) == SQLITE_OK) {
            std::string reason;
            bool needsSetup = false;
            const OpenResult ours = CheckIsOurs(reason, needsSetup);
            if (ours == OpenResult::Damaged) break;  // damaged or not ours: nothing to show
            // ReadOnly from the check itself: a newer version's save, shown as it is.
            const bool readable =
                ours == OpenResult::Ok ||
                (ours == OpenResult::ReadOnly && reason.find("newer version") != std::string::npos);
            if (readable && sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
                sqlite3_backup* b = sqlite3_backup_init(mem, "main", db_, "main");
                const bool copied = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
                if (b) sqlite3_backup_finish(b);
                if (copied) break;
                sqlite3_close_v2(mem);
                mem = nullptr;
            }
        }
        Close();
    }
    Close();
    if (!mem || !AdoptMemoryCopy(mem)) return false;
    Debug::LogWarning("The save file " + file + " cannot be written (" + why +
                      "); the progress in it is shown, but nothing from this session is kept.");
    return true;
}

bool SaveDatabase::AdoptMemoryCopy(sqlite3* mem) {
    Close();
    db_ = mem;
    std::string reason;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK || !Prepare(reason)) {
        Close();
        return false;
    }
    inMemory_ = true;
    readOnly_ = true;
    path_.clear();
    return true;
}

void SaveDatabase::OpenInMemory() {
    Close();
    inMemory_ = true;
    path_.clear();
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK) {
        std::string reason;
        if (Prepare(reason)) return;
    }
    // Only an allocation failure gets here; every operation then reports failure.
    Debug::LogError("Cannot create even an in-memory store; nothing will be remembered.");
    Close();
}

bool SaveDatabase::Prepare(std::string& reason) {
    struct Entry {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Entry entries[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&selectPrefs_, "SELECT key, kind, value FROM prefs"},
        {&writePref_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"},
        {&deletePref_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAllPrefs_, "DELETE FROM prefs"},
        {&readMeta_, "SELECT value FROM meta WHERE key = ?1"},
        {&writeMeta_, "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)"},
        {&readRecord_, "SELECT type, data FROM records WHERE name = ?1"},
        {&writeRecord_, "INSERT OR REPLACE INTO records(name, type, data) VALUES(?1, ?2, ?3)"},
        {&deleteRecord_, "DELETE FROM records WHERE name = ?1"},
    };
    for (const Entry& e : entries) {
        if (sqlite3_prepare_v2(db_, e.sql, -1, e.stmt, nullptr) != SQLITE_OK) {
            reason = std::string("unexpected layout: ") + sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void SaveDatabase::Close() {
    for (sqlite3_stmt** s :
         {&begin_, &commit_, &rollback_, &selectPrefs_, &writePref_, &deletePref_, &deleteAllPrefs_,
          &readMeta_, &writeMeta_, &readRecord_, &writeRecord_, &deleteRecord_})
        Finalize(*s);
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    inTransaction_ = false;
}

std::string SaveDatabase::MoveAside(const std::string& file, std::string& reason) {
    std::error_code ec;
    const std::string base = file + ".damaged-" + UtcStamp();
    std::string dest = base;
    for (int n = 2; fs::exists(dest, ec) || fs::exists(dest + "-wal", ec); ++n)
        dest = base + "-" + std::to_string(n);
    fs::rename(file, dest, ec);
    if (ec) {
        reason = ec.message();
        return {};
    }
    // The journal files belong to the damaged file; left in place they would be replayed
    // into the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string from = file + suffix;
        if (fs::exists(from, ec)) {
            fs::rename(from, dest + suffix, ec);
            if (ec) fs::remove(from, ec);
        }
    }
    return dest;
}

void SaveDatabase::NoteError(const char* what) {
    lastError_ = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "no database");
}

bool SaveDatabase::IsStorageFailure(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return true;
        default:
            return false;
    }
}

bool SaveDatabase::Step(sqlite3_stmt* stmt) {
    if (!stmt) {
        lastError_ = "no database";
        lastRc_ = SQLITE_MISUSE;
        return false;
    }
    lastRc_ = sqlite3_step(stmt);
    const bool ok = lastRc_ == SQLITE_DONE || lastRc_ == SQLITE_ROW;
    if (!ok) NoteError("write failed");
    sqlite3_reset(stmt);
    return ok;
}

void SaveDatabase::AddOpSlots(size_t count) {
    ops_.reserve(count);
    while (ops_.size() < count) {
        // Room for what the game writes (its keys, record names and records), so a slot
        // that held a short key and now gets a record does not grow.
        Op& fresh = ops_.emplace_back();
        fresh.key.reserve(kKeyBytesAhead);
        fresh.text.reserve(kKeyBytesAhead);
        fresh.data.reserve(kRecordBytesAhead);
    }
}

SaveDatabase::Op& SaveDatabase::NextOp(Op::What what) {
    if (opCount_ == ops_.size()) AddOpSlots(ops_.size() + 1);
    Op& op = ops_[opCount_];
    op.what = what;
    return op;
}

bool SaveDatabase::Apply(const Op& op) {
    sqlite3_stmt* stmt = nullptr;
    auto text = [](sqlite3_stmt* st, int col, const std::string& v) {
        sqlite3_bind_text(st, col, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    };
    switch (op.what) {
        case Op::What::WritePref:
            if (!(stmt = writePref_)) break;
            text(stmt, 1, op.key);
            sqlite3_bind_int(stmt, 2, static_cast<int>(op.kind));
            if (op.kind == Kind::Int)
                sqlite3_bind_int64(stmt, 3, op.i);
            else if (op.kind == Kind::Float)
                sqlite3_bind_double(stmt, 3, op.f);
            else
                text(stmt, 3, op.text);
            break;
        case Op::What::DeletePref:
            if ((stmt = deletePref_)) text(stmt, 1, op.key);
            break;
        case Op::What::DeleteAllPrefs:
            stmt = deleteAllPrefs_;
            break;
        case Op::What::WriteMeta:
            if (!(stmt = writeMeta_)) break;
            text(stmt, 1, op.key);
            sqlite3_bind_int64(stmt, 2, op.i);
            break;
        case Op::What::WriteRecord: {
            if (!(stmt = writeRecord_)) break;
            text(stmt, 1, op.key);
            text(stmt, 2, op.text);
            // A zero-length blob must still be a blob, not NULL (the column is NOT NULL).
            static const uint8_t kEmpty = 0;
            sqlite3_bind_blob(stmt, 3, op.data.empty() ? &kEmpty : op.data.data(), static_cast<int>(op.data.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        case Op::What::DeleteRecord:
            if ((stmt = deleteRecord_)) text(stmt, 1, op.key);
            break;
    }
    return Step(stmt);
}

bool SaveDatabase::Run(const Op& op) {
    const bool alone = !inTransaction_;
    if (alone && !Begin()) return false;
    if (!inMemory_) ++opCount_;  // `op` is the slot NextOp handed out: kept for a carry-over
    if (Apply(op)) return alone ? Commit() : true;
    if (!inMemory_ && IsStorageFailure(lastRc_)) return CarryOver(!alone);
    if (alone) Rollback();
    return false;
}

bool SaveDatabase::CarryOver(bool reopen) {
    const std::string why = lastError_;
    const std::string file = path_;
    // The file keeps its last commit; the session goes on with a copy of it.
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    const size_t replay = opCount_;
    opCount_ = 0;
    sqlite3* mem = nullptr;
    bool copied = false;
    if (sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(mem, "main", db_, "main");
        copied = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        if (b) sqlite3_backup_finish(b);
    }
    if (!copied) {
        sqlite3_close_v2(mem);
        lastError_ = why;
        return false;
    }
    if (!AdoptMemoryCopy(mem)) {
        lastError_ = why;
        return false;
    }
    Debug::LogError("Saving to " + file + " failed (" + why +
                    "); the save keeps what was saved before, and progress from now on is kept for this "
                    "session only.");
    if (!Begin()) return false;
    for (size_t k = 0; k < replay; ++k)
        if (!Apply(ops_[k])) {
            Rollback();
            return false;
        }
    return reopen || Commit();
}

bool SaveDatabase::Begin() {
    if (inTransaction_ || !begin_) return false;
    if (!Step(begin_)) {
        if (!inMemory_ && IsStorageFailure(lastRc_)) return CarryOver(true);
        return false;
    }
    inTransaction_ = true;
    return true;
}

bool SaveDatabase::Commit() {
    if (!inTransaction_) return false;
    if (beforeCommit) beforeCommit();
    if (Step(commit_)) {
        inTransaction_ = false;
        opCount_ = 0;
        if (!inMemory_) ++commitsMade_;
        return true;
    }
    if (!inMemory_ && IsStorageFailure(lastRc_)) return CarryOver(false);
    const std::string error = lastError_;
    Rollback();
    lastError_ = error;
    return false;
}

void SaveDatabase::Rollback() {
    opCount_ = 0;
    if (!inTransaction_) return;
    // SQLite may already have rolled back on its own after an I/O error.
    if (db_ && !sqlite3_get_autocommit(db_)) Step(rollback_);
    inTransaction_ = false;
}

std::vector<SaveDatabase::PrefRow> SaveDatabase::LoadPrefs() {
    std::vector<PrefRow> rows;
    if (!selectPrefs_) return rows;
    int rc;
    while ((rc = sqlite3_step(selectPrefs_)) == SQLITE_ROW) {
        PrefRow row;
        row.key = ColumnText(selectPrefs_, 0);
        const int64_t kind = sqlite3_column_int64(selectPrefs_, 1);
        const int type = sqlite3_column_type(selectPrefs_, 2);
        bool ok = false;
        if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
            row.kind = Kind::Int;
            row.i = sqlite3_column_int64(selectPrefs_, 2);
            ok = true;
        } else if (kind == static_cast<int>(Kind::Float) &&
                   (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            row.kind = Kind::Float;
            row.f = sqlite3_column_double(selectPrefs_, 2);
            ok = true;
        } else if (kind == static_cast<int>(Kind::String) && type == SQLITE_TEXT) {
            row.kind = Kind::String;
            row.s = ColumnText(selectPrefs_, 2);
            ok = true;
        }
        if (ok)
            rows.push_back(std::move(row));
        else
            Debug::LogWarning("Saved preference \"" + row.key +
                              "\" holds an unreadable value; it reads as missing.");
    }
    if (rc != SQLITE_DONE) {
        NoteError("reading preferences failed");
        Debug::LogError("Reading the saved preferences stopped early (" + lastError_ + ").");
    }
    sqlite3_reset(selectPrefs_);
    return rows;
}

bool SaveDatabase::WritePref(const PrefRow& row) {
    return WritePref(row.key, row.kind, row.i, row.f, row.s);
}

bool SaveDatabase::WritePref(const std::string& key, Kind kind, int64_t i, double f, const std::string& s) {
    if (!writePref_) return false;
    Op& op = NextOp(Op::What::WritePref);
    op.key = key;
    op.kind = kind;
    op.i = i;
    op.f = f;
    if (kind == Kind::String)
        op.text = s;
    else
        op.text.clear();
    return Run(op);
}

bool SaveDatabase::DeletePref(const std::string& key) {
    if (!deletePref_) return false;
    Op& op = NextOp(Op::What::DeletePref);
    op.key = key;
    return Run(op);
}

bool SaveDatabase::DeleteAllPrefs() {
    if (!deleteAllPrefs_) return false;
    return Run(NextOp(Op::What::DeleteAllPrefs));
}

bool SaveDatabase::ReadMeta(const std::string& key, int64_t& out) {
    if (!readMeta_) return false;
    sqlite3_bind_text(readMeta_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = false;
    if (sqlite3_step(readMeta_) == SQLITE_ROW && sqlite3_column_type(readMeta_, 0) == SQLITE_INTEGER) {
        out = sqlite3_column_int64(readMeta_, 0);
        found = true;
    }
    sqlite3_reset(readMeta_);
    return found;
}

bool SaveDatabase::WriteMeta(const std::string& key, int64_t value) {
    if (!writeMeta_) return false;
    Op& op = NextOp(Op::What::WriteMeta);
    op.key = key;
    op.i = value;
    return Run(op);
}

bool SaveDatabase::ReadRecord(const std::string& name, std::string& type, std::vector<uint8_t>& data) {
    if (!readRecord_) return false;
    sqlite3_bind_text(readRecord_, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    bool found = false;
    if (sqlite3_step(readRecord_) == SQLITE_ROW) {
        found = true;
        type =
            sqlite3_column_type(readRecord_, 0) == SQLITE_TEXT ? ColumnText(readRecord_, 0) : std::string();
        data.clear();
        if (sqlite3_column_type(readRecord_, 1) == SQLITE_BLOB) {
            const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(readRecord_, 1));
            const int n = sqlite3_column_bytes(readRecord_, 1);
            if (p && n > 0) data.assign(p, p + n);
        }
    }
    sqlite3_reset(readRecord_);
    return found;
}

bool SaveDatabase::WriteRecord(const std::string& name, const std::string& type,
                               const std::vector<uint8_t>& data) {
    if (!writeRecord_) return false;
    Op& op = NextOp(Op::What::WriteRecord);
    op.key = name;
    op.text = type;
    op.data.assign(data.begin(), data.end());
    return Run(op);
}

bool SaveDatabase::DeleteRecord(const std::string& name) {
    if (!deleteRecord_) return false;
    Op& op = NextOp(Op::What::DeleteRecord);
    op.key = name;
    return Run(op);
}

int SaveDatabase::OnLogWritten(void* self, sqlite3* db, const char* name, int pages) {
    auto* store = static_cast<SaveDatabase*>(self);
    store->logPages_ = pages;
    store->logJustStarted_ = false;
    if (pages >= kLogPagesAtMost)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

bool SaveDatabase::Checkpoint() {
    if (!db_ || inMemory_ || inTransaction_) return true;
    // Nothing was committed since the log was started afresh: there is nothing to copy, and
    // copying its one page would only start it again (with another wait for the disk).
    if (logJustStarted_) return true;
    int logPages = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
    if (rc != SQLITE_OK) {
        NoteError("checkpoint");
        return false;
    }
    // All of the log is in the file now, so the next write starts the log afresh, and that
    // write waits for the disk (the new log's header is synced). Starting it here, where the
    // wait is expected, lets the next commit in play append without one: a write of the
    // schema version the file already has.
    int version = 0;
    if (!readOnly_ && logPages > 0 && copied == logPages &&
        QueryInt(db_, "PRAGMA user_version", version) == SQLITE_OK) {
        char sql[96];
        std::snprintf(sql, sizeof sql, "BEGIN IMMEDIATE; PRAGMA user_version=%d; COMMIT", version);
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
            logJustStarted_ = true;
        else
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return true;
}

std::string SaveDatabase::IntegrityCheck() {
    if (!db_) return "no database";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &s, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db_);
    std::string result = sqlite3_step(s) == SQLITE_ROW ? ColumnText(s, 0) : std::string(sqlite3_errmsg(db_));
    sqlite3_finalize(s);
    return result;
}

void SaveDatabase::SetPageLimit(int pages) {
    if (!db_) return;
    char sql[64];
    std::snprintf(sql, sizeof sql, "PRAGMA max_page_count=%d", pages > 0 ? pages : 1073741823);
    sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}
