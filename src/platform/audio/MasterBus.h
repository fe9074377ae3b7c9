#pragma once
// The last stage of the mix, between the summed buses and the output queue: a DC blocker (a
// one-pole high-pass at 20 Hz and two at 40 Hz, so a lopsided waveform or an explosion's
// sub-bass rumble, which phone speakers cannot play anyway, cannot eat headroom or leave an
// offset) and a look-ahead peak limiter that keeps every sample
// below the ceiling (-1 dBFS) without the hard edges a clamp puts into loud passages.
//
// The limiter delays the signal by `kLookAhead` - 1 frames (about 0.65 ms at 48 kHz). For each
// incoming frame it works out the gain that would keep that frame under the ceiling, holds
// the smallest such gain over the look-ahead window, lets it recover slowly (release), and
// smooths it with a moving average of the window's length. Every frame that leaves is
// multiplied by an average of gains that each already covered it, so the ceiling holds
// exactly, and the gain never steps: it glides down over the window before a peak arrives.
// Runs in place on interleaved stereo, allocates nothing.
#include <array>
#include <cstddef>

class MasterBus {
public:
    static constexpr int kLookAhead = 32;
    static constexpr float kCeiling = 0.8912509f;  // -1 dBFS

    // Sets the time constants for a sample rate and clears the state.
    void Reset(int sampleRate);
    void Process(float* stereo, size_t frames);

    // Off: samples pass untouched (tests of plain source levels turn it off).
    bool enabled = true;
    // The gain the limiter applied to the last frame (1 = untouched).
    float currentGain() const { return lastGain_; }

private:
    // The DC blocker's one-pole high-passes (20, 40 and 40 Hz), each with its coefficient and,
    // per channel, its last input and output.
    struct Pole {
        float r = 0.0f;
        float in[2] = {}, out[2] = {};
    };
    static constexpr float kPoleHz[3] = {20.0f, 40.0f, 40.0f};
    std::array<Pole, 3> poles_{};
    float releaseStep_ = 0.0001f;
    // Delay line of the signal and the window of held gains, both kLookAhead long.
    std::array<float, kLookAhead * 2> delay_{};
    std::array<float, kLookAhead> targets_{};
    std::array<float, kLookAhead> held_{};
    size_t pos_ = 0;
    float release_ = 1.0f;
    double heldSum_ = kLookAhead;
    float lastGain_ = 1.0f;
};
