/*
 * Checks when components receive their lifecycle calls as objects are created, switched on and
 * off, reparented, instantiated and destroyed. Most tests attach Recorder components that append
 * "name.Hook" entries to one shared log, run frames, and compare the joined text, so both the set
 * of calls and their order are pinned. Awake and OnEnable show up as soon as an object becomes
 * active, Start waits for a frame, and removal waits for the end of one. Tests clear the log
 * between steps so that each expectation covers just the last action.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/Engine.h"
#include "platform/Prefab.h"

namespace {

// Members are destroyed in reverse order, so log has to stay declared above engine.
// GameObject::Create and Destroy are called here without naming an engine, yet engine.Frame acts
// on their objects.
class Lifecycle : public ::testing::Test {
protected:
    CallLog log;  // outlives the engine, whose shutdown still logs
    Engine engine;
};

TEST_F(Lifecycle, ActiveObjectWakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>(log, "a", true);
    EXPECT_EQ(log.Joined(), "a.Awake a.OnEnable");
    engine.Frame(1.0f / 60);
    EXPECT_EQ(log.Joined(), "a.Awake a.OnEnable a.Start a.Update a.LateUpdate");
    log.Clear();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(log.Joined(), "a.Update a.LateUpdate");
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
    // The pooling case: built inactive, handed out by activation, returned by deactivation.
    GameObject* go = GameObject::Create("pooled");
    go->SetActive(false);
    // Added to an inactive object, so even Awake is held back; the three frames that follow leave
    // the log empty.
    auto* r = go->AddComponent<Recorder>(log, "p");
    engine.RunFrames(3);
    EXPECT_EQ(log.Joined(), "");
    go->SetActive(true);
    engine.Frame(1.0f / 60);
    go->SetActive(false);
    go->SetActive(true);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(log.Joined(), "p.Awake p.OnEnable p.Start p.OnDisable p.OnEnable");
    // One update for each of the two frames run while active; the three inactive frames added
    // none. The second activation brought OnEnable but no second Awake or Start.
    EXPECT_EQ(r->updates, 2);
    // Repeating a state changes nothing and calls nothing.
    log.Clear();
    go->SetActive(true);
    EXPECT_EQ(log.Joined(), "");
}

TEST_F(Lifecycle, ActivationPropagatesThroughHierarchy) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    GameObject* off = GameObject::Create("off", &child->transform());
    off->SetActive(false);
    parent->AddComponent<Recorder>(log, "P");
    child->AddComponent<Recorder>(log, "C");
    off->AddComponent<Recorder>(log, "O");
    log.Clear();
    parent->SetActive(false);
    // O is missing because its object was never active and so never awoke: a component that had no
    // OnEnable gets no OnDisable.
    EXPECT_EQ(log.Joined(), "P.OnDisable C.OnDisable");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    log.Clear();
    parent->SetActive(true);
    // Reactivating the parent leaves "off" alone, since its own flag is still false; it wakes only
    // when that flag is set below.
    EXPECT_EQ(log.Joined(), "P.OnEnable C.OnEnable");
    log.Clear();
    off->SetActive(true);
    EXPECT_EQ(log.Joined(), "O.Awake O.OnEnable");
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>(log, "a");
    // Disabled before any frame has run, so Start is still owed; it is paid in the first frame
    // after enabling, the same frame that brings the first update.
    r->SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_EQ(log.Joined(), "a.Awake a.OnEnable a.OnDisable");
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(log.Joined(), "a.Awake a.OnEnable a.OnDisable a.OnEnable a.Start");
    EXPECT_EQ(r->updates, 1);
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrame) {
    GameObject* go = GameObject::Create("a");
    GameObject* child = GameObject::Create("b", &go->transform());
    // This recorder also logs its updates, so an Update in the frame where the object dies would
    // break the exact log compared at the end.
    auto* r = go->AddComponent<Recorder>(log, "a", true);
    child->AddComponent<Recorder>(log, "b");
    Handle<GameObject> h(go);
    Handle<Recorder> hr(r);
    Handle<GameObject> hc(child);
    engine.Frame(1.0f / 60);
    log.Clear();
    Destroy(go);
    EXPECT_TRUE(h.IsAlive());
    EXPECT_TRUE(go->IsDestroyPending());
    engine.Frame(1.0f / 60);  // pending objects get no Update in the frame they die
    EXPECT_FALSE(h);
    EXPECT_FALSE(hr);
    EXPECT_FALSE(hc);
    // The whole hierarchy is disabled first, parent before child, and only then destroyed in the
    // same order. The raw pointers must not be used past this frame, which is why the checks go
    // through handles.
    EXPECT_EQ(log.Joined(), "a.OnDisable b.OnDisable a.OnDestroy b.OnDestroy");
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>(log, "a");
    go->AddComponent<Recorder>(log, "b");
    Destroy(r);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
    // Destroy(r) came before the first frame, so a never gets Start, while b starts normally.
    // Removal runs at the end of the frame, hence b.Start ahead of a.OnDisable.
    EXPECT_EQ(log.Joined(), "a.Awake a.OnEnable b.Awake b.OnEnable b.Start a.OnDisable a.OnDestroy");
}

TEST_F(Lifecycle, TemplateWakesAfterWholeHierarchyIsBuilt) {
    // Awake may look up siblings and children: they all exist by then.
    struct Finder : Component {
        CallLog* log;
        explicit Finder(CallLog& l) : log(&l) {}
        void Awake() override { log->Add(GetComponentInChildren<Recorder>(true) ? "found" : "missing"); }
    };
    Prefab prefab("tank", [this](Scene& s) {
        GameObject* root = s.CreateObject("tank");
        // Finder is added before the turret exists; if it woke right here, as it would outside a
        // prefab build, it would log "missing".
        root->AddComponent<Finder>(log);
        GameObject* turret = s.CreateObject("turret", &root->transform());
        turret->AddComponent<Recorder>(log, "turret");
        return root;
    });
    GameObject* go = Instantiate(prefab);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(log.Joined(), "found turret.Awake turret.OnEnable");
}

TEST_F(Lifecycle, InstantiateUnderInactiveParentDefersAwake) {
    GameObject* pool = GameObject::Create("pool");
    pool->SetActive(false);
    Prefab prefab("bullet", [this](Scene& s) {
        GameObject* b = s.CreateObject("bullet");
        b->AddComponent<Recorder>(log, "bullet");
        return b;
    });
    GameObject* b = Instantiate(prefab, &pool->transform());
    EXPECT_EQ(log.Joined(), "");
    // Leaving the inactive parent makes the bullet active in the hierarchy, so it wakes inside
    // this call, with no frame needed.
    b->transform().SetParent(nullptr);
    EXPECT_EQ(log.Joined(), "bullet.Awake bullet.OnEnable");
}

TEST_F(Lifecycle, LookupsInChildrenAndParents) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->transform());
    GameObject* leaf = GameObject::Create("leaf", &mid->transform());
    auto* rootRec = root->AddComponent<Recorder>(log, "r");
    auto* leafRec = leaf->AddComponent<Recorder>(log, "l");
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rootRec);
    // The leaf sits under the inactive mid and is left out, giving 1; passing true counts inactive
    // objects as well, giving 2.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(true), leafRec);
    Destroy(leafRec);
    // No frame has run since Destroy, yet the lookup already passes over the pending component and
    // climbs to the root's.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(true), rootRec);
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
}

TEST_F(Lifecycle, ApplicationMessagesReachEveryAwokenComponent) {
    GameObject::Create("a")->AddComponent<Recorder>(log, "a");
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Recorder>(log, "b");
    GameObject* inactive = GameObject::Create("never");
    inactive->SetActive(false);
    inactive->AddComponent<Recorder>(log, "never");
    // Switched off only after its recorder awoke, which is why b still gets the messages below
    // while "never" does not.
    off->SetActive(false);
    log.Clear();
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    engine.SendApplicationQuit();
    EXPECT_EQ(log.Joined(), "a.Pause b.Pause a.Resume b.Resume a.Quit b.Quit");
}

// The frame loop calls only the per-frame hooks a component's type has: its own, one from a
// base class, and one it keeps out of public view (counted as its own, never skipped).
class LateOnly : public Component {
public:
    explicit LateOnly(CallLog& log) : log_(&log) {}
    void LateUpdate() override { log_->Add("late"); }

protected:
    CallLog* log_;
};
// Declares no hook itself; the LateUpdate it inherits must still be detected.
class InheritsLate : public LateOnly {
public:
    using LateOnly::LateOnly;
};
class HiddenFixed : public Component {
public:
    explicit HiddenFixed(CallLog& log) : log_(&log) {}

private:
    void FixedUpdate() override { log_->Add("fixed"); }
    CallLog* log_;
};

TEST_F(Lifecycle, FrameLoopCallsTheHooksATypeHas) {
    static_assert(Component::FrameCallsOf<Component>() == 0);
    static_assert(Component::FrameCallsOf<Recorder>() == Component::kCallsAll);
    static_assert(Component::FrameCallsOf<LateOnly>() == Component::kCallsLateUpdate);
    static_assert(Component::FrameCallsOf<InheritsLate>() == Component::kCallsLateUpdate);
    // Tests one bit rather than equality, so only FixedUpdate is required here and further bits
    // would also pass.
    static_assert(Component::FrameCallsOf<HiddenFixed>() & Component::kCallsFixedUpdate);

    GameObject* go = GameObject::Create("a");
    go->AddComponent<InheritsLate>(log);
    go->AddComponent<HiddenFixed>(log);
    auto* r = go->AddComponent<Recorder>(log, "r");
    // Matching the fixed step to the frame length makes exactly one FixedUpdate fall in the single
    // frame run below.
    engine.time().fixedDeltaTime = 1.0f / 60;
    engine.Frame(1.0f / 60);
    // Order follows the phases of the frame, not the order of adding: r was added last but its
    // Start comes first, and "fixed" precedes "late" although InheritsLate was added before
    // HiddenFixed.
    EXPECT_EQ(log.Joined(), "r.Awake r.OnEnable r.Start fixed late");
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(r->fixedUpdates, 1);
}

}  // namespace
