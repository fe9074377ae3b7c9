/*
 * Runs bullet patterns written as JSON through a real engine with a fixed frame step, and compares
 * the bullets in the scene with positions and counts worked out by hand. A fixture test reads a
 * pattern into the library, hands its pointer to the shooter, steps frames and then collects the
 * active bullets by object name. The pattern has to be added before the shooter starts or its
 * first frame runs. The library tests at the end need no engine: they check error messages and the
 * totals of nested repeats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/emitter/EmitterBulletPools.h"
#include "platform/emitter/ShotController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A shooter at (0, 0, 10) with a pool of bare bullets, and the player stand-in to aim at.
class ShotControllerTest : public ::testing::Test {
protected:
    // Held by pointer so that Fresh can replace the engine in the middle of a test. The raw
    // pointers below are set again with each new engine and must not be kept across Fresh.
    std::unique_ptr<Engine> engine_;
    EmitterBulletPools* pools = nullptr;
    ShotController* shooter = nullptr;
    GameObject* target = nullptr;
    // Load returns a pointer into this member, so treat that pointer as good only until the next
    // Load.
    PatternLibrary library;

    Engine& engine() { return *engine_; }
    void SetUp() override { Fresh(); }
    // A new engine with the shooter, its pool and the target.
    void Fresh() {
        // Destroys the old engine first; the assignment alone would build the new one while the
        // old one still existed.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        // The scope lasts to the end of Fresh, so the pool's kinds and the shooter's target are
        // set before it closes.
        Scene::BuildScope scope(engine().scene());
        GameObject* p = engine().scene().CreateObject("Pools");
        pools = p->AddComponent<EmitterBulletPools>();
        // The name "dot" has to agree in three places: here, in the bullet names Load accepts, and
        // in the object name Bullets looks for. As the first kind it has index 0 in PoolSize.
        pools->kinds = {{"dot", Prefab("dot", [](Scene& s) { return s.CreateObject("dot"); }), 8}};
        GameObject* g = engine().scene().CreateObject("Shooter");
        g->transform().SetPosition(Vec3(0, 0, 10));
        shooter = g->AddComponent<ShotController>();
        shooter->ResetToGorlundDefault(false);
        target = engine().scene().CreateObject("Target");
        // Straight along +x from the shooter at the same z, so an aimed shot leaves at 90° as At
        // measures angles.
        target->transform().SetPosition(Vec3(10, 0, 10));
        shooter->aimTarget = target;
    }

    // Wraps one bare pattern as the entry "p" of a library; the closing "}}" ends the two objects
    // opened in the raw string.
    const ShotPattern* Load(const std::string& json) {
        library = PatternLibrary::Read(
            ContentFile::FromText("patterns.json", R"({"patterns": {"p": )" + json + "}}"), {"dot"});
        return library.Find("p");
    }
    // Rounds instead of truncating: 0.3 s is 18 frames, and a quotient a hair under 18 would
    // otherwise lose one.
    void Seconds(float s) { engine().RunFrames(static_cast<int>(std::lround(s / kFrame)), kFrame); }

    // Looks at active scene roots only, so bullets waiting in the pool don't count. The result is
    // in scene order, not firing order.
    std::vector<Vec3> Bullets() {
        std::vector<Vec3> out;
        for (Transform* t : engine().scene().roots())
            if (t->gameObject().name() == "dot" && t->gameObject().activeSelf()) out.push_back(t->position());
        return out;
    }
};

// Angles start at -z and turn toward +x: At(0, 5) is (0, 0, 5) and At(90, 2) is (2, 0, 10).
Vec3 At(float degrees, float distance, Vec3 from = Vec3(0, 0, 10)) {
    const float r = degrees * Mathf::Deg2Rad;
    return from + Vec3(std::sin(r), 0, -std::cos(r)) * distance;
}

struct GeometryCase {
    const char* name;
    const char* pattern;
    float seconds;
    std::vector<Vec3> expected;
};

// Expected points are worked out from time and speed. The wave flies 0.5 s at 4, from z 10 to 8,
// and 0.5 s at 0.5 Hz is a quarter period, where the sine is 1, so x is 1. The speed change covers
// 2 * 0.5 + 6 * 0.5 = 4, ending at z 6.
std::vector<GeometryCase> GeometryCases() {
    std::vector<GeometryCase> cases;
    // A ring of 8 at speed 5: one second out, 45° apart, starting straight down.
    GeometryCase ring{"ring", R"({"fire": {"count": 8, "spread": 360, "speed": 5, "direction": {"absolute": 0}}})",
                      1.0f, {}};
    // A full circle is divided by the count, 360 / 8 = 45°, or the first and last bullet would
    // coincide. The open fan below is divided by its gaps instead: 40 / 2 = 20°.
    for (int i = 0; i < 8; ++i) ring.expected.push_back(At(45.0f * i, 5.0f));
    cases.push_back(ring);
    // A spiral: four volleys of two opposite bullets, 0.25 s apart, each turned 30° on.
    GeometryCase spiral{"spiral",
                        R"({"volleys": 4, "interval": 0.25, "rotation": 30,
                            "fire": {"count": 2, "spread": 360, "speed": 4, "direction": {"absolute": 0}}})",
                        1.0f, {}};
    // Volley k leaves at 0.25 * k s and has flown the rest of the second: for k = 2 that is 0.5 s
    // at 4, so 2 units out at 60° and 240°.
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j) spiral.expected.push_back(At(30.0f * k + 180.0f * j, 4.0f * (1.0f - 0.25f * k)));
    cases.push_back(spiral);
    // An aimed fan of three over 40° toward the target at +x (90°).
    cases.push_back({"aimed fan", R"({"fire": {"count": 3, "spread": 40, "speed": 2}})", 1.0f,
                     {At(70, 2), At(90, 2), At(110, 2)}});
    // A wave: half a second down at 4, swayed a full amplitude across (+x) at 0.5 Hz.
    cases.push_back({"wave", R"({"fire": {"speed": 4, "direction": {"absolute": 0}, "wave": {"amplitude": 1, "frequency": 0.5}}})",
                     0.5f, {Vec3(1, 0, 8)}});
    // A speed change: 2 for half a second, then 6.
    cases.push_back({"speed change",
                     R"({"fire": {"speed": 2, "direction": {"absolute": 0}, "speedChange": {"to": 6, "after": 0.5}}})",
                     1.0f, {Vec3(0, 0, 6)}});
    return cases;
}

TEST_F(ShotControllerTest, BulletsLieWhereThePatternGeometryPutsThem) {
    for (const GeometryCase& c : GeometryCases()) {
        SCOPED_TRACE(c.name);
        // Clears the bullets of the previous case, which would spoil the count, and drops the old
        // shooter before Load replaces the library.
        Fresh();
        shooter->AddPattern(Load(c.pattern), 0.0f);
        shooter->StartShotRoutine();
        Seconds(c.seconds);
        std::vector<Vec3> bullets = Bullets();
        ASSERT_EQ(bullets.size(), c.expected.size());
        for (const Vec3& e : c.expected) {
            bool found = false;
            // The tolerance absorbs float error but not a wrong frame: even the slowest bullet
            // here, at speed 2, moves about 0.033 per frame.
            for (const Vec3& b : bullets) found = found || glm::length(b - e) < 2e-3f;
            EXPECT_TRUE(found) << "no bullet at (" << e.x << ", " << e.y << ", " << e.z << ")";
        }
    }
}

TEST_F(ShotControllerTest, TimeScaleZeroFreezesPatternsAndBullets) {
    shooter->AddPattern(Load(R"({"volleys": 10, "interval": 0.2,
                                 "fire": {"count": 4, "spread": 360, "speed": 5, "direction": {"absolute": 0}}})"),
                        0.0f);
    shooter->StartShotRoutine();
    // Volleys at 0 and 0.2 s, four bullets in each.
    Seconds(0.3f);
    const std::vector<Vec3> before = Bullets();
    ASSERT_EQ(before.size(), 8u);
    Time::SetTimeScale(0.0f);
    Seconds(2.0f);
    // Compared exactly: at scale zero not even a rounding difference may creep in over 120 frames.
    EXPECT_EQ(Bullets(), before);
    EXPECT_TRUE(shooter->IsShooting());
    Time::SetTimeScale(1.0f);
    // Pattern time is now 0.5 s, so just the volley at 0.4 s has been added.
    Seconds(0.2f);
    EXPECT_EQ(Bullets().size(), 12u);
}

TEST_F(ShotControllerTest, StartingARunningControllerStartsItOver) {
    shooter->AddPattern(Load(R"({"volleys": 3, "interval": 0.5, "fire": {"speed": 1, "direction": {"absolute": 0}}})"),
                        0.0f);
    shooter->StartShotRoutine();  // volley at 0
    Seconds(0.6f);                // and at 0.5
    ASSERT_EQ(Bullets().size(), 2u);
    shooter->StartShotRoutine();  // from the top: a volley now, then two more 0.5 s apart
    EXPECT_EQ(Bullets().size(), 3u);
    // The new run adds its volleys at 0.5 and 1.0 s. If the first run were still alive, its third
    // volley would make this six.
    Seconds(1.2f);
    EXPECT_EQ(Bullets().size(), 5u);
    EXPECT_FALSE(shooter->IsShooting());
    EXPECT_EQ(shooter->startCount(), 2);
}

TEST_F(ShotControllerTest, LoopingControllerStartsByItselfAndRepeatsAfterItsDelay) {
    shooter->ResetToGorlundDefault(true);
    EXPECT_EQ(shooter->plane, MovementPlane::XZ);
    EXPECT_TRUE(shooter->startWhenCreated);
    shooter->AddPattern(Load(R"({"fire": {"speed": 1, "direction": {"absolute": 0}}})"), 0.5f);
    Seconds(1.1f);  // fires at 0, 0.5 and 1.0 without being asked
    EXPECT_EQ(Bullets().size(), 3u);
    // Deactivated it stops; back from the pool it starts again at once.
    shooter->gameObject().SetActive(false);
    Seconds(1.0f);
    // Bullets are roots of their own and outlive the shooter's deactivation, so the count is taken
    // here instead of assumed.
    const size_t flying = Bullets().size();
    shooter->gameObject().SetActive(true);
    // No frame has run since the activation: the first volley is fired inside SetActive.
    EXPECT_EQ(Bullets().size(), flying + 1);
}

TEST_F(ShotControllerTest, PoolsReuseReturnedBulletsAndGrowWhenEmpty) {
    shooter->AddPattern(Load(R"({"fire": {"count": 12, "spread": 360, "speed": 5, "life": 0.5}})"), 0.0f);
    shooter->StartShotRoutine();
    EXPECT_EQ(pools->PoolSize(0), 12u);  // 8 made at start, 4 more on demand
    Seconds(0.6f);                       // their life is over: back in the pool
    EXPECT_TRUE(Bullets().empty());
    // Takes the 12 returned bullets again; without reuse the pool would grow to 24.
    shooter->StartShotRoutine();
    EXPECT_EQ(pools->PoolSize(0), 12u);
    EXPECT_EQ(BulletEmitter::Get().bulletsFired(), 24u);
}

struct BadPattern {
    const char* json;
    // A fragment to be found in the error text, not the whole of it.
    const char* message;
};

TEST(PatternLibraryTest, BadPatternsNameFileFieldAndReason) {
    const BadPattern cases[] = {
        {R"({"patterns": {"a": {"fire": {"count": 0}}}})", "patterns.json: patterns.a.fire.count"},
        {R"({"patterns": {"a": {"fire": {"bullet": "rock"}}}})", "unknown bullet \"rock\""},
        {R"({"patterns": {"a": {"fire": {"direction": {"sideways": 3}}}}})", "expected aim, absolute, relative or sequence"},
        {R"({"patterns": {"a": {"do": [{"wait": 1}]}}})", "the pattern never fires"},
        {R"({"patterns": {"a": {"do": [{"jump": 1}]}}})", "expected a step"},
        {R"({"patterns": {"a": {"fire": {}, "do": []}}})", "either \"do\" steps or one \"fire\""},
        {R"({"patterns": {"a": {"fire": {"spedd": 3}}}})", "spedd"},
    };
    for (const BadPattern& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            PatternLibrary::Read(ContentFile::FromText("patterns.json", c.json), {"dot"});
            // Reached only when Read throws nothing.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(PatternLibraryTest, NestedRepeatsMultiplyOut) {
    const PatternLibrary lib = PatternLibrary::Read(
        ContentFile::FromText("patterns.json", R"({"patterns": {"a": {"do": [
            {"repeat": 3, "do": [{"fire": {"count": 5, "spread": 60}}, {"wait": 0.1},
                                 {"repeat": 2, "do": [{"fire": {}}, {"wait": 0.2}]}]},
            {"wait": 0.5}]}}})"),
        {"dot"});
    const ShotPattern* p = lib.Find("a");
    ASSERT_NE(p, nullptr);
    // The inner repeat fires one bullet twice, so a round has 5 + 2 and three rounds give 21.
    EXPECT_EQ(p->BulletCount(), 3 * (5 + 2));
    // A round waits 0.1 + 2 * 0.2 = 0.5 s; three rounds and the single closing wait make 2 s.
    EXPECT_NEAR(p->Duration(), 3 * (0.1f + 2 * 0.2f) + 0.5f, 1e-5f);
}

}  // namespace
