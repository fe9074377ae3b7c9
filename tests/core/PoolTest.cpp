/*
 * Exercises the pools from the generic one up to the enemy pools found through MasterPoolManager.
 * The generic and effect pools keep track of what is out and need each item returned, while the
 * enemy pools treat an inactive object as free. Two classes are called PoolManager: the one in
 * Core::Utilities serves effects, and the global one hands out enemies. Most scene tests need an
 * Engine first, since the pooled objects live in its scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/MasterPoolManager.h"
#include "core/PoolManager.h"
#include "core/Utilities/AutoComponentTemplatePool.h"
#include "core/Utilities/AutoObjectTemplatePool.h"
#include "core/Utilities/PoolManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/render/ParticleSystem.h"

namespace {

using Core::Utilities::AutoComponentTemplatePool;
using Core::Utilities::AutoObjectTemplatePool;
using Core::Utilities::Pool;
using Core::Utilities::Poolable;
using Core::Utilities::PoolError;
using Core::Utilities::Type_Effect;

struct Item {
    int id;
};

// The builder captures the name and flag by value because it runs later, whenever a pool makes an
// instance, when the arguments are long gone.
Prefab Named(const std::string& name, bool active = true) {
    return Prefab(name, [name, active](Scene& s) {
        GameObject* g = s.CreateObject(name);
        g->SetActive(active);
        return g;
    });
}

// A pool component configured before it wakes, as the scene builder does.
template <class P>
P* MakeEnemyPool(std::vector<Prefab> templates, int amount, bool willGrow = true, bool addRandomly = false) {
    // Holds back the component's waking until the scope closes at the return, after the fields are
    // set. Without it AddComponent would wake a pool that has no templates yet. The callers can
    // read a filled list straight away.
    Scene::BuildScope scope(Engine::Current().scene());
    auto* pool = GameObject::Create("pool")->AddComponent<P>();
    pool->pooledObjectTemplates = std::move(templates);
    pool->pooledAmount = amount;
    pool->willGrow = willGrow;
    pool->addRandomly = addRandomly;
    return pool;
}

std::vector<std::string> Names(const PoolManager& pool) {
    std::vector<std::string> out;
    for (const auto& h : pool.pooledObjectsList) out.push_back(h->name());
    return out;
}

// The vector owns the items and the pool sees raw pointers, so it is declared first and outlives
// the pool. Ids follow creation order, 0, 1, 2, and the first Get returns 2, the last one made.
TEST(GenericPool, HandsOutLastInFirstOutAndRefusesBadReturns) {
    std::vector<std::unique_ptr<Item>> made;
    Pool<Item> pool(
        [&] {
            made.push_back(std::make_unique<Item>(Item{static_cast<int>(made.size())}));
            return made.back().get();
        },
        3);
    ASSERT_EQ(made.size(), 3u);
    Item* a = pool.Get();
    Item* b = pool.Get();
    EXPECT_EQ(a->id, 2);
    EXPECT_EQ(b->id, 1);
    pool.Return(a);
    pool.Return(b);
    EXPECT_EQ(pool.Get(), b);  // most recently returned first
    EXPECT_EQ(pool.Get(), a);
    pool.Return(a);
    // Caught by hand instead of with EXPECT_THROW so that the message can be checked too; rfind
    // with position 0 matches only at the very start.
    try {
        pool.Return(a);
        FAIL() << "double return accepted";
    } catch (const PoolError& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind("Trying to return an item to a pool that does not contain it: ", 0),
            0u);
    }
    Item stranger{99};
    EXPECT_THROW(pool.Return(&stranger), PoolError);
    // Contains covers items waiting in the pool as well as those handed out: a has just been
    // returned and still belongs to it.
    EXPECT_TRUE(pool.Contains(a));
    EXPECT_FALSE(pool.Contains(&stranger));

    // Empty: grows by one.
    while (pool.availableCount() > 0) pool.Get();
    // The three items made ahead are all out, so the factory runs once more and gives id 3.
    EXPECT_EQ(pool.Get()->id, 3);

    pool.Return(a);
    int preReturned = 0;
    pool.ReturnAll([&](Item*) { ++preReturned; });
    EXPECT_EQ(preReturned, 3);  // the three that were out; the available one is skipped
    EXPECT_EQ(pool.availableCount(), 4u);
}

TEST(GenericPool, ConstructionAndGrowthErrors) {
    EXPECT_THROW(Pool<Item>(nullptr), std::invalid_argument);
    try {
        Pool<Item> p(nullptr);
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "factory");
    }
    // A factory that yields null passes construction, as nothing is made ahead, and is reported
    // only when Get tries to grow the pool.
    Pool<Item> barren([]() -> Item* { return nullptr; });
    try {
        barren.Get();
        FAIL() << "barren pool handed out an item";
    } catch (const PoolError& e) {
        EXPECT_STREQ(e.what(), "Failed to grow pool");
    }
}

// The first Get runs the pool's own reset, the second runs the override in its place, and a null
// override runs neither, so the log reads "ro".
TEST(GenericPool, ResetRunsOnGetAndTheOverrideReplacesIt) {
    std::vector<std::unique_ptr<Item>> made;
    std::string log;
    Pool<Item> pool(
        [&] {
            made.push_back(std::make_unique<Item>(Item{0}));
            return made.back().get();
        },
        [&](Item*) { log += "r"; }, 0);
    pool.Get();
    pool.Get([&](Item*) { log += "o"; });
    pool.Get(nullptr);
    EXPECT_EQ(log, "ro");
}

// The initializer runs once for each of the two objects made ahead. Get activates an object,
// Return deactivates it, and a second Return is refused just as in the generic pool.
TEST(ScenePools, ObjectsAreActiveWhileOut) {
    Engine engine;
    int initialized = 0;
    AutoObjectTemplatePool pool(
        Named("spark"), [&](GameObject*) { ++initialized; }, nullptr, 2);
    EXPECT_EQ(initialized, 2);
    GameObject* g = pool.Get();
    EXPECT_TRUE(g->activeSelf());
    pool.Return(g);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_THROW(pool.Return(g), PoolError);

    // A template whose root lacks the component yields no item and leaves nothing behind.
    AutoComponentTemplatePool<Poolable> wrong(Named("plain"));
    const size_t before = engine.scene().objectCount();
    EXPECT_THROW(wrong.Get(), PoolError);
    // Destroyed objects leave the scene as the frame runs, so the count is compared only after
    // one.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine.scene().objectCount(), before);
}

TEST(ScenePools, PoolManagerKeepsInstancesUnderItAndTakesThemBack) {
    Engine engine;
    Prefab hit("Bullet_Hit", [](Scene& s) {
        GameObject* g = s.CreateObject("Bullet_Hit");
        g->AddComponent<Poolable>();
        return g;
    });
    Core::Utilities::PoolManager* manager;
    {
        Scene::BuildScope scope(engine.scene());
        manager = GameObject::Create("PoolManager")->AddComponent<Core::Utilities::PoolManager>();
        // The position in this list is matched by the Type_Effect value: Bullet_Hit finds the
        // second entry, while Rocket_Exploresion points past the end and gets null.
        manager->m_Poolables_Effect = {{Named("Effect_Shoot_1"), 0}, {hit, 2}};
    }
    engine.Frame(1.0f / 60);
    ASSERT_TRUE(manager->HasPoolFor(hit));
    GameObject* a = manager->Get_Obj_Effect_In_Pool(Type_Effect::Bullet_Hit);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().parent(), &manager->transform());
    EXPECT_TRUE(a->activeSelf());
    Poolable* p = a->GetComponent<Poolable>();
    manager->ReturnPoolable(p);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(manager->Get_Obj_Effect_In_Pool(Type_Effect::Bullet_Hit), a);
    EXPECT_EQ(manager->Get_Obj_Effect_In_Pool(Type_Effect::Rocket_Exploresion), nullptr);  // no such entry
}

// With the time scale at zero, an effect timed on scaled time would never come back. The 0.5 s
// duration is bracketed instead: still out at 0.45 s, back in the pool by 0.55 s.
TEST(ScenePools, EffectsPlayThenComeBackAfterTheirDurationEvenWhileFrozen) {
    Engine engine;
    Prefab burst("Rocket_Exploresion", [](Scene& s) {
        GameObject* g = s.CreateObject("Rocket_Exploresion");
        g->AddComponent<Poolable>();
        g->AddComponent<ParticleSystem>()->main.duration = 0.5f;
        return g;
    });
    Core::Utilities::PoolManager* manager;
    {
        Scene::BuildScope scope(engine.scene());
        manager = GameObject::Create("PoolManager")->AddComponent<Core::Utilities::PoolManager>();
        // Three empty entries put the burst at index 3, the place that Rocket_Exploresion looks
        // up.
        manager->m_Poolables_Effect = {{}, {}, {}, {burst, 1}};
    }
    engine.Frame(1.0f / 60);
    GameObject* holder = GameObject::Create("holder");
    holder->transform().SetPosition(Vec3(3, 0, 7));
    Time::SetTimeScale(0.0f);
    manager->Play_Effect(Type_Effect::Rocket_Exploresion, &holder->transform());
    // While it plays, the effect hangs under the holder and takes its position. On its return it
    // must move back under the manager, or it would share the holder's fate.
    ASSERT_EQ(holder->transform().childCount(), 1);
    GameObject* effect = &holder->transform().GetChild(0)->gameObject();
    EXPECT_TRUE(effect->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(effect->transform().position(), Vec3(3, 0, 7));
    engine.RunSeconds(0.45f);
    EXPECT_TRUE(effect->activeSelf());
    engine.RunSeconds(0.1f);
    EXPECT_FALSE(effect->activeSelf());  // back in its pool, under the manager again
    EXPECT_EQ(effect->transform().parent(), &manager->transform());

    manager->Play_Effect(Type_Effect::Rocket_Exploresion, Vec3(1, 2, 3), 2.0f);
    EXPECT_EQ(effect->transform().position(), Vec3(1, 2, 3));  // the same object, reused
    EXPECT_EQ(effect->transform().localScale(), Vec3(2));
}

// Object n is built from template n modulo the number of templates, so two templates and five
// objects give a, b, a, b, a, all inactive and ready to hand out.
TEST(EnemyPools, TemplatesAreUsedInTurn) {
    Engine engine;
    auto* pool = MakeEnemyPool<PoolManager>({Named("a"), Named("b")}, 5);
    EXPECT_EQ(Names(*pool), (std::vector<std::string>{"a", "b", "a", "b", "a"}));
    for (const auto& h : pool->pooledObjectsList) EXPECT_FALSE(h->activeSelf());
}

TEST(EnemyPools, AnExhaustedPoolGrowsByOneOrReturnsNull) {
    Engine engine;
    auto* pool = MakeEnemyPool<PoolManager>({Named("a"), Named("b")}, 20);
    // Handing out activates the object, and being active is what marks it as taken, so each call
    // moves on to the next one in the list.
    for (int n = 0; n < 20; ++n) {
        GameObject* g = pool->GetPooledObject();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g, pool->pooledObjectsList[static_cast<size_t>(n)].Get());  // creation order
        EXPECT_TRUE(g->activeSelf());
    }
    GameObject* extra = pool->GetPooledObject();
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_TRUE(extra->name() == "a" || extra->name() == "b");
    EXPECT_EQ(pool->pooledObjectsList.size(), 21u);

    // A freed object is found again before any growth.
    pool->pooledObjectsList[3]->SetActive(false);
    // Deactivating the object is all it takes to free it; these pools have no return call.
    EXPECT_EQ(pool->GetPooledObject(), pool->pooledObjectsList[3].Get());

    // A pool that may not grow answers null once its only object is out, so callers have to be
    // ready for that.
    auto* fixed = MakeEnemyPool<PoolManager>({Named("c")}, 1, /*willGrow=*/false);
    ASSERT_NE(fixed->GetPooledObject(), nullptr);
    EXPECT_EQ(fixed->GetPooledObject(), nullptr);
    EXPECT_EQ(fixed->pooledObjectsList.size(), 1u);
}

// Each object made in turn is followed by a random extra, so an amount of 4 gives 8. The turn
// order sits at the even indices, a at 0 and 4, b at 2 and 6, and the odd ones can be either.
TEST(EnemyPools, RandomExtrasDoubleThePoolAndKeepTheirTemplateState) {
    Engine engine;
    auto* pool = MakeEnemyPool<EnemyPoolManager>({Named("a", false), Named("b", false)}, 4, true, true);
    ASSERT_EQ(pool->pooledObjectsList.size(), 8u);
    for (size_t n = 0; n < 8; n += 2) EXPECT_EQ(pool->pooledObjectsList[n]->name(), n % 4 == 0 ? "a" : "b");
    auto* activeTemplates = MakeEnemyPool<EnemyPoolManager>({Named("c", true)}, 2, true, true);
    EXPECT_FALSE(activeTemplates->pooledObjectsList[0]->activeSelf());
    EXPECT_TRUE(activeTemplates->pooledObjectsList[1]->activeSelf());  // the random one stays as made
}

// The enum value is the index of the slot, so a pool has to be stored under its own kind. A slot
// left unset gives null instead of failing.
TEST(EnemyPools, MasterPoolLooksUpByKindAndToleratesGaps) {
    Engine engine;
    auto* master = GameObject::Create("MasterPoolManager")->AddComponent<MasterPoolManager>();
    auto* galaga = MakeEnemyPool<PoolManager>({Named("galaga")}, 2);
    auto* boss = MakeEnemyPool<PoolManager>({Named("boss07")}, 1);
    master->enemyTypePool[static_cast<size_t>(NormalType::EnemyGalaga)] = galaga;
    master->enemyBossTypePool[static_cast<size_t>(BossType::Boss07)] = boss;
    EXPECT_EQ(master->GetNormalEnemyType(NormalType::EnemyGalaga)->name(), "galaga");
    EXPECT_EQ(master->GetBossEnemyType(BossType::Boss07)->name(), "boss07");
    EXPECT_EQ(master->GetNormalEnemyType(NormalType::Enemy01), nullptr);
}

}  // namespace
