// Scene::shownRoots() is the active subset of roots(), in the same order, whatever the
// scene did to get there; Scene::Find, which starts from it, finds what a walk from every
// root finds. Checked against the plain definitions after each of many mixed changes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace {

std::vector<Transform*> ActiveRoots(const Scene& scene) {
    std::vector<Transform*> out;
    for (Transform* r : scene.roots())
        if (r->gameObject().activeInHierarchy()) out.push_back(r);
    return out;
}

GameObject* FindFromEveryRoot(GameObject& g, const std::string& name) {
    if (!g.activeInHierarchy()) return nullptr;
    if (g.name() == name) return &g;
    for (Transform* c : g.transform().children())
        if (GameObject* found = FindFromEveryRoot(c->gameObject(), name)) return found;
    return nullptr;
}

// Moves its object to the top level when it wakes, as some of the game's objects do.
class LeavesParentOnAwake : public Component {
public:
    void Awake() override { transform().SetParent(nullptr, false); }
};

TEST(ShownRoots, MatchTheActiveRootsInOrderThroughMixedChanges) {
    Engine engine;
    engine.LoadScene();
    Scene& scene = engine.scene();
    std::mt19937 rng(20261225);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<Handle<GameObject>> made;
    auto any = [&]() -> GameObject* {
        for (int tries = 0; tries < 8 && !made.empty(); ++tries)
            if (GameObject* g = made[static_cast<size_t>(pick(static_cast<int>(made.size())))].Get();
                g && !g->IsDestroyPending())
                return g;
        return nullptr;
    };
    auto create = [&](Transform* parent) {
        GameObject* g = scene.CreateObject("n" + std::to_string(pick(6)), parent);
        if (pick(3) == 0) g->SetActive(false);
        if (pick(10) == 0) g->AddComponent<LeavesParentOnAwake>();
        made.emplace_back(g);
    };
    for (int step = 0; step < 3000; ++step) {
        GameObject* g = any();
        switch (pick(9)) {
            case 0: create(nullptr); break;
            case 1: create(g ? &g->transform() : nullptr); break;
            case 2:
                if (g) g->SetActive(!g->activeSelf());
                break;
            case 3:
                if (GameObject* to = any(); g)
                    g->transform().SetParent(pick(3) == 0 || !to ? nullptr : &to->transform(), pick(2) == 0);
                break;
            case 4:
                if (g && !g->transform().parent())
                    g->transform().SetSiblingIndex(pick(static_cast<int>(scene.roots().size()) + 1));
                break;
            case 5:
                if (g) scene.Destroy(g);
                break;
            case 6: {
                // Objects made inside a build wake together when it ends.
                Scene::BuildScope build(scene);
                create(nullptr);
                create(g ? &g->transform() : nullptr);
                break;
            }
            case 7:
                engine.Frame(1.0f / 60);  // pending destructions happen here
                break;
            default: {
                const std::string name = "n" + std::to_string(pick(6));
                GameObject* expected = nullptr;
                for (Transform* r : scene.roots())
                    if ((expected = FindFromEveryRoot(r->gameObject(), name))) break;
                ASSERT_EQ(scene.Find(name), expected) << "step " << step;
                break;
            }
        }
        ASSERT_EQ(scene.shownRoots(), ActiveRoots(scene)) << "step " << step;
    }
    // The mix reached a real scene: many roots, some of them showing.
    EXPECT_GT(scene.roots().size(), 50u);
    EXPECT_GT(scene.shownRoots().size(), 10u);
}

TEST(ShownRoots, ASceneLoadLeavesOnlyTheNewSceneShowing) {
    Engine engine;
    int builds = 0;
    engine.SetSceneBuilder([&](Scene& s) {
        ++builds;
        s.CreateObject("a");
        s.CreateObject("hidden")->SetActive(false);
        GameObject* kept = s.CreateObject("b");
        if (builds == 1) s.DontDestroyOnLoad(kept);
    });
    engine.LoadScene();
    engine.scene().RequestLoad();
    engine.Frame(1.0f / 60);
    ASSERT_EQ(builds, 2);
    std::vector<std::string> names;
    for (Transform* r : engine.scene().shownRoots()) names.push_back(r->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_EQ(engine.scene().shownRoots(), ActiveRoots(engine.scene()));
}

}  // namespace
