#ifdef TREADFIRE_HAS_WINDOW
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/backends/openal/AlOutput.h"

namespace {

// OpenAL Soft picks its backend once per process, from ALSOFT_DRIVERS. Each of these tests
// asks for the backend it needs and skips when the process already settled on another
// (ctest runs every test in its own process, so both run there).

TEST(AlOutput, StreamsTheMixerToTheDevice) {
    setenv("ALSOFT_DRIVERS", "null", 1);  // a device that plays to nowhere, in real time
    Engine engine;
    AlOutput out;
    if (!out.Open()) GTEST_SKIP() << "OpenAL's null device is not available here";
    Mixer& mixer = engine.Module<Mixer>();
    EXPECT_TRUE(mixer.outputEnabled());
    EXPECT_EQ(mixer.outputRate(), out.sampleRate());

    std::vector<float> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(6.2831853f * 440.0f * i / 44100.0f);
    auto* s = GameObject::Create("music")->AddComponent<AudioSource>();
    s->clip = std::make_shared<AudioClip>("tone", 1, 44100, std::move(tone));
    s->loop = true;
    s->Play();
    for (int i = 0; i < 20; ++i) {
        engine.Frame(0.01f);
        out.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // What the device has not taken yet stays within the backlog the output allows.
    EXPECT_LE(mixer.queuedFrames(),
              static_cast<size_t>(4 + AlOutput::kBufferCount) * AlOutput::kBufferFrames);
    EXPECT_TRUE(s->isPlaying());

    // A stall far longer than the buffers hold: the stream restarts instead of stopping.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    engine.Frame(0.25f);
    out.Pump();
    engine.Frame(0.01f);
    out.Pump();
    EXPECT_GE(out.underruns(), 1);

    out.Close();
    EXPECT_FALSE(out.isOpen());
    EXPECT_FALSE(mixer.outputEnabled());
    out.Pump();  // closed: nothing happens
}

TEST(AlOutput, WithoutADeviceTheGameRunsSilent) {
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    setenv("ALSOFT_LOGLEVEL", "0", 1);
    Engine engine;
    LogCapture log;
    AlOutput out;
    if (out.Open()) GTEST_SKIP() << "a device opened after all";
    EXPECT_FALSE(out.Open());
    EXPECT_EQ(log.Count("the game runs without sound"), 1);  // said once, not per attempt
    out.Pump();
    out.Close();
    EXPECT_FALSE(engine.Module<Mixer>().outputEnabled());
    engine.RunFrames(3);  // and the engine carries on
}

}  // namespace
#endif
