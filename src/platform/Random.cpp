/*
 * Produces repeatable random numbers: a 64-bit seed is spread over four 32-bit words, and each
 * draw advances them before being scaled to a range. The static calls share the running engine's
 * source, so the order of draws decides what each caller gets.
 */
#include "platform/Random.h"

#include "platform/Engine.h"

namespace {
// Advances x through the reference, so successive calls give different words.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must stay within 1 to 31, since shifting by 32 is undefined.
inline uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void RandomSource::Seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would yield zeros forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomSource::NextU32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float RandomSource::NextFloat01() {
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Scales by multiply and shift: for Range(0, 10), a draw of 2^31 gives 5, and the largest draw
    // gives 9.
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32));
}

float RandomSource::Value() {
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float RandomSource::Range(float min, float max) {
    return min + (max - min) * Value();
}

RandomSource& Random::Source() {
    return Engine::Current().random();
}
int Random::Range(int min, int maxExclusive) {
    return Source().Range(min, maxExclusive);
}
float Random::Range(float min, float max) {
    return Source().Range(min, max);
}
float Random::value() {
    return Source().Value();
}
void Random::InitState(uint64_t seed) {
    Source().Seed(seed);
}
