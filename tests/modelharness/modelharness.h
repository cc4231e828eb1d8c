// The invariant harness over the model table: every unit type whose steps
// the session's road fills runs on generated networks (a waste into the unit,
// which ends at an exit; at times a vent link that starts at it, a water
// diversion that takes part of its water, and a gas stream that a vent link
// brings to it), on the parameter defaults and ranges of collect.cwp and on
// shipped compounds from volatile to not; after each calculation the unit's
// result record must keep its balance.
//
// TARVEN_HARNESS_CASES sets the cases per unit type (default 40) and
// TARVEN_HARNESS_SEED the seed (default fixed); a failing case prints both
// with its inputs, so that it can be run again alone.
#pragma once

#include "engine/driver.h"
#include "engine/resultrec.h"
#include "engine/road.h"
#include "engine/unitparms.h"
#include "platform/headless.h"
#include "session/compoundestimates.h"
#include "session/registry.h"
#include "session/session.h"
#include "support/tempdir.h"
#include "unifac/groupdata.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {

// The unit types (1 to 62) whose every step the session's road fills: a
// model lands in the harness by registering.
inline std::vector<int> registeredtypes() {
    const Road road = registeredroad();
    std::vector<int> out;
    for (int t = 1; t <= 62; ++t) {
        const auto steps = road.models.steps(t);
        if (steps.empty()) continue;
        bool all = true;
        for (ModelStep s : steps) all = all && road.models.filled(s);
        if (all) out.push_back(t);
    }
    return out;
}

inline long envnumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == 0) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end != v ? n : fallback;
}

// Master records of the compounds: allyl chloride, chloroform, benzene and
// toluene (volatile), phenol and naphthalene (semi-volatile), methanol and
// ethylene glycol (soluble, degradable), benzo[a]pyrene (not volatile,
// sorbing), ammonia (the livestock models' nitrogen).
inline constexpr long harnessCompounds[] = {13, 38, 95, 150, 130, 119, 104, 82, 189, 75};

// One generated case: what it was made of, for the failure message.
struct HarnessCase {
    std::uint64_t seed = 0;
    int type = 0;
    long master = 0;
    float k1 = 0, kmax = 0;
    float flow = 0, conc = 0, temp = 0, oil = 0, solids = 0;
    bool link = false;
    float linkcapacity = 0;
    bool diversion = false;
    float diverted = 0;
    // A gas stream (a "GAS" waste at a sealed headspace unit without water)
    // brought to the unit by a vent link; two system passes carry it in.
    bool gasin = false;
    float gasflow = 0, gasppm = 0;
    std::vector<std::pair<int, double>> parms; // parmlist elements drawn from their ranges

    std::string text() const {
        std::ostringstream s;
        s << "seed " << seed << " (TARVEN_HARNESS_SEED), type " << type << ", compound " << master << " (K1 " << k1
          << ", Kmax " << kmax << "), waste " << flow << " L/s at " << conc << " ppm, " << temp << " C, oil "
          << oil << ", solids " << solids;
        if (link) s << ", vent link of capacity " << linkcapacity << " cm3/s";
        if (diversion) s << ", water diversion of " << diverted;
        if (gasin) s << ", gas stream of " << gasflow << " L/s at " << gasppm << " ppmv";
        s << "; parameters";
        for (const auto& [k, v] : parms) s << " " << k << "=" << v;
        return s.str();
    }
};

// A session over the data files of the build; the compounds it evaluates
// are kept for every later case.
class HarnessWorld {
public:
    HarnessWorld() { open(); }

    // Unit numbers of the generated network.
    static constexpr int unitUnder = 1, exitUnit = 2, linkUnit = 3, diversionUnit = 4, gasUnit = 5, gasLink = 6;

    Session& session() { return *s; }
    platform::HeadlessPlatform& headless() { return headless_; }

    // The project compound of a master record, its missing properties estimated.
    const compoundrec& compound(long master) {
        auto it = compounds_.find(master);
        if (it != compounds_.end()) return it->second;
        s->calc.curcompound = s->databases.compounds.master(master);
        s->project.compounds[1] = s->calc.curcompound;
        s->calc.editslot = 1;
        std::int16_t hascode = 0;
        autoprops(*s, hascode);
        return compounds_.emplace(master, s->project.compounds[1]).first->second;
    }

    // Builds the network of the case into a fresh project.
    void build(HarnessCase& c, std::mt19937_64& rng) {
        s->project = Project();
        s->calc.clearproject();
        s->calc.reported.clear();
        headless_.messages.shown.clear();
        Project& p = s->project;
        p.compounds[1] = compound(c.master);
        p.compounds[1].k1 = c.k1;
        p.compounds[1].kmax = c.kmax;
        s->calc.curcompound = p.compounds[1];
        s->calc.compoundindex = 1;

        wasterec& w = p.wastes[1];
        w.name = "harness";
        w.flow = c.flow;
        w.temp = c.temp;
        w.conc[1] = c.conc;
        w.oil = c.oil;
        w.solids = c.solids;
        p.wastecount = 1;

        auto unit = [&](int n, int type, int end) -> unitrec& {
            unitrec& u = p.units[static_cast<std::size_t>(n)];
            u.type = static_cast<std::uint8_t>(type);
            u.endunit = static_cast<std::int16_t>(end);
            u.name = "unit " + std::to_string(n);
            if (n > p.unitcount) p.unitcount = static_cast<std::int16_t>(n);
            return u;
        };
        unit(unitUnder, c.type, exitUnit).waste = 1;
        unit(exitUnit, 46, exitUnit);
        if (c.link) {
            unitrec& l = unit(linkUnit, 16, linkUnit);
            l.startunit = unitUnder;
            l.cmr = c.linkcapacity;
            l.stat1 = 1;
        }
        if (c.diversion) {
            unitrec& d = unit(diversionUnit, 47, exitUnit);
            d.startunit = unitUnder;
            d.rsv4 = c.diverted;
            d.stat1 = 1;
        }
        if (c.gasin) {
            wasterec& g = p.wastes[2];
            g.name = "harness gas";
            g.code = "GAS";
            g.flow = c.gasflow;
            g.temp = c.temp;
            g.conc[1] = c.gasppm;
            p.wastecount = 2;
            // The gas enters at a sealed headspace unit without water, as a
            // user's process gas would: the gas links read a start unit's gas
            // stream only at a collection unit (type 16 or below). At a
            // treatment unit they take its own exhaust instead, and the
            // stream would bring air without compound.
            unitrec& source = unit(gasUnit, 12, gasUnit);
            source.waste = 2;
            source.stat1 = 1;
            unitrec& l = unit(gasLink, 16, unitUnder);
            l.startunit = gasUnit;
            l.cmr = c.gasflow * 1000;
            l.stat1 = 1;
        }
        drawparameters(c, rng);
        if (c.gasin) p.generalSettings().systemPasses() = 2;
    }

    // Runs the compound through the network; the balance carried on from
    // unit to unit is checked against the whole balance after every unit
    // (it throws where they differ).
    void run() {
        s->road.steps.checkbalance = true;
        Engine e = s->engine();
        totalcalculate(e);
    }

private:
    void open() {
        s = std::make_unique<Session>(headless_.platform());
        s->databases.appfolder = dir.folder("app");
        s->databases.workfolder = dir.folder("work");
        s->databases.datafolder = TARVEN_BUILD_DATA_DIR;
        ready = s->databases.params.open(s->databases.datafolder) &&
                s->databases.compounds.openFiles(s->databases.datafolder);
        std::string error;
        ready = ready && unifac::loadunifac(s->databases.datafolder, s->databases.unifac, error);
        ready = ready && s->databases.classdefaults.openReadOnly(
                             s->databases.datafolder + Databases::kClassDefaultsName, kCompoundRecLength);
        s->loadunittypes();
    }

    // The unit's defaults, then half of the time each parameter drawn from
    // its record's range: whole numbers for a short range of whole numbers
    // (codes), log-uniform over a range of decades.
    void drawparameters(HarnessCase& c, std::mt19937_64& rng) {
        DefaultsWork w = s->defaults();
        resetdefaults(w);
        Calc& calc = s->calc;
        loadunitparms(s->project, calc, unitUnder);
        const std::string list(s->databases.params.record(paramrecord::typeBase + c.type).text1);
        std::uniform_real_distribution<double> unit01(0, 1);
        const int last = c.type == 16 ? 5 : 19;
        for (int j = 2; j <= last; ++j) {
            const int record = listposition(list, j);
            if (record < 1) continue;
            const paramrec r = s->databases.params.record(record);
            if (unit01(rng) < 0.5) continue;
            double v = 0;
            if (!(r.high > r.low)) {
                // No range at hand: a code keeps its default, a fraction
                // lies within 0 to 1, another value within a decade of its
                // default or, without one, from 0.1 to 100.
                std::string caption(r.caption.trimmed());
                for (char& ch : caption) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                bool code = false;
                for (const char* word : {"mode", "code", "option", "method", "choice", "type", "number", "count",
                                         "record", "(1", "(0", "flag", "switch", "units"})
                    code = code || caption.find(word) != std::string::npos;
                if (code) continue;
                if (caption.find("fraction") != std::string::npos) v = unit01(rng);
                else if (r.defaultvalue > 0) v = r.defaultvalue * std::pow(10.0, 2 * unit01(rng) - 1);
                else v = 0.1 * std::pow(1000.0, unit01(rng));
                calc.parmlist[static_cast<std::size_t>(j)] = v;
                c.parms.emplace_back(j, v);
                continue;
            }
            const bool whole = r.low == std::floor(r.low) && r.high == std::floor(r.high) &&
                               r.defaultvalue == std::floor(r.defaultvalue) && r.high - r.low <= 20;
            if (whole) {
                v = std::uniform_int_distribution<int>(static_cast<int>(r.low), static_cast<int>(r.high))(rng);
            } else if (r.low > 0 && r.high / r.low > 100) {
                v = r.low * std::pow(r.high / r.low, unit01(rng));
            } else {
                v = r.low + (r.high - r.low) * unit01(rng);
            }
            calc.parmlist[static_cast<std::size_t>(j)] = v;
            c.parms.emplace_back(j, v);
        }
        saveunitparms(s->project, calc, unitUnder);
    }

    platform::HeadlessPlatform headless_;
    TempDir dir;
    std::unique_ptr<Session> s;
    std::map<long, compoundrec> compounds_;

public:
    bool ready = false;
};

// Draws a case of the type from the seed.
inline HarnessCase drawcase(int type, std::uint64_t seed, std::mt19937_64& rng) {
    rng.seed(seed);
    HarnessCase c;
    c.seed = seed;
    c.type = type;
    std::uniform_real_distribution<double> u(0, 1);
    auto logu = [&](double lo, double hi) { return static_cast<float>(lo * std::pow(hi / lo, u(rng))); };
    c.master = harnessCompounds[std::uniform_int_distribution<std::size_t>(0, std::size(harnessCompounds) - 1)(rng)];
    // Biorates: none, first order only, or both (the shipped compounds have none).
    const double b = u(rng);
    if (b >= 0.2) c.k1 = logu(0.01f, 20);
    if (b >= 0.45) c.kmax = logu(0.1f, 100);
    const double f = u(rng);
    c.flow = f < 0.08 ? 0.0f : f < 0.15 ? logu(1e-4, 1e-2) : logu(0.05, 500);
    c.conc = u(rng) < 0.05 ? 0.0f : logu(1e-3, 1000);
    c.temp = static_cast<float>(5 + 40 * u(rng));
    if (u(rng) < 0.4) c.oil = logu(1, 2000);
    if (u(rng) < 0.4) c.solids = logu(1, 5000);
    c.link = u(rng) < 0.35;
    if (c.link) c.linkcapacity = u(rng) < 0.3 ? 0.0f : logu(10, 1e7);
    c.diversion = u(rng) < 0.25;
    if (c.diversion) c.diverted = static_cast<float>(0.05 + 0.6 * u(rng));
    // Drawn apart, so that the draws above and the parameters stay those of
    // the seed without a gas stream.
    std::mt19937_64 gas(seed ^ 0x9e3779b97f4a7c15ULL);
    c.gasin = u(gas) < 0.2;
    if (c.gasin) {
        c.gasflow = static_cast<float>(0.1 * std::pow(1e4, u(gas)));
        c.gasppm = static_cast<float>(0.01 * std::pow(1e6, u(gas)));
    }
    return c;
}

// The figures units 1 to `units` keep in their numeric result slots (single
// and double), as "unit N slot-name": a stopped calculation leaves none.
inline std::vector<std::string> keptfigures(const Calc& calc, int units) {
    std::vector<std::string> out;
    for (int n = 1; n <= units; ++n)
        for (const ResultSlot& slot : resultslots())
            if ((slot.kind == SlotKind::Single || slot.kind == SlotKind::Double) &&
                slotvalue(calc.unitresults[static_cast<std::size_t>(n)], slot.slot) != 0)
                out.push_back("unit " + std::to_string(n) + " " + std::string(slot.name));
    return out;
}

} // namespace tarven::testing
