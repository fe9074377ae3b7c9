#include "platform/physics/Collider.h"

#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

Collider::~Collider() {
    Unregister();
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

WorldShape Collider::Place(const Transform& t) const {
    // Most colliders ride on objects that are only ever moved: no matrix for those.
    const Quat q = t.localRotation();
    const Vec3 s = t.localScale();
    const bool moveOnly = !t.parent() && q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0 && s.x == 1 &&
                          s.y == 1 && s.z == 1;
    switch (type_) {
        case ShapeType::Box: {
            const Vec3 size = static_cast<const BoxCollider*>(this)->size();
            return moveOnly ? PlaceBoxAt(t.localPosition(), center_, size)
                            : PlaceBox(t.localToWorldMatrix(), center_, size);
        }
        case ShapeType::Sphere: {
            const float r = static_cast<const SphereCollider*>(this)->radius();
            return moveOnly ? PlaceSphereAt(t.localPosition(), center_, r)
                            : PlaceSphere(t.localToWorldMatrix(), center_, r);
        }
        case ShapeType::Capsule: {
            const auto* c = static_cast<const CapsuleCollider*>(this);
            const int axis = static_cast<int>(c->direction());
            return moveOnly ? PlaceCapsuleAt(t.localPosition(), center_, c->radius(), c->height(), axis)
                            : PlaceCapsule(t.localToWorldMatrix(), center_, c->radius(), c->height(), axis);
        }
    }
    return WorldShape::Sphere(t.position() + center_, 0);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>(true);
}
