#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/Mixer.h"

namespace {
// Enough for any burst the game makes; beyond it the oldest one-shot gives way.
constexpr size_t kMaxOneShots = 32;

float ClampedPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, 3.0f) : 1.0f; }
float ClampedUnit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void AudioSource::Awake() { awoken_ = true; }

void AudioSource::OnEnable() {
    if (!registered_) {
        gameObject().scene().engine().Module<Mixer>().Register(this);
        registered_ = true;
    }
    if (playOnAwake || pendingPlay_) {
        pendingPlay_ = false;
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
    pendingPlay_ = false;
    if (registered_) {
        if (Mixer* m = gameObject().scene().engine().FindModule<Mixer>()) m->Unregister(this);
        registered_ = false;
    }
}

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    if (!awoken_ && enabled() && !IsDestroyPending()) {
        // Still being built: honour the request once the source wakes.
        pendingPlay_ = pendingPlay_ || std::string(what) == "Play";
        return false;
    }
    Debug::LogDebug(std::string("AudioSource.") + what + " ignored: '" + gameObject().name() + "' is disabled or inactive");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    paused_ = false;
    if (!clip) {
        main_ = MainState::Stopped;
        return;
    }
    main_ = MainState::Playing;
    mainVoice_.clip = clip;
    mainVoice_.position = std::clamp(startAt_, 0.0, clip->lengthSeconds());
    mainVoice_.scale = 1.0f;
    startAt_ = 0.0;
}

void AudioSource::Pause() {
    if (main_ == MainState::Playing || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    main_ = MainState::Stopped;
    mainVoice_.clip.reset();
    mainVoice_.position = 0.0;
    oneShots_.clear();
    paused_ = false;
    startAt_ = 0.0;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!CanPlay("PlayOneShot")) return;
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back(Voice{std::move(oneShot), 0.0, std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f});
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    const bool mainOn = main_ == MainState::Playing && mainVoice_.clip == clip;
    return mainOn || !oneShots_.empty();
}

float AudioSource::time() const {
    return static_cast<float>(main_ == MainState::Playing ? mainVoice_.position : startAt_);
}

void AudioSource::SetTime(float seconds) {
    double t = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    if (main_ == MainState::Playing && mainVoice_.clip) {
        mainVoice_.position = std::min(t, mainVoice_.clip->lengthSeconds());
    } else {
        startAt_ = t;
    }
}

void AudioSource::MixVoice(const Voice& v, bool wrap, double advance, float* out, int frames, float g0,
                           float g1, float panL, float panR) const {
    const AudioClip& c = *v.clip;
    const double rate = c.frequency();
    const double start = v.position * rate;
    // Spread the frame's movement over exactly `frames` output frames: the clock decides how
    // far the voice goes, the sample count only how finely it is drawn.
    const double step = advance * rate / frames;
    const float gs = v.scale;
    for (int i = 0; i < frames; ++i) {
        const double pos = start + step * i;
        if (!wrap && pos >= static_cast<double>(c.frameCount())) break;
        float l, r;
        c.SampleAt(pos, wrap, l, r);
        const float g = (g0 + (g1 - g0) * (static_cast<float>(i) / frames)) * gs;
        out[i * 2] += l * g * panL;
        out[i * 2 + 1] += r * g * panR;
    }
}

void AudioSource::MixAndAdvance(double seconds, float* out, int frames, float masterGain) {
    if (paused_) return;
    if (main_ == MainState::Playing && mainVoice_.clip != clip) {  // clip swapped while playing
        main_ = MainState::Stopped;
        mainVoice_.clip.reset();
        mainVoice_.position = 0.0;
    }
    if (main_ != MainState::Playing && oneShots_.empty()) {
        lastGain_ = -1.0f;
        return;
    }
    const double advance = seconds * ClampedPitch(pitch);

    if (out && frames > 0) {
        const float gain = mute ? 0.0f : ClampedUnit(volume) * masterGain;
        const float g0 = lastGain_ < 0.0f ? gain : lastGain_;
        const float pan = std::isfinite(panStereo) ? std::clamp(panStereo, -1.0f, 1.0f) : 0.0f;
        const float panL = std::min(1.0f, 1.0f - pan), panR = std::min(1.0f, 1.0f + pan);
        if (main_ == MainState::Playing)
            MixVoice(mainVoice_, loop, advance, out, frames, g0, gain, panL, panR);
        for (const Voice& v : oneShots_) MixVoice(v, false, advance, out, frames, g0, gain, panL, panR);
        lastGain_ = gain;
    }

    if (main_ == MainState::Playing) {
        const double len = mainVoice_.clip->lengthSeconds();
        mainVoice_.position += advance;
        if (mainVoice_.position >= len) {
            if (loop && len > 0.0) {
                mainVoice_.position = std::fmod(mainVoice_.position, len);
            } else {
                main_ = MainState::Stopped;
                mainVoice_.clip.reset();
                mainVoice_.position = 0.0;
            }
        }
    }
    for (Voice& v : oneShots_) v.position += advance;
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const Voice& v) { return v.position >= v.clip->lengthSeconds(); }),
                    oneShots_.end());
}
