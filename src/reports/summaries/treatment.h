// The treatment summaries over all project compounds: summary I (emission
// rate, fractions emitted, removed, leaving and adsorbed, and the balance
// error) and summary II (emission rate in g/s and lb/day, fraction emitted,
// loading concentration, annual totals and the total water flow). Summary II
// is also the report of the unattended "auto" modes.
#pragma once

#include "core/project.h"
#include "reports/summaries/frame.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarven::reports {

// g/s to Mg/yr over a 365-day year, and over a 365.25-day year.
inline constexpr double megagramsPerYear = 31.536;
inline constexpr double megagramsPerYear365 = 31.5576;

// The View-menu item "overall summary" (cmdoverall). Leaves the compound
// that was selected before it current again, and the carbon emitted by the
// compounds other than ammonia in the session's compoundsums.overallcarbonsum.
// NoExit when the network has no exit (nothing is shown then).
Prepared treatmentsummary1(ReportContext& c);

// The View-menu item "emission summary II" (cmdemissumII). In the "auto["
// name "]" mode it ends after the water-flow line; in the other batch modes
// after its "#" line, without the report window. Afterwards lines 1 to
// reportcount hold the report and, unless it was stopped, the sums are
// current.
Prepared treatmentsummary2(ReportContext& c);

// The first heading lines of the treatment summaries: the counted opening
// without a page-table value, the title followed by the date, three blanks
// and the time, the project title and the project label.
void summaryheadings(ReportContext& c, const std::string& title);

// The corrected-days lines of the day-weighted emission ce and, with
// `withloading`, loading cl (g/s) when the days flag is 1; the part-time
// note when it is 2.
void correcteddayslines(Report& r, std::int16_t daysflag, std::string_view emission, double ce,
                        std::string_view loading, double cl, bool withloading);

// The total water flow of the wastes (L/s): every inlet of units 1 to
// unitcount adds its waste's flow unless the waste's tag begins "DIVERT" or
// marks a gas stream; a waste feeding several units counts at each.
double totalwaterflow(const Project& project);

} // namespace tarven::reports
