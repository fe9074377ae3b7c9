#pragma once
// A listener for the event bus: a callback plus the identity that unsubscribing matches on.
// Callbacks cannot be compared, so a listener is known by who subscribed (target) and which
// of its handlers it is (key). Make member handlers with EventAction::Of(this, &T::Method):
// the same object and method give equal listeners, as the game's subscribe/unsubscribe
// pairs expect.
#include <cstring>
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

    template <class T>
    static EventAction Of(T* object, void (T::*method)(Args...)) {
        std::string key(sizeof(method), '\0');
        std::memcpy(key.data(), &method, sizeof(method));
        return EventAction(object, std::move(key), [object, method](Args... a) { (object->*method)(a...); });
    }

    bool SameAs(const EventAction& o) const { return target_ == o.target_ && key_ == o.key_; }
    void operator()(Args... a) const {
        if (fn_) fn_(a...);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }

private:
    const void* target_ = nullptr;
    std::string key_;
    Fn fn_;
};

// An event: its listeners in the order they were added. A listener added twice is called
// twice. Invoke walks a copy, so listeners added or removed during a call take effect from
// the next Invoke on.
template <class... Args>
class GameEvent {
public:
    void AddListener(EventAction<Args...> listener) { listeners_.push_back(std::move(listener)); }
    // Removes every registration of the listener.
    void RemoveListener(const EventAction<Args...>& listener) {
        std::erase_if(listeners_, [&](const EventAction<Args...>& l) { return l.SameAs(listener); });
    }
    void Invoke(Args... a) const {
        const std::vector<EventAction<Args...>> snapshot = listeners_;
        for (const auto& l : snapshot) l(a...);
    }
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<EventAction<Args...>> listeners_;
};
