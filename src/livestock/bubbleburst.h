// The H2S bubble-burst estimate: a layer of wet solids of a given area and
// depth whose sulfur and carbon turn into gas, part of which stays entrained
// in the layer and leaves it in bursts. It gives the time hydrogen sulfide
// takes to build up to equilibrium, the average and minimum long-term H2S
// release rates, the carbon and carbon dioxide emission rates, the interval
// between bursts and the release at each burst over the retention time;
// gas concentrations are stated for a given vent air rate. It stores nothing
// in the project.
//
// 24400 and 0.0244 are the volume of a mole of gas in cm3 and m3; 12, 32, 34,
// 44 and 18 the molar masses of carbon, sulfur, hydrogen sulfide, carbon
// dioxide and water.
#pragma once

#include "properties/compounddb.h"

#include <optional>
#include <string>

namespace tarven {

struct BubbleBurstInput {
    double area = 0;        // A, m2
    double depth = 0;       // d, m; 0 is taken as 0.1
    double sulfur = 0;      // total sulfur, ppmw
    double retention = 0;   // h
    double h2srate = 0;     // H2S rate constant, 1/s
    double ventrate = 0;    // m3/h of air over the layer
    double solids = 0;      // cm3 of solids per cm3
    double density = 0;     // wet density, g/cm3
    double temperature = 0; // C; read, not used
    double carbonrate = 0;  // carbon conversion, 1/h
    double entrainment = 0; // fraction of the gas held in the layer
    double methane = 0;     // fraction of the carbon gas that is methane
};

// What the estimate gives. A value that an input leaves without a value
// (a denominator of 0) is empty, and its `why` text names the input.
struct BubbleBurstResult {
    double henry = 0;      // dimensionless Henry's law constant of H2S
    double excess = 0;     // solids x (wet density - 1)
    double carbonflux = 0; // carbon emission rate, g/m2-hr
    double release = 0;    // average H2S release rate, g/s
    std::optional<double> interval; // s between bursts
    std::string intervalwhy;
    std::optional<double> buildup;  // s for H2S to build up to equilibrium
    std::string buildupwhy;
};

// Hydrogen sulfide's record in master.ch7 (its Henry's law constant serves
// the estimate).
inline constexpr long h2sRecord = masterrecord::hydrogenSulfide;

// The estimate with Henry's law constant `henrylaw` (atm-m3/mol) of hydrogen
// sulfide; a depth of 0 comes back as 0.1.
BubbleBurstResult bubbleburstcalc(BubbleBurstInput& in, double henrylaw);
// The same with the constant of record 592 of master.ch7 (0 when the file
// lacks it).
BubbleBurstResult bubbleburstcalc(const CompoundDatabases& compounds, BubbleBurstInput& in);

// The result text: seven lines, then one line per burst (the first five,
// or all of them up to ten, then the last six, none before the first), each
// ending with a line feed.
std::string bubbleburstreport(const BubbleBurstInput& in, const BubbleBurstResult& r);

} // namespace tarven
