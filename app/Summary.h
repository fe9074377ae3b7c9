#pragma once
// The end-of-run summary of `treadfire --headless --summary`: one JSON object on standard
// output with the run's flow state, economy, progress and frame cost. Scripts and CI read
// it; keep field names stable and add new ones rather than renaming.
#include <array>
#include <chrono>
#include <map>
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
    // Bosses beaten (every "ShootBoss"), by boss template name ("Boss07").
    std::map<std::string, int> bossesDestroyed;
    // Missions completed, and mission rewards paid (how many, coins, bolts), over every run.
    int missionsCompleted() const;
    int missionRewardsPaid() const;
    int missionRewardCoins() const;
    int missionRewardBolts() const;
    // Coins and bolts the idle-income page paid while the program ran.
    int idleCoinsPaid() const;
    int idleBoltsPaid() const;
    // Enemy bullets that flew by their own flights (gun shots, missiles) since the session began.
    long long enemyBulletsFired() const;

private:
    int idleCoinsFromEarlierLoads_ = 0;
    int idleBoltsFromEarlierLoads_ = 0;
    int missionsFromEarlierLoads_ = 0;
    int rewardsFromEarlierLoads_ = 0;
    int rewardCoinsFromEarlierLoads_ = 0;
    int rewardBoltsFromEarlierLoads_ = 0;
    long long enemyBulletsBefore_ = 0;
    int wavesFromEarlierLoads_ = 0;
    int coinsFromEarlierLoads_ = 0;
    int boltsFromEarlierLoads_ = 0;
};

// Wall-clock cost of each frame.
class FrameCost {
public:
    FrameCost() { ms_.reserve(1 << 16); }
    void Begin() { start_ = std::chrono::steady_clock::now(); }
    // The frame's time since Begin, less `excludedMs` spent in it on something reported apart.
    void End(double excludedMs = 0.0) {
        const auto d = std::chrono::steady_clock::now() - start_;
        ms_.push_back(std::chrono::duration<double, std::milli>(d).count() - excludedMs);
    }
    void Record(double ms) { ms_.push_back(ms); }
    // q in [0, 1]: nearest-rank percentile; 0 when no frame ran.
    double Percentile(double q) const;
    double Max() const;
    size_t count() const { return ms_.size(); }

private:
    std::chrono::steady_clock::time_point start_;
    std::vector<double> ms_;
};

// The calling thread's CPU time in milliseconds (0 where the system cannot tell). A frame's
// CPU time is what it cost the game itself, without the time the thread waited while a
// shared machine ran something else.
double ThreadCpuMs();

// `cost` is the game's frame (frameMs); `botCost`, when given, the autoplay bot's share of
// each frame, measured apart and left out of `cost` (botMs); `cpuCost`, when given, the
// game's frame as thread CPU time, the bot's left out too (frameCpuMs).
std::string SummaryJson(Engine& engine, const FrameCost& cost, const FrameCost* botCost = nullptr,
                        const FrameCost* cpuCost = nullptr);
