// Pooled copies are built asleep and first show in play: the render and UI lists must
// already have room for them then, however many show at once.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/AllocCounter.h"

TEST(ShowingPooledCopies, TheFirstShowingOfEveryCopyAtOnceGrowsNoList) {
    Engine engine;
    engine.LoadScene();
    Scene& scene = engine.scene();
    constexpr int kCopies = 300;
    std::vector<GameObject*> copies;
    {
        Scene::BuildScope build(scene);
        for (int i = 0; i < kCopies; ++i) {
            GameObject* go = GameObject::Create("Copy");
            go->AddComponent<MeshRenderer>(Mesh::SharedBox(), nullptr);
            GameObject* popup = GameObject::Create("Popup");
            popup->AddComponent<RectTransform>();  // as the UI builders make them
            popup->AddComponent<Canvas>();
            popup->transform().SetParent(&go->transform(), false);
            go->SetActive(false);
            copies.push_back(go);
        }
    }
    engine.RunFrames(2);
    ASSERT_TRUE(RenderWorld::Get().renderers().empty());

    AllocCounter::Scope scope;
    for (GameObject* go : copies) go->SetActive(true);
    const uint64_t allocations = scope.Allocations();
    EXPECT_EQ(RenderWorld::Get().renderers().size(), static_cast<size_t>(kCopies));
    EXPECT_EQ(allocations, 0u);

    // A copy destroyed gives its room back: a new scene's lists are sized by what it builds.
    for (GameObject* go : copies) Destroy(go);
    engine.RunFrames(1);
    EXPECT_TRUE(RenderWorld::Get().renderers().empty());
}
