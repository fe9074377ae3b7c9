#include <gtest/gtest.h>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/AllocCounter.h"

namespace {

// Subscribes while enabled, as the game's listeners do.
class Listener : public Component {
public:
    explicit Listener(int* hits) : hits_(hits) {}
    void OnEnable() override {
        EventManager::StartListening("Ping", EventListener::Of(this, &Listener::OnPing));
    }
    void OnDisable() override {
        EventManager::StopListening("Ping", EventListener::Of(this, &Listener::OnPing));
    }
    void OnPing() { ++*hits_; }

private:
    int* hits_;
};

class EventBus : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override { GameObject::Create("EventManager")->AddComponent<EventManager>(); }
};

TEST_F(EventBus, ListenersRunInOrderOncePerRegistration) {
    std::string calls;
    int owner = 0;
    EventListener a(&owner, "a", [&] { calls += "a"; });
    EventListener b(&owner, "b", [&] { calls += "b"; });
    EventManager::StartListening(CONSTANTS::M_SHOOT_TOTAL, a);
    EventManager::StartListening(CONSTANTS::M_SHOOT_TOTAL, b);
    EventManager::StartListening(CONSTANTS::M_SHOOT_TOTAL, a);  // twice: called twice
    EventManager::TriggerEvent("ShootTotal");
    EXPECT_EQ(calls, "aba");

    EventManager::StopListening("ShootTotal", a);
    calls.clear();
    EventManager::TriggerEvent("ShootTotal");
    EXPECT_EQ(calls, "b");

    // Names nobody subscribed to: triggering and unsubscribing do nothing.
    EventManager::TriggerEvent("WaveCleared");
    EventManager::StopListening("WaveCleared", b);
    EXPECT_EQ(calls, "b");
}

TEST_F(EventBus, ChangesDuringATriggerApplyFromTheNextTrigger) {
    int owner = 0, late = 0, first = 0;
    EventListener lateListener(&owner, "late", [&] { ++late; });
    EventListener selfRemoving(&owner, "first", [&] {
        ++first;
        EventManager::StopListening("Ping", EventListener(&owner, "first", nullptr));
        EventManager::StartListening("Ping", lateListener);
    });
    EventManager::StartListening("Ping", selfRemoving);
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 0);
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(EventBus, ATriggerCallsTheListenersItBeganWithAndCopiesNothing) {
    // A listener removed by an earlier one in the same trigger is still called by it (and
    // by no later trigger, a nested one included); a nested trigger sees only what is
    // registered when it begins.
    int owner = 0, a = 0, b = 0, nestedB = 0;
    bool nesting = false;
    EventListener second(&owner, "b", [&] {
        ++b;
        if (nesting) ++nestedB;
    });
    EventListener first(&owner, "a", [&] {
        ++a;
        if (a != 1) return;
        EventManager::StopListening("ReleaseFingerToReleaseSPC", second);
        nesting = true;
        EventManager::TriggerEvent("ReleaseFingerToReleaseSPC");
        nesting = false;
    });
    EventManager::StartListening("ReleaseFingerToReleaseSPC", first);
    EventManager::StartListening("ReleaseFingerToReleaseSPC", second);
    EventManager::TriggerEvent("ReleaseFingerToReleaseSPC");
    EXPECT_EQ(a, 2) << "the outer trigger and the nested one";
    EXPECT_EQ(b, 1) << "removed during the outer trigger: called by it, not by the nested one";
    EXPECT_EQ(nestedB, 0);
    EXPECT_EQ(EventManager::instance()->ListenerCount("ReleaseFingerToReleaseSPC"), 1u);

    // Raising an event, by a name longer than a short string, allocates nothing.
    AllocCounter::Scope scope;
    EventManager::TriggerEvent(CONSTANTS::EVENT_RELEASE_FINGER_TO_RELEASE_SPC);
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_EQ(a, 3);
}

// A name and its handle are one event; the handle found later for the same name is equal,
// and a name nobody ever subscribed to has no handle (raising it reaches nobody).
TEST_F(EventBus, HandlesAndNamesReachTheSameListeners) {
    int owner = 0, byName = 0, byHandle = 0;
    EventManager::StartListening("Ping", EventListener(&owner, "name", [&] { ++byName; }));
    const EventId ping("Ping");
    EXPECT_EQ(EventId::Find("Ping"), ping);
    EXPECT_EQ(ping.name(), "Ping");
    EventManager::StartListening(ping, EventListener(&owner, "handle", [&] { ++byHandle; }));
    EventManager::TriggerEvent(ping);
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(byName, 2);
    EXPECT_EQ(byHandle, 2);
    EventManager::StopListening(ping, EventListener(&owner, "name", nullptr));
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(byName, 2);
    EXPECT_EQ(byHandle, 3);
    EXPECT_EQ(EventManager::instance()->ListenerCount("Ping"), 1u);

    EXPECT_FALSE(EventId::Find("NeverSubscribedAnywhere").valid());
    EventManager::TriggerEvent("NeverSubscribedAnywhere");
    EventManager::TriggerEvent(EventId());  // an empty handle does nothing either
    EXPECT_FALSE(EventId::Find("NeverSubscribedAnywhere").valid()) << "raising a name does not register it";
}

// Play subscribes and unsubscribes member handlers (a mission stops listening on the kill
// that completes it) and raises events through handles: none of it allocates. A listener
// that subscribes to an event the bus has never seen while another event runs (the bus's
// table grows) leaves the running one whole.
TEST_F(EventBus, MemberHandlersAndHandlesAllocateNothingAndTheTableGrowsSafely) {
    int hits = 0;
    GameObject* object = GameObject::Create("listener");
    Listener* listener = object->AddComponent<Listener>(&hits);  // subscribes to "Ping"
    const EventId ping("Ping");
    const EventListener member = EventListener::Of(listener, &Listener::OnPing);
    EXPECT_TRUE(member.SameAs(EventListener::Of(listener, &Listener::OnPing)));
    EXPECT_FALSE(member.SameAs(EventListener(listener, "", [] {})));
    EventManager::TriggerEvent(ping);
    EXPECT_EQ(hits, 1);

    AllocCounter::Scope scope;
    EventManager::TriggerEvent(GameEvents::ShootTotal);  // nobody listens
    EventManager::TriggerEvent(ping);
    EventManager::StopListening(ping, EventListener::Of(listener, &Listener::OnPing));
    EventManager::TriggerEvent(ping);
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_EQ(hits, 2);

    int owner = 0, after = 0, fresh = 0;
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i) names.push_back("Fresh" + std::to_string(i));
    EventManager::StartListening(ping, EventListener(&owner, "grow", [&] {
        for (const std::string& n : names)
            EventManager::StartListening(n, EventListener(&owner, "f", [&] { ++fresh; }));
    }));
    EventManager::StartListening(ping, EventListener(&owner, "after", [&] { ++after; }));
    EventManager::TriggerEvent(ping);
    EXPECT_EQ(after, 1) << "the event that was running kept its listeners";
    EventManager::TriggerEvent(names.back());
    EXPECT_EQ(fresh, 1);
}

TEST_F(EventBus, PowerUpChannelPassesTheType) {
    std::vector<PowerUpType> got;
    int owner = 0;
    PowerUpListener l(&owner, "l", [&](PowerUpType t) { got.push_back(t); });
    EventManager::StartListeningEventPowerUp(CONSTANTS::M_COLLECT_POWER_UP, l);
    EventManager::TriggerEventPowerUp("CollectPowerUp", PowerUpType::Magnet);
    EventManager::TriggerEventPowerUp("CollectPowerUp", PowerUpType::TwinBee);
    EventManager::TriggerEvent("CollectPowerUp");  // the plain channel is separate
    EventManager::StopListeningEventPowerUp("CollectPowerUp", l);
    EventManager::TriggerEventPowerUp("CollectPowerUp", PowerUpType::Heal);
    EXPECT_EQ(got, (std::vector<PowerUpType>{PowerUpType::Magnet, PowerUpType::TwinBee}));
}

TEST(EventBusScene, AReloadLeavesTheNewBusWithNoListeners) {
    int hits = 0;
    bool subscribe = true;
    Engine engine;
    engine.SetSceneBuilder([&](Scene& s) {
        s.CreateObject("EventManager")->AddComponent<EventManager>();
        if (subscribe) s.CreateObject("listener")->AddComponent<Listener>(&hits);
    });
    engine.LoadScene();
    EventManager* first = EventManager::instance();
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(hits, 1);

    subscribe = false;  // the new run's listener has not subscribed yet
    engine.scene().RequestLoad();
    engine.Frame(1.0f / 60);
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(hits, 1);
    EXPECT_NE(EventManager::instance(), nullptr);
    EXPECT_EQ(EventManager::instance()->ListenerCount("Ping"), 0u);
    (void)first;
}

TEST(EventBusScene, MissingBusIsLoggedAndTeardownUnsubscribesQuietly) {
    Engine engine;
    int hits = 0;
    {
        LogCapture log;
        EventManager::TriggerEvent("Ping");  // no bus in the scene: logged, nothing else
        EXPECT_TRUE(log.Contains("There needs to be one active EventManager"));
    }
    GameObject* bus = GameObject::Create("EventManager");
    bus->AddComponent<EventManager>();
    GameObject* listener = GameObject::Create("listener");
    listener->AddComponent<Listener>(&hits);
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(hits, 1);

    // The bus goes first; the listener's unsubscribe must not search the scene for another.
    Destroy(bus);
    engine.Frame(1.0f / 60);
    LogCapture log;
    listener->SetActive(false);
    EXPECT_FALSE(log.Contains("EventManager"));
}

}  // namespace
