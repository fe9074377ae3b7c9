// The scene singletons and the two application singletons across scene reloads.
#include <gtest/gtest.h>

#include "core/GameSingleton.h"
#include "core/RootManager.h"
#include "core/Singleton.h"
#include "persistence/DataSaved.h"
#include "platform/Log.h"
#include "support/World.h"

namespace {

class Radio : public Singleton<Radio> {};

TEST(SceneSingleton, ASecondInstanceRemovesItsWholeObject) {
    Engine engine;
    GameObject* first = GameObject::Create("first");
    first->AddComponent<Radio>();
    GameObject* second = GameObject::Create("second");
    second->AddComponent<Radio>();
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(first->IsAlive());
    EXPECT_EQ(Radio::Instance.Get(), first->GetComponent<Radio>());
    EXPECT_EQ(engine.scene().Find("second"), nullptr);
    Destroy(first);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(Radio::instanceExists());
}

TEST(AppSingletons, SurviveReloadsWhileTheirCopiesGo) {
    World w;
    w.Frames(1);
    // Handles, not addresses: a copy rebuilt in the same block would compare equal.
    const Handle<GameSingleton> game = GameSingleton::instance.Get();
    const Handle<RootManager> root = RootManager::Instance.Get();
    for (int reload = 1; reload <= 2; ++reload) {
        w.engine().scene().RequestLoad();
        w.Frames(2);
        EXPECT_TRUE(game.IsAlive());
        EXPECT_TRUE(root.IsAlive());
        EXPECT_EQ(GameSingleton::instance, game);
        EXPECT_EQ(RootManager::Instance, root);
    }
    // A game singleton copy leaves its empty object until the next reload clears it; a root
    // manager copy takes its object with it.
    int gameSingletons = 0, roots = 0, gameSingletonObjects = 0, rootObjects = 0;
    for (Transform* t : w.engine().scene().roots()) {
        GameObject& g = t->gameObject();
        if (g.GetComponent<GameSingleton>()) ++gameSingletons;
        if (g.GetComponent<RootManager>()) ++roots;
        if (g.name() == "GameSingleton") ++gameSingletonObjects;
        if (g.name() == "RootManager") ++rootObjects;
    }
    EXPECT_EQ(gameSingletons, 1);
    EXPECT_EQ(roots, 1);
    EXPECT_EQ(gameSingletonObjects, 2);
    EXPECT_EQ(rootObjects, 1);
    EXPECT_EQ(GameSingleton::NumberOfGame(), 0);  // reloads that were not restarts count nothing
}

TEST(AppSingletons, RootManagerSwitches) {
    World w(World::Options{1, false});
    {
        Scene::BuildScope scope(w.engine().scene());
        auto* root = GameObject::Create("RootManager")->AddComponent<RootManager>();
        root->is_Full_Coin = true;
        root->DisEnableLog = true;
    }
    EXPECT_FALSE(Debug::Enabled());
    Debug::SetEnabled(true);
    w.Frames(1);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 10000);
    EXPECT_EQ(Time::targetFrameRate(), 60);
}

}  // namespace
