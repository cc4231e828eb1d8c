// The batch summary file of the "auto[" name "]" mode (auto[name].out): a
// line per compound with its name, its record and six loads in lb/yr, or
// "stopped" in each of those six fields when its calculation stopped.
#pragma once

#include "support/tabtext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace tarven::testing {

// One compound's line. The loads are those of the wastes: what they bring
// (entering), and of it what is emitted, removed, remaining, sent to
// control and leaving at the exits; NaN when the calculation stopped.
struct BatchLine {
    std::string compound, record, text;
    bool stopped = false;
    double entering = 0, emitted = 0, removed = 0, remaining = 0, control = 0, exits = 0;
    std::array<double, 6> loads() const { return {entering, emitted, removed, remaining, control, exits}; }
};

// The lines in the order of the file and by compound name. A line without
// eight fields, a load that is neither a number nor "stopped", a line that
// says "stopped" in some of its loads only and a compound named twice are
// failures of the test.
struct BatchFile {
    std::vector<BatchLine> lines;
    std::map<std::string, BatchLine> bycompound;
};

inline BatchFile batchfile(const std::string& text) {
    BatchFile out;
    for (const std::string& line : crlflines(text)) {
        const std::vector<std::string> f = tabfields(line);
        if (f.size() != 8) {
            ADD_FAILURE() << "a batch summary line of " << f.size() << " fields: " << line;
            continue;
        }
        BatchLine b{f[0], f[1], line};
        std::array<double, 6> v{};
        int stopped = 0;
        for (std::size_t k = 0; k < 6; ++k) {
            const std::string& s = f[k + 2];
            if (s == "stopped") {
                ++stopped;
                v[k] = std::numeric_limits<double>::quiet_NaN();
                continue;
            }
            char* end = nullptr;
            v[k] = std::strtod(s.c_str(), &end);
            if (s.empty() || *end != '\0') {
                ADD_FAILURE() << "field " << k + 3 << " is no load: " << line;
                v[k] = std::numeric_limits<double>::quiet_NaN();
            }
        }
        if (stopped != 0 && stopped != 6) ADD_FAILURE() << "stopped in " << stopped << " fields of six: " << line;
        b.stopped = stopped == 6;
        b.entering = v[0];
        b.emitted = v[1];
        b.removed = v[2];
        b.remaining = v[3];
        b.control = v[4];
        b.exits = v[5];
        if (!out.bycompound.emplace(b.compound, b).second) ADD_FAILURE() << "a second line of " << b.compound;
        out.lines.push_back(b);
    }
    return out;
}

// The batch file prints its loads to 15 digits; the calculation carries
// them in single precision, so the five columns may miss what enters by a
// few units in the seventh digit (the plants as shipped by at most 7e-8 of
// it). A load made or lost is a share of a thousandth or more.
inline constexpr double batchdigits = 1e-6;

// Every line has figures, and they close by its own columns: what enters is
// emitted, removed, remaining, sent to control or leaves at the exits,
// within `tolerance` of what enters.
inline void expectlinesclose(const BatchFile& batch, double tolerance = batchdigits) {
    for (const BatchLine& b : batch.lines) {
        EXPECT_FALSE(b.stopped) << b.text;
        const double leaving = b.emitted + b.removed + b.remaining + b.control + b.exits;
        EXPECT_NEAR(leaving, b.entering, tolerance * b.entering) << "the line does not close: " << b.text;
    }
}

// The same compounds in the same order with the same loads, within
// `tolerance` of what enters.
inline void expectsamefigures(const BatchFile& batch, const BatchFile& like, double tolerance = batchdigits) {
    ASSERT_EQ(batch.lines.size(), like.lines.size());
    for (std::size_t k = 0; k < batch.lines.size(); ++k) {
        const BatchLine& a = like.lines[k];
        const BatchLine& b = batch.lines[k];
        EXPECT_EQ(b.compound, a.compound);
        for (std::size_t j = 0; j < 6; ++j)
            EXPECT_NEAR(b.loads()[j], a.loads()[j], tolerance * a.entering) << a.text << "\n" << b.text;
    }
}

} // namespace tarven::testing
