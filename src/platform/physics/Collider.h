#pragma once
// Trigger colliders: box, sphere and capsule volumes that follow their object's transform
// (scale included). A collider takes part in contacts while it is enabled and its object
// is active in hierarchy; its object's layer and the world's layer matrix decide whom it
// meets. The contacts themselves are the PhysicsWorld's (PhysicsWorld.h).
//
// Rigidbody marks an object whose child colliders report to it as well (their contacts
// also reach the components of the nearest ancestor with a Rigidbody); it simulates
// nothing: every collider here is a trigger.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Transform.h"
#include "platform/physics/Shapes.h"

class PhysicsWorld;
class Rigidbody;

enum class Axis { X = 0, Y = 1, Z = 2 };

class Collider : public Component {
public:
    ~Collider() override;

    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& c) {
        center_ = c;
        ++version_;
    }
    ShapeType shapeType() const { return type_; }

    // The volume in world space as of now.
    WorldShape worldShape() const;
    Aabb bounds() const { return worldShape().Bounds(); }
    // The Rigidbody on this object or its nearest ancestor with one, if any.
    Rigidbody* attachedRigidbody() const;

    void OnBuilt() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal to the physics world: bumped on every enable and disable, so a contact
    // recorded before a deactivation is known to be stale after a reactivation.
    uint32_t activationEpoch() const { return epoch_; }
    uint32_t shapeVersion() const { return version_; }

protected:
    explicit Collider(ShapeType type) : type_(type) {}
    uint32_t version_ = 1;

private:
    friend class PhysicsWorld;
    void Unregister();
    // The volume where `t` puts it (t is this collider's transform). Inline (below): the
    // physics world calls it for every collider that moved, every step.
    WorldShape Place(const Transform& t) const;

    ShapeType type_;
    bool expected_ = false;  // built and told to the world, not registered yet
    Vec3 center_{0, 0, 0};
    uint32_t epoch_ = 0;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(const Vec3& size = Vec3(1, 1, 1)) : Collider(ShapeType::Box), size_(size) {}
    Vec3 size() const { return size_; }
    void SetSize(const Vec3& s) {
        size_ = s;
        ++version_;
    }

private:
    Vec3 size_;
};

class SphereCollider final : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : Collider(ShapeType::Sphere), radius_(radius) {}
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ++version_;
    }

private:
    float radius_;
};

class CapsuleCollider final : public Collider {
public:
    // Height is the full length, caps included; the default axis is y.
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, Axis direction = Axis::Y)
        : Collider(ShapeType::Capsule), radius_(radius), height_(height), direction_(direction) {}
    float radius() const { return radius_; }
    float height() const { return height_; }
    Axis direction() const { return direction_; }
    void SetRadius(float r) {
        radius_ = r;
        ++version_;
    }
    void SetHeight(float h) {
        height_ = h;
        ++version_;
    }
    void SetDirection(Axis a) {
        direction_ = a;
        ++version_;
    }

private:
    float radius_;
    float height_;
    Axis direction_;
};

class Rigidbody final : public Component {
public:
    Rigidbody() { ++liveCount_; }
    ~Rigidbody() override { --liveCount_; }
    bool isKinematic = true;
    bool useGravity = false;
    // Lets contact delivery skip the ancestor walk in the usual case of no rigid bodies.
    static int liveCount() { return liveCount_; }

private:
    static inline int liveCount_ = 0;
};

inline WorldShape Collider::Place(const Transform& t) const {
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
