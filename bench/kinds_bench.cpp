// A full play frame with 100 enemies of mixed kinds in the field (the plain ones, the shooting
// ones and every special kind: hopping, swaying, sweeping, charging, bombs, portals ...), the
// shooting enemies' bullets and the tank's own fire, on the shipped scene in play. Enemies
// that die or leave are put back a second later, so the field stays nearly full; the level's
// own waves are stopped. One iteration is one 60 Hz frame; a run is a minute of them (3,600)
// after 15 s of warming. Target: at most 0.5 ms a frame, no allocation once warm. Counters:
// enemies alive, allocsPerFrame, framesWithAllocs. `kinds_bench --trace` prints where the counted frames
// allocate (bench/support/PlayBench.h).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "enemies/Enemy.h"
#include "platform/Engine.h"
#include "support/PlayBench.h"
#include "world/LevelManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr NormalType kMix[] = {
    NormalType::Enemy01,          NormalType::Enemy02,   NormalType::Enemy03,     NormalType::Enemy04,
    NormalType::EnemyJumpy,       NormalType::EnemySway, NormalType::EnemySweep,  NormalType::EnemySweepRound,
    NormalType::EnemyAngry,       NormalType::EnemyBomb, NormalType::EnemyPortal, NormalType::EnemyShoot,
    NormalType::EnemyShootTarget, NormalType::EnemyDrop,
};

struct Slot {
    NormalType type;
    Vec3 at;
    Enemy* enemy = nullptr;
    int goneFrames = 0;  // frames since the slot's enemy died or left
};

// A slot is filled again a second after its enemy went: a bomb's blast (0.3 s) would
// otherwise meet the refilled neighbours, and in these packed rows one blast kept the next
// going for good (the chain ran away after about three minutes and the frame cost with it).
constexpr int kRefillAfterFrames = 60;

void Refill(MasterPoolManager& pools, std::vector<Slot>& field) {
    for (Slot& s : field) {
        if (s.enemy && s.enemy->gameObject().activeSelf()) continue;
        if (s.enemy && ++s.goneFrames < kRefillAfterFrames) continue;
        GameObject* g = pools.GetNormalEnemyType(s.type);
        if (!g) continue;
        g->transform().SetPosition(s.at);
        s.enemy = g->GetComponent<Enemy>();
        s.goneFrames = 0;
        // Coins only: power-ups would arm the tank (sidekicks, rapid fire) and the refilled
        // rows would turn into a harvest that grows without end.
        if (s.enemy) s.enemy->powerUpDropProbability = 0.0f;
    }
}

void BM_PlayFrameHundredMixedEnemies(benchmark::State& state) {
    PlayBench::Game game("treadfire-kinds-bench", 7);
    Engine& engine = game.engine();
    game.StartRun();
    engine.RunSeconds(1.0f);
    // No waves of the level's own: the field is the benchmark's. With the clock running, the
    // first boss came after about two minutes and its kill left the tank's fire mowing down
    // the refilled rows, so the figure depended on how long the benchmark ran.
    GameManager::instance->levelManagerInstance->SetEnabled(false);
    MasterPoolManager& pools = *GameManager::instance->masterPoolManagerInstance;
    std::vector<Slot> field;
    for (int i = 0; i < 100; ++i)
        field.push_back({kMix[static_cast<size_t>(i) % std::size(kMix)],
                         Vec3(static_cast<float>(i % 10) * 1.4f - 6.3f, 0.0f,
                              10.0f + static_cast<float>(i / 10) * 2.2f)});
    // Warm: pools grown to the crowd, every kind's motion, hits and deaths seen.
    for (int i = 0; i < 900; ++i) {
        PlayBench::KeepInPlay();
        Refill(pools, field);
        engine.Frame(kFrame);
    }
    PlayBench::FrameAllocations counted;
    for (auto _ : state) {
        PlayBench::KeepInPlay();
        Refill(pools, field);
        counted.Frame(engine, kFrame);
    }
    counted.Report(state, "hundred mixed enemies");
    int alive = 0;
    for (const Slot& s : field) alive += s.enemy && s.enemy->gameObject().activeSelf() ? 1 : 0;
    state.counters["enemies"] = alive;
}
BENCHMARK(BM_PlayFrameHundredMixedEnemies)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace

int main(int argc, char** argv) {
    return PlayBench::Main(argc, argv);  // --trace: where the counted frames allocate
}
