// The dispersion table Iscdata.set from dispersion_coefficients.tsv.
//
// Source rows, each with its source:
//   sigma_y  class (A to F or 1 to 6), a = c and b = d of the sigma-y angle
//            c - d ln(x) degrees at x km;
//   sigma_z  class, the range from_km <= x < to_km (to_km empty: no upper
//            limit) and a, b of sigma-z = a x^b m at x km (an a of 5000
//            stands for a sigma-z of 5000 m and needs no b).
// Each class's sigma_z ranges must cover every distance from 0 km on without
// a gap or an overlap. The table shares one distance among the six classes of
// a record, so the classes' range starts are merged: every start of any class
// becomes a record, which gives each class the coefficients of its range that
// holds that distance. The file holds the six sigma-y pairs, then the records
// from the farthest to the nearest (at most 21), each its distance X = 1000 x
// the distance in metres (the program serves x m from X / 1000 on) and the six
// sigma-z pairs.
//
// A source without rows writes no table (the program then says at start-up
// that the table is missing).
#include "generator.h"
#include "tsv.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarven::datagen {

namespace {

constexpr int kClasses = 6;
constexpr std::size_t kRecords = 21;
constexpr double kCapped = 5000;

struct Pair {
    double a = 0, b = 0;
    int line = 0; // 0: not given
};

struct Range {
    double from = 0;
    std::optional<double> to; // none: no upper limit
    Pair pair;
};

std::string classname(int cls) { return std::string(1, static_cast<char>('A' + cls - 1)); }

int stabilityclass(const TsvRow& row) {
    const std::string& t = row.text("class");
    if (t.size() == 1 && t[0] >= 'A' && t[0] <= 'F') return t[0] - 'A' + 1;
    if (t.size() == 1 && t[0] >= '1' && t[0] <= '6') return t[0] - '0';
    row.fail("class \"" + t + "\" is not one of A to F or 1 to 6");
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

Range sigmazrange(const TsvRow& row) {
    Range r;
    r.from = row.number("from_km");
    if (r.from < 0) row.fail("from_km is negative");
    r.to = row.optionalNumber("to_km");
    if (r.to && !(*r.to > r.from)) row.fail("to_km is not beyond from_km");
    const double a = row.number("a");
    if (!(a > 0)) row.fail("the sigma-z coefficient a is not above 0");
    const std::optional<double> b = row.optionalNumber("b");
    if (!b && a != kCapped) row.fail("the sigma-z exponent b is missing (only an a of 5000 needs none)");
    r.pair = Pair{a, b.value_or(0), row.line()};
    return r;
}

// The class's ranges in order of distance; a gap, an overlap or a first
// range that does not start at 0 stops the build.
void checkcover(const std::string& path, int cls, std::vector<Range>& ranges) {
    const std::string name = "class " + classname(cls);
    if (ranges.empty()) throw DataError(path + ": no sigma_z row for " + name);
    std::sort(ranges.begin(), ranges.end(), [](const Range& x, const Range& y) { return x.from < y.from; });
    if (ranges.front().from != 0)
        throw DataError(path + ":" + std::to_string(ranges.front().pair.line) + ": the first sigma_z range of " +
                        name + " starts at " + number(ranges.front().from) + " km, not at 0");
    for (std::size_t k = 0; k + 1 < ranges.size(); ++k)
        if (!ranges[k].to || *ranges[k].to != ranges[k + 1].from)
            throw DataError(path + ":" + std::to_string(ranges[k + 1].pair.line) + ": the sigma_z range of " + name +
                            " from " + number(ranges[k + 1].from) + " km does not start where the one before ends");
    if (ranges.back().to)
        throw DataError(path + ":" + std::to_string(ranges.back().pair.line) + ": the last sigma_z range of " + name +
                        " ends at " + number(*ranges.back().to) + " km (leave to_km empty)");
}

const Pair& at(const std::vector<Range>& ranges, double x) {
    const Range* found = &ranges.front();
    for (const Range& r : ranges)
        if (r.from <= x) found = &r;
    return found->pair;
}

} // namespace

void generateDispersionFile(const Context& ctx) {
    const auto table = TsvTable::read(ctx.source("dispersion_coefficients.tsv"),
                                      {"kind", "class", "from_km", "to_km", "a", "b", "source"});
    std::array<Pair, kClasses + 1> sigmay;
    std::array<std::vector<Range>, kClasses + 1> sigmaz;
    for (const auto& row : table.rows()) {
        if (row.empty("source")) row.fail("the row does not say where its values come from");
        const int cls = stabilityclass(row);
        const auto k = static_cast<std::size_t>(cls);
        const std::string& kind = row.text("kind");
        if (kind == "sigma_y") {
            if (!row.empty("from_km") || !row.empty("to_km")) row.fail("a sigma_y row has no distance");
            if (sigmay[k].line != 0)
                row.fail("sigma_y of class " + row.text("class") + " given twice (first on line " +
                         std::to_string(sigmay[k].line) + ")");
            sigmay[k] = Pair{row.number("a"), row.number("b"), row.line()};
        } else if (kind == "sigma_z") {
            sigmaz[k].push_back(sigmazrange(row));
        } else {
            row.fail("kind \"" + kind + "\" is neither sigma_y nor sigma_z");
        }
    }
    if (table.rows().empty()) return; // no coefficients at hand: no table

    const std::string& path = table.path();
    for (int cls = 1; cls <= kClasses; ++cls)
        if (sigmay[static_cast<std::size_t>(cls)].line == 0)
            throw DataError(path + ": no sigma_y row for class " + classname(cls));
    std::set<double, std::greater<>> starts; // farthest first
    for (int cls = 1; cls <= kClasses; ++cls) {
        auto& ranges = sigmaz[static_cast<std::size_t>(cls)];
        checkcover(path, cls, ranges);
        for (const Range& r : ranges) starts.insert(r.from);
    }
    if (starts.size() > kRecords)
        throw DataError(path + ": the classes' sigma_z ranges start at " + std::to_string(starts.size()) +
                        " distances where the table holds " + std::to_string(kRecords) + " records at most");

    std::string text;
    for (int cls = 1; cls <= kClasses; ++cls) {
        const Pair& p = sigmay[static_cast<std::size_t>(cls)];
        text += (cls > 1 ? ", " : "") + number(p.a) + ", " + number(p.b);
    }
    text += "\r\n";
    for (const double from : starts) {
        text += number(1000 * 1000 * from);
        for (int cls = 1; cls <= kClasses; ++cls) {
            const Pair& p = at(sigmaz[static_cast<std::size_t>(cls)], from);
            text += ", " + number(p.a) + ", " + number(p.b);
        }
        text += "\r\n";
    }
    ctx.writeData("Iscdata.set", text);
}

} // namespace tarven::datagen
