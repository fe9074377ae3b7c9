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

#include <chrono>
#include <filesystem>
#include <vector>

#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "enemies/BulletEnemy.h"
#include "enemies/EnemyGunController.h"
#include "enemies/EnemyShoot.h"
#include "platform/Engine.h"
#include "platform/store/StoreModule.h"
#include "player/PlayerController.h"
#include "scene/GameScene.h"
#include "support/AllocCounter.h"
#include "support/AllocTrace.h"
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
    EngineConfig cfg;
    cfg.seed = 5;
    cfg.saveDir = (std::filesystem::temp_directory_path() / "treadfire-weapons-bench").string();
    std::filesystem::remove_all(cfg.saveDir);
    {
        Engine engine(cfg);
        engine.Module<StoreModule>();
        engine.SetSceneBuilder(BuildGameScene);
        engine.LoadScene();
        engine.RunSeconds(4.0f);
        GameManager::StartGame();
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
        uint64_t allocs = 0, framesWithAllocs = 0, frames = 0;
        AllocTrace::Start();
        for (auto _ : state) {
            AllocCounter::Scope scope;
            const auto t0 = std::chrono::steady_clock::now();
            engine.Frame(kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            const uint64_t n = scope.Allocations();
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            allocs += n;
            framesWithAllocs += n > 0;
            liveSum += LiveBullets(field);
            ++frames;
        }
        AllocTrace::StopAndPrint("thousand enemy bullets");
        const double count = static_cast<double>(frames);
        state.counters["liveBullets"] = liveSum / count;
        state.counters["allocsPerFrame"] = static_cast<double>(allocs) / count;
        state.counters["framesWithAllocs"] = static_cast<double>(framesWithAllocs);
        state.counters["enemies"] = field.enemies;
        state.counters["inPlay"] = GameManager::CurrentState() == GameState::PlayState ? 1 : 0;
    }
    std::filesystem::remove_all(cfg.saveDir);
}
// The argument: milliseconds between two shots of each shooting enemy's gun.
BENCHMARK(BM_PlayFrameThousandEnemyBullets)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3600);

}  // namespace

int main(int argc, char** argv) {
    AllocTrace::TakeFlag(argc, argv);  // --trace: where the counted frames allocate
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
