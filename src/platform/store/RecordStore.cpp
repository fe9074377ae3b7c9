/*
 * Turns typed objects into tagged bytes and back, and moves those bytes between callers, the
 * store's kept records in memory and its database. A save finds the record type by its type_index,
 * writes the object through a RecordWriter and goes straight to the database; a keep fills an
 * entry in memory instead. Loads and existence checks ask the kept entries first, as these can be
 * newer than the database. A record that cannot be read is logged and counts as missing.
 * KeptRecordHandle does the lookups once when bound, so that repeated keeps skip them.
 */
#include "platform/store/RecordStore.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/StoreModule.h"

// Framing: one format byte, then per value a type byte and four little-endian bytes.
namespace {
// The first byte of each record. The reader refuses any other value, so changing it makes records
// already saved count as missing.
constexpr uint8_t kFormat = 1;
constexpr size_t kValueSize = 5;
// Values a bound kept record has room for from the start (the game's records hold fewer).
constexpr size_t kBoundRecordValues = 16;

StoreModule& Store() {
    return Engine::Current().Module<StoreModule>();
}

const char* TypeName(RecordValueType t) {
    switch (t) {
        case RecordValueType::Bool:
            return "bool";
        case RecordValueType::Int:
            return "int";
        case RecordValueType::Float:
            return "float";
        case RecordValueType::Enum:
            return "enum";
    }
    return "unknown";
}

void Unreadable(const std::string& name, const std::string& why) {
    Debug::LogWarning("Saved record \"" + name + "\" is unreadable (" + why + "); it counts as missing.");
}
}  // namespace

RecordWriter::RecordWriter() {
    bytes_.push_back(kFormat);
}

// Keeps the format byte and the buffer's capacity, so a reused writer can start its next record
// without allocating again.
void RecordWriter::Clear() {
    bytes_.resize(1);
}

// Room for the format byte plus the values: 16 values need 1 + 16 * 5 = 81 bytes.
void RecordWriter::Reserve(size_t values) {
    bytes_.reserve(1 + values * kValueSize);
}

// Shifting puts the low byte first whatever the machine's byte order: the int 258 (0x0102) is
// stored as 02 01 00 00 after its type byte.
void RecordWriter::Put(RecordValueType type, uint32_t bits) {
    bytes_.push_back(static_cast<uint8_t>(type));
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void RecordWriter::WriteBool(bool value) {
    Put(RecordValueType::Bool, value ? 1u : 0u);
}
void RecordWriter::WriteInt(int32_t value) {
    Put(RecordValueType::Int, static_cast<uint32_t>(value));
}
void RecordWriter::WriteEnumValue(int32_t value) {
    Put(RecordValueType::Enum, static_cast<uint32_t>(value));
}
void RecordWriter::WriteFloat(float value) {
    uint32_t bits;
    // Copies the bit pattern, so the same float comes back exactly; a cast would convert the value
    // and lose its fraction.
    std::memcpy(&bits, &value, sizeof bits);
    Put(RecordValueType::Float, bits);
}

RecordReader::RecordReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {
    // The empty test must come first, because the next one reads byte 0. Two values make 11 bytes,
    // and (11 - 1) % 5 is 0; a 13-byte record leaves 2 over and is cut short.
    if (bytes_.empty() || bytes_[0] != kFormat)
        error_ = "unknown format";
    else if ((bytes_.size() - 1) % kValueSize != 0)
        error_ = "cut short";
    pos_ = 1;
}

// After the first error each further call fails at once with zero bits, so a record type can read
// its fields in a row and the first error is the one kept. A failed call does not move pos_.
bool RecordReader::Take(RecordValueType type, uint32_t& bits) {
    bits = 0;
    if (!ok()) return false;
    if (pos_ + kValueSize > bytes_.size()) {
        error_ = std::string("fewer values than expected (missing a ") + TypeName(type) + ")";
        return false;
    }
    const auto stored = static_cast<RecordValueType>(bytes_[pos_]);
    if (stored != type) {
        // Counts values from one: at pos_ 6 this gives (6 - 1) / 5 + 1 = 2.
        error_ = "value " + std::to_string((pos_ - 1) / kValueSize + 1) + " is not a " + TypeName(type);
        return false;
    }
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes_[pos_ + 1 + i]) << (8 * i);
    pos_ += kValueSize;
    return true;
}

bool RecordReader::ReadBool() {
    uint32_t bits;
    if (!Take(RecordValueType::Bool, bits)) return false;
    // WriteBool stores only 0 or 1, so any other number means the bytes are damaged.
    if (bits > 1) {
        error_ = "a bool holds " + std::to_string(bits);
        return false;
    }
    return bits == 1;
}

int32_t RecordReader::ReadInt() {
    uint32_t bits;
    return Take(RecordValueType::Int, bits) ? static_cast<int32_t>(bits) : 0;
}

int32_t RecordReader::ReadEnumValue() {
    uint32_t bits;
    return Take(RecordValueType::Enum, bits) ? static_cast<int32_t>(bits) : 0;
}

float RecordReader::ReadFloat() {
    uint32_t bits;
    if (!Take(RecordValueType::Float, bits)) return 0.0f;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void RecordReader::NoteFix(const char* field, const std::string& value, const std::string& range,
                           const std::string& used) {
    // A fix is not an error: ok() stays true and reading goes on, while the texts gather into one
    // line for the log.
    if (!fixes_.empty()) fixes_ += "; ";
    fixes_ += std::string(field) + " " + value + " is outside " + range + ", using " + used;
}

int32_t RecordReader::ReadIntIn(int32_t lo, int32_t hi, int32_t fallback, const char* field) {
    const int32_t v = ReadInt();
    // After a failed read, v is only the zero from Take. It is returned even when outside the
    // range, without a fix, since the error already covers it.
    if (!ok() || (v >= lo && v <= hi)) return v;
    NoteFix(field, std::to_string(v), std::to_string(lo) + ".." + std::to_string(hi), std::to_string(fallback));
    return fallback;
}

int32_t RecordReader::ReadEnumIn(int32_t lo, int32_t hi, int32_t fallback, const char* field) {
    const int32_t v = ReadEnumValue();
    if (!ok() || (v >= lo && v <= hi)) return v;
    NoteFix(field, std::to_string(v), std::to_string(lo) + ".." + std::to_string(hi), std::to_string(fallback));
    return fallback;
}

float RecordReader::ReadFloatIn(float lo, float hi, float fallback, const char* field) {
    const float v = ReadFloat();
    // A NaN fails the comparisons anyway; isfinite also turns away an infinity where a bound is
    // itself infinite.
    if (!ok() || (std::isfinite(v) && v >= lo && v <= hi)) return v;
    auto text = [](float f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
        return std::string(buf);
    };
    NoteFix(field, text(v), text(lo) + ".." + text(hi), text(fallback));
    return fallback;
}

void RecordStore::RegisterErased(std::type_index type, std::unique_ptr<RecordTypeBase> recordType) {
    Store().RegisterRecordType(type, std::move(recordType));
}

const RecordTypeBase* RecordStore::FindErased(std::type_index type) {
    return Store().FindRecordType(type);
}

bool RecordStore::Exists(const std::string& name) {
    StoreModule& store = Store();
    if (store.KeptRecord(name)) return true;  // written by this run's own record type
    std::string typeName;
    std::vector<uint8_t> bytes;
    if (!store.database().ReadRecord(name, typeName, bytes)) return false;
    std::string why;
    if (const RecordTypeBase* type = store.FindRecordTypeByName(typeName)) {
        if (!type->Readable(bytes, why)) {
            Unreadable(name, why);
            return false;
        }
        return true;
    }
    // A type this run does not know: the framing at least must hold.
    RecordReader reader(bytes);
    // No value has been read yet, so ok() reflects only the constructor's checks: the format byte
    // and a whole number of values.
    if (typeName.empty() || !reader.ok()) {
        Unreadable(name, typeName.empty() ? "no type" : reader.error());
        return false;
    }
    return true;
}

namespace {
// The record type to save `name` with, or nullptr (said in the log) when there is none or
// the name is empty.
const RecordTypeBase* TypeToSave(StoreModule& store, std::type_index type, const std::string& name) {
    const RecordTypeBase* recordType = store.FindRecordType(type);
    if (!recordType) {
        Debug::LogError(std::string("No record type is registered for ") + type.name() + "; record \"" +
                        name + "\" was not saved.");
        return nullptr;
    }
    if (name.empty()) {
        Debug::LogError("A record needs a name; nothing was saved.");
        return nullptr;
    }
    return recordType;
}
}  // namespace

bool RecordStore::SaveErased(std::type_index type, const void* object, const std::string& name) {
    StoreModule& store = Store();
    // The type and name are checked before anything in the store changes, so a refused save leaves
    // an earlier kept record in place.
    const RecordTypeBase* recordType = TypeToSave(store, type, name);
    if (!recordType) return false;
    RecordWriter writer;
    recordType->WriteErased(object, writer);
    // An entry left here would hide the new save, because LoadErased asks for a kept record before
    // it turns to the database.
    store.ForgetKeptRecord(name);  // this save is newer
    if (!store.database().WriteRecord(name, recordType->typeName(), writer.bytes())) {
        Debug::LogError("Saving record \"" + name + "\" failed (" + store.database().lastError() + ").");
        return false;
    }
    return true;
}

bool RecordStore::LoadErased(std::type_index type, void* object, const std::string& name) {
    StoreModule& store = Store();
    const RecordTypeBase* recordType = store.FindRecordType(type);
    if (!recordType) {
        Debug::LogError(std::string("No record type is registered for ") + type.name() + "; record \"" +
                        name + "\" was not loaded.");
        return false;
    }
    std::string typeName;
    std::vector<uint8_t> bytes;
    if (const KeptRecordEntry* kept = store.KeptRecord(name)) {
        typeName = kept->typeName;
        bytes = kept->writer.bytes();
    } else if (!store.database().ReadRecord(name, typeName, bytes)) {
        return false;
    }
    // The value tags alone cannot tell apart two record types with the same field layout, so the
    // stored type name has to match as well.
    if (typeName != recordType->typeName()) {
        Unreadable(name, "saved as " + (typeName.empty() ? std::string("nothing") : typeName) + ", read as " +
                             recordType->typeName());
        return false;
    }
    std::string why, fixes;
    if (!recordType->ReadErased(bytes, object, why, fixes)) {
        Unreadable(name, why);
        return false;
    }
    if (!fixes.empty()) {
        // Saved at once, so the log says it once and the next start reads a sound record.
        Debug::LogWarning("Saved record \"" + name + "\": " + fixes + " (and saved)");
        // Written from the object, which holds the values in use after the fallbacks, and not from
        // the bytes just read.
        RecordWriter writer;
        recordType->WriteErased(object, writer);
        store.database().WriteRecord(name, recordType->typeName(), writer.bytes());
    }
    return true;
}

bool RecordStore::KeepErased(std::type_index type, const void* object, const std::string& name) {
    StoreModule& store = Store();
    const RecordTypeBase* recordType = TypeToSave(store, type, name);
    if (!recordType) return false;
    KeptRecordEntry& kept = store.KeepRecord(name, *recordType);
    // Without this the new values would be appended behind those of an earlier keep under the same
    // name.
    kept.writer.Clear();
    recordType->WriteErased(object, kept.writer);
    return true;
}

bool RecordStore::Delete(const std::string& name) {
    StoreModule& store = Store();
    // Both copies have to go: with a kept entry left behind, Exists would still answer true.
    store.ForgetKeptRecord(name);
    if (!store.database().DeleteRecord(name)) {
        Debug::LogError("Deleting record \"" + name + "\" failed (" + store.database().lastError() + ").");
        return false;
    }
    return true;
}

// The handle's fields are set only at the end, so a bind refused for its type or name leaves an
// earlier binding as it was.
bool KeptRecordHandle::BindErased(std::type_index type, const void* tag, const std::string& name) {
    StoreModule& store = Store();
    const RecordTypeBase* recordType = TypeToSave(store, type, name);
    if (!recordType) return false;
    KeptRecordEntry& slot = store.KeptRecordSlot(name);
    if (slot.kept && slot.typeName != recordType->typeName()) {
        // Kept as another type a moment ago: that record is superseded by this one's keeps.
        store.ForgetKeptRecord(name);
    }
    slot.typeName = recordType->typeName();
    slot.writer.Reserve(kBoundRecordValues);
    store_ = &store;
    slot_ = &slot;
    type_ = recordType;
    tag_ = tag;
    return true;
}

bool KeptRecordHandle::KeepErased(const void* tag, const void* object) {
    // The object arrives as a bare pointer, so the tag is the only sign of its type. It must match
    // before WriteErased reads the object as the bound type.
    if (!slot_ || tag != tag_) {
        Debug::LogError(
            slot_ ? "Record \"" + slot_->name +
                        "\" was kept as another type than it was bound to; nothing was kept."
                  : std::string("A kept record was kept before it was bound to a name; nothing was kept."));
        return false;
    }
    slot_->writer.Clear();
    type_->WriteErased(object, slot_->writer);
    // Comes after the writer is filled, so the slot already holds the complete record when the
    // store is told of it.
    store_->MarkKept(*slot_);
    return true;
}
