#pragma once
// The named-event bus. One active EventManager lives in the scene; it is found lazily and
// its subscriptions last one scene load (a reload brings a new bus with no listeners).
// Listeners run synchronously inside TriggerEvent, in the order they subscribed.
#include <map>
#include <string>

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

    static void StartListening(const std::string& eventName, EventListener listener);
    static void StopListening(const std::string& eventName, const EventListener& listener);
    static void TriggerEvent(const std::string& eventName);

    static void StartListeningEventPowerUp(const std::string& eventName, PowerUpListener listener);
    static void StopListeningEventPowerUp(const std::string& eventName, const PowerUpListener& listener);
    static void TriggerEventPowerUp(const std::string& eventName, PowerUpType powerUpType);

    // Listener count under a name (tests and diagnostics).
    size_t ListenerCount(const std::string& eventName) const;

    static inline Handle<EventManager> eventManager;

private:
    void Init();
    std::map<std::string, GameEvent<>> eventDictionary;
    std::map<std::string, PowerUpEvent> powerUpEventDictionary;
};
