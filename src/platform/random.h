// The program's one source of random numbers: a seeded generator object.
// Its sequence depends only on the seed, so tests fix the seed and get the
// same numbers on every machine; the program seeds it from the clock where a
// feature asks for that.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>

namespace tarven::platform {

class Random {
public:
    static constexpr std::uint32_t defaultSeed = 12345;

    explicit Random(std::uint32_t seed = defaultSeed) : engine_(seed) {}
    void seed(std::uint32_t s) { engine_.seed(s); }
    void seedFromClock() {
        seed(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    }
    // A fraction in [0, 1).
    double next() { return static_cast<double>(engine_()) / 4294967296.0; }

private:
    std::mt19937 engine_;
};

} // namespace tarven::platform
