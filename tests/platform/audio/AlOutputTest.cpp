#ifdef TREADFIRE_HAS_WINDOW
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/backends/openal/AlOutput.h"

extern char** environ;

namespace {

// OpenAL Soft picks its backend once per process, from ALSOFT_DRIVERS, and says "runs
// without sound" once per process. So each scenario runs in a fresh copy of this test
// program (whatever ran before it in this one), asking for the backend it needs there.
constexpr const char* kScenarioVar = "TREADFIRE_AL_SCENARIO";
constexpr int kSkipped = 77;

// Runs AlOutputScenario.<name> in a new process with ALSOFT_DRIVERS=<drivers>.
int RunScenario(const std::string& name, const std::string& drivers) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("ALSOFT_DRIVERS=", 0) != 0 && v.rfind(kScenarioVar, 0) != 0) env.push_back(v);
    }
    env.push_back("ALSOFT_DRIVERS=" + drivers);
    env.push_back("ALSOFT_LOGLEVEL=0");
    env.push_back(std::string(kScenarioVar) + "=1");
    std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=AlOutputScenario." + name, "--gtest_brief=1"};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ExpectScenario(const std::string& name, const std::string& drivers) {
    const int code = RunScenario(name, drivers);
    if (code == kSkipped) GTEST_SKIP() << "the " << drivers << " backend is not available here";
    EXPECT_EQ(code, 0) << "AlOutputScenario." << name << " failed in its own process (output above)";
}

bool InScenarioProcess() {
    return std::getenv(kScenarioVar) != nullptr;
}

TEST(AlOutput, StreamsTheMixerToTheDevice) {
    ExpectScenario("Streams", "null");  // a device that plays to nowhere, in real time
}

TEST(AlOutput, WithoutADeviceTheGameRunsSilent) {
    ExpectScenario("Silent", "no-such-backend");
}

// Waits for the device (which plays in real time) by what it reports, not by the clock:
// a busy machine only takes more rounds. The cap is far beyond any machine's need.
template <class Done>
bool WaitFor(Done done) {
    for (int round = 0; round < 30000; ++round) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST(AlOutputScenario, Streams) {
    if (!InScenarioProcess()) GTEST_SKIP() << "runs in its own process, from AlOutput.*";
    Engine engine;
    AlOutput out;
    if (!out.Open()) std::_Exit(kSkipped);
    Mixer& mixer = engine.Module<Mixer>();
    EXPECT_TRUE(mixer.outputEnabled());
    EXPECT_EQ(mixer.outputRate(), out.sampleRate());

    std::vector<float> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(6.2831853f * 440.0f * i / 44100.0f);
    auto* s = GameObject::Create("music")->AddComponent<AudioSource>();
    s->clip = std::make_shared<AudioClip>("tone", 1, 44100, std::move(tone));
    s->loop = true;
    s->Play();
    // Frames until the device has played twice round its ring of buffers.
    EXPECT_TRUE(WaitFor([&] {
        engine.Frame(0.005f);
        out.Pump();
        return out.buffersPlayed() >= 2 * AlOutput::kBufferCount;
    }));
    // What the device has not taken yet stays within the backlog the output allows.
    EXPECT_LE(mixer.queuedFrames(),
              static_cast<size_t>(4 + AlOutput::kBufferCount) * AlOutput::kBufferFrames);
    EXPECT_TRUE(s->isPlaying());

    // A stall until the device has played everything it had: the stream restarts instead of
    // stopping.
    EXPECT_TRUE(WaitFor([&] { return !out.devicePlaying(); }));
    engine.Frame(0.25f);
    out.Pump();
    EXPECT_GE(out.underruns(), 1);
    EXPECT_TRUE(out.devicePlaying());

    out.Close();
    EXPECT_FALSE(out.isOpen());
    EXPECT_FALSE(mixer.outputEnabled());
    out.Pump();  // closed: nothing happens
}

TEST(AlOutputScenario, Silent) {
    if (!InScenarioProcess()) GTEST_SKIP() << "runs in its own process, from AlOutput.*";
    Engine engine;
    LogCapture log;
    AlOutput out;
    if (out.Open()) std::_Exit(kSkipped);  // a device opened after all
    EXPECT_FALSE(out.Open());
    EXPECT_EQ(log.Count("the game runs without sound"), 1);  // said once, not per attempt
    out.Pump();
    out.Close();
    EXPECT_FALSE(engine.Module<Mixer>().outputEnabled());
    engine.RunFrames(3);  // and the engine carries on
}

}  // namespace
#endif
