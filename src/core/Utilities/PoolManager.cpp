/*
 * Hands out bullets, effects and other objects from pools keyed by template name, making a pool
 * when a name is first requested. The typed getters turn an enum value into a list index, FromList
 * checks it, and TryGetPoolable takes an item from the manager or falls back to a plain instance.
 * Play_Effect goes further: it places the effect, plays it and schedules its return to the pool.
 */
#include "core/Utilities/PoolManager.h"

#include "persistence/DataSaved.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"

namespace Core::Utilities {

GameObject* Poolable::TryGetPoolable(const Template& templ) {
    if (!templ.valid()) return nullptr;
    if (PoolManager::instanceExists()) {
        try {
            if (Poolable* p = PoolManager::Instance->GetPoolable(templ)) return &p->gameObject();
        } catch (const PoolError&) {
            // The template carries no Poolable: a plain instance, as without a manager.
        }
    }
    return Instantiate(templ.prefab);
}

// The first entry with a given template name decides the pool's starting size: capacities 10 and
// then 5 under one name give a pool of 10.
void PoolManager::Start() {
    m_Pools.clear();
    for (const auto* list : {&poolables_Bullet, &m_Poolables_Effect, &poolables_Others, &poolables_Templates})
        for (const Poolable::Template& t : *list)
            if (t.valid() && !HasPoolFor(t.prefab)) MakePool(t);
}

// Call this only for a name that has no pool yet: assigning over an entry destroys the old pool
// while its items still point to it.
AutoComponentTemplatePool<Poolable>& PoolManager::MakePool(const Poolable::Template& templ) {
    Transform* self = &transform();
    auto pool = std::make_unique<AutoComponentTemplatePool<Poolable>>(
        templ.prefab,
        [self](Poolable* p) { p->transform().SetParent(self, false); },  // keep its local placement
        nullptr, templ.initialPoolCapacity);
    // Taken before the move; the pool itself stays at the same address, so the reference remains
    // good.
    auto& ref = *pool;
    m_Pools[templ.prefab.name()] = std::move(pool);
    return ref;
}

Poolable* PoolManager::GetPoolable(const Poolable::Template& poolableTemplate) {
    if (!poolableTemplate.valid()) return nullptr;
    auto it = m_Pools.find(poolableTemplate.prefab.name());
    AutoComponentTemplatePool<Poolable>& pool =
        it != m_Pools.end() ? *it->second : MakePool(poolableTemplate);
    // Get throws PoolError when the pool is empty and the template yields no Poolable, so item is
    // not null below.
    Poolable* item = pool.Get();
    item->pool = &pool;
    return item;
}

// Null or an item without a pool is ignored, but returning an item twice throws PoolError from
// Pool::Return.
void PoolManager::ReturnPoolable(Poolable* poolable) {
    if (poolable && poolable->pool) poolable->pool->Return(poolable);
}

GameObject* PoolManager::FromList(const std::vector<Poolable::Template>& list, int index) {
    // An enum value without a list entry gives null: index 7 in a list of 5, for example.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return Poolable::TryGetPoolable(list[static_cast<size_t>(index)]);
}

GameObject* PoolManager::Get_Obj_Bullet_In_Pool(Type_Bullet type) {
    return FromList(poolables_Bullet, static_cast<int>(type));
}
GameObject* PoolManager::Get_Obj_Effect_In_Pool(Type_Effect type) {
    return FromList(m_Poolables_Effect, static_cast<int>(type));
}
GameObject* PoolManager::Get_Obj_Templates_In_Pool(Type_Templates type) {
    return FromList(poolables_Templates, static_cast<int>(type));
}
GameObject* PoolManager::Get_Obj_Txt_Take_Damage() {
    return FromList(poolables_Others, 0);
}

void PoolManager::Play_Effect(Type_Effect type, Vec3 pos, float scale) {
    GameObject* effect = Get_Obj_Effect_In_Pool(type);
    if (!effect) return;
    effect->transform().SetPosition(pos);
    effect->transform().SetLocalScale(Vec3(scale));
    PlayAndReturn(effect, nullptr, false);
}

void PoolManager::Play_Effect(Type_Effect type, Transform* new_Parent) {
    GameObject* effect = Get_Obj_Effect_In_Pool(type);
    if (!effect || !new_Parent) return;
    // Remembered so the effect can go back under it after playing, instead of staying attached to
    // new_Parent.
    Transform* previous = effect->transform().parent();
    effect->transform().SetParent(new_Parent, false);
    effect->transform().SetLocalPosition(Vec3(0));
    effect->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    PlayAndReturn(effect, previous, true);
}

void PoolManager::PlayAndReturn(GameObject* effect, Transform* previousParent, bool reparentBack) {
    ParticleSystem* particles = effect->GetComponent<ParticleSystem>();
    if (!particles) return;
    particles->Play();
    // Read once and captured below, so the callback switches off only audio this call could have
    // switched on, even if the setting changes meanwhile.
    const bool sound = DataSaved::Get_Status_Sound();
    if (AudioSource* audio = effect->GetComponent<AudioSource>(); audio && sound) {
        audio->SetEnabled(true);
        audio->Play();
    }
    // Handles, not raw pointers, because either object may be destroyed before the delay ends.
    Handle<GameObject> target(effect);
    Handle<Transform> back(previousParent);
    // Unscaled: effects finish even while the game is frozen.
    InvokeUnscaled("Play_Effect", particles->main.duration, [this, target, back, reparentBack, sound] {
        GameObject* e = target.Get();
        if (!e) return;
        if (AudioSource* audio = e->GetComponent<AudioSource>(); audio && sound) audio->SetEnabled(false);
        if (reparentBack) e->transform().SetParent(back.Get(), false);
        Poolable* p = e->GetComponent<Poolable>();
        if (!p || !p->pool) return;
        try {
            ReturnPoolable(p);
        } catch (const PoolError&) {
            // Already handed back by someone else: nothing left to do.
        }
    });
}

}  // namespace Core::Utilities
