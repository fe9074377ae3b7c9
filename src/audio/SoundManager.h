#pragma once
// The game's one sound front: a looping music source with two tracks, button taps, a pool of
// positioned one-shot sources for effects, and the three loop sources (engine, power-up,
// randomiser) that the pause menu holds. It survives scene reloads, so music plays on through
// a restart; a copy brought by a reload removes itself.
//
// Switching sound off means volume 0: sources keep playing silently and every request still
// runs, so switching back on is heard at once. Audio sources run on unscaled time, so pausing
// the game does not pause them: PauseLoopSFX / PauseMusic do that. The one-shot pool drops a
// request when every source is busy; its size bounds the simultaneous effects.
#include <vector>

#include "audio/Music.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/audio/AudioSource.h"
#include "platform/tween/Tween.h"

class SoundManager : public Component {
public:
    static inline Handle<SoundManager> instance;

    // --- scene data ---
    std::vector<AudioClipPtr> music;     // indexed by Music
    std::vector<AudioClipPtr> tapSound;  // one picked at random per tap
    AudioClipPtr tapCancelSound;
    std::vector<AudioClipPtr> swooshSFX;
    std::vector<Handle<AudioSource>> audioSourceArray;        // positioned one-shot pool
    std::vector<Handle<AudioSource>> animalAudioSourceArray;  // second set following the switch
    Handle<AudioSource> powerUpRandomiserSource;

    // --- made when created / registered by the player ---
    Handle<AudioSource> sfxAudio;
    Handle<AudioSource> musicAudio;
    Handle<AudioSource> ambientSFXAudio;
    Handle<AudioSource> playerAudioSource;
    Handle<AudioSource> powerUpAudioSource;

    bool isSFXOn = true;
    bool isMusicOn = true;
    bool isMainMusicPaused = false;
    int tapCount = 0;  // taps asked for since creation (diagnostics)

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    static bool IsSFXOn();
    static bool IsMusicOn();
    static void SetSFXOn(bool on);
    static void SetMusicOn(bool on);
    static void UpdateSFXPreference();
    static void UpdateMusicPreference();

    static void PlayMusic(Music musicType, float vol);
    static void FadeMusicTo(float volume, float time, float delay);
    static void PauseMusic();
    static void UnPauseMusic();
    static void StopMainMusic();

    static void PlayTapSFX();
    static void PlayCancelSFX();
    static void PlaySwooshSFX();
    static void PlaySFXInArray(const AudioClipPtr& clipSFX, Vec3 pos, float volume);

    static void SetPlayerAudioSource(AudioSource* source);
    static void SetPowerUpAudioSource(AudioSource* source);
    static void PlayPlayerLoopSFX(const AudioClipPtr& clip);
    static void StopPlayerLoopSFX();
    static void MutePlayerLoopSFX();
    static void UnMutePlayerLoopSFX();
    static void PlayPowerUpLoopSFX(const AudioClipPtr& clip, float volume);
    static void StopPowerUpLoopSFX();
    static void PlayPowerUpRandomiser(const AudioClipPtr& clip);
    static void StopPowerUpRandomiserSFX();
    static void PauseLoopSFX();
    static void UnPauseLoopSFX();

private:
    float SfxVolume() const { return isSFXOn ? 1.0f : 0.0f; }
    Tween musicFade_;
    bool duplicate_ = false;
};
