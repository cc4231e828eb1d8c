/*
 * Turns the text of the dispersion table into coefficient arrays in three stages: split into
 * numbers, check of the count, and distribution over the arrays. The whole text is parsed before a
 * coefficient is stored, because only the total count shows whether the last record is complete.
 * Failures are reported as messages and leave a default table, whose `loaded` is false; surplus
 * records alone give a message without rejecting the table.
 */
#include "estimation/dispersiontable.h"

#include "core/fixedrec.h"
#include "core/numtext.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string_view>

namespace tarven {

namespace {

// Runs of these characters count as one gap, so "1,,2" yields two numbers and no empty field
// between them.
bool separator(char ch) { return ch == ',' || ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

} // namespace

void readdispersiontable(const std::string& path, DispersionTable& table, std::vector<std::string>& problems) {
    // Clearing the table first means that each early return below leaves nothing of an earlier
    // read behind.
    table = DispersionTable{};
    Bytes bytes;
    std::string why;
    if (!readWholeFile(path, bytes, &why)) {
        problems.push_back("The dispersion table " + path +
                           " cannot be read: the plume spreads are 0, so no concentration is estimated downwind.");
        return;
    }
    // The view points into `bytes` and copies nothing, so `bytes` must stay unchanged while words
    // are taken from it.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<double> numbers;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (separator(text[pos])) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && !separator(text[end])) ++end;
        const std::string_view word = text.substr(pos, end - pos);
        const std::optional<double> v = wholenumber(word);
        if (!v) {
            problems.push_back("The dispersion table " + path + " holds \"" + std::string(word.substr(0, 20)) +
                               "\", which is not a number: the plume spreads are 0.");
            return;
        }
        numbers.push_back(*v);
        pos = end;
    }
    // Twelve numbers for the sigma-y pairs, then thirteen for each sigma-z record.
    constexpr std::size_t pairs = 2 * DispersionTable::kClasses;
    constexpr std::size_t record = 1 + pairs;
    if (numbers.size() < pairs) {
        problems.push_back("The dispersion table " + path +
                           " lacks the six sigma-y pairs: the plume spreads are 0.");
        return;
    }
    if (numbers.size() == pairs) {
        problems.push_back("The dispersion table " + path +
                           " holds the six sigma-y pairs but no sigma-z record: the plume spreads are 0.");
        return;
    }
    // With 40 numbers, 28 follow the pairs: two full records use 26 and 2 are left over, so the
    // message names record 3.
    if ((numbers.size() - pairs) % record != 0) {
        problems.push_back("The dispersion table " + path + " ends inside record " +
                           std::to_string((numbers.size() - pairs) / record + 1) + ": the plume spreads are 0.");
        return;
    }
    std::size_t k = 0;
    for (int cls = 1; cls <= DispersionTable::kClasses; ++cls) {
        table.c[static_cast<std::size_t>(cls)] = numbers[k++];
        table.d[static_cast<std::size_t>(cls)] = numbers[k++];
    }
    const std::size_t found = (numbers.size() - pairs) / record;
    if (found > static_cast<std::size_t>(DispersionTable::kRecords))
        problems.push_back("The dispersion table " + path + " has " + std::to_string(found) +
                           " records: those after the " + std::to_string(DispersionTable::kRecords) +
                           "st are left out.");
    // The count checks above guarantee whole records, so testing k once per record is enough to
    // keep the thirteen reads inside `numbers`.
    for (int n = 1; n <= DispersionTable::kRecords && k < numbers.size(); ++n) {
        const auto r = static_cast<std::size_t>(n);
        table.X[r] = numbers[k++];
        for (int cls = 1; cls <= DispersionTable::kClasses; ++cls) {
            table.a[static_cast<std::size_t>(cls)][r] = numbers[k++];
            table.b[static_cast<std::size_t>(cls)][r] = numbers[k++];
        }
        table.records = n;
    }
    // Each record serves the distances from its own on, up to the record
    // before it: the distances fall from record to record.
    for (int n = 2; n <= table.records; ++n) {
        const double before = table.X[static_cast<std::size_t>(n - 1)], at = table.X[static_cast<std::size_t>(n)];
        if (at < before) continue;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g is not below %g", at, before);
        problems.push_back("The dispersion table " + path + " does not cover the downwind distances: the distance of "
                           "record " + std::to_string(n) + " (" + buf + " of record " + std::to_string(n - 1) +
                           ") does not come nearer: the plume spreads are 0.");
        // The coefficients are already stored at this point, so the table has to be reset as a
        // whole. Equal distances are rejected as well, since the test above is strict.
        table = DispersionTable{};
        return;
    }
    // Set last, so that `loaded` is true only for a table that passed all the checks.
    table.loaded = true;
}

} // namespace tarven
