#pragma once
// A listener for the event bus: a callback plus the identity that unsubscribing matches on.
// Callbacks cannot be compared, so a listener is known by who subscribed (target) and which
// of its handlers it is (key). Make member handlers with EventAction::Of(this, &T::Method):
// the same object and method give equal listeners, as the game's subscribe/unsubscribe
// pairs expect.
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

template <class... Args>
class EventAction {
public:
    using Fn = std::function<void(Args...)>;

    EventAction() = default;
    EventAction(const void* target, std::string key, Fn fn)
        : target_(target), key_(std::move(key)), fn_(std::move(fn)) {}
    // A free function is its own identity.
    EventAction(void (*fn)(Args...)) : target_(reinterpret_cast<const void*>(fn)), fn_(fn) {}

    // A member handler: the object and the method's bytes are the identity, and the call goes
    // through a small trampoline, so making one (the game does at every subscribe and
    // unsubscribe, a mission's completion included) allocates nothing.
    template <class T>
    static EventAction Of(T* object, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= kMethodBytes, "a member function pointer larger than expected");
        EventAction a;
        a.target_ = object;
        std::memcpy(a.method_, &method, sizeof(method));
        a.call_ = [](const EventAction& self, Args... args) {
            void (T::*m)(Args...);
            std::memcpy(&m, self.method_, sizeof(m));
            (static_cast<T*>(const_cast<void*>(self.target_))->*m)(args...);
        };
        return a;
    }

    bool SameAs(const EventAction& o) const {
        return target_ == o.target_ && key_ == o.key_ && (call_ != nullptr) == (o.call_ != nullptr) &&
               std::memcmp(method_, o.method_, kMethodBytes) == 0;
    }
    void operator()(Args... a) const {
        if (call_)
            call_(*this, a...);
        else if (fn_)
            fn_(a...);
    }
    explicit operator bool() const { return call_ != nullptr || static_cast<bool>(fn_); }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    const void* target_ = nullptr;
    std::string key_;  // a named listener's key ("" for member handlers)
    alignas(void*) unsigned char method_[kMethodBytes] = {};
    void (*call_)(const EventAction&, Args...) = nullptr;  // set for member handlers
    Fn fn_;
};

// An event: its listeners in the order they were added. A listener added twice is called
// twice. A trigger calls the listeners registered when it began: listeners added during it
// are first called by the next one, and listeners removed during it are still called by it
// (and by no later one).
//
// A trigger copies nothing (it runs many times a frame in play): the list is a deque, so
// adding keeps every listener in place, and a removal during a trigger only marks the entry
// (the callback running may be the one removed); marked entries go once the outermost
// trigger has ended.
template <class... Args>
class GameEvent {
public:
    void AddListener(EventAction<Args...> listener) { listeners_.push_back({std::move(listener), 0}); }
    // Removes every registration of the listener.
    void RemoveListener(const EventAction<Args...>& listener) {
        if (depth_ == 0) {
            std::erase_if(listeners_, [&](const Entry& e) { return e.action.SameAs(listener); });
            return;
        }
        ++removals_;
        for (Entry& e : listeners_)
            if (e.removedAt == 0 && e.action.SameAs(listener)) e.removedAt = removals_;
    }
    void Invoke(Args... a) const {
        const size_t count = listeners_.size();
        const unsigned seen = removals_;
        ++depth_;
        for (size_t i = 0; i < count; ++i) {
            const Entry& e = listeners_[i];
            if (e.removedAt == 0 || e.removedAt > seen) e.action(a...);
        }
        if (--depth_ == 0 && removals_ != 0) {
            std::erase_if(listeners_, [](const Entry& e) { return e.removedAt != 0; });
            removals_ = 0;
        }
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (const Entry& e : listeners_) n += e.removedAt == 0;
        return n;
    }

private:
    struct Entry {
        EventAction<Args...> action;
        unsigned removedAt = 0;  // 0 while registered, else the removal's number in this trigger
    };
    mutable std::deque<Entry> listeners_;
    mutable unsigned depth_ = 0;     // triggers running (a listener may trigger the event again)
    mutable unsigned removals_ = 0;  // removals since the outermost trigger began
};
