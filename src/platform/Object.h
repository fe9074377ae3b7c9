#pragma once
// Base of everything a handle can point at (game objects, transforms, components).
// Each object owns a small shared life token; handles hold the token, so a destroyed
// object reads as dead through every handle instead of as dangling memory.
#include <memory>

struct LifeToken {
    void* target = nullptr;
};

class Object;
namespace tween_detail {
class Core;
// Takes the object's tweens off its lists (the tween module's index by target).
void ForgetTarget(const Object& object) noexcept;
}  // namespace tween_detail

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>(LifeToken{this})) {}
    virtual ~Object() {
        if (tweenHeads_.asTarget || tweenHeads_.asOwner) tween_detail::ForgetTarget(*this);
        life_->target = nullptr;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the object has been destroyed (end of the frame in which Destroy was asked).
    bool IsAlive() const { return life_->target != nullptr; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }

    // The first of the tweens whose target is this object, and of those whose target is a
    // transform or component of it (this being their game object): the tween module's
    // index, so killing an object's tweens visits only them. Kept by the tween module.
    struct TweenHeads {
        tween_detail::Core* asTarget = nullptr;
        tween_detail::Core* asOwner = nullptr;
    };
    TweenHeads& tweenHeads() const { return tweenHeads_; }

protected:
    void MarkDead() {
        if (tweenHeads_.asTarget || tweenHeads_.asOwner) tween_detail::ForgetTarget(*this);
        life_->target = nullptr;
    }

private:
    std::shared_ptr<LifeToken> life_;
    mutable TweenHeads tweenHeads_;
};
