#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Recorder.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// Writes "self>other.Enter" and so on into a shared log; an optional action runs on enter.
class Contacts : public Component {
public:
    Contacts(CallLog& log, bool logStay = true) : log_(&log), logStay_(logStay) {}
    void OnTriggerEnter(Collider& other) override {
        Add(other, "Enter");
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override {
        if (logStay_) Add(other, "Stay");
    }
    void OnTriggerExit(Collider& other) override { Add(other, "Exit"); }
    std::function<void(Collider&)> onEnter;

private:
    void Add(Collider& other, const char* what) {
        log_->Add(gameObject().name() + ">" + other.gameObject().name() + "." + what);
    }
    CallLog* log_;
    bool logStay_;
};

class Triggers : public ::testing::Test {
protected:
    CallLog log;
    Engine engine;

    Triggers() { engine.LoadScene(); }

    GameObject* Ball(const std::string& name, Vec3 pos, float radius = 0.5f, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(pos);
        go->AddComponent<SphereCollider>(radius);
        go->AddComponent<Contacts>(log);
        return go;
    }
    // One frame holding exactly one fixed step; returns what it logged.
    std::string Step() {
        log.Clear();
        engine.Frame(0.02f);
        return log.Joined();
    }
};

}  // namespace

TEST_F(Triggers, MoveInStayMoveOut) {
    Ball("a", {0, 0, 0});
    GameObject* b = Ball("b", {5, 0, 0});
    EXPECT_EQ(Step(), "");
    b->transform().SetPosition({0.8f, 0, 0});
    EXPECT_EQ(Step(), "a>b.Enter b>a.Enter");  // the older collider's object hears first
    EXPECT_EQ(Step(), "a>b.Stay b>a.Stay");
    b->transform().SetPosition({0.9f, 0, 0});  // still touching: moving inside is no new contact
    EXPECT_EQ(Step(), "a>b.Stay b>a.Stay");
    b->transform().SetPosition({1.1f, 0, 0});
    EXPECT_EQ(Step(), "a>b.Exit b>a.Exit");
    EXPECT_EQ(Step(), "");
}

TEST_F(Triggers, TeleportInAndThrough) {
    GameObject* a = Ball("a", {0, 0, 0});
    GameObject* b = Ball("b", {-10, 0, 0});
    (void)a;
    b->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(Step(), "a>b.Enter b>a.Enter");
    b->transform().SetPosition({10, 0, 0});
    EXPECT_EQ(Step(), "a>b.Exit b>a.Exit");
    // Volumes are sampled once per step, not swept: jumping clean over one is no contact.
    b->transform().SetPosition({-10, 0, 0});
    EXPECT_EQ(Step(), "");
    // No fixed step at time scale 0, so no contacts either.
    Time::SetTimeScale(0);
    b->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(Step(), "");
    Time::SetTimeScale(1);
    EXPECT_EQ(Step(), "a>b.Enter b>a.Enter");
}

TEST_F(Triggers, DeactivationAndDisableSendNoExitReactivationEnters) {
    Ball("a", {0, 0, 0});
    GameObject* b = Ball("b", {0.5f, 0, 0});
    EXPECT_EQ(Step(), "a>b.Enter b>a.Enter");

    b->SetActive(false);
    EXPECT_EQ(Step(), "");
    b->SetActive(true);  // woken up inside the volume
    EXPECT_EQ(Step(), "a>b.Enter b>a.Enter");

    // A pool recycling the object between two steps: a fresh contact, not a stay.
    b->SetActive(false);
    b->SetActive(true);
    EXPECT_EQ(Step(), "a>b.Enter b>a.Enter");

    auto* col = b->GetComponent<SphereCollider>();
    col->SetEnabled(false);
    EXPECT_EQ(Step(), "");
    b->transform().SetPosition({9, 0, 0});  // leaves while off: still nothing
    EXPECT_EQ(Step(), "");
    b->transform().SetPosition({0.5f, 0, 0});
    col->SetEnabled(true);
    EXPECT_EQ(Step(), "a>b.Enter b>a.Enter");

    // A disabled receiver component hears nothing, the other side still does.
    b->GetComponent<Contacts>()->SetEnabled(false);
    EXPECT_EQ(Step(), "a>b.Stay");
}

TEST_F(Triggers, ParentDeactivationAndScaleAreFollowed) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = Ball("child", {3, 0, 0}, 0.5f);
    child->transform().SetParent(&parent->transform());
    Ball("target", {0, 0, 0}, 0.5f);
    EXPECT_EQ(Step(), "");
    parent->transform().SetLocalScale({3, 3, 3});  // child 9 from its parent, radius 1.5
    parent->transform().SetPosition(
        {-7.2f, 0, 0});  // child 1.8 from the target: only the scaled radius reaches
    EXPECT_EQ(Step(), "child>target.Enter target>child.Enter");
    parent->SetActive(false);
    EXPECT_EQ(Step(), "");
    parent->SetActive(true);
    EXPECT_EQ(Step(), "child>target.Enter target>child.Enter");
}

TEST_F(Triggers, LayerMatrixIsRespected) {
    constexpr int kEnemy = 9, kBullets = 20, kDetector = 15;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SetAllLayersMeet(false);
    world.SetLayersMeet(kBullets, kEnemy, true);
    world.SetLayersMeet(kEnemy, kDetector, true);
    EXPECT_TRUE(world.LayersMeet(kEnemy, kBullets));  // symmetric
    EXPECT_FALSE(world.LayersMeet(kBullets, kBullets));
    EXPECT_FALSE(world.LayersMeet(kBullets, 40));

    Ball("enemy", {0, 0, 0}, 0.5f, kEnemy);
    Ball("bullet1", {0.3f, 0, 0}, 0.5f, kBullets);
    Ball("bullet2", {0.4f, 0, 0}, 0.5f, kBullets);
    Ball("zone", {0, 0, 0}, 5.0f, kDetector);
    EXPECT_EQ(Step(),
              "enemy>bullet1.Enter bullet1>enemy.Enter enemy>bullet2.Enter bullet2>enemy.Enter "
              "enemy>zone.Enter zone>enemy.Enter");

    // Cutting a layer pair while in contact ends the contact with an exit: both still live.
    world.SetLayersMeet(kEnemy, kDetector, false);
    log.Clear();
    engine.Frame(0.02f);
    EXPECT_EQ(log.Joined(),
              "enemy>zone.Exit zone>enemy.Exit enemy>bullet1.Stay bullet1>enemy.Stay "
              "enemy>bullet2.Stay bullet2>enemy.Stay");

    // A position gone NaN (a bad tween, a division by zero) meets nothing and breaks nothing.
    Ball("lost", {std::nanf(""), 0, 0}, 0.5f, kEnemy);
    Ball("lost bullet", {0.2f, 0, std::nanf("")}, 0.5f, kBullets);
    log.Clear();
    engine.Frame(0.02f);
    EXPECT_EQ(log.Joined().find("lost"), std::string::npos);

    GameObject* odd = Ball("odd", {0, 0, 0}, 0.5f, 77);  // a layer outside 0-31 meets nothing
    LogCapture capture;
    log.Clear();
    engine.Frame(0.02f);
    EXPECT_EQ(log.Joined().find("odd"), std::string::npos);
    EXPECT_TRUE(capture.Contains("outside 0-31"));
    (void)odd;
}

TEST_F(Triggers, OrderIsStableByCreation) {
    GameObject* hub = Ball("hub", {50, 0, 0}, 3.0f);
    Ball("c1", {0, 0, 0});
    Ball("c2", {0, 0, 0.2f});
    Ball("c3", {0, 0, -0.2f});
    GameObject* early = Ball("early", {-50, 0, 0});
    for (const char* n : {"c3", "c1", "c2"}) engine.scene().Find(n)->transform().SetPosition({51, 0, 0});
    (void)hub;
    early->transform().SetPosition({50.5f, 0, 0});
    const std::string first = Step();
    EXPECT_EQ(first,
              "hub>c1.Enter c1>hub.Enter hub>c2.Enter c2>hub.Enter hub>c3.Enter c3>hub.Enter hub>early.Enter "
              "early>hub.Enter c1>c2.Enter c2>c1.Enter c1>c3.Enter c3>c1.Enter c1>early.Enter early>c1.Enter "
              "c2>c3.Enter c3>c2.Enter c2>early.Enter early>c2.Enter c3>early.Enter early>c3.Enter");
    // Exits come before enters and stays within one step.
    early->transform().SetPosition({-50, 0, 0});
    GameObject* late = Ball("late", {50, 0, 2.8f}, 0.5f);
    (void)late;
    const std::string second = Step();
    EXPECT_EQ(second.substr(0, second.find(" hub>late.Enter")),
              "hub>early.Exit early>hub.Exit c1>early.Exit early>c1.Exit c2>early.Exit early>c2.Exit "
              "c3>early.Exit early>c3.Exit");
    EXPECT_NE(second.find("hub>late.Enter late>hub.Enter hub>c1.Stay"), std::string::npos);
}

TEST_F(Triggers, DestroyInsideCallback) {
    // The explosion case: it destroys itself on its first hit, yet every enemy it touches
    // in that step is hit; it hears nothing itself after the destroy, and never again.
    GameObject* e1 = Ball("e1", {0, 0, 0});
    GameObject* e2 = Ball("e2", {0, 0, 1});
    Handle<GameObject> blastHandle = Ball("blast", {50, 0, 0}, 1.5f);
    e1->transform().SetPosition({0, 0, 20});  // keep the enemies apart from each other
    e2->transform().SetPosition({0, 0, -20});
    EXPECT_EQ(Step(), "");
    for (GameObject* e : {e1, e2})
        e->GetComponent<Contacts>()->onEnter = [&](Collider& other) {
            if (other.gameObject().name() == "blast") Destroy(&other.gameObject());
        };
    e1->transform().SetPosition({50, 0, 1});
    e2->transform().SetPosition({50, 0, -1});
    EXPECT_EQ(Step(), "e1>blast.Enter e2>blast.Enter");
    EXPECT_FALSE(blastHandle.IsAlive());  // gone at the end of that frame
    EXPECT_EQ(Step(), "");                // no stay, no exit, for anyone
    EXPECT_EQ(PhysicsWorld::Get().contactCount(), 0u);
}

TEST_F(Triggers, DestroyPendingObjectSitsOutLaterStepsOfTheFrame) {
    GameObject* a = Ball("a", {0, 0, 0});
    Ball("b", {0.5f, 0, 0});
    EXPECT_EQ(Step(), "a>b.Enter b>a.Enter");
    // Two fixed steps in one frame; the object destroyed in between drops out silently.
    Handle<GameObject> handle = a;
    Destroy(a);
    log.Clear();
    engine.Frame(0.04f);
    EXPECT_EQ(log.Joined(), "");
    EXPECT_FALSE(handle.IsAlive());
}

TEST_F(Triggers, DeactivateInsideCallbackEndsThatColliderForTheStep) {
    // The ordinary bullet: the first enemy it reaches switches it off, so a second enemy
    // overlapping in the same step is not hit, and the bullet hears nothing.
    GameObject* e1 = Ball("e1", {0, 0, 0});
    GameObject* e2 = Ball("e2", {0.6f, 0, 0});
    GameObject* bullet = Ball("bullet", {30, 0, 0}, 0.5f);
    EXPECT_EQ(Step(), "e1>e2.Enter e2>e1.Enter");
    e1->GetComponent<Contacts>()->onEnter = [&](Collider& other) {
        if (&other.gameObject() == bullet) bullet->SetActive(false);
    };
    bullet->transform().SetPosition({0.3f, 0, 0});
    EXPECT_EQ(Step(), "e1>bullet.Enter e1>e2.Stay e2>e1.Stay");
    bullet->SetActive(true);  // handed out again at the same place
    EXPECT_EQ(Step(), "e1>bullet.Enter e1>e2.Stay e2>e1.Stay");
    (void)e2;
}

TEST_F(Triggers, AddMoveAndDisableInsideCallback) {
    GameObject* a = Ball("a", {0, 0, 0});
    GameObject* b = Ball("b", {5, 0, 0});
    GameObject* spawned = nullptr;
    a->GetComponent<Contacts>()->onEnter = [&](Collider& other) {
        if (&other.gameObject() != b) return;
        spawned = Ball("spawned", {0, 0, 0});                  // counts from the next step
        b->transform().SetPosition({40, 0, 0});                // so does a move
        a->GetComponent<SphereCollider>()->SetEnabled(false);  // and b no longer hears of a
    };
    b->transform().SetPosition({0.5f, 0, 0});
    EXPECT_EQ(Step(), "a>b.Enter");
    ASSERT_NE(spawned, nullptr);
    // a's collider is off, b has gone: only the spawned ball's contacts remain (none).
    EXPECT_EQ(Step(), "");
    a->GetComponent<SphereCollider>()->SetEnabled(true);
    EXPECT_EQ(Step(), "a>spawned.Enter spawned>a.Enter");
}

TEST_F(Triggers, ShapesAndRigidbodyAncestor) {
    GameObject* body = GameObject::Create("body");
    body->AddComponent<Rigidbody>();
    body->AddComponent<Contacts>(log);
    GameObject* part = GameObject::Create("part", &body->transform());
    part->AddComponent<BoxCollider>(Vec3(2, 1, 1));
    part->AddComponent<Contacts>(log);
    GameObject* rod = GameObject::Create("rod");
    auto* capsule = rod->AddComponent<CapsuleCollider>(0.25f, 4.0f, Axis::X);
    rod->transform().SetPosition({0, 0, 3});
    EXPECT_EQ(Step(), "");
    capsule->SetCenter({0, 0, -2.3f});  // 0.2 from the box face, radius 0.25  // shape edits count like moves
    EXPECT_EQ(Step(), "part>rod.Enter body>rod.Enter");
    EXPECT_TRUE(PhysicsWorld::Get().IsTouching(*capsule, *part->GetComponent<BoxCollider>()));
    EXPECT_EQ(part->GetComponent<BoxCollider>()->attachedRigidbody(), body->GetComponent<Rigidbody>());
    capsule->SetRadius(0.05f);  // now 0.15 short of the box face
    EXPECT_EQ(Step(), "part>rod.Exit body>rod.Exit");
    EXPECT_FALSE(PhysicsWorld::Get().IsTouching(*capsule, *part->GetComponent<BoxCollider>()));
}

TEST_F(Triggers, SceneReloadDropsContactsSilently) {
    int builds = 0;
    engine.SetSceneBuilder([&](Scene&) {
        ++builds;
        Ball("a", {0, 0, 0});
        Ball("b", {0.5f, 0, 0});
    });
    engine.LoadScene();
    EXPECT_EQ(Step(), "a>b.Enter b>a.Enter");
    engine.scene().RequestLoad();
    EXPECT_EQ(Step(), "a>b.Stay b>a.Stay");    // the load happens at the end of that frame
    EXPECT_EQ(Step(), "a>b.Enter b>a.Enter");  // fresh objects, fresh contact
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 2u);
}

TEST_F(Triggers, RaycastFindsTheNearestLiveColliderOnTheMask) {
    GameObject* nearBall = Ball("near", {0, 0, 5}, 0.5f, 13);
    Ball("far", {0, 0, 9}, 0.5f, 13);
    Ball("other layer", {0, 0, 2}, 0.5f, 4);
    PhysicsWorld& world = PhysicsWorld::Get();
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 2}, hit, 100, 1u << 13));  // direction need not be unit
    EXPECT_EQ(hit.collider->gameObject().name(), "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "other layer");
    nearBall->SetActive(false);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1u << 13));
    EXPECT_EQ(hit.collider->gameObject().name(), "far");
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit, 5, 1u << 13));  // out of reach
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, hit));               // no direction
    EXPECT_EQ(nearBall->GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
}

namespace {
// Moves its object by a fixed amount in every fixed step and notes the step in the log.
class Mover : public Component {
public:
    Mover(CallLog& log, Vec3 delta) : log_(&log), delta_(delta) {}
    void FixedUpdate() override {
        log_->Add(gameObject().name() + ".FixedUpdate");
        transform().SetPosition(transform().position() + delta_);
    }

private:
    CallLog* log_;
    Vec3 delta_;
};
}  // namespace

TEST_F(Triggers, ContactsSeeWhereFixedUpdateLeftThings) {
    Ball("wall", {0, 0, 0});
    GameObject* runner = Ball("runner", {-1.5f, 0, 0});
    runner->AddComponent<Mover>(log, Vec3(0.6f, 0, 0));
    EXPECT_EQ(Step(), "runner.FixedUpdate wall>runner.Enter runner>wall.Enter");  // -0.9: touching
    // Two fixed steps in one frame: each step's contacts follow its own FixedUpdate.
    log.Clear();
    engine.Frame(0.04f);
    EXPECT_EQ(log.Joined(),
              "runner.FixedUpdate wall>runner.Stay runner>wall.Stay "   // -0.3
              "runner.FixedUpdate wall>runner.Stay runner>wall.Stay");  // 0.3
}

TEST_F(Triggers, EachColliderPairIsItsOwnContact) {
    // Two volumes on one object: each reports its own contact, and they never touch
    // each other.
    GameObject* twin = Ball("twin", {0, 0, 0});
    twin->AddComponent<BoxCollider>(Vec3(1, 1, 1));
    Ball("visitor", {0.6f, 0, 0});
    EXPECT_EQ(Step(), "twin>visitor.Enter visitor>twin.Enter twin>visitor.Enter visitor>twin.Enter");
    EXPECT_EQ(PhysicsWorld::Get().contactCount(), 2u);
    twin->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Step(), "twin>visitor.Stay visitor>twin.Stay");
}
