#pragma once
// Measures a stretch of interleaved stereo output the way one checks a mix by ear and meter:
// the peak, the samples at or past full scale, the worst DC offset over any whole second,
// the RMS level in dBFS and the largest step between neighbouring samples.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

struct MixStats {
    float peak = 0.0f;
    size_t clipped = 0;
    double worstSecondDc = 0.0;  // fraction of full scale
    double rmsDb = -200.0;
    float largestStep = 0.0f;

    static MixStats Of(const std::vector<float>& stereo, int rate, size_t fromFrame = 0) {
        MixStats m;
        const size_t frames = stereo.size() / 2;
        double sumSq = 0.0;
        size_t counted = 0;
        for (size_t i = fromFrame * 2; i < stereo.size(); ++i) {
            const float v = stereo[i];
            m.peak = std::max(m.peak, std::fabs(v));
            m.clipped += std::fabs(v) >= 1.0f;
            sumSq += static_cast<double>(v) * v;
            ++counted;
            if (i >= fromFrame * 2 + 2) m.largestStep = std::max(m.largestStep, std::fabs(v - stereo[i - 2]));
        }
        if (counted) m.rmsDb = 10.0 * std::log10(std::max(1e-20, sumSq / counted));
        const size_t r = static_cast<size_t>(rate);
        for (size_t s = fromFrame; s + r <= frames; s += r) {
            double sum = 0.0;
            for (size_t i = s * 2; i < (s + r) * 2; ++i) sum += stereo[i];
            m.worstSecondDc = std::max(m.worstSecondDc, std::fabs(sum / (2.0 * r)));
        }
        return m;
    }
};
