#pragma once
// A small synthesiser for the game's sound effects: each entry of content/sounds.json is one
// voice (or a few layered voices) — a waveform with an ADSR envelope, a pitch slide, vibrato,
// an optional low-pass — rendered once, at start, into a mono 44100 Hz clip. Rendering is a
// pure function of the entry: the noise generator is seeded from the entry's name (or its
// "seed"), so the same entry always gives the same samples.
//
// An entry:
//   { "wave": "sine|square|saw|triangle|noise", "frequency": Hz, "duration": seconds held,
//     "volume": 0..1, "envelope": { "attack", "decay", "sustain" (level), "release" },
//     "slide": semitones over "slideTime" (default: the duration),
//     "vibrato": { "depth": semitones, "rate": Hz }, "duty": 0.05..0.95 (square),
//     "lowpass": cutoff Hz, "start": seconds (layers), "seed": int }
// or { "layers": [ voice, ... ], "volume": 0..1 }. Noise re-draws a random level
// `frequency` times a second, so its frequency sets how bright or rumbling it is.
// "loop": true makes a clip meant to loop (engine hums): it lasts exactly its longest
// layer's duration and whatever rings past the end wraps to the front; give such layers
// whole cycles in that time, no attack and no release for a seamless join.
// Bad entries raise ContentError naming the file and field.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Content.h"
#include "platform/audio/AudioClip.h"

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

struct SynthVoice {
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;
    float duration = 0.1f;
    float volume = 1.0f;
    float attack = 0.005f, decay = 0.0f, sustain = 1.0f, release = 0.05f;
    float slide = 0.0f;       // semitones
    float slideTime = -1.0f;  // < 0: the duration
    float vibratoDepth = 0.0f, vibratoRate = 0.0f;
    float duty = 0.5f;
    float lowpass = 0.0f;  // 0: off
    float start = 0.0f;
    uint32_t seed = 1;

    // Seconds from the voice's start to silence.
    float Span() const { return duration + release; }
};

struct SynthSound {
    std::vector<SynthVoice> layers;
    float volume = 1.0f;
    bool loop = false;
};

class Synth {
public:
    static constexpr int kSampleRate = 44100;

    // Reads one voice. With `instrument` set, frequency and duration may be left out (the
    // sequencer gives them per note) and take the given defaults.
    static SynthVoice ParseVoice(const ContentNode& node, uint32_t seed, bool instrument = false);
    static SynthSound ParseSound(const ContentNode& entry, const std::string& name);

    // Adds the voice into `out` (mono, kSampleRate) starting at frame `offset`; samples past
    // the end wrap to the front when `wrap` is set (looping music), else are dropped.
    static void RenderVoice(const SynthVoice& voice, std::vector<float>& out, size_t offset, bool wrap);
    static AudioClipPtr Render(const std::string& name, const SynthSound& sound);
    // The clip's length in frames, as Render makes it, without rendering.
    static size_t FrameCount(const SynthSound& sound);

    // Every entry under "sounds" of a sounds.json document, in name order. LengthOnly
    // checks the entries the same way but renders nothing; Deferred checks them and leaves
    // the rendering to the clips (made one layer at a time).
    static std::vector<AudioClipPtr> LoadSounds(const ContentNode& root, ClipData data = ClipData::Samples);

    static uint32_t SeedFor(const std::string& name);
    static Waveform ParseWaveform(const ContentNode& node);
};
