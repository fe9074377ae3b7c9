#pragma once
// The named-event bus. One active EventManager lives in the scene; it is found lazily and
// its subscriptions last one scene load (a reload brings a new bus with no listeners).
// Listeners run synchronously inside TriggerEvent, in the order they subscribed. Names are
// taken as views and looked up without building a string, so raising an event in play
// allocates nothing.
#include <map>
#include <string>
#include <string_view>

#include "core/EventAction.h"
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

    static void StartListening(std::string_view eventName, EventListener listener);
    static void StopListening(std::string_view eventName, const EventListener& listener);
    static void TriggerEvent(std::string_view eventName);

    static void StartListeningEventPowerUp(std::string_view eventName, PowerUpListener listener);
    static void StopListeningEventPowerUp(std::string_view eventName, const PowerUpListener& listener);
    static void TriggerEventPowerUp(std::string_view eventName, PowerUpType powerUpType);

    // Listener count under a name (tests and diagnostics).
    size_t ListenerCount(std::string_view eventName) const;

    static inline Handle<EventManager> eventManager;

private:
    void Init();
    std::map<std::string, GameEvent<>, std::less<>> eventDictionary;
    std::map<std::string, PowerUpEvent, std::less<>> powerUpEventDictionary;
};
