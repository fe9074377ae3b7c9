// Save store costs on this machine's disk. The save folder is made under the working
// directory (not a RAM-backed /tmp), so every flush pays a real fsync.
// Target: one UtilGame set-and-flush (the coin balance after a pickup) at most 2 ms; a
// mission's count (every kill) and a restart's save step wait for no disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persistence/DataSaved.h"
#include "persistence/RecordData.h"
#include "persistence/RecordTypes.h"
#include "persistence/UtilGame.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/Prefs.h"
#include "platform/store/SaveDatabase.h"
#include "platform/store/StoreModule.h"
#include "scene/GameScene.h"
#include "support/AllocCounter.h"

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string tmpl = (std::filesystem::current_path() / "store-bench-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        path_ = mkdtemp(buf.data());
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    EngineConfig Config() const {
        EngineConfig cfg;
        cfg.saveDir = path_;
        return cfg;
    }

private:
    std::string path_;
};

// A save of typical size: the key table plus a few hundred other keys, and the records.
void FillTypicalSave() {
    for (int i = 0; i < 300; ++i) Prefs::SetInt("filler" + std::to_string(i), i);
    Prefs::Flush();
    RegisterGameRecordTypes();
    for (int i = 0; i < 30; ++i) RecordStore::Save(VehicleInfoRecord{}, "record" + std::to_string(i));
}

// The floor under every flush: one 4 KiB write and fdatasync on the same disk. When the disk
// is busy (other programs syncing) this alone can pass the 2 ms target.
void BM_DiskSyncBaseline(benchmark::State& state) {
    BenchFolder folder;
    const std::string file = folder.Config().saveDir + "/sync-probe";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<char> page(4096, 'x');
    for (auto _ : state) {
        if (::pwrite(fd, page.data(), page.size(), 0) != static_cast<ssize_t>(page.size()))
            state.SkipWithError("write");
        ::fdatasync(fd);
    }
    ::close(fd);
}
BENCHMARK(BM_DiskSyncBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UtilGameSetAndFlush(benchmark::State& state) {
    Debug::SetEnabled(false);  // SetDataInt logs every write
    BenchFolder folder;
    Engine engine(folder.Config());
    FillTypicalSave();
    int coins = 0;
    for (auto _ : state) UtilGame::SetDataInt(DataSaved::key_coin, ++coins, "none");
    Debug::SetEnabled(true);
}
BENCHMARK(BM_UtilGameSetAndFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

// A coin pickup as the game makes it: read, add, write and flush, notify.
void BM_IncreaseCoin(benchmark::State& state) {
    Debug::SetEnabled(false);
    BenchFolder folder;
    Engine engine(folder.Config());
    FillTypicalSave();
    for (auto _ : state) DataSaved::Increase_Coin(5, true);
    Debug::SetEnabled(true);
}
BENCHMARK(BM_IncreaseCoin)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads come from memory.
void BM_PrefsGetInt(benchmark::State& state) {
    BenchFolder folder;
    Engine engine(folder.Config());
    FillTypicalSave();
    const std::string key = "filler150";
    for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt(key));
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kNanosecond);

void BM_RecordSave(benchmark::State& state) {
    BenchFolder folder;
    Engine engine(folder.Config());
    FillTypicalSave();
    VehicleInfoRecord v;
    for (auto _ : state) {
        ++v.attackLevel;
        RecordStore::Save(v, "Tank03");
    }
}
BENCHMARK(BM_RecordSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecordExistsAndLoad(benchmark::State& state) {
    BenchFolder folder;
    Engine engine(folder.Config());
    FillTypicalSave();
    VehicleInfoRecord v;
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordStore::Exists("record7") && RecordStore::Load("record7", v));
}
BENCHMARK(BM_RecordExistsAndLoad)->Unit(benchmark::kMicrosecond);

// A kill counted by a shoot-total mission: its record kept for the save's next flush (what
// the game does), or, with atOnce, saved in a transaction of its own (what every kill cost
// before). Allocations per count once warm are in the counter.
void BM_MissionCount(benchmark::State& state) {
    const bool atOnce = state.range(0) == 1;
    BenchFolder folder;
    Engine engine(folder.Config());
    FillTypicalSave();
    MissionShootTotalRecord r;
    r.successAmount = 1000000;
    const std::string name = "Mission_ShootTotal1";
    RecordStore::SaveAtNextFlush(r, name);  // warm
    RecordStore::Save(r, name);
    const uint64_t before = AllocCounter::Count();
    for (auto _ : state) {
        ++r.progressAmount;
        if (atOnce)
            RecordStore::Save(r, name);
        else
            RecordStore::SaveAtNextFlush(r, name);
    }
    state.counters["allocsPerCount"] =
        static_cast<double>(AllocCounter::Count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MissionCount)->ArgName("atOnce")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A restart after some play (coins picked up, a mission counted): the scene load with the
// save's step before it. withCheckpoint adds the log checkpoint that step used to make (its
// disk syncs), for the figure before the change.
void BM_RestartAfterPlay(benchmark::State& state) {
    const bool withCheckpoint = state.range(0) == 1;
    Debug::SetEnabled(false);
    BenchFolder folder;
    Engine engine(folder.Config());
    FillTypicalSave();
    engine.SetSceneBuilder(BuildGameScene);
    engine.LoadScene();
    MissionShootTotalRecord r;
    r.successAmount = 1000000;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 5; ++i) DataSaved::Increase_Coin(5, true);
        ++r.progressAmount;
        RecordStore::SaveAtNextFlush(r, "Mission_ShootTotal1");
        state.ResumeTiming();
        if (withCheckpoint) engine.Module<StoreModule>().database().Checkpoint();
        engine.LoadScene();
    }
    Debug::SetEnabled(true);
}
BENCHMARK(BM_RestartAfterPlay)->ArgName("withCheckpoint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up: open the file, check it, load every preference.
void BM_OpenTypicalSave(benchmark::State& state) {
    BenchFolder folder;
    {
        Engine engine(folder.Config());
        FillTypicalSave();
    }
    for (auto _ : state) {
        Engine engine(folder.Config());
        benchmark::DoNotOptimize(Prefs::HasKey("filler1"));
    }
}
BENCHMARK(BM_OpenTypicalSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// A first visit: the save database made in an empty folder (the fresh file built, placed,
// opened and checked, its statements prepared). The browser pays this in its first frame.
void BM_CreateFreshSave(benchmark::State& state) {
    BenchFolder folder;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = folder.Config().saveDir + "/fresh" + std::to_string(n++);
        state.ResumeTiming();
        {
            SaveDatabase db(dir);
            benchmark::DoNotOptimize(db.inMemory());
        }
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateFreshSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
