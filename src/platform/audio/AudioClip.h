#pragma once
// A sound as plain PCM: 32-bit float samples, mono or interleaved stereo, at 44100 or
// 48000 Hz. Clips are immutable once made and shared by pointer (the library keeps them,
// sources refer to them), so one clip can play on many sources at once.
//
// A clip can also be length-only: it has its frame count but no samples, and plays as
// silence. Headless runs use these, since nothing is heard there but sources must still
// play, end and loop on the same clock as with a sound device.
#include <memory>
#include <string>
#include <vector>

// What a loaded clip holds: its samples, or only its length (headless runs).
enum class ClipData { Samples, LengthOnly };

class AudioClip {
public:
    // Bad arguments (channels not 1 or 2, an unsupported rate, a sample count that is not a
    // multiple of the channel count) give an empty clip of the given name and a log line.
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);
    // A length-only clip of `frames` sample frames (mono).
    static std::shared_ptr<const AudioClip> LengthOnly(std::string name, int frequency, size_t frames);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one value per channel each).
    size_t frameCount() const { return frames_; }
    // False for a length-only clip (samples() is then empty).
    bool hasSamples() const { return !samples_.empty() || frames_ == 0; }
    // Length in seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const { return frequency_ ? static_cast<double>(frameCount()) / frequency_ : 0.0; }
    const std::vector<float>& samples() const { return samples_; }

    // Left and right at a fractional frame (linear interpolation); past either end reads
    // silence, or wraps when `wrap` is set (looping playback). A length-only clip reads silence.
    void SampleAt(double frame, bool wrap, float& left, float& right) const;

    static bool IsSupportedRate(int frequency) { return frequency == 44100 || frequency == 48000; }

private:
    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> samples_;
    size_t frames_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;
