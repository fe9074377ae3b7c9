#pragma once
// Playing or stopping an effect with the systems under it, as ParticleSystem::Play() and
// Stop() do with their children (the showing systems of the tree for a play, all of them for
// a stop), walked in place rather than gathered into a list first: a pickup's effect costs
// no allocation.
#include "platform/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace ParticleTree {

template <class F>
void EachSystem(GameObject& g, bool includeInactive, F&& f) {
    if (!includeInactive && !g.activeInHierarchy()) return;
    for (const auto& c : g.components())
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && !p->IsDestroyPending()) f(*p);
    for (Transform* child : g.transform().children()) EachSystem(child->gameObject(), includeInactive, f);
}

inline void Play(ParticleSystem& root) {
    EachSystem(root.gameObject(), false, [](ParticleSystem& p) { p.Play(false); });
}

inline void Stop(ParticleSystem& root) {
    EachSystem(root.gameObject(), true, [](ParticleSystem& p) { p.Stop(false); });
}

}  // namespace ParticleTree
