#pragma once
// The named-event bus. One active EventManager lives in the scene; it is found lazily and
// its subscriptions last one scene load (a reload brings a new bus with no listeners).
// Listeners run synchronously inside TriggerEvent, in the order they subscribed.
//
// Events are kept in a table by EventId (a name resolved once to a number): raising an
// event through an EventId (the hot paths use the handles of GameEvents.h) is an index into
// that table, with no hashing, no string compare and no allocation. The by-name calls
// resolve the name first (a look-up; fine for menus and subscriptions).
#include <deque>
#include <string_view>

#include "core/EventAction.h"
#include "core/EventId.h"
#include "platform/Component.h"
#include "player/PowerUpType.h"

using EventListener = EventAction<>;
using PowerUpListener = EventAction<PowerUpType>;
// The typed channel's event: listeners take the collected PowerUpType.
using PowerUpEvent = GameEvent<PowerUpType>;

class EventManager : public Component {
public:
    // The bus of the running scene, or null (logged) when the scene has none active.
    static EventManager* instance();

    static void StartListening(EventId event, EventListener listener);
    static void StopListening(EventId event, const EventListener& listener);
    static void TriggerEvent(EventId event);
    static void StartListening(std::string_view eventName, EventListener listener);
    static void StopListening(std::string_view eventName, const EventListener& listener);
    static void TriggerEvent(std::string_view eventName);

    static void StartListeningEventPowerUp(EventId event, PowerUpListener listener);
    static void StopListeningEventPowerUp(EventId event, const PowerUpListener& listener);
    static void TriggerEventPowerUp(EventId event, PowerUpType powerUpType);
    static void StartListeningEventPowerUp(std::string_view eventName, PowerUpListener listener);
    static void StopListeningEventPowerUp(std::string_view eventName, const PowerUpListener& listener);
    static void TriggerEventPowerUp(std::string_view eventName, PowerUpType powerUpType);

    // Listener count under a name, both channels (tests and diagnostics).
    size_t ListenerCount(std::string_view eventName) const;

    static inline Handle<EventManager> eventManager;

private:
    void Init();
    // The event under `event` in `table`, made (with the ones before it) when missing. A
    // deque: adding an event while another one's listeners run leaves that one in place.
    template <class Event>
    static Event& Slot(std::deque<Event>& table, EventId event) {
        if (event.index() >= table.size()) table.resize(event.index() + 1);
        return table[event.index()];
    }
    std::deque<GameEvent<>> eventDictionary;
    std::deque<PowerUpEvent> powerUpEventDictionary;
};
