// A writer process killed with SIGKILL at random instants, over and over: every reopened
// save must hold exactly what was last flushed (or the flush in flight, whole) and pass
// SQLite's integrity check.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/Prefs.h"
#include "platform/store/RecordStore.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/StoreModule.h"

namespace {
struct Triple {
    int32_t a = 0, b = 0, c = 0;
};
class TripleType : public RecordType<Triple> {
public:
    TripleType() : RecordType("Triple") {}
    void Write(const Triple& o, RecordWriter& w) const override {
        w.WriteInt(o.a);
        w.WriteInt(o.b);
        w.WriteInt(o.c);
    }
    void Read(RecordReader& r, Triple& o) const override {
        o.a = r.ReadInt();
        o.b = r.ReadInt();
        o.c = r.ReadInt();
    }
};

constexpr int kFillKeys = 40;

void Say(int fd, char what, int i) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%c %d\n", what, i);
    if (::write(fd, buf, static_cast<size_t>(n)) != n) _exit(4);
}

// The child: writes generation i everywhere, flushes, saves the record; tells the parent
// before ("B") and after ("P") the flush and after the record ("D").
[[noreturn]] void Writer(const std::string& folder, int start, int fd) {
    Debug::SetEnabled(false);
    EngineConfig cfg;
    cfg.saveDir = folder;
    Engine engine(cfg);
    RecordStore::Register<TripleType>();
    for (int i = start;; ++i) {
        Say(fd, 'B', i);
        Prefs::SetInt("gen", i);
        Prefs::SetString("text", "generation " + std::to_string(i));
        Prefs::SetFloat("half", static_cast<float>(i) * 0.5f);
        for (int k = 0; k < kFillKeys; ++k) Prefs::SetInt("fill" + std::to_string(k), i + k);
        if (!Prefs::Flush()) _exit(5);
        Say(fd, 'P', i);
        if (!RecordStore::Save(Triple{i, -i, 2 * i}, "triple")) _exit(6);
        Say(fd, 'D', i);
    }
}

struct Heard {
    int lastBegun = -1, lastFlushed = -1, lastSaved = -1;
};
Heard Parse(const std::string& text) {
    Heard h;
    std::istringstream in(text);
    char what;
    int i;
    while (in >> what >> i) {
        if (what == 'B') h.lastBegun = i;
        if (what == 'P') h.lastFlushed = i;
        if (what == 'D') h.lastSaved = i;
    }
    return h;
}
}  // namespace

// Reads the writer's reports until it has made `events` of them (or the pipe closes);
// appends what it read to `said`.
void ReadEvents(int fd, int events, std::string& said) {
    char buf[256];
    int seen = 0;
    while (seen < events) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return;
        said.append(buf, static_cast<size_t>(n));
        for (ssize_t i = 0; i < n; ++i) seen += buf[i] == '\n';
    }
}

// Rounds and kill points are counted in the writer's own steps, not in wall time, so a slow
// or busy machine runs the same test: each round waits for a random number of the writer's
// reports, then kills it at once or after a random sliver of time — landing before, inside
// and after flushes and record saves.
TEST(SaveCrash, AKilledWriterLeavesTheLastFlushedValues) {
    SaveFolder folder;
    std::mt19937 rng(20261223);
    int expectedGen = -1;  // what the store held after the previous round
    int expectedRecord = -1;
    int rounds = 0, inFlightKept = 0, inFlightDropped = 0;
    constexpr int kRounds = 40;
    for (; rounds < kRounds; ++rounds) {
        SCOPED_TRACE("round " + std::to_string(rounds));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int start = (rounds + 1) * 100000;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            Writer(folder.path(), start, fds[1]);
        }
        ::close(fds[1]);
        std::string said;
        ReadEvents(fds[0], std::uniform_int_distribution<int>(0, 24)(rng), said);
        if (rng() % 2) ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 3000)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        char buf[4096];
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
        ::close(fds[0]);
        const Heard h = Parse(said);

        LogCapture log;
        Engine engine(folder.config());
        RecordStore::Register<TripleType>();
        StoreModule& store = engine.Module<StoreModule>();
        ASSERT_FALSE(store.database().inMemory()) << log.Text();
        EXPECT_EQ(store.database().IntegrityCheck(), "ok");
        EXPECT_FALSE(log.Contains("damaged")) << log.Text();

        // Preferences: the last flushed generation, or the one being flushed, never a mix.
        const int gen = Prefs::GetInt("gen", -1);
        const int flushed = h.lastFlushed >= 0 ? h.lastFlushed : expectedGen;
        const bool inFlight = h.lastBegun > h.lastFlushed;
        if (gen != flushed) {
            EXPECT_TRUE(inFlight && gen == h.lastBegun) << "gen " << gen << ", flushed " << flushed << said;
        }
        if (inFlight) ++(gen == h.lastBegun ? inFlightKept : inFlightDropped);
        if (gen >= 0) {
            EXPECT_EQ(Prefs::GetString("text"), "generation " + std::to_string(gen));
            EXPECT_EQ(Prefs::GetFloat("half"), static_cast<float>(gen) * 0.5f);
            for (int k = 0; k < kFillKeys; ++k) EXPECT_EQ(Prefs::GetInt("fill" + std::to_string(k)), gen + k);
        }
        expectedGen = gen;

        // The record: likewise, the last saved one or the one being saved.
        Triple t{-1, -1, -1};
        const bool haveRecord = RecordStore::Load("triple", t);
        const int saved = h.lastSaved >= 0 ? h.lastSaved : expectedRecord;
        const int rec = haveRecord ? t.a : -1;
        if (rec != saved) {
            EXPECT_TRUE(h.lastFlushed > h.lastSaved && rec == h.lastFlushed) << "record " << rec << said;
        }
        if (haveRecord) {
            EXPECT_EQ(t.b, -t.a);
            EXPECT_EQ(t.c, 2 * t.a);
        }
        expectedRecord = rec;
        if (HasFailure()) break;
    }
    EXPECT_EQ(rounds, kRounds);
    // Kills inside a flush: its commit either made it whole or left no trace.
    std::printf("%d rounds; killed inside a flush: %d kept whole, %d left no trace\n", rounds, inFlightKept,
                inFlightDropped);
}

// A commit does not wait for the disk; the process is killed while the flushed values are
// still only in the write-ahead log (nothing checkpointed them into the file). The operating
// system keeps the log, so the reopened save holds them: preferences, a record saved at once
// and a record kept for the flush.
TEST(SaveCrash, AValueFlushedBeforeAKillIsThereAfterIt) {
    SaveFolder folder;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        Debug::SetEnabled(false);
        Engine engine(folder.config());
        RecordStore::Register<TripleType>();
        Prefs::SetInt("coins", 4242);
        Prefs::SetString("name", "flushed");
        // A mission's count: kept in memory, written by the flush below.
        if (!RecordStore::SaveAtNextFlush(Triple{3, -3, 6}, "counted")) _exit(7);
        if (!Prefs::Flush()) _exit(5);
        if (!RecordStore::Save(Triple{7, -7, 14}, "triple")) _exit(6);
        // Counted after the last flush: this one may be lost with the process.
        RecordStore::SaveAtNextFlush(Triple{4, -4, 8}, "counted");
        Say(fds[1], 'F', 1);
        for (;;) ::pause();  // killed here, the save still open
    }
    ::close(fds[1]);
    char buf[16];
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    ::close(fds[0]);
    ASSERT_GT(n, 0) << "the writer failed before its flush";
    const std::filesystem::path wal =
        std::filesystem::path(folder.path()) / (std::string(SaveDatabase::kFileName) + "-wal");
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(wal, ec), 0u) << "the values should still be in the log";
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    Engine engine(folder.config());
    RecordStore::Register<TripleType>();
    StoreModule& store = engine.Module<StoreModule>();
    ASSERT_FALSE(store.database().inMemory()) << log.Text();
    EXPECT_EQ(store.database().IntegrityCheck(), "ok");
    EXPECT_EQ(Prefs::GetInt("coins", -1), 4242);
    EXPECT_EQ(Prefs::GetString("name"), "flushed");
    Triple t;
    ASSERT_TRUE(RecordStore::Load("triple", t));
    EXPECT_EQ(t.a, 7);
    EXPECT_EQ(t.c, 14);
    Triple counted;
    ASSERT_TRUE(RecordStore::Load("counted", counted));
    EXPECT_EQ(counted.a, 3);  // the flushed count, not the one made after
    EXPECT_EQ(counted.c, 6);
}
