#pragma once
// A component that plays clips: one main clip (Play/Pause/UnPause/Stop, optional loop) and
// any number of fire-and-forget one-shots layered on top. The Mixer advances every enabled
// source once per frame on UNSCALED time: a time scale of 0 does not freeze sound, so the
// game pauses its sources itself (the sound manager does, with the pause menu). Headless
// runs keep exactly the same playing state on the same clock; only the samples are skipped.
//
// What follows the usual engine conventions:
//  - Play() restarts the main clip from the start (or from the time set while stopped);
//    a non-loop clip stops by itself once its length has elapsed (length / pitch seconds).
//  - isPlaying() is true while the main clip or any one-shot is sounding and not paused.
//  - Pause() holds the main clip and the one-shots; UnPause() carries on from there.
//  - Assigning another clip to `clip` while it plays stops the main clip (one-shots go on).
//  - Disabling the source (or deactivating its object) stops everything; a source with
//    playOnAwake starts its clip each time it is enabled. Play on a disabled source is
//    ignored; Play asked before the source has woken (during a scene build) waits for it.
// 3D placement is not simulated: the mix is stereo with a plain pan, set by `panStereo` or,
// for a source with `panFromPosition`, by its x on the field. Values are clamped where they
// are used (volume 0..1, pitch 0..3, pan -1..1).
//
// No voice starts or stops on a step: every voice fades in over its first 3 ms, and a voice
// that is cut off (Stop, Pause, a new Play, a swapped clip, a one-shot pushed out) fades out
// over 3 ms more. Those fades touch only the samples, never the playing state.
#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioClip.h"

// What the mixer tells every source for one frame.
struct SourceMix {
    float panHalfWidth = 9.0f;
};

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    float panStereo = 0.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    AudioBus bus = AudioBus::Effects;
    bool panFromPosition = false;

    static constexpr double kFadeSeconds = 0.003;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // A null clip is ignored. The one-shot plays at volume × volumeScale and never loops.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position of the main clip in seconds (the start position while stopped).
    float time() const;
    void SetTime(float seconds);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // --- called by the Mixer ---
    // Adds this source's next `seconds` into `out` (interleaved stereo, `frames` frames)
    // when `out` is given, then moves every voice on by `seconds`.
    void MixAndAdvance(double seconds, float* out, int frames, float masterGain, const SourceMix& mix = {});

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Voice {
        AudioClipPtr clip;
        double position = 0.0;  // seconds into the clip
        float scale = 1.0f;
        double age = 0.0;    // seconds heard since it (re)started: its fade-in
        double tail = -1.0;  // >= 0: fading out, this many seconds left
        bool wrap = false;
    };
    enum class MainState { Stopped, Playing };
    static constexpr size_t kMaxTails = 8;

    bool CanPlay(const char* what);
    void MixVoice(const Voice& v, double advance, double heard, float* out, int frames, float g0, float g1,
                  float panL, float panR) const;
    // Hands a cut-off voice to the tails, which fade it out.
    void Release(Voice v);

    MainState main_ = MainState::Stopped;
    Voice mainVoice_;
    std::vector<Voice> oneShots_;
    std::array<Voice, kMaxTails> tails_{};
    size_t tailCount_ = 0;
    bool pauseFade_ = false;  // the frame after Pause fades the held voices out
    double startAt_ = 0.0;
    float lastGain_ = -1.0f;
    bool paused_ = false;
    bool awoken_ = false;
    bool pendingPlay_ = false;
    bool registered_ = false;
};
