// The sound manager in the real scene: music tracks and fades, the two switches (persisted
// and applied), the positioned one-shot pool and the loop sources.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "persistence/PrefsX.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/Mixer.h"
#include "platform/store/SaveFolder.h"
#include "scene/ScreensScene.h"
#include "support/World.h"

namespace {

// A mono clip of constant samples: one second is 44100 values of 0.1. The default of 20 s outlasts
// the steps these tests take, so a source doesn't stop because its clip ran out.
AudioClipPtr Clip(const char* name, float seconds = 20.0f) {
    return std::make_shared<AudioClip>(name, 1, 44100,
                                       std::vector<float>(static_cast<size_t>(44100 * seconds), 0.1f));
}

// The scene with two known tracks in place of its own: index 0 for the main music, 1 for the boss
// music. The accessors go through SoundManager::instance at each call, because Relaunch replaces
// the manager and a kept reference would point at the old one.
struct Sound : World {
    Sound() {
        s().music = {Clip("main"), Clip("boss")};
        Step(0.1f);
    }
    SoundManager& s() { return *SoundManager::instance; }
    AudioSource& music() { return *s().musicAudio; }
};

TEST(Music, SameTrackOnlyFadesAnotherTrackStartsOver) {
    Sound w;
    SoundManager::PlayMusic(Music::MainMusic, 0.5f);
    w.Step(2.0f);
    // Taken after 2 s of play, so that a restart would show as a smaller time further down.
    const float position = w.music().time();
    EXPECT_GT(position, 1.5f);
    SoundManager::PlayMusic(Music::MainMusic, 1.0f);
    w.Step(0.15f);
    EXPECT_NEAR(w.music().volume, 1.0f, 1e-4f);
    EXPECT_GT(w.music().time(), position);  // not restarted
    SoundManager::PlayMusic(Music::BossMusic, 1.0f);
    // Checked without a step in between: the new track must be in place when PlayMusic returns,
    // not a frame later.
    EXPECT_EQ(w.music().clip, w.s().music[1]);
    EXPECT_LT(w.music().time(), 0.05f);
    EXPECT_TRUE(w.music().isPlaying());
    EXPECT_TRUE(w.music().loop);
}

TEST(Music, SwitchedOffStartsSilentIgnoresFadesAndIsRemembered) {
    Sound w;
    SoundManager::SetMusicOn(false);
    // The default passed here is true, so false can only come from a stored value.
    EXPECT_FALSE(PrefsX::GetBool(CONSTANTS::MUSIC_ON_PREF, true));
    SoundManager::PlayMusic(Music::BossMusic, 1.0f);
    // Switched off means volume 0 on a source that runs, not a stopped one; that is why switching
    // on again can be heard at once.
    EXPECT_TRUE(w.music().isPlaying());
    EXPECT_EQ(w.music().volume, 0.0f);
    // Asks for full volume and then gives it time to get there; the switch must win over the fade.
    SoundManager::FadeMusicTo(1.0f, 0.1f, 0.0f);
    w.Step(0.3f);
    EXPECT_EQ(w.music().volume, 0.0f);

    w.Relaunch();  // the surviving manager is made afresh by a new application
    // Read by a new manager that was told nothing in this test, so the state comes from the saved
    // preference.
    EXPECT_FALSE(SoundManager::IsMusicOn());
    EXPECT_EQ(SoundManager::instance->musicAudio->volume, 0.0f);
    SoundManager::SetMusicOn(true);
    EXPECT_EQ(SoundManager::instance->musicAudio->volume, 1.0f);
}

// Separates paused from stopped: resuming brings back music that PauseMusic held, but must not
// start music that was stopped on purpose.
TEST(Music, PauseAndResumeOnlyWhatWasPlaying) {
    Sound w;
    SoundManager::PlayMusic(Music::MainMusic, 1.0f);
    SoundManager::PauseMusic();
    EXPECT_FALSE(w.music().isPlaying());
    EXPECT_TRUE(w.s().isMainMusicPaused);
    SoundManager::UnPauseMusic();
    EXPECT_TRUE(w.music().isPlaying());
    SoundManager::StopMainMusic();
    SoundManager::UnPauseMusic();  // nothing was paused: stays stopped
    EXPECT_FALSE(w.music().isPlaying());
}

TEST(Effects, EveryPooledSourceBusyDropsTheExtraSound) {
    Sound w;
    SoundManager& s = w.s();
    const AudioClipPtr held = Clip("held");
    // As many calls as there are sources, with no step between them. The loop below finds the clip
    // on all of them only if a call passes over the sources that are already busy.
    for (size_t i = 0; i < s.audioSourceArray.size(); ++i)
        SoundManager::PlaySFXInArray(held, Vec3(1.0f, 0.0f, 2.0f), 0.7f);
    for (const Handle<AudioSource>& h : s.audioSourceArray) {
        EXPECT_TRUE(h->isPlaying());
        EXPECT_EQ(h->clip, held);
        EXPECT_FLOAT_EQ(h->volume, 0.7f);
        EXPECT_FLOAT_EQ(h->transform().position().z, 2.0f);
    }
    // With the pool full, the extra sound must neither take over a source nor be layered onto one;
    // the clip shows the first and a one-shot count of 1 the second. The null clip must be ignored
    // in the same way.
    SoundManager::PlaySFXInArray(Clip("extra"), Vec3(0.0f), 1.0f);
    SoundManager::PlaySFXInArray(nullptr, Vec3(0.0f), 1.0f);
    for (const Handle<AudioSource>& h : s.audioSourceArray) {
        EXPECT_EQ(h->clip, held);
        EXPECT_EQ(h->oneShotCount(), 1);
    }
    // A freed source is used again, first in array order.
    s.audioSourceArray[3]->Stop();
    // Source 3 is the one free source, so the new clip has to land there.
    const AudioClipPtr next = Clip("next");
    SoundManager::PlaySFXInArray(next, Vec3(0.0f), 1.0f);
    EXPECT_EQ(s.audioSourceArray[3]->clip, next);
}

// The effects switch works on volumes and leaves playback alone, so a loop that was running when
// the effects went off can be heard again without being started anew.
TEST(Effects, SwitchingOffSilencesLoopsAlreadyPlayingAndKeepsThemRunning) {
    Sound w;
    SoundManager& s = w.s();
    GameObject* player = GameObject::Create("PlayerLoop");
    AudioSource* loop = player->AddComponent<AudioSource>();
    SoundManager::SetPlayerAudioSource(loop);
    SoundManager::PlayPlayerLoopSFX(Clip("engine", 1.0f));
    SoundManager::PlayPowerUpRandomiser(Clip("randomiser", 1.0f));
    SoundManager::SetSFXOn(false);
    EXPECT_FALSE(PrefsX::GetBool(CONSTANTS::SFX_ON_PREF, true));
    EXPECT_EQ(loop->volume, 0.0f);
    EXPECT_EQ(s.powerUpRandomiserSource->volume, 0.0f);
    EXPECT_EQ(s.sfxAudio->volume, 0.0f);
    for (const Handle<AudioSource>& h : s.audioSourceArray) EXPECT_EQ(h->volume, 0.0f);
    for (const Handle<AudioSource>& h : s.animalAudioSourceArray) EXPECT_EQ(h->volume, 0.0f);
    // Twice the length of the one-second engine clip: still playing after this means that it loops
    // while silent.
    w.Step(2.0f);
    EXPECT_TRUE(loop->isPlaying());
    // Requests still run, silently; unmuting the engine loop waits for the switch.
    SoundManager::PlaySFXInArray(Clip("hit"), Vec3(0.0f), 1.0f);
    EXPECT_EQ(s.audioSourceArray[0]->volume, 0.0f);
    // The engine loop has a mute of its own beside the switch. Unmuting must not get round a
    // switch that is off; once it is on, mute and unmute act on the volume directly again.
    SoundManager::UnMutePlayerLoopSFX();
    EXPECT_EQ(loop->volume, 0.0f);
    SoundManager::SetSFXOn(true);
    EXPECT_EQ(loop->volume, 1.0f);
    SoundManager::MutePlayerLoopSFX();
    EXPECT_EQ(loop->volume, 0.0f);
    SoundManager::UnMutePlayerLoopSFX();
    EXPECT_EQ(loop->volume, 1.0f);

    // Remembered: a new launch starts with every effect source silent.
    SoundManager::SetSFXOn(false);
    w.Relaunch();
    // Fetched anew, as `s` refers to the manager from before the relaunch.
    SoundManager& again = *SoundManager::instance;
    EXPECT_FALSE(SoundManager::IsSFXOn());
    EXPECT_EQ(again.sfxAudio->volume, 0.0f);
    EXPECT_EQ(again.powerUpRandomiserSource->volume, 0.0f);
    for (const Handle<AudioSource>& h : again.audioSourceArray) EXPECT_EQ(h->volume, 0.0f);
    for (const Handle<AudioSource>& h : again.animalAudioSourceArray) EXPECT_EQ(h->volume, 0.0f);
    SoundManager::PlaySFXInArray(Clip("hit"), Vec3(0.0f), 1.0f);
    EXPECT_EQ(again.audioSourceArray[0]->volume, 0.0f);
}

// Two of the sources are handed to the manager by the player and the third is its own; pausing has
// to reach all three, and resuming has to bring all three back.
TEST(Effects, PauseHoldsTheThreeLoopSources) {
    Sound w;
    GameObject* player = GameObject::Create("Player");
    AudioSource* engineLoop = player->AddComponent<AudioSource>();
    AudioSource* powerLoop = player->AddComponent<AudioSource>();
    SoundManager::SetPlayerAudioSource(engineLoop);
    SoundManager::SetPowerUpAudioSource(powerLoop);
    SoundManager::PlayPlayerLoopSFX(Clip("engine", 1.0f));
    SoundManager::PlayPowerUpLoopSFX(Clip("magnet", 1.0f), 0.4f);
    SoundManager::PlayPowerUpRandomiser(Clip("randomiser", 1.0f));
    // The power-up loop plays at the volume given with the call.
    EXPECT_FLOAT_EQ(powerLoop->volume, 0.4f);
    SoundManager::PauseLoopSFX();
    for (AudioSource* src : {engineLoop, powerLoop, w.s().powerUpRandomiserSource.Get()})
        EXPECT_FALSE(src->isPlaying());
    SoundManager::UnPauseLoopSFX();
    for (AudioSource* src : {engineLoop, powerLoop, w.s().powerUpRandomiserSource.Get()})
        EXPECT_TRUE(src->isPlaying());
    // Each loop has its own stop call, so all three are needed before the check below.
    SoundManager::StopPowerUpLoopSFX();
    SoundManager::StopPlayerLoopSFX();
    SoundManager::StopPowerUpRandomiserSFX();
    for (AudioSource* src : {engineLoop, powerLoop, w.s().powerUpRandomiserSource.Get()})
        EXPECT_FALSE(src->isPlaying());
}

TEST(Effects, TapsPickFromTheTapClipsAndSurviveARestart) {
    Sound w;
    SoundManager& s = w.s();
    // A single clip makes the pick certain.
    s.tapSound = {Clip("tap", 0.05f)};
    SoundManager::PlayTapSFX();
    EXPECT_EQ(s.sfxAudio->oneShotCount(), 1);
    s.tapSound.clear();
    SoundManager::PlayTapSFX();  // no clips: nothing to play
    EXPECT_EQ(s.sfxAudio->oneShotCount(), 1);

    // A handle rather than a pointer, so that the test can ask after the reload whether the object
    // is still alive.
    const Handle<SoundManager> before = SoundManager::instance.Get();
    w.engine().scene().RequestLoad();
    // The load is only requested above; these frames let it happen.
    w.Frames(2);
    ASSERT_TRUE(before.IsAlive());  // the same one, not a copy rebuilt where it stood
    EXPECT_EQ(SoundManager::instance, before);
    // The rebuilt scene must not have added a second manager to the surviving object.
    EXPECT_EQ(before->gameObject().GetComponents<SoundManager>().size(), 1u);
}

// Headless runs hear nothing but keep the same playing state: every clip the scene names
// exists with its true length, so the music and the taps run and end on the same clock as
// with a sound device.
TEST(HeadlessSound, SceneClipsExistWithTheirRealLengths) {
    // Made before the world, so that messages logged while the scene is built are caught too.
    LogCapture log;
    World w;
    w.Step(0.5f);
    EXPECT_EQ(log.Count("No audio clip named"), 0) << log.Text();
    SoundManager& s = *SoundManager::instance;
    AudioSource& music = *s.musicAudio;
    ASSERT_TRUE(music.clip);
    EXPECT_EQ(music.clip, AudioLibrary::Clip("main_theme"));
    EXPECT_NEAR(music.clip->length(), 16.0f, 1e-3f);
    EXPECT_TRUE(music.isPlaying());
    for (const AudioClipPtr& c : s.tapSound) ASSERT_TRUE(c);
    ASSERT_FALSE(s.tapSound.empty());

    // Replaces the scene's list by one clip, so the length measured is that of the clip played.
    s.tapSound = {AudioLibrary::Clip("tap")};
    const float length = s.tapSound[0]->length();
    ASSERT_GT(length, 0.03f);
    SoundManager::PlayTapSFX();
    EXPECT_TRUE(s.sfxAudio->isPlaying());
    // Stops two frames short of the end, where the tap must still be playing. The three frames
    // after that pass the end by one, so the test pins the end to within a few frames.
    w.Step(length - 2 * World::kFrame);
    EXPECT_TRUE(s.sfxAudio->isPlaying());
    w.Step(3 * World::kFrame);
    EXPECT_FALSE(s.sfxAudio->isPlaying());
}

// Only a run that is heard synthesises its clips: a window with its sound output open gets
// samples, a window without a device (or a screenshot run) gets the lengths alone.
TEST(HeadlessSound, OnlyARunWithASoundOutputRendersSamples) {
    for (bool output : {true, false}) {
        SCOPED_TRACE(output);
        SaveFolder folder;
        EngineConfig cfg = folder.config();
        // Headless is off in both rounds, so the sound output is the one thing that differs.
        cfg.headless = false;
        Engine engine(cfg);
        // Comes before LoadScene, so the choice between samples and lengths alone can already see
        // the output.
        if (output) engine.Module<Mixer>().EnableOutput(48000);
        engine.SetSceneBuilder([](Scene& scene) { BuildSoundManager(scene); });
        engine.LoadScene();
        AudioClipPtr tap = AudioLibrary::Clip("tap");
        ASSERT_TRUE(tap);
        EXPECT_EQ(tap->hasSamples(), output);
        // Holds in both rounds: without samples the clip still knows how long it is.
        EXPECT_GT(tap->frameCount(), 0u);
    }
}

}  // namespace
