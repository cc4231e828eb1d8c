#include "session/wasteimports.h"

#include "core/compoundrec.h"
#include "core/fieldranges.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "core/wastegrid.h"
#include "platform/filechoice.h"
#include "session/compoundcommands.h"
#include "session/wasteediting.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tarven {

namespace {

using platform::GridControl;

constexpr int kSheetWastes = sheetWasteColumns;
constexpr char kFlowMask[] = "###.####";
constexpr char kWholeMask[] = "#######";
constexpr double kWholeAbove = 1000; // concentrations above this are written as whole numbers

// Characters first to first + width - 1 (from 1) of a line; short or empty
// where the line is shorter.
std::string columns(const std::string& line, std::size_t first, std::size_t width) {
    return first - 1 < line.size() ? line.substr(first - 1, width) : std::string();
}

// A compound name as the print import compares it: without trailing blanks,
// in lower case.
std::string namekey(std::string_view text) {
    std::string key(trimright(text));
    for (char& ch : key)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return key;
}

// The fields of one compound line.
struct PrintLine {
    std::string lead;     // 1-2
    std::string rate;     // 3-13
    std::string compound; // 14-46
    std::string number;   // 47-56
    std::string conc;     // 57-72
    std::string tail;     // 73-87

    explicit PrintLine(const std::string& line)
        : lead(columns(line, 1, 2)), rate(columns(line, 3, 11)), compound(columns(line, 14, 33)),
          number(columns(line, 47, 10)), conc(columns(line, 57, 16)), tail(columns(line, 73, 15)) {}
};

// The heading lines that open a print file.
constexpr std::size_t kHeadingLines = 3;

// Whether a line is a compound line: a compound name in columns 14-46 and a
// number in columns 57-72.
bool compoundline(const std::string& line) {
    const PrintLine f(line);
    return !trimends(f.compound).empty() && hasleadingnumber(f.conc);
}

// Why the lines are not those of a waste print file (" line <n> ..."), or
// empty when they are: three heading lines of text, then compound lines, all
// in fixed columns. A tab-separated sheet holds tabs; a heading line that is
// a compound line shows a file whose heading is not three lines; a file of
// its heading alone names no compound.
std::string notprintfile(const std::vector<std::string>& lines) {
    if (lines.size() < kHeadingLines)
        return " holds " + std::to_string(lines.size()) +
               " lines, fewer than the three heading lines of a waste print file";
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find('\t') != std::string::npos)
            return " line " + std::to_string(i + 1) +
                   " holds tab characters: a waste print file has fixed columns (is it a tab-separated sheet?)";
    for (std::size_t i = 0; i < kHeadingLines; ++i)
        if (compoundline(lines[i]))
            return " line " + std::to_string(i + 1) +
                   " is a compound line (a name in columns 14-46 and a concentration in columns 57-72) where a "
                   "waste print file has its heading";
    for (std::size_t i = kHeadingLines; i < lines.size(); ++i)
        if (compoundline(lines[i])) return {};
    return " holds no compound line (a name in columns 14-46 and a concentration in columns 57-72) after its three "
           "heading lines";
}

std::string stopped(const std::string& path, int line, const std::string& why) {
    return path + " line " + std::to_string(line) + ": " + why +
           ". The import stopped there; nothing of the file is imported: the grid and the compound list are as they "
           "were.";
}

// A number field of a line, read whole (numberfield): the reason for
// refusing it, naming `place`, the field and its text, when it holds no
// number; else empty, with the number (0 for an empty field) in `v`.
std::string numbercolumns(const std::string& text, const std::string& place, const std::string& field, double& v) {
    const std::optional<double> n = numberfield(text);
    v = n.value_or(0.0);
    if (n) return {};
    return place + ": field " + field + " text \"" + shownfieldtext(text) + "\" is not a number";
}

} // namespace

void showsheetwastes(Session& s) {
    rebuildwastegrid(s);
    constexpr auto number = [](float v) { return numtext(v); };
    constexpr auto bare = [](float v) {
        std::string t = numtext(v);
        if (!t.empty() && t.front() == ' ') t.erase(0, 1);
        return t;
    };
    for (int c = 1; c <= kSheetWastes; ++c)
        writewastecolumn(s.project.wastes[static_cast<std::size_t>(c)], s.mainview().grid(), c,
                         WasteColumnTexts{number, number, bare});
    cmdeditwaste(s);
}

PrintImport importwasteprint(Session& s, const std::string& path) {
    PrintImport result;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        result.ok = false;
        result.message = path + ": the file cannot be opened (" + std::strerror(errno) + ").";
        return result;
    }

    // The whole file is read, its lines split as the sheets split theirs (LF,
    // CR LF or a CR alone), and every line checked before anything of the
    // project changes: a file is taken whole or changes nothing.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        result.ok = false;
        result.message = path + ": the file could not be read (" + std::strerror(errno) + "): nothing was imported.";
        return result;
    }
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::string line; nextline(text, at, line);) lines.push_back(std::move(line));
    if (const std::string why = notprintfile(lines); !why.empty()) {
        result.ok = false;
        result.message = path + why + ": it is not a waste print file, nothing was imported.";
        return result;
    }
    result.lines = kHeadingLines;
    const std::string& line3 = lines[kHeadingLines - 1];

    // What the file gives, gathered apart from the project: the compound
    // list's entries and records, and the grid's cells.
    struct Cell {
        int row, column;
        std::string text;
    };
    std::vector<Cell> cells;
    std::vector<std::string> entries;
    std::vector<compoundrec> records(static_cast<std::size_t>(wasteGridCompounds) + 1);
    const Project& p = s.project;
    auto put = [&](int row, int column, std::string cell) { cells.push_back(Cell{row, column, std::move(cell)}); };
    // `said`: "<place>: field <field> ..." of the value refused.
    auto refuse = [&](const std::string& said) {
        result.refused.push_back(path + " line " + std::to_string(result.lines) + ": " + said);
    };
    auto place = [](int column) { return "waste " + std::to_string(column); };
    auto check = [&](int column, const std::string& field, double value) {
        if (const std::string why = fieldvalueproblem(value, wastefieldrange(field)); !why.empty())
            refuse(refusedvaluetext(place(column), field, value, why));
    };
    auto fail = [&](const std::string& why) {
        result.ok = false;
        result.message = stopped(path, result.lines, why);
        return result;
    };

    const bool numbered = line3.size() > 1 && leadingnumber(std::string_view(line3).substr(0, 2)) == 3;
    // The last database record a numbered line may name.
    const long lastrecord = std::min(s.databases.compounds.recordCount(), kCopyMasterLimit);
    // The line that gave each compound of each waste: (waste, compound).
    std::map<std::pair<int, int>, int> given;

    // The entries of the list, as the import compares them.
    std::vector<std::string> keys;
    int column = 0;
    int highest = 0;
    bool started = false; // a waste has been started (named form)
    std::string lastrate, lasttail;
    NumberMask flowmask(kFlowMask), wholemask(kWholeMask);

    for (std::size_t n = kHeadingLines; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        ++result.lines;
        if (trimright(line).empty()) continue; // names no compound
        if (controlcharacter(line)) {
            refuse("text \"" + shownfieldtext(line) + "\" holds a control character");
            continue;
        }
        const PrintLine f(line);
        const std::string compound = "compound \"" + std::string(trimends(f.compound)) + "\"";
        // The database number is a whole number: 7.5 names no record.
        double number = 0;
        if (std::string why = numbercolumns(f.number, compound, "database number (columns 47-56)", number);
            !why.empty()) {
            refuse(why);
            continue;
        }
        if (number < 0 || number != std::floor(number)) {
            refuse(refusedvaluetext(compound, "database number (columns 47-56)", number,
                                    number < 0 ? "is negative" : "is not a whole number"));
            continue;
        }
        // In the numbered form a number names the database record the
        // compound is taken from: one past the last record names none, and
        // would be a compound of every property 0.
        if (numbered && number > lastrecord) {
            refuse(refusedvaluetext(compound, "database number (columns 47-56)", number,
                                    "is above " + std::to_string(lastrecord) +
                                        ", the last record of the compound database the import reads"));
            continue;
        }

        // The project compound the line names.
        int m = 0;
        const std::string key = namekey(f.compound);
        if (numbered) {
            // A compound of one's own (number 0) has no record to tell it
            // by: it is known by its name, as in the named form, so that two
            // of them stay two.
            for (std::size_t k = 0; k < keys.size() && m == 0; ++k)
                if (records[k + 1].number == number && (number >= 1 || keys[k] == key)) m = static_cast<int>(k) + 1;
        } else {
            for (std::size_t k = 0; k < keys.size() && m == 0; ++k)
                if (keys[k] == key) m = static_cast<int>(k) + 1;
            // A compound not identified in the database (number 0) is known by its name only.
            for (std::size_t k = 0; k < keys.size() && m == 0 && number >= 1; ++k)
                if (records[k + 1].number == number) m = static_cast<int>(k) + 1;
        }
        if (m == 0 && static_cast<int>(keys.size()) >= wasteGridCompounds)
            return fail("a compound beyond the " + std::to_string(wasteGridCompounds) +
                        " that the waste grid holds (" + std::string(trimright(f.compound)) + ")");

        // The waste the line belongs to: in the numbered form a whole number
        // 1 to 100 (an empty field, 0, -0, .5 or a text name none).
        bool newwaste = false;
        if (numbered) {
            const std::optional<double> w = numberfield(f.lead);
            if (!w)
                return fail("field waste number (columns 1-2) text \"" + shownfieldtext(f.lead) + "\" is not a number");
            if (trimends(f.lead).empty()) return fail("field waste number (columns 1-2) is empty");
            if (!(*w >= 1 && *w <= lastWaste) || *w != std::floor(*w))
                return fail("field waste number (columns 1-2) value " + refusednumber(*w) + " is not a waste 1 to " +
                            std::to_string(lastWaste));
            column = static_cast<int>(*w);
            if (column > highest) {
                highest = column;
                newwaste = true;
            }
        } else if (!started || f.rate != lastrate || f.tail != lasttail) {
            if (column >= lastWaste)
                return fail("a waste beyond the " + std::to_string(lastWaste) + " that the waste grid holds");
            ++column;
            started = newwaste = true;
        }

        if (m == 0) {
            entries.push_back(f.compound);
            keys.push_back(key);
            m = static_cast<int>(keys.size());
            put(wasteGridFieldRows + m, 0, f.compound);
            compoundrec& c = records[static_cast<std::size_t>(m)];
            c = p.compounds[0];
            c.name = fixedText(f.compound, compoundfield::nameWidth);
            c.number = 0;
            if (numbered && number >= 1 && number <= kCopyMasterLimit) {
                compoundrec buffer;
                s.databases.compounds.copymaster(records, m, number, buffer);
                // A record that holds no compound (a blank record, the
                // template of a new compound) would be calculated as one of
                // every property 0.
                if (!givesproperty(c))
                    refuse(refusedvaluetext(compound, "database number (columns 47-56)", number,
                                            "names a database record that holds no compound"));
            }
        }

        if (newwaste) {
            lastrate = f.rate;
            lasttail = f.tail;
            ++result.wastes;
            // The flow is figured from the rate (and, named, the time figure),
            // each read whole: a field holding no number is refused, not read
            // as a flow of 0 or as its leading number.
            // Each figure is judged as read before the flow is figured from
            // it: a rate of 1e-400 or 1e-320 is no flow of 0.
            double rate = 0, time = 0;
            const auto figure = [&](const std::string& text, const std::string& field, double& v) {
                std::string why = numbercolumns(text, place(column), field, v);
                if (why.empty())
                    if (const std::string bad = fieldvalueproblem(v); !bad.empty())
                        why = refusedvaluetext(place(column), field, v, bad);
                return why;
            };
            std::string why = figure(f.rate, "flow rate (columns 3-13)", rate);
            if (why.empty() && !numbered) why = figure(f.tail, "flow time (columns 73-87)", time);
            if (!why.empty()) refuse(why);
            const double flow = numbered ? rate / 60 : rate * 0.000126 / 24 * time / 365;
            if (why.empty()) check(column, "flow", flow);
            put(1, column, numbered ? f.tail : f.rate);
            put(7, column, flowmask.apply(flow));
            if (!numbered) put(5, column, f.lead + std::string(trimright(f.tail)));
        }

        const std::string field = "conc(" + std::to_string(m) + ")";
        double conc = 0;
        const std::string unread = numbercolumns(f.conc, place(column), field, conc);
        if (!unread.empty())
            refuse(unread);
        else if (trimends(f.conc).empty())
            refuse(place(column) + ": field " + field + " (columns 57-72) is empty");
        else
            check(column, field, conc);
        // A waste holds one concentration of a compound: a second would
        // overwrite the first.
        if (const auto [first, fresh] = given.try_emplace({column, m}, result.lines); !fresh)
            refuse(place(column) + ": field " + field + " " +
                   (unread.empty() ? "value " + refusednumber(conc) : "text \"" + shownfieldtext(f.conc) + "\"") +
                   " gives " + compound + " a second time in the waste (line " + std::to_string(first->second) +
                   " gave it first)");
        put(wasteGridFieldRows + m, column, conc > kWholeAbove ? wholemask.apply(conc) : f.conc);
    }
    if (!result.refused.empty()) {
        result.ok = false;
        result.message = path + ": " + std::to_string(result.refused.size()) +
                         (result.refused.size() == 1 ? " value is" : " values are") +
                         " refused; nothing of the file is imported: the grid and the compound list are as they were.";
        return result;
    }

    // Taken whole: the list and the grid start anew and take what was read.
    s.listfile = s.listloadfile = path;
    MainView& v = s.mainview();
    Project& project = s.project;
    ListControl& list = v.list3();
    s.window.listloaded = 1;
    list.clear();
    rebuildwastegrid(s);
    project.needupdate = 1;
    project.sumsvalid = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        list.append(entries[k]);
        project.compounds[k + 1] = records[k + 1];
    }
    GridControl& g = v.grid();
    for (const Cell& c : cells) g.setText(c.row, c.column, c.text);
    result.compounds = static_cast<int>(keys.size());
    return result;
}

void cmdwasteprint(Session& s) {
    platform::MessageBoxes& boxes = s.platform.messages;
    if (!boxes.confirm("You will replace the waste file with a new waste file from a standard print file.  "
                       "Be certain that the file structure is correct!\n Have you saved your work?",
                       "Waste Print Import"))
        return;
    platform::FileDialogRequest q;
    q.title = "Import from standard waste print file";
    q.defaultExtension = "prn";
    q.filter = "Print and text (*.prn,*.txt)|*.prn;*.txt|Print (*.prn)|*.prn|Text(*.txt)|*.txt";
    q.initialName = "*.prn";
    const auto answer = platform::choosefile(s.platform.files, q);
    if (!answer) return;
    if (!boxes.confirm("You may import the file " + *answer +
                           " if you continue.  The current waste compound set will be erased and updated with the "
                           "new compound set.",
                       "Import Print Waste File"))
        return;
    const PrintImport r = importwasteprint(s, *answer);
    if (!r.ok) {
        std::string text = r.message;
        for (const std::string& line : r.refused) text += "\n" + line;
        boxes.inform(text, "Waste Print Import", platform::Icon::Exclamation);
        return;
    }
    boxes.inform("You need to manually identify the compound names that you have imported with compound names in "
                 "the data base.  Use the utility at the base of the window.");
    openwindow(s, SubWindow::CompoundSelection);
}

} // namespace tarven
