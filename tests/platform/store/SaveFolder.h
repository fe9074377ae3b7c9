#pragma once
// A fresh temporary save folder per test, removed afterwards, and a way to look into the
// save file the way a second program would (plain SQLite, no lock taken).
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"

class SaveFolder {
public:
    SaveFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "treadfire-store-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        path_ = mkdtemp(buf.data());
    }
    ~SaveFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    const std::string& path() const { return path_; }
    // An engine set-up that saves here.
    EngineConfig config() const {
        EngineConfig cfg;
        cfg.saveDir = path_;
        return cfg;
    }
    std::string file(const std::string& name = "treadfire.db") const { return path_ + "/" + name; }

    // Names in the folder starting with `prefix`.
    std::vector<std::string> Find(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            const std::string n = e.path().filename().string();
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
        }
        return out;
    }

    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The saved value of a preference as text ("" when absent), read straight from disk.
    std::optional<std::string> PeekPref(const std::string& key) const {
        sqlite3* db = nullptr;
        std::optional<std::string> out;
        if (sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &s,
                                   nullptr) == SQLITE_OK) {
                sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(s) == SQLITE_ROW)
                    out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                sqlite3_finalize(s);
            }
        }
        sqlite3_close(db);
        return out;
    }

    // Runs SQL on the save file directly (to plant bad rows).
    bool Exec(const std::string& sql) const {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(file().c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }

private:
    std::string path_;
};
