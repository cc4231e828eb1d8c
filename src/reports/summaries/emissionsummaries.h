// Where the emissions of all compounds happen: summary III (collection
// against treatment, then each compound's annual emission and outlet
// concentration at every emitting unit), summary IV (the shares sent to
// control, emitted, remaining and removed, and the acid-base balance of the
// first ten wastes) and the page of every emitting unit with every compound.
#pragma once

#include "core/columnline.h"
#include "core/numtext.h"
#include "core/project.h"
#include "reports/summaries/frame.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarven::reports {

// The View-menu item "emission summary III" (cmdemissum3). NoExit when the
// network has no exit (nothing is shown then).
Prepared treatmentsummary3(ReportContext& c);

// The View-menu item "Emission summary IV" (cmdsumm4).
Prepared treatmentsummary4(ReportContext& c);

// The View-menu item "All unit All compound fe,fbio" (cmdspecial3): one page
// per emitting unit, in the order the units first emitted. Every text of its
// tables is followed by a tab, so that the tab-separated export has one cell
// per column.
Prepared allunitemissions(ReportContext& c);

// What "fe air" divides where a report shows it beside other shares: the
// two lines that say so under the report's rows.
inline constexpr const char* feairlegend[] = {
    "fe air: the unit's emission over all the compound entering the unit (its water, the line air",
    "and vent-link gas that arrive, what forms in it)."};

// The list positions 1 to the list count whose compound has a database
// number above 0, in list order.
std::vector<int> numberedpositions(const Session& session, int count);

// A value that only rounding keeps from zero, at the report's resolution
// (half a unit of its last printed decimal), as zero.
double settled(double v, double resolution);

// The line under a compound's row of the shares that shows what a landfill,
// a waste pile or the soil of land treatment keeps: the share `kept` with
// `mask` at the row's exit column `column`; nothing when that share prints
// as 0.
void keptline(Report& r, long column, const FigureMask& mask, double kept);

// Whether waste `w` (1 to lastWaste) is one of the project's: a unit takes
// it, or it has a name, a flow or a concentration. The listings by waste
// show these and no blank column of the grid.
bool wasteexists(const Project& project, int w);

// A text cut to fit a column of `width` characters with a blank before the
// next column.
std::string fitcolumn(std::string_view text, std::size_t width);

} // namespace tarven::reports
