// Enemy weapons under load: a play frame of the shipped scene with 1,000 enemy bullets in
// flight, 100 enemies in the field (shooting ones among plain ones) and the player's gun
// firing into them. Targets: at most 0.5 ms per frame and no heap allocation per frame once
// the pools are warm.
//
// The enemies hold still and cannot die (their HP is out of reach), the wave clock is
// stopped and the vehicle is invincible, so every frame is the same steady state. The
// shooting enemies' guns fire every 0.08 s instead of every 6 s to keep a thousand bullets
// in the air. Counters: liveBullets (mean in flight per frame), allocsPerFrame (the
// allocation figure), framesWithAllocs, enemies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "enemies/BulletEnemy.h"
#include "enemies/EnemyGunController.h"
#include "enemies/EnemyShoot.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"
#include "support/PlayBench.h"
#include "world/LevelManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Field {
    std::vector<EnemyGunController*> guns;
    int enemies = 0;
};

// Ten rows of ten across the upper field: five rows of straight shooters, one of aimed
// shooters, four of plain enemies.
Field PlaceEnemies(MasterPoolManager& pools, float shotInterval) {
    Field f;
    for (int row = 0; row < 10; ++row) {
        NormalType type = row < 5 ? NormalType::EnemyShoot
                          : row == 5 ? NormalType::EnemyShootTarget
                                     : static_cast<NormalType>((row - 6) % 4);
        for (int col = 0; col < 10; ++col) {
            GameObject* g = pools.GetNormalEnemyType(type);
            if (!g) continue;
            g->transform().SetPosition(Vec3(-8.1f + 1.8f * static_cast<float>(col), 0,
                                            24.0f + 2.2f * static_cast<float>(row)));
            Enemy* e = g->GetComponent<Enemy>();
            e->maxHealth = 1000000000;  // the player's fire never ends them
            e->currentHealth = e->maxHealth;
            e->currentEnemySpeed = 0.0f;
            ++f.enemies;
            if (auto* shooter = dynamic_cast<EnemyShoot*>(e)) {
                EnemyGunController* gun = shooter->enemyGunInstance.Get();
                gun->currentShootRate = shotInterval;
                f.guns.push_back(gun);
            }
        }
    }
    return f;
}

int LiveBullets(const Field& f) {
    int n = 0;
    for (EnemyGunController* gun : f.guns)
        for (const auto& b : gun->bulletPool)
            if (b && b->gameObject().activeSelf()) ++n;
    return n;
}

void BM_PlayFrameThousandEnemyBullets(benchmark::State& state) {
    PlayBench::Game game("treadfire-weapons-bench", 5);
    Engine& engine = game.engine();
    game.StartRun();
    engine.RunSeconds(1.0f);
    GameManager* gm = GameManager::instance.Get();
    gm->levelManagerInstance->SetEnabled(false);  // no more waves: the field is ours
    PlayerController* player = GameManager::Player();
    player->isInvincible = true;

    const Field field = PlaceEnemies(*gm->masterPoolManagerInstance, static_cast<float>(state.range(0)) / 1000.0f);
    // Warm-up: the bullet pools grow to what the rhythm needs, every effect is made once.
    for (int i = 0; i < 20 * 60; ++i) {
        player->isInvincible = true;
        engine.Frame(kFrame);
    }

    double liveSum = 0.0;
    PlayBench::FrameAllocations counted;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        counted.Frame(engine, kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        liveSum += LiveBullets(field);
    }
    counted.Report(state, "thousand enemy bullets");
    state.counters["liveBullets"] = liveSum / static_cast<double>(std::max<uint64_t>(counted.frames, 1));
    state.counters["enemies"] = field.enemies;
    state.counters["inPlay"] = GameManager::CurrentState() == GameState::PlayState ? 1 : 0;
}
// The argument: milliseconds between two shots of each shooting enemy's gun.
BENCHMARK(BM_PlayFrameThousandEnemyBullets)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3600);

}  // namespace

int main(int argc, char** argv) {
    return PlayBench::Main(argc, argv);  // --trace: where the counted frames allocate
}
