#pragma once
// The working list of values that the property estimates, the property
// sheets and their calculators share (entries 0 to 350). An entry holds a
// number or a text; an entry never written reads as 0 or "".
//
// Entry 40 is the temperature (C) at which compound estimates are evaluated;
// every command that writes it writes 25, and it starts at 25 so that an
// estimate made before any such command is still the one at 25 C.

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace tarven {

class PropWorkList {
public:
    static constexpr int kLast = 350;
    static constexpr int kEvaluationTemperature = 40;

    PropWorkList() { reset(); }

    // Every entry back to 0 and "", entry 40 to 25.
    void reset() {
        numbers_.fill(0.0);
        for (auto& t : texts_) t.clear();
        numbers_[kEvaluationTemperature] = 25.0;
    }

    // The number of entry i; an index outside 0 to 350 reads as 0 and a
    // write to it is dropped.
    double number(int i) const { return inRange(i) ? numbers_[static_cast<std::size_t>(i)] : 0.0; }
    void setNumber(int i, double v) {
        if (inRange(i)) numbers_[static_cast<std::size_t>(i)] = v;
    }
    const std::string& text(int i) const { return inRange(i) ? texts_[static_cast<std::size_t>(i)] : empty_; }
    void setText(int i, std::string v) {
        if (inRange(i)) texts_[static_cast<std::size_t>(i)] = std::move(v);
    }

private:
    static bool inRange(int i) { return i >= 0 && i <= kLast; }
    std::array<double, kLast + 1> numbers_{};
    std::array<std::string, kLast + 1> texts_{};
    std::string empty_;
};

} // namespace tarven
