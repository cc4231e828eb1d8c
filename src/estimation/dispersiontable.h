// The dispersion table Iscdata.set of the data folder: the coefficients of the
// plume spreads sigma-y and sigma-z by stability class (1 the most unstable,
// 4 neutral, 6 the most stable) and downwind distance. Start-up reads it once
// into the open databases; the dispersion procedures read it from there.
//
// The file is free-format text (numbers apart by commas, blanks or line
// ends; line breaks carry no meaning):
//   six pairs c, d, one for each class 1 to 6: the sigma-y angle
//     c - d ln(x / 1000) degrees at x m;
//   then, until the end of the file, records of thirteen numbers: a distance
//     X (the record serves downwind distances x m from X / 1000 on, the
//     farthest record first) and six pairs a, b, one for each class 1 to 6:
//     sigma-z = a (x / 1000)^b m, or 5000 m where a is exactly 5000.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tarven {

struct DispersionTable {
    static constexpr const char* kFileName = "Iscdata.set";
    static constexpr int kClasses = 6;
    static constexpr int kRecords = 21;

    // False while no table was read (no file, or a file that is not a table):
    // every spread is then 0.
    bool loaded = false;
    // Indexed by class 1 to 6 (0 holds nothing).
    std::array<double, kClasses + 1> c{}, d{};
    // Records 1 to `records` (0 holds nothing).
    int records = 0;
    std::array<double, kRecords + 1> X{};
    std::array<std::array<double, kRecords + 1>, kClasses + 1> a{}, b{};
};

// Reads the table from the file at `path` into `table`. Each problem is one
// message naming the file in `problems`: a file that cannot be read, a word
// that is not a number (or not finite), fewer than the six sigma-y pairs, the
// pairs without any sigma-z record, a record cut short, or records whose
// distances do not fall from each record to the next (so that some distances
// have no record) leave the table not loaded; records after the 21st are
// left out.
void readdispersiontable(const std::string& path, DispersionTable& table, std::vector<std::string>& problems);

} // namespace tarven
