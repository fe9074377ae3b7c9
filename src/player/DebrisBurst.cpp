/*
 * Scatters the child pieces around the object at start, then tumbles and shrinks each one with
 * tweens; the constant seed makes the numbers drawn the same on every run.
 */
#include "player/DebrisBurst.h"

#include <cmath>

#include "platform/tween/Tweens.h"

void DebrisBurst::Start() {
    const auto& pieces = transform().children();
    const size_t n = pieces.size();
    uint32_t h = 0x9E3779B9u;
    auto next = [&h] {  // a small fixed sequence: xorshift from a constant seed
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return static_cast<float>(h >> 8) / 16777216.0f;
    };
    for (size_t i = 0; i < n; ++i) {
        Transform& piece = *pieces[i];
        // Each piece gets its own slice of the circle and strays at most 0.4 of a slice: with 8
        // pieces, piece 2 lands between 90 and 108 degrees.
        const float bearing = 6.2831853f * (static_cast<float>(i) + 0.4f * next()) / static_cast<float>(n);
        const float reach = distance * (0.6f + 0.6f * next());
        const Vec3 from = piece.position();
        const Vec3 to = from + Vec3(Mathf::Sin(bearing) * reach, 0.0f, Mathf::Cos(bearing) * reach);
        Tweens::Jump(piece, Vec3(to.x, 0.2f, to.z), height * (0.6f + 0.6f * next()), 1, flight)
            .SetEase(Ease::Linear);
        Tweens::RotateBy(piece, Vec3(360.0f * next(), 540.0f * next(), 360.0f * next()), flight);
        Tweens::Scale(piece, 0.0f, 0.4f).SetDelay(flight + 0.3f).SetEase(Ease::InQuad);
    }
}
