#include "platform/physics/Collider.h"

#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

Collider::~Collider() {
    Unregister();
}

void Collider::OnBuilt() {
    // A pooled object's collider registers only when the object first comes into play; the
    // world makes room for it now, so that moment grows no list.
    if (!world_ && !expected_) {
        expected_ = true;
        PhysicsWorld::Get().ExpectCollider();
    }
}

void Collider::OnEnable() {
    if (!world_) slot_ = PhysicsWorld::Get().Register(*this);
    ++epoch_;
    world_->NoteEpoch(slot_, epoch_);
}

void Collider::OnDisable() {
    ++epoch_;
    if (world_) world_->NoteEpoch(slot_, epoch_);
}

void Collider::OnDestroy() {
    Unregister();
}

void Collider::Unregister() {
    if (world_) world_->Unregister(slot_);
    world_ = nullptr;
    slot_ = -1;
}

WorldShape Collider::worldShape() const {
    return Place(transform());
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>(true);
}
