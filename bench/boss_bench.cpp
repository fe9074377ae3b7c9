// Boss fights: the heaviest fight the content holds and a scene reload with every boss pool
// filled. Targets: a full play frame of the fight at most 0.5 ms at the 99th percentile over
// at least 3,000 frames, no heap allocation per frame once warm, and a reload in at most 30 ms.
//
// The heaviest fight: Boss20, the splitting boss at level 20, in its last generation (four
// pieces firing their looping patterns), with its escort spawner calling in waves, the
// tank's gun at work and its charge released whenever the bar fills. The pieces are given
// more HP than the tank can take in the minute, so the fight stays in its heaviest stage;
// the tank is kept invincible so the run stays in play.
// Counters: p50Ms, p99Ms, maxMs (frame wall time), allocsPerFrame, framesWithAllocs,
// liveBullets (emitter bullets in the air at the end), pieces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "enemies/BossType.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyBossSlime.h"
#include "platform/Engine.h"
#include "platform/emitter/BulletEmitter.h"
#include "platform/store/Prefs.h"
#include "support/PlayBench.h"
#include "world/LevelManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Every live slime piece of the fight, and HP no gun takes in a minute.
std::vector<EnemyBossSlime*> Pieces(EnemyBossSlime* first) {
    std::vector<EnemyBossSlime*> out, todo{first};
    while (!todo.empty()) {
        EnemyBossSlime* s = todo.back();
        todo.pop_back();
        if (s->gameObject().activeSelf()) out.push_back(s);
        for (const auto& c : s->children())
            if (EnemyBossSlime* p = c.Get()) todo.push_back(p);
    }
    return out;
}

void Toughen(EnemyBossSlime* s) {
    s->maxHealth = 100000000;
    s->enemyHP = s->currentHealth = EnemyBoss::ScaleByLevel(s->maxHealth, GameManager::CurrentLevel());
}

// Counts 3,600 frames of a fight (a minute): each frame's wall time and allocations, the
// tank's charge topped up ahead of each when `releases` (outside the count). Writes the
// frame counters; with --trace prints the allocating stacks under `title`.
void CountFightFrames(benchmark::State& state, Engine& engine, bool releases, const char* title) {
    std::vector<double> ms;
    ms.reserve(3600);  // filled inside the counted frames: it must not grow there
    PlayBench::FrameAllocations counted;
    for (auto _ : state) {
        for (int i = 0; i < 3600; ++i) {
            PlayBench::KeepInPlay();
            if (releases) GameManager::ExtraCharge(5);
            const auto t0 = std::chrono::steady_clock::now();
            counted.Frame(engine, kFrame);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    counted.Report(state, title);
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
    state.counters["p50Ms"] = pct(0.5);
    state.counters["p99Ms"] = pct(0.99);
    state.counters["maxMs"] = ms.back();
    state.counters["frames"] = static_cast<double>(ms.size());
    state.counters["inPlay"] = GameManager::CurrentState() == GameState::PlayState ? 1 : 0;
}

void BM_HeaviestBossFight(benchmark::State& state) {
    const bool releases = state.range(0) != 0;
    PlayBench::Game game("treadfire-boss-bench", 5);
    Prefs::SetInt(CONSTANTS::ACHIEVED_LEVEL, 20);
    LevelManager::bossWaveFirst = true;
    Engine& engine = game.engine();
    game.StartRun();
    for (int i = 0; i < 5 * 60; ++i) {  // the warning, then the boss comes in
        PlayBench::KeepInPlay();
        engine.Frame(kFrame);
    }
    GameObject* bossObject = engine.scene().Find("Boss20");
    EnemyBossSlime* first = bossObject ? bossObject->GetComponent<EnemyBossSlime>() : nullptr;
    if (!first) {
        state.SkipWithError("Boss20 did not come");
        return;
    }
    // Down to the last generation: split twice, then make the four pieces hold.
    first->ApplyDamage(first->currentHealth + 1, "1");
    for (int i = 0; i < 90; ++i) engine.Frame(kFrame);
    for (EnemyBossSlime* s : Pieces(first)) s->ApplyDamage(s->currentHealth + 1, "1");
    for (int i = 0; i < 90; ++i) engine.Frame(kFrame);
    std::vector<EnemyBossSlime*> last = Pieces(first);
    for (EnemyBossSlime* s : last) Toughen(s);
    // Warm: a few rounds of every pattern and escort wave, pools grown to what the fight needs.
    for (int i = 0; i < 40 * 60; ++i) {
        PlayBench::KeepInPlay();
        GameManager::ExtraCharge(5);
        engine.Frame(kFrame);
    }
    CountFightFrames(state, engine, releases, "boss fight");
    state.counters["liveBullets"] = static_cast<double>(BulletEmitter::Get().liveCount());
    state.counters["pieces"] = static_cast<double>(Pieces(first).size());
}
// Arg 1: the tank's charge released whenever the bar fills; 0: its gun only.
BENCHMARK(BM_HeaviestBossFight)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every boss's fight at its own level (Boss N at level N), for the allocations each kind's
// weapons and escorts make: the boss is given more HP than the tank can take, the tank its
// gun only, and after 40 s of warming (every step of the longest cycle met twice) a minute
// is counted. Counters as the heaviest fight's, and bossAlive.
void BM_EveryBossFight(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PlayBench::Game game("treadfire-boss-every-bench", 5);
    Prefs::SetInt(CONSTANTS::ACHIEVED_LEVEL, n);
    LevelManager::bossWaveFirst = true;
    Engine& engine = game.engine();
    game.StartRun();
    char name[8];
    std::snprintf(name, sizeof name, "Boss%02d", n);
    EnemyBoss* boss = nullptr;
    for (int i = 0; i < 8 * 60 && !boss; ++i) {
        PlayBench::KeepInPlay();
        engine.Frame(kFrame);
        if (GameObject* g = engine.scene().Find(name)) boss = g->GetComponent<EnemyBoss>();
    }
    if (!boss) {
        state.SkipWithError("the boss did not come");
        return;
    }
    boss->maxHealth = 100000000;
    boss->enemyHP = boss->currentHealth = EnemyBoss::ScaleByLevel(boss->maxHealth, n);
    for (int i = 0; i < 40 * 60; ++i) {
        PlayBench::KeepInPlay();
        engine.Frame(kFrame);
    }
    CountFightFrames(state, engine, false, name);
    state.counters["bossAlive"] = boss->gameObject().activeSelf() ? 1 : 0;
}
BENCHMARK(BM_EveryBossFight)->DenseRange(1, kBossTypeCount)->Unit(benchmark::kMillisecond)->Iterations(1);

// One scene load with all 23 boss pools filled (and every other pool the scene makes).
// firstFrameMs: the frame after it (not in the time), where the tank's and the sidekicks'
// guns fill their bullet pools and the bosses build their bars and pieces; a reload's
// whole stall is the time plus this.
void BM_ReloadWithBossPools(benchmark::State& state) {
    PlayBench::Game game("treadfire-boss-reload-bench", 5);
    Engine& engine = game.engine();
    engine.LoadScene();
    size_t bosses = 0;
    double firstFrameMs = 0.0;
    for (auto _ : state) {
        engine.LoadScene();
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(kFrame);
        firstFrameMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        bosses = 0;
        if (GameManager* gm = GameManager::instance.Get())
            for (const auto& pool : gm->masterPoolManagerInstance->enemyBossTypePool)
                if (pool) bosses += pool->pooledObjectsList.size();
        state.ResumeTiming();
    }
    state.counters["pooledBosses"] = static_cast<double>(bosses);
    state.counters["firstFrameMs"] = firstFrameMs / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_ReloadWithBossPools)->Unit(benchmark::kMillisecond);

}  // namespace

// `boss_bench --trace` also prints where the counted fight frames allocated.
int main(int argc, char** argv) {
    return PlayBench::Main(argc, argv);
}
