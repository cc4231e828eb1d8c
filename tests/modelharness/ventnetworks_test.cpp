// Small networks run whole through the session's road: the gas that vent
// links carry between units, and what a unit reports as its own emission.
#include "modelharness.h"

#include "collection/ventnetwork.h"
#include "core/defaults.h"
#include "engine/sums.h"
#include "engine/ventrec.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

namespace tarven::testing {
namespace {

std::size_t atVentnetworks(int i) { return static_cast<std::size_t>(i); }

HarnessWorld& world() {
    static std::unique_ptr<HarnessWorld> w = std::make_unique<HarnessWorld>();
    return *w;
}

// A network built unit by unit in the shared session, its compound one of
// the harness's master records.
class Network {
public:
    explicit Network(long master) : s(world().session()) {
        s.project = Project();
        s.calc.clearproject();
        s.calc.reported.clear();
        world().headless().messages.shown.clear();
        Project& p = s.project;
        p.compounds[1] = world().compound(master);
        s.calc.curcompound = p.compounds[1];
        s.calc.compoundindex = 1;
    }

    wasterec& waste(int k, const char* name, float flow, float temp, float conc, const char* code = "") {
        Project& p = s.project;
        wasterec& w = p.wastes[atVentnetworks(k)];
        w.name = name;
        w.code = code;
        w.flow = flow;
        w.temp = temp;
        w.conc[1] = conc;
        if (k > p.wastecount) p.wastecount = static_cast<std::int16_t>(k);
        return w;
    }
    unitrec& unit(int n, int type, int end) {
        Project& p = s.project;
        unitrec& u = p.units[atVentnetworks(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.endunit = static_cast<std::int16_t>(end);
        u.name = "unit " + std::to_string(n);
        if (n > p.unitcount) p.unitcount = static_cast<std::int16_t>(n);
        return u;
    }
    unitrec& link(int n, int start, int end, float capacity) {
        unitrec& l = unit(n, 16, end);
        l.startunit = static_cast<std::int16_t>(start);
        l.cmr = capacity;
        l.stat1 = 1;
        return l;
    }
    // Every unit takes its type's defaults; then the parameters given.
    void defaults() {
        DefaultsWork d = s.defaults();
        resetdefaults(d);
    }
    void parms(int n, std::initializer_list<std::pair<int, double>> values) {
        loadunitparms(s.project, s.calc, n);
        for (const auto& [k, v] : values) s.calc.parmlist[atVentnetworks(k)] = v;
        saveunitparms(s.project, s.calc, n);
    }
    // The calculation, the balance carried on from unit to unit checked
    // against the whole balance after every unit.
    void run(int passes) {
        s.project.generalSettings().systemPasses() = static_cast<std::int16_t>(passes);
        s.road.steps.checkbalance = true;
        Engine e = s.engine();
        EXPECT_NO_THROW(totalcalculate(e));
        s.road.steps.checkbalance = false;
    }
    const resultrec& result(int n) const { return s.calc.unitresults[atVentnetworks(n)]; }
    unitrec& unitat(int n) { return s.project.units[atVentnetworks(n)]; }
    const unitrec& unitof(int n) const { return s.project.units[atVentnetworks(n)]; }
    const Project& project() const { return s.project; }
    const Calc& calc() const { return s.calc; }
    Report& report() { return s.report; }
    double mw() const { return s.calc.curcompound.mw; }
    // The facility's shares of what enters it: emitted, degraded, removed,
    // left in units, sent to control and passed out at the exits.
    double accounted() const {
        const compoundsumrec sums = findsums(s.project, s.calc);
        return static_cast<double>(sums.sumEmis) + sums.sumRemov + sums.sumRemain + sums.sumcontrol + sums.sumExit;
    }
    // A network whose air flows have no balanced solution (air that a drop
    // draws or a line or link carries with no way out): the compound stops
    // at `unit`, the user is told once, and no unit keeps a figure.
    void expectairstop(int unit) const {
        EXPECT_EQ(s.calc.faultunit, unit);
        EXPECT_TRUE(s.calc.resultsstopped());
        const std::string& note = s.calc.stopnote;
        EXPECT_EQ(note.rfind("The calculation of ", 0), 0u) << note;
        EXPECT_NE(note.find(" stopped at unit " + std::to_string(unit) + " ("), std::string::npos) << note;
        EXPECT_NE(note.find("): the air flows of the collection system did not converge (residual "),
                  std::string::npos)
            << note;
        int told = 0;
        for (const auto& m : world().headless().messages.shown)
            if (m.text.find("did not converge") != std::string::npos) ++told;
        EXPECT_EQ(told, 1);
        EXPECT_EQ(keptfigures(s.calc, s.project.unitcount), std::vector<std::string>{});
    }

    // A layout refused before any calculation: the user is told once why,
    // in a text that holds `why`, and no unit keeps a figure.
    const std::string& expectrefused(const std::string& why) const {
        const auto& shown = world().headless().messages.shown;
        static const std::string none;
        EXPECT_EQ(shown.size(), 1u);
        if (shown.size() != 1) return none;
        EXPECT_NE(shown[0].text.find(why), std::string::npos) << shown[0].text;
        EXPECT_EQ(keptfigures(s.calc, s.project.unitcount), std::vector<std::string>{});
        return shown[0].text;
    }

private:
    Session& s;
};

constexpr long chloroform = 38;
constexpr long benzene = 95;

// A lift station's displaced air goes down its vent link into the open
// surface the link ends at, in the same pass: 10 L/s of water displace
// 10000 cm3/s of air, 10000 / 22400 x 273 / 295 = 0.41313 mol/s at 22 C.
// The link has no flow of its own: it takes the displaced air.
TEST(VentNetworks, ALiftStationsGasReachesTheUnitItsLinkEndsAtInOnePass) {
    ASSERT_TRUE(world().ready);
    Network n(chloroform);
    n.waste(1, "sewage", 10, 22, 10);
    n.unit(1, 15, 2).waste = 1;
    n.unit(2, 21, 4);
    n.link(3, 1, 2, 0);
    n.unit(4, 46, 4);
    n.defaults();
    n.parms(1, {{2, 22}});
    n.parms(2, {{2, 22}});
    n.run(1);
    const double gm = 10000.0 / 22400 * 273 / 295;
    const resultrec& station = n.result(1);
    const resultrec& link = n.result(3);
    const resultrec& basin = n.result(2);
    EXPECT_EQ(n.unitof(3).cmr, 0.0f); // as the user left it: 0 takes all
    EXPECT_NEAR(n.unitof(3).uvent, 10000.0f, 1e-2);
    EXPECT_NEAR(station.gmduct, gm, gm * 1e-6);
    EXPECT_NEAR(link.gmvent, gm, gm * 1e-6);
    EXPECT_GT(link.vup, 0.0f);
    EXPECT_NEAR(link.vup, link.gmvent * link.yvent * n.mw(), link.vup * 1e-5);
    // The open surface took the station's gas as its addition.
    EXPECT_NEAR(basin.unittrans, link.vup, link.vup * 1e-4);
}

// A unit whose vent gas goes to the air at the unit (no vent link) shows
// that emission as its own: eunit is what it emits.
TEST(VentNetworks, AUnitWithoutALinkShowsItsEmissionAsItsOwn) {
    ASSERT_TRUE(world().ready);
    const struct {
        const char* name;
        int type;
        std::initializer_list<std::pair<int, double>> parms;
    } cases[] = {
        // 20 m x 5 m x 1 m, kl 1e-5 m/s, 0.01 m3/s of vent air.
        {"open surface", 21, {{2, 25}, {3, 1e-5}, {4, 20}, {5, 5}, {6, 1}, {7, 0.01}, {19, 7}}},
        {"covered clarifier", 25, {{17, 1}, {16, 1e-3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Network n(benzene);
        n.waste(1, "process water", 20, 25, 50);
        n.unit(1, c.type, 2).waste = 1;
        n.unit(2, 46, 2);
        n.defaults();
        n.parms(1, c.parms);
        n.run(1);
        const resultrec& r = n.result(1);
        EXPECT_GT(r.e, 0.0f);
        EXPECT_EQ(r.eunit, r.e);
    }
}

// The unit types whose models take in the gas their vent links bring.
bool takesgas(int type) {
    for (int t : {17, 18, 20, 21, 22, 24, 26, 27, 28, 29, 30, 37, 38})
        if (t == type) return true;
    return false;
}

// Every unit type whose model takes in no gas, fed 5 L/s of gas at
// 1000 ppmv through a vent link beside 20 L/s of water: the gas's compound
// is counted at the unit and leaves it, to the air at the unit or, with a
// vent link of its own, down that link; the unit's balance closes. A
// treatment or livestock unit books the compound as its addition; a
// collection unit as the gas its links bring (vup). A collection unit
// heading its line, whose line ends in the exit's water, lets no air out
// down its line: without a link of its own the 5000 cm3/s the link brings
// have no way out, the air flows have no balanced solution, and its
// compound stops there without a figure, unless it has an opening whose
// flow its water sets: that opening lets out what the link brings. With a
// link of its own (no flow of its own) that link carries on the 5000 cm3/s
// (0.2045 mol/s, 0.01597 g/s of benzene) from link to link and lets them
// out; its water's drop draws no air where the unit has no opening (the J
// trap, the sealed headspace unit, the waterfall) or its line no way for
// it (the covered trench): the network balances, 5000 in and 5000 out. An
// open channel and an open sump have the way, and so has a lift station: a
// link of its own carries on what the links bring it, and without one its
// vent lets that out. A link may neither end at nor start at a pressure
// conduit, which runs full: that layout is refused, naming the link.
TEST(VentNetworks, GasBroughtToAUnitWithoutAGasModelIsCounted) {
    ASSERT_TRUE(world().ready);
    int checked = 0, collections = 0, stopped = 0, refused = 0;
    for (int type : registeredtypes()) {
        if (type == 16 || type == 17 || takesgas(type) || (type >= 46 && type <= 50) || type == 57) continue;
        const bool collection = type < 16;
        for (const bool ownlink : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "type " << type << (ownlink ? " with its own vent link" : ""));
            Network n(benzene);
            n.waste(1, "process water", 20, 25, 10);
            n.waste(2, "process gas", 5, 25, 1000, "GAS");
            n.unit(1, type, 2).waste = 1;
            n.unit(2, 46, 2);
            n.unit(3, 12, 3).waste = 2;
            n.link(4, 3, 1, 5000);
            if (ownlink) n.link(5, 1, 5, 0);
            n.defaults();
            n.run(2);
            if (type == 14) {
                // Nothing is calculated: the user is told which links to lay
                // again.
                const std::string& note = n.expectrefused("Unit 4 (unit 4) ends at unit 1 (def.pressure condu), a "
                                                          "pressure conduit, which runs full and has no headspace to "
                                                          "take the gas in");
                EXPECT_EQ(note.find("Unit 5 (unit 5) starts at unit 1") != std::string::npos, ownlink) << note;
                ++refused;
                continue;
            }
            // A lift station's own link carries on what links bring it, with
            // the air its pumping displaces, and without one its vent lets
            // it out: that air has its way out. So does any unit's own link.
            // A unit heading its line whose opening takes the air its water
            // displaces lets out there what the link brings.
            if (collection && !ownlink && type != 1 && type != 7 && type != 15 &&
                !headventbalances(n.project(), n.calc(), 1)) {
                n.expectairstop(1);
                ++stopped;
                continue;
            }
            const resultrec& r = n.result(1);
            const resultrec& gas = n.result(4);
            const double brought = static_cast<double>(gas.gmvent) * gas.yvent * n.mw();
            ASSERT_GT(brought, 0);
            if (collection) {
                // 5 L/s at 25 C hold 5 / 22.4 x 273 / 298 mol/s of gas.
                const double stream = 5.0 / 22.4 * 273 / 298 * 1000e-6 * n.mw();
                EXPECT_NEAR(r.vup, stream, 1e-4 * stream);
                EXPECT_GE(r.vup, brought * (1 - 1e-5));
                if (ownlink) {
                    // Down the link, which lets it out to the air: the
                    // 5 / 22.4 x 273 / 298 = 0.20449 mol/s brought, with
                    // whatever air the unit hands it.
                    const resultrec& own = n.result(5);
                    EXPECT_GE(own.gmvent, 5.0 / 22.4 * 273 / 298 * (1 - 1e-5));
                    EXPECT_GE(own.vup, brought * (1 - 1e-5));
                    EXPECT_NEAR(own.e, own.vup, 1e-5 * own.vup);
                } else {
                    // A covered sump's, a weir's or a lift station's water
                    // meets that gas in its stage: what it takes up of it
                    // (the gas richer than the water) stays in the water.
                    const double takenup = type == 8 || type == 13 || type == 15 ? r.unittrans : 0.0f;
                    EXPECT_GE(static_cast<double>(r.e) + takenup, brought * (1 - 1e-5));
                }
                // A lift station hands its link the air its pumping
                // displaces, counted on the gas side, where its stage takes
                // the compound from the water: the two agree to 1e-4, as
                // the model harness weighs every collection unit.
                const unitbalance b = balanceofunit(n.project(), n.calc(), 1);
                EXPECT_NEAR(b.leaving(), b.entering, (type == 15 ? 1e-4 : 1e-6) * b.entering);
                // The facility's shares make up what its water and gas bring.
                EXPECT_NEAR(n.accounted(), 1.0, type == 15 ? 1e-4 : 1e-6);
                ++collections;
                continue;
            }
            EXPECT_GE(r.unittrans, brought * (1 - 1e-5));
            const double in = static_cast<double>(r.cin) + r.unittrans;
            const double handed = ownlink ? n.result(5).vup : 0.0;
            if (ownlink) EXPECT_GE(handed, brought * (1 - 1e-5));
            else EXPECT_GE(r.e + r.econtrol, brought * (1 - 1e-5));
            const double kept = static_cast<double>(r.fsludgekept) * in + r.fremain;
            const double out = static_cast<double>(r.e) + r.econtrol + handed + r.crem + kept + r.cout;
            EXPECT_NEAR(out, in, 1e-6 * in);
            if (!ownlink) {
                const unitbalance b = balanceofunit(n.unitof(1), r);
                EXPECT_NEAR(b.emitted + b.biodegraded + b.sorbed + b.removed + b.passedon, b.entering,
                            1e-6 * b.entering);
            } else {
                // The unit in its network counts what its link carries on.
                const unitbalance b = balanceofunit(n.project(), n.calc(), 1);
                EXPECT_NEAR(b.passedonbylink, handed, 1e-6 * in);
                EXPECT_NEAR(b.leaving(), b.entering, 1e-6 * b.entering);
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
    // The three with a way out (1, 7, 15) and the five whose opening lets
    // the link's air out (3, 4, 5, 8, 10), each with and without its own
    // link (2 x 8), and with their own link the four that stop without it.
    EXPECT_EQ(collections, 20);
    // The collection types 1 to 15 but 6 and 9 (which run no model), less
    // those and the pressure conduit, without a link of their own: the
    // covered trench (no headspace), the J trap, the sealed headspace unit
    // and the waterfall.
    EXPECT_EQ(stopped, 4);
    EXPECT_EQ(refused, 2);
}

// A covered manhole, the head of its line, venting 2000 cm3/s into a
// covered clarifier's headspace, its line ending under the clarifier's
// water: the manhole's exit is sealed, so the link draws its 2000 cm3/s from
// the manhole's headspace. Its 20 L/s of waste would set 20000 cm3/s of drop
// air at its opening, but that air has no way out: the opening lets in the
// link's 2000 cm3/s and no more, the closed line carries them to the link,
// and the node balances (2000 in - 2000 along the line = 0). Without an
// opening nothing lets them in: the run stops at the manhole, saying why.
// Where it calculates, the facility's shares make up what enters. (A link's
// gas booked at a clarifier on a network whose air has its way:
// GasCarriedOnFromCollectionUnitToUnitIsCountedOnce.)
TEST(VentNetworks, ALineEndingUnderAClarifiersWaterDrawsNoDropAir) {
    ASSERT_TRUE(world().ready);
    for (const bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "with an opening" : "without an opening");
        Network n(benzene);
        n.waste(1, "process water", 20, 35, 50);
        n.unit(1, 5, 2).waste = 1;
        n.unit(2, 25, 3);
        n.unit(3, 46, 3);
        n.link(4, 1, 2, 2000);
        n.defaults();
        n.parms(2, {{17, 1}, {16, 1e-3}});
        if (!opening) n.unitat(1).cmarea = 0;
        ASSERT_EQ(n.unitof(1).cmarea > 10, opening);
        n.run(2);
        if (!opening) {
            n.expectairstop(1);
            EXPECT_NE(n.calc().stopnote.find("the air drawn from unit 1 (def.manhole) has no way in: its line ends "
                                             "at unit 2 (def.circular clari), which takes no air from it, and the "
                                             "unit has no opening"),
                      std::string::npos)
                << n.calc().stopnote;
            continue;
        }
        ASSERT_FALSE(n.calc().resultsstopped()) << n.calc().stopnote;
        const ventrec& node = n.calc().ventrec[1];
        ASSERT_EQ(node.sealout, 1);
        ASSERT_TRUE(lineclosed(node));
        EXPECT_EQ(node.noairway, 0);
        // In at the opening and along the line: the link's draw, none of
        // the drop's 20000 cm3/s.
        EXPECT_EQ(n.unitof(1).vent, 2000.0f);
        EXPECT_EQ(n.unitof(1).uvent, 2000.0f);
        // The node as the vent pattern lists it: what its opening takes in
        // less what its line carries on to the link leaves nothing, and the
        // link carries what the line brings it.
        const double tolerance = std::as_const(n.project()).generalSettings().convergenceTolerance();
        EXPECT_NEAR(node.targetflow, 2000.0, tolerance);
        EXPECT_NEAR(node.targetflow - node.airflow, 0.0, tolerance);
        EXPECT_LE(node.residual, tolerance);
        EXPECT_NEAR(n.unitof(4).uvent, node.airflow, tolerance);
        // The same air in moles: what comes in leaves by the line and the
        // link takes it (their molar volumes at 273 and 273.16 K differ by
        // 2e-5 at 35 C).
        EXPECT_GT(n.result(1).gmvent, 0.0f);
        EXPECT_FLOAT_EQ(n.result(1).gmline, n.result(1).gmvent);
        EXPECT_NEAR(n.result(4).gmvent, n.result(1).gmvent, 1e-4 * n.result(1).gmvent);
        EXPECT_NEAR(n.accounted(), 1.0, 1e-6);
        const std::string note = airwaynote(n.project(), n.calc(), 1);
        EXPECT_EQ(note.find("none is drawn in"), std::string::npos) << note;
        EXPECT_EQ(note.find("no air moves along it"), std::string::npos) << note;
    }
}

// Unit 1 of `type` taking 7.5 L/s of water at 150 ppm, its line ending at
// the exit 2; a vent link 3 drawing `link` cm3/s from its headspace (none
// for 0) and a water diversion 4 taking `fraction` of its water (none for
// 0); calculated in two passes.
void layheadunit(Network& n, int type, float link, float fraction) {
    n.waste(1, "process water", 7.5f, 40, 150);
    n.unit(1, type, 2).waste = 1;
    n.unit(2, 46, 2);
    if (link > 0) n.link(3, 1, 3, link);
    if (fraction > 0) {
        unitrec& d = n.unit(4, 47, 2);
        d.startunit = 1;
        d.rsv4 = fraction;
        d.stat1 = 1;
    }
    n.defaults();
    n.run(2);
}

// A covered sump at the head of its line, whose exit (the facility's exit)
// takes no air, with a vent link of 400000 cm3/s that draws from its
// headspace and a diversion that takes 55% of its water after it: its
// stage works on all the water that reaches it, so the gas its line carries
// to the link leaves the stage in equilibrium with the water the line
// carries and gives back next to nothing (a stage on the 45 % that stays
// would leave that gas 2.2 times too rich, and the line would give back a
// thousandth of the load and more). What it gives back is the sump's own:
// the gas its water gave off (feunit x cin) reaches the link less what it
// gave back, the water leaves with it, and the sump and the facility keep
// the balance with nothing counted twice.
TEST(VentNetworks, WhatALinesAirGivesBackToItsWaterIsTheUnitsOwn) {
    ASSERT_TRUE(world().ready);
    Network n(benzene);
    layheadunit(n, 8, 400000, 0.55f);
    ASSERT_FALSE(n.calc().resultsstopped()) << n.calc().stopnote;
    EXPECT_EQ(n.unitof(1).vent, 400000.0f);
    const resultrec& r = n.result(1);
    EXPECT_LT(std::fabs(r.cmtr), 1e-4 * r.cin);
    const double given = static_cast<double>(r.cin) * r.feunit;
    EXPECT_NEAR(static_cast<double>(n.result(3).vup) + r.e, given - r.cmtr, 1e-5 * given);
    EXPECT_NEAR(r.cout, static_cast<double>(r.cline) + r.cmtr, 1e-5 * r.cin);
    const unitbalance b = balanceofunit(n.project(), n.calc(), 1);
    EXPECT_NEAR(b.entering, r.cwaste, 1e-6 * r.cwaste);
    EXPECT_NEAR(b.leaving(), b.entering, 1e-5 * b.entering);
    EXPECT_NEAR(n.accounted(), 1.0, 1e-5);
}

// A diversion at a sump or a lift station takes its share of what leaves
// the unit: the unit's stage works on all the water that reaches it, 7.5 L/s
// carrying 7.5 x 150 mg/s, whatever the diversion (55 %) then takes. With
// clean gas entering a stage of full approach, the gas of N mol/s leaves
// with Gc / (Gc + Lc) of the compound: Gc = N y* MW, y* the mole fraction in
// equilibrium with the water at weight fraction x, Lc = Q x with Q = 7500
// g/s of water (a stage on the 3375 g/s the diversion leaves would strip
// 0.964 in place of 0.923 at the covered sump, 0.183 in place of 0.092 at
// the lift station). The covered sump's gas is what its vent link draws
// (400000 cm3/s); the lift station's is the air the water it pumps on down
// its line displaces. An open sump's surface works on the same water with
// or without the diversion, and so does a treatment unit.
TEST(VentNetworks, AUnitsStageWorksOnAllTheWaterThatReachesIt) {
    ASSERT_TRUE(world().ready);
    const struct {
        const char* name;
        int type;
        float link;   // cm3/s a vent link draws from the unit's headspace
        bool stage;   // a headspace stage on clean gas
    } cases[] = {
        {"open sump", 7, 0, false},
        {"covered sump", 8, 400000, true},
        {"lift station", 15, 0, true},
        {"clarifier", 25, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double fe[2] = {0, 0};
        for (const bool diverted : {false, true}) {
            SCOPED_TRACE(diverted ? "diverted" : "undiverted");
            Network n(benzene);
            layheadunit(n, c.type, c.link, diverted ? 0.55f : 0.0f);
            ASSERT_FALSE(n.calc().resultsstopped()) << n.calc().stopnote;
            const resultrec& r = n.result(1);
            const unitrec& u = n.unitof(1);
            ASSERT_NEAR(u.wflow, diverted ? 7.5 * 0.45 : 7.5, 1e-5);
            ASSERT_NEAR(r.cin, 1.125, 1e-6);
            fe[diverted] = r.feunit;
            if (!c.stage) continue;
            // The gas: the link's draw, or the air the water pumped on
            // displaces, at the unit's temperature.
            const double G = c.link > 0 ? c.link : 1000.0 * u.wflow;
            const double N = G / 22400 * 273 / (273 + u.temp);
            const double Q = 7500, x = 1.125 / Q, K = r.koc, MW = n.mw();
            const double Gc = N * K * x / (x + (1 - x) * MW / 18) * MW, Lc = Q * x;
            EXPECT_NEAR(r.feunit, Gc / (Gc + Lc), 1e-6);
        }
        EXPECT_GT(fe[0], 1e-4);
        if (!c.stage) {
            EXPECT_NEAR(fe[1], fe[0], 1e-6 * fe[0]);
        }
    }
}

// The figure a calculation's step lines give after `label` in the last line
// that holds it; NaN without one.
double steplinefigure(const Report& report, const std::string& label) {
    for (long i = report.reportcount; i >= 1; --i) {
        const std::string& line = report.line(i);
        const auto at = line.find(label);
        if (at != std::string::npos) return std::stod(line.substr(at + label.size()));
    }
    return std::nan("");
}

// A land unit (a landfill, the two land treatments, a flux chamber, a field
// application) spreads all that reaches it: 7.5 L/s of water at 150 ppm with
// 400 ppm oil and 2000 ppm solids, 1.125 g/s of the compound. A diversion
// at the unit takes its share of what leaves it: a water diversion 55 % of
// the water (and with it of the oil and solids), an oil diversion half the
// oil, a solids diversion half the solids. The layer is the same with or
// without it: the landfill's fill holds 0.5 x 1.125 / 7500 = 7.5E-05 g/cc of
// the compound, the soil of a land treatment 150 ppm x 0.02 g/cc = 3 mg/L
// (a layer of the 45 % of the water that goes on would hold them 1 / 0.45
// times richer, and the flux chamber's rates would be as much higher), and
// the shares of what enters that the unit emits, degrades and keeps are the
// same (with half the oil or solids the compound would divide otherwise).
TEST(VentNetworks, ALandUnitWorksOnAllThatReachesIt) {
    ASSERT_TRUE(world().ready);
    const struct {
        const char* name;
        int type;
        std::initializer_list<std::pair<int, double>> parms;
        const char* label; // a step line's figure of the layer
        double figure;     // its value by hand (0: the same with and without a diversion)
    } units[] = {
        // 1 ha, 3 m deep, half of it waste liquid, a month after filling;
        // biogas and a Monod sink (whose rate hangs on the concentration).
        {"landfill", 43, {{3, 1}, {4, 0.2}, {5, 0.5}, {6, 1}, {12, 0.5}, {14, 1e-3}, {15, 3}, {16, 1}, {17, 1}, {18, 1}},
         "The concentration in landfill is ", 7.5e-5},
        {"land treatment", 44, {{3, 20}, {7, 0.2}, {9, 0.02}}, "Total loading of compound (mg/L)in soil ", 3},
        {"land treatment of sludge", 45, {{3, 20}, {7, 0.2}, {9, 0.02}}, "Total loading of compound (mg/L)in soil ",
         3},
        // a 5 cm zone, half pores, 30 % air, 10 m2, 5 L/min through the chamber
        {"flux chamber", 54, {{3, 5}, {4, 0.5}, {5, 0.3}, {9, 1}, {11, 10}, {12, 5}},
         "The average rate based on specified area is ", 0},
        // 1 cm spread on 100 m2 as a slab, 5 % solids, a minute
        {"field application", 59, {{3, 1}, {6, 1}, {7, 0.0007}, {9, 1.2}, {11, 100}, {12, 0.05}}, nullptr, 0},
    };
    const struct {
        const char* name;
        int type;          // 0: no diversion
        float water;       // share of the water
        float load;        // set share of its load (oil or solids)
        float oil, solids; // g/s going on along the unit's line
    } diversions[] = {{"none", 0, 0, 0, 3, 15},
                      {"water", 47, 0.55f, 0, 0.45f * 3, 0.45f * 15},
                      {"oil", 48, 0, 0.5f, 0.5f * 3, 15},
                      {"solids", 49, 0, 0.5f, 3, 0.5f * 15}};
    for (const auto& c : units) {
        SCOPED_TRACE(c.name);
        // The shares of what enters that the unit emits, that leave it as
        // its emission, that it degrades and that it keeps; the layer's figure.
        std::array<double, 4> undiverted{};
        double figure = 0;
        for (const auto& d : diversions) {
            SCOPED_TRACE(d.name);
            // The network calculated whole, or with the unit's step lines
            // (which stop the calculation after it).
            const auto lay = [&](Network& n, bool steps) {
                wasterec& w = n.waste(1, "process water", 7.5f, 25, 150);
                w.oil = 400;
                w.solids = 2000;
                n.unit(1, c.type, 2).waste = 1;
                n.unit(2, 46, 2);
                if (d.type != 0) {
                    unitrec& v = n.unit(4, d.type, 2);
                    v.startunit = 1;
                    v.rsv4 = d.water;
                    v.rsv5 = d.load;
                    v.stat1 = 1;
                }
                n.defaults();
                n.parms(1, c.parms);
                n.report().reportcount = 0;
                n.report().printdetails = steps ? 1 : 0;
                n.run(2);
                n.report().printdetails = 0;
            };
            if (c.label) {
                Network n(benzene);
                lay(n, true);
                const double f = steplinefigure(n.report(), c.label);
                if (c.figure > 0) {
                    EXPECT_NEAR(f, c.figure, 1e-3 * c.figure);
                } else if (d.type == 0) {
                    figure = f;
                    EXPECT_GT(f, 0);
                } else {
                    EXPECT_NEAR(f, figure, 1e-4 * figure);
                }
            }
            Network n(benzene);
            lay(n, false);
            ASSERT_FALSE(n.calc().resultsstopped()) << n.calc().stopnote;
            const resultrec& r = n.result(1);
            const unitrec& u = n.unitof(1);
            ASSERT_NEAR(r.cin, 1.125, 1e-6);
            ASSERT_NEAR(u.wflow, 7.5 * (1 - d.water), 1e-5);
            ASSERT_NEAR(u.oil, d.oil, 1e-5);
            // The field application counts its solids as a share of its water.
            if (c.type != 59) {
                ASSERT_NEAR(u.solids, d.solids, 1e-4);
            }
            const std::array<double, 4> shares = {r.feunit, r.e / r.cin, r.crem / r.cin, r.fremain / r.cin};
            if (d.type == 0) {
                undiverted = shares;
                // The flux chamber keeps its fraction to its step lines.
                if (c.type != 54) {
                    EXPECT_GT(shares[0], 1e-3);
                    EXPECT_LT(shares[0], 0.99);
                }
                continue;
            }
            for (std::size_t k = 0; k < shares.size(); ++k)
                EXPECT_NEAR(shares[k], undiverted[k], 1e-5 * undiverted[k] + 1e-9) << "share " << k;
            EXPECT_NEAR(n.accounted(), 1.0, 1e-4);
        }
    }
}

// A covered line (a manhole's) or a covered clarifier venting 2000 cm3/s
// into the headspace of the collection unit below, the facility's exit,
// whose line ends open to the air: that unit books what the link's gas
// carries, which leaves it to the air; the facility's shares (emitted,
// degraded, removed, left, passed out) make up what enters, and each
// collection unit keeps its balance in the network.
TEST(VentNetworks, ALineOrClarifierVentingIntoACollectionUnitBalancesOverTheFacility) {
    ASSERT_TRUE(world().ready);
    const struct {
        const char* name;
        int from, into;
    } cases[] = {
        {"manhole into manhole", 5, 5},
        {"clarifier into manhole", 25, 5},
        {"manhole into open sump", 5, 7},
        {"manhole into lift station", 5, 15},
        {"manhole into area drain", 5, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Network n(benzene);
        n.waste(1, "process water", 20, 35, 50);
        n.unit(1, c.from, 2).waste = 1;
        n.unit(2, c.into, 2);
        n.link(4, 1, 2, 2000);
        n.defaults();
        for (int k : {1, 2})
            if (n.unitof(k).type == 25) n.parms(k, {{17, 1}, {16, 1e-3}});
        n.run(2);
        const resultrec& below = n.result(2);
        const double carried = n.result(4).vup;
        EXPECT_GT(carried, 0.0);
        EXPECT_NEAR(below.vup, carried, 1e-5 * carried);
        EXPECT_NEAR(n.accounted(), 1.0, 1e-4);
        for (int k : {1, 2}) {
            if (n.unitof(k).type >= 16) continue;
            SCOPED_TRACE("unit " + std::to_string(k));
            const unitbalance b = balanceofunit(n.project(), n.calc(), k);
            EXPECT_NEAR(b.leaving(), b.entering, 1e-6 * b.entering);
        }
    }
}

// Gas carried on from collection unit to collection unit: a manhole line
// vents into a second manhole, whose own link takes its gas, with what it was
// brought, into a covered clarifier. More passes carry nothing twice, and
// the facility and every collection unit in it keep the balance.
TEST(VentNetworks, GasCarriedOnFromCollectionUnitToUnitIsCountedOnce) {
    ASSERT_TRUE(world().ready);
    double carried[2] = {0, 0};
    for (const int passes : {3, 6}) {
        SCOPED_TRACE(std::to_string(passes) + " passes");
        Network n(benzene);
        n.waste(1, "process water", 20, 35, 50);
        n.unit(1, 5, 2).waste = 1;
        n.unit(2, 5, 3);
        n.unit(3, 25, 6);
        n.link(4, 1, 2, 2000);
        n.link(5, 2, 3, 1000);
        n.unit(6, 46, 6);
        n.defaults();
        n.parms(3, {{17, 1}, {16, 1e-3}});
        n.run(passes);
        EXPECT_TRUE(world().headless().messages.shown.empty());
        const double first = n.result(4).vup, second = n.result(5).vup;
        EXPECT_GT(first, 0.0);
        EXPECT_NEAR(n.result(2).vup, first, 1e-5 * first);
        EXPECT_GE(second, first * (1 - 1e-6));
        EXPECT_NEAR(n.result(3).unittrans, second, 1e-5 * second);
        carried[passes == 3 ? 0 : 1] = second;
        EXPECT_NEAR(n.accounted(), 1.0, 1e-4);
        for (int k : {1, 2}) {
            SCOPED_TRACE("unit " + std::to_string(k));
            const unitbalance b = balanceofunit(n.project(), n.calc(), k);
            EXPECT_NEAR(b.leaving(), b.entering, 1e-6 * b.entering);
        }
    }
    EXPECT_NEAR(carried[1], carried[0], 1e-6 * carried[0]);
}

// A covered manhole with a drop and a sloped line: its waste's drop draws in
// air that its line carries on.
unitrec& coveredmanhole(unitrec& u) {
    u.stat1 = 1;
    u.temp = 25;
    u.cmarea = 45.6f;
    u.cmr = 5.1f;
    u.cmdrop = 90;
    u.rad = 15;
    u.leng = 5000;
    u.slope = 0.004f;
    u.pH = 7;
    return u;
}

// Three covered manholes whose lines carry the air the two wastes' drops
// draw in, into an open surface: what the lines' air strips from the water
// reaches the surface's model as the load it works on, so that every unit
// and the whole facility keep the balance.
TEST(VentNetworks, WhatTheLinesAirTakesFromTheWaterReachesTheUnitsBelow) {
    ASSERT_TRUE(world().ready);
    Network n(chloroform);
    n.waste(1, "sewage", 2, 25, 10);
    n.waste(2, "sewage", 1, 25, 20);
    for (int k = 1; k <= 3; ++k) n.unit(k, 5, k + 1);
    n.unit(4, 21, 5);
    n.unit(5, 46, 5);
    n.defaults();
    n.parms(4, {{2, 25}, {3, 1e-5}, {4, 20}, {5, 5}, {6, 1}, {7, 0.01}, {19, 7}});
    for (int k = 1; k <= 3; ++k) {
        unitrec& u = coveredmanhole(n.unitat(k));
        u.waste = static_cast<std::int16_t>(k < 3 ? k : 0);
    }
    n.run(1);
    ASSERT_TRUE(world().headless().messages.shown.empty());
    EXPECT_GT(n.unitof(2).uvent, 0.0f);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(n.result(k + 1).cup, n.result(k).cout, 1e-6 * n.result(k).cout);
    EXPECT_GT(n.result(4).e, 0.0f);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("unit " + std::to_string(k));
        const unitbalance b = balanceofunit(n.project(), n.calc(), k);
        EXPECT_NEAR(b.leaving(), b.entering, 1e-6 * b.entering);
    }
    const compoundsumrec sums = findsums(n.project(), n.calc());
    EXPECT_NEAR(static_cast<double>(sums.sumEmis) + sums.sumExit, 1.0, 1e-6);
}

// Every collection type behind a covered manhole whose line carries the air
// its waste's drop draws in, with the compound that air strips, alone and
// with a vent link of its own, the unit the facility's exit, its line open
// to the air there: whatever the line's air brings the unit leaves it by a
// path the facility counts (a sealed headspace that lets no gas out emits
// it, or its link carries it on), every collection unit keeps its balance,
// and the facility's shares (emitted, degraded, removed, left, sent to
// control, passed out) make up what enters. An open channel, a covered
// trench or a full pipe takes no air from the line above: the manhole's
// drop air would have no way out, so the manhole draws none and its line
// carries none, and the facility keeps its balance all the same. A full
// pipe has no headspace for a link to draw from: a link of its own is
// refused, naming the link, and nothing is calculated. Each the same
// whether the unit's start unit is empty (as the sheets leave it) or the
// manhole (as the window draws it).
TEST(VentNetworks, EveryCollectionTypeBehindALineCarryingAirKeepsTheFacilityBalance) {
    ASSERT_TRUE(world().ready);
    int checked = 0;
    for (int type : registeredtypes()) {
        if (type >= 16) continue;
        for (const bool ownlink : {false, true})
        for (const int drawn : {0, 1}) {
            SCOPED_TRACE("type " + std::to_string(type) + (ownlink ? " with its own vent link" : "") +
                         ", start unit " + std::to_string(drawn));
            Network n(chloroform);
            n.waste(1, "sewage", 2, 25, 10);
            n.waste(2, "sewage", 1, 25, 20);
            n.unit(1, 5, 2).waste = 1;
            n.unit(2, type, 2).waste = 2;
            if (ownlink) n.link(4, 2, 4, 1000);
            n.defaults();
            coveredmanhole(n.unitat(1));
            n.unitat(2).startunit = static_cast<std::int16_t>(drawn);
            n.run(2);
            if (type == 2 && ownlink) {
                // The trench has no headspace (no height): its link draws
                // air that is not there.
                n.expectairstop(2);
                EXPECT_NE(n.calc().stopnote.find("the air drawn from unit 2 (def.covered trench) has no way in: "
                                                 "its line has no headspace"),
                          std::string::npos)
                    << n.calc().stopnote;
                ++checked;
                continue;
            }
            if (type == 14 && ownlink) {
                n.expectrefused("Unit 4 (unit 4) starts at unit 2 (def.pressure condu), a pressure conduit, "
                                "which runs full and has no headspace to draw air from");
                ++checked;
                continue;
            }
            ASSERT_FALSE(n.calc().resultsstopped()) << n.calc().stopnote;
            const resultrec& line = n.result(1);
            if (type == 1 || type == 2 || type == 14) {
                EXPECT_EQ(n.calc().ventrec[1].noairway, 1);
                EXPECT_EQ(n.unitof(1).vent, 0.0f);
                EXPECT_EQ(n.unitof(1).uvent, 0.0f);
                EXPECT_EQ(line.gmout, 0.0f);
            } else {
                // The manhole's headspace air takes up compound; its line
                // carries that air into the unit.
                EXPECT_GT(line.yunit, 0.0f);
                EXPECT_GT(line.gmout, 0.0f);
                EXPECT_GT(line.yout, 0.0f);
            }
            EXPECT_NEAR(n.accounted(), 1.0, 1e-6);
            for (int k = 1; k <= 2; ++k) {
                SCOPED_TRACE("unit " + std::to_string(k));
                const unitbalance b = balanceofunit(n.project(), n.calc(), k);
                EXPECT_NEAR(b.leaving(), b.entering, 1e-6 * b.entering);
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

} // namespace
} // namespace tarven::testing
