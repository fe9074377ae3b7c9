#pragma once
// Templates: registered factories that build an object hierarchy (the Prototype idea,
// done with code instead of copies). Instantiate runs the factory inside a build scope,
// so an active template's Awake and OnEnable have run when Instantiate returns.
#include <functional>
#include <string>

#include "platform/Math.h"

class GameObject;
class Scene;
class Transform;

class Prefab {
public:
    using Factory = std::function<GameObject*(Scene&)>;
    Prefab() = default;
    Prefab(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}

    const std::string& name() const { return name_; }
    bool valid() const { return static_cast<bool>(factory_); }
    explicit operator bool() const { return valid(); }
    // Runs the factory as is (no build scope); Instantiate is what game code calls.
    GameObject* Build(Scene& scene) const { return factory_ ? factory_(scene) : nullptr; }

private:
    std::string name_;
    Factory factory_;
};

// Builds the template under `parent` (keeping the template's local values).
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Builds the template at a world position and rotation.
GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
