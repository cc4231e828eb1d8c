// The batch summary file of the unattended "auto" modes: one tab-separated
// line per project compound with its annual loads in pounds per year.
#pragma once

#include "reports/summaries/frame.h"

#include <string>

namespace tarven::reports {

// Pounds per year for one gram per second: a 365.25-day year and 453.592 g
// per lb.
inline constexpr double poundsPerYearPerGram = 31557600.0 / 453.592;

// The file's path: the work folder, the command-line text with every "/"
// replaced by "_", and ".out" ("auto" gives auto.out).
std::string autosummarypath(const Session& session);

// The file's text: for each list position whose compound has a database
// number above 0, its name, database number and the loads entering (in
// wastes and formed in livestock units), emitted, removed, remaining, sent to
// control devices and leaving at the exits (lb/yr), separated by single tabs
// and ended by CR LF.
std::string autosummarytext(ReportContext& c);

// Runs the all-compound preparation (at once after summary II) and writes
// the file beside the old one, renamed into place when whole. A failure (no
// exit, a file that cannot be written) becomes a line of the batch error
// file, the old file is kept, and the result is false.
bool autosummary(ReportContext& c);

// A line of the batch error file: through the session's batch log when a
// batch mode set one, else appended to auto.err in the work folder.
void batcherror(Session& session, const std::string& text);

} // namespace tarven::reports
