#include "core/EventId.h"

#include <deque>
#include <map>
#include <string>

namespace {
struct Names {
    std::map<std::string, uint32_t, std::less<>> byName;
    std::deque<std::string> byIndex;  // a deque: names() handed out stay where they are
};
// Made on first use, so handles made while other files' statics start up find it ready.
Names& Table() {
    static Names names;
    return names;
}
}  // namespace

EventId::EventId(std::string_view name) {
    Names& t = Table();
    auto it = t.byName.find(name);
    if (it == t.byName.end()) {
        it = t.byName.emplace(std::string(name), static_cast<uint32_t>(t.byIndex.size())).first;
        t.byIndex.emplace_back(name);
    }
    index_ = it->second;
}

EventId EventId::Find(std::string_view name) {
    const Names& t = Table();
    auto it = t.byName.find(name);
    EventId id;
    if (it != t.byName.end()) id.index_ = it->second;
    return id;
}

std::string_view EventId::name() const {
    const Names& t = Table();
    return index_ < t.byIndex.size() ? std::string_view(t.byIndex[index_]) : std::string_view();
}
