// The sums of every project compound over the whole system, as the reports
// over all compounds read them. The calculation's own implementation fills
// them compound by compound; the reports reach them only through this
// interface.
#pragma once

#include "core/project.h"
#include "engine/calc.h"
#include "engine/road.h"

namespace tarven::reports {

// The sums of one compound (one list position): loads in g/s, every fraction
// a fraction of the compound's input sumWaste + sumGeneration.
struct compoundsumrec {
    float sumannual = 0;     // emission-weighted share of the year the flows are present, 0 to 1
    float sumWaste = 0;      // load entering in wastes (DIVERT wastes not counted)
    float sumGeneration = 0; // generated in livestock units
    float sumcollect = 0;    // emitted in collection units
    float sumcontrol = 0;    // sent to control devices
    float sumEmis = 0;       // emitted to air in all units
    float sumExit = 0;       // leaving at the exits
    float sumRemov = 0;      // removed, mainly biodegraded
    float sumAds = 0;        // leaving the exits sorbed on sludge
    float sumRemain = 0;     // the further fraction summed over the units
    bool operator==(const compoundsumrec&) const = default;
};

class SystemSums {
public:
    virtual ~SystemSums() = default;

    // The all-compound preparation over list positions 1 to `count`: returns
    // at once while the project's sumsvalid is 2; otherwise calculates
    // compound 1 with the Update calculation, then every position with
    // calccompounds, stores each one's sums and sets sumsvalid to 2.
    virtual void setsums(Engine& e, int count) = 0;
    // The stored sums of list position i (zeros outside the table).
    virtual compoundsumrec sums(int i) const = 0;
    // The sums of the current compound from the unit results as the last
    // calculation left them.
    virtual compoundsumrec findsums(Engine& e) = 0;
    // The load (g/s of the current compound) and flow (L/s) of the unit's
    // inlet wastes whose tag begins "DIVERT"; both 0 without such inlets.
    virtual void wastescan(const Project& project, const Calc& calc, int unit, double& load,
                           double& flow) const = 0;

    // Carbon emitted by the compounds of the last treatment summary I (all
    // but ammonia), for the readout under the mouse; 0 before that report ran.
    double overallcarbonsum = 0;
};

} // namespace tarven::reports
