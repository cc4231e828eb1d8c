// What the listings of units, wastes and air flows share: the unit records
// they walk, their two title lines and their closing.
#pragma once

#include "core/fixedrec.h"
#include "reports/summaries/frame.h"
#include "session/session.h"

#include <array>
#include <cstddef>
#include <string>

namespace tarven::reports::listing {

inline const unitrec& unitat(const Session& s, int i) { return s.project.units[static_cast<std::size_t>(i)]; }

// The last unit number a listing walks.
inline int lastunit(const Session& s) { return s.project.unitcount < maxUnits ? s.project.unitcount : maxUnits; }

// The project title (40 characters), two blanks and the date.
inline std::string titledate(const Session& s) {
    return fixedText(s.project.sysdesc.maintitle.str(), 40) + "  " + reportdate(s.platform);
}

// Preset opening with the listing's title and the title-and-date line.
inline void listingtitle(ReportContext& c, std::string title) {
    const std::array<std::string, 2> headings{std::move(title), titledate(c.session)};
    presetopening(c.report(), headings);
}

// The frame's closing without a calculation to hide or a sheet to show.
inline void closelisting(ReportContext& c) { closereport(c, Closing{.calculated = false, .sheet1 = false}); }

} // namespace tarven::reports::listing
