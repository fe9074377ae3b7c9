#pragma once
// Templates: registered factories that build an object hierarchy (the Prototype idea,
// done with code instead of copies). Instantiate runs the factory inside a build scope,
// so an active template's Awake and OnEnable have run when Instantiate returns.
//
// Copies of a template share one body (name, factory, kept instances): copying one costs a
// reference count, never an allocation, so templates can be handed around in play.
// SpawnKept builds through a template's list of kept instances: an inactive one is used
// again, a new one is built only when every earlier one is busy.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"

class GameObject;
class Scene;
class Transform;

class Prefab {
public:
    using Factory = std::function<GameObject*(Scene&)>;
    Prefab() = default;
    Prefab(std::string name, Factory factory)
        : body_(std::make_shared<Body>(Body{std::move(name), std::move(factory), {}})) {}

    const std::string& name() const;
    bool valid() const { return body_ && body_->factory; }
    explicit operator bool() const { return valid(); }
    // Runs the factory as is (no build scope); Instantiate is what game code calls.
    GameObject* Build(Scene& scene) const { return valid() ? body_->factory(scene) : nullptr; }
    // The instances kept for reuse, shared by every copy of this template (empty and
    // unusable for an invalid template). Destroyed ones read as dead handles.
    std::vector<Handle<GameObject>>* Kept() const { return body_ ? &body_->kept : nullptr; }

private:
    struct Body {
        std::string name;
        Factory factory;
        std::vector<Handle<GameObject>> kept;
    };
    std::shared_ptr<Body> body_;
};

// Builds the template under `parent` (keeping the template's local values).
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Builds the template at a world position and rotation.
GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
// A kept instance of the template whose root is inactive (and not being destroyed), placed
// at `position`/`rotation` and activated; otherwise a new instance, built as Instantiate
// does and kept. For objects that end their showing by deactivating themselves (one-shot
// effects); null when the template builds nothing.
GameObject* SpawnKept(const Prefab& prefab, const Vec3& position, const Quat& rotation);
// The kept instance `isFree` accepts (a kept root that is not being destroyed), or null;
// dead entries are dropped on the way. For pools whose instances stay active between uses.
GameObject* FindKept(const Prefab& prefab, bool (*isFree)(GameObject&));
// Builds a new instance and keeps it (Instantiate and remembering it).
GameObject* InstantiateKept(const Prefab& prefab);
// Builds the template with its root put away before anything of it wakes: no Awake, no
// OnEnable, no collider in the physics world until its first activation. For pool copies
// made ahead of play: each wakes, and takes its place in the contact order, at the moment
// its first use would have built it.
GameObject* InstantiateAsleep(const Prefab& prefab);
// Builds a new instance asleep (InstantiateAsleep) and keeps it for SpawnKept.
GameObject* InstantiateKeptAsleep(const Prefab& prefab);
