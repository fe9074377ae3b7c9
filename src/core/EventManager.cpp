#include "core/EventManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

EventManager* EventManager::instance() {
    if (EventManager* live = eventManager.Get()) return live;
    Engine* engine = Engine::CurrentOrNull();
    EventManager* found = engine ? engine->scene().FindObjectOfType<EventManager>() : nullptr;
    if (!found) {
        Debug::LogError("There needs to be one active EventManager script on a GameObject in your scene.");
        eventManager.Reset();
        return nullptr;
    }
    eventManager = found;
    found->Init();
    return found;
}

void EventManager::Init() {
    // The dictionaries are members and exist with the bus; nothing to create here.
}

// A missing bus is logged by instance(); the operations then do nothing rather than crash.
void EventManager::StartListening(std::string_view eventName, EventListener listener) {
    if (EventManager* bus = instance())
        bus->eventDictionary[std::string(eventName)].AddListener(std::move(listener));
}

void EventManager::StopListening(std::string_view eventName, const EventListener& listener) {
    // During teardown the bus may already be gone: never search the scene for it then.
    EventManager* bus = eventManager.Get();
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventName);
    if (it != bus->eventDictionary.end()) it->second.RemoveListener(listener);
}

void EventManager::TriggerEvent(std::string_view eventName) {
    EventManager* bus = instance();
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventName);
    if (it == bus->eventDictionary.end()) return;
    it->second.Invoke();  // walks a copy of the listeners
}

void EventManager::StartListeningEventPowerUp(std::string_view eventName, PowerUpListener listener) {
    if (EventManager* bus = instance())
        bus->powerUpEventDictionary[std::string(eventName)].AddListener(std::move(listener));
}

void EventManager::StopListeningEventPowerUp(std::string_view eventName, const PowerUpListener& listener) {
    EventManager* bus = eventManager.Get();
    if (!bus) return;
    auto it = bus->powerUpEventDictionary.find(eventName);
    if (it != bus->powerUpEventDictionary.end()) it->second.RemoveListener(listener);
}

void EventManager::TriggerEventPowerUp(std::string_view eventName, PowerUpType powerUpType) {
    EventManager* bus = instance();
    if (!bus) return;
    auto it = bus->powerUpEventDictionary.find(eventName);
    if (it == bus->powerUpEventDictionary.end()) return;
    it->second.Invoke(powerUpType);
}

size_t EventManager::ListenerCount(std::string_view eventName) const {
    auto it = eventDictionary.find(eventName);
    size_t n = it == eventDictionary.end() ? 0 : it->second.listenerCount();
    auto pit = powerUpEventDictionary.find(eventName);
    if (pit != powerUpEventDictionary.end()) n += pit->second.listenerCount();
    return n;
}
