/*
 * Holds a sound's samples, or only its length, and reads it at fractional positions. The
 * constructor and two factories fix the frame count up front; a deferred clip also keeps a maker,
 * and MakeSome or the first call to samples() turns that into samples. The maker pointer is the
 * state the other methods look at: once it is gone the clip just serves what it has.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

#include "platform/Log.h"

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), samples_(std::move(samples)) {
    // The modulo rejects half frames: 5 stereo samples leave a remainder of 1, so the clip is
    // emptied.
    const bool ok = (channels_ == 1 || channels_ == 2) && IsSupportedRate(frequency_) &&
                    samples_.size() % static_cast<size_t>(channels_ == 2 ? 2 : 1) == 0;
    if (!ok) {
        Debug::LogError("Audio clip '" + name_ +
                        "': needs 1 or 2 channels at 44100 or 48000 Hz and whole frames");
        channels_ = 1;
        frequency_ = 44100;
        samples_.clear();
    }
    // Counted after the repair above, so the divisor is 1 or 2.
    frames_ = samples_.size() / static_cast<size_t>(channels_);
}

std::shared_ptr<const AudioClip> AudioClip::LengthOnly(std::string name, int frequency, size_t frames) {
    auto clip = std::make_shared<AudioClip>(std::move(name), 1, frequency, std::vector<float>());
    // A changed rate means the constructor refused it: 22050 becomes 44100 there, and the clip
    // gets 0 frames.
    clip->frames_ = clip->frequency_ == frequency ? frames : 0;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int frequency, size_t frames,
                                                     std::unique_ptr<SampleMaker> maker) {
    auto clip = std::make_shared<AudioClip>(std::move(name), 1, frequency, std::vector<float>());
    clip->frames_ = clip->frequency_ == frequency ? frames : 0;
    // With no frames the maker is dropped, so an empty clip is not pending.
    if (clip->frames_ > 0) clip->maker_ = std::move(maker);
    return clip;
}

// Also true at once for a clip that has no maker. Taking the samples resets the maker, which ends
// the loop early.
bool AudioClip::MakeSome(int steps) const {
    for (int i = 0; maker_ && i < steps; ++i) {
        if (!maker_->Step()) continue;
        samples_ = maker_->Take();
        maker_.reset();
        if (samples_.size() != frames_) {  // the length already told must hold
            Debug::LogError("Audio clip '" + name_ + "': made " + std::to_string(samples_.size()) +
                            " samples where its length is " + std::to_string(frames_));
            samples_.resize(frames_, 0.0f);
        }
    }
    return !maker_;
}

void AudioClip::Finish() const {
    // Returns only when the maker reports its last step; the 64 is just a batch size.
    while (!MakeSome(64)) {
    }
}

void AudioClip::SampleAt(double frame, bool wrap, float& left, float& right) const {
    left = right = 0.0f;
    const size_t n = frameCount();
    // Calling samples() makes a deferred clip's samples now, which the direct use of samples_
    // below relies on.
    if (n == 0 || samples().empty()) return;
    if (wrap) {
        // fmod keeps the sign, so with 100 frames -130 gives -30, then 70.
        frame = std::fmod(frame, static_cast<double>(n));
        if (frame < 0) frame += static_cast<double>(n);
    } else if (frame < 0.0 || frame >= static_cast<double>(n)) {
        return;
    }
    const size_t i0 = static_cast<size_t>(frame);
    const float f = static_cast<float>(frame - static_cast<double>(i0));
    size_t i1 = i0 + 1;
    // Without wrap the last frame blends into silence: frame 99.25 of 100, with a last sample of
    // 0.8, gives 0.6.
    const bool hasNext = i1 < n || wrap;
    if (i1 >= n) i1 = 0;
    const float* s = samples_.data();
    if (channels_ == 1) {
        const float a = s[i0], b = hasNext ? s[i1] : 0.0f;
        left = right = a + (b - a) * f;
    } else {
        const float al = s[2 * i0], ar = s[2 * i0 + 1];
        const float bl = hasNext ? s[2 * i1] : 0.0f, br = hasNext ? s[2 * i1 + 1] : 0.0f;
        left = al + (bl - al) * f;
        right = ar + (br - ar) * f;
    }
}
