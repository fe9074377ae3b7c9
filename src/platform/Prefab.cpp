/*
 * Turns templates into live objects and reuses the ones a template has kept. Both build paths run
 * the factory inside a Scene::BuildScope, so wake-up hooks hold off until the outermost scope
 * closes, after the root has been placed or put to sleep. The kept list belongs to the body shared
 * by a template's copies, so an instance kept through one copy is found through another.
 */
#include "platform/Prefab.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

// Returns a reference, so a template without a body needs a string that outlives the call.
const std::string& Prefab::name() const {
    static const std::string unnamed;
    return body_ ? body_->name : unnamed;
}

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
        // Set after parenting, so the world pose holds whatever the parent's own pose is.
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

GameObject* FindKept(const Prefab& prefab, bool (*isFree)(GameObject&)) {
    std::vector<Handle<GameObject>>* kept = prefab.Kept();
    if (!kept) return nullptr;
    GameObject* found = nullptr;
    size_t live = 0;
    for (size_t i = 0; i < kept->size(); ++i) {
        GameObject* g = (*kept)[i].Get();
        if (!g) continue;  // destroyed (a scene load): dropped
        // Closes gaps in place: with A, dead, B, the third entry moves to slot 1 and the list is
        // cut to two. The walk goes on after a match so that the whole list is compacted.
        if (live != i) (*kept)[live] = std::move((*kept)[i]);
        ++live;
        if (!found && !g->IsDestroyPending() && isFree(*g)) found = g;
    }
    kept->resize(live);
    return found;
}

GameObject* InstantiateAsleep(const Prefab& prefab) {
    if (!prefab.valid()) return Build(prefab, nullptr, nullptr, nullptr);  // logs the missing factory
    Scene& scene = Engine::Current().scene();
    GameObject* go = nullptr;
    {
        Scene::BuildScope scope(scene);
        go = prefab.Build(scene);
        if (!go) return nullptr;
        go->SetActive(false);  // before the scope closes: nothing of it has woken
    }
    return go->IsAlive() ? go : nullptr;
}

GameObject* InstantiateKeptAsleep(const Prefab& prefab) {
    GameObject* made = InstantiateAsleep(prefab);
    // A non-null result means the template has a body, so Kept() is not null here.
    if (made) prefab.Kept()->emplace_back(made);
    return made;
}

GameObject* InstantiateKept(const Prefab& prefab) {
    GameObject* made = Instantiate(prefab);
    if (made) prefab.Kept()->emplace_back(made);
    return made;
}

GameObject* SpawnKept(const Prefab& prefab, const Vec3& position, const Quat& rotation) {
    if (GameObject* g = FindKept(prefab, [](GameObject& o) { return !o.activeSelf(); })) {
        // Placed while still inactive, so hooks run by the activation see the new pose.
        g->transform().SetPositionAndRotation(position, rotation);
        g->SetActive(true);
        return g;
    }
    GameObject* made = Instantiate(prefab, position, rotation);
    if (made) prefab.Kept()->emplace_back(made);
    return made;
}
