#pragma once
// Reading game data from content/*.json. Content is outside input: every missing or
// malformed value raises ContentError naming the file, the field and the reason, which
// start-up reports before exiting; nothing here crashes on bad data.
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/Math.h"

class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

// Limits on how much one content file may ask for. Content is outside input: without them
// a wave of 20,000 rows or a pattern of a million bullets would be built and played. Every
// reader checks its lists against these with ContentNode::AtMost.
namespace ContentLimits {
inline constexpr size_t kSlotsPerWave = 400;    // enemies one wave places
inline constexpr size_t kWavesPerGroup = 64;    // waves of one group
inline constexpr size_t kGroupsPerLevel = 64;   // wave groups of one level
inline constexpr size_t kModelParts = 64;       // primitives of one model
inline constexpr size_t kPatternBullets = 20000;  // bullets one run of a shot pattern fires
inline constexpr size_t kPathPoints = 64;       // points of one flight path
inline constexpr size_t kGroundSegments = 64;   // pieces of one ground look
}  // namespace ContentLimits

// Which fields of a file its reader has looked at (ContentNode::RefuseUnreadFields).
struct ContentReads {
    std::unordered_set<const nlohmann::json*> seen;    // member values the reader asked for
    std::unordered_set<const nlohmann::json*> opaque;  // values the reader took whole
};

// Where the nodes of one read of a file come from: its name, its document and what the
// reader has looked at. Kept in one place for the life of the ContentFile.
struct ContentOrigin {
    std::string file;
    const nlohmann::json* root = nullptr;
    ContentReads reads;
};

// A JSON value with the path that led to it, for messages like
// "content/waves.json: levels[3].groups[0].delay: expected a number". A node of a file's
// tree knows only its value: the path is found in the document when a message needs it, so
// reading a field costs no strings.
class ContentNode {
public:
    // A value with its path spelled out (a value made outside a file's tree, a missing one).
    ContentNode(std::string file, std::string path, const nlohmann::json* value, ContentReads* reads = nullptr)
        : spelled_(std::make_shared<const Spelled>(Spelled{std::move(file), std::move(path)})),
          value_(value),
          reads_(reads) {}

    const std::string& file() const { return origin_ ? origin_->file : spelled_->file; }
    std::string path() const;
    // The raw value, for asking its type (reading through it is not seen by
    // RefuseUnreadFields: a reader that takes a value whole says so with TakeWhole).
    const nlohmann::json& json() const;
    void TakeWhole() const;
    // Asking about an optional field names it as one the reader knows.
    bool Has(const std::string& key) const;

    ContentNode operator[](const std::string& key) const;  // required member
    ContentNode operator[](size_t index) const;            // required element
    size_t size() const;                                   // array length (must be an array)
    std::vector<std::string> Keys() const;                 // object keys (must be an object); all count as read
    // Fails on a key not in `allowed`: a misspelt optional field would otherwise be ignored
    // silently and its default used. The allowed keys count as read.
    void OnlyKeys(std::initializer_list<const char*> allowed) const;
    // Fails on the first field under this node that the reader never asked for (by [],
    // Has, the fallback getters, OnlyKeys or Keys, or under a TakeWhole): "unknown field",
    // with its path.
    // Every reader calls it on what it has read, so a misspelt field never passes unseen.
    void RefuseUnreadFields() const;
    // Fails when a list holds more than `limit` things: "<count> <what>, at most <limit>".
    void AtMost(size_t count, size_t limit, const char* what) const;

    int Int() const;
    float Float() const;
    bool Bool() const;
    std::string String() const;
    Vec3 ToVec3() const;    // [x, y, z]
    Color ToColor() const;  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1

    int Int(const std::string& key, int fallback) const { return Has(key) ? (*this)[key].Int() : fallback; }
    float Float(const std::string& key, float fallback) const {
        return Has(key) ? (*this)[key].Float() : fallback;
    }
    bool Bool(const std::string& key, bool fallback) const {
        return Has(key) ? (*this)[key].Bool() : fallback;
    }
    std::string String(const std::string& key, const std::string& fallback) const {
        return Has(key) ? (*this)[key].String() : fallback;
    }

    // Checks a number lies in [lo, hi].
    float FloatIn(float lo, float hi) const;
    int IntIn(int lo, int hi) const;

    [[noreturn]] void Fail(const std::string& reason) const;

private:
    friend class ContentFile;
    struct Spelled {
        std::string file;
        std::string path;
    };
    ContentNode(ContentOrigin* origin, const nlohmann::json* value)
        : origin_(origin), value_(value), reads_(&origin->reads) {}
    // The node of a member or element: in the file's tree, or spelled out under a spelled one.
    ContentNode Member(const std::string& key, const nlohmann::json* member) const;
    ContentNode Element(size_t index, const nlohmann::json* element) const;
    // A member this node lacks, for the message.
    ContentNode Missing(const std::string& keyOrIndexPath) const;
    void Seen(const nlohmann::json* member) const {
        if (reads_) reads_->seen.insert(member);
    }
    ContentOrigin* origin_ = nullptr;
    std::shared_ptr<const Spelled> spelled_;
    const nlohmann::json* value_;
    ContentReads* reads_;
};

// A parsed content file; keeps the document alive for its nodes. A text is parsed once:
// the game reads the same files at every scene load (and some files from several readers),
// so each file name keeps its last text and document, and reading that text again shares
// the document (never changed once parsed). Each ContentFile still counts its own reads.
class ContentFile {
public:
    // Deeper nesting is refused as damage (content files nest a handful of levels).
    static constexpr int kMaxDepth = 64;
    // `relative` is under content/, e.g. "vehicles.json".
    static ContentFile Load(const std::string& relative);
    static ContentFile FromText(const std::string& name, const std::string& text);
    ContentNode Root() const { return ContentNode(origin_.get(), doc_.get()); }
    const std::string& name() const { return origin_->file; }
    // The whole document as compact text (a key for caches; reads nothing).
    std::string Dump() const { return doc_->dump(); }
    // Whether two files share one parsed document (the same text read twice).
    bool SharesDocumentWith(const ContentFile& other) const { return doc_ == other.doc_; }

private:
    static std::shared_ptr<const nlohmann::json> Parse(const std::string& name, const std::string& text);
    std::shared_ptr<const nlohmann::json> doc_;
    std::unique_ptr<ContentOrigin> origin_ = std::make_unique<ContentOrigin>();
};
