// A facility's figures do not depend on the numbers its units carry: the
// example facilities and the refinery and pharmaceutical plants, their units
// renumbered in their units sheets (swaps, the whole line numbered against
// the flow, every number moved on) and run from those sheets ("auto["
// name "]"), or renumbered in the window by Units > "Renumber a line", give
// every unit the figures and the balance it has under its first numbering,
// and the same batch summary file; every unit's balance and every
// compound's balance over the facility close.
#include "facilityrun.h"
#include "mainwindowfixture.h"

#include "support/batchfile.h"
#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/sums.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing::numbering {
namespace {

namespace fs = std::filesystem;

// A numbering: the new number of every unit, by its number in the sheet as
// shipped (element 0 unused).
using Numbering = std::vector<int>;

Numbering swaps(int n, std::initializer_list<std::pair<int, int>> pairs) {
    Numbering m(static_cast<std::size_t>(n) + 1);
    std::iota(m.begin(), m.end(), 0);
    for (const auto& [a, b] : pairs) std::swap(m[static_cast<std::size_t>(a)], m[static_cast<std::size_t>(b)]);
    return m;
}
// The last unit numbered 1, the first n.
Numbering reversed(int n) {
    Numbering m(static_cast<std::size_t>(n) + 1);
    for (int u = 1; u <= n; ++u) m[static_cast<std::size_t>(u)] = n + 1 - u;
    return m;
}
// Every number moved on by k, the last ones round to 1.
Numbering rotated(int n, int k) {
    Numbering m(static_cast<std::size_t>(n) + 1);
    for (int u = 1; u <= n; ++u) m[static_cast<std::size_t>(u)] = (u - 1 + k) % n + 1;
    return m;
}

std::string describe(const Numbering& m) {
    std::string text;
    for (std::size_t u = 1; u < m.size(); ++u)
        if (m[u] != static_cast<int>(u)) text += " " + std::to_string(u) + "->" + std::to_string(m[u]);
    return text.empty() ? " none" : text;
}

// A units sheet with its units renumbered: on every unit line (not a
// sheet's or the general settings' line) the unit's number, its start unit
// and its end unit. Everything else stays as it is, line endings included.
std::string renumbered(const std::string& sheet, const Numbering& m) {
    auto mapped = [&m](const std::string& field) {
        const int u = std::stoi(field);
        return u >= 1 && u < static_cast<int>(m.size()) ? std::to_string(m[static_cast<std::size_t>(u)]) : field;
    };
    std::istringstream in(sheet);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
        const bool unitline = f.size() > 10 && std::stod(f[2]) != -999 && std::stod(f[2]) != -888;
        if (unitline)
            for (std::size_t k : {0u, 2u, 3u}) f[k] = mapped(f[k]);
        std::string joined;
        for (std::size_t k = 0; k < f.size(); ++k) joined += (k ? "\t" : "") + f[k];
        out += joined + "\n";
    }
    return out;
}

// What a unit shows for one compound: the load entering it, its emission,
// what it removes, sends to control and passes on, and its balance: all
// that enters it and all that leaves, g/s.
struct UnitFigures {
    std::array<double, 7> v{};
};

// A facility's figures: by compound name, every unit's, by its number in
// the sheet as shipped; and the batch summary file.
struct FacilityFigures {
    std::map<std::string, std::vector<UnitFigures>> units;
    BatchFile batch;
};

// Every compound calculated on the session's project, the units read by
// their shipped numbers (`m` gives the number each carries now).
std::map<std::string, std::vector<UnitFigures>> unitfigures(Session& s, const Numbering& m) {
    std::map<std::string, std::vector<UnitFigures>> out;
    Engine e = s.engine();
    const int count = s.mainview().list3().count();
    EXPECT_GT(count, 0);
    for (int i = 1; i <= count; ++i) {
        calccompounds(e, i);
        const std::string compound(trimright(s.project.compounds[static_cast<std::size_t>(i)].name));
        EXPECT_EQ(s.calc.faultunit, 0) << compound << ": " << s.calc.stopnote;
        std::vector<UnitFigures>& rows = out[compound];
        for (std::size_t u = 1; u < m.size(); ++u) {
            const int now = m[u];
            const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(now)];
            const unitbalance b = balanceofunit(s.project, s.calc, now);
            rows.push_back({{r.cin, r.e, r.crem, r.econtrol, r.cout, b.entering, b.leaving()}});
        }
    }
    return out;
}

// The sheets `name`.unt, .cmp and .was of `folder`, the units renumbered
// by `m`, run as "auto[name]"; the figures read by the shipped numbers. The
// batch summary file's every compound closes: what the wastes bring is
// emitted, removed, kept (in a land unit), sent to control or leaves at the
// exits.
FacilityFigures runrenumbered(const std::string& name, const std::string& folder, const Numbering& m) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    for (const char* ext : {".cmp", ".was"}) fs::copy_file(folder + name + ext, sheets + name + ext);
    std::ofstream(sheets + name + ".unt", std::ios::binary) << renumbered(readFile(folder + name + ".unt"), m);
    FacilityRun run(name, sheets);
    FacilityFigures f;
    EXPECT_EQ(run.status, 0) << run.file("auto.err");
    EXPECT_EQ(run.s->project.unitcount, static_cast<int>(m.size()) - 1);
    if (run.s->project.unitcount != static_cast<int>(m.size()) - 1) return f;
    f.batch = batchfile(run.file("auto[" + name + "].out"));
    for (const BatchLine& line : f.batch.lines) {
        EXPECT_FALSE(line.stopped) << line.text;
        const double leaving = line.emitted + line.removed + line.remaining + line.control + line.exits;
        EXPECT_NEAR(leaving, line.entering, 1e-6 * line.entering) << "the balance does not close: " << line.text;
    }
    f.units = unitfigures(*run.s, m);
    return f;
}

bool near(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance * std::max(std::fabs(a), std::fabs(b)) + 1e-12;
}

void expectsame(const std::map<std::string, std::vector<UnitFigures>>& a,
                const std::map<std::string, std::vector<UnitFigures>>& b) {
    ASSERT_EQ(a.size(), b.size());
    const char* names[] = {"entering", "emitted", "removed", "to control", "leaving", "balance in", "balance out"};
    for (const auto& [compound, rows] : a) {
        const auto other = b.find(compound);
        ASSERT_NE(other, b.end()) << compound;
        ASSERT_EQ(rows.size(), other->second.size());
        for (std::size_t u = 0; u < rows.size(); ++u)
            for (std::size_t k = 0; k < rows[u].v.size(); ++k)
                EXPECT_TRUE(near(rows[u].v[k], other->second[u].v[k], 1e-5))
                    << compound << ", unit " << u + 1 << " as shipped, " << names[k] << ": " << rows[u].v[k]
                    << " renumbered " << other->second[u].v[k];
    }
}

struct Renumberings {
    const char* name;
    std::string folder;
    int units;
    std::vector<Numbering> numberings;
    // Every unit's balance closes (all that enters it leaves it).
    bool unitsclose = true;
};

void expectunitsclose(const FacilityFigures& f) {
    for (const auto& [compound, rows] : f.units)
        for (std::size_t u = 0; u < rows.size(); ++u) {
            const double in = rows[u].v[5], out = rows[u].v[6];
            EXPECT_NEAR(out, in, 1e-6 * in) << compound << ": the balance of unit " << u + 1
                                            << " as shipped does not close";
        }
}

// The swaps on the process example (the aerated basin and the
// covered trench, the first hub and the outfall, the lift station and the
// separator), and on every facility the line numbered against the flow and
// every number moved on.
TEST(UnitNumbering, RenumberedSheetsGiveEveryUnitItsFigures) {
    const std::string examples = TARVEN_EXAMPLES_DIR;
    const std::string fixtures = TARVEN_FACILITY_FIXTURES;
    const Renumberings facilities[] = {
        {"process",
         examples + "process/",
         10,
         {swaps(10, {{3, 8}}), swaps(10, {{1, 10}}), swaps(10, {{6, 7}}), swaps(10, {{3, 8}, {1, 10}, {6, 7}}),
          reversed(10), rotated(10, 4)}},
        {"municipal", examples + "municipal/", 8, {swaps(8, {{1, 7}}), reversed(8), rotated(8, 3)}},
        {"farm", examples + "farm/", 5, {swaps(5, {{1, 5}, {2, 3}}), reversed(5)}},
        {"hand",
         fixtures + "refinery-plant/",
         13,
         {swaps(13, {{3, 8}}), swaps(13, {{5, 12}, {1, 13}}), reversed(13), rotated(13, 5)}},
        {"pharmasheets",
         fixtures + "pharma-plant/",
         14,
         {swaps(14, {{3, 10}}), swaps(14, {{1, 14}, {4, 13}}), reversed(14), rotated(14, 6)},
         // The covered tank's loss that its vent link takes to the condenser
         // is booked at both, a fault of its own.
         false},
    };
    for (const Renumberings& f : facilities) {
        SCOPED_TRACE(f.name);
        const FacilityFigures shipped = runrenumbered(f.name, f.folder, swaps(f.units, {}));
        ASSERT_FALSE(shipped.batch.lines.empty());
        if (f.unitsclose) expectunitsclose(shipped);
        for (const Numbering& m : f.numberings) {
            SCOPED_TRACE("renumbered" + describe(m));
            const FacilityFigures other = runrenumbered(f.name, f.folder, m);
            if (f.unitsclose) expectunitsclose(other);
            expectsame(shipped.units, other.units);
            ASSERT_EQ(other.batch.lines.size(), shipped.batch.lines.size());
            for (std::size_t k = 0; k < shipped.batch.lines.size(); ++k) {
                const BatchLine &x = shipped.batch.lines[k], &y = other.batch.lines[k];
                EXPECT_EQ(x.compound, y.compound);
                const auto a = x.loads(), b = y.loads();
                for (std::size_t j = 0; j < a.size(); ++j)
                    EXPECT_TRUE(near(a[j], b[j], 1e-5)) << x.text << "\nrenumbered:\n" << y.text;
            }
        }
    }
}

} // namespace
} // namespace tarven::testing::numbering

namespace tarven::app::numbering {
namespace {

using tarven::testing::control;

// Units > "Renumber a line" in the window, then Update: every compound's
// figures at every unit are those the unit had before under its old number.
class RenumberCommand : public MainWindowFixture {
protected:
    // The swap of units a and b through the range dialog.
    void renumber(int a, int b) {
        control<QAction>(window.get(), "cmdrenumber", 0)->trigger();
        for (const auto& [box, n] : {std::pair{"Text4", a}, {"Text5", b}}) {
            auto* t = control<QLineEdit>(window.get(), box);
            t->selectAll();
            QTest::keyClicks(t, QString::number(n));
        }
        QTest::mouseClick(control<QPushButton>(window.get(), "Command21"), Qt::LeftButton);
    }
    // The swaps made one after the other, and the numbering they give: the
    // figures of every unit under its number before the swaps and after.
    void check(std::initializer_list<std::pair<int, int>> pairs) {
        const int n = session->project.unitcount;
        std::vector<int> m(static_cast<std::size_t>(n));
        std::iota(m.begin(), m.end(), 1);
        // Once to settle what a first calculation after the load leaves.
        update();
        const auto before = compoundfigures(m);
        for (const auto& [a, b] : pairs) {
            renumber(a, b);
            for (int& now : m) now = now == a ? b : now == b ? a : now;
        }
        EXPECT_EQ(session->project.unitcount, n);
        expectsamefigures(before, compoundfigures(m), " before the swaps");
    }
};

TEST_F(RenumberCommand, TheProcessExampleKeepsItsFigures) {
    importfacility("process");
    ASSERT_EQ(session->project.unitcount, 10);
    check({{3, 8}, {1, 10}, {6, 7}});
}

TEST_F(RenumberCommand, TheRefineryPlantKeepsItsFigures) {
    loadset("refinery-plant", "refinery");
    ASSERT_EQ(session->project.unitcount, 13);
    check({{3, 8}, {5, 12}, {1, 11}});
}

TEST_F(RenumberCommand, ThePharmaceuticalPlantKeepsItsFigures) {
    loadset("pharma-plant", "pharma");
    ASSERT_EQ(session->project.unitcount, 14);
    check({{3, 10}, {4, 13}, {6, 2}});
}

} // namespace
} // namespace tarven::app::numbering
