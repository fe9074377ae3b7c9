#pragma once
// Reading game data from content/*.json. Content is outside input: every missing or
// malformed value raises ContentError naming the file, the field and the reason, which
// start-up reports before exiting; nothing here crashes on bad data.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Math.h"

class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

// A JSON value with the path that led to it, for messages like
// "content/waves.json: levels[3].groups[0].delay: expected a number".
class ContentNode {
public:
    ContentNode(std::string file, std::string path, const nlohmann::json* value)
        : file_(std::move(file)), path_(std::move(path)), value_(value) {}

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const nlohmann::json& json() const { return *value_; }
    bool Has(const std::string& key) const { return value_->is_object() && value_->contains(key); }

    ContentNode operator[](const std::string& key) const;  // required member
    ContentNode operator[](size_t index) const;            // required element
    size_t size() const;                                   // array length (must be an array)
    std::vector<std::string> Keys() const;                 // object keys (must be an object)
    // Fails on a key not in `allowed`: a misspelt optional field would otherwise be ignored
    // silently and its default used.
    void OnlyKeys(std::initializer_list<const char*> allowed) const;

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
    std::string file_;
    std::string path_;
    const nlohmann::json* value_;
};

// A parsed content file; keeps the document alive for its nodes.
class ContentFile {
public:
    // Deeper nesting is refused as damage (content files nest a handful of levels).
    static constexpr int kMaxDepth = 64;
    // `relative` is under content/, e.g. "vehicles.json".
    static ContentFile Load(const std::string& relative);
    static ContentFile FromText(const std::string& name, const std::string& text);
    ContentNode Root() const { return ContentNode(name_, "", &doc_); }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    nlohmann::json doc_;
};
