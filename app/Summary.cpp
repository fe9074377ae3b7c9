/*
 * Builds the JSON summary of a run and keeps the totals that must outlive a scene load. The
 * managers hold figures for the current load, so SummaryCounters adds them to its own sums just
 * before the next load, and its getters return that sum plus the live figure. Kills, power-ups and
 * beaten bosses are counted by listeners instead, which are subscribed again after each load.
 * SummaryJson then joins these totals with the engine's clock, the saved balances, the settings
 * and the FrameCost samples.
 */
#include "app/Summary.h"

#include <ctime>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "meta/IdleIncomeManager.h"
#include "enemies/BulletEnemy.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBoss.h"
#include "meta/MissionManager.h"
#include "persistence/DataSaved.h"
#include "persistence/RecordNames.h"
#include "platform/Engine.h"
#include "platform/emitter/BulletEmitter.h"
#include "platform/localization/Localization.h"
#include "platform/store/Prefs.h"
#include "services/AutoplayBot.h"
#include "world/LevelManager.h"
#include "world/WorldContent.h"

namespace {

// Gives 0 when there is no game manager or no level manager, so it can be called when no scene is
// loaded.
int CurrentWaves() {
    GameManager* gm = GameManager::instance.Get();
    LevelManager* level = gm ? gm->levelManagerInstance.Get() : nullptr;
    return level ? level->wavesSpawned : 0;
}

// Destroyed enemies by kind name, in NormalType order; kinds never destroyed are left out.
std::string EnemiesByKind() {
    std::string out = "{";
    for (int i = 0; i < kNormalTypeCount; ++i) {
        const int n = Enemy::destroyedByKind[static_cast<size_t>(i)];
        if (n == 0) continue;
        // More than the opening brace means an entry is already there. The index cannot tell,
        // because kinds with a zero count are skipped: counts of 0, 3 and 2 write their first
        // entry at i = 1.
        if (out.size() > 1) out += ", ";
        out += "\"";
        out += NormalTypeName(static_cast<NormalType>(i));
        out += "\": " + std::to_string(n);
    }
    return out + "}";
}

// Null when either manager is missing; callers then add nothing for the current load.
const IdleIncomeManager* Idle() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->idleIncomeManagerInstance.Get() : nullptr;
}

const MissionManager* Missions() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->missionManagerInstance.Get() : nullptr;
}

// JSON has no way to write NaN or infinity, so both come out as 0.000. Other values get three
// decimals: 1.23456 becomes 1.235.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", std::isfinite(v) ? v : 0.0);
    return buf;
}

// What the settings page sets, as the program now holds it.
std::string SettingsJson() {
    const float sensitivity = Prefs::GetFloat(CONSTANTS::JOYSTICK_SENSITIVITY, CONSTANTS::PLAYER_PREFS_DEFAULT_JOYSTICK_SENSITIVITY);
    std::string language;
    for (char c : Engine::Current().Module<Localization>().CurrentLanguage()) {
        // A bare quote or backslash would break the JSON string, so each gets a backslash in
        // front.
        if (c == '"' || c == '\\') language += '\\';
        language += c;
    }
    // Gives a std::string because the chain below starts with a literal, and two character
    // pointers cannot be added.
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    return "{\"music\": " + flag(SoundManager::IsMusicOn()) + ", \"effects\": " + flag(SoundManager::IsSFXOn()) +
           ", \"shadows\": " + flag(GameSingleton::ShadowPreference()) + ", \"sensitivity\": " +
           Number(sensitivity) + ", \"language\": \"" + language + "\"}";
}

}  // namespace

// The bullet count is static and not tied to this engine, so its value now becomes the baseline:
// 40 now and 100 later means 60 fired.
SummaryCounters::SummaryCounters(Engine& engine)
    : EngineModule(engine), enemyBulletsBefore_(BulletEnemy::bulletsFired) {}

long long SummaryCounters::enemyBulletsFired() const {
    return BulletEnemy::bulletsFired - enemyBulletsBefore_;
}

// Has to run while the old load's managers still exist, since their figures are read from them.
// With 5 kept and 3 live, the getter says 8; afterwards 8 is kept and the new manager starts
// adding from its own count.
void SummaryCounters::BeforeSceneLoad() {
    wavesFromEarlierLoads_ += CurrentWaves();
    if (GameManager::instance) {
        coinsFromEarlierLoads_ += GameManager::ThisGameCoin();
        boltsFromEarlierLoads_ += GameManager::ThisGameGem();
    }
    // Each manager is looked up separately, so a missing one leaves just its own sums unchanged.
    if (const IdleIncomeManager* idle = Idle()) {
        idleCoinsFromEarlierLoads_ += idle->coinsPaidThisLoad;
        idleBoltsFromEarlierLoads_ += idle->boltsPaidThisLoad;
    }
    if (const MissionManager* m = Missions()) {
        missionsFromEarlierLoads_ += m->missionsCompletedThisLoad;
        rewardsFromEarlierLoads_ += m->rewardsPaidThisLoad;
        rewardCoinsFromEarlierLoads_ += m->rewardCoinsPaidThisLoad;
        rewardBoltsFromEarlierLoads_ += m->rewardBoltsPaidThisLoad;
    }
}

int SummaryCounters::idleCoinsPaid() const {
    const IdleIncomeManager* idle = Idle();
    return idleCoinsFromEarlierLoads_ + (idle ? idle->coinsPaidThisLoad : 0);
}
int SummaryCounters::idleBoltsPaid() const {
    const IdleIncomeManager* idle = Idle();
    return idleBoltsFromEarlierLoads_ + (idle ? idle->boltsPaidThisLoad : 0);
}

// The mission getters share one pattern: the sum kept by BeforeSceneLoad plus the live manager's
// figure. A new total needs both halves, or it loses its earlier loads.
int SummaryCounters::missionsCompleted() const {
    const MissionManager* m = Missions();
    return missionsFromEarlierLoads_ + (m ? m->missionsCompletedThisLoad : 0);
}
int SummaryCounters::missionRewardsPaid() const {
    const MissionManager* m = Missions();
    return rewardsFromEarlierLoads_ + (m ? m->rewardsPaidThisLoad : 0);
}
int SummaryCounters::missionRewardCoins() const {
    const MissionManager* m = Missions();
    return rewardCoinsFromEarlierLoads_ + (m ? m->rewardCoinsPaidThisLoad : 0);
}
int SummaryCounters::missionRewardBolts() const {
    const MissionManager* m = Missions();
    return rewardBoltsFromEarlierLoads_ + (m ? m->rewardBoltsPaidThisLoad : 0);
}

void SummaryCounters::AfterSceneLoad() {
    // Each load brings a new bus; subscribe to this one.
    if (EventManager::eventManager.Get() || engine().scene().FindObjectOfType<EventManager>()) {
        // The listeners write to this object through the captured pointer, so it must stay alive
        // for as long as the bus can raise events.
        EventManager::StartListening(CONSTANTS::M_SHOOT_TOTAL,
                                     EventListener(this, "ShootTotal", [this] { ++enemiesDestroyed; }));
        EventManager::StartListeningEventPowerUp(
            CONSTANTS::M_COLLECT_POWER_UP, PowerUpListener(this, "CollectPowerUp", [this](PowerUpType t) {
                // A negative value would become a huge size_t, so the single comparison below
                // guards both ends: 0 to 6 are counted and 7 is ignored.
                const size_t i = static_cast<size_t>(t);
                if (i < powerUpsCollected.size()) ++powerUpsCollected[i];
            }));
    }
    // The boss whose fight is on is the one beaten (a splitting boss: its last piece).
    if (EventManager::eventManager.Get() || engine().scene().FindObjectOfType<EventManager>())
        EventManager::StartListening(CONSTANTS::M_SHOOT_BOSS, EventListener(this, "ShootBoss", [this] {
                                         // With no current boss the event is not counted. The map
                                         // creates a missing name at 0 before adding one, and
                                         // keeps names sorted, which sets their order in the
                                         // summary.
                                         if (EnemyBoss* boss = EnemyBoss::current.Get())
                                             ++bossesDestroyed[boss->gameObject().name()];
                                     }));
}

int SummaryCounters::wavesSpawned() const {
    return wavesFromEarlierLoads_ + CurrentWaves();
}

// Tests for the manager just as BeforeSceneLoad does, so the amount counted live here is the
// amount folded in at the next load.
int SummaryCounters::coinsEarned() const {
    return coinsFromEarlierLoads_ + (GameManager::instance ? GameManager::ThisGameCoin() : 0);
}

int SummaryCounters::boltsEarned() const {
    return boltsFromEarlierLoads_ + (GameManager::instance ? GameManager::ThisGameGem() : 0);
}

double FrameCost::Percentile(double q) const {
    if (ms_.empty()) return 0.0;
    // Sorts a copy, because the method is const and the samples stay in frame order.
    std::vector<double> sorted = ms_;
    std::sort(sorted.begin(), sorted.end());
    // The rank counts from 1. With 10 samples, q = 0.5 gives rank 5, the fifth smallest, and q =
    // 0.99 gives ceil(9.9) = 10, the largest.
    const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    // q = 0 gives rank 0, which the clamp lifts to 1 so that the subtraction cannot wrap below the
    // first element.
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

double FrameCost::Max() const {
    // With no samples max_element returns the end iterator, which must not be read.
    return ms_.empty() ? 0.0 : *std::max_element(ms_.begin(), ms_.end());
}

double ThreadCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0.0;
    // 2 s and 500000000 ns give 2000 + 500 = 2500 ms. Callers subtract two readings to get the
    // cost of a frame.
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Reads the live managers and the engine's modules, so it must be called before the engine is
// destroyed.
std::string SummaryJson(Engine& engine, const FrameCost& cost, const FrameCost* botCost, const FrameCost* cpuCost) {
    const TimeState& t = engine.time();
    GameManager* gm = GameManager::instance.Get();
    // Null when the run did not ask for counters. Fields then fall back to the current load's
    // figures or to 0, or are left out.
    const SummaryCounters* counters = engine.FindModule<SummaryCounters>();
    std::string out = "{";
    // The value is inserted as it stands, so it must already be valid JSON: text brings its own
    // quotes, as the state does below. Fields appear in the order of the calls.
    auto field = [&out](const char* name, const std::string& value) {
        if (out.size() > 1) out += ", ";
        out += "\"";
        out += name;
        out += "\": ";
        out += value;
    };
    auto integer = [](long long v) { return std::to_string(v); };
    field("frames", integer(static_cast<long long>(t.frameCount)));
    field("simSeconds", Number(t.unscaledTime));
    field("state", std::string("\"") + GameStateName(GameManager::CurrentState()) + "\"");
    field("level", integer(GameManager::CurrentLevel()));
    field("score", integer(gm ? gm->currentScore : 0));
    field("thisGameCoin", integer(GameManager::ThisGameCoin()));
    field("thisGameBolt", integer(GameManager::ThisGameGem()));
    field("coinBalance", integer(DataSaved::Get_Sum_Coin()));
    field("boltBalance", integer(DataSaved::Get_Sum_Gem()));
    field("continues", integer(GameManager::ContinueAmount()));
    field("wavesSpawned", integer(counters ? counters->wavesSpawned() : CurrentWaves()));
    field("enemiesDestroyed", integer(counters ? counters->enemiesDestroyed : 0));
    field("enemiesByKind", EnemiesByKind());
    // Unlike thisGameCoin, this spans the earlier loads: after loads that earned 30 and then 12
    // coins, thisGameCoin is 12 and coinsEarned is 42.
    field("coinsEarned", integer(counters ? counters->coinsEarned() : GameManager::ThisGameCoin()));
    field("boltsEarned", integer(counters ? counters->boltsEarned() : GameManager::ThisGameGem()));
    // Without the counters these fields are absent rather than 0.
    if (counters) {
        field("idleIncomePaid", "{\"coins\": " + integer(counters->idleCoinsPaid()) +
                                    ", \"bolts\": " + integer(counters->idleBoltsPaid()) + "}");
        field("missionsCompleted", integer(counters->missionsCompleted()));
        field("missionRewards", "{\"paid\": " + integer(counters->missionRewardsPaid()) +
                                    ", \"coins\": " + integer(counters->missionRewardCoins()) +
                                    ", \"bolts\": " + integer(counters->missionRewardBolts()) + "}");
    }
    // Gun shots and missiles count themselves; pattern bullets are counted by the emitter.
    long long enemyBullets = counters ? counters->enemyBulletsFired() : BulletEnemy::bulletsFired;
    // The emitter belongs to this engine, so its count is added whole, without a baseline like the
    // static one's.
    if (const BulletEmitter* emitter = engine.FindModule<BulletEmitter>())
        enemyBullets += static_cast<long long>(emitter->bulletsFired());
    field("enemyBulletsFired", integer(enemyBullets));
    if (counters) {
        std::string collected = "{";
        // Zero counts are written too, unlike in enemiesByKind, so the index alone is enough to
        // place the commas.
        for (size_t i = 0; i < counters->powerUpsCollected.size(); ++i) {
            if (i > 0) collected += ", ";
            collected += "\"" + RecordNames::PowerUp(static_cast<int>(i)) +
                         "\": " + integer(counters->powerUpsCollected[i]);
        }
        field("powerUpsCollected", collected + "}");
    }
    // Stays an empty object when no boss was beaten or there are no counters, so the field is
    // present either way.
    std::string bosses = "{";
    if (counters)
        for (const auto& [name, n] : counters->bossesDestroyed)
            bosses += (bosses.size() > 1 ? ", \"" : "\"") + name + "\": " + integer(n);
    field("bossesDestroyed", bosses + "}");
    if (const AutoplayBot* bot = engine.FindModule<AutoplayBot>())
        field("autoplay", "{\"runsStarted\": " + integer(bot->runsStarted) +
                              ", \"continuesAccepted\": " + integer(bot->continuesAccepted) +
                              ", \"continuesDeclined\": " + integer(bot->continuesDeclined) +
                              ", \"restartsPressed\": " + integer(bot->restartsPressed) +
                              ", \"upgradesBought\": " + integer(bot->upgradesBought) +
                              ", \"vehiclesUnlocked\": " + integer(bot->vehiclesUnlocked) +
                              ", \"prestiges\": " + integer(bot->prestiges) + "}");
    // A FrameCost without samples gives three zeros. Both percentile calls sort the samples
    // afresh, so this belongs at the end of a run and not inside a frame.
    auto spread = [](const FrameCost& c) {
        return "{\"p50\": " + Number(c.Percentile(0.5)) + ", \"p99\": " + Number(c.Percentile(0.99)) +
               ", \"max\": " + Number(c.Max()) + "}";
    };
    field("settings", SettingsJson());
    field("frameMs", spread(cost));
    // The bot and CPU spreads are left out when the caller passes null, while frameMs is written
    // in any case.
    if (botCost) field("botMs", spread(*botCost));
    if (cpuCost) field("frameCpuMs", spread(*cpuCost));
    out += "}";
    return out;
}
