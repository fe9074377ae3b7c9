/*
 * Carries events between game objects over two separate tables, one for plain events and one whose
 * listeners receive a PowerUpType. Subscribing and triggering reach the bus through instance(),
 * which searches the scene when its cached handle is empty, while unsubscribing uses the cached
 * handle alone. By-name calls turn the name into an EventId and hand over to the by-id overload.
 * Tables grow on subscription, so triggering or removing an id past the end finds no listener and
 * returns.
 */
#include "core/EventManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

EventManager* EventManager::instance() {
    if (EventManager* live = eventManager.Get()) return live;
    Engine* engine = Engine::CurrentOrNull();
    // A failed search is not remembered: later calls search and log again until a bus appears in
    // the scene.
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
    // The tables are members and exist with the bus; nothing to create here.
}

// A missing bus is logged by instance(); the operations then do nothing rather than crash.
void EventManager::StartListening(EventId event, EventListener listener) {
    if (!event.valid()) return;
    // Slot grows the table up to this id. With 3 entries and index 7 it resizes to 8, leaving the
    // ones between without listeners.
    if (EventManager* bus = instance()) Slot(bus->eventDictionary, event).AddListener(std::move(listener));
}

void EventManager::StopListening(EventId event, const EventListener& listener) {
    // During teardown the bus may already be gone: never search the scene for it then.
    EventManager* bus = eventManager.Get();
    if (!bus || !event.valid() || event.index() >= bus->eventDictionary.size()) return;
    bus->eventDictionary[event.index()].RemoveListener(listener);
}

void EventManager::TriggerEvent(EventId event) {
    EventManager* bus = instance();
    if (!bus || !event.valid() || event.index() >= bus->eventDictionary.size()) return;
    bus->eventDictionary[event.index()].Invoke();  // walks the listeners in place
}

void EventManager::StartListening(std::string_view eventName, EventListener listener) {
    // Constructing the EventId gives a new name its number, because a listener needs a slot to sit
    // in. Removing and triggering use Find instead.
    StartListening(EventId(eventName), std::move(listener));
}

void EventManager::StopListening(std::string_view eventName, const EventListener& listener) {
    StopListening(EventId::Find(eventName), listener);
}

void EventManager::TriggerEvent(std::string_view eventName) {
    // Looked up without giving the name a number: a name nobody subscribed to reaches nobody.
    if (EventManager* bus = instance(); !bus) return;
    TriggerEvent(EventId::Find(eventName));
}

void EventManager::StartListeningEventPowerUp(EventId event, PowerUpListener listener) {
    if (!event.valid()) return;
    // The same id indexes both tables independently, so a listener added here is not reached by
    // TriggerEvent.
    if (EventManager* bus = instance())
        Slot(bus->powerUpEventDictionary, event).AddListener(std::move(listener));
}

void EventManager::StopListeningEventPowerUp(EventId event, const PowerUpListener& listener) {
    EventManager* bus = eventManager.Get();
    if (!bus || !event.valid() || event.index() >= bus->powerUpEventDictionary.size()) return;
    bus->powerUpEventDictionary[event.index()].RemoveListener(listener);
}

void EventManager::TriggerEventPowerUp(EventId event, PowerUpType powerUpType) {
    EventManager* bus = instance();
    if (!bus || !event.valid() || event.index() >= bus->powerUpEventDictionary.size()) return;
    bus->powerUpEventDictionary[event.index()].Invoke(powerUpType);
}

void EventManager::StartListeningEventPowerUp(std::string_view eventName, PowerUpListener listener) {
    StartListeningEventPowerUp(EventId(eventName), std::move(listener));
}

void EventManager::StopListeningEventPowerUp(std::string_view eventName, const PowerUpListener& listener) {
    StopListeningEventPowerUp(EventId::Find(eventName), listener);
}

void EventManager::TriggerEventPowerUp(std::string_view eventName, PowerUpType powerUpType) {
    // Returning here keeps a missing bus to one log entry; the by-id overload would search and log
    // a second time.
    if (EventManager* bus = instance(); !bus) return;
    TriggerEventPowerUp(EventId::Find(eventName), powerUpType);
}

size_t EventManager::ListenerCount(std::string_view eventName) const {
    const EventId id = EventId::Find(eventName);
    if (!id.valid()) return 0;
    size_t n = 0;
    // The tables grow separately, so the id is checked against each size. Two plain listeners and
    // one power-up listener give 3.
    if (id.index() < eventDictionary.size()) n += eventDictionary[id.index()].listenerCount();
    if (id.index() < powerUpEventDictionary.size()) n += powerUpEventDictionary[id.index()].listenerCount();
    return n;
}
