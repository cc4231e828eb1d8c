// Filling the waste grid from files: the grid side of the waste sheet import
// (the sheet itself is read by the data exchange), and the standard waste
// print file, which lists waste by waste the compounds and their
// concentrations and builds the project compound list as it goes.
//
// Standard waste print file: three heading lines, then one line per compound
// in one waste, in fixed columns (counting from 1):
//   1-2 waste number (numbered form) or the start of the second name (named form)
//   3-13 flow per minute (numbered) or the waste's name and a rate (named)
//   14-46 compound name, 47-56 database number, 57-72 concentration (ppm)
//   73-87 the waste's name (numbered) or a time figure (named)
// The numbered form is chosen when line 3 is longer than one character and
// its first two characters read as the number 3. In it a compound is known
// by its database number, and one of one's own (number 0) by its name; in
// the named form by its name, failing that by a database number above 0.
#pragma once

#include "session/session.h"

#include <string>
#include <vector>

namespace tarven {

// After the waste sheet import: the grid rebuilt with wastes 1 to 30 in their
// columns (numbers as number texts, zeros included; drop and radius without
// the leading blank), then waste editing.
void showsheetwastes(Session& s);

struct PrintImport {
    bool ok = true;
    // Why the file was not imported, naming it (and the line where the
    // import stopped): empty when ok.
    std::string message;
    int lines = 0;     // lines read, the headings included
    int wastes = 0;    // waste columns written
    int compounds = 0; // entries of the compound list
    // The values refused, each naming file, line, waste or compound, field and
    // value: a number field that holds no number (read whole: "12abc" is none),
    // a flow or concentration that a load would refuse (wasterecproblem), a
    // database number that is not whole, names a record that holds no
    // compound or (numbered form) lies past the last record the import reads
    // (the database's last, at most 2200), a compound given a second time in
    // one waste.
    std::vector<std::string> refused;
};

// Reads a standard waste print file into the grid (names, second names,
// flows and concentrations) and the project compound list. Its lines end as
// a sheet's do (LF, CR LF or a CR alone). The file is taken whole or changes
// nothing: a file that cannot be opened or is not a print file (fewer than
// three lines, a tab anywhere (a tab-separated sheet), a compound line among
// the three heading lines, or no compound line after them), a waste number
// that is no whole number 1 to 100 (empty, 0, -0, .5, a text), a 101st waste
// or compound, or any refused value (see `refused`) leave the grid, the
// compound list, the project's compounds and the list file names as they
// were.
PrintImport importwasteprint(Session& s, const std::string& path);

// "Import standard waste print file": two questions, the file dialog, the
// import, its closing message and the compound selection window.
void cmdwasteprint(Session& s);

} // namespace tarven
