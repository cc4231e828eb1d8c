// The unit dispatch: the model table, what every unit gets before its model,
// the condenser inputs, the exit, the receptor rows and the diverted-outflow
// waste.
#include "enginefixture.h"

#include "engine/dispatch.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace tarven::testing {
namespace {

// Every model-table entry records its name.
void recordmodels(EngineWorld& w) {
    // The recorders write to the same log as the world's other recorded steps, so one list shows
    // how shared steps and models interleave. They replace the real models and touch no results,
    // so a result that changes in such a test was changed outside the models.
    for (std::size_t i = 0; i < modelStepCount; ++i) {
        const auto s = static_cast<ModelStep>(i);
        // The step is captured by value because each recorder must keep its own name after the
        // loop moves on. The world is captured by reference, so it has to outlive every call
        // through its model table.
        w.road.models.fill(s, [&w, s](Engine&, std::int16_t&) { w.window.log.emplace_back(modelstepname(s)); });
    }
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
    return out;
}

// The steps of each unit-type code, as the unit kinds need them.
const std::map<int, std::string> kModels = {
    {1, "udrainmodel collectsummary"},
    {2, "coveredtrenchmodel conduitrun collectsummary"},
    {3, "drainhubmodel collectsummary"},
    {4, "coveredhubmodel collectsummary"},
    {5, "manholemodel collectsummary conduitrun"},
    {7, "opensurfaceelementmodel collectsummary"},
    {8, "ventedsumpmodel"},
    {10, "areadrainmodel collectsummary"},
    {11, "jtrapmodel"},
    {12, "sealedheadspacemodel collectsummary"},
    {13, "waterfallmodel"},
    {14, "pressureconduitmodel conduitresultclear"},
    {15, "liftstationmodel collectsummary"},
    {17, "ventinflow packedbedmodel"},
    {18, "ventinflow condenserinputs condensermodel saveunitparms"},
    {19, "stripperconditions stripperrates steamstrippermodel"},
    {20, "gasunitmodel"},
    {21, "opensurfacemodel"},
    {22, "opensurfacemodel"},
    {24, "aeratedbasinmodel"},
    {25, "circularclarifiermodel"},
    {26, "aeratedbasinmodel"},
    {27, "tricklingfiltermodel"},
    {28, "aeratedbasinmodel"},
    {29, "aeratedbasinmodel"},
    {30, "aeratedbasinmodel"},
    {31, "coolingtowermodel"},
    {32, "circularclarifiermodel"},
    {33, "weirsurfacemodel"},
    {34, "storagetankmodel"},
    {35, "exposedwastemodel"},
    {36, "surfaceimpoundmentmodel"},
    {37, "ventinflow packedbedmodel"},
    {38, "aeratedbasinmodel"},
    {39, "sorbingsurfacemodel"},
    {40, "rectclarifiermodel"},
    {41, "containerloadingmodel"},
    {43, "landfillmodel"},
    {44, "landtreatmentmodel"},
    {45, "landtreatmentmodel"},
    {46, "passthrough"},
    {47, "passthrough"},
    {48, "passthrough"},
    {49, "passthrough"},
    {51, "impoundmentmodel"},
    {52, "confinementmodel"},
    {53, "sprayfieldmodel"},
    {54, "fluxchambermodel"},
    {55, "floatingroofmodel"},
    {56, "dischargepipemodel"},
    {57, "receptor"},
    {58, "feedlotmodel"},
    {59, "broadcastmodel"},
    {60, "pitstoragemodel"},
    {61, "fieldapplicationmodel"},
    {62, "unit62model"},
};

// Each code from 0 to 255 is tried, including those absent from kModels, for which only the steps
// before the model may appear. Type 0, for instance, must log just "loadunitparms(1)".
TEST(Dispatch, EveryTypeCodeRunsItsStepsInOrder) {
    for (int type = 0; type <= 255; ++type) {
        // A fresh world per type keeps the log and the results of one code from leaking into the
        // next.
        auto w = makeWorld();
        w->unit(1, type, 1);
        w->recordsteps();
        recordmodels(*w);
        // Nonzero values go in first so that the zeros checked below prove that calcunit clears
        // these fields for every type, even one without a model.
        w->results(1).loadmult = 3;
        w->results(1).gmunit = 2; // a lift station's air from an earlier pass or type
        Engine e = w->engine();
        std::int16_t unit = 1;
        calcunit(e, unit);
        // Before the model: the parameters; the gas of the vent links above
        // type 17 except the diversions 47 to 50 and the receptor 57, which
        // take in none; the nitrogen state above 50.
        std::string expected = "loadunitparms(1)";
        // Type 52 therefore expects "loadunitparms(1) gasinflow(1) resetnitrogen
        // confinementmodel", while the receptor 57 skips the gas but still expects "resetnitrogen
        // receptor" after its parameters. Type 17 lies just below the limit and has ventinflow
        // among its own steps instead.
        if (type > 17 && (type < 47 || type > 50) && type != 57) expected += " gasinflow(1)";
        if (type > 50) expected += " resetnitrogen";
        const auto m = kModels.find(type);
        if (m != kModels.end()) expected += " " + m->second;
        EXPECT_EQ(joined(w->window.log), expected) << "type " << type;
        EXPECT_EQ(w->results(1).loadmult, 0) << type;
        EXPECT_EQ(w->results(1).gmunit, 0) << type;
        EXPECT_EQ(w->calc.currentunit, 1);
    }
}

TEST(Dispatch, TheTreatmentTankAndTheReservedCodesRunNoModel) {
    // The table is asked directly, without an engine, so an empty answer here means that no step
    // is listed, not that a listed model is unfilled.
    const ModelTable table;
    for (int type : {0, 6, 9, 16, 23, 42, 50, 63, 170, 171, 172, 255})
        EXPECT_TRUE(table.steps(type).empty()) << type;
    // One below and one above the range of codes must also give an empty list, so a caller need
    // not check the range first.
    EXPECT_TRUE(table.steps(-1).empty());
    EXPECT_TRUE(table.steps(256).empty());
}

TEST(Dispatch, AStopRequestDoesNothingNotEvenTheParameters) {
    auto w = makeWorld();
    w->unit(1, 21, 1);
    w->recordsteps();
    recordmodels(*w);
    w->calc.stopflag = 1;
    // 5 differs from the unit passed in, so an assignment made before the stop flag is tested
    // would show up as 1.
    w->calc.currentunit = 5;
    Engine e = w->engine();
    std::int16_t unit = 1;
    calcunit(e, unit);
    EXPECT_TRUE(w->window.log.empty());
    EXPECT_EQ(w->calc.currentunit, 5);
}

TEST(Dispatch, UnitNumbersThatNameNoRecordDoNothing) {
    auto w = makeWorld();
    w->recordsteps();
    Engine e = w->engine();
    for (std::int16_t unit : {std::int16_t{0}, std::int16_t{402}, std::int16_t{-3}}) calcunit(e, unit);
    EXPECT_TRUE(w->window.log.empty());
}

// Neither recorder is installed here, so the world's own steps run. Parameter slot 2 receives the
// length 12, while cout keeps 1.5 although cin is 2: an unfilled model neither fails nor passes
// the inlet through.
TEST(Dispatch, UnfilledModelsLeaveTheRecordAsTheRoutingWroteIt) {
    auto w = makeWorld();
    w->unit(1, 21, 1).leng = 12;
    w->results(1).cin = 2;
    w->results(1).cout = 1.5f;
    Engine e = w->engine();
    std::int16_t unit = 1;
    calcunit(e, unit); // the engine's own parameter loading is filled
    EXPECT_EQ(w->calc.parmlist[2], 12);
    EXPECT_EQ(w->results(1).cout, 1.5f);
}

// No model is filled by the test, so the passthrough step has to work from the engine's own table,
// unlike the models that wait to be filled.
TEST(Dispatch, ExitsAndDiversionsPassTheirWholeInlet) {
    for (int type : {46, 47, 48, 49}) {
        auto w = makeWorld();
        w->unit(1, type, 1);
        w->results(1).cin = 2.5f;
        Engine e = w->engine();
        std::int16_t unit = 1;
        calcunit(e, unit);
        EXPECT_EQ(w->results(1).cout, 2.5f) << type;
    }
}

// A condenser (unit 4) with the gas that arrives through its vent links.
struct Condenser {
    std::unique_ptr<EngineWorld> w = makeWorld();
    Condenser() {
        unitrec& u = w->unit(4, 18, 4);
        u.leng = 3;
        u.rad = 1.5f;
        u.cmarea = 20;
        u.uvent = 500;
        u.dp = 0.7f;
        u.rsv5 = 0.25f;
        resultrec& r = w->results(4);
        r.gastempin = 120;
        r.yup = 0.0002f;
        // -1 marks slots 2 to 22 as unwritten, which lets the tests tell a slot that was set to 0
        // from one that was left alone.
        for (int k = 2; k <= 22; ++k) w->calc.parmlist[static_cast<std::size_t>(k)] = -1;
    }
    double p(int k) const { return w->calc.parmlist[static_cast<std::size_t>(k)]; }
    // This calls condenserinputs directly rather than calcunit, because the parameter loading that
    // calcunit does first could overwrite the -1 marks.
    void run() {
        Engine e = w->engine();
        std::int16_t unit = 4;
        condenserinputs(e, unit);
    }
};

TEST(Dispatch, CondenserInputsWithoutArrivingGas) {
    Condenser c;
    // A water vapour procedure that lowers the temperature to 100.
    c.w->road.steps.watervapor = [](double& t, double&, double& f, double&) {
        // The temperature is passed by reference, so the arriving 120 becomes 100 and slot 4 must
        // hold the lowered value. The 0.5 written to the third argument must not turn up in slot
        // 5, which stays 0 when no gas arrives.
        if (t >= 100) t = 100;
        f = 0.5;
    };
    c.run();
    EXPECT_EQ(c.p(2), 3);
    EXPECT_EQ(c.p(3), 1.5);
    EXPECT_EQ(c.p(4), 100);
    EXPECT_EQ(c.p(5), 0);
    EXPECT_EQ(c.p(6), 20);
    EXPECT_EQ(c.p(7), -1); // not written
    EXPECT_EQ(c.p(8), 500);
    EXPECT_EQ(c.p(9), 0);
    EXPECT_EQ(c.p(10), 0);
    EXPECT_NEAR(c.p(11), 200, 1e-3); // 0.0002 in parts per million
    EXPECT_FLOAT_EQ(static_cast<float>(c.p(12)), 0.7f);
    EXPECT_EQ(c.p(13), 0.25);
    EXPECT_EQ(c.p(22), 0);
}

TEST(Dispatch, CondenserInputsShareTheArrivingGas) {
    Condenser c;
    resultrec& r = c.w->results(4);
    // The shares are taken of gmup: 0.01 / 0.04 gives 0.25 in slot 5 and 0.03 / 0.04 gives 0.75 in
    // slot 9. Slot 10 holds the total itself.
    r.gmup = 0.04f;
    r.gmwaterin = 0.01f; // a quarter of the arriving gas is water vapour
    r.gmdryin = 0.03f;
    r.gastempin = 60;
    c.run(); // no water vapour procedure yet: the temperature stays as it arrives
    EXPECT_EQ(c.p(4), 60);
    EXPECT_FLOAT_EQ(static_cast<float>(c.p(5)), 0.25f);
    EXPECT_FLOAT_EQ(static_cast<float>(c.p(9)), 0.75f);
    EXPECT_FLOAT_EQ(static_cast<float>(c.p(10)), 0.04f);
    // More water vapour than gas is capped at the whole.
    r.gmwaterin = 0.08f;
    // 0.08 / 0.04 would be 2, so the share is limited to 1.
    c.run();
    EXPECT_EQ(c.p(5), 1);
}

TEST(Dispatch, ACondenserStoresItsParametersAfterItsModel) {
    auto w = makeWorld();
    unitrec& u = w->unit(4, 18, 4);
    u.cmr = 9;
    w->road.models.fill(ModelStep::condensermodel, [](Engine& e, std::int16_t&) { e.calc.parmlist[6] = 33; });
    Engine e = w->engine();
    std::int16_t unit = 4;
    calcunit(e, unit);
    EXPECT_EQ(w->project.units[4].cmarea, 33);
    EXPECT_EQ(w->project.units[4].cmr, 9);
    EXPECT_EQ(w->project.units[4].stat1, 1);
}

// Unit 12 diverts its outflow to waste 1 (divert 2).
struct Diverting {
    std::unique_ptr<EngineWorld> w = makeWorld();
    Diverting() {
        unitrec& u = w->unit(12, 12, 13);
        w->unit(13, 46, 13);
        // The divert number is one higher than the waste it names, so 2 means wastes[1].
        u.divert = 2;
        u.wflow = 2;
        u.temp = 25;
        u.solids = 1;
        u.oil = 0.5f;
        u.dissol = 3;
        w->calc.compoundindex = 3;
        // The outflow load has to come from the model, since the diverted concentration is
        // computed from the cout that the model leaves behind.
        w->road.models.fill(ModelStep::sealedheadspacemodel, [](Engine& e, std::int16_t& unit) {
            e.calc.unitresults[static_cast<std::size_t>(unit)].cout = 0.4f;
        });
        wasterec& waste = w->project.wastes[1];
        // These values belong to fields that a diversion must not touch; conc[2] is a different
        // compound from the current one, 3.
        waste.color = "blue";
        waste.radius = 5;
        waste.conc[2] = 7;
    }
    void run() {
        Engine e = w->engine();
        std::int16_t unit = 12;
        calcunit(e, unit);
    }
    const wasterec& waste() const { return w->project.wastes[1]; }
};

TEST(Dispatch, ADivertingUnitWritesItsOutflowIntoAWaste) {
    Diverting d;
    d.run();
    const wasterec& w = d.waste();
    // Both texts are padded with blanks to their full width: 9 characters plus 11 make 20 for the
    // name, and the code fills 10.
    EXPECT_EQ(w.name.str(), "divert 12" + std::string(11, ' '));
    EXPECT_EQ(w.code.str(), "DIVERT    ");
    EXPECT_EQ(w.flow, 2);
    EXPECT_EQ(w.temp, 25);
    // load / wflow x 1000: 1 / 2 x 1000, 0.5 / 2 x 1000, 3 / 2 x 1000, 0.4 / 2 x 1000
    EXPECT_EQ(w.solids, 500);
    EXPECT_EQ(w.oil, 250);
    EXPECT_EQ(w.dissolved, 1500);
    EXPECT_FLOAT_EQ(w.conc[3], 200);
    // The rest of the waste stays.
    EXPECT_EQ(w.color.str().substr(0, 4), "blue");
    EXPECT_EQ(w.radius, 5);
    EXPECT_EQ(w.conc[2], 7);
    // The window is told once, with the waste number 1 and not the divert number 2.
    EXPECT_EQ(d.w->window.log, (std::vector<std::string>{"waste:1"}));
}

TEST(Dispatch, ACompoundBeyondTheWasteListLeavesTheConcentrations) {
    Diverting d;
    d.w->calc.compoundindex = 101;
    d.run();
    EXPECT_EQ(d.waste().flow, 2);
    // Only the 7 set beforehand and zeros may remain; a 200 in any slot would mean that compound
    // 101 was written somewhere. The flow is still copied, so just the concentration is skipped.
    for (float c : d.waste().conc) EXPECT_TRUE(c == 0 || c == 7);
}

TEST(Dispatch, NoWaterNoDivertedWaste) {
    Diverting d;
    // The concentrations are loads divided by wflow, so with no flow the whole diversion is left
    // out and the window hears nothing.
    d.w->project.units[12].wflow = 0;
    d.run();
    EXPECT_EQ(d.waste().flow, 0);
    EXPECT_TRUE(d.w->window.log.empty());
}

TEST(Dispatch, ADivertBeyondTheWasteSlotsWritesNothingAndIsReportedOnce) {
    Diverting d;
    d.w->project.units[12].divert = 150;
    // The copy covers the whole waste list, so a write that landed in any slot would be noticed,
    // not just one in waste 1.
    const auto before = d.w->project.wastes;
    d.run();
    d.run();
    EXPECT_EQ(d.w->project.wastes, before);
    ASSERT_EQ(d.w->headless.messages.shown.size(), 1u);
    EXPECT_NE(d.w->headless.messages.shown[0].text.find("Unit 12"), std::string::npos);
    // divert 101 is waste 100, the last slot.
    d.w->project.units[12].divert = 101;
    d.run();
    EXPECT_EQ(d.w->project.wastes[100].flow, 2);
}

// Receptor units at 5 and 6; unit 1 emits 0.2 g/s. receptorsource adds 1.5
// per 0.2 g/s of the source to the concentration sum and the source's e to
// the emission sum.
std::unique_ptr<EngineWorld> receptorNetwork() {
    auto w = makeWorld();
    w->unit(1, 21, 2);
    w->unit(2, 46, 2);
    w->unit(3, 21, 2); // not emitting
    w->unit(5, 57, 5);
    w->unit(6, 57, 6);
    w->results(1).e = 0.2f;
    w->results(3).e = 0;
    w->road.steps.receptorsource = [](Engine& e, std::int16_t& source, std::int16_t& receptor) {
        const double rate = e.calc.unitresults[static_cast<std::size_t>(source)].e;
        // The receptor number enters the sum to make the rows distinguishable: with a rate of 0.2,
        // receptor 5 gets 1.55 and receptor 6 gets 1.56.
        e.calc.parmlist[30] += (1.5 + receptor / 100.0) * rate / 0.2;
        e.calc.parmlist[31] += e.calc.unitresults[static_cast<std::size_t>(source)].e;
    };
    return w;
}

TEST(Dispatch, TwoReceptorsKeepTheirRowsAcrossCalculations) {
    auto w = receptorNetwork();
    Engine e = w->engine();
    std::int16_t five = 5, six = 6;
    // A leftover sum of 99 would give 100.55 in the first row if the receptor step did not start
    // again from 0.
    w->calc.parmlist[30] = 99;
    calcunit(e, five);
    calcunit(e, six);
    EXPECT_EQ(w->calc.receptors[1].receptorowner, 5);
    EXPECT_EQ(w->calc.receptors[2].receptorowner, 6);
    EXPECT_FLOAT_EQ(w->calc.receptors[1].conc[1], 1.55f); // one emitting unit, the sum started at 0
    EXPECT_FLOAT_EQ(w->calc.receptors[2].conc[1], 1.56f);
    // Still 0.2 after two receptors: the emission sum also restarts for each one, otherwise it
    // would be 0.4.
    EXPECT_FLOAT_EQ(static_cast<float>(w->calc.parmlist[31]), 0.2f);
    // The next compound, the receptors in the other order.
    w->calc.compoundindex = 2;
    // Rows are found by their owner, not by the order of the calls, so unit 5 keeps row 1 although
    // unit 6 now comes first. The compound index picks the column, and row 3 stays unowned.
    calcunit(e, six);
    calcunit(e, five);
    EXPECT_EQ(w->calc.receptors[1].receptorowner, 5);
    EXPECT_FLOAT_EQ(w->calc.receptors[1].conc[2], 1.55f);
    EXPECT_FLOAT_EQ(w->calc.receptors[2].conc[2], 1.56f);
    EXPECT_EQ(w->calc.receptors[3].receptorowner, 0);
}

TEST(Dispatch, AnEleventhReceptorIsReportedOnceAndWritesNoRow) {
    auto w = receptorNetwork();
    // Rows 1 to 10 go to owners 101 to 110, so neither unit 5 nor unit 6 finds a row of its own or
    // a free one.
    for (int k = 1; k <= 10; ++k) w->calc.receptors[static_cast<std::size_t>(k)].receptorowner = static_cast<std::int16_t>(100 + k);
    Engine e = w->engine();
    std::int16_t five = 5, six = 6;
    calcunit(e, five);
    calcunit(e, six);
    calcunit(e, five);
    // Three calls from two different receptors give a single message, so the report is held back
    // per run and not per unit.
    EXPECT_EQ(w->headless.messages.shown.size(), 1u);
    // Row 0 is no receptor's row and must stay empty when the search for a row fails.
    EXPECT_EQ(w->calc.receptors[0].conc[1], 0);
    EXPECT_EQ(w->calc.receptors[0].receptorowner, 0);
    // A new run may report it again.
    w->calc.reported.clear();
    calcunit(e, five);
    EXPECT_EQ(w->headless.messages.shown.size(), 2u);
}

} // namespace
} // namespace tarven::testing
