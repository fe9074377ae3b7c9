#pragma once
// Collects interleaved stereo float frames and writes them as a 32-bit float WAV file
// (every sample exactly as the mixer made it, so the file can be measured as well as heard).
#include <cstddef>
#include <string>
#include <vector>

class WavWriter {
public:
    explicit WavWriter(int sampleRate) : rate_(sampleRate) {}
    void Append(const float* stereo, size_t frames) { samples_.insert(samples_.end(), stereo, stereo + frames * 2); }
    size_t frames() const { return samples_.size() / 2; }
    const std::vector<float>& samples() const { return samples_; }
    // False (with a log line naming the file) when it cannot be written.
    bool Save(const std::string& path) const;

private:
    int rate_;
    std::vector<float> samples_;
};
