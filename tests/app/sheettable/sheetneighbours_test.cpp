// Every field of every line of the three sheets of seven plants (the examples
// process, municipal and farm; the refinery, pharmaceutical and town plants
// and the municipal works with odour control of the facility fixtures), given
// in turn each of the neighbours of a refusal: 0, -0, -1, a fraction, a huge
// number, a number below what a double holds, a text that begins with a
// number, a number cut short, an empty field and a text that is no number.
// Each sheet so changed is run through the "auto[" name "]" mode in process,
// and each run ends in one of these ways only:
//   - refused whole: exit 1, auto.err names the line and the field (a wastes
//     sheet's field by its waste; "the first field" is field 1), or the
//     network check names the units the change left without a way for their
//     water, and nothing was written: no batch summary file, no saved set. A
//     change of a unit's number or type (fields 1 and 2 of a units sheet), or
//     of the settings line's mark, may be refused where it breaks another
//     field: at a line and field of the same sheet;
//   - figures whose every balance closes: exit 0, auto.err empty, the set
//     saved, and every compound's line of the batch summary file closes by
//     the test's own sums (what enters is what is emitted, removed, kept,
//     sent to control and leaves at the exits);
//   - the same figures with exit 1 and the messages of a model that could
//     not work a unit out (it passes its load on, and says so);
//   - compounds stopped where they are calculated, with exit 1, by a network
//     that has no solution, said so: a field's value within its range (a
//     pipe radius the table bounds) left the air at a unit no way out (a
//     pipe too narrow for its water runs full, a line closed to the air),
//     the air flows do not settle, auto.err names the unit where each
//     stopped and why, and every other line closes.
// A stop after the calculation for any other reason (a result that is no
// number, a balance that does not close, air flows that do not settle in a
// network that has a solution) is a value the sheet should have refused
// where it entered: the run ends otherwise.
// A text ("12abc", "1e", "nan") in a field that holds a number is refused:
// a run that takes it ends otherwise, whatever its figures.
// A case is one line of a units sheet, or a whole compounds or wastes sheet,
// so that ctest spreads the table over its jobs. A failing case lists every
// run that ended otherwise, each with what it ended in. Under the sanitizers
// (TARVEN_THIN_TABLES set) a third of a case's runs are made: each field is
// given every third value of the list, starting one value further along
// from one field to the next, so that every field and every value still
// runs.
#include "support/batchfile.h"
#include "support/sheetruns.h"
#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

#include "app/batch/automodes.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "engine/facilitybalance.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "session/session.h"
#include "session/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>


namespace tarven::testing {
namespace {

struct NeighbourPlant {
    const char* name;   // the sheets' name, and that of the "auto[" command line
    const char* folder; // under tests/app/facilities/; nullptr: examples/<name>/
};
constexpr NeighbourPlant neighbourplants[] = {
    {"process", nullptr},      {"municipal", nullptr},          {"farm", nullptr},
    {"hand", "refinery-plant"}, {"pharmasheets", "pharma-plant"}, {"town", "town-plant"},
    {"plant", "municipal-odour"},
};
constexpr const char* neighbourexts[] = {".unt", ".cmp", ".was"};

// The values each field is given in turn.
constexpr const char* neighbourvalues[] = {"0", "-0", "-1", "1.5", "1e30", "1e-400", "12abc", "1e", "", "nan"};

std::string plantsheet(const NeighbourPlant& p, const std::string& ext) {
    if (!p.folder) return std::string(TARVEN_EXAMPLES_DIR) + p.name + "/" + p.name + ext;
    return std::string(TARVEN_FACILITY_FIXTURES) + p.folder + "/" + p.name + ext;
}

// A sheet as lines of fields, each line with its own line end as the file
// has it, so that a changed sheet differs from the file in one field only.
struct SheetText {
    std::vector<std::vector<std::string>> fields;
    std::vector<std::string> ends;

    explicit SheetText(const std::string& text) {
        for (std::size_t pos = 0; pos < text.size();) {
            std::size_t nl = text.find('\n', pos);
            std::string end = "\n";
            if (nl == std::string::npos) {
                nl = text.size();
                end.clear();
            }
            std::string line = text.substr(pos, nl - pos);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
                end = "\r" + end;
            }
            fields.push_back(tabfields(line));
            ends.push_back(end);
            pos = nl + 1;
        }
    }
    // The text with field f of line l (both from 0) replaced by `value`.
    std::string with(std::size_t l, std::size_t f, const std::string& value) const {
        std::string text;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            std::vector<std::string> line = fields[k];
            if (k == l) line[f] = value;
            text += tabline(line) + ends[k];
        }
        return text;
    }
};

// Whether field `field` of line `line` (both from 1) of a sheet holds a
// number: every field but a unit's name (field 11 of the units sheet's unit
// lines), a compound's name (field 2) and a waste's name, colour and code
// (rows 1, 5 and 8 of the wastes sheet).
bool numberfield(const std::string& ext, std::size_t line, std::size_t field) {
    if (ext == ".unt") return line == 1 || field != 11;
    if (ext == ".cmp") return field != 2;
    return line != 1 && line != 5 && line != 8;
}

// The values that are texts, which a number field never reads as a number.
bool notanumber(const std::string& value) { return value == "12abc" || value == "1e" || value == "nan"; }

// The refusal of the network check (engine/driver.h, networkproblem), and
// after it at most the unattended mode's word that nothing was taken.
bool designrefusal(const std::string& errors) {
    const std::vector<std::string> lines = crlflines(errors);
    if (lines.empty() || lines.size() > 2) return false;
    if (lines.size() == 2 && !lines[1].starts_with("Nothing of the sheets was taken")) return false;
    const std::string& l = lines[0];
    return l.ends_with("Please reconnect the units named.") ||
           l == "There is no exit from the system! Where will the water go? Please delete a line and add an exit path.";
}

// Whether auto.err names field `field` (from 1) at the place `where`
// ("line 4:"): "field 4 ", or "the first field" for field 1.
bool namesfield(const std::string& errors, const std::string& where, std::size_t field) {
    for (std::size_t at = errors.find(where); at != std::string::npos; at = errors.find(where, at + 1)) {
        const std::size_t end = errors.find('\n', at);
        const std::string line = errors.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.find("field " + std::to_string(field) + " ") != std::string::npos) return true;
        if (field == 1 && line.find("the first field") != std::string::npos) return true;
    }
    return false;
}

// The field of a unit record that field `field` (from 1) of a unit line of
// the units sheet holds (fields 12 to 29 hold rows 2 to 19 of the unit's
// property sheet), or empty: the unit's number, type, links, wastes, name
// and place, a settings line (type 1 marked -999 in field 3), or a line of
// no unit type.
std::string unitlinefield(const std::vector<std::string>& fields, std::size_t field) {
    if (fields.size() < 3 || field < 12 || (fields[1] == "1" && fields[2] == "-999")) return {};
    const std::optional<double> type = tarven::numberfield(fields[1]);
    if (!type || *type < 1 || *type > 63 || *type != std::floor(*type)) return {};
    const std::span<const std::string_view> rows = unitsheetfields(static_cast<int>(*type));
    const std::size_t row = field - 10; // from 1; row 1 is the name (field 11)
    return row <= rows.size() ? std::string(rows[row - 1]) : std::string();
}

// Whether the value a changed field holds lies within the range the one
// table gives it: a unit's value field by its type's range, which must be
// one (a value no range bounds is no value a model was meant to take); any
// other field of a sheet has its own checks where the sheet is read.
bool withinrange(const std::string& ext, const std::vector<std::string>& linefields, std::size_t field) {
    if (ext != ".unt") return true;
    const std::string name = unitlinefield(linefields, field);
    if (name.empty()) return true;
    const std::optional<double> v = tarven::numberfield(linefields[field - 1]);
    const FieldRange range = unitfieldrange(static_cast<int>(*tarven::numberfield(linefields[1])), name);
    return v && range != FieldRange::Any && fieldvalueproblem(*v, range).empty();
}

// The stop of a network that has no solution, named: air at a unit that has
// no way out (or in), and why (a line that runs full, a pipe too narrow for
// its water; a line closed to the air and no opening), which leaves the air
// flows no way to settle.
bool nosolutionstop(const std::string& errors) {
    return errors.find("did not converge") != std::string::npos &&
           (errors.find(" has no way out: ") != std::string::npos || errors.find(" has no way in: ") != std::string::npos);
}

// What is wrong with the run of the sheet whose line `line` and field
// `field` (both from 1) were changed, as "[kind] what": empty when it ended
// in one of the ways of the table. `textread`: the field is a number field
// and was given a text, which no run may take; `identity`: the field is a
// unit's number or type, or a field of a settings line (type 1), which other
// fields of the sheet are read by; `inrange`: the changed field's value lies
// within its range (withinrange).
std::string runfault(const SheetRun& r, const std::string& ext, std::size_t line, std::size_t field,
                     bool textread = false, bool identity = false, bool inrange = true) {
    const std::string err = " auto.err: " + oneline(r.errors);
    if (r.status == 1 && r.summary) {
        bool stopped = false;
        for (const BatchLine& b : batchfile(r.text).lines) stopped = stopped || b.stopped;
        if (textread) return "[exit 1 with figures on a text in a number field]" + err;
        if (const std::string open = openlines(r.text); !open.empty())
            return "[exit 1, figures that do not close]" + open + err;
        if (r.errors.empty()) return "[exit 1 with figures and nothing in auto.err]";
        if (stopped && r.errors.find(" at unit ") == std::string::npos)
            return "[a compound stopped, naming no unit]" + err;
        if (stopped && !nosolutionstop(r.errors))
            return "[stopped after the calculation on a value the sheet took]" + err;
        if (stopped && !inrange) return "[stopped on a value out of its range, or of a field with none]" + err;
        return {};
    }
    if (r.status == 1) {
        if (r.saved) return "[refused, yet the set was saved]" + err;
        const std::string where = "line " + std::to_string(line) + ":";
        // The network check refuses a network that the changed field broke
        // (no exit, a unit whose water goes nowhere) in the network's
        // terms, naming the units: before anything is written or saved.
        if (designrefusal(r.errors)) return {};
        if (ext == ".was") {
            if (r.errors.find(where) != std::string::npos &&
                r.errors.find("waste " + std::to_string(field) + ":") != std::string::npos)
                return {};
        } else if (namesfield(r.errors, where, field)) {
            return {};
        }
        // A unit's number or type, or a settings line's mark, changed:
        // refused where it breaks a field of the sheet.
        if (identity && r.errors.find(ext + " line ") != std::string::npos && r.errors.find("field ") != std::string::npos)
            return {};
        return "[refused, but not naming " + where + " field " + std::to_string(field) + "]" + err;
    }
    if (r.status != 0) return "[exit " + std::to_string(r.status) + "]" + err;
    if (textread) return "[exit 0 on a text in a number field]";
    if (!r.errors.empty()) return "[exit 0 with lines in auto.err]" + err;
    if (!r.summary || !r.saved) return "[exit 0, yet no batch summary file or no saved set]";
    for (const BatchLine& b : batchfile(r.text).lines)
        if (b.stopped) return "[exit 0 with a compound stopped]";
    const std::string open = openlines(r.text);
    return open.empty() ? std::string() : "[exit 0, figures that do not close]" + open;
}

struct NeighbourCase {
    std::size_t plant;
    std::string ext;
    std::size_t line; // from 1; 0: every line of the sheet
};

void PrintTo(const NeighbourCase& c, std::ostream* os) {
    *os << neighbourplants[c.plant].name << c.ext;
    if (c.line > 0) *os << " line " << c.line;
}

std::vector<NeighbourCase> neighbourcases() {
    std::vector<NeighbourCase> out;
    for (std::size_t p = 0; p < std::size(neighbourplants); ++p)
        for (const char* ext : neighbourexts) {
            if (std::string(ext) != ".unt") {
                out.push_back({p, ext, 0});
                continue;
            }
            const SheetText sheet(readFile(plantsheet(neighbourplants[p], ext)));
            for (std::size_t l = 1; l <= sheet.fields.size(); ++l) out.push_back({p, ext, l});
        }
    return out;
}

std::string casename(const ::testing::TestParamInfo<NeighbourCase>& info) {
    const NeighbourCase& c = info.param;
    std::string name = std::string(neighbourplants[c.plant].name) + "_" + c.ext.substr(1);
    if (c.line > 0) name += "_line" + std::to_string(c.line);
    return name;
}

class SheetNeighbours : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(SheetNeighbours, AreRefusedWholeOrGiveFiguresThatClose) {
    const NeighbourCase& c = GetParam();
    const NeighbourPlant& plant = neighbourplants[c.plant];
    std::map<std::string, std::string> sheets;
    for (const char* ext : neighbourexts) sheets[ext] = readFile(plantsheet(plant, ext));
    const SheetText sheet(sheets[c.ext]);
    ASSERT_FALSE(sheet.fields.empty());

    TempDir d;
    const std::string work = d.folder("work");
    d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");

    // The sheets as they stand give figures that close.
    {
        const QuietStandardError quiet;
        const SheetRun shipped = runsheets(work, plant.name, sheets);
        ASSERT_EQ(runfault(shipped, c.ext, 0, 0), "") << "the shipped sheets";
    }

    std::vector<std::string> faults;
    std::size_t runs = 0, balancestops = 0;
    double largest = 0; // the largest closing error of the runs with figures
    const std::size_t first = c.line > 0 ? c.line - 1 : 0;
    const std::size_t last = c.line > 0 ? c.line : sheet.fields.size();
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
    {
        const QuietStandardError quiet;
        std::size_t field = 0; // the fields of the case before this one
        for (std::size_t l = first; l < last; ++l)
            for (std::size_t f = 0; f < sheet.fields[l].size(); ++f, ++field)
                for (std::size_t v = 0; v < std::size(neighbourvalues); ++v) {
                    const char* value = neighbourvalues[v];
                    if (thin && (field + v) % 3 != 0) continue;
                    // The shipped sheet ran above.
                    if (sheet.fields[l][f] == value) continue;
                    std::map<std::string, std::string> changed = sheets;
                    changed[c.ext] = sheet.with(l, f, value);
                    const SheetRun r = runsheets(work, plant.name, changed);
                    ++runs;
                    if (r.errors.find("its balance does not close") != std::string::npos) ++balancestops;
                    if (r.status == 0)
                        for (const BatchLine& b : batchfile(r.text).lines)
                            if (!b.stopped) largest = std::max(largest, closingerror(b));
                    const bool text = notanumber(value) && numberfield(c.ext, l + 1, f + 1);
                    const bool identity =
                        c.ext == ".unt" && (f <= 1 || (sheet.fields[l].size() > 1 && sheet.fields[l][1] == "1"));
                    std::vector<std::string> changedline = sheet.fields[l];
                    changedline[f] = value;
                    const bool inrange = withinrange(c.ext, changedline, f + 1);
                    if (std::string why = runfault(r, c.ext, l + 1, f + 1, text, identity, inrange); !why.empty())
                        faults.push_back("line " + std::to_string(l + 1) + " field " + std::to_string(f + 1) +
                                         " \"" + value + "\" (was \"" + sheet.fields[l][f] + "\"): " + why);
                }
    }
    RecordProperty("largest_closing_error", std::to_string(largest));
    std::printf("%zu runs; the largest closing error of those with figures %.3g; %zu stopped on a balance that "
                "does not close\n",
                runs, largest, balancestops);
    // The kinds of fault first, with their counts, then every run.
    std::map<std::string, int> kinds;
    std::string list;
    for (const std::string& f : faults) {
        const std::size_t open = f.find('['), close = f.find(']', open);
        ++kinds[f.substr(open, close - open + 1)];
        list += f + "\n";
    }
    std::string counts;
    for (const auto& [kind, n] : kinds) counts += "  " + std::to_string(n) + " " + kind + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << runs << " runs of " << plant.name << c.ext
                                << " ended otherwise:\n"
                                << counts << list;
}

INSTANTIATE_TEST_SUITE_P(EveryField, SheetNeighbours, ::testing::ValuesIn(neighbourcases()), casename);

} // namespace
} // namespace tarven::testing
