#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

namespace {
struct TestRng {
    uint64_t s = 0x2545F4914F6CDD1Dull;
    float Next(float lo, float hi) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<float>(s >> 40) / static_cast<float>(1u << 24);
    }
    int Below(int n) { return static_cast<int>(Next(0, static_cast<float>(n))) % n; }
};
}  // namespace

// A crowded field (enough colliders per layer for the broadphase's grids) of balls that
// drift, teleport, ride a moving carrier, and switch off and on by collider and by object,
// step after step, against a brute-force model of the rules: every overlapping live pair
// whose layers meet is a contact; exits (both still live, neither switched in between),
// then enters (new, or switched off and on since), then stays, each in creation order,
// the older collider's object first.
TEST_F(Triggers, ACrowdedFieldFollowsABruteForceModelOfTheRules) {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SetAllLayersMeet(false);
    world.SetLayersMeet(1, 2, true);
    world.SetLayersMeet(2, 2, true);  // layer 3 meets nothing
    GameObject* carrier = GameObject::Create("carrier");

    constexpr int kBalls = 150;
    struct Item {
        GameObject* go;
        float radius;
        int layer;
        int epoch = 0;
        int offSteps = 0;
        bool byObject = false;
    };
    TestRng rng;
    std::vector<Item> balls;
    for (int i = 0; i < kBalls; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "b%03d", i);
        const float r = rng.Next(0.2f, 0.7f);
        const int layer = 1 + i % 3;
        GameObject* go = Ball(name, {rng.Next(-6, 6), 0, rng.Next(-10, 10)}, r, layer);
        if (i % 10 == 0) go->transform().SetParent(&carrier->transform());
        balls.push_back({go, r, layer});
    }
    auto meet = [](int a, int b) { return (a == 1 && b == 2) || (a == 2 && b == 1) || (a == 2 && b == 2); };
    auto live = [](const Item& b) { return b.offSteps == 0; };
    std::map<std::pair<int, int>, std::pair<int, int>> previous;  // contact -> epochs

    for (int step = 0; step < 40; ++step) {
        carrier->transform().SetPosition({rng.Next(-0.3f, 0.3f), 0, 0.2f * static_cast<float>(step % 7)});
        for (int i = 0; i < kBalls; ++i) {
            Item& b = balls[static_cast<size_t>(i)];
            Transform& t = b.go->transform();
            if (!t.parent()) {
                Vec3 p = t.position() + Vec3(rng.Next(-0.3f, 0.3f), 0, rng.Next(-0.3f, 0.3f));
                if (rng.Below(40) == 0) p = {rng.Next(-6, 6), 0, rng.Next(-10, 10)};  // back from the pool
                t.SetPosition(p);
            }
            auto* col = b.go->GetComponent<SphereCollider>();
            if (b.offSteps > 0 && --b.offSteps == 0) {
                ++b.epoch;
                if (b.byObject)
                    b.go->SetActive(true);
                else
                    col->SetEnabled(true);
            } else if (b.offSteps == 0 && rng.Below(25) == 0) {
                ++b.epoch;
                b.offSteps = 1 + rng.Below(3);
                b.byObject = rng.Below(2) == 0;
                if (b.byObject)
                    b.go->SetActive(false);
                else
                    col->SetEnabled(false);
            } else if (b.offSteps == 0 && rng.Below(60) == 0) {
                // Off and on again between two steps (a pool recycling it): a fresh contact.
                ++b.epoch;
                col->SetEnabled(false);
                ++b.epoch;
                col->SetEnabled(true);
            }
        }

        std::map<std::pair<int, int>, std::pair<int, int>> current;
        for (int i = 0; i < kBalls; ++i)
            for (int j = i + 1; j < kBalls; ++j) {
                const Item& a = balls[static_cast<size_t>(i)];
                const Item& b = balls[static_cast<size_t>(j)];
                if (!live(a) || !live(b) || !meet(a.layer, b.layer)) continue;
                const Vec3 d = a.go->transform().position() - b.go->transform().position();
                const float rr = a.radius + b.radius;
                if (glm::dot(d, d) <= rr * rr) current[{i, j}] = {a.epoch, b.epoch};
            }
        std::string exits, enters, stays;
        auto line = [&](std::string& to, int i, int j, const char* what) {
            const std::string a = balls[static_cast<size_t>(i)].go->name(), b = balls[static_cast<size_t>(j)].go->name();
            to += (to.empty() ? "" : " ") + a + ">" + b + "." + what + " " + b + ">" + a + "." + what;
        };
        for (const auto& [pair, epochs] : previous) {
            const Item& a = balls[static_cast<size_t>(pair.first)];
            const Item& b = balls[static_cast<size_t>(pair.second)];
            if (!current.count(pair) && live(a) && live(b) && a.epoch == epochs.first && b.epoch == epochs.second)
                line(exits, pair.first, pair.second, "Exit");
        }
        for (const auto& [pair, epochs] : current) {
            auto it = previous.find(pair);
            line(it != previous.end() && it->second == epochs ? stays : enters, pair.first, pair.second,
                 it != previous.end() && it->second == epochs ? "Stay" : "Enter");
        }
        std::string expected;
        for (const std::string* part : {&exits, &enters, &stays})
            if (!part->empty()) expected += (expected.empty() ? "" : " ") + *part;
        ASSERT_EQ(Step(), expected) << "step " << step;
        previous = current;
    }
    EXPECT_GT(previous.size(), 10u);
}

// A root object that is only moved is placed without its matrix; the shapes must be the
// very numbers the matrix gives (same seed, same run), and an object that turns, scales or
// gets a parent must leave that path.
TEST_F(Triggers, MoveOnlyPlacementGivesTheMatrixNumbers) {
    auto same = [](const WorldShape& a, const WorldShape& b) {
        bool eq = a.type == b.type && a.center == b.center && a.radius == b.radius && a.p0 == b.p0 &&
                  a.p1 == b.p1 && a.half == b.half;
        for (int i = 0; i < 3; ++i) eq = eq && a.axis[i] == b.axis[i];
        const Aabb x = a.Bounds(), y = b.Bounds();
        return eq && x.min == y.min && x.max == y.max;
    };
    const Vec3 positions[] = {{0, 0, 0}, {0.1f, -3.7f, 25.3f}, {-1e6f, 3e-7f, 12345.678f}, {-0.0f, 0, -0.3f}};
    const Vec3 centers[] = {{0, 0, 0}, {0.25f, -1.5f, 0.7f}, {-0.1f, 1e-3f, 9.9f}};
    for (const Vec3& p : positions)
        for (const Vec3& c : centers) {
            GameObject* go = GameObject::Create("shape");
            go->transform().SetPosition(p);
            auto* box = go->AddComponent<BoxCollider>(Vec3(0.2f, -0.6f, 3.3f));  // a negative size too
            auto* ball = go->AddComponent<SphereCollider>(-0.45f);
            auto* rod = go->AddComponent<CapsuleCollider>(0.3f, 2.2f, Axis::Z);
            auto* stub = go->AddComponent<CapsuleCollider>(0.8f, 1.0f, Axis::X);  // shorter than wide
            for (Collider* col : std::initializer_list<Collider*>{box, ball, rod, stub}) col->SetCenter(c);
            const Mat4& m = go->transform().localToWorldMatrix();
            EXPECT_TRUE(same(box->worldShape(), PlaceBox(m, c, box->size())));
            EXPECT_TRUE(same(ball->worldShape(), PlaceSphere(m, c, ball->radius())));
            EXPECT_TRUE(same(rod->worldShape(), PlaceCapsule(m, c, rod->radius(), rod->height(), 2)));
            EXPECT_TRUE(same(stub->worldShape(), PlaceCapsule(m, c, stub->radius(), stub->height(), 0)));
            go->SetActive(false);
        }

    // Turned, scaled, parented: the matrix is used, and the step sees each change.
    GameObject* target = Ball("target", {0, 0, 0}, 0.5f);
    GameObject* rod = GameObject::Create("rod");
    rod->AddComponent<BoxCollider>(Vec3(4, 0.2f, 0.2f));
    rod->AddComponent<Contacts>(log);
    rod->transform().SetPosition({0, 0, 1.2f});
    EXPECT_EQ(Step(), "");
    rod->transform().SetEulerAngles({0, 90, 0});  // now reaching along z, down to the target
    EXPECT_EQ(Step(), "target>rod.Enter rod>target.Enter");
    rod->transform().SetLocalScale({0.1f, 1, 1});  // shrunk along its length: out of reach
    EXPECT_EQ(Step(), "target>rod.Exit rod>target.Exit");
    GameObject* holder = GameObject::Create("holder");
    holder->transform().SetPosition({0, 0, -1.2f});
    rod->transform().SetLocalScale({1, 1, 1});
    rod->transform().SetLocalEulerAngles({0, 0, 0});
    rod->transform().SetParent(&holder->transform(), false);  // local (0, 0, 1.2) under the holder: at 0
    EXPECT_EQ(Step(), "target>rod.Enter rod>target.Enter");
    holder->transform().SetPosition({0, 0, 5});  // moved by its parent only
    EXPECT_EQ(Step(), "target>rod.Exit rod>target.Exit");
    (void)target;
}
