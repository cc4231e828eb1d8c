// The parameter sweep of the command line "L$" project "|" list file: the
// project is loaded, and every data line of the tab-separated list file is
// one case that sets chosen unit parameters and general settings, calculates
// one project compound and writes the chosen results as a line of the result
// file (the list file's name without its last four characters, then
// " out.txt"). A case's changes stay for the cases after it.
//
// List file: line 1 column titles (fields 2 to 20 head the result file);
// line 2 field 2 the project compound, and the first field holding 999 marks
// where the output columns begin (c0; fields 2 to c0 - 1 are inputs); line 3
// a unit number per column (555: the general settings); line 4 an input or
// output code per column; data lines from line 5, the one with 999 in field 1
// the last case. Each number field is read whole: "12abc" or "1e" is no
// number (an empty field is 0).
//
// No message waits for a click: every problem is a line of the batch error
// file (auto.err in the work folder) and of standard error, and makes the
// exit status 1. The project and the whole list are checked before the
// result file is touched: a project that does not load, a compound or output
// unit number outside the project, a list that ends before its 999 case or
// holds more than `maxSweepCases` cases starts no case and leaves the result
// file as it was. A data line that cannot be a case is refused with a line
// naming the list file, its line number and text, and gets no row: a blank
// line, an input field that holds no number as a whole, or a value its
// field cannot hold (no finite number, beyond or too small for single
// precision, a negative relative humidity or wind speed, a unit value the
// unit's checks refuse).
// So is a case whose calculation stopped on a result no calculation may
// report. An input field left empty reads 0.
#pragma once

#include "platform/batchmessages.h"
#include "session/session.h"

#include <string>
#include <string_view>

namespace tarven {

// Each case is a whole calculation; ten thousand of them already run for
// hours, and a longer list is taken for a damaged one.
inline constexpr int maxSweepCases = 10000;

// The project and list file named by an "L$" command line: taken with twelve
// blanks appended, the project is the text from its third character up to
// the first "|" without trailing blanks, the list file the text after it
// without leading and trailing blanks; both empty without a "|".
struct SweepCommand {
    std::string project;
    std::string list;
};
SweepCommand parsesweep(std::string_view commandline);

// The result file of a list file: its name without its last four
// characters, then " out.txt" ("run1.txt" gives "run1 out.txt"); the cut
// never reaches into the folder ("/w/ab" gives "/w/ out.txt").
std::string sweepresultname(const std::string& list);

// The sweep of s.commandline. The session's message boxes must be `errors`
// (its calculation messages are made lines of it here); the error file is
// created in the work folder. Returns the exit status: 0 when the sweep ran
// to its end without a problem line, else 1.
int runsweep(Session& s, platform::BatchMessageBoxes& errors);

} // namespace tarven
