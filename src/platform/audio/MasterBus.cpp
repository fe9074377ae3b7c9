#include "platform/audio/MasterBus.h"

#include <algorithm>
#include <cmath>

void MasterBus::Reset(int sampleRate) {
    const double sr = sampleRate > 0 ? sampleRate : 48000;
    for (size_t k = 0; k < poles_.size(); ++k)
        poles_[k] = Pole{static_cast<float>(std::exp(-2.0 * 3.141592653589793 * kPoleHz[k] / sr)), {}, {}};
    // The gain climbs back from full reduction in about 150 ms.
    releaseStep_ = static_cast<float>(1.0 / (0.15 * sr));
    delay_.fill(0.0f);
    targets_.fill(1.0f);
    held_.fill(1.0f);
    pos_ = 0;
    release_ = 1.0f;
    heldSum_ = kLookAhead;
    lastGain_ = 1.0f;
}

void MasterBus::Process(float* s, size_t frames) {
    if (!enabled) return;
    for (size_t i = 0; i < frames; ++i) {
        // DC blocker, pole after pole: y = x - x[-1] + R y[-1].
        float stage[2] = {s[2 * i], s[2 * i + 1]};
        for (Pole& p : poles_)
            for (int c = 0; c < 2; ++c) {
                const float y = stage[c] - p.in[c] + p.r * p.out[c];
                p.in[c] = stage[c];
                p.out[c] = std::isfinite(y) ? y : 0.0f;
                stage[c] = p.out[c];
            }
        const float l2 = stage[0], r2 = stage[1];

        // The gain this frame needs, and the smallest need over the window ending here.
        const float peak = std::max(std::fabs(l2), std::fabs(r2));
        targets_[pos_] = peak > kCeiling ? kCeiling / peak : 1.0f;
        float need = 1.0f;
        for (float t : targets_) need = std::min(need, t);
        // Slow recovery, immediate reduction: never above what the window needs.
        release_ = std::min(need, release_ + releaseStep_);
        heldSum_ += static_cast<double>(release_) - held_[pos_];
        held_[pos_] = release_;
        // Every held value in the window covers the frame leaving the delay line now.
        const float gain = std::min(1.0f, static_cast<float>(heldSum_ / kLookAhead));
        // The frame leaving is the one that came in kLookAhead - 1 frames ago: the oldest
        // target the window still holds.
        delay_[2 * pos_] = l2;
        delay_[2 * pos_ + 1] = r2;
        pos_ = pos_ + 1 == kLookAhead ? 0 : pos_ + 1;
        const float outL = delay_[2 * pos_], outR = delay_[2 * pos_ + 1];
        s[2 * i] = outL * gain;
        s[2 * i + 1] = outR * gain;
        lastGain_ = gain;
    }
    // The running sum drifts by rounding; re-add it once a block.
    double sum = 0.0;
    for (float h : held_) sum += h;
    heldSum_ = sum;
}
