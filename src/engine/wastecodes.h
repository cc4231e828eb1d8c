// The codes of a waste (its 10-character "code"): "GAS" anywhere marks a gas
// stream, "DAYS" followed by a number of days a seasonal waste, "DIVERT" a
// waste written from a unit's diverted outflow. Capitals only.
#pragma once

#include "core/project.h"
#include "core/records.h"

#include <string_view>

namespace tarven {

struct Calc;

inline constexpr std::string_view divertCode = "DIVERT";

bool isgaswaste(const wasterec& w);
// The gas of a gas stream, mol/s: its flow (L/s) at its temperature.
inline double gasstreammoles(const wasterec& w) { return w.flow / 22.4 * 273 / (w.temp + 273.0); }
// The vent link a gas stream entering unit `unit` feeds: the lowest-numbered
// link that starts at the unit, where one of its inlet wastes is a gas
// stream; 0 where none is. That link carries the stream, and draws nothing
// from the unit's headspace. Within a calculation `calc` (its neighbour
// lists) finds the unit's links.
int gasstreamlink(const Project& project, int unit, const Calc* calc = nullptr);
// Whether vent link `link` carries a gas stream that enters its start unit.
bool carriesgasstream(const Project& project, int link, const Calc* calc = nullptr);
bool isdayswaste(const wasterec& w);
// The days of a seasonal waste: the number that follows "DAYS" in its code,
// wherever that stands (blanks skipped, read up to the first character that
// cannot belong to it; 0 when there is none). "DAYS 120" and "S DAYS 90"
// give 120 and 90.
double wastedays(const wasterec& w);

} // namespace tarven
