// The three tab-separated sheets a spreadsheet saves for a project: the units
// sheet (units, links, wastes, parameters, positions, the sheets' map
// settings and the general settings), the compounds sheet (the project
// compound list) and the wastes sheet (wastes 1 to 30 by column). The imports
// merge into the project in memory; nothing is saved.
//
// A sheet may start with heading lines (at most 3 units, 2 compounds, 1
// wastes) and the wastes sheet may have a label column. Both are told by the
// sheet's content, so that a sheet is read whole whichever layout its caller
// expects: a heading line of the units and compounds sheets is a line at the
// start whose first field holds no number (or a blank line); the wastes sheet
// has its heading line and label column when the first field of its second
// line is not a number. The layout flag (0: headings and label column, 1:
// neither) decides only what the content leaves open.
//
// A sheet is taken whole or not at all: a file that cannot be opened or read
// to its end, or any refused line (one that would write outside the project's
// records, a value that cannot be stored or lies outside the range of its
// field, a number no unit, waste or type can have, a second line of a unit,
// general settings no air can have, a compound of its own without one
// property), and a sheet that holds nothing (a wastes sheet of empty lines,
// like a sheet of no bytes), leave the project exactly as it was before the
// import. Every refused line is named with its file, line number and reason.
#pragma once

#include "core/mapposition.h"
#include "session/session.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarven::exchange {

struct SkippedLine {
    int line = 0;        // line number in the file, counting from 1 (headings included)
    std::string reason;
};

struct ImportResult {
    std::string path;
    bool ok = true;              // false: the file could not be opened or read, or (File menu) its
                                 // units make a network that cannot be calculated
    std::string error;           // why, when not ok
    int linesread = 0;           // lines read after the headings
    int headings = 0;            // heading lines passed over
    int records = 0;             // units, compounds or wastes read
    std::vector<SkippedLine> skipped; // the refused lines
    std::vector<int> unitlines;  // units sheet: the line that gave each unit (by its number), 0 for none

    // The sheet was read to its end and no line of it was refused: it is
    // taken. Otherwise nothing of it is.
    bool taken() const { return ok && skipped.empty(); }

    // One line per problem, each naming the file: the failure, then every
    // skipped line ("<path> line 7: ..."). Empty when all went well.
    std::vector<std::string> messages() const;
};

// What the sheet imports change: the project records, the working records
// of the defaults and of the compound for evaluation, the project compound
// list and the two captions. Taken before a sheet (or the sheets of one run)
// is read; `restore` puts everything back when a sheet is not taken.
class ImportCheckpoint {
public:
    explicit ImportCheckpoint(Session& s);
    void restore();

private:
    Session& s_;
    std::unique_ptr<Project> project_;
    std::vector<double> parmlist_;
    std::int16_t worktype_;
    unitrec workunit_;
    compoundrec curcompound_;
    std::int16_t compoundindex_, editslot_, mixindex_;
    std::vector<std::string> list_;
    int selected_;
    std::string projectcaption_, compoundcaption_;
};

// The drawing canvas's extent in twips, which a sheet's width and height in
// metres span.
struct CanvasExtent {
    double width = mapScreenWidth;
    double height = mapScreenHeight;
};

ImportResult importunitsheet(Session& s, const std::string& path, int flag, CanvasExtent canvas = {});
// A compounds sheet with compound lines also rebuilds the compound list and
// makes the project compound at the current index (the first, when the
// index names no compound of the list) the compound for evaluation,
// selected in the list and named on the main window.
ImportResult importcompoundsheet(Session& s, const std::string& path, int flag);
ImportResult importwastesheet(Session& s, const std::string& path, int flag);

// The end-point pass of the units import: for every unit 1 to unitcount the
// end point becomes its end unit's start point (the blank unit's for none),
// and a unit without an end unit, or an exit, ends 500 twips right of its start.
void placeendpoints(Project& project);

// The File menu's "Import units spreadsheet .txt file" and "import compounds
// spreadsheet .txt file": the file dialog (sheet files and all files), the
// project label "import: " + path, the import with flag 0 and one message box
// saying how many units or compounds were read, or, when the sheet is not
// taken, that nothing was imported, naming every refused line. A units
// sheet whose units leave the project's network in a state the calculation's
// design check refuses (and it did not refuse before) is not taken either,
// and the box gives the check's message. After the units import (also when
// cancelled) the links are rebuilt (sheet::reconnect) and `showsheet1` is
// called to show sheet 1; a sheet not taken leaves the links and the project
// label as they were.
ImportResult cmdimportspreadsheet(Session& s, const std::function<void()>& showsheet1, CanvasExtent canvas = {});
ImportResult cmdcompdimporttxt(Session& s);
// The File menu's "import waste spreadsheet .txt file": the file dialog, the
// project label, the import with flag 0 (a message box with the count of
// wastes read, or naming every refused line), then, when the sheet was taken,
// the waste grid shows wastes 1 to 30 for editing. A sheet not taken changes
// nothing.
ImportResult cmdwasteimporttxt(Session& s);

} // namespace tarven::exchange
