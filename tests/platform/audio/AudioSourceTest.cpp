/*
 * Checks playback state and mixed sound. The state tests advance frames and read a source's
 * position, flags and one-shot count; the sound tests turn on the mixer's output, advance frames,
 * then drain interleaved stereo samples with ReadOutput and compare levels or counts. One test
 * joins the two by running the same script with output on and off and requiring equal traces. The
 * mixer is a module of the engine, so an engine has to exist before a source is made.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"

namespace {

// The expected positions are worked out from this, so it has to match the frame length RunFrames
// uses.
constexpr float kFrame = 1.0f / 60.0f;

// Makes a mono sine with a peak of 0.5; 6.2831853 is 2π, so a second holds hz cycles. The sample
// count is seconds × rate cut to a whole number, for example 0.5 × 44100 = 22050.
AudioClipPtr Tone(const std::string& name, float seconds, float hz = 440.0f, int rate = 44100) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
    return std::make_shared<AudioClip>(name, 1, rate, std::move(s));
}

class Sources : public ::testing::Test {
protected:
    Engine engine;
    AudioSource* Make(const std::string& name = "src") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
};

// A half-second clip must stop after half a second of frames whatever the time scale:
// sources follow unscaled time and the game pauses them itself.
TEST_F(Sources, NonLoopClipStopsAfterItsLengthOnUnscaledTime) {
    for (float scale : {1.0f, 0.0f, 0.25f, 2.0f}) {
        SCOPED_TRACE(scale);
        AudioSource* s = Make();
        s->clip = Tone("half", 0.5f);
        Time::SetTimeScale(scale);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        // 27 frames are 0.45 s, still inside the clip. The 4 after them make 0.517 s, past its
        // end, where time() falls back to 0.
        engine.RunFrames(27);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), 27 * kFrame, 1e-4);
        engine.RunFrames(4);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->time(), 0.0f);
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(Sources, PauseHoldsPositionAndUnPauseCarriesOn) {
    AudioSource* s = Make();
    s->clip = Tone("one", 1.0f);
    s->Play();
    engine.RunFrames(12);
    s->Pause();
    const float held = s->time();
    EXPECT_NEAR(held, 0.2f, 1e-4);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    engine.RunFrames(120);  // far past the clip's end: nothing moves while paused
    EXPECT_FLOAT_EQ(s->time(), held);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    engine.RunFrames(30);
    // The paused frames add nothing: 0.2 s held plus 30 frames, or 0.5 s, is 0.7 s.
    EXPECT_NEAR(s->time(), 0.7f, 1e-4);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->UnPause();  // nothing to resume after a stop
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Sources, PlayRestartsAndSetTimeWhileStoppedPicksTheStart) {
    AudioSource* s = Make();
    s->clip = Tone("one", 1.0f);
    s->Play();
    engine.RunFrames(30);
    // Play on a source that is already playing starts over instead of carrying on from 0.5 s.
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->Stop();
    s->SetTime(0.9f);
    s->Play();
    EXPECT_NEAR(s->time(), 0.9f, 1e-6);
    engine.RunFrames(7);  // 0.9 + 0.117 > 1
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // the start position was used up by the last Play
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(Sources, LoopWrapsAndClearingLoopLetsItEnd) {
    AudioSource* s = Make();
    s->clip = Tone("loop", 0.5f);
    s->loop = true;
    s->Play();
    engine.RunFrames(40);  // 0.667 s → 0.167 into the second pass
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 40 * kFrame - 0.5f, 1e-4);
    // The flag counts when the end is reached, not when Play was called. 0.167 s plus 21 frames
    // (0.35 s) is 0.517 s, past the 0.5 s end, and the clip stops there instead of wrapping.
    s->loop = false;
    engine.RunFrames(21);  // reaches the end of this pass
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Sources, PitchScalesHowFastTheClipRuns) {
    AudioSource* s = Make();
    s->clip = Tone("one", 1.0f);
    s->pitch = 2.0f;
    s->Play();
    // At pitch 2 the one-second clip lasts 30 frames: after 29 the position is 0.967 s, and after
    // 31 the end has passed.
    engine.RunFrames(29);
    EXPECT_TRUE(s->isPlaying());
    engine.RunFrames(2);
    EXPECT_FALSE(s->isPlaying());
    s->pitch = 0.0f;  // a stalled source stays where it is
    s->Play();
    engine.RunFrames(100);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(Sources, OneShotsCountAsPlayingUntilTheLastEnds) {
    AudioSource* s = Make();
    s->PlayOneShot(Tone("short", 0.2f), 0.5f);
    s->PlayOneShot(Tone("long", 0.5f));
    s->PlayOneShot(nullptr);  // ignored
    EXPECT_EQ(s->oneShotCount(), 2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);  // one-shots have no main position
    // 13 frames are 0.217 s, past the end of the 0.2 s one-shot but not of the 0.5 s one. That one
    // needs 30 frames in all, and 13 + 18 = 31 unpaused frames finish it.
    engine.RunFrames(13);
    EXPECT_EQ(s->oneShotCount(), 1);
    // Paused one-shots are kept and still counted, yet the source reports that it is not playing.
    s->Pause();
    engine.RunFrames(60);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 1);
    s->UnPause();
    engine.RunFrames(18);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0);

    s->PlayOneShot(Tone("a", 1.0f));
    s->Stop();  // stop silences one-shots too
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Sources, SwappingTheClipStopsTheMainClipButNotOneShots) {
    AudioSource* s = Make();
    s->clip = Tone("music", 2.0f);
    s->Play();
    s->PlayOneShot(Tone("fx", 1.0f));
    engine.RunFrames(6);
    s->clip = Tone("other", 2.0f);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);  // the new clip has not started
    engine.RunFrames(1);
    EXPECT_TRUE(s->isPlaying());  // the one-shot
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // By the end of this run the one-shot has had 67 frames and needed only 60. A new clip started
    // by the swap would still be sounding, since it lasts 2 s, so the final check also shows that
    // it needs its own Play.
    engine.RunFrames(60);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Sources, DisabledOrInactiveSourcesDoNotPlay) {
    AudioSource* s = Make();
    s->clip = Tone("one", 1.0f);
    s->Play();
    // Disabling stops playback instead of pausing it, and the requests made while disabled are
    // dropped, not queued: enabling the source below brings none of them back.
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->PlayOneShot(s->clip);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    EXPECT_FALSE(s->isPlaying());  // no playOnAwake
    s->gameObject().SetActive(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());

    // playOnAwake also applies when a source that woke earlier is activated again, not only on its
    // first wake.
    s->playOnAwake = true;
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Sources, PlayAskedDuringTheSceneBuildStartsWhenTheSourceWakes) {
    AudioSource* s = nullptr;
    engine.SetSceneBuilder([&](Scene&) {
        s = Make("built");
        s->clip = Tone("one", 1.0f);
        // The source has not woken while the build runs, so this request is remembered and starts
        // once the scene is loaded, unlike one made on a disabled source.
        s->Play();
        EXPECT_FALSE(s->isPlaying());
    });
    engine.LoadScene();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(Sources, DestroyedSourcesLeaveTheMixer) {
    AudioSource* a = Make("a");
    AudioSource* b = Make("b");
    a->clip = b->clip = Tone("one", 1.0f);
    a->Play();
    b->Play();
    Mixer& mixer = engine.Module<Mixer>();
    EXPECT_EQ(mixer.sourceCount(), 2u);
    Destroy(&a->gameObject());
    // Destruction waits for the end of a frame, so the mixer's count is read only after frames
    // have run.
    engine.RunFrames(2);
    EXPECT_EQ(mixer.sourceCount(), 1u);
    EXPECT_TRUE(b->isPlaying());
}

// The output only adds samples: with it on, the same frames give the same states, and the
// samples made add up to the clock's time. Length-only clips (headless) keep the same states
// too and mix as silence.
TEST_F(Sources, OutputOnOrOffGivesTheSameStates) {
    // Plays one fixed script and returns, for each frame, the looping source's position and
    // whether the one-shot source is playing. output switches sample mixing on; lengthOnly swaps
    // the clips for ones with the same rate and frame count but no samples.
    auto run = [](bool output, bool lengthOnly) {
        auto clip = [lengthOnly](AudioClipPtr c) {
            return lengthOnly ? AudioClip::LengthOnly(c->name(), c->frequency(), c->frameCount()) : c;
        };
        // The fixture's engine is alive as well. The static calls below, such as
        // GameObject::Create and Time::SetTimeScale, have to reach this inner engine for the trace
        // to mean anything.
        Engine e;
        // The queue holds 2 s. The script lasts 30 × 0.02 + 60 × 0.015 = 1.5 s, so nothing is
        // dropped before the count, which should come to about 72000 frames.
        if (output) e.Module<Mixer>().EnableOutput(48000, 2.0);
        auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
        s->clip = clip(Tone("music", 0.75f, 220.0f));
        s->loop = true;
        s->Play();
        auto* fx = GameObject::Create("fx")->AddComponent<AudioSource>();
        std::vector<float> trace;
        for (int i = 0; i < 90; ++i) {
            if (i == 10) fx->PlayOneShot(clip(Tone("fx", 0.3f, 880.0f, 48000)));
            if (i == 40) s->Pause();
            if (i == 50) s->UnPause();
            if (i == 60) Time::SetTimeScale(0.0f);
            e.Frame(i % 3 == 0 ? 0.02f : 0.015f);
            trace.push_back(s->time());
            trace.push_back(fx->isPlaying() ? 1.0f : 0.0f);
        }
        size_t made = 0;
        if (output) {
            Mixer& m = e.Module<Mixer>();
            // Read before ReadOutput empties the queue. A frame is one left and one right sample,
            // hence the buffer of made * 2 floats.
            made = m.queuedFrames();
            std::vector<float> out(made * 2);
            EXPECT_EQ(m.ReadOutput(out.data(), made), made);
            float peak = 0;
            for (float v : out) peak = std::max(peak, std::fabs(v));
            if (lengthOnly) {
                EXPECT_EQ(peak, 0.0f);
            } else {
                EXPECT_GT(peak, 0.3f);
                EXPECT_LE(peak, 1.0f);
            }
            EXPECT_EQ(m.queuedFrames(), 0u);
        }
        const double seconds = e.time().unscaledTime;
        if (output) {
            // One sample frame of slack for the whole run, not for each engine frame: rounding
            // must not add up over the 90 of them.
            EXPECT_NEAR(static_cast<double>(made), seconds * 48000, 1.0);
        }
        return trace;
    };
    const std::vector<float> reference = run(false, false);
    // Exact equality of floats, so mixing must not change the positions even by rounding.
    EXPECT_EQ(run(true, false), reference);
    EXPECT_EQ(run(false, true), reference);
    EXPECT_EQ(run(true, true), reference);
}

// Levels on a steady clip: volume, pan, mute, one-shot scale and master volume multiply;
// stereo clips keep their channels.
TEST(MixerOutput, GainsPanAndChannels) {
    // The expected level is clip × volume × master, times scale for a one-shot: 0.5 × 0.8 × 0.5 =
    // 0.2. Pan lowers only the side it turns away from: at 0.5 the left gets 0.5 × (1 − 0.5) =
    // 0.25 and the right keeps 0.5. A centred mono clip reaches both sides at full level.
    struct Case {
        int channels;
        float left, right;  // the clip's level
        float volume, pan, scale, master;
        bool mute, oneShot;
        float outL, outR;
    } cases[] = {
        {1, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f, false, false, 0.5f, 0.5f},
        {1, 0.5f, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f, false, false, 0.25f, 0.25f},
        {1, 0.5f, 0.5f, 1.0f, -1.0f, 1.0f, 1.0f, false, false, 0.5f, 0.0f},
        {1, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f, 1.0f, false, false, 0.25f, 0.5f},
        {2, 0.4f, -0.2f, 1.0f, 0.0f, 1.0f, 1.0f, false, false, 0.4f, -0.2f},
        {1, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f, true, false, 0.0f, 0.0f},
        {1, 0.5f, 0.5f, 0.8f, 0.0f, 0.5f, 1.0f, false, true, 0.2f, 0.2f},
        {1, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 0.5f, false, false, 0.25f, 0.25f},
        {1, 0.5f, 0.5f, 7.0f, 0.0f, 1.0f, 1.0f, false, false, 0.5f, 0.5f},  // volume clamps to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case with volume " << c.volume << " pan " << c.pan);
        Engine e;
        Mixer& m = e.Module<Mixer>();
        m.EnableOutput(48000, 1.0);
        m.master.enabled = false;  // steady levels: the DC blocker would take them away
        m.masterVolume = c.master;
        std::vector<float> data;
        // A full second of clip, so the 0.1 s read below does not come near its end.
        for (int i = 0; i < 48000; ++i) {
            data.push_back(c.left);
            if (c.channels == 2) data.push_back(c.right);
        }
        auto clip = std::make_shared<AudioClip>("dc", c.channels, 48000, std::move(data));
        auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
        s->volume = c.volume;
        s->panStereo = c.pan;
        s->mute = c.mute;
        if (c.oneShot) {
            s->PlayOneShot(clip, c.scale);
        } else {
            s->clip = clip;
            s->Play();
        }
        e.Frame(0.1f);
        std::vector<float> out(4800 * 2);
        ASSERT_EQ(m.ReadOutput(out.data(), 4800), 4800u);
        // 0.1 s at 48 kHz is 4800 frames. Frame 2400 is 50 ms in, well past the short fade-in, so
        // the level there is steady.
        EXPECT_NEAR(out[2400 * 2], c.outL, 1e-5);
        EXPECT_NEAR(out[2400 * 2 + 1], c.outR, 1e-5);
    }
}

// A 44.1 kHz clip on a 48 kHz output keeps its length: resampled, not sped up.
TEST(MixerOutput, ClipsAreResampledToTheOutputRate) {
    Engine e;
    Mixer& m = e.Module<Mixer>();
    m.EnableOutput(48000, 1.0);
    m.master.enabled = false;  // a steady level: the DC blocker would take it away
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->clip = std::make_shared<AudioClip>("dc", 1, 44100, std::vector<float>(22050, 0.5f));  // 0.5 s
    s->Play();
    std::vector<float> out(48000 * 2);
    size_t sounding = 0;
    // Ten frames make one second, twice the clip's length, so its end is included. Draining on
    // each pass keeps the queue below its 1 s limit.
    for (int f = 0; f < 10; ++f) {
        e.Frame(0.1f);
        const size_t n = m.ReadOutput(out.data(), 48000);
        for (size_t i = 0; i < n; ++i) sounding += out[i * 2] > 0.0f;  // its 3 ms fade-in counts too
    }
    // 0.5 s at 48 kHz is 24000 frames. Played sample for sample, the clip's 22050 samples would
    // sound for only 22050.
    EXPECT_NEAR(static_cast<double>(sounding), 24000.0, 2.0);
}

TEST(MixerOutput, QueueIsBoundedAndKeepsTheNewest) {
    Engine e;
    Mixer& m = e.Module<Mixer>();
    // The limit is 44100 × 0.1 = 4410 frames, a tenth of what the 60 frames below produce.
    m.EnableOutput(44100, 0.1);
    e.RunFrames(60);  // a second of sound that nobody drains
    EXPECT_EQ(m.queuedFrames(), 4410u);
    // Filled with ones, so the zero read back shows that ReadOutput wrote silence instead of
    // leaving the buffer alone.
    std::vector<float> out(100 * 2, 1.0f);
    EXPECT_EQ(m.ReadOutput(out.data(), 100), 100u);
    EXPECT_EQ(out[0], 0.0f);  // silence: no sources
    // Turning the output off empties the queue, and later frames add nothing to it.
    m.DisableOutput();
    e.RunFrames(5);
    EXPECT_EQ(m.queuedFrames(), 0u);
}

}  // namespace
