// The model inlet and the result store, with the report values and the
// hydrolysis term.
#include "enginefixture.h"

#include "engine/resultstore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarven::testing {
namespace {

struct Inlet {
    std::int16_t compartments = -9;
    double conc = -9, wind = -9, flow = -9, first = -9;
};

Inlet inlet(EngineWorld& w, int unit) {
    Inlet i;
    unitinlet(w.project, w.calc, unit, i.compartments, i.conc, i.wind, i.flow, i.first);
    return i;
}

TEST(UnitInlet, ConcentrationFromTheInletLoadOrTheFirstWaste) {
    struct Case {
        int type;
        float uwflow, cin;
        double conc;
        float cinafter;
    } cases[] = {
        {21, 2, 0.01f, 5, 0.01f},  // 0.01 g/s / 2 L/s x 1000 = 5 mg/L
        {21, 2, -0.3f, 0, 0},      // a negative load is stored as 0
        {35, 0, 0.01f, 40, 0.01f}, // no flow: the first waste's concentration
        {34, 0, 0, 40, 0},
        {36, -1, 0, 40, 0},
        {20, 0, 0.01f, 0, 0.01f},  // other types: 0
    };
    for (const Case& c : cases) {
        auto w = makeWorld();
        w->calc.compoundindex = 2;
        unitrec& u = w->unit(3, c.type, 3);
        u.waste = 4;
        u.waste2 = 5;
        w->project.wastes[4].conc[2] = 40;
        w->project.wastes[5].conc[2] = 70;
        w->results(3).uwflow = c.uwflow;
        w->results(3).cin = c.cin;
        EXPECT_FLOAT_EQ(static_cast<float>(inlet(*w, 3).conc), static_cast<float>(c.conc)) << c.type;
        EXPECT_EQ(w->results(3).cin, c.cinafter) << c.type;
    }
}

TEST(UnitInlet, WindFlowWithTheDivertedWaterAndTheFirstParameter) {
    auto w = makeWorld();
    w->project.generalSettings().windSpeed() = 447;
    unitrec& u = w->unit(3, 21, 3);
    u.wflow = 2;
    w->unit(10, 47, 4).wflow = 1.5f;
    w->unit(11, 47, 4).wflow = 0.25f;
    w->unit(12, 47, 4).wflow = 7;
    // Slots 1 and 2 filled, 3 empty, 4 filled: only 1 and 2 count.
    w->results(3).divslots = {0, 10, 11, 0, 12};
    w->calc.parmlist[2] = 14.5;
    const Inlet i = inlet(*w, 3);
    EXPECT_EQ(i.wind, 447);
    EXPECT_DOUBLE_EQ(i.flow, (2 + 1.5 + 0.25) / 1000); // m3/s
    EXPECT_EQ(w->results(3).divslots[0], 2);           // 1.75 L/s diverted, in whole L/s
    EXPECT_EQ(i.first, 14.5);
    EXPECT_EQ(i.compartments, 1);
}

TEST(UnitInlet, CompartmentsByType) {
    struct Case {
        int type, element;
        double value;
        int compartments;
    } cases[] = {
        {40, 10, 2.5, 2}, {40, 10, 0.4, 1}, {25, 10, 3.5, 4}, {32, 10, -2, 1}, {52, 18, 6.2, 6},
        {58, 18, 0, 1},   {22, 13, 3, 3},   {21, 13, 3, 1},   {40, 10, 1e6, 32767},
    };
    for (const Case& c : cases) {
        auto w = makeWorld();
        w->unit(3, c.type, 3);
        w->calc.parmlist[static_cast<std::size_t>(c.element)] = c.value;
        EXPECT_EQ(inlet(*w, 3).compartments, c.compartments) << c.type << " " << c.value;
    }
}

TEST(UnitInlet, GeneralOptionAndAmmoniaState) {
    for (int option : {-1, 0, 1, 4, 5}) {
        auto w = makeWorld();
        w->unit(3, 21, 3);
        w->project.generalSettings().unitInletOption() = static_cast<std::int16_t>(option);
        inlet(*w, 3);
        EXPECT_EQ(w->calc.generaloption, option >= 1 && option <= 4 ? option : 0) << option;
    }
    struct Case {
        int type, number;
        double nh3;
        int flag;
    } cases[] = {{51, 75, 0.8, 1}, {49, 75, 0, 0}, {50, 75, 0.8, 1}, {51, 74, 0, 0}};
    for (const Case& c : cases) {
        auto w = makeWorld();
        w->unit(3, c.type, 3);
        w->results(3).cin = 0.8f;
        w->calc.curcompound.number = static_cast<std::int16_t>(c.number);
        w->calc.nitrogenstate.nh3added = 5;
        w->calc.nitrogenstate.ammoniaflag = 1;
        inlet(*w, 3);
        EXPECT_FLOAT_EQ(static_cast<float>(w->calc.nitrogenstate.nh3added), static_cast<float>(c.nh3)) << c.type;
        EXPECT_EQ(w->calc.nitrogenstate.ammoniaflag, c.flag) << c.type;
    }
}

TEST(UnitInlet, AHugeDivertedFlowStaysInTheSixteenBitSlot) {
    auto w = makeWorld();
    w->unit(3, 21, 3);
    w->unit(10, 47, 4).wflow = 50000;
    w->results(3).divslots[1] = 10;
    inlet(*w, 3);
    EXPECT_EQ(w->results(3).divslots[0], 32767);
}

// storeunitresults(fe, fbio, area, height, control, other) on a load L.
struct Store {
    std::unique_ptr<EngineWorld> w = makeWorld();
    double fe;
    Store(float cin, float unittrans, double feIn) : fe(feIn) {
        w->unit(3, 21, 3);
        w->results(3).cin = cin;
        w->results(3).unittrans = unittrans;
    }
    const resultrec& r() { return w->results(3); }
    void run(double fbio, double area, double height, double control, double other) {
        storeunitresults(w->project, w->calc, 3, fe, fbio, 123, area, height, control, other);
    }
};

TEST(StoreUnitResults, TheFateOfTheLoad) {
    // L = 8 + 2 = 10 g/s; fe 0.3, control 0.5, fbio 0.2, other 0:
    // econtrol = 0.5 x 0.3 x 10 = 1.5, eunit = e = 1.5, cout = (1 - 0.3 - 0.2) x 10 = 5,
    // crem = 0.2 x 10 = 2; the caller's fe becomes 0.15.
    Store s(8, 2, 0.3);
    s.run(0.2, 250, 0, 0.5, 0);
    EXPECT_FLOAT_EQ(s.r().econtrol, 1.5f);
    EXPECT_FLOAT_EQ(s.r().eunit, 1.5f);
    EXPECT_FLOAT_EQ(s.r().e, 1.5f);
    EXPECT_FLOAT_EQ(s.r().cout, 5);
    EXPECT_FLOAT_EQ(s.r().cline, 5);
    EXPECT_FLOAT_EQ(s.r().crem, 2);
    EXPECT_FLOAT_EQ(s.r().feunit, 0.3f);
    EXPECT_FLOAT_EQ(s.r().fbio, 0.2f);
    EXPECT_EQ(s.r().area, 250);
    EXPECT_DOUBLE_EQ(s.fe, 0.15);
    EXPECT_EQ(s.r().fsludgekept, 0);
}

// The shares are stored as the model gives them. Where their rounding
// alone makes them pass 1 the largest is taken down to what the others
// leave of 1, so that what they leave to pass on is not below 0; shares
// that pass 1 by more than rounding are stored as they came, for the result
// check.
TEST(StoreUnitResults, StoredSharesPassOneNotByTheirRounding) {
    const struct {
        double fe, fbio;
        double feunit, fbioafter; // stored
    } cases[] = {
        // 0.3 + (0.7 and two last digits) = 1 and a last digit: fbio becomes
        // what 0.3 leaves of 1.
        {0.3, 0.7000000000000002, 0.3, 1 - 0.3},
        // fbio 1 - 1.14e-10 with 1.14e-10 adds to 1: both kept.
        {1.14e-10, 1 - 1.14e-10, 1.14e-10, 1 - 1.14e-10},
        // Shares whose rounding stays within 1 are kept as they are.
        {0.6, 0.4, 0.6, 0.4},
        {0.25, 0.5, 0.25, 0.5},
        {0.3, 0.7, 0.3, 0.7},
        // Shares that pass 1 by more than rounding are not fitted.
        {0.6, 0.45, 0.6, 0.45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fe << " + " << c.fbio);
        Store s(10, 0, c.fe);
        s.run(c.fbio, 0, 0, 0, 0);
        EXPECT_EQ(s.r().feunit, c.feunit);
        EXPECT_EQ(s.r().fbio, c.fbioafter);
        if (c.fe + c.fbio <= 1 + 1e-12) {
            EXPECT_LE(static_cast<double>(s.r().feunit) + s.r().fbio, 1.0);
        }
    }
}

TEST(StoreUnitResults, OtherPathsAndTheDiversionsReduceTheOutflow) {
    // L = 10, other 0.1: cout = (1 - 0.3 - 0.2 - 0.1) x 10 = 4, then the
    // diversions' inlets 1 and 0.5 come off: 2.5.
    Store s(10, 0, 0.3);
    s.w->results(3).divslots = {0, 20, 21};
    s.w->results(20).cin = 1;
    s.w->results(21).cin = 0.5f;
    s.run(0.2, 0, 0, 0, 0.1);
    EXPECT_FLOAT_EQ(s.r().cout, 2.5f);
    EXPECT_FLOAT_EQ(s.r().cline, 2.5f);
    EXPECT_FLOAT_EQ(s.r().e, 3);
    EXPECT_EQ(s.r().econtrol, 0);
}

TEST(StoreUnitResults, SourceHeight) {
    struct Case {
        float stored;
        double height;
        float after;
    } cases[] = {{1010, 2, 1010}, {5, 2, 2}, {5, 0, 5}, {1000, 3, 3}, {0, -1, 0}};
    for (const Case& c : cases) {
        Store s(1, 0, 0.1);
        s.w->results(3).srcheight = c.stored;
        s.run(0, 0, c.height, 0, 0);
        EXPECT_EQ(s.r().srcheight, c.after) << c.stored << " " << c.height;
    }
}

TEST(StoreUnitResults, NoOutflowClearsTheSorbedShares) {
    Store s(1, 0, 0.6);
    s.w->results(3).fsludge = 0.1f;
    s.w->results(3).fsolids = 0.2f;
    s.run(0.4, 0, 0, 0, 0); // cout = (1 - 0.6 - 0.4) x 1 = 0
    EXPECT_EQ(s.r().fsludge, 0);
    EXPECT_EQ(s.r().fsolids, 0);

    Store kept(1, 0, 0.5);
    kept.w->results(3).fsludge = 0.1f;
    kept.run(0.4, 0, 0, 0, 0);
    EXPECT_EQ(kept.r().fsludge, 0.1f);
}

TEST(StoreUnitResults, SludgeKeptByASettlingImpoundment) {
    // A settling impoundment (type 36 with csectl 1) without diversions, its
    // load's sorbed shares fsludge and fsolids; stored with fe, fbio and the
    // share `other` its other paths take.
    struct Case {
        float cin;
        double fe, fsludge, fsolids, fbio, other;
        float kept;
    };
    const Case cases[] = {
        // kept = cin x (fsludge + fsolids) = 2 x 0.2 = 0.4 g/s, a share of
        // the whole load like feunit and fbio: 0.4 / 2 = 0.2.
        {2, 0.1, 0.1, 0.1, 0, 0.5, 0.2f},
        // The model's emitted and degraded shares fill what the diverted and
        // kept share (other 0.6, of it 2 x 0.3 = 0.6 g/s kept, 0.3 of the
        // load) leave: fe 0.3 + fbio 0.1 = 0.4. The three shares the stream
        // balance takes are 0.3 + 0.1 + 0.3 = 0.7, not above 1 (the kept
        // sludge over the load the other paths leave, 0.6 / 0.8, gave 1.15).
        {2, 0.3, 0, 0.3, 0.1, 0.6, 0.3f},
        // Everything taken by the other paths: the kept share stays the kept
        // compound over the load, 2 x 0.1 / 2.
        {2, 0, 0.1, 0, 0, 1, 0.1f},
    };
    for (const Case& c : cases) {
        Store s(c.cin, 0, c.fe);
        s.w->project.units[3].type = 36;
        s.w->project.units[3].csectl = 1;
        s.w->results(3).fsludge = static_cast<float>(c.fsludge);
        s.w->results(3).fsolids = static_cast<float>(c.fsolids);
        s.run(c.fbio, 0, 0, 0, c.other);
        EXPECT_FLOAT_EQ(s.r().fsludgekept, c.kept) << c.other;
        EXPECT_LE(s.r().feunit + s.r().fbio + s.r().fsludgekept, 1.0f) << c.other;
    }
}

TEST(StoreUnitResults, ANoLoadUnitStoresZeros) {
    Store s(0, 0, 0.3);
    s.w->results(3).fsludgekept = 0.7f;
    s.run(0.2, 0, 0, 0.5, 0);
    EXPECT_EQ(s.r().fsludgekept, 0);
    EXPECT_EQ(s.r().cout, 0);
    EXPECT_EQ(s.r().e, 0);
}

TEST(ResultStore, UnitNumbersThatNameNoRecordChangeNothing) {
    auto w = makeWorld();
    const auto before = w->calc.unitresults;
    double fe = 0.3;
    for (int unit : {-1, 402, 30000}) {
        storeunitresults(w->project, w->calc, unit, fe, 0.1, 0, 1, 1, 0.5, 0);
        Inlet i = inlet(*w, unit);
        EXPECT_EQ(i.compartments, -9);
        EXPECT_EQ(i.flow, -9);
    }
    EXPECT_EQ(fe, 0.3);
    EXPECT_EQ(w->calc.unitresults, before);
}

TEST(ResultList, ReportValues) {
    auto w = makeWorld();
    listresults10(w->calc, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    for (int k = 0; k < 10; ++k) EXPECT_EQ(w->calc.resultlist[static_cast<std::size_t>(172 + k)], k + 1);
    listresults7(w->calc, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    for (int k = 0; k < 7; ++k) EXPECT_EQ(w->calc.resultlist[static_cast<std::size_t>(182 + k)], 11 + k);
    EXPECT_EQ(w->calc.resultlist[189], 0);
    // kg 0.00409 gmol/cm2-s is 1 m/s; kl and KL 1 give 0.18 m/s.
    listresultsconv(w->calc, {0.00409, 1, 2, 0.3, 0.4, 5, 6});
    EXPECT_DOUBLE_EQ(w->calc.resultlist[182], 1);
    EXPECT_DOUBLE_EQ(w->calc.resultlist[183], 0.18);
    EXPECT_DOUBLE_EQ(w->calc.resultlist[184], 0.36);
    EXPECT_EQ(w->calc.resultlist[185], 0.3);
    EXPECT_EQ(w->calc.resultlist[188], 6);
}

TEST(AddHydrolysis, ARateOrADissociationConstant) {
    struct Case {
        char kind;
        float constant;
        double hyd;
    } cases[] = {
        {'k', 1e-5f, 0},          // an acid's Ka
        {'b', 1e-5f, 0},          // a base's Ka
        {' ', 1e-5f, 3600e-5},    // 1e-5 per second is 0.036 per hour
        {'h', 1e-5f, 3600e-5},
        {'K', 1e-5f, 3600e-5},    // only the small letters mark a constant
        {' ', 0, 0},
        {' ', -1e-5f, 0},
    };
    for (const Case& c : cases) {
        auto w = makeWorld();
        w->calc.curcompound.tail[5] = c.kind;
        w->calc.curcompound.hydroka = c.constant;
        double rate = 0.5, hyd = -1;
        addhydrolysis(w->calc, rate, hyd);
        EXPECT_NEAR(hyd, c.hyd, 1e-9) << c.kind << c.constant;
        EXPECT_NEAR(rate, 0.5 + c.hyd, 1e-9) << c.kind << c.constant;
    }
}

} // namespace
} // namespace tarven::testing
