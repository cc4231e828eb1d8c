// The parameter database and the helpers of the detailed unit report tests:
// a small collect.cwp written for the case (type names, position lists and
// captions), the stored-result project over it, and the readers of the
// report's lines and table cells.
#pragma once

#include "support/reportlines.h"
#include "support/resultfixture.h"
#include "support/tempdir.h"

#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/report.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {

// Record numbers as three-digit fields of a position list.
inline std::string positions(std::initializer_list<int> records) {
    std::string s;
    for (int r : records) {
        std::string f = std::to_string(r);
        s += std::string(3 - f.size(), ' ') + f;
    }
    return s;
}

class DetailFixture : public ::testing::Test {
protected:
    TempDir dir;
    ResultProject w{"test solvent", 4, 100};

    DetailFixture() {
        ParamDatabase& db = w.session->databases.params;
        EXPECT_TRUE(db.open(dir.path()));
        // Types: 3 manhole, 5 sewer line, 14 hard pipe, 15 lift station, 16
        // vent link, 21 open surface, 47 to 49 diversions, 50 (not in the
        // list), 51 a livestock type.
        name(403, "manhole");
        name(405, "sewer line");
        name(414, "hard pipe");
        name(415, "lift station");
        name(416, "vent link");
        name(421, "open surface");
        name(447, "water diversion");
        name(448, "oil diversion");
        name(449, "solids diversion");
        name(450, "type fifty");
        name(451, "barn");
        name(452, "pit storage");
        // Captions of the parameters.
        const char* captions[] = {"unit name",        "temperature (C)", "total waste flow (L/s)", "opening area (cm2)",
                                  "vent radius (cm)", "drop height (cm)", "open 1",                 "entrance sealed",
                                  "exit sealed",      "pipe radius (cm)"};
        for (int k = 0; k < 10; ++k) caption(31 + k, captions[k]);
        caption(41, "a caption of exactly forty characters ..");
        caption(42, "length (m)");
        caption(50, "pH");
        caption(21, "start unit");
        caption(22, "cross section");
        caption(23, "depth");
        caption(24, "reserve six");
        caption(25, "entrance sealed");
        caption(26, "exit sealed");
        caption(27, "not listed with a value");
        // Position lists: the collection type lists positions 1 to 19, the
        // last beyond the end of the file; the treatment type four.
        list(403, positions({31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 0, 0, 0, 0, 0, 0, 0, 690}));
        list(421, positions({31, 42, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50}));
        list(447, positions({31, 33, 0, 0, 36, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50}));
        list(451, positions({31}));
        list(450, positions({31}));
        name(399, "general defaults 2");
        list(399, positions({1, 2, 3, 4, 5, 6, 7, 21, 22, 23, 24, 25, 26, 27, 27}));
        name(400, "general defaults 1");
        list(400, positions({33, 34}));
        w.session->loadunittypes();
    }

    void write(long n, const paramrec& r) { ASSERT_TRUE(w.session->databases.params.write(n, r)); }
    paramrec record(long n) { return w.session->databases.params.record(n); }
    void name(long n, const char* text) {
        paramrec r = record(n);
        r.caption = text;
        write(n, r);
    }
    void caption(long n, const char* text) { name(n, text); }
    void list(long n, const std::string& text) {
        paramrec r = record(n);
        r.text1 = text;
        write(n, r);
    }

    Session& s() { return *w.session; }
    Report& report() { return w.session->report; }
    const std::string& line(long i) { return report().reportlines[static_cast<std::size_t>(i)]; }
    std::vector<std::string> lines(long first = 1) { return shownlines(report(), first); }
};

// The number after `prefix` on the first line that starts with it; NaN when
// no line does.
inline double valueafter(const Report& r, const std::string& prefix) {
    const std::string l = linestarting(r, prefix);
    if (l.empty()) return std::numeric_limits<double>::quiet_NaN();
    return leadingnumber(std::string_view(l).substr(prefix.size()));
}

} // namespace tarven::testing
