#include "platform/audio/MasterBus.h"

#include <algorithm>
#include <cmath>

void MasterBus::Reset(int sampleRate) {
    const double sr = sampleRate > 0 ? sampleRate : 48000;
    hpR_ = static_cast<float>(std::exp(-2.0 * 3.141592653589793 * 20.0 / sr));
    hp2R_ = static_cast<float>(std::exp(-2.0 * 3.141592653589793 * 40.0 / sr));
    for (auto& a : in2_) a[0] = a[1] = 0.0f;
    for (auto& a : out2_) a[0] = a[1] = 0.0f;
    // The gain climbs back from full reduction in about 150 ms.
    releaseStep_ = static_cast<float>(1.0 / (0.15 * sr));
    hpInL_ = hpInR_ = hpOutL_ = hpOutR_ = 0.0f;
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
        // DC blocker: y = x - x[-1] + R y[-1].
        const float l = s[2 * i], r = s[2 * i + 1];
        hpOutL_ = l - hpInL_ + hpR_ * hpOutL_;
        hpOutR_ = r - hpInR_ + hpR_ * hpOutR_;
        hpInL_ = l;
        hpInR_ = r;
        if (!std::isfinite(hpOutL_)) hpOutL_ = 0.0f;
        if (!std::isfinite(hpOutR_)) hpOutR_ = 0.0f;
        float stage[2] = {hpOutL_, hpOutR_};
        for (int pole = 0; pole < 2; ++pole)
            for (int c = 0; c < 2; ++c) {
                const float x = stage[c];
                const float y = x - in2_[pole][c] + hp2R_ * out2_[pole][c];
                in2_[pole][c] = x;
                out2_[pole][c] = std::isfinite(y) ? y : 0.0f;
                stage[c] = out2_[pole][c];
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
