#include <gtest/gtest.h>

#include "core/Update_Manager.h"
#include "platform/Engine.h"

namespace {

class Counted : public Base_Update {
public:
    void Loop_Update() override { ++updates; }
    void Loop_Fixed_Update() override { ++fixedUpdates; }
    int updates = 0;
    int fixedUpdates = 0;
};

TEST(UpdateDispatch, ServesRegisteredItemsAndDropsDestroyedOnesInTheSameFrame) {
    Engine engine;
    auto* manager = GameObject::Create("Update_Manager")->AddComponent<Update_Manager>();
    std::vector<Counted*> items;
    for (int n = 0; n < 3; ++n) items.push_back(GameObject::Create("item")->AddComponent<Counted>());
    engine.Frame(0.02f);  // Start registers each item before the frame's fixed step
    ASSERT_EQ(manager->m_All_Item_Update.size(), 3u);
    items[1]->Register_To_Base_Update();  // no duplicates
    EXPECT_EQ(manager->m_All_Item_Update.size(), 3u);

    engine.Frame(0.02f);
    for (Counted* c : items) {
        EXPECT_EQ(c->updates, 2);
        EXPECT_EQ(c->fixedUpdates, 2);
    }

    // Destroyed at the end of this frame; the next fixed step finds it gone, removes it and
    // still serves the other two, and so does the per-frame loop.
    Destroy(&items[1]->gameObject());
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_EQ(manager->m_All_Item_Update.size(), 2u);
    EXPECT_EQ(items[0]->updates, 4);
    EXPECT_EQ(items[2]->updates, 4);
    EXPECT_EQ(items[0]->fixedUpdates, 4);
    EXPECT_EQ(items[2]->fixedUpdates, 4);

    // Only the per-frame loop runs while time is frozen; it drops destroyed entries too.
    Destroy(&items[2]->gameObject());
    engine.Frame(0.02f);
    Time::SetTimeScale(0.0f);
    engine.Frame(0.02f);
    EXPECT_EQ(manager->m_All_Item_Update.size(), 1u);
    EXPECT_EQ(items[0]->updates, 6);
    EXPECT_EQ(items[0]->fixedUpdates, 5);
}

TEST(UpdateDispatch, ItemsStartingBeforeTheManagerStayUnregistered) {
    Engine engine;
    auto* early = GameObject::Create("early")->AddComponent<Counted>();
    engine.Frame(0.02f);
    auto* manager = GameObject::Create("Update_Manager")->AddComponent<Update_Manager>();
    engine.Frame(0.02f);
    EXPECT_TRUE(manager->m_All_Item_Update.empty());
    EXPECT_EQ(early->updates, 0);
}

}  // namespace
