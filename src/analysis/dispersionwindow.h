// The dispersion window's logic: the preset reactors, the specified
// dispersion number shown as the boxes change, the toggles' caption cycles
// and the two versions of the dispersion analysis report (for the report
// window and for the printer).
#pragma once

#include "analysis/dispersion.h"
#include "core/report.h"

#include <array>
#include <string>
#include <vector>

namespace tarven::analysis {

// A preset reactor: the caption the list shows and its row of twelve
// values (width, depth, residence time, runs, diffusivity, length, biomass,
// biorate, inlet concentration, fraction speciated, Kmax, fraction
// recycled) in fields of 10 characters.
struct DispersionPreset {
    const char* caption;
    std::string row;
};
inline constexpr int dispersionPresetCount = 7;
const std::array<DispersionPreset, dispersionPresetCount>& dispersionpresets();

// Writes preset `item` (0 to 6) into boxes Text1 to Text12, each as a plain
// decimal with a zero before the point ("0.068"); Text13 is left alone.
// Another item changes nothing.
void applypreset(DispersionBoxes& boxes, int item);

// The text of the specified dispersion number: "D/uL = " and the number
// text, or "improper input".
std::string dispno(const DispersionBoxes& boxes);

// The next caption of each toggle; a caption outside a cycle stays.
std::string nextshape(const std::string& caption);     // "aerated tank model" <-> "trench model"
std::string nextexit(const std::string& caption);      // "narrow exit" <-> "wide exit"
std::string nextinlet(const std::string& caption);     // Edge, Center, Distributed inlet
std::string nextcurvemode(const std::string& caption); // Full Curve, Mixing Time, Mixing Time 5hr

// The report-window version: three heading lines, the specified values (the
// length line only while `lengthshown`), the inlet, and the result lines.
void dispersionreport(Report& report, const DispersionBoxes& boxes, bool lengthshown,
                      const std::vector<std::string>& results, const std::string& date);
// The printer version's lines, in order.
std::vector<std::string> dispersionprintlines(const DispersionBoxes& boxes, bool lengthshown,
                                              const std::vector<std::string>& results, const std::string& date);

} // namespace tarven::analysis
