#pragma once
// Base of everything a handle can point at (game objects, transforms, components).
// Each object owns a small shared life token; handles hold the token, so a destroyed
// object reads as dead through every handle instead of as dangling memory.
#include <memory>

struct LifeToken {
    void* target = nullptr;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>(LifeToken{this})) {}
    virtual ~Object() { life_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the object has been destroyed (end of the frame in which Destroy was asked).
    bool IsAlive() const { return life_->target != nullptr; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }

protected:
    void MarkDead() { life_->target = nullptr; }

private:
    std::shared_ptr<LifeToken> life_;
};
