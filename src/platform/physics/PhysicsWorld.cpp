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
    }
    Slot& s = slots_[static_cast<size_t>(slot)];
    s = Slot{};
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

void PhysicsWorld::Step() {
    if (stepping_) return;  // a callback cannot start another pass
    stepping_ = true;

    // 1. Place every live collider and fill its broadphase proxy.
    proxies_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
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
        const Transform& t = s.object->transform();
        if (t.changeStamp() != s.stamp || c->shapeVersion() != s.version) {
            s.shape = c->Place(t);
            s.box = s.shape.Bounds();
            s.finite = Finite(s.box);
            s.stamp = t.changeStamp();
            s.version = c->shapeVersion();
        }
        if (!s.finite) continue;  // a NaN position must not poison the sort
        p.box = s.box;
        p.layerBit = 1u << layer;
        p.meetMask = matrix_[layer];
        p.live = true;
    }

    // 2. Candidate pairs, then the exact test.
    broad_.FindPairs(proxies_, pairs_);
    current_.clear();
    for (const BroadPair& bp : pairs_) {
        const Slot& a = slots_[bp.a];
        const Slot& b = slots_[bp.b];
        if (a.object == b.object) continue;  // an object does not touch itself
        if (!ShapesOverlap(a.shape, b.shape)) continue;
        const bool aFirst = a.serial < b.serial;
        const Slot& older = aFirst ? a : b;
        const Slot& newer = aFirst ? b : a;
        Contact c;
        c.key = (static_cast<uint64_t>(older.serial) << 32) | newer.serial;
        c.slotA = aFirst ? bp.a : bp.b;
        c.slotB = aFirst ? bp.b : bp.a;
        c.epochA = older.collider->activationEpoch();
        c.epochB = newer.collider->activationEpoch();
        current_.push_back(c);
    }
    SortContacts();

    // 3. Compare with the last step's contacts.
    exits_.clear();
    enters_.clear();
    stays_.clear();
    auto stillLive = [&](uint32_t slot, uint32_t serial, uint32_t epoch) {
        const Slot& s = slots_[slot];
        return s.serial == serial && proxies_[slot].live && s.collider->activationEpoch() == epoch;
    };
    size_t i = 0, j = 0;
    const size_t np = previous_.size(), nc = current_.size();
    while (i < np || j < nc) {
        if (j == nc || (i < np && previous_[i].key < current_[j].key)) {
            const Contact& old = previous_[i++];
            // Gone apart while both still take part: an exit. Anything else ended silently.
            if (stillLive(old.slotA, static_cast<uint32_t>(old.key >> 32), old.epochA) &&
                stillLive(old.slotB, static_cast<uint32_t>(old.key), old.epochB))
                exits_.push_back(old);
        } else if (i == np || current_[j].key < previous_[i].key) {
            enters_.push_back(current_[j++]);
        } else {
            const Contact& old = previous_[i++];
            const Contact& now = current_[j++];
            const bool same = old.epochA == now.epochA && old.epochB == now.epochB;
            (same ? stays_ : enters_).push_back(now);
        }
    }
    previous_.swap(current_);

    // 4. Callbacks. The event lists are ours alone (a callback cannot start another
    // pass); callbacks may grow the slot list.
    for (const Contact& c : exits_) Deliver(EventKind::Exit, c);
    for (const Contact& c : enters_) Deliver(EventKind::Enter, c);
    for (const Contact& c : stays_) Deliver(EventKind::Stay, c);
    stepping_ = false;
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
    contactScratch_.resize(n);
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
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    Collider* c = s.collider;
    if (s.serial != serial || !c) return nullptr;
    // A registered collider is alive: it leaves its slot when destroyed.
    if (c->activationEpoch() != epoch || !c->isActiveAndEnabled()) return nullptr;
    return c;
}

void PhysicsWorld::Deliver(EventKind kind, const Contact& c) {
    SendToSide(kind, c, true);
    SendToSide(kind, c, false);
}

void PhysicsWorld::SendToSide(EventKind kind, const Contact& c, bool sideA) {
    const uint32_t serialA = static_cast<uint32_t>(c.key >> 32), serialB = static_cast<uint32_t>(c.key);
    const uint32_t mySlot = sideA ? c.slotA : c.slotB, theirSlot = sideA ? c.slotB : c.slotA;
    const uint32_t mySerial = sideA ? serialA : serialB, theirSerial = sideA ? serialB : serialA;
    const uint32_t myEpoch = sideA ? c.epochA : c.epochB, theirEpoch = sideA ? c.epochB : c.epochA;

    Collider* me = Resolve(mySlot, mySerial, myEpoch);
    if (!me) return;
    Collider* them = Resolve(theirSlot, theirSerial, theirEpoch);
    if (!them) return;
    const Component* receiving = me;
    // Any callback may end the contact: both sides are looked up again after each one.
    bool fresh = true;
    auto sendTo = [&](GameObject& receiver) {
        if (receiver.IsDestroyPending()) return true;
        const auto& components = receiver.components();
        for (size_t n = 0; n < components.size(); ++n) {  // a callback may add components
            Component* comp = components[n].get();
            if (comp == receiving || !comp->isActiveAndEnabled() || comp->IsDestroyPending()) continue;
            if (!fresh) {
                me = Resolve(mySlot, mySerial, myEpoch);
                if (!me) return false;
                them = Resolve(theirSlot, theirSerial, theirEpoch);
                if (!them) return false;
            }
            fresh = false;
            switch (kind) {
                case EventKind::Enter:
                    comp->OnTriggerEnter(*them);
                    break;
                case EventKind::Stay:
                    comp->OnTriggerStay(*them);
                    break;
                case EventKind::Exit:
                    comp->OnTriggerExit(*them);
                    break;
            }
        }
        return true;
    };

    GameObject& own = me->gameObject();
    if (!sendTo(own) || Rigidbody::liveCount() == 0 || own.GetComponent<Rigidbody>()) return;
    for (Transform* t = own.transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Rigidbody>()) {
            sendTo(t->gameObject());
            return;
        }
    }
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
