#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/Engine.h"

namespace {

// A surviving singleton in the manner of the game's app singletons: the first instance
// survives loads; a later one removes itself (its component only, or its whole object).
class Keeper : public Component {
public:
    static inline Keeper* instance = nullptr;
    Keeper(CallLog& log, bool removeWholeObject) : log_(&log), removeWholeObject_(removeWholeObject) {}
    void Awake() override {
        if (instance && instance != this) {
            log_->Add("duplicate");
            if (removeWholeObject_)
                Destroy(&gameObject());
            else
                Destroy(this);
            return;
        }
        instance = this;
        DontDestroyOnLoad(&gameObject());
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

private:
    CallLog* log_;
    bool removeWholeObject_;
};

struct SceneLoadCase {
    bool removeWholeObject;
    size_t objectsAfterReload;  // keeper + level (+ the builder's second keeper object)
};

class SceneLoad : public ::testing::TestWithParam<SceneLoadCase> {};

TEST_P(SceneLoad, ReloadRebuildsSceneAndKeepsSurvivors) {
    CallLog log;  // outlives the engine, whose shutdown still logs
    Engine engine;
    int builds = 0;
    const bool whole = GetParam().removeWholeObject;
    engine.SetSceneBuilder([&](Scene& s) {
        ++builds;
        s.CreateObject("keeper")->AddComponent<Keeper>(log, whole);
        s.CreateObject("level")->AddComponent<Recorder>(log, "level" + std::to_string(builds));
    });
    engine.LoadScene();
    const Handle<Keeper> first = Keeper::instance;
    ASSERT_TRUE(first.IsAlive());
    engine.Frame(1.0f / 60);
    log.Clear();

    engine.scene().RequestLoad();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(first.IsAlive());  // survived, rather than rebuilt at the same address
    EXPECT_EQ(first.Get(), Keeper::instance);
    EXPECT_EQ(log.Joined(), "level1.OnDisable level1.OnDestroy duplicate level2.Awake level2.OnEnable");
    engine.Frame(1.0f / 60);  // the duplicate goes at the end of the frame it asked in
    EXPECT_EQ(engine.scene().objectCount(), GetParam().objectsAfterReload);
    Keeper::instance = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Duplicates, SceneLoad,
                         ::testing::Values(SceneLoadCase{true, 2u}, SceneLoadCase{false, 3u}));

}  // namespace
