/*
 * Checks a track's JSON and turns it into a clip of exactly the length its order gives.
 * RenderTrack reads the instruments first, then parses each pattern's rows into notes counted in
 * steps, then lays the patterns end to end. Only after all checks does it choose between a
 * length-only clip, a deferred one and finished samples. For the last two, each note becomes a
 * voice with a frame offset in a TrackMaker, which renders one note per step and levels the mix at
 * the end.
 */
#include "platform/audio/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/audio/Synth.h"

namespace {

constexpr double kMaxTrackSeconds = 600.0;

// The two flags record whether the JSON gave the field, because the voice holds a default either
// way.
struct Instrument {
    SynthVoice voice;
    float gate = 0.9f;
    bool hasFrequency = false;
    bool hasDuration = false;
};

// `step` counts from the start of the pattern, not the track, so one parsed pattern can be placed
// many times. `steps` includes the holds that follow the note.
struct Note {
    int step = 0;
    int steps = 1;
    float hz = 0.0f;  // 0: the instrument's own frequency
};

// A track made one note per step into a looping mix (notes ringing past the end wrap to
// the front), then scaled so that it cannot clip.
class TrackMaker : public SampleMaker {
public:
    TrackMaker(size_t frames, float volume) : frames_(frames), volume_(volume) {}
    // Notes must all be added before the first Step, since the final level is worked out as soon
    // as the list runs out.
    void Add(const SynthVoice& voice, size_t offset) { notes_.push_back({voice, offset}); }

    bool Step() override {
        // The buffer is allocated on the first step, so a deferred track holds no samples until
        // its rendering begins.
        if (next_ == 0 && mix_.empty()) mix_.assign(frames_, 0.0f);
        if (next_ < notes_.size()) {
            Synth::RenderVoice(notes_[next_].voice, mix_, notes_[next_].offset, true);
            ++next_;
        }
        // The last note and the levelling share one call. A track of rests has no notes and
        // completes on its first call, as silence. Calling again after true would scale the mix a
        // second time.
        if (next_ < notes_.size()) return false;
        float peak = 0.0f;
        for (float s : mix_) peak = std::max(peak, std::fabs(s));
        // Loud mixes are brought down to 0.9 and quiet ones are not raised: a peak of 1.5 at
        // volume 0.5 gives 0.6 × 0.5 = 0.3. The volume comes last, so it sets the level of the
        // finished mix.
        const float gain = (peak > 0.9f ? 0.9f / peak : 1.0f) * volume_;
        for (float& s : mix_) s *= gain;
        return true;
    }
    std::vector<float> Take() override { return std::move(mix_); }

private:
    struct Placed {
        SynthVoice voice;
        size_t offset;
    };
    std::vector<Placed> notes_;
    std::vector<float> mix_;
    size_t frames_;
    float volume_;
    size_t next_ = 0;
};

// Splits on white space, so a bar line must stand alone: "C4|" stays one token and is then refused
// as a note.
std::vector<std::string> Tokens(const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    std::string t;
    while (in >> t)
        if (t != "|") out.push_back(t);
    return out;
}

}  // namespace

// Writes `hz` only on success. Accidentals may cross the octave: "Cb4" gives 12 × 5 - 1 = 59, the
// same as "B3", while "A4" gives 12 × 5 + 9 = 69, the 440 Hz reference.
bool Sequencer::NoteFrequency(const std::string& token, float& hz) {
    // Semitones above the C of the same octave. The octave number changes at C, so A and B carry
    // the largest values although they come first here.
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (token.size() < 2 || token.size() > 3) return false;
    const char letter = token[0];
    if (letter < 'A' || letter > 'G') return false;
    int semi = kSemis[letter - 'A'];
    size_t i = 1;
    if (token[i] == '#') {
        ++semi;
        ++i;
    } else if (token[i] == 'b') {
        --semi;
        ++i;
    }
    // Exactly one octave digit must remain, which also stops "C#" before the read past its last
    // character.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8') return false;
    const int midi = 12 * (token[i] - '0' + 1) + semi;
    hz = static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
    return true;
}

// The lookups below go on to use what a check has just tested, so they depend on Fail not
// returning.
AudioClipPtr Sequencer::RenderTrack(const ContentNode& track, const std::string& name, ClipData data) {
    if (!track.json().is_object()) track.Fail("expected an object");
    for (const std::string& key : track.Keys())
        if (key != "tempo" && key != "stepsPerBeat" && key != "volume" && key != "instruments" &&
            key != "patterns" && key != "order")
            track[key].Fail("unknown field");
    const float tempo = track["tempo"].FloatIn(30.0f, 300.0f);
    const int stepsPerBeat = track.Has("stepsPerBeat") ? track["stepsPerBeat"].IntIn(1, 16) : 4;
    const float volume = track.Has("volume") ? track["volume"].FloatIn(0.0f, 1.0f) : 1.0f;
    // Seconds per step: at tempo 120 with 4 steps per beat, 60 / 120 / 4 = 0.125.
    const double step = 60.0 / tempo / stepsPerBeat;

    std::map<std::string, Instrument> instruments;
    const ContentNode ins = track["instruments"];
    if (ins.Keys().empty()) ins.Fail("expected at least one instrument");
    for (const std::string& key : ins.Keys()) {
        const ContentNode node = ins[key];
        Instrument in;
        // The track's name is part of the seed, so instruments of the same name in two tracks get
        // their own noise.
        in.voice = Synth::ParseVoice(node, Synth::SeedFor(name + "/" + key), true);
        in.gate = node.Has("gate") ? node["gate"].FloatIn(0.05f, 1.0f) : 0.9f;
        in.hasFrequency = node.Has("frequency");
        in.hasDuration = node.Has("duration");
        instruments[key] = in;
    }

    // Parse every pattern into notes per instrument, checking the rows line up.
    struct Pattern {
        int steps = 0;
        std::map<std::string, std::vector<Note>> notes;
    };
    // `placed` below keeps pointers to these patterns. Map nodes stay where they are, but none may
    // be erased once the order has been read.
    std::map<std::string, Pattern> patterns;
    const ContentNode pats = track["patterns"];
    for (const std::string& pname : pats.Keys()) {
        const ContentNode pnode = pats[pname];
        Pattern p;
        for (const std::string& iname : pnode.Keys()) {
            const ContentNode row = pnode[iname];
            auto it = instruments.find(iname);
            if (it == instruments.end()) row.Fail("no instrument named \"" + iname + "\"");
            const std::vector<std::string> tokens = Tokens(row.String());
            if (tokens.empty()) row.Fail("expected at least one step");
            if (p.steps == 0) p.steps = static_cast<int>(tokens.size());
            if (static_cast<int>(tokens.size()) != p.steps)
                row.Fail("has " + std::to_string(tokens.size()) +
                         " steps where the pattern's first row has " + std::to_string(p.steps));
            std::vector<Note>& notes = p.notes[iname];
            // True while the row's latest sounding step can be held. A rest clears it, so "C4 . -"
            // is refused, and each row starts without it, so a hold cannot reach back into the
            // pattern before. It also guarantees that `notes` is not empty when a hold reads its
            // last entry.
            bool holding = false;
            for (size_t s = 0; s < tokens.size(); ++s) {
                const std::string& t = tokens[s];
                auto fail = [&](const std::string& why) {
                    row.Fail("step " + std::to_string(s + 1) + " \"" + t + "\": " + why);
                };
                if (t == ".") {
                    holding = false;
                } else if (t == "-") {
                    if (!holding) fail("nothing to hold");
                    // A hold lengthens the note instead of adding one: "C4 - - ." becomes a single
                    // note of 3 steps.
                    ++notes.back().steps;
                } else if (t == "x") {
                    if (!it->second.hasFrequency) fail("a hit needs the instrument's \"frequency\"");
                    notes.push_back({static_cast<int>(s), 1, 0.0f});
                    holding = true;
                } else {
                    float hz = 0;
                    if (!NoteFrequency(t, hz))
                        fail("not a note (expected e.g. C4, F#3, Bb5, '.', '-' or 'x')");
                    notes.push_back({static_cast<int>(s), 1, hz});
                    holding = true;
                }
            }
        }
        if (p.steps == 0) pnode.Fail("expected at least one row");
        patterns[pname] = std::move(p);
    }

    const ContentNode order = track["order"];
    if (order.size() == 0) order.Fail("expected at least one pattern");
    int totalSteps = 0;
    std::vector<std::pair<const Pattern*, int>> placed;
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string pname = order[i].String();
        auto it = patterns.find(pname);
        if (it == patterns.end()) order[i].Fail("no pattern named \"" + pname + "\"");
        placed.push_back({&it->second, totalSteps});
        // Tested after each entry, so a long order is refused early, before the step count can
        // grow far or any buffer is made.
        totalSteps += it->second.steps;
        // Content is outside input: a runaway order must not become gigabytes of samples.
        if (totalSteps * step > kMaxTrackSeconds)
            order.Fail("the track would last more than " +
                       std::to_string(static_cast<int>(kMaxTrackSeconds)) + " seconds");
    }

    const size_t frames =
        std::max<size_t>(static_cast<size_t>(std::llround(totalSteps * step * Synth::kSampleRate)), 1);
    // Returning only here means a length-only load refuses the same faulty tracks as a full one.
    if (data == ClipData::LengthOnly) return AudioClip::LengthOnly(name, Synth::kSampleRate, frames);
    auto score = std::make_unique<TrackMaker>(frames, volume);
    uint32_t noteIndex = 0;
    for (const auto& [pattern, firstStep] : placed) {
        for (const auto& [iname, notes] : pattern->notes) {
            const Instrument& in = instruments.at(iname);
            for (const Note& n : notes) {
                SynthVoice v = in.voice;
                if (n.hz > 0) v.frequency = n.hz;
                // A hit keeps the instrument's own duration if it has one. Everything else sounds
                // for the gated part of its steps: 3 steps of 0.125 s at gate 0.9 last 0.3375 s.
                if (!(n.hz == 0 && in.hasDuration)) v.duration = static_cast<float>(n.steps * step * in.gate);
                // The index goes up with every placed note, repeats of a pattern included, so
                // repeated noise hits differ. The map visits instruments in name order, which
                // makes the numbering repeatable; adding or renaming one shifts the seeds of later
                // notes.
                v.seed = in.voice.seed + 7919u * ++noteIndex;
                const double at = (firstStep + n.step) * step;
                // Each offset is worked out from the track's start, so rounding stays within half
                // a frame and does not build up from note to note.
                score->Add(v, static_cast<size_t>(std::llround(at * Synth::kSampleRate)));
            }
        }
    }
    if (data == ClipData::Deferred)
        return AudioClip::Deferred(name, Synth::kSampleRate, frames, std::move(score));
    // Runs the same maker that a deferred clip would step through, so both ways give the same
    // samples.
    while (!score->Step()) {
    }
    return std::make_shared<AudioClip>(name, 1, Synth::kSampleRate, score->Take());
}

std::vector<AudioClipPtr> Sequencer::LoadMusic(const ContentNode& root, ClipData data) {
    const ContentNode tracks = root["tracks"];
    std::vector<AudioClipPtr> out;
    for (const std::string& name : tracks.Keys()) out.push_back(RenderTrack(tracks[name], name, data));
    // Comes after the loop, once RenderTrack has read the fields of each track.
    root.RefuseUnreadFields();
    return out;
}
