// Receptor units (type 57): a point in the open air (a neighbour's house, a
// fence line) at which the program estimates the air concentration that the
// emitting units of the project cause, and compares each compound with its
// odour threshold.
//
// Every unit whose air emission rate e of the current compound is above 0 is
// a source: a square of the unit's emitting area centred on its position,
// split into 10 x 10 equal squares, each a point source with a Gaussian
// plume reflected between the ground and a mixing height of 1000 m. The
// receptor's own record holds the weather:
//   leng    wind speed at 10 m (cm/s); 0 or less takes the general
//           settings' wind speed; below 0.01 m/s it counts as 0.01 m/s (the
//           calm floor, which the report then says)
//   rad     temperature of the wind (C; printed only)
//   cmr     wind angle: the bearing towards which the wind blows, degrees
//           clockwise from north
//   cmdrop  stability class 1 to 6; any other value counts as 4 (neutral)
//   cmarea  height of the receptor above the ground (m)
//   vent    reflection factor of the ground; -0.2 or less counts as 1
// A source's emission height is its result srcheight, a value above 1000
// standing for that value less 1000.
#pragma once

#include "core/project.h"
#include "core/report.h"
#include "engine/calc.h"
#include "engine/road.h"
#include "estimation/databases.h"
#include "properties/compounddb.h"

#include <functional>
#include <string>

namespace tarven {

// How a plume spreads: sigma-y and sigma-z (m) at a downwind distance x (m)
// in stability class 1 to 6. A spread of 0 (no dispersion table) makes a
// source add nothing at the receptor.
class PlumeSpread {
public:
    virtual ~PlumeSpread() = default;
    virtual void dispersion(double x, int stability, double& sigmay, double& sigmaz) const = 0;
};

// The spread of the program's dispersion table (Iscdata.set in the data
// folder), which start-up keeps with the open databases. Without a table
// every spread is 0, so the receptors receive nothing.
class DatabaseSpread final : public PlumeSpread {
public:
    explicit DatabaseSpread(const Databases& databases) : databases_(databases) {}
    void dispersion(double x, int stability, double& sigmay, double& sigmaz) const override;

private:
    const Databases& databases_;
};

// What the receptor procedures work on. The heading texts are read only by
// the headings of the two tables.
struct ReceptorWork {
    const Project& project;
    Calc& calc;
    Report& report;
    const PlumeSpread& spread;
    std::string date;         // mm-dd-yyyy
    std::string time;         // hh:mm:ss
    std::string projectlabel; // the main window's project caption
};

// Selectors of receptorsource and receptoroverall.
inline constexpr int receptorHeading = -1;
inline constexpr int receptorClosing = -3;

// The weather a receptor's record gives, with the replacements made.
struct ReceptorWeather {
    double wind = 0;       // m/s at 10 m, at least 0.01
    bool calm = false;     // the wind was raised to the calm floor of 0.01 m/s
    double angle = 0;      // degrees clockwise from north, towards which the wind blows
    int stability = 4;     // 1 to 6
    double height = 0;     // m, the receptor above the ground
    double reflection = 0; // of the ground
};
// `generalwind` (cm/s) stands in for a receptor's wind of 0 or less.
ReceptorWeather receptorweather(const unitrec& receptor, double generalwind);

// source above 0: adds to its receptor factor the concentration (ug/m3)
// that unit `source` causes at unit `receptor` per g/s it emits (from where
// it lies and its area and height, whatever it emits), to parmlist 30 that
// factor times its e (g/s) of the current compound, and its e to parmlist
// 31; with printdetails 1 and e above 0 it writes the source's row of the
// table (with a line for parts of it whose plume has no width there).
// source -1: empties parmlist 30, 31 and every receptor factor and, while
// a report is being built (printdetails 1), starts the report (line count
// 0, an empty page table) with the table's heading lines for `receptor`. source -3: the table's sum line and the page's end.
// Any other source, or a unit number outside the result records, does
// nothing.
void receptorsource(ReceptorWork& w, int source, int receptor);

// The receptor step of the calculation road: receptorsource over the
// calculation's own records, with the spread of the dispersion table. A
// source whose plume has no width at the receptor adds nothing there; the
// first such source of a run is reported in a message.
void receptorsourcestep(Engine& e, std::int16_t& source, std::int16_t& receptor);

// The emission rates of every project compound at the emitting units, as
// the system sums over compounds keep them: one column per emitting unit.
class EmissionColumns {
public:
    virtual ~EmissionColumns() = default;
    // Brings the sums of project compounds 1 to count up to date; returns at
    // once while they are current. It may calculate every compound, so it
    // runs before a report writes its lines.
    virtual void refresh(int count) = 0;
    virtual int columns() const = 0;
    // The unit of column k (1 to columns()).
    virtual int unit(int column) const = 0;
    // g/s of project compound c at the unit of column k.
    virtual double rate(int compound, int column) const = 0;
};

// What the compound table adds to the receptor work: the odour data of
// masterLKS.ch7, the system sums, the number of project compounds (the
// entries of the main window's compound list) and the report window.
struct OdourWork {
    const CompoundDatabases& compounds;
    EmissionColumns& sums;
    int compoundcount = 0;
    std::function<void()> showreport;
};

// The compound table of the receptor: -1 its heading, -3 the end of the
// report (the last page closed and the report window shown), any other
// selector one row for every project compound that reaches the receptor,
// with its odour threshold, the ratio of its concentration to that threshold
// and its odour ("no threshold" and neither value for a compound without a
// threshold), and the sum line. A compound's concentration is the sum over
// the emitting units of its rate times the unit's receptor factor, so the
// source table runs before it.
void receptoroverall(ReceptorWork& w, OdourWork& odour, int selector, int receptor);

// The receptor report of unit `receptor`: the system sums brought up to
// date, then with step lines on the source table for the current compound
// (every unit's factor worked out, rows for the units that emit it), the
// compound table (every emitting unit's rate counted, upwind ones too), and
// the report window.
void receptorreport(ReceptorWork& w, OdourWork& odour, int receptor);

} // namespace tarven
