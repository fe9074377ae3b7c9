// The mix a listener hears: a minute of the real game played by the bot, rendered through the
// same mixer with every clip synthesised, and each music track on its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/SoundMix.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "support/MixStats.h"
#include "support/RunProgram.h"

namespace {

constexpr int kRate = 48000;

// The samples of a 32-bit float WAV file as the game writes it.
std::vector<float> ReadFloatWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (std::memcmp(bytes.data() + at, "data", 4) == 0 && at + 8 + size <= bytes.size()) {
            out.resize(size / sizeof(float));
            std::memcpy(out.data(), bytes.data() + at + 8, out.size() * sizeof(float));
            break;
        }
        at += 8 + size;
    }
    return out;
}

void ExpectCleanMix(const MixStats& m) {
    EXPECT_EQ(m.clipped, 0u);
    EXPECT_LT(m.peak, 1.0f);
    EXPECT_LE(m.worstSecondDc, 0.001);  // 0.1 % of full scale over every second
    EXPECT_GE(m.rmsDb, -20.0);
    EXPECT_LE(m.rmsDb, -14.0);
}

TEST(MixRender, AMinuteOfBotPlayIsCleanAndEvenlyLoud) {
    const auto dir = std::filesystem::temp_directory_path() / ("treadfire-mix-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto wav = dir / "play.wav";
    int status = 0;
    RunProgram({TREADFIRE_BINARY, "--headless", "--autoplay", "--seconds", "60", "--seed", "3", "--save-dir",
                dir.string(), "--log-level", "off", "--render-audio", wav.string()},
               status);
    ASSERT_EQ(ExitCode(status), 0);
    const std::vector<float> samples = ReadFloatWav(wav);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(samples.size(), static_cast<size_t>(60 * kRate * 2));
    // From 5 s: the bot has started the run by then (the splash and menu come first).
    const MixStats play = MixStats::Of(samples, kRate, 5 * kRate);
    ExpectCleanMix(play);
    EXPECT_GT(play.peak, 0.5f);  // the game was heard, not just silence under the ceiling
}

// Each theme on the music bus at the level a run plays it (the menu plays the main theme
// at half of that, as a quieter backdrop).
TEST(MixRender, EachMusicTrackAloneIsClean) {
    for (const char* track : {"main_theme", "boss_theme"}) {
        SCOPED_TRACE(track);
        Engine e;
        Mixer& m = e.Module<Mixer>();
        m.EnableOutput(kRate, 1.0);
        SoundMix::FromContent().ApplyTo(m);
        AudioLibrary& lib = e.Module<AudioLibrary>();
        lib.LoadFromContent(ClipData::Samples);
        auto* s = GameObject::Create("music")->AddComponent<AudioSource>();
        s->bus = AudioBus::Music;
        s->loop = true;
        s->clip = lib.Get(track);
        ASSERT_TRUE(s->clip);
        s->Play();
        std::vector<float> all, block(kRate * 2);
        for (int f = 0; f < 40 * 60; ++f) {
            e.Frame(1.0f / 60);
            all.insert(all.end(), block.begin(), block.begin() + m.ReadOutput(block.data(), kRate) * 2);
        }
        ExpectCleanMix(MixStats::Of(all, kRate));
    }
}

}  // namespace
