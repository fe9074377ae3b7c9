#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {
bool Finite(const Aabb& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
           std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
}
bool ValidLayer(int l) {
    return l >= 0 && l < PhysicsWorld::kLayerCount;
}

}  // namespace

// --- PhysicsWorld ---

// `v` made `n` long (its old contents kept) and its data, for writing in place. It grows
// with room to spare and never shrinks, so a warm step does not allocate.
template <class T>
T* PhysicsWorld::Room(std::vector<T>& v, size_t n) {
    if (n > v.capacity()) v.reserve(n + n / 2 + 16);
    v.resize(n);
    return v.data();
}

// Where `t` puts collider `c` (t is its transform): its shape and the box around it. Most
// colliders ride on root objects that are only ever moved; those take the short way here,
// with the numbers Collider::Place would give, and their box straight from the shape.
[[gnu::always_inline]] inline void PhysicsWorld::PlaceShape(const Collider& c, const Transform& t, WorldShape& shape, Aabb& box) {
    const Quat q = t.localRotation();
    const Vec3 s = t.localScale();
    const bool moveOnly = !t.parent() && q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0 && s.x == 1 &&
                          s.y == 1 && s.z == 1;
    if (moveOnly) {
        const Vec3 at = t.localPosition() + c.center();
        switch (c.shapeType()) {
            case ShapeType::Sphere: {
                const float r = std::fabs(static_cast<const SphereCollider&>(c).radius());
                shape.type = ShapeType::Sphere;
                shape.center = shape.p0 = shape.p1 = at;
                shape.radius = r;
                box = {at - Vec3(r), at + Vec3(r)};
                return;
            }
            case ShapeType::Box: {
                const Vec3 half = 0.5f * glm::abs(static_cast<const BoxCollider&>(c).size());
                if (!std::isfinite(half.x) || !std::isfinite(half.y) || !std::isfinite(half.z)) break;
                // Field by field: a whole WorldShape built and copied costs several times this.
                shape.type = ShapeType::Box;
                shape.center = at;
                shape.half = half;
                shape.axis[0] = Vec3(1, 0, 0);
                shape.axis[1] = Vec3(0, 1, 0);
                shape.axis[2] = Vec3(0, 0, 1);
                shape.aligned = true;
                box = {at - half, at + half};
                return;
            }
            case ShapeType::Capsule: {
                const auto& cap = static_cast<const CapsuleCollider&>(c);
                const int axis = Mathf::Clamp(static_cast<int>(cap.direction()), 0, 2);
                const float r = std::fabs(cap.radius());
                const float halfCore = std::max(0.0f, 0.5f * std::fabs(cap.height()) - r);
                Vec3 dir(0);
                dir[axis] = 1;
                shape.type = ShapeType::Capsule;
                shape.p0 = at - dir * halfCore;
                shape.p1 = at + dir * halfCore;
                shape.center = 0.5f * (shape.p0 + shape.p1);
                shape.radius = r;
                box = {glm::min(shape.p0, shape.p1) - Vec3(r), glm::max(shape.p0, shape.p1) + Vec3(r)};
                return;
            }
        }
    }
    PlaceTurned(c, t, shape, box);
}

// Kept out of line so that the short way above stays small enough to inline.
[[gnu::noinline]] void PhysicsWorld::PlaceTurned(const Collider& c, const Transform& t, WorldShape& shape, Aabb& box) {
    shape = c.Place(t);
    box = shape.Bounds();
}

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineModule(engine) {
    SetAllLayersMeet(true);
}

PhysicsWorld::~PhysicsWorld() {
    for (Slot& s : slots_)
        if (s.collider) {
            s.collider->world_ = nullptr;
            s.collider->slot_ = -1;
        }
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Current().Module<PhysicsWorld>();
}

void PhysicsWorld::SetLayersMeet(int a, int b, bool meet) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Debug::LogWarning("Physics: layer pair " + std::to_string(a) + "," + std::to_string(b) +
                          " out of range");
        return;
    }
    if (meet) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::LayersMeet(int a, int b) const {
    return ValidLayer(a) && ValidLayer(b) && (matrix_[a] & (1u << b)) != 0;
}

void PhysicsWorld::SetAllLayersMeet(bool meet) {
    for (auto& row : matrix_) row = meet ? 0xFFFFFFFFu : 0u;
}

uint32_t PhysicsWorld::MeetMask(int layer) const {
    return ValidLayer(layer) ? matrix_[layer] : 0u;
}

int PhysicsWorld::Register(Collider& c) {
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(slots_.size());
        slots_.emplace_back();
        placed_.emplace_back();
        shapes_.emplace_back();
    }
    if (c.expected_) {
        c.expected_ = false;
        if (expected_ > 0) --expected_;
    }
    Slot& s = slots_[static_cast<size_t>(slot)];
    s = Slot{};
    placed_[static_cast<size_t>(slot)] = Placed{};
    s.collider = &c;
    s.object = &c.gameObject();
    s.serial = nextSerial_++;
    c.world_ = this;
    return slot;
}

void PhysicsWorld::Unregister(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return;
    slots_[static_cast<size_t>(slot)] = Slot{};
    if (static_cast<size_t>(slot) < proxies_.size()) proxies_[static_cast<size_t>(slot)].live = false;
    freeSlots_.push_back(slot);
}

void PhysicsWorld::MakeRoomForExpected() {
    const size_t n = colliderCount() + expected_;
    if (n <= roomFor_) return;
    roomFor_ = n + n / 4;
    const size_t slots = roomFor_;
    slots_.reserve(slots);
    placed_.reserve(slots);
    shapes_.reserve(slots);
    freeSlots_.reserve(slots);
    proxies_.reserve(slots);
    broad_.Reserve(slots);
    // Most colliders touch one or two others at a time (a bullet its target, a coin the
    // tank): twice as many contacts as colliders, four times as many candidate pairs.
    pairs_.reserve(4 * slots);
    for (auto* list : {&current_, &previous_, &contactScratch_, &exits_, &enters_, &stays_}) list->reserve(2 * slots);
}

void PhysicsWorld::Step() {
    if (stepping_) return;  // a callback cannot start another pass
    stepping_ = true;
    if (expected_ > 0) MakeRoomForExpected();

    // 1. Place every live collider and fill its broadphase proxy. Colliders, objects and
    // transforms are all over the heap: the next ones are asked for ahead of use.
    const size_t n = slots_.size();
    proxies_.resize(n);
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const Slot& next = slots_[i + kAhead];
            if (next.collider) {
                __builtin_prefetch(next.collider);
                __builtin_prefetch(reinterpret_cast<const char*>(next.collider) + 64);
                __builtin_prefetch(reinterpret_cast<const char*>(next.object) + 64);
                __builtin_prefetch(&next.object->transform());
                __builtin_prefetch(reinterpret_cast<const char*>(&next.object->transform()) + 64);
            }
        }
        const Slot& s = slots_[i];
        BroadProxy& p = proxies_[i];
        p.live = false;
        Collider* c = s.collider;
        if (!c || !c->isActiveAndEnabled() || c->IsDestroyPending()) continue;
        const int layer = s.object->layer();
        if (!ValidLayer(layer)) {
            if (!badLayerWarned_)
                Debug::LogWarning("Physics: object '" + s.object->name() + "' has layer " +
                                  std::to_string(layer) + ", outside 0-31; its colliders meet nothing");
            badLayerWarned_ = true;
            continue;
        }
        Placed& at = placed_[i];
        const Transform& t = s.object->transform();
        if (t.changeStamp() != at.stamp || c->shapeVersion() != at.version) {
            PlaceShape(*c, t, shapes_[i], p.box);
            at.finite = Finite(p.box);
            at.stamp = t.changeStamp();
            at.version = c->shapeVersion();
        }
        if (!at.finite) continue;  // a NaN position must not poison the grid
        p.layerBit = 1u << layer;
        p.meetMask = matrix_[layer];
        p.live = true;
    }

    // 2. Candidate pairs, then the exact test.
    broad_.FindPairs(proxies_, pairs_);
    const size_t pairCount = pairs_.size();
    Contact* found = Room(current_, pairCount);
    size_t foundCount = 0;
    for (size_t k = 0; k < pairCount; ++k) {
        if (k + 8 < pairCount) {  // the pairs come in no order: their shapes are asked for early
            const WorldShape* ahead[2] = {&shapes_[pairs_[k + 8].a], &shapes_[pairs_[k + 8].b]};
            for (const WorldShape* w : ahead) {
                __builtin_prefetch(w);
                __builtin_prefetch(reinterpret_cast<const char*>(w) + 64);
            }
        }
        const BroadPair& bp = pairs_[k];
        const Slot& a = slots_[bp.a];
        const Slot& b = slots_[bp.b];
        if (a.object == b.object) continue;  // an object does not touch itself
        if (!ShapesOverlap(shapes_[bp.a], shapes_[bp.b])) continue;
        const bool aFirst = a.serial < b.serial;
        const Slot& older = aFirst ? a : b;
        const Slot& newer = aFirst ? b : a;
        Contact c;
        c.key = (static_cast<uint64_t>(older.serial) << 32) | newer.serial;
        c.slotA = aFirst ? bp.a : bp.b;
        c.slotB = aFirst ? bp.b : bp.a;
        c.epochA = older.epoch;
        c.epochB = newer.epoch;
        found[foundCount++] = c;
    }
    current_.resize(foundCount);
    SortContacts();

    // 3. Compare with the last step's contacts. Both lists are in key order; which of the
    // three a contact becomes is as good as random, so the merge decides it without
    // branches: every contact is written to its candidate lists and the counts keep it or
    // not (a branch per contact would be mispredicted about every other time).
    const size_t np = previous_.size(), nc = current_.size();
    Contact* exits = Room(exits_, np);
    Contact* enters = Room(enters_, nc);
    Contact* stays = Room(stays_, nc);
    const Contact* prev = previous_.data();
    const Contact* cur = current_.data();
    size_t i = 0, j = 0, exitCount = 0, enterCount = 0, stayCount = 0;
    while (i < np && j < nc) {
        const Contact& old = prev[i];
        const Contact& now = cur[j];
        const bool ended = old.key < now.key, began = now.key < old.key;
        const bool both = !ended & !began;
        // The same pair again: a stay if neither side was switched off and on meanwhile.
        const bool same = both & (old.epochA == now.epochA) & (old.epochB == now.epochB);
        exits[exitCount] = old;
        exitCount += ended;
        enters[enterCount] = now;
        enterCount += began | (both & !same);
        stays[stayCount] = now;
        stayCount += same;
        i += !began;
        j += !ended;
    }
    for (; i < np; ++i) exits[exitCount++] = prev[i];
    for (; j < nc; ++j) enters[enterCount++] = cur[j];
    // Gone apart while both still take part: an exit. Anything else ended silently.
    auto stillLive = [&](uint32_t slot, uint32_t serial, uint32_t epoch) {
        const Slot& s = slots_[slot];
        return s.serial == serial && proxies_[slot].live && s.epoch == epoch;
    };
    size_t kept = 0;
    for (size_t k = 0; k < exitCount; ++k) {
        const Contact& old = exits[k];
        if (stillLive(old.slotA, static_cast<uint32_t>(old.key >> 32), old.epochA) &&
            stillLive(old.slotB, static_cast<uint32_t>(old.key), old.epochB))
            exits[kept++] = old;
    }
    exits_.resize(kept);
    enters_.resize(enterCount);
    stays_.resize(stayCount);
    previous_.swap(current_);

    // 4. Callbacks. The event lists are ours alone (a callback cannot start another
    // pass); callbacks may grow the slot list.
    DeliverAll<EventKind::Exit>(exits_);
    DeliverAll<EventKind::Enter>(enters_);
    DeliverAll<EventKind::Stay>(stays_);
    stepping_ = false;
}

void PhysicsWorld::Prefetch(const Contact& c, int stage) const {
    // Only what the slots say now: a callback may have unregistered a collider meanwhile.
    for (const uint32_t slot : {c.slotA, c.slotB}) {
        const Slot& s = slots_[slot];
        const GameObject* go = s.object;
        if (!go) continue;
        const auto& components = go->components();
        if (stage == 0) {
            __builtin_prefetch(reinterpret_cast<const char*>(go) + 64);
            __builtin_prefetch(&components);
        } else if (stage == 1) {
            __builtin_prefetch(components.data());
        } else {
            // Not the collider itself: delivery skips it by its address alone.
            for (const auto& comp : components)
                if (comp.get() != s.collider) __builtin_prefetch(comp.get());
        }
    }
}

template <PhysicsWorld::EventKind kind>
void PhysicsWorld::DeliverAll(const std::vector<Contact>& events) {
    // Callbacks cannot start another pass, so the list stays as it is while we walk it.
    const size_t count = events.size();
    // Only the vehicle page has rigid bodies: without any, no ancestor walk at all.
    const bool ancestors = Rigidbody::liveCount() != 0;
    for (size_t k = 0; k < count; ++k) {
        if (k + 12 < count) Prefetch(events[k + 12], 0);
        if (k + 8 < count) Prefetch(events[k + 8], 1);
        if (k + 4 < count) Prefetch(events[k + 4], 2);
        Deliver<kind>(events[k], ancestors);
    }
}

// By key, older serial first. A stable radix sort over only the bits the serials use
// (two or three passes a half in practice), since a busy step has a few thousand contacts.
void PhysicsWorld::SortContacts() {
    const size_t n = current_.size();
    if (n < 64) {
        // Insertion sort: stable like the radix passes, so equal keys (were the broadphase
        // ever to report a pair twice) keep one order on every platform; no allocation.
        for (size_t i = 1; i < n; ++i) {
            const Contact c = current_[i];
            size_t j = i;
            for (; j > 0 && current_[j - 1].key > c.key; --j) current_[j] = current_[j - 1];
            current_[j] = c;
        }
        return;
    }
    const int bits = 32 - __builtin_clz(nextSerial_ | 1u);
    const int passesPerHalf = (bits + 10) / 11;
    Room(contactScratch_, n);
    Contact* src = current_.data();
    Contact* dst = contactScratch_.data();
    for (int half = 0; half < 2; ++half) {
        for (int pass = 0; pass < passesPerHalf; ++pass) {
            const int shift = 32 * half + 11 * pass;
            uint32_t count[2049] = {};
            for (size_t i = 0; i < n; ++i) ++count[((src[i].key >> shift) & 2047u) + 1];
            for (int b = 0; b < 2048; ++b) count[b + 1] += count[b];
            for (size_t i = 0; i < n; ++i) dst[count[(src[i].key >> shift) & 2047u]++] = src[i];
            std::swap(src, dst);
        }
    }
    if (src != current_.data()) current_.swap(contactScratch_);
}

inline Collider* PhysicsWorld::Resolve(uint32_t slot, uint32_t serial, uint32_t epoch) const {
    // A registered collider is alive (it leaves its slot when destroyed), and one whose
    // epoch is unchanged is still enabled on an active object: every change of that goes
    // through its OnEnable or OnDisable, which move the epoch on.
    const Slot& s = slots_[slot];
    return s.serial == serial && s.epoch == epoch ? s.collider : nullptr;
}

template <PhysicsWorld::EventKind kind>
void PhysicsWorld::Deliver(const Contact& c, bool ancestors) {
    const uint32_t serialA = static_cast<uint32_t>(c.key >> 32), serialB = static_cast<uint32_t>(c.key);
    Collider* a = Resolve(c.slotA, serialA, c.epochA);
    Collider* b = a ? Resolve(c.slotB, serialB, c.epochB) : nullptr;
    if (!b) return;
    // Any callback may end the contact: both sides are looked up again before the next one.
    bool fresh = true;
    auto stillOn = [&] {
        if (fresh) return true;
        fresh = true;
        a = Resolve(c.slotA, serialA, c.epochA);
        b = a ? Resolve(c.slotB, serialB, c.epochB) : nullptr;
        return b != nullptr;
    };
    // The components of `receiver`, in their order (a callback may add some); false once
    // the contact has ended.
    auto sendTo = [&](GameObject& receiver, bool sideA) {
        if (receiver.IsDestroyPending()) return true;
        const auto& components = receiver.components();
        for (size_t n = 0; n < components.size(); ++n) {
            Component* comp = components[n].get();
            if (comp == (sideA ? a : b) || !comp->isActiveAndEnabled() || comp->IsDestroyPending()) continue;
            if (!stillOn()) return false;
            fresh = false;
            Collider& other = sideA ? *b : *a;
            if constexpr (kind == EventKind::Enter) comp->OnTriggerEnter(other);
            else if constexpr (kind == EventKind::Stay) comp->OnTriggerStay(other);
            else comp->OnTriggerExit(other);
        }
        return true;
    };
    // One side: its own object (the slot's: a collider never changes objects), then the
    // nearest ancestor with a Rigidbody.
    auto side = [&](bool sideA) {
        if (!stillOn()) return false;
        GameObject& own = *slots_[sideA ? c.slotA : c.slotB].object;
        if (!sendTo(own, sideA)) return false;
        if (!ancestors || own.GetComponent<Rigidbody>()) return true;
        for (Transform* t = own.transform().parent(); t; t = t->parent())
            if (t->gameObject().GetComponent<Rigidbody>()) return sendTo(t->gameObject(), sideA);
        return true;
    };
    if (side(true)) side(false);
}

bool PhysicsWorld::IsTouching(const Collider& a, const Collider& b) const {
    if (a.world_ != this || b.world_ != this) return false;
    if (!a.isActiveAndEnabled() || !b.isActiveAndEnabled()) return false;
    uint32_t sa = slots_[static_cast<size_t>(a.slot_)].serial,
             sb = slots_[static_cast<size_t>(b.slot_)].serial;
    if (sa > sb) std::swap(sa, sb);
    const uint64_t key = (static_cast<uint64_t>(sa) << 32) | sb;
    auto it = std::lower_bound(previous_.begin(), previous_.end(), key,
                               [](const Contact& x, uint64_t k) { return x.key < k; });
    if (it == previous_.end() || it->key != key) return false;
    // A contact cut short by a deactivation inside this step's callbacks no longer counts.
    const Collider* older = slots_[it->slotA].collider;
    const Collider* newer = slots_[it->slotB].collider;
    return older->activationEpoch() == it->epochA && newer->activationEpoch() == it->epochB;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask) const {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance >= 0)) return false;
    const Vec3 dir = direction / len;
    bool found = false;
    // Slots in creation order break ties: the older collider wins at equal distance.
    uint32_t bestSerial = 0;
    for (const Slot& s : slots_) {
        Collider* c = s.collider;
        if (!c || !c->isActiveAndEnabled() || c->IsDestroyPending()) continue;
        const int layer = s.object->layer();
        if (!ValidLayer(layer) || !(layerMask & (1u << layer))) continue;
        float t;
        if (!RaycastShape(c->worldShape(), origin, dir, maxDistance, t)) continue;
        if (found && (t > hit.distance || (t == hit.distance && s.serial > bestSerial))) continue;
        found = true;
        bestSerial = s.serial;
        hit.collider = c;
        hit.distance = t;
        hit.point = origin + dir * t;
    }
    return found;
}
