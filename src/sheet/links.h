// Links between units. Units are linked by number (endunit names the unit
// downstream, the unit's own number marks an exit; startunit names one unit
// upstream) while the sheet shows runs whose end points lie on the start
// points of the units they flow into. These procedures keep the two
// consistent when units are drawn, moved, deleted, renumbered or imported.
// They work on records 1 to 400 only (never on the optimisation record 401)
// and draw nothing: their callers redraw.
//
// Kinds of unit: vent link (type 16), diversion (47, 48, 49), ordinary (any
// other type). Positions are twips; rebuilding links from positions allows
// 100 twips on each coordinate.
#pragma once

#include "core/project.h"
#include "engine/resultrec.h"

#include <span>
#include <string>
#include <vector>

namespace tarven::sheet {

// Rebuilds what the imports leave unset, for every unit up to unitcount: a
// unit without a startunit takes the highest-numbered unit that flows into
// it (an exit with none takes its own number); a unit whose downstream unit
// lies on its sheet ends on that unit's start point.
void reconnect(Project& project);

// Links unit n anew from the positions on its sheet, by its kind: an
// ordinary unit's end goes to an ordinary unit whose start lies at its end
// point (one with no start unit yet takes n as its start unit); a vent
// link's end to a unit whose start lies at its end, its start to a unit
// whose end lies at its start (never into a link that draws its gas from
// another unit, nor out of one that hands it to another: linkmayjoin); a
// diversion's start and end to units other than diversions whose start
// lies there. A unit it is linked to now stays while the sheet finds it
// there, or finds no other unit: a line to another sheet, a link or a
// diversion drawn away from the unit its field names, and an end that lies
// on the unit's own start are never cut; and the start of a link or a
// diversion that names a unit it may start at stays whatever else lies
// there. Else of several units found the highest-numbered wins, and the
// point moves onto it. A unit diverted by
// number (divert 1 or more, not a link or diversion) keeps its end unit.
// A unit linked to nothing becomes an exit (a link lets its gas out to the
// air); a free record n is cleared; a diversion left with no start unit
// and no downstream unit is deleted.
//
// The water keeps its way to an exit: an ordinary unit whose end leads to
// a unit on another sheet keeps that end wherever its end point lies on its
// own sheet (the sheet cannot show where it leads), and one whose end point
// lies on a unit that would lead its water round in a loop back to it keeps
// the end it has (an exit stays an exit). Each such unit, where the sheet
// finds another unit at its end point, goes into `kept` when given.
struct KeptEnd {
    int unit = 0;
    int drawn = 0;          // the unit whose start the end point lies on
    int kept = 0;           // the end it keeps (its own number: an exit)
    std::vector<int> loop;  // the loop the drawn end would make, unit first; empty for a line to another sheet
};
void reconnectunit(Project& project, int n, std::vector<KeptEnd>* kept = nullptr);

// "Reconnect units": reconnectunit for every unit from 1 to unitcount.
void cmdrecon(Project& project, std::vector<KeptEnd>* kept = nullptr);
// The ends kept, one line each ("\n- unit 4 (manhole to basin) ends where
// unit 3 (manhole) starts on sheet 1, but it leads to unit 5 (basin) on
// sheet 2: it keeps that end").
std::string keptendnote(const Project& project, const std::vector<KeptEnd>& kept);

// A unit whose type, start unit or end unit changed.
struct LinkChange {
    int unit = 0;
    int typebefore = 0, typeafter = 0;
    int startbefore = 0, startafter = 0;
    int endbefore = 0, endafter = 0;
};
using UnitRecords = decltype(Project::units);
// The units 1 to unitcount of `after` whose type, start unit or end unit
// differ from those of `before`, in increasing order.
std::vector<LinkChange> linkchanges(const UnitRecords& before, const Project& after);
// The changes, one line each ("\n- unit 5 (MH-5) now ends at unit 7
// (MH-7), no longer at unit 6 (MH-6)"), naming units by the names they had.
std::string linkchangenote(const UnitRecords& before, const Project& after, const std::vector<LinkChange>& changes);

// Deletes unit j (1 to 400; other numbers change nothing) with its links:
// the vent links and flow diversions that start or end at it (and vent
// links whose first diversion slot in the calculation's unit results,
// Calc::unitresults divslots[1], names it) are deleted too; other units that
// flowed into it become exits, and no startunit names it any more.
// unitcount stays.
void drop_line(Project& project, int j, std::span<const resultrec> unitresults);

// Renumbers links: every startunit and endunit equal to nownumber becomes
// nextnumber. Records are not moved.
void replaceln(Project& project, int nownumber, int nextnumber);

// The lowest-numbered unit, on any sheet and of any type, whose end point
// lies less than 200 twips from (x, y); 0 when there is none. status is -1
// when a unit was found, else 0.
int scanup(const Project& project, double x, double y, int& status);

// Unit d's start point moves to (x, y), and with it the end points of the
// units that flow into it (unless diverted), the start points of vent links
// that started exactly on it, and the start points of its diversions.
void moveunitstart(Project& project, int d, int x, int y);

// A vent link whose end a new unit took, and the unit it ended at before.
struct CapturedLink {
    int link = 0;
    int before = 0;
};
// A new unit u has been laid on `sheet`: every vent link there whose end
// point lies within 100 twips of u's start point now vents into u. The vent
// link's end point does not move. The links whose end unit changed.
std::vector<CapturedLink> captureventlinks(Project& project, int u, int sheet);
// What the user is told when new unit u took the ends of the vent links
// `moved`: each link, what it ends at now and what it ended at before and,
// where Update will refuse the link so (linklayfault), why and that Units >
// "Reconnect units" puts its end back; empty when none moved.
std::string capturenote(const Project& project, int u, const std::vector<CapturedLink>& moved);

} // namespace tarven::sheet
