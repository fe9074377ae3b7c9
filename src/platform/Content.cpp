/*
 * Turns JSON text into a shared document and hands out ContentNode views that check each value as
 * it is read. Load reads the bytes, FromText parses them or reuses the last document for that
 * name, and Root gives the first node. Nodes point into the document and into their file's origin,
 * so they must not outlive the ContentFile. Looking up a member records its address, and
 * RefuseUnreadFields compares the document with those records, so it belongs after the reading.
 * Wrong values end in Fail, which throws ContentError with file, path and reason.
 */
#include "platform/Content.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/Application.h"

namespace {
// The path of `target` under `at`, written as messages show it ("levels[3].delay"), or false
// when it is not there. Only a message asks for it.
bool PathTo(const nlohmann::json& at, const nlohmann::json* target, std::string& path) {
    // Compared by address, not by content, so two equal numbers in one file still get their own
    // paths. The root matches at once and leaves the path empty.
    if (&at == target) return true;
    // Each branch that fails is cut back to this length. For levels[3].delay the text grows to
    // "levels[0]", returns to "levels", and so on until "levels[3]" leads to ".delay".
    const size_t keep = path.size();
    if (at.is_object()) {
        for (auto it = at.begin(); it != at.end(); ++it) {
            if (!path.empty()) path += '.';
            path += it.key();
            if (PathTo(*it, target, path)) return true;
            path.resize(keep);
        }
    } else if (at.is_array()) {
        for (size_t i = 0; i < at.size(); ++i) {
            path += '[';
            path += std::to_string(i);
            path += ']';
            if (PathTo(at[i], target, path)) return true;
            path.resize(keep);
        }
    }
    return false;
}

std::string MemberPath(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
}  // namespace

std::string ContentNode::path() const {
    if (!origin_) return spelled_->path;
    std::string path;
    // This may walk the whole document, so it suits messages and not ordinary reads.
    PathTo(*origin_->root, value_, path);
    return path;
}

ContentNode ContentNode::Member(const std::string& key, const nlohmann::json* member) const {
    // A node in the file's tree can drop the key, since its path can be found again from the
    // address. A spelled-out node has no tree to search, so it must extend its path here and pass
    // reads_ on.
    if (origin_) return ContentNode(origin_, member);
    return ContentNode(spelled_->file, MemberPath(spelled_->path, key), member, reads_);
}

ContentNode ContentNode::Element(size_t index, const nlohmann::json* element) const {
    if (origin_) return ContentNode(origin_, element);
    return ContentNode(spelled_->file, spelled_->path + "[" + std::to_string(index) + "]", element, reads_);
}

ContentNode ContentNode::Missing(const std::string& childPath) const {
    // An absent field has no address to search for, so its path is spelled out. The value is the
    // parent's, merely to fill the place: such a node is made to call Fail on.
    return ContentNode(file(), childPath, value_);
}

const nlohmann::json& ContentNode::json() const {
    return *value_;
}

void ContentNode::TakeWhole() const {
    if (reads_) reads_->opaque.insert(value_);
}

bool ContentNode::Has(const std::string& key) const {
    if (!value_->is_object()) return false;
    auto it = value_->find(key);
    // A member holding null is present: Int("x", 5) on {"x": null} fails with "expected a whole
    // number" and does not return 5.
    if (it == value_->end()) return false;
    Seen(&*it);
    return true;
}

ContentNode ContentNode::operator[](const std::string& key) const {
    if (!value_->is_object()) Fail("expected an object");
    auto it = value_->find(key);
    // Fail never returns, so the end iterator is not dereferenced below.
    if (it == value_->end()) Missing(MemberPath(path(), key)).Fail("missing");
    Seen(&*it);
    return Member(key, &*it);
}

ContentNode ContentNode::operator[](size_t index) const {
    if (!value_->is_array()) Fail("expected an array");
    if (index >= value_->size()) Missing(path() + "[" + std::to_string(index) + "]").Fail("missing");
    // Elements are not recorded as seen. RefuseUnreadFields goes into array elements regardless
    // and judges only the object members it finds there.
    return Element(index, &(*value_)[index]);
}

size_t ContentNode::size() const {
    if (!value_->is_array()) Fail("expected an array");
    return value_->size();
}

std::vector<std::string> ContentNode::Keys() const {
    if (!value_->is_object()) Fail("expected an object");
    std::vector<std::string> out;
    out.reserve(value_->size());
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        out.push_back(it.key());
        // This covers one level only; members of a nested object still have to be read themselves.
        Seen(&*it);
    }
    return out;
}

void ContentNode::OnlyKeys(std::initializer_list<const char*> allowed) const {
    if (!value_->is_object()) Fail("expected an object");
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) Member(it.key(), &*it).Fail("unknown field");
        Seen(&*it);
    }
}

void ContentNode::RefuseUnreadFields() const {
    // A node without reads_ has no records to compare with, so nothing is refused. A value taken
    // whole ends the walk here, along with all that lies under it.
    if (!reads_ || reads_->opaque.count(value_)) return;
    if (value_->is_object()) {
        for (auto it = value_->begin(); it != value_->end(); ++it) {
            const ContentNode member = Member(it.key(), &*it);
            // The member is judged before its contents, so an unread "boss": {"hp": 5} is reported
            // as "boss" and not as "boss.hp".
            if (!reads_->seen.count(&*it)) member.Fail("unknown field");
            member.RefuseUnreadFields();
        }
    } else if (value_->is_array()) {
        for (size_t i = 0; i < value_->size(); ++i) Element(i, &(*value_)[i]).RefuseUnreadFields();
    }
}

void ContentNode::AtMost(size_t count, size_t limit, const char* what) const {
    if (count > limit)
        Fail(std::to_string(count) + " " + what + ", at most " + std::to_string(limit));
}

int ContentNode::Int() const {
    // 3.0 is refused as well, because the parser stores it as a floating-point value.
    if (!value_->is_number_integer()) Fail("expected a whole number");
    // Read at 64 bits first, so that 3000000000 meets the range check below instead of being
    // changed by the cast to int.
    const auto v = value_->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) Fail("number out of range");
    return static_cast<int>(v);
}

float ContentNode::Float() const {
    if (!value_->is_number()) Fail("expected a number");
    return value_->get<float>();
}

bool ContentNode::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false");
    return value_->get<bool>();
}

std::string ContentNode::String() const {
    if (!value_->is_string()) Fail("expected a string");
    return value_->get<std::string>();
}

Vec3 ContentNode::ToVec3() const {
    if (!value_->is_array() || value_->size() != 3) Fail("expected [x, y, z]");
    // Going through operator[] gives each coordinate its own path, so a bad second value is
    // reported at index [1] of this field.
    return {(*this)[0].Float(), (*this)[1].Float(), (*this)[2].Float()};
}

Color ContentNode::ToColor() const {
    if (value_->is_string()) {
        const std::string s = value_->get<std::string>();
        // Seven characters are '#' and six digits, nine are '#' and eight. Eight hex digits just
        // fill 32 bits, so the conversion below cannot overflow.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail("expected a colour like \"#RRGGBB\"");
        // stoul alone would stop at the first bad character: "#12zz56" would pass as 0x12.
        // Checking each digit first also means it cannot throw.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) Fail("expected a colour like \"#RRGGBB\"");
        const uint32_t v = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
        // The flag tells FromHex whether the last two digits are alpha: "#FF000080" arrives as
        // 0xFF000080 with true.
        return Color::FromHex(v, s.size() == 9);
    }
    if (value_->is_array() && (value_->size() == 3 || value_->size() == 4)) {
        Color c((*this)[0].FloatIn(0, 1), (*this)[1].FloatIn(0, 1), (*this)[2].FloatIn(0, 1), 1.0f);
        if (value_->size() == 4) c.a = (*this)[3].FloatIn(0, 1);
        return c;
    }
    Fail("expected a colour like \"#RRGGBB\" or [r, g, b]");
}

float ContentNode::FloatIn(float lo, float hi) const {
    const float v = Float();
    // Written as "not inside" rather than "below or above" so that NaN, which fails every
    // comparison, is refused too.
    if (!(v >= lo && v <= hi)) {
        std::ostringstream os;
        os << "expected a number from " << lo << " to " << hi;
        Fail(os.str());
    }
    return v;
}

int ContentNode::IntIn(int lo, int hi) const {
    const int v = Int();
    if (v < lo || v > hi)
        Fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

void ContentNode::Fail(const std::string& reason) const {
    const std::string p = path();
    throw ContentError(file() + ": " + (p.empty() ? std::string("(top level)") : p) + ": " + reason);
}

ContentFile ContentFile::Load(const std::string& relative) {
    const std::string full = Application::contentPath() + "/" + relative;
    // Read in one piece: streaming it through a stringstream goes a character at a time.
    std::FILE* in = std::fopen(full.c_str(), "rb");
    if (!in) throw ContentError("content/" + relative + ": cannot be read");
    std::string text;
    char buffer[16384];
    bool failed = false;
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, in);
        text.append(buffer, n);
        // A short read means either the end or an error, and ferror tells which; it must be asked
        // before fclose. A file of exactly 16384 bytes takes a second read that returns 0.
        if (n < sizeof buffer) {
            failed = std::ferror(in) != 0;
            break;
        }
    }
    std::fclose(in);
    if (failed) throw ContentError("content/" + relative + ": cannot be read");
    return FromText("content/" + relative, text);
}

ContentFile ContentFile::FromText(const std::string& name, const std::string& text) {
    ContentFile f;
    // The origin belongs to this ContentFile alone, so reads are counted separately even when the
    // document is shared.
    f.origin_->file = name;
    // The last text each name was read with, and its document. Bounded by the number of
    // file names; a failed parse is not kept, so a bad text fails the same way every time.
    struct Parsed {
        std::string text;
        std::shared_ptr<const nlohmann::json> doc;
    };
    static std::mutex lock;
    static std::map<std::string, Parsed, std::less<>> parsed;
    {
        // Held for the look-up only, so parsing one file does not block other threads. Two threads
        // may therefore parse the same text at once, and the later one's document is kept.
        std::lock_guard<std::mutex> hold(lock);
        auto it = parsed.find(name);
        // The full text is compared, so a file edited between two loads is parsed anew.
        if (it != parsed.end() && it->second.text == text) {
            f.doc_ = it->second.doc;
            f.origin_->root = f.doc_.get();
            return f;
        }
    }
    f.doc_ = Parse(name, text);
    f.origin_->root = f.doc_.get();
    std::lock_guard<std::mutex> hold(lock);
    // Reached only when Parse did not throw. Files still using the replaced document keep it alive
    // through their own shared pointer.
    parsed[name] = Parsed{text, f.doc_};
    return f;
}

std::shared_ptr<const nlohmann::json> ContentFile::Parse(const std::string& name, const std::string& text) {
    auto doc = std::make_shared<nlohmann::json>();
    // No content file nests anywhere near this deep; a file that does is damaged or hostile,
    // and code that walks it recursively (a dump, a copy) must never meet it.
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t depthGuard = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                    nlohmann::json&) {
        // Once set, the flag stays set and each later callback returns false, so the parser drops
        // values instead of storing them.
        if (depth >= kMaxDepth) tooDeep = true;  // depth counts from 0 at the top level
        return !tooDeep;
    };
    // The last two arguments make the parser throw on bad syntax and skip comments, so content
    // files may contain comments.
    try {
        *doc = nlohmann::json::parse(text, depthGuard, true, true);
    } catch (const nlohmann::json::exception&) {
        // Depth is tested first: text that is both too deep and broken after that point is
        // reported as too deep.
        if (tooDeep) throw ContentError(name + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
        throw ContentError(name + ": not valid JSON");
    }
    // Dropping values is no error to the parser, so it can finish normally. Without this test a
    // document with pieces missing would be accepted.
    if (tooDeep) throw ContentError(name + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (doc->is_discarded()) throw ContentError(name + ": not valid JSON");
    return doc;
}
