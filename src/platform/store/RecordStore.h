#pragma once
// The record store: named records, each a fixed ordered list of typed values (bool, int32,
// float32, enum as int32) written by a record type's writer and read back by its reader in
// the same order, into an existing object. Records live in the save file beside the
// preferences; each save, and each delete, is one transaction of its own.
//
// Progress counted many times a run (a mission's kills) is saved with SaveAtNextFlush
// instead: the record is kept in memory, read back from there at once, and written with the
// store's next flush (a preference flush such as a balance change, pause, quit, scene load,
// shutdown), in that flush's transaction. What was flushed survives the process being
// killed; counts made since the last flush may not.
//
// A record type is registered once per data type (RecordStore::Register). A game class
// that carries the data through a base struct names it with `using RecordData = …;`, so
// Save/Load on the class use the base struct's record type.
//
// A record that is missing values, has values of the wrong type or extra values reads as
// missing: Exists is false, Load changes nothing and says so in the log, and the caller
// writes first values as it does for a missing record. A readable record saved by another
// record type does exist (Exists has no type to judge by) but does not Load as this one;
// LoadOrCreateRecord (persistence/RecordNames.h) treats both cases as missing.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

enum class RecordValueType : uint8_t { Bool = 1, Int = 2, Float = 3, Enum = 4 };

class RecordWriter {
public:
    RecordWriter();
    // Back to an empty record, keeping the buffer (a writer used again allocates nothing).
    void Clear();
    // Room for this many values without growing.
    void Reserve(size_t values);
    void WriteBool(bool value);
    void WriteInt(int32_t value);
    void WriteFloat(float value);
    void WriteEnumValue(int32_t value);
    template <class E>
    void WriteEnum(E value) {
        static_assert(std::is_enum_v<E> && sizeof(E) <= 4, "enums are stored as their 32-bit value");
        WriteEnumValue(static_cast<int32_t>(value));
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    void Put(RecordValueType type, uint32_t bits);
    std::vector<uint8_t> bytes_;
};

// Reads values in order. A value of the wrong type, or one past the end, marks the reader
// failed and reads as zero; the store then discards everything read.
// The ranged reads take a field's valid range and default: a value outside it (or a float
// that is not finite) reads as the default and is noted in fixes(); the store then logs the
// record's name with the fixes and saves the record as repaired.
class RecordReader {
public:
    explicit RecordReader(const std::vector<uint8_t>& bytes);
    bool ReadBool();
    int32_t ReadInt();
    float ReadFloat();
    int32_t ReadEnumValue();
    int32_t ReadIntIn(int32_t lo, int32_t hi, int32_t fallback, const char* field);
    float ReadFloatIn(float lo, float hi, float fallback, const char* field);
    int32_t ReadEnumIn(int32_t lo, int32_t hi, int32_t fallback, const char* field);
    // "field v is outside lo..hi, using d; …" ("" when every value was in range).
    const std::string& fixes() const { return fixes_; }
    template <class E>
    E ReadEnum() {
        static_assert(std::is_enum_v<E> && sizeof(E) <= 4, "enums are stored as their 32-bit value");
        return static_cast<E>(ReadEnumValue());
    }
    bool ok() const { return error_.empty(); }
    bool atEnd() const { return pos_ >= bytes_.size(); }
    const std::string& error() const { return error_; }

private:
    bool Take(RecordValueType type, uint32_t& bits);
    void NoteFix(const char* field, const std::string& value, const std::string& range, const std::string& used);
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
    std::string error_;
    std::string fixes_;
};

class RecordTypeBase {
public:
    explicit RecordTypeBase(std::string typeName) : typeName_(std::move(typeName)) {}
    virtual ~RecordTypeBase() = default;
    RecordTypeBase(const RecordTypeBase&) = delete;
    RecordTypeBase& operator=(const RecordTypeBase&) = delete;

    // The tag stored with each record, e.g. "VehicleInfo".
    const std::string& typeName() const { return typeName_; }
    virtual void WriteErased(const void* object, RecordWriter& writer) const = 0;
    // Fills `object` only when the whole record reads cleanly; else leaves it and says why.
    // `fixes` lists the fields read as their defaults for being out of range.
    virtual bool ReadErased(const std::vector<uint8_t>& bytes, void* object, std::string& why,
                            std::string& fixes) const = 0;
    virtual bool Readable(const std::vector<uint8_t>& bytes, std::string& why) const = 0;

private:
    std::string typeName_;
};

template <class T>
class RecordType : public RecordTypeBase {
public:
    static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                  "record data is a plain struct");
    using Data = T;
    using RecordTypeBase::RecordTypeBase;

    virtual void Write(const T& object, RecordWriter& writer) const = 0;
    virtual void Read(RecordReader& reader, T& object) const = 0;

    void WriteErased(const void* object, RecordWriter& writer) const final {
        Write(*static_cast<const T*>(object), writer);
    }
    bool ReadErased(const std::vector<uint8_t>& bytes, void* object, std::string& why,
                    std::string& fixes) const final {
        T& target = *static_cast<T*>(object);
        T copy = target;  // read into a copy so a bad record changes nothing
        if (!ReadInto(bytes, copy, why, fixes)) return false;
        target = copy;
        return true;
    }
    bool Readable(const std::vector<uint8_t>& bytes, std::string& why) const final {
        T scratch{};
        std::string fixes;
        return ReadInto(bytes, scratch, why, fixes);
    }

private:
    bool ReadInto(const std::vector<uint8_t>& bytes, T& object, std::string& why, std::string& fixes) const {
        RecordReader reader(bytes);
        if (!reader.ok()) {
            why = reader.error();
            return false;
        }
        Read(reader, object);
        if (!reader.ok()) {
            why = reader.error();
            return false;
        }
        if (!reader.atEnd()) {
            why = "more values than a " + typeName() + " record holds";
            return false;
        }
        fixes = reader.fixes();
        return true;
    }
};

// The data type a class saves as: T::RecordData when it names one, else T itself.
template <class T, class = void>
struct RecordDataOf {
    using type = T;
};
template <class T>
struct RecordDataOf<T, std::void_t<typename T::RecordData>> {
    using type = typename T::RecordData;
};

class RecordStore {
public:
    // Registers (or replaces) the record type R for its data type R::Data.
    template <class R, class... Args>
    static void Register(Args&&... args) {
        using T = typename R::Data;
        RegisterErased(std::type_index(typeid(T)), std::make_unique<R>(std::forward<Args>(args)...));
    }
    template <class T>
    static bool IsRegistered() {
        return FindErased(std::type_index(typeid(typename RecordDataOf<T>::type))) != nullptr;
    }

    // True when a readable record of this name exists.
    static bool Exists(const std::string& name);
    // Writes the object's record under `name` (replacing any record of that name).
    template <class T>
    static bool Save(const T& object, const std::string& name) {
        using D = typename RecordDataOf<T>::type;
        const D& data = object;
        return SaveErased(std::type_index(typeid(D)), &data, name);
    }
    // Reads the record into the existing object; false (object untouched) when it is missing
    // or unreadable.
    template <class T>
    static bool Load(const std::string& name, T& object) {
        using D = typename RecordDataOf<T>::type;
        D& data = object;
        return LoadErased(std::type_index(typeid(D)), &data, name);
    }
    // Keeps the object's record under `name` in memory until the store's next flush, which
    // writes it (see the top of this file). Replaces any record of that name, saved or kept.
    template <class T>
    static bool SaveAtNextFlush(const T& object, const std::string& name) {
        using D = typename RecordDataOf<T>::type;
        const D& data = object;
        return KeepErased(std::type_index(typeid(D)), &data, name);
    }
    static bool Delete(const std::string& name);

private:
    friend class KeptRecordHandle;
    static bool KeepErased(std::type_index type, const void* object, const std::string& name);
    static void RegisterErased(std::type_index type, std::unique_ptr<RecordTypeBase> recordType);
    static const RecordTypeBase* FindErased(std::type_index type);
    static bool SaveErased(std::type_index type, const void* object, const std::string& name);
    static bool LoadErased(std::type_index type, void* object, const std::string& name);
};

struct KeptRecordEntry;
class StoreModule;

// A record saved again and again under one name, many times a run (a mission's count):
// Bind looks up the record type and the store's kept slot for the name once; each Keep then
// only writes the values into that slot, to be written by the store's next flush exactly as
// SaveAtNextFlush would (read back at once, superseded by a Save or Delete of the name). A
// Keep makes no lookup, compares no string and, once the slot has held a record, allocates
// nothing. The handle belongs to the engine that was current at Bind.
class KeptRecordHandle {
public:
    template <class T>
    bool Bind(const std::string& name) {
        using D = typename RecordDataOf<T>::type;
        return BindErased(std::type_index(typeid(D)), Tag<D>(), name);
    }
    template <class T>
    bool BoundTo() const {
        return slot_ != nullptr && tag_ == Tag<typename RecordDataOf<T>::type>();
    }
    // False (and nothing kept) when not bound to this record's data type.
    template <class T>
    bool Keep(const T& object) {
        using D = typename RecordDataOf<T>::type;
        const D& data = object;
        return KeepErased(Tag<D>(), &data);
    }

private:
    // One address per data type: telling types apart needs no type-name compare.
    template <class D>
    static const void* Tag() {
        static const char tag = 0;
        return &tag;
    }
    bool BindErased(std::type_index type, const void* tag, const std::string& name);
    bool KeepErased(const void* tag, const void* object);

    StoreModule* store_ = nullptr;
    KeptRecordEntry* slot_ = nullptr;
    const RecordTypeBase* type_ = nullptr;
    const void* tag_ = nullptr;
};
