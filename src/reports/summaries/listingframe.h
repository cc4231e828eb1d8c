// What the listings of units, wastes and air flows share: the unit records
// they walk, their two title lines and their closing.
#pragma once

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "reports/summaries/frame.h"
#include "session/session.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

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

// The columns of a listing's table and the six texts of one of its rows.
using Columns = std::array<long, 6>;
using Row = std::array<std::string_view, 6>;

inline void tablerow(Report& r, const Columns& at, const Row& t) {
    r.printcols(at[0], t[0], at[1], t[1], at[2], t[2], at[3], t[3], at[4], t[4], at[5], t[5]);
}

// A row whose text in column `cell` (a unit type's name) may be longer than
// the room up to the next text: what does not fit goes on in that column on
// the lines below, broken at a blank where it has one, so that it never runs
// into the next text.
inline void wrappedrow(Report& r, const Columns& at, const Row& t, std::size_t cell) {
    std::size_t next = cell + 1;
    while (next < t.size() && (t[next].empty() || at[next] <= at[cell])) ++next;
    const std::string_view text = trimright(t[cell]);
    const long room = next < t.size() ? at[next] - at[cell] - 1 : 0;
    if (room <= 0 || static_cast<long>(text.size()) <= room) {
        tablerow(r, at, t);
        return;
    }
    std::size_t cut = text.rfind(' ', static_cast<std::size_t>(room));
    if (cut == std::string_view::npos || cut == 0) cut = static_cast<std::size_t>(room);
    Row now = t, rest{};
    now[cell] = text.substr(0, cut);
    const std::string_view after = text.substr(cut);
    const std::size_t from = after.find_first_not_of(' ');
    rest[cell] = from == std::string_view::npos ? std::string_view() : after.substr(from);
    tablerow(r, at, now);
    wrappedrow(r, at, rest, cell);
}

// A listing's opening: its title lines, a blank line, the heading rows of its
// table, a blank line, and the end of the heading block.
inline void tableopening(ReportContext& c, std::string title, const Columns& at, std::initializer_list<Row> headings) {
    listingtitle(c, std::move(title));
    Report& r = c.report();
    r.printline("  ");
    for (const Row& h : headings) tablerow(r, at, h);
    r.printline("  ");
    closeheadings(r);
}

// A listing that found nothing says so in a line of its own: `before` is the
// report's line count before its rows.
inline void saynothing(Report& r, long before, std::string_view what) {
    if (r.reportcount == before) r.printline(what);
}

// The frame's closing without a calculation to hide or a sheet to show.
inline void closelisting(ReportContext& c) { closereport(c, Closing{.calculated = false, .sheet1 = false}); }

} // namespace tarven::reports::listing
