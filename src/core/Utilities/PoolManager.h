#pragma once
// The generic family's pool manager: one template pool per Poolable template, made when
// the manager starts (or on first request), its instances kept under the manager.
// Returning an instance hands it back to the pool it came from.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/Utilities/AutoComponentTemplatePool.h"
#include "core/Utilities/Poolable.h"

namespace Core::Utilities {

enum class Type_Effect : int {
    Effect_Shoot_1 = 0,
    Bullet_Hit = 1,
    Effect_Electric_Ball = 2,
    Rocket_Exploresion = 3,
    Rocket_Exploresion_Huge = 4
};
enum class Type_Bullet : int {
    Straight = 0,
    Duo_Straight = 1,
    Duo_Follow = 2,
    Bullet_Lightning_Straight = 3,
    Bullet_Lightning_Duo_Straight = 4,
    Rocket_Straight = 5,
    Rocket_Duo_Straight = 6,
    Rocket_Prabol = 7,
};
enum class Type_Templates : int { Rocket_Trail = 0 };

class PoolManager : public Singleton<PoolManager> {
public:
    std::vector<Poolable::Template> poolables_Bullet;
    std::vector<Poolable::Template> m_Poolables_Effect;
    std::vector<Poolable::Template> poolables_Others;
    std::vector<Poolable::Template> poolables_Templates;
    // Keyed by template name: templates are factories and are known by name.
    std::map<std::string, std::unique_ptr<AutoComponentTemplatePool<Poolable>>> m_Pools;

    void Start() override;

    Poolable* GetPoolable(const Poolable::Template& poolableTemplate);
    void ReturnPoolable(Poolable* poolable);
    bool HasPoolFor(const Prefab& templ) const { return m_Pools.count(templ.name()) > 0; }

    GameObject* Get_Obj_Bullet_In_Pool(Type_Bullet type);
    GameObject* Get_Obj_Effect_In_Pool(Type_Effect type);
    GameObject* Get_Obj_Templates_In_Pool(Type_Templates type);
    GameObject* Get_Obj_Txt_Take_Damage();

    void Play_Effect(Type_Effect type, Vec3 pos, float scale);
    void Play_Effect(Type_Effect type, Transform* new_Parent);

private:
    AutoComponentTemplatePool<Poolable>& MakePool(const Poolable::Template& templ);
    void PlayAndReturn(GameObject* effect, Transform* previousParent, bool reparentBack);
    static GameObject* FromList(const std::vector<Poolable::Template>& list, int index);
};

}  // namespace Core::Utilities
