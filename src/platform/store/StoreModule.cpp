/*
 * Keeps preferences, not yet written records and the clock's high-water mark in memory, and writes
 * them to the save database in one transaction. Loading fills the map once; after that, preference
 * reads touch only memory, while setters and deletes change memory and note what the file still
 * lacks. A flush replays those notes in a fixed order, and they are cleared only after a
 * successful commit, so a failed save can be retried. Batches postpone flushing until the
 * outermost one ends. Pause, quit, shutdown and scene loads trigger the flushes and decide when
 * the log is copied back.
 */
#include "platform/store/StoreModule.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/RecordStore.h"

namespace {
const char* const kClockKey = "clock.latest";

std::string SaveFolder(Engine& engine) {
    // The module may be created while another engine is current (tests nest engines).
    const std::string& dir = engine.config().saveDir;
    if (dir.empty()) return Application::persistentDataPath();
    // With the error code the call doesn't throw. A folder that couldn't be made shows up when the
    // database opens, which then falls back to memory.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}
}  // namespace

StoreModule::StoreModule(Engine& engine) : EngineModule(engine) {
    static uint64_t stores = 0;
    // The first store gets 1 and each later one a higher number, so two stores differ even if one
    // is built at the other's old address.
    serial_ = ++stores;
    db_ = std::make_unique<SaveDatabase>(SaveFolder(engine));
    Load();
    dirty_.reserve(64);  // a flush's worth of changed keys: the first sets of a run grow nothing
}

StoreModule::~StoreModule() {
    // The body runs before the members are destroyed, so the database is still open for this last
    // write.
    Flush();
}

void StoreModule::Load() {
    for (SaveDatabase::PrefRow& row : db_->LoadPrefs()) {
        Value v;
        v.kind = row.kind;
        switch (row.kind) {
            case SaveDatabase::Kind::Int:
                // Rows carry 64-bit integers but values are 32-bit. 2147483648, one past the
                // maximum, is skipped rather than wrapped to a negative number; its row stays in
                // the file until the key is set or deleted.
                if (row.i < std::numeric_limits<int32_t>::min() ||
                    row.i > std::numeric_limits<int32_t>::max()) {
                    Debug::LogWarning("Saved preference \"" + row.key +
                                      "\" is out of range; it reads as missing.");
                    continue;
                }
                v.i = static_cast<int32_t>(row.i);
                break;
            case SaveDatabase::Kind::Float:
                // A finite float widened to double for the file narrows back to exactly the same
                // float.
                v.f = static_cast<float>(row.f);
                break;
            case SaveDatabase::Kind::String:
                v.s = std::move(row.s);
                break;
        }
        v.present = true;
        values_[row.key] = std::move(v);
    }
    int64_t latest = 0;
    if (db_->ReadMeta(kClockKey, latest) && latest > 0) clockHighWater_ = latest;
}

const StoreModule::Value* StoreModule::Find(const std::string& key, SaveDatabase::Kind kind) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : Find(*it, kind);
}

// A value of another kind counts as missing: GetInt on a key last set with SetFloat returns the
// caller's default, with no conversion.
const StoreModule::Value* StoreModule::Find(const Slot& slot, SaveDatabase::Kind kind) const {
    const Value& v = slot.second;
    return v.present && v.kind == kind ? &v : nullptr;
}

bool StoreModule::HasKey(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.present;
}

// A missing key also answers Int, so only HasKey tells the two apart.
SaveDatabase::Kind StoreModule::KindOf(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() || !it->second.present ? SaveDatabase::Kind::Int : it->second.kind;
}

std::vector<std::string> StoreModule::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_)
        if (value.present) keys.push_back(key);
    // Sorted so that callers don't depend on the map's own order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

int32_t StoreModule::GetInt(const std::string& key, int32_t defaultValue) const {
    const Value* v = Find(key, SaveDatabase::Kind::Int);
    return v ? v->i : defaultValue;
}

int32_t StoreModule::GetInt(const Slot& slot, int32_t defaultValue) const {
    const Value* v = Find(slot, SaveDatabase::Kind::Int);
    return v ? v->i : defaultValue;
}

float StoreModule::GetFloat(const std::string& key, float defaultValue) const {
    const Value* v = Find(key, SaveDatabase::Kind::Float);
    return v ? v->f : defaultValue;
}

std::string StoreModule::GetString(const std::string& key, const std::string& defaultValue) const {
    const Value* v = Find(key, SaveDatabase::Kind::String);
    return v ? v->s : defaultValue;
}

// Makes an entry without a value if the key is new. Reads, HasKey and Keys ignore it, and nothing
// is saved for it until a Write marks it present.
StoreModule::Slot& StoreModule::SlotOf(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(key, Value{}).first;
    return *it;
}

StoreModule::Value& StoreModule::Write(const std::string& key, SaveDatabase::Kind kind) {
    return Write(SlotOf(key), kind);
}

// Clears the fields of every kind first, so a string turned into an int leaves no old text behind.
// The caller fills in the new value through the returned reference.
StoreModule::Value& StoreModule::Write(Slot& slot, SaveDatabase::Kind kind) {
    Value& v = slot.second;
    v.kind = kind;
    v.i = 0;
    v.f = 0.0f;
    v.s.clear();
    v.present = true;
    // The flag keeps an entry in the dirty list at most once: setting a key 100 times before a
    // flush costs one row write.
    if (!v.dirty) {
        v.dirty = true;
        dirty_.push_back(&slot);
    }
    return v;
}

void StoreModule::SetInt(Slot& slot, int32_t value) {
    Write(slot, SaveDatabase::Kind::Int).i = value;
}

void StoreModule::SetInt(const std::string& key, int32_t value) {
    Write(key, SaveDatabase::Kind::Int).i = value;
}

void StoreModule::SetFloat(const std::string& key, float value) {
    Write(key, SaveDatabase::Kind::Float).f = value;
}

void StoreModule::SetString(const std::string& key, const std::string& value) {
    Write(key, SaveDatabase::Kind::String).s = value;
}

void StoreModule::DeleteKey(const std::string& key) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.present) {
        Value& v = it->second;
        // Without this the list would still point at the emptied entry, and the next flush would
        // write it back as an Int of 0 after deleting its row.
        if (v.dirty) std::erase(dirty_, &*it);
        v = Value{};  // the entry stays (a Slot& may hold it); it holds no value now
        deleted_.insert(key);
    } else if (!deleteAllPending_) {
        deleted_.insert(key);
    }
}

// Replaces all queued sets and deletes with one wipe. Since the wipe runs first in a flush,
// DeleteAll followed by SetInt of "a" leaves just "a" in the file. Entries are emptied, not
// erased, because slots may still refer to them.
void StoreModule::DeleteAll() {
    for (auto& [key, v] : values_) v = Value{};
    dirty_.clear();
    deleted_.clear();
    deleteAllPending_ = true;
}

void StoreModule::NoteClockTime(int64_t ticks) {
    if (ticks <= clockHighWater_) return;
    clockHighWater_ = ticks;
    clockDirty_ = true;
}

// Unlike NoteClockTime this can move the mark backwards, and it asks for a flush at once; inside a
// batch the write waits for the batch's end.
void StoreModule::ResetClockTime(int64_t ticks) {
    clockHighWater_ = ticks;
    clockDirty_ = true;
    Flush();
}

// Needs an open transaction and stops at the first failure. It clears no pending state itself, so
// after a rollback the whole set can be written again.
bool StoreModule::WritePending() {
    bool ok = true;
    if (deleteAllPending_) ok = db_->DeleteAllPrefs();
    // Deletions first: a key deleted and then written again is written.
    for (auto it = deleted_.begin(); ok && it != deleted_.end(); ++it) ok = db_->DeletePref(*it);
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const Value& v = (*it)->second;
        ok = db_->WritePref((*it)->first, v.kind, v.i, v.f, v.s);
    }
    if (ok && clockDirty_) ok = db_->WriteMeta(kClockKey, clockHighWater_);
    for (auto it = keptRecords_.begin(); ok && keptCount_ > 0 && it != keptRecords_.end(); ++it) {
        const KeptRecordEntry& r = **it;
        if (r.kept) ok = db_->WriteRecord(r.name, r.typeName, r.writer.bytes());
    }
    return ok;
}

// Must follow the commit or rollback, since success here discards the only note of what the file
// lacks. On failure all flags and lists stay as they are for the next attempt.
void StoreModule::AfterCommit(bool ok) {
    if (!ok) {
        // Once per failing streak: a full disk would otherwise log on every write.
        if (!lastFlushFailed_)
            Debug::LogError("Saving failed (" + db_->lastError() +
                            "); the changes stay in memory and are retried.");
        lastFlushFailed_ = true;
        return;
    }
    if (lastFlushFailed_) Debug::Log("Saving works again; pending changes were written.");
    lastFlushFailed_ = false;
    for (Values::value_type* entry : dirty_) entry->second.dirty = false;
    dirty_.clear();
    deleted_.clear();
    deleteAllPending_ = false;
    clockDirty_ = false;
    if (keptCount_ > 0)
        for (auto& r : keptRecords_) r->kept = false;
    keptCount_ = 0;
}

// True inside a batch means postponed, not saved.
bool StoreModule::Flush() {
    if (batchDepth_ > 0) return true;  // the batch's end writes it
    if (!hasUnflushedWrites()) return true;
    bool ok = db_->Begin() && WritePending();
    if (ok) ok = db_->Commit();
    if (!ok) db_->Rollback();
    AfterCommit(ok);
    return ok;
}

void StoreModule::BeginBatch() {
    if (batchDepth_++ > 0) return;
    // A transaction already open belongs to someone else's statement; the batch then
    // degrades to ordinary saves rather than committing their work early.
    batchOpen_ = !db_->inTransaction() && db_->Begin();
}

// False without a matching BeginBatch. Inner ends return true before anything is committed, so
// only the outermost result tells whether the changes were kept.
bool StoreModule::EndBatch() {
    if (batchDepth_ == 0) return false;
    if (--batchDepth_ > 0) return true;
    // The depth is already 0 here, so Flush doesn't postpone again.
    if (!batchOpen_) return Flush();
    batchOpen_ = false;
    bool ok = WritePending();
    if (ok) ok = db_->Commit();
    if (!ok) {
        // Record writes that joined this transaction are undone with it, while pending preferences
        // and kept records stay in memory for a later flush.
        db_->Rollback();
        Debug::LogError("A change to the save was not kept whole (" + db_->lastError() +
                        "); the saved state is the one from before it.");
    }
    AfterCommit(ok);
    return ok;
}

void StoreModule::RegisterRecordType(std::type_index dataType, std::unique_ptr<RecordTypeBase> type) {
    // Registering a type again destroys the earlier entry, and pointers handed out for it become
    // invalid.
    recordTypes_[dataType] = std::move(type);
}

const RecordTypeBase* StoreModule::FindRecordType(std::type_index dataType) const {
    auto it = recordTypes_.find(dataType);
    return it == recordTypes_.end() ? nullptr : it->second.get();
}

// Returns the slot for this name even when it is no longer kept, so its writer is reused. Each
// entry is allocated on its own, so references survive growth of the list.
KeptRecordEntry& StoreModule::KeptRecordSlot(const std::string& name) {
    for (auto& r : keptRecords_)
        if (r->name == name) return *r;
    keptRecords_.push_back(std::make_unique<KeptRecordEntry>());
    KeptRecordEntry& entry = *keptRecords_.back();
    entry.name = name;
    return entry;
}

// The flush writes whatever bytes the entry's writer holds at that time, so the caller must have
// them complete by then.
KeptRecordEntry& StoreModule::KeepRecord(const std::string& name, const RecordTypeBase& type) {
    KeptRecordEntry& entry = KeptRecordSlot(name);
    entry.typeName = type.typeName();
    MarkKept(entry);
    return entry;
}

const KeptRecordEntry* StoreModule::KeptRecord(const std::string& name) const {
    if (keptCount_ == 0) return nullptr;
    // A slot that was flushed or forgotten stays in the list with old contents; the kept flag
    // stops those from being taken for unsaved data.
    for (const auto& r : keptRecords_)
        if (r->kept && r->name == name) return r.get();
    return nullptr;
}

void StoreModule::ForgetKeptRecord(const std::string& name) {
    if (keptCount_ == 0) return;
    for (auto& r : keptRecords_)
        if (r->kept && r->name == name) {
            r->kept = false;
            // The count must match the number of kept flags, because lookups and flushes skip the
            // list when it is 0.
            --keptCount_;
        }
}

const RecordTypeBase* StoreModule::FindRecordTypeByName(const std::string& typeName) const {
    for (const auto& [type, recordType] : recordTypes_)
        if (recordType->typeName() == typeName) return recordType.get();
    return nullptr;
}

// The argument is ignored, so either value saves. Flushing comes first so that the checkpoint can
// copy the new commit into the file as well.
void StoreModule::OnApplicationPause(bool) {
    Flush();
    db_->Checkpoint();
}
void StoreModule::OnApplicationQuit() {
    Flush();
    db_->Checkpoint();
}
// A scene load is a frame of the game (a restart): the flush commits without waiting for the
// disk, and the log's checkpoint, which does wait, is left to the moments the player is not
// looking (pause, quit, shutdown), unless the log has grown long: then this loading frame
// takes it rather than a frame of play (see SaveDatabase::kAutoCheckpointPages).
void StoreModule::BeforeSceneLoad() {
    Flush();
    // Read after the flush, so its commit is counted: at 3999 pages the log is left alone, at 4000
    // it is copied back.
    if (db_->logPages() >= SaveDatabase::kAutoCheckpointPages) db_->Checkpoint();
}
void StoreModule::BeforeShutdown() {
    Flush();
    db_->Checkpoint();
}
