#include "random.h"

#include <chrono>

namespace tarven::platform {

void Random::seedFromClock() {
    if (fixed_) {
        engine_.seed(fixedSeed_);
        return;
    }
    // The wall clock and the steady clock in their finest units, mixed, so
    // that two seedings within one tick of either still differ.
    const auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto steady = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq seq{static_cast<std::uint32_t>(wall), static_cast<std::uint32_t>(wall >> 32),
                      static_cast<std::uint32_t>(steady), static_cast<std::uint32_t>(steady >> 32)};
    engine_.seed(seq);
}

} // namespace tarven::platform
