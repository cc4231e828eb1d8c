// The standard result lines of a unit: the values its model lists for the
// report (result slots 171 to 188), named by the parameter records its type
// record lists, and the four standard results (slots 189 to 192: emission in
// g/s and in Mg per 365-day year, emission per area, exit concentration).
#pragma once

#include "core/paramdb.h"
#include "core/project.h"
#include "engine/calc.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarven::reports {

// The 22 fields of a type's result labels: the first 54 characters of the
// second text of record 400 + type (eighteen three-character fields, the
// text padded with blanks), then "153154155160".
std::string resultfields(const ParamDatabase& params, int type);

// Slots 189 to 192 of the unit's results: e, e x 365 x 0.0036 x 24, e / area
// / 10000 (0 without an area) and cout / wflow x 1000 (with wflow
// above 0; otherwise 0, except for types 34 to 36, whose models set it).
void standardresults(const unitrec& unit, const resultrec& results, std::vector<double>& resultlist);

// A covered lift station lets what it emits out through its vent (what
// leaves at the end of its line aside), where its model leaves the vent's
// share (slot 174) at 0: slot 174 becomes that share of what enters the
// station in its water. Other units' slots are left as they are.
void ventshare(const unitrec& unit, const resultrec& results, std::vector<double>& resultlist);

// One 80-character line per field k (from 1 for types below 16, from 2
// otherwise, to 22) that names a record above 0: the record's caption
// without its trailing blanks from column 4, fmtnum of slot 170 + k from
// column 45. Types 17 and 37 list nothing. With `given` (the unit's gas
// goes on: givenofffigure) the fraction the model of a treatment unit or a
// lift station names as emitted from the unit is named as what it is there,
// the fraction given off to the unit's gas (givenoffcaption), with that
// figure.
std::vector<std::string> resultlines(const ParamDatabase& params, int type, std::span<const double> resultlist,
                                     std::optional<double> given = std::nullopt);

// The figure of the fraction given off to unit u's gas that its result lines
// and its note show (givenoffshare: the readout's and the diagram's), where
// `whole` (unitsharesentence) is not empty and the unit's gas takes its
// compound on (by its lines or vent links, or through its control device),
// from the calculation's results before the unit's model runs again; none
// otherwise.
std::optional<double> givenofffigure(const Project& project, const Calc& calc, int u, const std::string& whole);

// Where all that enters unit u goes, as one sentence whose shares add up to
// 1, from the results of the current compound in `calc`: what enters (its
// water, the gas that arrives by its lines and by the vent links it names,
// and what forms in a livestock unit) and every share of it emitted to the
// air at the unit (through the vent, for a covered lift station),
// biodegraded, sent to its control device, kept in it, passed on in the
// water, passed on sorbed on the solids and biomass it sends on, with the
// line air and down each vent link that carries its gas on (by name, with
// the unit it ends at). Given for every unit that a report explains (not
// for a pipe, a vent link or a flow diversion); empty where only traces
// enter. The reports take it from the results the calculation left, before
// they run the unit's model again, so that it describes the balance of the
// calculated network.
std::string unitsharesentence(const Project& project, const Calc& calc, int u);

// The note under unit u's result lines, where `whole` (unitsharesentence)
// is not empty: what the fractions of the lines are shares of and, for a
// treatment unit, what of it its model gives off to the unit's gas (the
// figure of its line of that name, givenofffigure, where its model lists
// it), then `whole`. A lift station's and a treatment unit's
// fractions are shares of what enters in the water; a treatment unit whose
// model takes in the gas its vent links bring, of both (modeltakesgas). A
// livestock unit's note is `whole` alone.
std::string gasonwardnote(const ParamDatabase& params, const Project& project, const Calc& calc, int u,
                          const std::string& whole);

} // namespace tarven::reports
