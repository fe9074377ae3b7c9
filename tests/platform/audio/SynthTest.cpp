/*
 * Turns small JSON documents into audio clips and judges them by length, peak, pitch and energy
 * instead of by stored reference audio. Text passes through ContentFile to Synth::LoadSounds or
 * Sequencer::LoadMusic, which return clips or throw ContentError. The library tests run the real
 * content through an Engine's AudioLibrary in three modes: fully rendered, length only, and
 * deferred. Those modes must agree on names and frame counts, and rendered and deferred clips on
 * every sample, so synthesis has to be repeatable. A deferred clip is made by MakePending or by
 * the first read of its samples, so the order of calls matters in that test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/Sequencer.h"
#include "platform/audio/Synth.h"

namespace {

// The path given here is only a label for the text, and it comes back as the prefix of error
// messages, which the first and last bad-entry cases look for.
ContentFile Doc(const std::string& text) {
    return ContentFile::FromText("content/sounds.json", text);
}

// Largest absolute sample, so a negative swing counts as much as a positive one. A clip without
// samples gives 0.
float Peak(const AudioClip& c) {
    float p = 0;
    for (float s : c.samples()) p = std::max(p, std::fabs(s));
    return p;
}

// Zero crossings per second of a plain tone give back its frequency.
float MeasuredHz(const AudioClip& c, float from, float to) {
    // Only upward crossings are counted, one per period. The count is whole, so the result moves
    // in steps of 1 / (to - from): about 3.3 Hz for a 0.3 s window and 10 Hz for a 0.1 s one.
    // Tolerances in the callers have to be wider than that. The loop starts at a + 1 because it
    // looks back one sample.
    const auto& s = c.samples();
    const size_t a = static_cast<size_t>(from * c.frequency()), b = static_cast<size_t>(to * c.frequency());
    int ups = 0;
    for (size_t i = a + 1; i < b; ++i) ups += (s[i - 1] < 0 && s[i] >= 0);
    return ups / (to - from);
}

// "boom" and "boom2" have identical fields, so any difference between their samples can come only
// from the name. The clips are picked by index, which works because the entries are written in
// alphabetical order and come back in that order.
TEST(Synth, SameEntryGivesTheSameSamplesAndNamesSeedTheNoise) {
    const std::string text = R"({"sounds": {
        "boom":  {"wave": "noise", "frequency": 3000, "duration": 0.2, "lowpass": 1500},
        "boom2": {"wave": "noise", "frequency": 3000, "duration": 0.2, "lowpass": 1500},
        "chord": {"layers": [{"wave": "square", "frequency": 440, "duration": 0.1, "vibrato": {"depth": 1, "rate": 9}},
                             {"wave": "saw", "frequency": 660, "start": 0.05, "duration": 0.1, "slide": -12}]}}})";
    const auto first = Synth::LoadSounds(Doc(text).Root());
    const auto again = Synth::LoadSounds(Doc(text).Root());
    ASSERT_EQ(first.size(), 3u);
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i]->name());
        EXPECT_EQ(first[i]->samples(), again[i]->samples());
        // Without this check two silent or empty clips would pass the equality test above.
        EXPECT_GT(Peak(*first[i]), 0.05f);
    }
    EXPECT_NE(first[0]->samples(), first[1]->samples());  // "boom" and "boom2" differ only by name
    // layers: the later one sets the length (start + duration + default release)
    EXPECT_NEAR(first[2]->length(), 0.05f + 0.1f + 0.05f, 1e-3);
}

// The first clip has an envelope with four distinct stages: attack to 0.1 s, decay to 0.2 s,
// sustain to 0.5 s, release to 0.7 s. The second sets its release to 0 so that the tone ends
// exactly where its slide does, at 1.0 s.
TEST(Synth, WaveformsEnvelopeAndSlideShapeTheClip) {
    const auto clips = Synth::LoadSounds(Doc(R"({"sounds": {
        "a_sine": {"wave": "sine", "frequency": 441, "duration": 0.5, "volume": 0.5,
                   "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}},
        "b_slide": {"wave": "triangle", "frequency": 880, "slide": -12, "duration": 1.0, "envelope": {"release": 0}}}})")
                                             .Root());
    const AudioClip& sine = *clips[0];
    EXPECT_EQ(sine.frequency(), 44100);
    EXPECT_EQ(sine.channels(), 1);
    // The release is added after the duration: 0.5 + 0.2 = 0.7 s.
    EXPECT_NEAR(sine.length(), 0.7f, 1e-3);
    // Measured over the sustain only, about 132 periods in 0.3 s.
    EXPECT_NEAR(MeasuredHz(sine, 0.2f, 0.5f), 441.0f, 5.0f);
    // Peak within a stretch given in seconds. Indexing is unchecked, so `to` must not lie past the
    // end of the clip; the last call below ends exactly on it.
    auto peakIn = [&](float from, float to) {
        float p = 0;
        for (size_t i = static_cast<size_t>(from * 44100); i < static_cast<size_t>(to * 44100); ++i)
            p = std::max(p, std::fabs(sine.samples()[i]));
        return p;
    };
    // A straight rise to the volume of 0.5 over 0.1 s has reached 0.1 after 0.02 s, just under the
    // bound.
    EXPECT_LT(peakIn(0.0f, 0.02f), 0.11f);           // still attacking
    EXPECT_NEAR(peakIn(0.09f, 0.11f), 0.5f, 0.02f);  // top of the attack
    EXPECT_NEAR(peakIn(0.3f, 0.45f), 0.25f, 0.01f);  // sustain level × volume
    // The last tenth of a straight fall from 0.25 starts at 0.025, hence a limit of 0.03.
    EXPECT_LT(peakIn(0.68f, 0.7f), 0.03f);           // released
    const AudioClip& slide = *clips[1];
    // The slide of -12 semitones is spread over the whole second, so pitch is compared at the
    // middle of each window. At 0.05 s the tone has dropped 0.6 semitones, to about 850 Hz; at
    // 0.95 s it is still 0.6 above its end, about 455.5 Hz.
    EXPECT_NEAR(MeasuredHz(slide, 0.0f, 0.1f), 880.0f * std::exp2(-0.05f / 12.0f * 12.0f), 40.0f);
    EXPECT_NEAR(MeasuredHz(slide, 0.9f, 1.0f), 440.0f * std::exp2(0.05f), 25.0f);
}

// Bad content: every message names the file, the field and what is wrong with it.
TEST(Synth, BadEntriesAreReportedWithFileAndField) {
    // Each message is matched as a part of the error text, so a case can leave out the file name
    // and still pin down the field path.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"sounds": {"tap": {"frequency": 440, "duration": 0.1}}})",
         "content/sounds.json: sounds.tap.wave: missing"},
        {R"({"sounds": {"tap": {"wave": "sine", "duration": 0.1}}})", "sounds.tap.frequency: missing"},
        {R"({"sounds": {"tap": {"wave": "sine", "frequency": "high", "duration": 0.1}}})",
         "sounds.tap.frequency: expected a number"},
        {R"({"sounds": {"tap": {"wave": "hum", "frequency": 440, "duration": 0.1}}})",
         "sounds.tap.wave: unknown waveform \"hum\""},
        {R"({"sounds": {"tap": {"wave": "sine", "frequency": 440, "duration": -1}}})",
         "sounds.tap.duration: expected a number from 0 to 30"},
        {R"({"sounds": {"tap": {"wave": "sine", "frequency": 440, "duration": 0.1, "envelope": {"atack": 0.1}}}})",
         "sounds.tap.envelope.atack: unknown field"},
        {R"({"sounds": {"tap": {"wave": "sine", "frequency": 440, "duration": 0.1, "volume": 2}}})",
         "sounds.tap.volume: expected a number from 0 to 1"},
        {R"({"sounds": {"tap": {"layers": []}}})", "sounds.tap.layers: expected at least one layer"},
        {R"({"sounds": {"tap": {"layers": [{"wave": "sine", "frequency": 440}]}}})",
         "sounds.tap.layers[0].duration: missing"},
        {R"({"sounds": {"tap": {"wave": "sine", "frequency": 440, "duration": 0.1, "vibrato": {"depth": 1}}}})",
         "sounds.tap.vibrato.rate: missing"},
        {R"({"sounds": {"tap": 5}})", "sounds.tap: expected an object"},
        {R"({"noises": {}})", "content/sounds.json: sounds: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // The result is dropped because only the exception matters. A load that succeeds
            // reaches ADD_FAILURE, which records the failure and lets the remaining cases run.
            Synth::LoadSounds(Doc(c.json).Root());
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Expected values follow equal temperament from A4 = 440 Hz: C4 is 9 semitones below, 440 ×
// 2^(-9/12) = 261.63. The octave number changes at C, so B0 lies 46 semitones below A4. C#4 and
// Db4 are two spellings of one pitch.
TEST(Sequencer, NoteNames) {
    struct Case {
        const char* token;
        float hz;
    } good[] = {{"A4", 440.0f},   {"A5", 880.0f},   {"C4", 261.63f},
                {"C#4", 277.18f}, {"Db4", 277.18f}, {"B0", 30.87f}};
    for (const Case& c : good) {
        float hz = 0;
        EXPECT_TRUE(Sequencer::NoteFrequency(c.token, hz)) << c.token;
        EXPECT_NEAR(hz, c.hz, 0.01f) << c.token;
    }
    // A name is one capital letter from A to G, at most one accidental, then the octave. "A4b" has
    // the accidental in the wrong place, and "A9" is well formed but its octave is not accepted.
    for (const char* bad : {"H4", "A", "A9", "a4", "C##4", "x", "A4b", ""}) {
        float hz = 0;
        EXPECT_FALSE(Sequencer::NoteFrequency(bad, hz)) << bad;
    }
}

// One step lasts 60 / 120 / 2 = 0.25 s. The bars "|" only group steps and take no time, so each
// row has 8 steps. A note name starts a note, "-" holds it, "." rests, and "x" hits at the
// instrument's own frequency, which is why the kick has one and the lead does not.
const char* kTrack = R"({"tracks": {"tune": {
    "tempo": 120, "stepsPerBeat": 2,
    "instruments": {"lead": {"wave": "sine", "envelope": {"release": 0.4}},
                    "kick": {"wave": "noise", "frequency": 200, "duration": 0.05}},
    "patterns": {"A": {"lead": "A4 - . . | . . . A4", "kick": "x . . . | x . . ."},
                 "B": {"lead": ". . . . | . . . .", "kick": ". . . . | . . . ."}},
    "order": ["A", "B"]}}})";

TEST(Sequencer, TrackLengthFollowsTheOrderAndTailsWrapToTheFront) {
    const auto tracks = Sequencer::LoadMusic(ContentFile::FromText("content/music.json", kTrack).Root());
    ASSERT_EQ(tracks.size(), 1u);
    const AudioClip& t = *tracks[0];
    EXPECT_EQ(t.name(), "tune");
    EXPECT_NEAR(t.length(), 16 * 0.25f, 1e-4);  // 16 steps of an eighth note at 120 bpm
    EXPECT_LE(Peak(t), 0.9f + 1e-6f);
    // Pattern B is silent: only the release of A's last note rings into it.
    auto energy = [&](float from, float to) {
        // Sum of squared samples, not an average, so a longer stretch gives a larger value and the
        // limits below belong to their windows.
        double e = 0;
        for (size_t i = static_cast<size_t>(from * 44100); i < static_cast<size_t>(to * 44100); ++i)
            e += t.samples()[i] * t.samples()[i];
        return e;
    };
    // The last A4 starts at step 8, 1.75 s in, and its step ends at 2.0 s. With a release of 0.4 s
    // it can ring until 2.4 s, so the silent stretch is measured from 2.6 s.
    EXPECT_GT(energy(2.0f, 2.3f), 0.1);   // A's last note's release into B
    EXPECT_LT(energy(2.6f, 4.0f), 1e-6);  // then silence
    // A second load must give identical samples, the noise of the kick included.
    EXPECT_EQ(Sequencer::LoadMusic(ContentFile::FromText("content/music.json", kTrack).Root())[0]->samples(),
              t.samples());
}

// Four steps of one second make a 4 s loop. C4 fills the last step, and its 0.5 s release would
// end at 4.5 s, so that tail has to be mixed into the start instead of being cut or lengthening
// the clip.
TEST(Sequencer, WrapsNotesPastTheEndOfTheLoop) {
    const auto tracks = Sequencer::LoadMusic(ContentFile::FromText("content/music.json", R"({"tracks": {"t": {
        "tempo": 60, "stepsPerBeat": 1, "instruments": {"pad": {"wave": "sine", "envelope": {"release": 0.5}}},
        "patterns": {"A": {"pad": ". . . C4"}}, "order": ["A"]}}})")
                                                 .Root());
    const AudioClip& t = *tracks[0];
    EXPECT_NEAR(t.length(), 4.0f, 1e-4);
    float front = 0;
    // Only the first quarter second is searched. The pattern has rests there, so any sound found
    // must be the wrapped tail.
    for (size_t i = 0; i < 44100 / 4; ++i) front = std::max(front, std::fabs(t.samples()[i]));
    EXPECT_GT(front, 0.05f);  // the release of the note at the end sounds at the start
}

TEST(Sequencer, BadPatternsAreReportedWithFileAndField) {
    // Puts the varying parts into an otherwise valid track, so each case breaks one thing. Tempo
    // is fixed at 120 and steps per beat is left at its default.
    auto track = [](const std::string& instruments, const std::string& patterns,
                    const std::string& order = "[\"A\"]") {
        return std::string(R"({"tracks": {"boss": {"tempo": 120, "instruments": )") + instruments +
               ", \"patterns\": " + patterns + ", \"order\": " + order + "}}}";
    };
    // This instrument has no "frequency", which the case with a hit "x" depends on.
    const std::string lead = R"({"lead": {"wave": "square"}})";
    // Builds a JSON list that plays pattern A 400 times, with a comma before every entry but the
    // first. At 2 s a pass that comes to 800 s, over the limit of 600.
    std::string longOrder = "[";
    for (int i = 0; i < 400; ++i) longOrder += i ? ", \"A\"" : "\"A\"";
    longOrder += "]";
    // The text is held as a std::string because track() returns a temporary, and a plain pointer
    // into it would dangle. In the messages steps count from 1 but list entries from 0: "step 2"
    // and "order[1]" both mean the second.
    struct Case {
        std::string json;
        const char* message;
    } cases[] = {
        {track(lead, R"({"A": {"lead": "C4 H4"}})"),
         "tracks.boss.patterns.A.lead: step 2 \"H4\": not a note"},
        {track(lead, R"({"A": {"lead": "- C4"}})"), "patterns.A.lead: step 1 \"-\": nothing to hold"},
        {track(lead, R"({"A": {"lead": "x"}})"), "step 1 \"x\": a hit needs the instrument's \"frequency\""},
        {track(lead, R"({"A": {"drums": "C4"}})"),
         "tracks.boss.patterns.A.drums: no instrument named \"drums\""},
        {track(R"({"bass": {"wave": "sine"}, "lead": {"wave": "sine"}})",
               R"({"A": {"bass": "C2 C2", "lead": "C4"}})"),
         "patterns.A.lead: has 1 steps where the pattern's first row has 2"},
        {track(lead, R"({"A": {"lead": "C4"}})", "[\"A\", \"C\"]"),
         "tracks.boss.order[1]: no pattern named \"C\""},
        {track(lead, R"({"A": {"lead": "C4"}})", "[]"), "tracks.boss.order: expected at least one pattern"},
        {track(R"({"lead": {"wave": "square", "gate": 3}})", R"({"A": {"lead": "C4"}})"),
         "instruments.lead.gate: expected a number from 0.05 to 1"},
        {track(lead, R"({"A": {"lead": 7}})"), "patterns.A.lead: expected a string"},
        {R"({"tracks": {"boss": {"instruments": {}, "patterns": {}, "order": []}}})",
         "tracks.boss.tempo: missing"},
        {track(lead, R"({"A": {"lead": "C4 - - - - - - - - - - - - - - -"}})", longOrder),  // 400 × 2 s
         "tracks.boss.order: the track would last more than 600 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Sequencer::LoadMusic(ContentFile::FromText("content/music.json", c.json).Root());
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind with position 0 can match only at the very start, so this demands that the
            // message begins with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("content/music.json: ", 0), 0u) << e.what();
        }
    }
}

// The shipped content: every sound the game asks for exists, is audible and does not clip,
// and the two themes loop over whole bars.
TEST(AudioLibrary, ShippedContentLoads) {
    Engine engine;
    AudioLibrary& lib = engine.Module<AudioLibrary>();
    lib.LoadFromContent();
    for (const char* name :
         {"tap",           "cancel",     "swoosh",    "shot_main",   "enemy_hit",     "explosion_small",
          "explosion_big", "pickup",     "coin",      "bolt",        "warning_siren", "countdown_tick",
          "power_up",      "heal",       "shield",    "charge_full", "game_over",     "engine_loop",
          "magnet_loop",   "main_theme", "boss_theme"}) {
        SCOPED_TRACE(name);
        AudioClipPtr c = AudioLibrary::Clip(name);
        // Has to be an ASSERT: the checks after it dereference the clip.
        ASSERT_TRUE(c);
        EXPECT_GT(Peak(*c), 0.05f);
        EXPECT_LE(Peak(*c), 1.0f);
    }
    EXPECT_NEAR(lib.Get("main_theme")->length(), 8 * 2.0f, 1e-3);  // 8 bars at 120 bpm
    // A bar of four beats at 140 bpm lasts 240 / 140 = 1.714 s, so eight bars last about 13.71 s.
    EXPECT_NEAR(lib.Get("boss_theme")->length(), 8 * 240.0f / 140.0f, 1e-3);
    // Must exist before the lookups to catch their output. A missing name gives null each time but
    // is logged once, so a sound requested every frame does not flood the log.
    LogCapture log;
    EXPECT_EQ(lib.Get("no_such_sound"), nullptr);
    EXPECT_EQ(lib.Get("no_such_sound"), nullptr);
    EXPECT_EQ(log.Count("No audio clip named 'no_such_sound'"), 1);

    Engine second;  // a later engine gets the very same clips without synthesising again
    AudioLibrary& lib2 = second.Module<AudioLibrary>();
    lib2.LoadFromContent();
    // Compares pointers, not samples: both libraries must hold the same clip object.
    EXPECT_EQ(lib2.Get("boss_theme"), lib.Get("boss_theme"));
}

// Headless runs load length-only clips: the same names and frame counts as the rendered
// ones, no samples, and the same checks on bad content.
TEST(AudioLibrary, LengthOnlyClipsMatchTheRenderedLengths) {
    // The rendered library is loaded first and stays alive, so the test also shows that a
    // length-only load does not pick up clips already made with samples.
    Engine rendered;
    AudioLibrary& full = rendered.Module<AudioLibrary>();
    full.LoadFromContent();
    Engine headless;
    AudioLibrary& light = headless.Module<AudioLibrary>();
    light.LoadFromContent(ClipData::LengthOnly);
    ASSERT_EQ(light.Names(), full.Names());
    for (const std::string& name : full.Names()) {
        SCOPED_TRACE(name);
        AudioClipPtr a = full.Get(name), b = light.Get(name);
        EXPECT_EQ(b->frameCount(), a->frameCount());
        EXPECT_EQ(b->frequency(), a->frequency());
        EXPECT_TRUE(a->hasSamples());
        EXPECT_FALSE(b->hasSamples());
        EXPECT_TRUE(b->samples().empty());
    }
    // Both start at 1 so that the zero below proves SampleAt wrote to them instead of returning
    // early.
    float l = 1, r = 1;
    light.Get("tap")->SampleAt(10.0, false, l, r);
    EXPECT_EQ(l + r, 0.0f);

    // The notes are valid but the order names a pattern that does not exist. Skipping the
    // synthesis must not skip this check.
    const char* badTrack = R"({"tracks": {"t": {"tempo": 120, "instruments": {"lead": {"wave": "sine"}},
        "patterns": {"A": {"lead": "C4 ."}}, "order": ["B"]}}})";
    const ContentFile music = ContentFile::FromText("content/music.json", badTrack);
    EXPECT_THROW(Sequencer::LoadMusic(music.Root(), ClipData::LengthOnly), ContentError);
    EXPECT_THROW(Synth::LoadSounds(Doc(R"({"sounds": {"x": {"wave": "hum"}}})").Root(), ClipData::LengthOnly),
                 ContentError);
}

// The window program loads deferred clips: lengths at once, samples later in small steps
// (shortest clips first) or when first read; whichever way, the samples are the ones made
// at load.
TEST(AudioLibrary, DeferredClipsAreMadeInStepsShortestFirstWithTheSameSamples) {
    Engine rendered;
    AudioLibrary& full = rendered.Module<AudioLibrary>();
    full.LoadFromContent();
    Engine window;
    AudioLibrary& lib = window.Module<AudioLibrary>();
    lib.LoadFromContent(ClipData::Deferred);
    ASSERT_EQ(lib.Names(), full.Names());
    ASSERT_EQ(lib.pendingCount(), lib.size());
    for (const std::string& name : full.Names()) {
        EXPECT_EQ(lib.Get(name)->frameCount(), full.Get(name)->frameCount()) << name;
        // True even while a clip is still waiting: it says the clip can deliver samples, unlike a
        // length-only one. pending() tells whether they have been made yet.
        EXPECT_TRUE(lib.Get(name)->hasSamples()) << name;
    }
    // Steps of no time at all: one voice or note each, so the work is spread thin.
    std::vector<std::string> madeInOrder;
    int calls = 0;
    for (bool more = true; more; ++calls) {
        // A budget of zero still does one piece of work per call, or this loop would never finish.
        // The return value says whether anything is left.
        more = lib.MakePending(0.0);
        // Notes each clip on the first pass that finds it finished. It asks pending() and not
        // samples(), since reading the samples would make the clip at once and spoil the order
        // under test.
        for (const std::string& name : lib.Names())
            if (!lib.Get(name)->pending() &&
                std::find(madeInOrder.begin(), madeInOrder.end(), name) == madeInOrder.end())
                madeInOrder.push_back(name);
        ASSERT_LT(calls, 100000);
    }
    // More than two calls per clip on average shows that a clip is built in parts, not whole in a
    // single call.
    EXPECT_GT(calls, static_cast<int>(lib.size()) * 2);
    ASSERT_EQ(madeInOrder.size(), lib.size());
    for (size_t i = 1; i < madeInOrder.size(); ++i)
        EXPECT_LE(lib.Get(madeInOrder[i - 1])->frameCount(), lib.Get(madeInOrder[i])->frameCount());
    // The music, longest of all, comes last.
    const std::vector<std::string> lastTwo(madeInOrder.end() - 2, madeInOrder.end());
    EXPECT_TRUE(std::find(lastTwo.begin(), lastTwo.end(), "main_theme") != lastTwo.end());
    EXPECT_TRUE(std::find(lastTwo.begin(), lastTwo.end(), "boss_theme") != lastTwo.end());
    for (const std::string& name : full.Names())
        EXPECT_EQ(lib.Get(name)->samples(), full.Get(name)->samples()) << name;

    // One read before its turn (a source mixing it) makes it there and then, the same again.
    const std::string text = R"({"sounds": {"chord": {"layers": [
        {"wave": "square", "frequency": 440, "duration": 0.1}, {"wave": "noise", "frequency": 900, "duration": 0.2}]}}})";
    // The parsed document is a temporary that is gone after this statement, so the clip must keep
    // everything its later synthesis needs.
    const AudioClipPtr later = Synth::LoadSounds(Doc(text).Root(), ClipData::Deferred)[0];
    ASSERT_TRUE(later->pending());
    float l = 0, r = 0;
    later->SampleAt(2000.0, false, l, r);
    // Checked before samples() is called below, because that call would also make the clip and
    // hide a SampleAt that did not.
    EXPECT_FALSE(later->pending());
    EXPECT_EQ(later->samples(), Synth::LoadSounds(Doc(text).Root())[0]->samples());
    EXPECT_NE(l, 0.0f);
}

}  // namespace
