#pragma once
// Trigger contacts. After each fixed step's FixedUpdate the world finds every overlapping
// pair of live colliders whose layers meet (the 32 × 32 layer matrix the scene sets; all
// layers meet until it does) and reports OnTriggerEnter / OnTriggerStay / OnTriggerExit to
// the components of both objects. It leaves movement to its callers: colliders are where
// their transforms put them at the start of the step.
//
// What the game relies on:
//  - Live = the collider is enabled, its object active in hierarchy and not being
//    destroyed. Turning a collider off, deactivating its object or destroying it ends its
//    contacts without an exit; turning it on inside another volume gives an enter.
//    Contacts that end any other way (moving apart, the layer pair no longer meeting)
//    give an exit. Each pair of colliders is its own contact.
//  - Who hears: the enabled components of the collider's object, in their order, and of
//    the nearest ancestor with a Rigidbody (after the child itself).
//  - Order is stable: all exits of a step, then all enters, then all stays, each in the
//    order the colliders were first enabled (older collider first); for one contact the
//    older collider's object hears first.
//  - Each step's contacts are decided before any callback runs. Callbacks may move, add,
//    enable, disable, deactivate or destroy anything: moves and new colliders count from
//    the next step; a collider turned off or deactivated takes part in nothing more in
//    this step (neither side hears of its remaining contacts); an object whose destruction
//    is pending hears nothing more, but stays "the other" for its remaining contacts in
//    this step (an explosion that removes itself on its first hit still hits everything
//    it touches in that step); a dead object is never reached.
//  - Deterministic: the same scene and inputs give the same callbacks in the same order.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/EngineModule.h"
#include "platform/physics/Broadphase.h"
#include "platform/physics/Collider.h"

class GameObject;

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0;
    Vec3 point{0, 0, 0};
};

class PhysicsWorld : public EngineModule {
public:
    static constexpr int kLayerCount = 32;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // The running engine's physics world.
    static PhysicsWorld& Get();

    // --- the layer matrix (symmetric) ---
    void SetLayersMeet(int a, int b, bool meet);
    bool LayersMeet(int a, int b) const;
    void SetAllLayersMeet(bool meet);
    // The layers that meet `layer`, one bit each.
    uint32_t MeetMask(int layer) const;
    static void IgnoreLayerCollision(int a, int b, bool ignore = true) { Get().SetLayersMeet(a, b, !ignore); }

    // One contact pass; the engine runs it after every fixed step's FixedUpdate.
    void Step();
    void AfterFixedUpdate() override { Step(); }
    // The colliders expected from the scene going (built, never registered) no longer come.
    void BeforeSceneLoad() override { expected_ = 0; }

    // --- queries ---
    // The nearest live collider on a layer in `layerMask` that the ray meets within
    // maxDistance (shapes as they are now, not as of the last step). For taps on world
    // objects; it walks every collider, so it is not for per-frame use by the hundred.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e30f,
                 uint32_t layerMask = 0xFFFFFFFFu) const;
    // The two were in contact at the end of the last step.
    bool IsTouching(const Collider& a, const Collider& b) const;
    size_t contactCount() const { return previous_.size(); }
    size_t colliderCount() const { return slots_.size() - freeSlots_.size(); }
    // Broadphase work of the last step (benchmarks).
    size_t lastCandidatePairs() const { return pairs_.size(); }

private:
    friend class Collider;
    enum class EventKind : uint8_t { Enter, Stay, Exit };
    // What the contact bookkeeping reads, small so that it stays in cache.
    struct Slot {
        Collider* collider = nullptr;
        GameObject* object = nullptr;
        uint32_t serial = 0;  // creation order; 0 = free slot
        uint32_t epoch = 0;   // the collider's activation epoch, kept here by the collider
    };
    // When a slot's shape was last placed (its box is kept in the slot's proxy).
    struct Placed {
        uint64_t stamp = 0;  // transform change stamp the shape was placed at
        uint32_t version = 0;
        bool finite = false;
    };
    struct Contact {
        uint64_t key;  // older serial in the high half: sorting gives creation order
        uint32_t slotA, slotB;
        uint32_t epochA, epochB;
    };

    // Where `t` (c's transform) puts collider `c`: its shape and the box around it.
    static void PlaceShape(const Collider& c, const Transform& t, WorldShape& shape, Aabb& box);
    // The same for a collider whose object is turned, scaled or parented (by its matrix).
    static void PlaceTurned(const Collider& c, const Transform& t, WorldShape& shape, Aabb& box);
    template <class T>
    static T* Room(std::vector<T>& v, size_t n);
    int Register(Collider& c);
    void Unregister(int slot);
    // Room for colliders built but not registered yet (pooled objects not yet in play),
    // made at the next step: every per-slot list, the broadphase's, the contact lists.
    void ExpectCollider() { ++expected_; }
    void MakeRoomForExpected();
    void NoteEpoch(int slot, uint32_t epoch) { slots_[static_cast<size_t>(slot)].epoch = epoch; }
    // The collider of a contact's side, if it still takes part.
    Collider* Resolve(uint32_t slot, uint32_t serial, uint32_t epoch) const;
    void SortContacts();
    // Both sides of one event: the older collider's object hears first.
    template <EventKind kind>
    void Deliver(const Contact& c, bool ancestors);

    // Starts loading what delivering `c` will read (its two objects, their component lists,
    // their components) a few events ahead, one hop of the pointer chain per stage.
    void Prefetch(const Contact& c, int stage) const;
    template <EventKind kind>
    void DeliverAll(const std::vector<Contact>& events);

    uint32_t matrix_[kLayerCount];
    std::vector<Slot> slots_;
    std::vector<Placed> placed_;
    std::vector<WorldShape> shapes_;  // per slot, as last placed
    std::vector<int> freeSlots_;
    uint32_t nextSerial_ = 1;

    GridBroadphase broad_;
    std::vector<BroadProxy> proxies_;
    std::vector<BroadPair> pairs_;
    std::vector<Contact> current_, previous_, contactScratch_;
    // This step's events in delivery order: exits, then enters, then stays.
    std::vector<Contact> exits_, enters_, stays_;
    size_t expected_ = 0;     // colliders built and not registered yet
    size_t roomFor_ = 0;      // colliders the lists have room for
    bool stepping_ = false;
    bool badLayerWarned_ = false;
};
