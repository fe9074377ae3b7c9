#pragma once
// A sound as plain PCM: 32-bit float samples, mono or interleaved stereo, at 44100 or
// 48000 Hz. Clips are immutable once made and shared by pointer (the library keeps them,
// sources refer to them), so one clip can play on many sources at once.
//
// A clip can also be length-only: it has its frame count but no samples, and plays as
// silence. Headless runs use these, since nothing is heard there but sources must still
// play, end and loop on the same clock as with a sound device.
//
// Or deferred: its length is known at once and its samples are made later, a step at a time
// over idle frames (MakeSome), or all at once the first time anything reads them (a source
// mixing it). The window program loads its sounds so, to show its first frame sooner; what
// is heard is the same as with clips made at load.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SampleMaker.h"

// What a loaded clip holds: its samples, only its length (headless runs), or its length now
// and its samples when first needed or when there is time (windows).
enum class ClipData { Samples, LengthOnly, Deferred };

class AudioClip {
public:
    // Bad arguments (channels not 1 or 2, an unsupported rate, a sample count that is not a
    // multiple of the channel count) give an empty clip of the given name and a log line.
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);
    // A length-only clip of `frames` sample frames (mono).
    static std::shared_ptr<const AudioClip> LengthOnly(std::string name, int frequency, size_t frames);
    // A deferred clip of `frames` mono sample frames, which `maker` makes.
    static std::shared_ptr<const AudioClip> Deferred(std::string name, int frequency, size_t frames,
                                                     std::unique_ptr<SampleMaker> maker);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one value per channel each).
    size_t frameCount() const { return frames_; }
    // False for a length-only clip (samples() is then empty). True for a deferred one.
    bool hasSamples() const { return !samples_.empty() || frames_ == 0 || maker_; }
    // A deferred clip whose samples are not made yet.
    bool pending() const { return maker_ != nullptr; }
    // Up to `steps` steps of a deferred clip's making; true once its samples are there.
    bool MakeSome(int steps) const;
    // Length in seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const { return frequency_ ? static_cast<double>(frameCount()) / frequency_ : 0.0; }
    // A deferred clip's samples are made here when they are not yet.
    const std::vector<float>& samples() const {
        if (maker_) Finish();
        return samples_;
    }

    // Left and right at a fractional frame (linear interpolation); past either end reads
    // silence, or wraps when `wrap` is set (looping playback). A length-only clip reads silence.
    void SampleAt(double frame, bool wrap, float& left, float& right) const;

    static bool IsSupportedRate(int frequency) { return frequency == 44100 || frequency == 48000; }

private:
    void Finish() const;

    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    // Made once, by whichever comes first (MakeSome or a reader): the clip's content never
    // changes after its length is known, so it stays immutable to everyone holding it.
    mutable std::vector<float> samples_;
    mutable std::unique_ptr<SampleMaker> maker_;
    size_t frames_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;
