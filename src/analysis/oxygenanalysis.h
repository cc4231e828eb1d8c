// The oxygen-transfer analysis of the biological units named in the
// optimization window's first seven target rows: the biomass growth, the
// aerator power and the submerged air of each unit against what its
// agitated and quiescent zones and its air can deliver at dissolved-oxygen
// levels 1 to 9 mg/L. It reads the results of the last calculation and the
// unit parameters; it runs no network calculation.
#pragma once

#include "core/paramdb.h"
#include "core/project.h"
#include "core/report.h"
#include "engine/calc.h"

#include <span>
#include <string>

namespace tarven::analysis {

struct OxygenContext {
    const Project& project;
    Calc& calc;
    Report& report;
    // The unit-type names of the main window's list, and the parameter
    // database that names the types after it.
    std::span<const std::string> unittypes;
    const ParamDatabase& params;
    std::string date; // mm-dd-yyyy
};

// What the analysis of one unit worked out (volumes in L unless named, rates
// per hour).
struct OxygenFigures {
    // The input that is zero (flow, area, depth) when the analysis could not
    // run; empty otherwise.
    std::string zeroinput;
    double Q = 0, n = 1, T = 0, cin = 0, cout = 0, fbio = 0;
    double Lcm = 0, A = 0, Dcm = 0, V = 0, Air = 0, F = 0, tau = 0, theta = 0;
    double Sup = 0, Bup = 0, Oup = 0, DSup = 0, Kp = 0, Food = 0, Growth = 0, Prod = 0;
    double fconverted = 0, bios = 0;
    double K = 0, kla = 0, klq = 0, fa = 0, airdens = 0, Hox = 20, kdiff = 0, ks = 0, S = 0;
    double Va = 0, Vq = 0, Vt = 0; // m3
    double G = 0, kh = 0, kr = 0;
    double aerators = 0, power = 0; // p7, p8
    double fsurface = 0, fbubbles = 0; // resultlist 180 and 181
};

// The analysis of unit u (1 to 400), with its detail lines while
// `details`. Leaves parmlist 2 to 19, inletconc, resultlist 172 to 182 and
// the unit's fraction of dissolved solids converted and biosolids as the
// calculation's stores hold them.
OxygenFigures oxygenanalysis(OxygenContext& context, int u, bool details);

// The report "An analysis of oxygen transfer into the biotreatment zones"
// for the units of rows 0 to 6 (the texts of the rows' unit boxes).
void oxygenreport(OxygenContext& context, std::span<const std::string> unittexts);

} // namespace tarven::analysis
