// The dispersion table Iscdata.set from dispersion_coefficients.tsv.
//
// Source rows, each with its source:
//   sigma_y  class (A to F or 1 to 6), a = c and b = d of the sigma-y angle
//            c - d x degrees at x km;
//   sigma_z  class, from_m (the nearest distance, m, at which the row's
//            coefficients serve), a and b of sigma-z = a x^b m at x km (an a
//            of 5000 stands for a sigma-z of 5000 m).
// The rows of one from_m form one record of the table, which needs all six
// classes; the program chooses among nine records at most. The file holds the
// six sigma-y pairs, then the records from the farthest to the nearest, each
// its distance X = 1000 x from_m (the program serves x m from X / 1000 on)
// and the six sigma-z pairs.
//
// A source without rows writes no table (the program then says at start-up
// that the table is missing).
#include "generator.h"
#include "tsv.h"

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace tarven::datagen {

namespace {

constexpr int kClasses = 6;
constexpr std::size_t kChosenRecords = 9;

struct Pair {
    double a = 0, b = 0;
    int line = 0; // 0: not given
};

using ClassPairs = std::array<Pair, kClasses + 1>;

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

void put(const TsvRow& row, ClassPairs& pairs, int cls, const std::string& what) {
    Pair& p = pairs[static_cast<std::size_t>(cls)];
    if (p.line != 0) row.fail(what + " of class " + row.text("class") + " given twice (first on line " +
                              std::to_string(p.line) + ")");
    p = Pair{row.number("a"), row.number("b"), row.line()};
}

} // namespace

void generateDispersionFile(const Context& ctx) {
    const auto table = TsvTable::read(ctx.source("dispersion_coefficients.tsv"),
                                      {"kind", "class", "from_m", "a", "b", "source"});
    ClassPairs sigmay;
    std::map<double, ClassPairs, std::greater<>> records; // farthest first
    for (const auto& row : table.rows()) {
        if (row.empty("source")) row.fail("the row does not say where its values come from");
        const int cls = stabilityclass(row);
        const std::string& kind = row.text("kind");
        if (kind == "sigma_y") {
            if (!row.empty("from_m")) row.fail("a sigma_y row has no distance");
            put(row, sigmay, cls, "sigma_y");
        } else if (kind == "sigma_z") {
            const double from = row.number("from_m");
            if (from < 0) row.fail("from_m is negative");
            if (!(row.number("a") > 0)) row.fail("the sigma-z coefficient a is not above 0");
            put(row, records[from], cls, "sigma_z at " + row.text("from_m") + " m");
        } else {
            row.fail("kind \"" + kind + "\" is neither sigma_y nor sigma_z");
        }
    }
    if (table.rows().empty()) return; // no coefficients at hand: no table

    const std::string& path = table.path();
    for (int cls = 1; cls <= kClasses; ++cls)
        if (sigmay[static_cast<std::size_t>(cls)].line == 0)
            throw DataError(path + ": no sigma_y row for class " + std::string(1, static_cast<char>('A' + cls - 1)));
    if (records.empty()) throw DataError(path + ": no sigma_z rows");
    if (records.size() > kChosenRecords)
        throw DataError(path + ": " + std::to_string(records.size()) + " distances (from_m) where the program chooses "
                        "among " + std::to_string(kChosenRecords) + " records at most");

    std::string text;
    for (int cls = 1; cls <= kClasses; ++cls) {
        const Pair& p = sigmay[static_cast<std::size_t>(cls)];
        text += (cls > 1 ? ", " : "") + number(p.a) + ", " + number(p.b);
    }
    text += "\r\n";
    for (const auto& [from, pairs] : records) {
        text += number(1000 * from);
        for (int cls = 1; cls <= kClasses; ++cls) {
            const Pair& p = pairs[static_cast<std::size_t>(cls)];
            if (p.line == 0)
                throw DataError(path + ": the record from " + number(from) + " m has no sigma_z row for class " +
                                std::string(1, static_cast<char>('A' + cls - 1)));
            text += ", " + number(p.a) + ", " + number(p.b);
        }
        text += "\r\n";
    }
    ctx.writeData("Iscdata.set", text);
}

} // namespace tarven::datagen
