// Audio costs: the mixer per frame, headless and with the output on, and the start-up
// synthesis of every shipped sound and both themes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Sequencer.h"
#include "platform/audio/Synth.h"

namespace {

AudioClipPtr Tone(float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(0.0627f * static_cast<float>(i));
    return std::make_shared<AudioClip>("tone", 1, 44100, std::move(s));
}

// One 60 Hz frame with the music, three loops and 28 one-shots sounding: 32 voices, the
// busiest the sound manager's pools allow. Arg 0: headless (no samples), 1: output at
// 48 kHz. Target with output: at most 0.5 ms a frame (3 % of a 60 Hz frame).
void BM_MixerFrame32Voices(benchmark::State& state) {
    Engine engine;
    Mixer& mixer = engine.Module<Mixer>();
    if (state.range(0)) mixer.EnableOutput(48000);
    AudioClipPtr music = Tone(16.0f), loop = Tone(1.0f), shot = Tone(0.3f);
    auto* m = GameObject::Create("music")->AddComponent<AudioSource>();
    m->clip = music;
    m->loop = true;
    m->Play();
    for (int i = 0; i < 3; ++i) {
        auto* l = GameObject::Create("loop")->AddComponent<AudioSource>();
        l->clip = loop;
        l->loop = true;
        l->Play();
    }
    std::vector<AudioSource*> pool;
    for (int i = 0; i < 28; ++i) pool.push_back(GameObject::Create("fx")->AddComponent<AudioSource>());
    std::vector<float> drain(4096 * 2);
    for (auto _ : state) {
        for (AudioSource* s : pool)
            if (!s->isPlaying()) s->PlayOneShot(shot);
        engine.Frame(1.0f / 60);
        while (mixer.ReadOutput(drain.data(), 4096) > 0) {
        }
    }
}
BENCHMARK(BM_MixerFrame32Voices)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Start-up: rendering content/sounds.json and content/music.json from scratch.
void BM_SynthesiseShippedSounds(benchmark::State& state) {
    ContentFile sounds = ContentFile::Load("sounds.json");
    for (auto _ : state) benchmark::DoNotOptimize(Synth::LoadSounds(sounds.Root()));
}
BENCHMARK(BM_SynthesiseShippedSounds)->Unit(benchmark::kMillisecond);

void BM_SequenceShippedMusic(benchmark::State& state) {
    ContentFile music = ContentFile::Load("music.json");
    for (auto _ : state) benchmark::DoNotOptimize(Sequencer::LoadMusic(music.Root()));
}
BENCHMARK(BM_SequenceShippedMusic)->Unit(benchmark::kMillisecond);

// Headless start-up: the same content read into length-only clips (checked, not rendered).
void BM_LengthOnlyShippedSoundsAndMusic(benchmark::State& state) {
    ContentFile sounds = ContentFile::Load("sounds.json");
    ContentFile music = ContentFile::Load("music.json");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Synth::LoadSounds(sounds.Root(), ClipData::LengthOnly));
        benchmark::DoNotOptimize(Sequencer::LoadMusic(music.Root(), ClipData::LengthOnly));
    }
}
BENCHMARK(BM_LengthOnlyShippedSoundsAndMusic)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
