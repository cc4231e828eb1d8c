#include "session/wasteimports.h"

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "core/wastegrid.h"
#include "platform/filechoice.h"
#include "session/compoundcommands.h"
#include "session/wasteediting.h"

#include <cerrno>
#include <cstring>
#include <fstream>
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

// Reads lines ended by LF, a CR before it dropped.
bool readline(std::ifstream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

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
           ". The import stopped there; what was read before it stays in the grid and the compound list.";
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

    // The whole file is read and its heading checked before anything of
    // the project is cleared: a file that is not a print file changes
    // nothing.
    std::vector<std::string> lines;
    for (std::string line; readline(in, line);) lines.push_back(std::move(line));
    if (in.bad()) {
        result.ok = false;
        result.message = path + ": the file could not be read (" + std::strerror(errno) + "): nothing was imported.";
        return result;
    }
    if (const std::string why = notprintfile(lines); !why.empty()) {
        result.ok = false;
        result.message = path + why + ": it is not a waste print file, nothing was imported.";
        return result;
    }
    result.lines = kHeadingLines;
    const std::string& line3 = lines[kHeadingLines - 1];

    s.listfile = s.listloadfile = path;
    MainView& v = s.mainview();
    Project& p = s.project;
    ListControl& list = v.list3();
    s.window.listloaded = 1;
    list.clear();
    rebuildwastegrid(s);
    p.needupdate = 1;
    p.sumsvalid = 0;
    GridControl& g = v.grid();
    // The texts of each waste column wait until the file is read: a waste
    // with a value out of its range (as a load checks it) is left out whole.
    struct Cell {
        int row;
        std::string text;
    };
    std::vector<std::vector<Cell>> pending(static_cast<std::size_t>(lastWaste) + 1);
    std::vector<bool> refused(pending.size(), false);
    auto put = [&](int row, int column, std::string text) {
        pending[static_cast<std::size_t>(column)].push_back(Cell{row, std::move(text)});
    };
    auto flush = [&] {
        for (std::size_t c = 1; c < pending.size(); ++c)
            if (!refused[c])
                for (const Cell& cell : pending[c]) g.setText(cell.row, static_cast<int>(c), cell.text);
    };
    // `said`: "<place>: field <field> ..." of the value refused.
    auto refuse = [&](int column, const std::string& said) {
        if (refused[static_cast<std::size_t>(column)]) return;
        refused[static_cast<std::size_t>(column)] = true;
        result.refused.push_back(path + " line " + std::to_string(result.lines) + ": " + said +
                                 "; nothing of the waste is taken");
    };
    auto place = [](int column) { return "waste " + std::to_string(column); };
    auto check = [&](int column, const std::string& field, double value) {
        if (const std::string why = fieldvalueproblem(value, wastefieldrange(field)); !why.empty())
            refuse(column, refusedvaluetext(place(column), field, value, why));
    };
    auto fail = [&](const std::string& why) {
        flush();
        result.ok = false;
        result.message = stopped(path, result.lines, why);
        return result;
    };

    const bool numbered = line3.size() > 1 && leadingnumber(std::string_view(line3).substr(0, 2)) == 3;

    // The entries of the list, as the import compares them.
    std::vector<std::string> keys;
    int column = 0;
    int highest = 0;
    bool started = false; // a waste has been started (named form)
    std::string lastrate, lasttail;
    NumberMask flowmask(kFlowMask), wholemask(kWholeMask);

    for (std::size_t at = kHeadingLines; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        ++result.lines;
        if (trimright(line).empty()) continue; // names no compound
        const PrintLine f(line);
        const double number = leadingnumber(f.number);

        // The project compound the line names.
        int m = 0;
        if (numbered) {
            for (std::size_t k = 0; k < keys.size() && m == 0; ++k)
                if (p.compounds[k + 1].number == number) m = static_cast<int>(k) + 1;
        } else {
            const std::string key = namekey(f.compound);
            for (std::size_t k = 0; k < keys.size() && m == 0; ++k)
                if (keys[k] == key) m = static_cast<int>(k) + 1;
            // A compound not identified in the database (number 0) is known by its name only.
            for (std::size_t k = 0; k < keys.size() && m == 0 && number >= 1; ++k)
                if (p.compounds[k + 1].number == number) m = static_cast<int>(k) + 1;
        }
        if (m == 0 && static_cast<int>(keys.size()) >= wasteGridCompounds)
            return fail("a compound beyond the " + std::to_string(wasteGridCompounds) +
                        " that the waste grid holds (" + std::string(trimright(f.compound)) + ")");

        // The waste the line belongs to.
        bool newwaste = false;
        if (numbered) {
            const double w = roundhalfeven(leadingnumber(f.lead));
            if (!(w >= 1 && w <= lastWaste))
                return fail("the waste number \"" + f.lead + "\" is not one of 1 to " + std::to_string(lastWaste));
            column = static_cast<int>(w);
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
            list.append(f.compound);
            keys.push_back(namekey(f.compound));
            m = static_cast<int>(keys.size());
            g.setText(wasteGridFieldRows + m, 0, f.compound);
            compoundrec& c = p.compounds[static_cast<std::size_t>(m)];
            c = p.compounds[0];
            c.name = fixedText(f.compound, compoundfield::nameWidth);
            c.number = 0;
            if (numbered) {
                compoundrec buffer;
                s.databases.compounds.copymaster(p.compounds, m, number, buffer);
            }
        }

        if (newwaste) {
            lastrate = f.rate;
            lasttail = f.tail;
            ++result.wastes;
            // The flow is figured from the rate (and, named, the time figure):
            // a field holding no number is refused, not read as a flow of 0.
            if (holdsnonumber(f.rate))
                refuse(column, place(column) + ": field flow rate (columns 3-13) text \"" +
                                   std::string(trimends(f.rate)) + "\" is not a number");
            if (!numbered && holdsnonumber(f.tail))
                refuse(column, place(column) + ": field flow time (columns 73-87) text \"" +
                                   std::string(trimends(f.tail)) + "\" is not a number");
            const double flow = numbered ? leadingnumber(f.rate) / 60
                                         : leadingnumber(f.rate) * 0.000126 / 24 * leadingnumber(f.tail) / 365;
            check(column, "flow", flow);
            put(1, column, numbered ? f.tail : f.rate);
            put(7, column, flowmask.apply(flow));
            if (!numbered) put(5, column, f.lead + std::string(trimright(f.tail)));
        }

        const std::string field = "conc(" + std::to_string(m) + ")";
        if (!hasleadingnumber(f.conc))
            refuse(column, place(column) + ": field " + field + " text \"" + std::string(trimends(f.conc)) +
                               "\" is not a number");
        const double conc = leadingnumber(f.conc);
        check(column, field, conc);
        put(wasteGridFieldRows + m, column, conc > kWholeAbove ? wholemask.apply(conc) : f.conc);
    }
    flush();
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
    if (!r.ok || !r.refused.empty()) {
        std::string text = r.message;
        for (const std::string& line : r.refused) text += (text.empty() ? "" : "\n") + line;
        boxes.inform(text, "Waste Print Import", platform::Icon::Exclamation);
        if (!r.ok) return;
    }
    boxes.inform("You need to manually identify the compound names that you have imported with compound names in "
                 "the data base.  Use the utility at the base of the window.");
    openwindow(s, SubWindow::CompoundSelection);
}

} // namespace tarven
