#pragma once
// The engine's save store: the preferences (held in memory, written by Flush in one
// transaction), the record types and the clock's high-water mark, all in one SaveDatabase
// under Application::persistentDataPath() (or the engine's --save-dir).
//
// Unflushed preference writes are flushed on application pause, on quit, before a scene
// load and before the engine shuts down. Records are written when saved (see RecordStore),
// or, saved with SaveAtNextFlush, kept here and written with the next flush.
// A flush or save commits without waiting for the disk (see SaveDatabase), so it costs a
// frame a fraction of a millisecond; pause, quit and shutdown then checkpoint the log,
// which is where the disk is waited for. A scene load (a restart, in the middle of play)
// does not: it would stall that frame for the checkpoint's syncs.
// A flush that fails keeps the writes pending, so the next flush tries them again; nothing
// already on disk is touched by a failed flush.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/EngineModule.h"
#include "platform/store/RecordStore.h"
#include "platform/store/SaveDatabase.h"

// A record kept in memory until the store's next flush writes it.
struct KeptRecordEntry {
    std::string name;
    std::string typeName;  // the record type's tag, as a save writes it
    RecordWriter writer;   // its values; the buffer is reused by the next keep
    bool kept = false;     // waiting for a flush
};

class StoreModule : public EngineModule {
    struct Value;

public:
    // A preference's entry, found once (PrefKey): it stays where it is for the store's life,
    // a deleted key's included, so reading and writing through it looks nothing up.
    using Slot = std::pair<const std::string, Value>;

    explicit StoreModule(Engine& engine);
    ~StoreModule() override;

    SaveDatabase& database() { return *db_; }

    // --- preferences ---
    bool HasKey(const std::string& key) const;
    // The kind of value under `key` (Int when there is none).
    SaveDatabase::Kind KindOf(const std::string& key) const;
    // Every key that holds a value, sorted.
    std::vector<std::string> Keys() const;
    // A key holds one kind of value; reading it as another kind yields the default.
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // The entry of `key`, made (holding no value) when there is none.
    Slot& SlotOf(const std::string& key);
    int32_t GetInt(const Slot& slot, int32_t defaultValue = 0) const;
    void SetInt(Slot& slot, int32_t value);
    // Tells stores apart over the process (a store made later at the same address included),
    // so a PrefKey knows when the entry it found belongs to a store that is gone.
    uint64_t serial() const { return serial_; }
    // Writes every pending change in one transaction; true when all of it is on disk (or
    // in the in-memory store when the save folder could not be used).
    bool Flush();
    bool hasUnflushedWrites() const {
        return !dirty_.empty() || !deleted_.empty() || deleteAllPending_ || clockDirty_ || keptCount_ > 0;
    }

    // --- batches (SaveBatch.h): from BeginBatch to the matching EndBatch every preference
    // flush and every record save or delete goes into one transaction, committed by the
    // outermost EndBatch, so a change that spans both stores is on disk whole or not at
    // all. Flushes asked for meanwhile happen at the end. Batches nest. ---
    void BeginBatch();
    // True when the batch (or, nested, nothing yet) was committed.
    bool EndBatch();
    bool inBatch() const { return batchDepth_ > 0; }

    // --- the trusted clock's high-water mark (file-time ticks; 0 = none yet) ---
    int64_t clockHighWater() const { return clockHighWater_; }
    // Raises the mark; it goes to disk with the next flush.
    void NoteClockTime(int64_t ticks);
    // Replaces a mark found to be damaged, and flushes.
    void ResetClockTime(int64_t ticks);

    // --- record types (RecordStore) ---
    void RegisterRecordType(std::type_index dataType, std::unique_ptr<RecordTypeBase> type);
    const RecordTypeBase* FindRecordType(std::type_index dataType) const;
    const RecordTypeBase* FindRecordTypeByName(const std::string& typeName) const;

    // --- records kept until the next flush (RecordStore::SaveAtNextFlush, KeptRecord) ---
    // The entry to fill for `name` (marked kept); its slot is reused from then on.
    KeptRecordEntry& KeepRecord(const std::string& name, const RecordTypeBase& type);
    // The slot for `name`, made if there is none, not marked kept. Slots live as long as the
    // store, so a KeptRecord can hold on to one.
    KeptRecordEntry& KeptRecordSlot(const std::string& name);
    // The slot now holds values waiting for the next flush.
    void MarkKept(KeptRecordEntry& entry) {
        if (entry.kept) return;
        entry.kept = true;
        ++keptCount_;
    }
    // The record kept under `name`, or nullptr.
    const KeptRecordEntry* KeptRecord(const std::string& name) const;
    // A save or delete of `name` made now supersedes what was kept.
    void ForgetKeptRecord(const std::string& name);

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void BeforeSceneLoad() override;
    void BeforeShutdown() override;

private:
    struct Value {
        SaveDatabase::Kind kind = SaveDatabase::Kind::Int;
        int32_t i = 0;
        float f = 0.0f;
        std::string s;
        bool present = false;  // holds a value (an entry is kept when its key is deleted)
        bool dirty = false;    // changed since the last flush (listed in dirty_)
    };
    using Values = std::unordered_map<std::string, Value>;
    const Value* Find(const Slot& slot, SaveDatabase::Kind kind) const;
    Value& Write(Slot& slot, SaveDatabase::Kind kind);
    void Load();
    const Value* Find(const std::string& key, SaveDatabase::Kind kind) const;
    Value& Write(const std::string& key, SaveDatabase::Kind kind);
    // Writes the pending preference changes into the open transaction.
    bool WritePending();
    // After a commit (true) the pending changes are gone; after a failure they stay.
    void AfterCommit(bool ok);

    std::unique_ptr<SaveDatabase> db_;
    // Entries are never erased (a deleted key's is marked not present), so a Slot& lasts.
    Values values_;
    uint64_t serial_ = 0;
    // The values changed since the last flush (their map entries do not move), and the keys
    // deleted since: writing an existing key again allocates nothing.
    std::vector<Values::value_type*> dirty_;
    std::unordered_set<std::string> deleted_;
    bool deleteAllPending_ = false;
    int64_t clockHighWater_ = 0;
    bool clockDirty_ = false;
    bool lastFlushFailed_ = false;
    int batchDepth_ = 0;
    bool batchOpen_ = false;  // the outermost batch holds an open transaction
    // A few entries (one per counted mission of the session): looked through in order.
    std::vector<std::unique_ptr<KeptRecordEntry>> keptRecords_;
    size_t keptCount_ = 0;  // entries waiting for a flush
    std::unordered_map<std::type_index, std::unique_ptr<RecordTypeBase>> recordTypes_;
};
