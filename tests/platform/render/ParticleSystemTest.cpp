#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "support/AllocCounter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Particles : public ::testing::Test {
protected:
    // A system that only bursts (no continuous rate) and whose particles outlive the test.
    ParticleSystem* MakeBurstOnly(const std::string& name = "burst") {
        GameObject* go = GameObject::Create(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = 0.0f;
        ps->main.startLifetime = 100.0f;
        ps->main.maxParticles = 10000;
        return ps;
    }
    Engine engine;
};

TEST_F(Particles, HudBurstEmitsExactlyTheAskedCount) {
    // The coin burst: activated, then set to one burst at time 0 of min(100, amount).
    for (int amount : {1, 50, 99, 100, 101, 250, 100000}) {
        ParticleSystem* ps = MakeBurstOnly();
        ps->gameObject().SetActive(false);
        ps->gameObject().SetActive(true);
        ps->main.loop = false;
        ps->emission.SetBursts({ParticleBurst(0.0f, std::min(100, amount), 1, 0.01f)});
        engine.RunFrames(1);
        EXPECT_EQ(ps->particleCount(), std::min(100, amount)) << "amount " << amount;
        engine.RunFrames(30);
        EXPECT_EQ(ps->particleCount(), std::min(100, amount))
            << "a single cycle fires once, amount " << amount;
        Destroy(&ps->gameObject());
    }
}

TEST_F(Particles, BurstCyclesIntervalsAndLoopsCountExactly) {
    struct Case {
        const char* name;
        ParticleBurst burst;
        float duration;
        bool loop;
        float seconds;
        int expected;
    } cases[] = {
        {"three cycles 0.1 apart", ParticleBurst(0.0f, 10, 3, 0.1f), 5, false, 1.0f, 30},
        {"cycles beyond the loop end are cut", ParticleBurst(0.5f, 4, 10, 0.2f), 1, false, 3.0f, 12},
        {"forever within one loop", ParticleBurst(0.0f, 1, 0, 0.25f), 1, false, 2.0f, 4},
        {"a looping burst fires each loop", ParticleBurst(0.2f, 7, 1, 0.01f), 1, true, 3.5f, 28},
        {"a later burst waits for its time", ParticleBurst(0.5f, 5), 2, false, 0.4f, 0},
        {"zero interval is one firing", ParticleBurst(0.0f, 6, 0, 0.0f), 1, false, 0.9f, 6},
        {"sub-frame interval fires every cycle", ParticleBurst(0.0f, 2, 5, 0.001f), 1, false, 0.5f, 10},
        // Bad content: no crash, no runaway loop, never more than maxParticles alive.
        {"unreadable interval is one firing", ParticleBurst(0.0f, 3, 0, std::nanf("")), 1, false, 0.5f, 3},
        {"absurd counts stop at maxParticles", ParticleBurst(0.0f, 2000000000, 0, 1e-30f), 1, false, 0.5f,
         10000},
        {"negative counts emit nothing", ParticleBurst(0.0f, -5), 1, false, 0.5f, 0},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = MakeBurstOnly(c.name);
        ps->main.duration = c.duration;
        ps->main.loop = c.loop;
        ps->emission.SetBursts({c.burst});
        engine.RunSeconds(c.seconds);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.name;
        Destroy(&ps->gameObject());
        engine.RunFrames(1);
    }
}

TEST_F(Particles, LongFramesDoNotLoseOrDoubleBursts) {
    // The same emission at 60 fps and at the 1/3 s frame cap.
    int counts[2];
    const float frames[2] = {kFrame, 1.0f / 3.0f};
    for (int i = 0; i < 2; ++i) {
        ParticleSystem* ps = MakeBurstOnly();
        ps->main.duration = 0.5f;
        ps->emission.SetBursts({ParticleBurst(0.0f, 3, 2, 0.1f), ParticleBurst(0.3f, 1)});
        engine.RunSeconds(8.0f / 3.0f, frames[i]);
        counts[i] = ps->particleCount();
        Destroy(&ps->gameObject());
        engine.RunFrames(1);
    }
    EXPECT_EQ(counts[0], 5 * 7 + 6);  // 5 loops of 0.5 s (7 each), then the two firings at 0 and 0.1
    EXPECT_EQ(counts[1], counts[0]);
}

TEST_F(Particles, RateOverTimeAndLifetimes) {
    GameObject* go = GameObject::Create("smoke");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 30.0f;
    ps->main.startLifetime = 0.5f;
    engine.RunSeconds(0.5f);
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    engine.RunSeconds(2.0f);
    // Steady state: rate × lifetime alive at once.
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    for (size_t i = 0; i < static_cast<size_t>(ps->particleCount()); ++i)
        EXPECT_LT(ps->particle(i).age, ps->particle(i).lifetime);
    ps->main.maxParticles = 5;
    engine.RunSeconds(1.0f);
    EXPECT_LE(ps->particleCount(), 5);
}

TEST_F(Particles, PlayStopAndTheEndOfANonLoopingSystem) {
    ParticleSystem* ps = MakeBurstOnly();
    ps->main.startLifetime = 0.5f;
    ps->main.duration = 1.0f;
    ps->main.loop = false;
    ps->emission.SetBursts({ParticleBurst(0.0f, 5)});
    EXPECT_TRUE(ps->isPlaying());  // playOnAwake
    engine.RunSeconds(0.9f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    engine.RunSeconds(0.2f);  // past the duration, nothing alive
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());

    // Play again: a fresh run fires its burst again.
    ps->Play();
    engine.RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 5);
    // Stop lets the particles finish; playing is over at once.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    engine.RunSeconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    // Stop and clear removes them at once.
    ps->Play();
    engine.RunFrames(1);
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    // Playing twice does not restart the run (no second burst).
    ps->Play();
    engine.RunFrames(2);
    ps->Play();
    engine.RunFrames(2);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(Particles, PausedAndTimeScaleZeroHoldStill) {
    ParticleSystem* ps = MakeBurstOnly();
    ps->main.startSpeed = 2.0f;
    ps->emission.SetBursts({ParticleBurst(0.0f, 3), ParticleBurst(1.0f, 3)});
    engine.RunFrames(1);
    const Vec3 before = ps->particle(0).position;
    Time::SetTimeScale(0.0f);
    engine.RunSeconds(2.0f);
    EXPECT_EQ(ps->particle(0).position, before);
    EXPECT_EQ(ps->particleCount(), 3);
    // An unscaled system runs through the freeze.
    ps->main.useUnscaledTime = true;
    engine.RunSeconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 6);
    ps->Pause();
    const float t = ps->time();
    engine.RunSeconds(1.0f);
    EXPECT_EQ(ps->time(), t);
    EXPECT_TRUE(ps->isPaused());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(Particles, PlayAndStopReachChildrenAndDeactivationClears) {
    // Built as a template builds it: configured before anything wakes.
    ParticleSystem* root;
    ParticleSystem* sparks;
    {
        Scene::BuildScope scope(engine.scene());
        root = MakeBurstOnly("explosion");
        root->main.playOnAwake = false;
        GameObject* child = GameObject::Create("sparks", &root->transform());
        sparks = child->AddComponent<ParticleSystem>();
        sparks->main.playOnAwake = false;
        sparks->emission.rateOverTime = 0.0f;
        sparks->emission.SetBursts({ParticleBurst(0.0f, 8)});
        root->emission.SetBursts({ParticleBurst(0.0f, 4)});
    }
    engine.RunFrames(2);
    EXPECT_FALSE(sparks->isPlaying());
    root->Play();
    engine.RunFrames(1);
    EXPECT_EQ(root->particleCount(), 4);
    EXPECT_EQ(sparks->particleCount(), 8);
    root->Stop(false);
    EXPECT_TRUE(sparks->isPlaying());
    root->Stop();
    EXPECT_FALSE(sparks->isPlaying());
    root->gameObject().SetActive(false);
    EXPECT_EQ(sparks->particleCount(), 0);
    EXPECT_TRUE(RenderWorld::Get().particleSystems().empty());
    // Playing an inactive effect does nothing; its activation decides (playOnAwake is off).
    root->Play();
    root->Play(false);
    root->gameObject().SetActive(true);
    EXPECT_FALSE(root->isPlaying());
    EXPECT_FALSE(sparks->isPlaying());
}

TEST_F(Particles, SameSeedSameParticlesAndTheGameStreamIsUntouched) {
    auto run = [](uint64_t seed, uint32_t* gameDraw) {
        EngineConfig config;
        config.seed = seed;
        Engine e(config);
        auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
        ps->main.startSpeed = FloatRange(1.0f, 5.0f);
        ps->main.startSize = FloatRange(0.2f, 0.6f);
        ps->shape.shapeType = ParticleShapeType::Sphere;
        e.RunSeconds(1.0f);
        *gameDraw = e.random().NextU32();
        return ps->positions();
    };
    uint32_t drawA = 0, drawB = 0, drawPlain = 0;
    const auto a = run(7, &drawA), b = run(7, &drawB), c = run(8, &drawPlain);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    RandomSource fresh(7);
    EXPECT_EQ(drawA, fresh.NextU32());  // particles drew nothing from the game's source
}

TEST_F(Particles, WorldAndLocalSpaceFollowTheEmitterDifferently) {
    ParticleSystem* local = MakeBurstOnly("local");
    ParticleSystem* world = MakeBurstOnly("world");
    world->main.simulationSpace = ParticleSimulationSpace::World;
    for (ParticleSystem* ps : {local, world}) {
        ps->main.startSpeed = 0.0f;
        ps->shape.enabled = false;
        ps->emission.SetBursts({ParticleBurst(0.0f, 1)});
    }
    engine.RunFrames(1);
    for (ParticleSystem* ps : {local, world}) ps->transform().SetPosition(Vec3(5, 0, 0));
    Vec3 pl, pw;
    float sl, sw;
    Color cl, cw;
    local->WorldParticle(0, pl, sl, cl);
    world->WorldParticle(0, pw, sw, cw);
    EXPECT_EQ(pl, Vec3(5, 0, 0));  // carried along with the emitter
    EXPECT_EQ(pw, Vec3(0, 0, 0));  // left where it was born
    // Scaling the effect object scales its particles (pooled effects are sized that way).
    local->transform().SetLocalScale(Vec3(3, 3, 3));
    local->WorldParticle(0, pl, sl, cl);
    EXPECT_FLOAT_EQ(sl, 3.0f);
}

TEST_F(Particles, RunningEffectsStopAllocatingOnceTheyHaveStarted) {
    // A steady stream with uneven lives and a looping burst: after the first moments the
    // living count only wanders below what the settings can keep alive.
    auto* stream = GameObject::Create("stream")->AddComponent<ParticleSystem>();
    stream->main.startLifetime = FloatRange(0.3f, 0.7f);
    stream->main.simulationSpace = ParticleSimulationSpace::World;
    stream->emission.rateOverTime = FloatRange(150.0f, 250.0f);
    auto* bursts = GameObject::Create("bursts")->AddComponent<ParticleSystem>();
    bursts->main.duration = 0.5f;
    bursts->main.startLifetime = FloatRange(0.2f, 1.4f);
    bursts->emission.rateOverTime = 0.0f;
    bursts->emission.SetBursts({ParticleBurst(0.0f, 40), ParticleBurst(0.25f, 25)});
    engine.RunFrames(2);
    AllocCounter::Scope scope;
    engine.RunSeconds(20.0f);
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_GT(stream->particleCount(), 40);
    EXPECT_GT(bursts->particleCount(), 40);
}

}  // namespace
