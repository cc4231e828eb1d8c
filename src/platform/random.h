// The program's random numbers: one seeded generator object, handed to the
// logic with the other platform services. It gives uniform single-precision
// values in [0, 1). Work that wants a fresh sequence asks for seeding from
// the clock; a generator made with a fixed seed (tests, reproducible runs)
// starts over from that seed instead, so such work repeats exactly.
#pragma once

#include <cstdint>
#include <random>

namespace tarven::platform {

class Random {
public:
    // The seed a generator starts from until it is seeded.
    static constexpr std::uint32_t startSeed = 1;

    // The program's generator: seedFromClock() takes the time of day.
    Random() : engine_(startSeed) {}
    // A generator whose seedFromClock() starts over from `seed`.
    static Random withFixedSeed(std::uint32_t seed) { return Random(seed, true); }

    // Seeds from the clock, or with a fixed seed from that seed.
    void seedFromClock();
    void seed(std::uint32_t s) { engine_.seed(s); }
    bool fixed() const { return fixed_; }

    // The next value, uniform in [0, 1): 24 random bits, every value a
    // multiple of 2^-24, so it is exact in single precision.
    float uniform() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }

private:
    Random(std::uint32_t seed, bool fixed) : engine_(seed), fixedSeed_(seed), fixed_(fixed) {}
    std::mt19937 engine_;
    std::uint32_t fixedSeed_ = startSeed;
    bool fixed_ = false;
};

} // namespace tarven::platform
