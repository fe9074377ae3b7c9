/*
 * Keeps a tree of local positions, rotations and scales, and derives world values from it on
 * demand. A write changes local fields and marks the whole subtree dirty; the next matrix read
 * rebuilds from the nearest clean ancestor down. World-space setters first convert into the
 * parent's space, then go through the local ones. A transform sits either in its parent's child
 * list or in the scene's roots, and reparenting moves it between them.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace {
// Shared by all transforms, so every MarkDirty hands out a higher stamp than any before.
uint64_t g_stampCounter = 1;

// Scales first, then rotates, then translates: with p.x = 5, scale 2 and no rotation, x = 1 maps
// to 7.
Mat4 Compose(const Vec3& p, const Quat& q, const Vec3& s) {
    Mat4 m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1.0f);
    return m;
}
}  // namespace

// Does not stop at children already dirty, because each still needs a new stamp.
void Transform::MarkDirty() {
    worldDirty_ = true;
    stamp_ = ++g_stampCounter;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        const Mat4 local = Compose(localPosition_, localRotation_, localScale_);
        // Refreshing the parent first means a clean transform has only clean ancestors.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return Vec3(localToWorldMatrix()[3]);
}

// Built from quaternions rather than the matrix, so scale and shear never leak into it.
Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    return glm::normalize(parent_->rotation() * localRotation_);
}

// A per-axis product that ignores rotation: under a parent scaled (2,1,1), a child turned 90
// degrees about z still reports (2,1,1), though its own y axis is the one stretched.
Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->lossyScale() * localScale_;
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::TransformDirection(const Vec3& d) const {
    return rotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}
Vec3 Transform::TransformVector(const Vec3& v) const {
    // With w = 0 the translation drops out but scale stays, unlike TransformDirection, which only
    // rotates.
    return Vec3(localToWorldMatrix() * Vec4(v, 0.0f));
}

// Self space follows the rotation but not the scale: a delta of 1 moves one world unit even at
// scale 3.
void Transform::Translate(const Vec3& delta, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
    const Quat q = QuatFromEuler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
    const Quat q = Mathf::AngleAxis(degrees * Mathf::Deg2Rad, glm::normalize(axis));
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // Too close to give a direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Leaves the transform in neither list; the caller must add it to one at once.
void Transform::Detach() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        parent_ = nullptr;
    } else {
        gameObject_->scene().RemoveRoot(this);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before Detach, which clears the parent these depend on.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    Detach();
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(this);
    else
        gameObject_->scene().AddRoot(this);
    if (worldPositionStays) {
        if (newParent) {
            localPosition_ = newParent->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * wr);
            const Vec3 ps = newParent->lossyScale();
            // A world scale of 6 under a parent scale of 2 gives 3; a zero parent axis gives 0
            // instead of a division by zero.
            localScale_ =
                Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values were kept, since the new parent changes the world matrix.
    MarkDirty();
    gameObject_->scene().OnReparented(*gameObject_);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>& sib = parent_ ? parent_->children_ : gameObject_->scene().roots();
    auto it = std::find(sib.begin(), sib.end(), this);
    return it == sib.end() ? 0 : static_cast<int>(it - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        gameObject_->scene().MoveRoot(this, index);
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the index is the final place: A moved to 1 in A, B, C gives B,
    // A, C.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() == head) {
            if (slash == std::string::npos) return c;
            // If the rest of the path fails here, the search goes on to later siblings of the same
            // name.
            if (Transform* t = c->Find(path.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}
