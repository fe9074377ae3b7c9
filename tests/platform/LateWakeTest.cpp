// Objects built inside a late-wake scope sleep past the build and wake, in creation order,
// when the scene is asked to (WakeLate): each top-level sleeper with the sleepers made under
// it, at least one a call, all of them for a negative budget. Parts of the build queued with
// BuildLater run after the sleepers before them, and their objects sleep in turn.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/Engine.h"

namespace {

// A scene of: "menu" (wakes with the build), then late "poolA" with a child "enemyA" and
// late "poolB" under the awake "pools" holder.
struct LateScene {
    CallLog log;
    Engine engine;
    LateScene() {
        engine.SetSceneBuilder([this](Scene& s) {
            s.CreateObject("menu")->AddComponent<Recorder>(log, "menu");
            GameObject* holder = s.CreateObject("pools");
            {
                Scene::LateWakeScope late(s);
                GameObject* a = s.CreateObject("poolA");
                a->AddComponent<Recorder>(log, "poolA");
                s.CreateObject("enemyA", &a->transform())->AddComponent<Recorder>(log, "enemyA");
                s.CreateObject("poolB", &holder->transform())->AddComponent<Recorder>(log, "poolB");
            }
            s.CreateObject("hud")->AddComponent<Recorder>(log, "hud");
        });
        engine.LoadScene();
    }
    GameObject* Find(const char* name) {
        for (Transform* r : engine.scene().roots()) {
            if (r->gameObject().name() == name) return &r->gameObject();
            for (Transform* c : r->children())
                if (c->gameObject().name() == name) return &c->gameObject();
        }
        return nullptr;
    }
};

TEST(LateWake, SleepersWaitPastTheBuildThenWakeInCreationOrder) {
    LateScene s;
    EXPECT_EQ(s.log.Joined(), "menu.Awake menu.OnEnable hud.Awake hud.OnEnable");
    EXPECT_TRUE(s.engine.scene().hasLateWakes());
    EXPECT_FALSE(s.Find("poolA")->activeInHierarchy());
    EXPECT_FALSE(s.Find("poolB")->activeInHierarchy());
    // Frames pass without them: no Start, no Update.
    s.engine.Frame(1.0f / 60);
    s.log.Clear();

    // A zero budget still wakes one top-level sleeper, and its child with it.
    EXPECT_TRUE(s.engine.scene().WakeLate(0.0));
    EXPECT_EQ(s.log.Joined(), "poolA.Awake poolA.OnEnable enemyA.Awake enemyA.OnEnable");
    EXPECT_TRUE(s.Find("enemyA")->activeInHierarchy());
    EXPECT_FALSE(s.Find("poolB")->activeInHierarchy());
    s.log.Clear();
    EXPECT_FALSE(s.engine.scene().WakeLate(0.0));
    EXPECT_EQ(s.log.Joined(), "poolB.Awake poolB.OnEnable");
    EXPECT_FALSE(s.engine.scene().hasLateWakes());
    s.log.Clear();
    s.engine.Frame(1.0f / 60);
    EXPECT_EQ(s.log.Joined(), "poolA.Start enemyA.Start poolB.Start");
}

TEST(LateWake, ANegativeBudgetWakesAllAndGoneSleepersAreSkipped) {
    LateScene s;
    s.engine.scene().Destroy(s.Find("poolA"));
    s.engine.Frame(1.0f / 60);
    s.log.Clear();
    EXPECT_FALSE(s.engine.scene().WakeLate(-1.0));
    EXPECT_EQ(s.log.Joined(), "poolB.Awake poolB.OnEnable");
    EXPECT_TRUE(s.Find("poolB")->activeInHierarchy());
}

TEST(LateWake, AReloadBuildsNewSleepersAndDropsTheOldOnes) {
    LateScene s;
    s.engine.scene().RequestLoad();
    s.engine.Frame(1.0f / 60);
    s.log.Clear();
    // Only the new scene's two sleepers wake (the old scene's are gone with it).
    EXPECT_TRUE(s.engine.scene().WakeLate(0.0));
    EXPECT_FALSE(s.engine.scene().WakeLate(0.0));
    EXPECT_EQ(s.log.Joined(), "poolA.Awake poolA.OnEnable enemyA.Awake enemyA.OnEnable poolB.Awake poolB.OnEnable");
}

TEST(LateWake, PartsBuiltLaterRunInOrderAfterTheSleepersAndAReloadDropsThem) {
    CallLog log;
    Engine engine;
    int parts = 0;
    engine.SetSceneBuilder([&](Scene& s) {
        {
            Scene::LateWakeScope late(s);
            s.CreateObject("sleeper")->AddComponent<Recorder>(log, "sleeper");
        }
        s.BuildLater([&](Scene& p) {
            ++parts;
            GameObject* pool = p.CreateObject("pool1");
            pool->AddComponent<Recorder>(log, "pool1");
            p.CreateObject("enemy1", &pool->transform())->AddComponent<Recorder>(log, "enemy1");
        });
        s.BuildLater([&](Scene& p) {
            ++parts;
            p.CreateObject("pool2")->AddComponent<Recorder>(log, "pool2");
        });
        s.CreateObject("menu")->AddComponent<Recorder>(log, "menu");
    });
    engine.LoadScene();
    EXPECT_EQ(log.Joined(), "menu.Awake menu.OnEnable");
    EXPECT_EQ(parts, 0);
    log.Clear();
    // One step a call at a zero budget: the sleeper, the first part's build, its pool with
    // the enemy under it, the second part, its pool.
    Scene& scene = engine.scene();
    EXPECT_TRUE(scene.WakeLate(0.0));
    EXPECT_EQ(log.Joined(), "sleeper.Awake sleeper.OnEnable");
    EXPECT_TRUE(scene.WakeLate(0.0));
    EXPECT_EQ(parts, 1);
    EXPECT_EQ(log.Joined(), "sleeper.Awake sleeper.OnEnable");  // built, still asleep
    EXPECT_TRUE(scene.WakeLate(0.0));
    EXPECT_EQ(log.Joined(), "sleeper.Awake sleeper.OnEnable pool1.Awake pool1.OnEnable enemy1.Awake enemy1.OnEnable");
    log.Clear();
    EXPECT_FALSE(scene.WakeLate(-1.0));
    EXPECT_EQ(parts, 2);
    EXPECT_EQ(log.Joined(), "pool2.Awake pool2.OnEnable");

    // A reload before the parts ran: the old scene's parts never run; the new scene's do.
    scene.RequestLoad();
    engine.Frame(1.0f / 60);
    parts = 0;
    scene.RequestLoad();
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(scene.WakeLate(-1.0));
    EXPECT_EQ(parts, 2);
}

TEST(LateWake, OutsideABuildTheScopeChangesNothing) {
    CallLog log;
    Engine engine;
    engine.LoadScene();
    Scene::LateWakeScope late(engine.scene());
    engine.scene().CreateObject("now")->AddComponent<Recorder>(log, "now");
    EXPECT_EQ(log.Joined(), "now.Awake now.OnEnable");
    EXPECT_FALSE(engine.scene().hasLateWakes());
}

}  // namespace
