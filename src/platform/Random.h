#pragma once
// The one seeded random source (xoshiro128**). Same seed, same sequence on every platform:
// no standard-library distributions, whose results differ between library vendors.
#include <cstdint>

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // [0, 1) with 24 bits of precision.
    float NextFloat01();
    // Integer in [min, max): max is exclusive; returns min when max <= min.
    int Range(int min, int max);
    // Float in [min, max]: both ends inclusive.
    float Range(float min, float max);
    // Float in [0, 1], both ends inclusive.
    float Value();

private:
    uint32_t s_[4];
};

// Static access to the running engine's source, as game code expects.
class Random {
public:
    static int Range(int min, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();
    static void InitState(uint64_t seed);
    static RandomSource& Source();
};
