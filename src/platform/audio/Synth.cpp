/*
 * Reads voices and sounds from JSON and renders them sample by sample. ParseSound turns an entry
 * into one or more voices through ParseVoice; RenderVoice adds one voice into a buffer the caller
 * has sized and cleared, and the envelope, the noise generator and the edge correction above it
 * serve its loop. SoundMaker renders a sound one layer per step, and both Render and deferred
 * clips use it. The noise comes from seeds made from names or given in the content, so the same
 * input gives the same samples.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Rejects misspelt optional fields, which would otherwise be dropped without a word.
void CheckKeys(const ContentNode& node, std::initializer_list<const char*> allowed,
               const char* extra = nullptr) {
    for (const std::string& key : node.Keys()) {
        bool ok = extra && key == extra;
        for (const char* a : allowed) ok = ok || key == a;
        if (!ok) node[key].Fail("unknown field");
    }
}

// The range applies to written values, not to the fallback. That lets a fallback outside the range
// mean "not given", as with 0 for lowpass and -1 for slideTime.
float Opt(const ContentNode& n, const char* key, float fallback, float lo, float hi) {
    return n.Has(key) ? n[key].FloatIn(lo, hi) : fallback;
}

struct Rng {
    uint32_t s;
    // Xorshift never leaves a state of 0, which would give constant output, so a zero seed is
    // replaced.
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    float Next() {  // xorshift32, in [-1, 1)
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Keeps the top 24 bits, which a float holds exactly, so rounding cannot push the result
        // up to 1.
        return static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
    }
};

// Band-limited step correction for the square and saw edges (polyBLEP).
double Blep(double t, double dt) {
    // `t` is the phase since the edge and `dt` the phase per sample, so only samples within one
    // step of the edge change. With dt 0.01, phase 0.005 gives -0.25 and phase 0.995 gives +0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The release starts from the level reached when the duration ends, even partway through the
// attack: with attack 0.1 and duration 0.05 it falls from 0.5, not from 1, so the level does not
// jump.
float EnvelopeAt(const SynthVoice& v, double t) {
    auto held = [&](double x) -> double {
        if (x < v.attack) return v.attack > 0 ? x / v.attack : 1.0;
        x -= v.attack;
        if (x < v.decay) return 1.0 - (1.0 - v.sustain) * (x / v.decay);
        return v.sustain;
    };
    if (t < v.duration) return static_cast<float>(held(t));
    if (v.release <= 0.0f) return 0.0f;
    const double r = (t - v.duration) / v.release;
    return r >= 1.0 ? 0.0f : static_cast<float>(held(v.duration) * (1.0 - r));
}

}  // namespace

// Hashing as unsigned char keeps the seed the same whether or not the platform's plain char is
// signed.
uint32_t Synth::SeedFor(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h ? h : 1u;
}

Waveform Synth::ParseWaveform(const ContentNode& node) {
    const std::string w = node.String();
    if (w == "sine") return Waveform::Sine;
    if (w == "square") return Waveform::Square;
    if (w == "saw") return Waveform::Saw;
    if (w == "triangle") return Waveform::Triangle;
    if (w == "noise") return Waveform::Noise;
    // Nothing is returned after this, so it relies on Fail not returning.
    node.Fail("unknown waveform \"" + w + "\" (expected sine, square, saw, triangle or noise)");
}

// For an instrument, frequency and duration may be left out, since the sequencer can set them note
// by note. A sound's voice has no such source, so both are read without a check for presence.
SynthVoice Synth::ParseVoice(const ContentNode& n, uint32_t seed, bool instrument) {
    if (!n.json().is_object()) n.Fail("expected an object");
    // Instruments may also carry the sequencer's "gate", a one-voice sound its "loop".
    CheckKeys(n,
              {"wave", "frequency", "duration", "volume", "envelope", "slide", "slideTime", "vibrato", "duty",
               "lowpass", "start", "seed"},
              instrument ? "gate" : "loop");
    SynthVoice v;
    v.wave = ParseWaveform(n["wave"]);
    if (!instrument || n.Has("frequency")) v.frequency = n["frequency"].FloatIn(1.0f, 22050.0f);
    if (!instrument || n.Has("duration")) v.duration = n["duration"].FloatIn(0.0f, 30.0f);
    v.volume = Opt(n, "volume", 1.0f, 0.0f, 1.0f);
    if (n.Has("envelope")) {
        const ContentNode e = n["envelope"];
        if (!e.json().is_object()) e.Fail("expected an object");
        CheckKeys(e, {"attack", "decay", "sustain", "release"});
        v.attack = Opt(e, "attack", v.attack, 0.0f, 10.0f);
        v.decay = Opt(e, "decay", v.decay, 0.0f, 10.0f);
        v.sustain = Opt(e, "sustain", v.sustain, 0.0f, 1.0f);
        v.release = Opt(e, "release", v.release, 0.0f, 10.0f);
    }
    v.slide = Opt(n, "slide", 0.0f, -96.0f, 96.0f);
    v.slideTime = Opt(n, "slideTime", -1.0f, 0.001f, 30.0f);
    if (n.Has("vibrato")) {
        const ContentNode vib = n["vibrato"];
        if (!vib.json().is_object()) vib.Fail("expected an object");
        CheckKeys(vib, {"depth", "rate"});
        v.vibratoDepth = vib["depth"].FloatIn(0.0f, 24.0f);
        v.vibratoRate = vib["rate"].FloatIn(0.0f, 100.0f);
    }
    v.duty = Opt(n, "duty", 0.5f, 0.05f, 0.95f);
    v.lowpass = Opt(n, "lowpass", 0.0f, 20.0f, 22050.0f);
    v.start = Opt(n, "start", 0.0f, 0.0f, 30.0f);
    // A seed in the content replaces the one made from the name, so the noise can stay the same
    // after a rename.
    v.seed = n.Has("seed") ? static_cast<uint32_t>(n["seed"].IntIn(0, INT32_MAX)) : seed;
    return v;
}

// An entry has either "layers" or the fields of a single voice. In the second form "volume" goes
// to the voice and the sound's own volume is left alone; setting both would apply it twice.
SynthSound Synth::ParseSound(const ContentNode& entry, const std::string& name) {
    if (!entry.json().is_object()) entry.Fail("expected an object");
    SynthSound s;
    if (entry.Has("layers")) {
        CheckKeys(entry, {"layers", "volume", "loop"});
        const ContentNode layers = entry["layers"];
        if (layers.size() == 0) layers.Fail("expected at least one layer");
        if (layers.size() > 64) layers.Fail("expected at most 64 layers");
        // Each layer is seeded by its index, so two noise layers do not play identical noise.
        for (size_t i = 0; i < layers.size(); ++i)
            s.layers.push_back(ParseVoice(layers[i], SeedFor(name + "#" + std::to_string(i))));
        s.volume = Opt(entry, "volume", 1.0f, 0.0f, 1.0f);
    } else {
        s.layers.push_back(ParseVoice(entry, SeedFor(name)));
    }
    s.loop = entry.Has("loop") && entry["loop"].Bool();
    return s;
}

// Adds to what `out` already holds, which is how layers and notes are mixed. Without `wrap` a
// voice is cut at the buffer's end; with it the rest continues from the front, lapping as often as
// needed.
void Synth::RenderVoice(const SynthVoice& v, std::vector<float>& out, size_t offset, bool wrap) {
    if (out.empty()) return;
    const double sr = kSampleRate;
    const size_t n = static_cast<size_t>(std::ceil(v.Span() * sr));
    const size_t begin = offset + static_cast<size_t>(std::llround(v.start * sr));
    // Without a slide time the slide takes the whole duration; the 1 ms floor prevents a division
    // by zero for a voice of duration 0.
    const double slideTime = v.slideTime > 0 ? v.slideTime : std::max(v.duration, 1e-3f);
    // A coefficient of 1 makes the filter below pass its input through unchanged.
    const double lpA = v.lowpass > 0 ? 1.0 - std::exp(-kTwoPi * v.lowpass / sr) : 1.0;
    Rng rng(v.seed);
    double phase = 0.0, lp = 0.0;
    // One noise value is held for a whole phase cycle, so the voice's frequency sets how often the
    // noise changes.
    float noise = rng.Next();
    // A release of 0 would end on a click, so the last millisecond fades; not when wrapping,
    // where a flat voice is meant to join its own start.
    const size_t fade = wrap ? 0 : std::min<size_t>(n, 44);
    for (size_t i = 0; i < n; ++i) {
        const double t = i / sr;
        // Slide and vibrato add up in semitones before becoming a frequency ratio: a slide of 12
        // ends at twice the frequency and stays there once slideTime has passed.
        const double semis =
            v.slide * std::min(1.0, t / slideTime) +
            (v.vibratoDepth > 0 ? v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t) : 0.0);
        const double f = v.frequency * std::exp2(semis / 12.0);
        // Half a cycle per sample is the most the rate can carry. The cap also means one
        // subtraction is enough to bring the phase back below 1.
        const double dt = std::min(0.5, f / sr);
        double x = 0.0;
        switch (v.wave) {
            case Waveform::Sine:
                x = std::sin(kTwoPi * phase);
                break;
            case Waveform::Square:
                // A pulse of duty d sits at 2d - 1 on average; centring it keeps narrow
                // pulses (bass lines, chiptune leads) from pushing the mix off zero.
                x = phase < v.duty ? 1.0 : -1.0;
                // The pulse rises at phase 0 and falls at the duty point, so the correction is
                // added at one edge and subtracted at the other. Adding 1 before fmod keeps the
                // shifted phase from going negative.
                x += Blep(phase, dt);
                x -= Blep(std::fmod(phase + 1.0 - v.duty, 1.0), dt);
                // At duty 0.25 the average is -0.5, so the two levels become 1.5 and -0.5.
                x -= 2.0 * v.duty - 1.0;
                break;
            case Waveform::Saw:
                // The saw drops from 1 to -1 as the phase wraps, hence the subtraction. The
                // triangle below has no jump and needs no correction.
                x = 2.0 * phase - 1.0 - Blep(phase, dt);
                break;
            case Waveform::Triangle:
                x = 4.0 * std::fabs(phase - 0.5) - 1.0;
                break;
            case Waveform::Noise:
                x = noise;
                break;
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            if (v.wave == Waveform::Noise) noise = rng.Next();
        }
        lp += lpA * (x - lp);
        float s = static_cast<float>(lp) * v.volume * EnvelopeAt(v, t);
        // With a fade of 44 the factors run from 44/45 down to 1/45. With a fade of 0 the test is
        // never true.
        if (i + fade >= n) s *= static_cast<float>(n - i) / static_cast<float>(fade + 1);
        size_t at = begin + i;
        if (at >= out.size()) {
            // Later samples would land further out still, so the loop can end here.
            if (!wrap) break;
            at %= out.size();
        }
        out[at] += s;
    }
}

// Sizes the buffer and also gives the length of clips without samples yet, so both agree. A loop
// with layers of 1 s from 0 and 0.75 s from 0.5 lasts 1.25 s.
size_t Synth::FrameCount(const SynthSound& sound) {
    // A loop lasts exactly its longest held layer and tails wrap to the front; a one-shot
    // lasts until its last release has died away.
    double span = 0.0;
    for (const SynthVoice& v : sound.layers)
        span = std::max(span, static_cast<double>(v.start) + (sound.loop ? v.duration : v.Span()));
    return std::max<size_t>(1, static_cast<size_t>(std::llround(span * kSampleRate)));
}

namespace {
// A sound made one layer per step, then scaled by its volume.
class SoundMaker : public SampleMaker {
public:
    explicit SoundMaker(SynthSound sound) : sound_(std::move(sound)) {}

    bool Step() override {
        // FrameCount is at least 1, so the buffer is empty only before the first step.
        if (next_ == 0 && samples_.empty()) samples_.assign(Synth::FrameCount(sound_), 0.0f);
        if (next_ < sound_.layers.size())
            Synth::RenderVoice(sound_.layers[next_++], samples_, 0, sound_.loop);
        if (next_ < sound_.layers.size()) return false;
        // Applied once, in the call that renders the last layer. Volume comes before the clamp:
        // layers that add up to 1.6 are cut to 1 at volume 1 but pass as 0.8 at volume 0.5. Unlike
        // a music track, the sound is not scaled down to fit.
        for (float& s : samples_) s = std::clamp(s * sound_.volume, -1.0f, 1.0f);
        return true;
    }
    std::vector<float> Take() override { return std::move(samples_); }

private:
    SynthSound sound_;
    std::vector<float> samples_;
    size_t next_ = 0;
};
}  // namespace

AudioClipPtr Synth::Render(const std::string& name, const SynthSound& sound) {
    SoundMaker maker(sound);
    while (!maker.Step()) {
    }
    return std::make_shared<AudioClip>(name, 1, kSampleRate, maker.Take());
}

std::vector<AudioClipPtr> Synth::LoadSounds(const ContentNode& root, ClipData data) {
    const ContentNode sounds = root["sounds"];
    std::vector<AudioClipPtr> out;
    for (const std::string& name : sounds.Keys()) {
        SynthSound sound = ParseSound(sounds[name], name);
        if (data == ClipData::Samples) {
            out.push_back(Render(name, sound));
        } else if (data == ClipData::Deferred) {
            // Taken before the sound is moved into the maker, which would otherwise leave no
            // layers to measure.
            const size_t frames = FrameCount(sound);
            out.push_back(AudioClip::Deferred(name, kSampleRate, frames,
                                              std::make_unique<SoundMaker>(std::move(sound))));
        } else {
            out.push_back(AudioClip::LengthOnly(name, kSampleRate, FrameCount(sound)));
        }
    }
    root.RefuseUnreadFields();
    return out;
}
