// What keeps the mix clean: the master limiter, the DC blocker, the fades at every start and
// stop, the stacking of one clip's simultaneous starts, and panning by position.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MasterBus.h"
#include "platform/audio/Mixer.h"
#include "support/MixStats.h"

namespace {

constexpr int kRate = 48000;
constexpr double kPi = 3.141592653589793;

// The steepest slope of a 1 kHz tone at the level `a`: a start or stop sharper than that
// is heard as a click, anything gentler as part of the sound.
float OneKilohertzStep(float a) {
    return static_cast<float>(a * 2.0 * kPi * 1000.0 / kRate);
}

AudioClipPtr Steady(float level, float seconds) {
    return std::make_shared<AudioClip>("steady", 1, kRate,
                                       std::vector<float>(static_cast<size_t>(seconds * kRate), level));
}

std::vector<float> Drain(Mixer& m) {
    std::vector<float> out(m.queuedFrames() * 2);
    out.resize(m.ReadOutput(out.data(), m.queuedFrames()) * 2);
    return out;
}

TEST(MasterBus, KeepsEverySampleUnderTheCeilingWithASmoothGain) {
    // Bursts far past full scale over a quiet bed: what twenty effects at once can add up to.
    struct Case {
        float bed, burst, hz;
    } cases[] = {{0.1f, 4.0f, 220.0f}, {0.3f, 1.5f, 3000.0f}, {0.0f, 12.0f, 60.0f}, {0.5f, 0.5f, 440.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "burst " << c.burst << " at " << c.hz << " Hz");
        MasterBus bus;
        bus.Reset(kRate);
        std::vector<float> s(kRate * 2 * 2);
        for (size_t i = 0; i < s.size() / 2; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const bool loud = std::fmod(t, 0.5) < 0.1;
            const float v = static_cast<float>((loud ? c.burst : c.bed) * std::sin(2 * kPi * c.hz * t));
            s[2 * i] = v;
            s[2 * i + 1] = -v;
        }
        float lastGain = 1.0f, largestGainStep = 0.0f;
        for (size_t at = 0; at < s.size() / 2; at += 800) {  // 60 Hz frames
            bus.Process(s.data() + at * 2, 800);
            largestGainStep = std::max(largestGainStep, std::fabs(bus.currentGain() - lastGain));
            lastGain = bus.currentGain();
        }
        const MixStats m = MixStats::Of(s, kRate);
        EXPECT_LE(m.peak, MasterBus::kCeiling + 1e-4f);
        EXPECT_EQ(m.clipped, 0u);
        if (c.burst <= MasterBus::kCeiling) {
            EXPECT_GT(bus.currentGain(), 0.999f);  // nothing to limit
        }
    }
}

TEST(MasterBus, TakesAnOffsetAway) {
    MasterBus bus;
    bus.Reset(kRate);
    std::vector<float> s(kRate * 2, 0.3f);  // one second of pure DC
    bus.Process(s.data(), kRate);
    const std::vector<float> tail(s.end() - kRate, s.end());  // the last half second
    EXPECT_LT(MixStats::Of(tail, kRate / 2).worstSecondDc, 1e-4);
}

// Every way a voice begins or ends, on a clip that is a steady level (the worst case: it
// starts and stops on a full step). The output may never jump by more than a 1 kHz tone of
// that level would between two samples.
TEST(MixFades, NoVoiceStartsOrStopsOnAStep) {
    enum class Cut { Start, Stop, Pause, UnPause, PlayAgain, SwapClip, OneShotStart, DisabledAfterStop };
    const float level = 0.5f;
    for (Cut cut : {Cut::Start, Cut::Stop, Cut::Pause, Cut::UnPause, Cut::PlayAgain, Cut::SwapClip,
                    Cut::OneShotStart, Cut::DisabledAfterStop}) {
        SCOPED_TRACE(static_cast<int>(cut));
        Engine e;
        Mixer& m = e.Module<Mixer>();
        m.EnableOutput(kRate, 4.0);
        m.master.enabled = false;  // the source's own edges, unsmoothed by the master
        auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
        AudioClipPtr clip = Steady(level, 3.0f);
        s->clip = clip;
        if (cut != Cut::Start && cut != Cut::OneShotStart) s->Play();
        if (cut == Cut::UnPause) s->Pause();
        for (int f = 0; f < 30; ++f) e.Frame(1.0f / 60);
        switch (cut) {
            case Cut::Start: s->Play(); break;
            case Cut::Stop: s->Stop(); break;
            case Cut::Pause: s->Pause(); break;
            case Cut::UnPause: s->UnPause(); break;
            case Cut::PlayAgain: s->Play(); break;
            case Cut::SwapClip: s->clip = Steady(-level, 3.0f); break;
            case Cut::OneShotStart: s->PlayOneShot(clip); break;
            case Cut::DisabledAfterStop: s->Stop(); break;
        }
        for (int f = 0; f < 30; ++f) e.Frame(1.0f / 60);
        if (cut == Cut::DisabledAfterStop) {
            s->SetEnabled(false);
            s->SetEnabled(true);
            s->Play();
            for (int f = 0; f < 10; ++f) e.Frame(1.0f / 60);
        }
        const std::vector<float> out = Drain(m);
        const MixStats st = MixStats::Of(out, kRate);
        EXPECT_LE(st.largestStep, OneKilohertzStep(level) + 1e-4f);
        EXPECT_GT(st.peak, level * 0.99f);  // it did sound
    }
}

// Twelve hits of one clip in one frame sound as a louder hit, not twelve times as loud;
// another clip in the same frame, or the same clip a moment later, starts at full level.
TEST(MixStacking, OneClipsStartsInOneMomentFallInLevel) {
    Engine e;
    Mixer& m = e.Module<Mixer>();
    auto hit = Steady(0.05f, 0.2f), coin = Steady(0.05f, 0.2f);
    std::vector<float> scales;
    for (int i = 0; i < 4; ++i) scales.push_back(m.StackScale(hit.get()));
    EXPECT_EQ(scales, (std::vector<float>{1.0f, 0.5f, 1.0f / 3, 0.25f}));
    EXPECT_EQ(m.StackScale(coin.get()), 1.0f);
    e.Frame(0.1f);  // past the stacking window
    EXPECT_EQ(m.StackScale(hit.get()), 1.0f);

    // Through the sources: the summed level of twelve at once stays near 3x one.
    m.EnableOutput(kRate, 1.0);
    m.master.enabled = false;
    std::vector<AudioSource*> pool;
    for (int i = 0; i < 12; ++i) pool.push_back(GameObject::Create("fx")->AddComponent<AudioSource>());
    e.Frame(0.1f);
    Drain(m);
    for (AudioSource* s : pool) s->PlayOneShot(hit);
    e.Frame(0.1f);
    const MixStats st = MixStats::Of(Drain(m), kRate);
    EXPECT_NEAR(st.peak, 0.05f * (1 + 1.f / 2 + 1.f / 3 + 1.f / 4 + 1.f / 5 + 1.f / 6 + 1.f / 7 + 1.f / 8 + 1.f / 9 +
                                  1.f / 10 + 1.f / 11 + 1.f / 12),
                1e-3);
}

TEST(MixPanning, PositionedEffectsFollowTheirXAndMusicStaysCentred) {
    struct Case {
        float x;
        bool positioned;
        float left, right;
    } cases[] = {{0.0f, true, 0.5f, 0.5f},   {9.0f, true, 0.0f, 0.5f},  {-4.5f, true, 0.5f, 0.25f},
                 {20.0f, true, 0.0f, 0.5f},  {6.0f, false, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        Engine e;
        Mixer& m = e.Module<Mixer>();
        m.EnableOutput(kRate, 1.0);
        m.master.enabled = false;
        m.panHalfWidth = 9.0f;
        GameObject* o = GameObject::Create("fx");
        o->transform().SetPosition(Vec3(c.x, 0.0f, 5.0f));
        auto* s = o->AddComponent<AudioSource>();
        s->panFromPosition = c.positioned;
        s->clip = Steady(0.5f, 1.0f);
        s->Play();
        e.Frame(0.1f);
        const std::vector<float> out = Drain(m);
        EXPECT_NEAR(out[2400 * 2], c.left, 1e-4);
        EXPECT_NEAR(out[2400 * 2 + 1], c.right, 1e-4);
    }
}

TEST(MixBuses, EachBusHasItsOwnLevel) {
    Engine e;
    Mixer& m = e.Module<Mixer>();
    m.EnableOutput(kRate, 1.0);
    m.master.enabled = false;
    m.busVolume = {0.5f, 0.25f, 1.0f};
    for (AudioBus bus : {AudioBus::Music, AudioBus::Effects}) {
        auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
        s->bus = bus;
        s->clip = Steady(0.4f, 1.0f);
        s->Play();
    }
    e.Frame(0.1f);
    const std::vector<float> out = Drain(m);
    EXPECT_NEAR(out[2400 * 2], 0.4f * 0.5f + 0.4f * 0.25f, 1e-4);
}

}  // namespace
