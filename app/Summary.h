#pragma once
// The end-of-run summary of `treadfire --headless --summary`: one JSON object on standard
// output with the run's flow state, economy, progress and frame cost. Scripts and CI read
// it; keep field names stable and add new ones rather than renaming.
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "platform/EngineModule.h"

class Engine;

// Counts across scene loads what one load's managers forget: waves started and enemies
// destroyed (every "ShootTotal").
class SummaryCounters : public EngineModule {
public:
    explicit SummaryCounters(Engine& engine);
    void BeforeSceneLoad() override;
    void AfterSceneLoad() override;

    int wavesSpawned() const;
    // Coins and bolts picked up in play over every run (each load's run keeps only its own).
    int coinsEarned() const;
    int boltsEarned() const;
    int enemiesDestroyed = 0;
    // Every "CollectPowerUp", by PowerUpType value (a sidekick's arrival counts as TwinBee).
    std::array<int, 7> powerUpsCollected{};
    // Enemy bullets that flew by their own flights (gun shots, missiles) since the session began.
    long long enemyBulletsFired() const;

private:
    long long enemyBulletsBefore_ = 0;
    int wavesFromEarlierLoads_ = 0;
    int coinsFromEarlierLoads_ = 0;
    int boltsFromEarlierLoads_ = 0;
};

// Wall-clock cost of each frame.
class FrameCost {
public:
    void Begin() { start_ = std::chrono::steady_clock::now(); }
    void End() {
        const auto d = std::chrono::steady_clock::now() - start_;
        ms_.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
    // q in [0, 1]: nearest-rank percentile; 0 when no frame ran.
    double Percentile(double q) const;
    double Max() const;
    size_t count() const { return ms_.size(); }

private:
    std::chrono::steady_clock::time_point start_;
    std::vector<double> ms_;
};

std::string SummaryJson(Engine& engine, const FrameCost& cost);
