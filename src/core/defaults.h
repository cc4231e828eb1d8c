// Defaults from the parameter database: the general settings (unit template
// 50) from the lists in records 399 and 400, the templates of the collection
// and treatment types from their types' lists, and the defaults of every unit
// whose parameters nobody has specified.
//
// The mark is `stat1`: in a template, nonzero means the template holds its
// defaults and the loaders leave it alone; in a unit, nonzero means the unit's
// parameters were specified and it keeps them.
#pragma once

#include "core/paramdb.h"
#include "core/project.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarven {

// What the defaults procedures work on. They share `parmlist` elements 1 to
// 20, `workunit`, `parambuf` and `parmnumbers` with the property dialog and
// the imports, and leave them holding what they wrote last.
struct DefaultsWork {
    // Without a working copy of a unit the procedures use one of their own.
    DefaultsWork(Project& p, ParamDatabase& db, std::span<double> list, std::int16_t& type,
                 std::span<const std::string> names)
        : DefaultsWork(p, db, list, type, names, scratch_) {}
    DefaultsWork(Project& p, ParamDatabase& db, std::span<double> list, std::int16_t& type,
                 std::span<const std::string> names, unitrec& work)
        : project(p), params(db), parmlist(list), worktype(type), typenames(names), workunit(work) {}
    DefaultsWork(const DefaultsWork&) = delete;
    DefaultsWork& operator=(const DefaultsWork&) = delete;

    Project& project;
    ParamDatabase& params;
    // The general working list; it must have at least 21 elements.
    std::span<double> parmlist;
    // The type of the unit or template being handled.
    std::int16_t& worktype;
    // The unit-type list of the main window (type names).
    std::span<const std::string> typenames;
    // The working copy of the unit being handled.
    unitrec& workunit;

private:
    unitrec scratch_{};
};

// Fills the general template from records 399 and 400 unless its stat1 is
// already set; then marks it.
void loadgendefaults(DefaultsWork& w);

// loadgendefaults, then the unmarked templates of the collection types 1 to
// 15 and of the treatment types 17 to 45, then showtypedefaults for every unit.
void resetdefaults(DefaultsWork& w);

// Gives unit k (0 to 401), when nobody has specified it, the defaults of its
// type, keeping its place, links, wastes, divert code and flow.
void showtypedefaults(DefaultsWork& w, int k);

// The channel width (in m) of the open U drain's and the covered trench's
// default records as earlier releases stored them: the general pipe radius
// in cm, outside the width its row allows. Each such template takes its
// row's own default again; the others, the ones a user set among them, stay.
// The types whose template was mended.
std::vector<int> mendchannelwidths(Project& p, const ParamDatabase& db);

// texts[k][1] := the general number text of the field of position k of
// record 400 in `workunit`, for k = 1 to 20. No other cell changes; rows or
// columns the table lacks are added as empty texts.
void gendefaulttexts(const unitrec& workunit, std::vector<std::vector<std::string>>& texts);

} // namespace tarven
