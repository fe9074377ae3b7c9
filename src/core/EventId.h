#pragma once
// An event name resolved once to a small number. The bus keeps its events in a table by
// that number, so raising an event through an EventId hashes, compares and allocates
// nothing: resolve the names a hot path raises once (GameEvents.h), and subscribers resolve
// theirs when they subscribe.
//
// The numbers are process-wide (a name keeps its number across scene loads and engines);
// the table of names only grows, by one entry per distinct name the game uses.
#include <cstdint>
#include <string_view>

class EventId {
public:
    EventId() = default;
    // The name's number, given it now if it has none yet.
    explicit EventId(std::string_view name);
    // The name's number if it has one; an invalid EventId otherwise (no event of that name
    // can have listeners then).
    static EventId Find(std::string_view name);

    bool valid() const { return index_ != kNone; }
    uint32_t index() const { return index_; }
    // The name it was resolved from ("" when invalid).
    std::string_view name() const;

    bool operator==(const EventId&) const = default;

private:
    static constexpr uint32_t kNone = 0xffffffffu;
    uint32_t index_ = kNone;
};
