/*
 * Plays one main clip and a list of overlapping one-shots, and mixes them into a stereo buffer.
 * Play, PlayOneShot, Pause and Stop only change state; MixAndAdvance then draws the voices from
 * where they stand and moves them on by the time passed. Voices cut short are copied to a small
 * array of tails that fade out, which avoids clicks. Positions are in clip seconds and move with
 * pitch, while fades run in real seconds. With no output buffer the clock still runs, so sounds
 * end at the same time unheard.
 */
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
constexpr size_t kReservedOneShots = 4;

// A NaN would pass through clamp, so it is caught first and plays at normal speed. Pitch 0 holds
// the voices in place.
float ClampedPitch(float p) {
    return std::isfinite(p) ? std::clamp(p, 0.0f, 3.0f) : 1.0f;
}
float ClampedUnit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void AudioSource::Awake() {
    awoken_ = true;
    // Room for the first few one-shots now: a pooled source's first sound in play (most
    // sources hold one at a time) does not grow the list.
    oneShots_.reserve(kReservedOneShots);
}

void AudioSource::OnEnable() {
    if (!registered_) {
        gameObject().scene().engine().Module<Mixer>().Register(this);
        registered_ = true;
    }
    tailCount_ = 0;  // nothing was mixed while disabled: old tails would only surprise
    pauseFade_ = false;
    // This runs on each enabling, so playOnAwake starts the clip again after a disable too.
    if (playOnAwake || pendingPlay_) {
        pendingPlay_ = false;
        Play();
    }
}

void AudioSource::OnDisable() {
    // Stop leaves tails behind, but an unregistered source is not mixed; OnEnable drops them.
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
    Debug::LogDebug(std::string("AudioSource.") + what + " ignored: '" + gameObject().name() +
                    "' is disabled or inactive");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    // One pause flag covers the whole source, so Play also lets held one-shots go on.
    paused_ = false;
    if (!clip) {
        main_ = MainState::Stopped;
        return;
    }
    // The old voice becomes a tail, so a restart does not cut it off sharply.
    if (main_ == MainState::Playing && mainVoice_.clip) Release(mainVoice_);
    main_ = MainState::Playing;
    mainVoice_ = Voice{};
    mainVoice_.clip = clip;
    // A start time set beforehand is used once. With a 2 second clip, 5 is clamped to 2 and the
    // voice ends on its next advance.
    mainVoice_.position = std::clamp(startAt_, 0.0, clip->lengthSeconds());
    startAt_ = 0.0;
}

void AudioSource::Pause() {
    // A second Pause does nothing, so the fade is not run again on voices already silent.
    if ((main_ == MainState::Playing || !oneShots_.empty()) && !paused_) {
        paused_ = true;
        pauseFade_ = true;
    }
}

void AudioSource::UnPause() {
    if (paused_) {  // carry on from where it was held, faded in again
        mainVoice_.age = 0.0;
        for (Voice& v : oneShots_) v.age = 0.0;
    }
    paused_ = false;
    pauseFade_ = false;
}

void AudioSource::Stop() {
    if (!paused_) {  // a held voice has already faded out
        if (main_ == MainState::Playing && mainVoice_.clip) Release(mainVoice_);
        // Release takes copies, so the originals can be cleared below. With more voices than tail
        // slots, the ones released last survive.
        for (const Voice& v : oneShots_) Release(v);
    }
    main_ = MainState::Stopped;
    mainVoice_.clip.reset();
    mainVoice_.position = 0.0;
    oneShots_.clear();
    paused_ = false;
    pauseFade_ = false;
    startAt_ = 0.0;
}

// The copy keeps its position and wrap, so the sound carries on from where it was while it fades.
// A tail of 0 or more marks a voice as fading out.
void AudioSource::Release(Voice v) {
    if (!v.clip) return;
    v.tail = kFadeSeconds;
    if (tailCount_ == kMaxTails) {  // full: the oldest tail gives way
        std::move(tails_.begin() + 1, tails_.end(), tails_.begin());
        --tailCount_;
    }
    tails_[tailCount_++] = std::move(v);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!CanPlay("PlayOneShot")) return;
    if (oneShots_.size() >= kMaxOneShots) {
        Release(oneShots_.front());
        oneShots_.erase(oneShots_.begin());
    }
    Voice v;
    // A scale that is not finite gives silence, and a negative one is raised to 0; there is no
    // upper limit.
    v.scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    if (Mixer* m = gameObject().scene().engine().FindModule<Mixer>()) v.scale *= m->StackScale(oneShot.get());
    // Moved only after StackScale has used the raw pointer.
    v.clip = std::move(oneShot);
    oneShots_.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    // After a clip swap the old voice no longer counts, even before the next mix removes it.
    const bool mainOn = main_ == MainState::Playing && mainVoice_.clip == clip;
    return mainOn || !oneShots_.empty();
}

float AudioSource::time() const {
    const bool mainOn = main_ == MainState::Playing && mainVoice_.clip == clip;
    return static_cast<float>(mainOn ? mainVoice_.position : startAt_);
}

void AudioSource::SetTime(float seconds) {
    double t = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    // A playing or paused voice is moved at once; otherwise the time waits in startAt_ for the
    // next Play.
    if (main_ == MainState::Playing && mainVoice_.clip) {
        mainVoice_.position = std::min(t, mainVoice_.clip->lengthSeconds());
    } else {
        startAt_ = t;
    }
}

// Adds one voice to interleaved stereo output, which must hold 2 * frames floats. The voice is not
// changed: MixAndAdvance moves it on afterwards, by the same advance, so the next call picks up
// where this one ended. Gain goes from g0 to g1 across the buffer.
void AudioSource::MixVoice(const Voice& v, double advance, double heard, float* out, int frames, float g0,
                           float g1, float panL, float panR) const {
    const bool wrap = v.wrap;
    const AudioClip& c = *v.clip;
    const size_t n = c.frameCount();
    if (n == 0 || !c.hasSamples()) return;  // a length-only clip is silence
    const double rate = c.frequency();
    const double end = static_cast<double>(n);
    double pos = v.position * rate;
    // A looping tail moves on without being wrapped, so its position can lie past the end.
    if (wrap) pos = std::fmod(pos, end);
    // Spread the frame's movement over exactly `frames` output frames: the clock decides how
    // far the voice goes, the sample count only how finely it is drawn.
    const double step = advance * rate / frames;
    const float* s = c.samples().data();
    const bool stereo = c.channels() == 2;
    float g = g0 * v.scale;
    // The gain moves in even steps, so a volume change does not click: 0.2 to 0.6 over 800 frames
    // adds 0.0005 each.
    const float dg = (g1 - g0) * v.scale / static_cast<float>(frames);
    // Fades run on heard time (what the listener hears of this frame), not on the clip.
    const double dt = heard / frames;
    const bool fading = v.age < kFadeSeconds || v.tail >= 0.0;
    for (int i = 0; i < frames; ++i, pos += step, g += dg) {
        if (pos >= end) {
            if (!wrap) break;
            // One subtraction covers the usual case; fmod is for steps longer than the clip. With
            // 100 frames, 250 becomes 150, then 50.
            pos -= end;
            if (pos >= end) pos = std::fmod(pos, end);
        }
        const size_t i0 = static_cast<size_t>(pos);
        size_t i1 = i0 + 1;
        const float f = static_cast<float>(pos - static_cast<double>(i0));
        float l, r;
        if (i1 >= n && !wrap) {  // the last frame fades into the silence after the clip
            l = (stereo ? s[2 * i0] : s[i0]) * (1.0f - f);
            r = stereo ? s[2 * i0 + 1] * (1.0f - f) : l;
        } else {
            // At the loop seam the last frame blends into the first.
            if (i1 >= n) i1 = 0;
            if (stereo) {
                l = s[2 * i0] + (s[2 * i1] - s[2 * i0]) * f;
                r = s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * f;
            } else {
                l = r = s[i0] + (s[i1] - s[i0]) * f;
            }
        }
        float e = g;
        if (fading) {
            const double t = i * dt;
            // Fade-in and fade-out multiply, so a voice released halfway through its fade-in
            // starts fading out from half level.
            double f = std::min(1.0, (v.age + t) / kFadeSeconds);
            if (v.tail >= 0.0) {
                const double out = (v.tail - t) / kFadeSeconds;
                if (out <= 0.0) break;  // faded away
                f *= out;
            }
            e *= static_cast<float>(f);
        }
        out[i * 2] += l * e * panL;
        out[i * 2 + 1] += r * e * panR;
    }
}

// Order matters here: a swapped clip is dropped first, voices are mixed at their old positions,
// and only then do tails and live voices move on.
void AudioSource::MixAndAdvance(double seconds, float* out, int frames, float masterGain, const SourceMix& mix) {
    if (main_ == MainState::Playing && mainVoice_.clip != clip) {  // clip swapped while playing
        // A paused voice is already silent, so a tail would make it heard again.
        if (!paused_) Release(mainVoice_);
        main_ = MainState::Stopped;
        mainVoice_.clip.reset();
        mainVoice_.position = 0.0;
    }
    const bool sounding = !paused_ && (main_ == MainState::Playing || !oneShots_.empty());
    // A source that was just paused must get past this check once more, to draw its fade-out.
    if (!sounding && tailCount_ == 0 && !pauseFade_) {
        // Negative means no earlier gain, so the next sound starts at its own level instead of
        // sliding from an old one.
        lastGain_ = -1.0f;
        return;
    }
    const double advance = seconds * ClampedPitch(pitch);
    // Copied into the voice so that, once released, it keeps looping or not as it did, whatever
    // loop is set to later.
    mainVoice_.wrap = loop;

    if (out && frames > 0) {
        const float gain = mute ? 0.0f : ClampedUnit(volume) * masterGain;
        const float g0 = lastGain_ < 0.0f ? gain : lastGain_;
        float pan = std::isfinite(panStereo) ? std::clamp(panStereo, -1.0f, 1.0f) : 0.0f;
        if (panFromPosition && mix.panHalfWidth > 0.0f) {
            const float x = transform().position().x / mix.panHalfWidth;
            pan = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
        }
        // The near side stays at full level and the far side drops: x 3 with a half width of 6
        // gives pan 0.5, so left 0.5 and right 1.
        const float panL = std::min(1.0f, 1.0f - pan), panR = std::min(1.0f, 1.0f + pan);
        if (paused_ && pauseFade_) {
            // The frame after Pause: the held voices fade out where they stand.
            Voice held = mainVoice_;
            // Set on copies only; on the real voices it would mark them as dying, and UnPause
            // could not bring them back.
            held.tail = kFadeSeconds;
            if (main_ == MainState::Playing) MixVoice(held, advance, seconds, out, frames, g0, gain, panL, panR);
            for (Voice v : oneShots_) {
                v.tail = kFadeSeconds;
                MixVoice(v, advance, seconds, out, frames, g0, gain, panL, panR);
            }
        } else if (sounding) {
            if (main_ == MainState::Playing)
                MixVoice(mainVoice_, advance, seconds, out, frames, g0, gain, panL, panR);
            for (const Voice& v : oneShots_) MixVoice(v, advance, seconds, out, frames, g0, gain, panL, panR);
        }
        for (size_t i = 0; i < tailCount_; ++i) MixVoice(tails_[i], advance, seconds, out, frames, g0, gain, panL, panR);
        lastGain_ = gain;
    }
    pauseFade_ = false;
    // Tails move on and die away whether or not anything is heard.
    size_t kept = 0;
    // Packs the surviving tails to the front in order, so index 0 stays the oldest, the one
    // Release pushes out.
    for (size_t i = 0; i < tailCount_; ++i) {
        Voice& t = tails_[i];
        t.position += advance;
        t.tail -= seconds;
        if (t.tail > 0.0 && (t.wrap || t.position < t.clip->lengthSeconds())) {
            if (kept != i) tails_[kept] = std::move(t);
            ++kept;
        }
    }
    for (size_t i = kept; i < tailCount_; ++i) tails_[i].clip.reset();
    tailCount_ = kept;
    // Paused voices stop here, keeping position and age for UnPause.
    if (!sounding) return;
    mainVoice_.age += seconds;
    for (Voice& v : oneShots_) v.age += seconds;

    if (main_ == MainState::Playing) {
        // The clip is set whenever the state is Playing, since each place that clears it also sets
        // Stopped.
        const double len = mainVoice_.clip->lengthSeconds();
        mainVoice_.position += advance;
        if (mainVoice_.position >= len) {
            // The overshoot is kept, so loops stay in time: 2.02 in a 2 second clip goes on at
            // 0.02. An empty clip stops instead, which avoids fmod by zero.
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
    // remove_if keeps the order, so the front stays the oldest one-shot, as PlayOneShot expects
    // when the list is full.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const Voice& v) { return v.position >= v.clip->lengthSeconds(); }),
                    oneShots_.end());
}
