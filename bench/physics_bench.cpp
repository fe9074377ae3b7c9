// Trigger contact costs for a busy playfield: about 1,500 bullets, 300 enemies and 200
// pickups (plus the player, its magnet and the big detector and disabler volumes), all
// moving, with the game's layer matrix.
//  - BM_PhysicsStep2000: one full contact pass (placing shapes, broadphase, exact tests,
//    enter/stay/exit and the callbacks). Target: at most 0.3 ms, and no allocation once
//    warm (`allocs/step`; with --trace the stacks of any that happen). The /iterations:300 run
//    walks a fixed number of steps, for instruction counts that do not depend on the
//    timing (valgrind --tool=callgrind --toggle-collect='PhysicsWorld::Step()').
//  - BM_GridPairs / BM_Box2DTreePairs: the same moving boxes and the same pairs through our
//    grid broadphase and through Box2D's dynamic-tree broadphase (b2BroadPhase, benchmark
//    only), so the two can be compared; each reports the pairs it found, which must agree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Broadphase.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocCounter.h"
#include "support/AllocTrace.h"

#if defined(TREADFIRE_HAS_BOX2D)
#include <box2d/b2_broad_phase.h>
#endif

namespace {

enum Layer : int {
    kEnemy = 9,
    kPlayer = 10,
    kMagnet = 11,
    kTriggerDisabler = 12,
    kCoin = 14,
    kDetector = 15,
    kEnemyBullet = 17,
    kPowerUp = 19,
    kBullets = 20,
    kShieldBullets = 24,
    kBoss = 25,
    kEnemyBulletDisabler = 26,
    kSidekickBullets = 27,
};

void SetGameMatrix(PhysicsWorld& w) {
    w.SetAllLayersMeet(false);
    for (int bullet : {kBullets, kShieldBullets, kSidekickBullets})
        for (int target : {kEnemy, kBoss}) w.SetLayersMeet(bullet, target, true);
    for (int volume : {kDetector, kTriggerDisabler, kPlayer}) {
        w.SetLayersMeet(kEnemy, volume, true);
        w.SetLayersMeet(kBoss, volume, true);
    }
    w.SetLayersMeet(kEnemyBullet, kPlayer, true);
    w.SetLayersMeet(kEnemyBullet, kEnemyBulletDisabler, true);
    for (int pickup : {kCoin, kPowerUp}) {
        w.SetLayersMeet(pickup, kPlayer, true);
        w.SetLayersMeet(pickup, kMagnet, true);
    }
}

enum class Kind { Sphere, Box, Capsule };

struct Body {
    int layer;
    Kind kind;
    Vec3 size;  // box size; sphere/capsule: x = radius, y = height
    Vec3 pos, vel;
    bool still = false;
};

// A fixed, seeded playfield: x across [-6, 6], z up the screen [-12, 26].
struct Playfield {
    std::vector<Body> bodies;
    uint64_t rng = 0x9E3779B97F4A7C15ull;

    float Uniform(float lo, float hi) {
        rng ^= rng << 13;
        rng ^= rng >> 7;
        rng ^= rng << 17;
        return lo + (hi - lo) * static_cast<float>(rng >> 40) / static_cast<float>(1u << 24);
    }

    Playfield() {
        // Player, magnet and the fixed volumes.
        bodies.push_back({kPlayer, Kind::Capsule, {0.6f, 2.0f, 0}, {0, 0, -8}, {0, 0, 0}});
        bodies.push_back({kMagnet, Kind::Sphere, {3.0f, 0, 0}, {0, 0, -8}, {0, 0, 0}});
        bodies.push_back({kDetector, Kind::Box, {13, 4, 30}, {0, 0, 8}, {0, 0, 0}, true});
        bodies.push_back({kTriggerDisabler, Kind::Box, {30, 4, 1}, {0, 0, -13}, {0, 0, 0}, true});
        bodies.push_back({kEnemyBulletDisabler, Kind::Box, {30, 4, 1}, {0, 0, -12.5f}, {0, 0, 0}, true});
        // 1,500 bullets: player streams up in a few columns, sidekicks, enemy bullets falling.
        for (int i = 0; i < 1100; ++i) {
            const float column = static_cast<float>(i % 5) * 0.5f - 1.0f;
            bodies.push_back({kBullets,
                              Kind::Box,
                              {0.2f, 0.2f, 0.6f},
                              {column + Uniform(-2.5f, 2.5f), 0, Uniform(-8, 26)},
                              {Uniform(-0.5f, 0.5f), 0, 30}});
        }
        for (int i = 0; i < 100; ++i)
            bodies.push_back({kSidekickBullets,
                              Kind::Sphere,
                              {0.15f, 0, 0},
                              {Uniform(-5, 5), 0, Uniform(-8, 26)},
                              {0, 0, 25}});
        for (int i = 0; i < 300; ++i)
            bodies.push_back({kEnemyBullet,
                              Kind::Sphere,
                              {0.2f, 0, 0},
                              {Uniform(-6, 6), 0, Uniform(-12, 26)},
                              {Uniform(-3, 3), 0, -8}});
        // 300 enemies in loose formations in the upper half, drifting down and sideways.
        for (int i = 0; i < 300; ++i) {
            const bool capsule = i % 3 == 0;
            bodies.push_back({kEnemy,
                              capsule ? Kind::Capsule : Kind::Sphere,
                              {0.6f, 1.6f, 0},
                              {Uniform(-5.5f, 5.5f), 0, Uniform(4, 26)},
                              {Uniform(-1, 1), 0, -1.5f}});
        }
        // 200 pickups drifting down.
        for (int i = 0; i < 200; ++i)
            bodies.push_back({i % 4 == 0 ? kPowerUp : kCoin,
                              Kind::Sphere,
                              {0.4f, 0, 0},
                              {Uniform(-6, 6), 0, Uniform(-12, 20)},
                              {0, 0, -4}});
    }

    void Move(float dt) {
        for (Body& b : bodies) {
            if (b.still) continue;
            b.pos += b.vel * dt;
            if (b.pos.z > 26) b.pos.z -= 38;  // leave at the top, come back at the bottom (pool reuse)
            if (b.pos.z < -12) b.pos.z += 38;
            if (b.pos.x > 6 || b.pos.x < -6) b.vel.x = -b.vel.x;
        }
    }

    Aabb Box(const Body& b) const {
        Vec3 half;
        switch (b.kind) {
            case Kind::Box:
                half = 0.5f * b.size;
                break;
            case Kind::Sphere:
                half = Vec3(b.size.x);
                break;
            case Kind::Capsule:
                half = Vec3(b.size.x, 0.5f * b.size.y, b.size.x);
                break;
        }
        return {b.pos - half, b.pos + half};
    }
};

// What the game's components do on contact, reduced to counting.
struct ContactCounter : Component {
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
    static inline int64_t enters = 0, stays = 0, exits = 0;
};

void BM_PhysicsStep2000(benchmark::State& state) {
    Engine engine;
    Playfield field;
    PhysicsWorld& world = PhysicsWorld::Get();
    SetGameMatrix(world);
    std::vector<Transform*> transforms;
    for (const Body& b : field.bodies) {
        GameObject* go = GameObject::Create("body");
        go->SetLayer(b.layer);
        go->transform().SetPosition(b.pos);
        switch (b.kind) {
            case Kind::Box:
                go->AddComponent<BoxCollider>(b.size);
                break;
            case Kind::Sphere:
                go->AddComponent<SphereCollider>(b.size.x);
                break;
            case Kind::Capsule:
                go->AddComponent<CapsuleCollider>(b.size.x, b.size.y, Axis::Y);
                break;
        }
        go->AddComponent<ContactCounter>();
        transforms.push_back(&go->transform());
    }
    // A few steps to grow every array; after that a step should allocate nothing.
    for (int warm = 0; warm < 50; ++warm) {
        field.Move(0.02f);
        for (size_t i = 0; i < transforms.size(); ++i) transforms[i]->SetPosition(field.bodies[i].pos);
        world.Step();
    }
    ContactCounter::enters = ContactCounter::stays = ContactCounter::exits = 0;
    int64_t steps = 0, candidates = 0, contacts = 0;
    uint64_t allocations = 0;
    AllocTrace::Start();  // --trace: the movement between steps allocates nothing either
    for (auto _ : state) {
        state.PauseTiming();  // the movement is the game's cost, not the contact pass's
        field.Move(0.02f);
        for (size_t i = 0; i < transforms.size(); ++i) transforms[i]->SetPosition(field.bodies[i].pos);
        state.ResumeTiming();
        const uint64_t before = AllocCounter::Count();
        world.Step();
        allocations += AllocCounter::Count() - before;
        ++steps;
        candidates += static_cast<int64_t>(world.lastCandidatePairs());
        contacts += static_cast<int64_t>(world.contactCount());
    }
    AllocTrace::StopAndPrint("warm contact steps");
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
    state.counters["candidates/step"] = static_cast<double>(candidates) / static_cast<double>(steps);
    state.counters["contacts/step"] = static_cast<double>(contacts) / static_cast<double>(steps);
    state.counters["enters/step"] = static_cast<double>(ContactCounter::enters) / static_cast<double>(steps);
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsStep2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep2000)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The pair benchmarks all walk the same steps of the same playfield, so their pairs/step
// figures must be equal.
constexpr int kPairSteps = 400;

// The pairs both broadphases must report: boxes overlap and layers meet.
struct PairSetup {
    Playfield field;
    uint32_t meet[32];
    PairSetup() {
        Engine engine;
        PhysicsWorld& w = PhysicsWorld::Get();
        SetGameMatrix(w);
        for (int l = 0; l < 32; ++l) meet[l] = w.MeetMask(l);
    }
};

void BM_GridPairs(benchmark::State& state) {
    PairSetup setup;
    Playfield& field = setup.field;
    GridBroadphase broad;
    std::vector<BroadProxy> proxies(field.bodies.size());
    std::vector<BroadPair> pairs;
    int64_t found = 0, steps = 0, tests = 0;
    for (auto _ : state) {
        field.Move(0.02f);
        for (size_t i = 0; i < field.bodies.size(); ++i) {
            const Body& b = field.bodies[i];
            proxies[i] = {field.Box(b), 1u << b.layer, setup.meet[b.layer], true};
        }
        broad.FindPairs(proxies, pairs);
        found += static_cast<int64_t>(pairs.size());
        tests += static_cast<int64_t>(broad.lastBoxTests());
        ++steps;
    }
    state.counters["pairs/step"] = static_cast<double>(found) / static_cast<double>(steps);
    state.counters["tests/step"] = static_cast<double>(tests) / static_cast<double>(steps);
    state.counters["grids"] = broad.lastGridsBuilt();
}
BENCHMARK(BM_GridPairs)->Unit(benchmark::kMicrosecond)->Iterations(kPairSteps);

#if defined(TREADFIRE_HAS_BOX2D)
// Box2D's broadphase as its contact manager drives it: move every proxy (its tree keeps
// fattened boxes), then UpdatePairs. Touching every proxy makes it report every pair whose
// fat boxes overlap, not only the new ones; the callback applies the layer matrix and the
// exact box test, as its contact filter and narrowphase would.
struct Box2DPairs {
    b2BroadPhase* bp;
    const std::vector<Aabb>* boxes;
    const std::vector<int>* layers;
    const uint32_t* meet;
    std::vector<BroadPair>* out;
    void AddPair(void* a, void* b) {
        const auto ia = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(a));
        const auto ib = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(b));
        if (!(meet[(*layers)[ia]] & (1u << (*layers)[ib]))) return;
        if (!(*boxes)[ia].Overlaps((*boxes)[ib])) return;
        out->push_back(ia < ib ? BroadPair{ia, ib} : BroadPair{ib, ia});
    }
};

bool PairLess(const BroadPair& x, const BroadPair& y) {
    return x.a < y.a || (x.a == y.a && x.b < y.b);
}
bool PairEq(const BroadPair& x, const BroadPair& y) {
    return x.a == y.a && x.b == y.b;
}

b2AABB ToB2(const Aabb& b) {
    b2AABB r;
    r.lowerBound.Set(b.min.x, b.min.z);
    r.upperBound.Set(b.max.x, b.max.z);
    return r;
}

// Both broadphases must find exactly the same pairs: checked on the last step's boxes.
bool SamePairsAsGrid(const PairSetup& setup, const std::vector<Aabb>& boxes, const std::vector<int>& layers,
                     std::vector<BroadPair> theirs) {
    GridBroadphase broad;
    std::vector<BroadProxy> proxies(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        proxies[i] = {boxes[i], 1u << layers[i], setup.meet[layers[i]], true};
    std::vector<BroadPair> ours;
    broad.FindPairs(proxies, ours);
    std::sort(ours.begin(), ours.end(), PairLess);
    std::sort(theirs.begin(), theirs.end(), PairLess);
    return ours.size() == theirs.size() && std::equal(ours.begin(), ours.end(), theirs.begin(), PairEq);
}

void BM_Box2DTreePairs(benchmark::State& state) {
    PairSetup setup;
    Playfield& field = setup.field;
    b2BroadPhase bp;
    std::vector<Aabb> boxes(field.bodies.size());
    std::vector<int> layers(field.bodies.size());
    std::vector<int32> ids(field.bodies.size());
    for (size_t i = 0; i < field.bodies.size(); ++i) {
        boxes[i] = field.Box(field.bodies[i]);
        layers[i] = field.bodies[i].layer;
        ids[i] = bp.CreateProxy(ToB2(boxes[i]), reinterpret_cast<void*>(static_cast<uintptr_t>(i)));
    }
    std::vector<BroadPair> pairs;
    Box2DPairs cb{&bp, &boxes, &layers, setup.meet, &pairs};
    int64_t found = 0, steps = 0;
    for (auto _ : state) {
        field.Move(0.02f);
        pairs.clear();
        for (size_t i = 0; i < field.bodies.size(); ++i) {
            const Aabb before = boxes[i];
            boxes[i] = field.Box(field.bodies[i]);
            // A wrap to the other end is a teleport: Box2D is told of no displacement then,
            // as its own SetTransform does, or it would fatten the box across the field.
            Vec3 d = boxes[i].min - before.min;
            if (glm::length(d) > 5.0f) d = Vec3(0);
            bp.MoveProxy(ids[i], ToB2(boxes[i]), b2Vec2(d.x, d.z));
            bp.TouchProxy(ids[i]);
        }
        bp.UpdatePairs(&cb);
        // A proxy both moved out of its fat box and touched is queried twice, and two
        // queried proxies find each other; Box2D's contact manager drops such repeats by
        // looking up its contact list, a sort does the same here.
        std::sort(pairs.begin(), pairs.end(), PairLess);
        pairs.erase(std::unique(pairs.begin(), pairs.end(), PairEq), pairs.end());
        found += static_cast<int64_t>(pairs.size());
        ++steps;
    }
    state.counters["pairs/step"] = static_cast<double>(found) / static_cast<double>(steps);

    if (!SamePairsAsGrid(setup, boxes, layers, pairs))
        state.SkipWithError("the two broadphases disagree on the pairs");
}
BENCHMARK(BM_Box2DTreePairs)->Unit(benchmark::kMicrosecond)->Iterations(kPairSteps);

// The dynamic tree used directly, the cheapest way to get every pair out of it: move each
// proxy, then query the tree with each tight box and keep the pairs whose other end comes
// later (so each pair once, no repeats to remove).
struct TreeQuery {
    const b2DynamicTree* tree;
    const std::vector<Aabb>* boxes;
    const std::vector<int>* layers;
    const uint32_t* meet;
    std::vector<BroadPair>* out;
    uint32_t self;
    int64_t leaves = 0;
    bool QueryCallback(int32 proxyId) {
        ++leaves;
        const auto other = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree->GetUserData(proxyId)));
        if (other <= self) return true;
        if (!(meet[(*layers)[self]] & (1u << (*layers)[other]))) return true;
        if ((*boxes)[self].Overlaps((*boxes)[other])) out->push_back({self, other});
        return true;
    }
};

void BM_Box2DTreeQueryPairs(benchmark::State& state) {
    PairSetup setup;
    Playfield& field = setup.field;
    b2DynamicTree tree;
    std::vector<Aabb> boxes(field.bodies.size());
    std::vector<int> layers(field.bodies.size());
    std::vector<int32> ids(field.bodies.size());
    for (size_t i = 0; i < field.bodies.size(); ++i) {
        boxes[i] = field.Box(field.bodies[i]);
        layers[i] = field.bodies[i].layer;
        ids[i] = tree.CreateProxy(ToB2(boxes[i]), reinterpret_cast<void*>(static_cast<uintptr_t>(i)));
    }
    std::vector<BroadPair> pairs;
    TreeQuery q{&tree, &boxes, &layers, setup.meet, &pairs, 0};
    int64_t found = 0, steps = 0;
    for (auto _ : state) {
        field.Move(0.02f);
        pairs.clear();
        for (size_t i = 0; i < field.bodies.size(); ++i) {
            const Aabb before = boxes[i];
            boxes[i] = field.Box(field.bodies[i]);
            // A wrap to the other end is a teleport: Box2D is told of no displacement then,
            // as its own SetTransform does, or it would fatten the box across the field.
            Vec3 d = boxes[i].min - before.min;
            if (glm::length(d) > 5.0f) d = Vec3(0);
            tree.MoveProxy(ids[i], ToB2(boxes[i]), b2Vec2(d.x, d.z));
        }
        for (size_t i = 0; i < field.bodies.size(); ++i) {
            q.self = static_cast<uint32_t>(i);
            tree.Query(&q, ToB2(boxes[i]));
        }
        found += static_cast<int64_t>(pairs.size());
        ++steps;
    }
    state.counters["pairs/step"] = static_cast<double>(found) / static_cast<double>(steps);
    // Leaves whose fat box a query reached: the tree's counterpart of the grid's box tests.
    state.counters["tests/step"] = static_cast<double>(q.leaves) / static_cast<double>(steps);
    state.counters["tree height"] = tree.GetHeight();
    state.counters["tree area ratio"] = tree.GetAreaRatio();
    if (!SamePairsAsGrid(setup, boxes, layers, pairs))
        state.SkipWithError("the two broadphases disagree on the pairs");
}
BENCHMARK(BM_Box2DTreeQueryPairs)->Unit(benchmark::kMicrosecond)->Iterations(kPairSteps);
#endif

}  // namespace

int main(int argc, char** argv) {
    AllocTrace::TakeFlag(argc, argv);  // --trace: where the warm steps allocate, if they do
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
