#include "platform/Prefab.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

static GameObject* Build(const Prefab& prefab, Transform* parent, const Vec3* pos, const Quat* rot) {
    if (!prefab.valid()) {
        Debug::LogError("Instantiate: template '" + prefab.name() + "' has no factory");
        return nullptr;
    }
    Scene& scene = Engine::Current().scene();
    GameObject* go = nullptr;
    {
        Scene::BuildScope scope(scene);
        go = prefab.Build(scene);
        if (!go) return nullptr;
        if (parent) go->transform().SetParent(parent, false);
        if (pos) go->transform().SetPosition(*pos);
        if (rot) go->transform().SetRotation(*rot);
    }
    return go->IsAlive() ? go : nullptr;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Build(prefab, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    return Build(prefab, parent, &position, &rotation);
}
