#include "platform/store/SaveDatabase.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/Log.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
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
    if (folder.empty()) {
        OpenInMemory();
        return;
    }
    std::string reason;
    bool heldByOther = false;
    if (!AcquireLock(folder, reason, heldByOther)) {
        if (heldByOther)
            Debug::LogWarning("Another copy of Treadfire is using the save folder " + folder +
                              "; this copy keeps its progress in memory only and saves nothing.");
        else
            Debug::LogWarning("Cannot use the save folder " + folder + " (" + reason +
                              "); progress is kept in memory only and nothing is saved.");
        OpenInMemory();
        return;
    }

    const std::string file = (fs::path(folder) / kFileName).string();
    OpenResult r = TryOpen(file, reason);
    if (r == OpenResult::Damaged) {
        const std::string why = reason;
        std::string moveError;
        const std::string dest = MoveAside(file, moveError);
        if (dest.empty()) {
            Debug::LogError("Save file " + file + " is damaged (" + why + ") and could not be moved aside (" +
                            moveError + "); progress is kept in memory only and nothing is saved.");
            OpenInMemory();
            return;
        }
        movedAside_ = dest;
        r = TryOpen(file, reason);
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
    Debug::LogError("Cannot open the save file " + file + " (" + reason +
                    "); progress is kept in memory only and nothing is saved.");
    OpenInMemory();
}

SaveDatabase::~SaveDatabase() {
    if (inTransaction_) Rollback();
    Close();
#ifndef __EMSCRIPTEN__
    if (lockFd_ >= 0) ::close(lockFd_);  // closing drops the lock
#endif
}

bool SaveDatabase::AcquireLock(const std::string& folder, std::string& reason, bool& heldByOther) {
    heldByOther = false;
    std::error_code ec;
    fs::create_directories(folder, ec);
#ifdef __EMSCRIPTEN__
    // One page owns its storage; there is no second process to keep out.
    (void)reason;
    return true;
#else
    const std::string lockPath = (fs::path(folder) / kLockName).string();
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::string("cannot create ") + lockPath + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            heldByOther = true;
            reason = "locked by another process";
        } else {
            reason = std::string("cannot lock ") + lockPath + ": " + std::strerror(err);
        }
        return false;
    }
    lockFd_ = fd;
    return true;
#endif
}

SaveDatabase::OpenResult SaveDatabase::TryOpen(const std::string& file, std::string& reason) {
    Close();
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, 1000);

    // The first statement reads the header: a file that is not a database fails here.
#ifdef __EMSCRIPTEN__
    // In the browser the page copies the file to IndexedDB after commits: a rollback
    // journal is gone by then, where WAL's log and index would have to travel too.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
#else
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
#endif
    if (rc != SQLITE_OK) return fail(rc);
#ifdef __EMSCRIPTEN__
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
#else
    // Commits append to the log without waiting for the disk; checkpoints wait (see the header).
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_wal_autocheckpoint(db_, kAutoCheckpointPages);
#endif
    if (rc != SQLITE_OK) return fail(rc);

    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &s, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(s);
    const std::string check = rc == SQLITE_ROW ? ColumnText(s, 0) : std::string();
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return fail(rc);
    if (check != "ok") {
        reason = "integrity check failed: " + check;
        Close();
        return OpenResult::Damaged;
    }

    rc = sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &s, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(s);
    const int appId = rc == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return fail(rc);
    if (appId != 0 && appId != kApplicationId) {
        reason = "a database of another program";
        Close();
        return OpenResult::Damaged;
    }

    // A save of ours with all its tables needs no set-up write (and no sync) at start.
    int tables = 0;
    rc = sqlite3_prepare_v2(db_,
                            "SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                            " AND name IN ('prefs', 'records', 'meta')",
                            -1, &s, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) tables = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return fail(rc);
    rc = SQLITE_OK;
    if (appId != kApplicationId || tables != 3) {
        char setup[160];
        std::snprintf(setup, sizeof setup,
                      "BEGIN IMMEDIATE; PRAGMA application_id=%d; PRAGMA user_version=%d;", kApplicationId,
                      kSchemaVersion);
        rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const int code = rc;
        reason = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        Close();
        return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    // Tables of the same name but another layout make the statements fail: not our file.
    if (!Prepare(reason)) {
        Close();
        return OpenResult::Damaged;
    }
    path_ = file;
    inMemory_ = false;
    return OpenResult::Ok;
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

bool SaveDatabase::Step(sqlite3_stmt* stmt) {
    if (!stmt) {
        lastError_ = "no database";
        return false;
    }
    const int rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) NoteError("write failed");
    sqlite3_reset(stmt);
    return ok;
}

bool SaveDatabase::RunAlone(sqlite3_stmt* stmt) {
    if (inTransaction_) return Step(stmt);
    if (!Begin()) return false;
    if (!Step(stmt)) {
        Rollback();
        return false;
    }
    return Commit();
}

bool SaveDatabase::Begin() {
    if (inTransaction_ || !begin_) return false;
    if (!Step(begin_)) return false;
    inTransaction_ = true;
    return true;
}

bool SaveDatabase::Commit() {
    if (!inTransaction_) return false;
    if (beforeCommit) beforeCommit();
    if (Step(commit_)) {
        inTransaction_ = false;
        ++commitsMade_;
        return true;
    }
    const std::string error = lastError_;
    Rollback();
    lastError_ = error;
    return false;
}

void SaveDatabase::Rollback() {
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
    sqlite3_bind_text(writePref_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(writePref_, 2, static_cast<int>(kind));
    switch (kind) {
        case Kind::Int:
            sqlite3_bind_int64(writePref_, 3, i);
            break;
        case Kind::Float:
            sqlite3_bind_double(writePref_, 3, f);
            break;
        case Kind::String:
            sqlite3_bind_text(writePref_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
    }
    return RunAlone(writePref_);
}

bool SaveDatabase::DeletePref(const std::string& key) {
    if (!deletePref_) return false;
    sqlite3_bind_text(deletePref_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return RunAlone(deletePref_);
}

bool SaveDatabase::DeleteAllPrefs() {
    return deleteAllPrefs_ && RunAlone(deleteAllPrefs_);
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
    sqlite3_bind_text(writeMeta_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(writeMeta_, 2, value);
    return RunAlone(writeMeta_);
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
    sqlite3_bind_text(writeRecord_, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(writeRecord_, 2, type.data(), static_cast<int>(type.size()), SQLITE_TRANSIENT);
    // A zero-length blob must still be a blob, not NULL (the column is NOT NULL).
    static const uint8_t kEmpty = 0;
    sqlite3_bind_blob(writeRecord_, 3, data.empty() ? &kEmpty : data.data(), static_cast<int>(data.size()),
                      SQLITE_TRANSIENT);
    return RunAlone(writeRecord_);
}

bool SaveDatabase::DeleteRecord(const std::string& name) {
    if (!deleteRecord_) return false;
    sqlite3_bind_text(deleteRecord_, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    return RunAlone(deleteRecord_);
}

bool SaveDatabase::Checkpoint() {
    if (!db_ || inMemory_ || inTransaction_) return true;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    NoteError("checkpoint");
    return false;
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
