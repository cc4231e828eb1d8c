// The readout under the pointer on small fixture units and results: the
// lines of the display modes, the receptor readout, the label's frame and
// place, the comment readout, and that a readout leaves the calculation's
// state, the report and the receptor sums as they were.
#include "core/numtext.h"
#include "engine/driver.h"
#include "livestock/receptor.h"
#include "platform/headless.h"
#include "core/projectfiles.h"
#include "sheet/readout.h"
#include "readoutwindow.h"
#include "treatment/treatmentfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace tarven::sheet {
namespace {

using testing::FixedWindow;
using testing::Lines;
using testing::expectLines;

class ReadoutTest : public ::testing::Test {
protected:
    ReadoutTest() { session->project.unitcount = 20; }
    unitrec& unit(int n, int type, int x = 1000, int y = 1000) {
        unitrec& u = session->project.units[static_cast<std::size_t>(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.sheet = 1;
        u.xstart = static_cast<std::int16_t>(x);
        u.ystart = static_cast<std::int16_t>(y);
        u.xend = static_cast<std::int16_t>(x + 1000);
        u.yend = static_cast<std::int16_t>(y);
        u.endunit = static_cast<std::int16_t>(n);
        u.name = "unit " + std::to_string(n);
        return u;
    }
    resultrec& result(int n) { return session->calc.unitresults[static_cast<std::size_t>(n)]; }
    // The pointer on unit n's icon (status 1).
    ReadoutLines hover(int n, std::optional<int> status = 1) {
        session->window.hoverunit = static_cast<std::int16_t>(n);
        // The results set by hand stand for a calculation of the project as
        // it is now.
        markresultsfresh(session->project, session->calc);
        return readout(*session, HitResult{}, status, window, canvas, label);
    }
    ReadoutLines inMode(int mode, int n) {
        session->window.displaymode = static_cast<std::int16_t>(mode);
        return hover(n);
    }

    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    platform::RecordingCanvas canvas;
    FixedWindow window;
    ReadoutLabel label;
};


TEST_F(ReadoutTest, FlowsLoadsAndConcentrationsByMode) {
    session->calc.curcompound.name = "benzene" + std::string(20, ' ');
    session->calc.resultcompound = session->calc.curcompound; // the results set below are benzene's
    unitrec& dry = unit(1, 3);
    dry.oil = 1.5f;
    dry.dissol = 2;
    unitrec& wet = unit(2, 3);
    wet.wflow = 4;
    wet.oil = 0.25f;
    wet.solids = 2;
    wet.sludge = 1;
    wet.dissol = 8;
    resultrec& r = result(2);
    r.cin = 0.5f;
    r.cline = 0.25f;
    r.cout = 0.125f;
    r.uwflow = 5;
    r.nocout = 0.002f;
    r.fsolids = 0.5f;
    r.fsludge = 0.25f;
    r.foil = 0.1;
    unit(3, 3).wflow = 2; // no compound load
    // Only the trace a waste without the compound brings (1e-20 mg/L of
    // 2 L/s): no load, no concentration and no share of it.
    unit(4, 3).wflow = 2;
    result(4).cin = 2e-23f;
    result(4).cline = 1.9e-23f;
    result(4).cout = 1.8e-23f;
    result(4).uwflow = 2;
    // A compound at 2e-13 mg/L of 2 L/s: a load below 1e-15 g/s, which the
    // readout showed as 0, and far above what traces bring (the trace floor
    // of this project's water, 5 L/s at most, is 5e-20 g/s).
    unit(5, 3).wflow = 2;
    result(5).cin = 4e-16f;
    result(5).cline = 3e-16f;
    result(5).cout = 2e-16f;
    result(5).uwflow = 2;
    // The modes of one compound's figures name that compound in line 6
    // (mode 4 in its first line).
    struct Case {
        int mode, unit;
        Lines lines;
    } cases[] = {
        {3, 1, {"", "no flow", "", "", "", "results of benzene"}},
        {2, 1, {"", "", "no flow", "", "", ""}},
        {4, 1, {"", "no flow", "", "", "", ""}},
        {19, 1, {"", "no flow", "", "", "", "results of benzene"}},
        {20, 1, {"", "no flow", "", "", "", "results of benzene"}},
        {21, 1, {"", "no flow or not applicable to this unit.", "", "", "", "results of benzene"}},
        {1, 1, {"oil (g/s) 1.5", "solid (g/s) 0", "biomass(g/s) 0", "dis.solids(g/s)2.", "Org.N (g/s)0.", ""}},
        {3, 2, {"in unit .5 g/s", "in line .25 g/s", "out  .125 g/s", "water flow (l/s) 4", "", "results of benzene"}},
        // 8 x 1000 / 4, 0.25 x 1000 / 4, 2 x 1000 / 4, 1 / 4, 0.002 / 4 x 1000
        {2, 2, {"diss sol.(ppm) 2000", "oil (ppm) 62.5", "solids (ppm) 500", "biomass(g/l) .25", "Org.N (ppm)0.5", ""}},
        // 1000 x 0.5 / 5; 1000 x 0.25 / 4 and 50 % removed; 1000 x 0.125 / 4, 25 %
        {4, 2, {"benzene unit 2" + std::string(12, ' '), "in  100(ppmw)", "out  62.5(ppmw); unit %rem. 50.",
                "out line  31.25(ppmw); line %rem. 25.", "", ""}},
        {4, 3, {"benzene unit 3" + std::string(12, ' '), "", "", "", "", ""}},
        {3, 4, {"in unit 0 g/s", "in line 0 g/s", "out  0 g/s", "water flow (l/s) 2", "", "results of benzene"}},
        {4, 4, {"benzene unit 4" + std::string(12, ' '), "", "", "", "", ""}},
        {19, 4, {"inlet equilibrium partitioning0. g/s", "in solids0. g/s", "in sludge0. g/s", "in oil 0 g/s", "",
                 "results of benzene"}},
        {20, 4, {"in line 0 g/s", "out  0 g/s", "fra. in sludge 0", "sludge flow (g/s) 0", "", "results of benzene"}},
        {3, 5, {"in unit 4E-16 g/s", "in line 3E-16 g/s", "out  2E-16 g/s", "water flow (l/s) 2", "", "results of benzene"}},
        // 1000 x 4e-16 / 2, 1000 x 3e-16 / 2 and 25 % removed; 1000 x 2e-16 / 2, 25 %
        {4, 5, {"benzene unit 5" + std::string(12, ' '), "in  2E-13(ppmw)", "out  1.5E-13(ppmw); unit %rem. 25.",
                "out line  1E-13(ppmw); line %rem. 25.", "", ""}},
        {20, 5, {"in line 3E-16 g/s", "out  2E-16 g/s", "fra. in sludge 0", "sludge flow (g/s) 0", "", "results of benzene"}},
        {19, 2, {"inlet equilibrium partitioning0.5 g/s", "in solids0.25 g/s", "in sludge0.125 g/s",
                 "in oil .05 g/s", "", "results of benzene"}},
        {20, 2, {"in line .25 g/s", "out  .125 g/s", "fra. in sludge .25", "sludge flow (g/s) 1", "", "results of benzene"}},
        {22, 2, {"", "", "", "", "", ""}},
        // A mode no menu offers and no table has: empty lines.
        {-7, 2, {"", "", "", "", "", ""}},
        {31000, 2, {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", unit " + std::to_string(c.unit));
        expectLines(inMode(c.mode, c.unit), c.lines);
    }
}

TEST_F(ReadoutTest, DesignVentilationByType) {
    // Surface impoundment without flow: residence time 0 (fmtnum writes
    // the decimal point of its zero mask).
    unit(1, 36);
    // Storage tank: p(6) (cmarea) 365.25 days gives p(9) = 12 turnovers a
    // year, held 24 x 365.25 = 8766 hours.
    unit(2, 34).cmarea = 365.25f;
    // Flow units: 43.81 L/s is 1 MGD, 92.837 cfm, 0.13369 mcf/d.
    unit(3, 14).wflow = 43.81f;
    unit(4, 46).wflow = 43.81f;
    // Aerated tank with flow and no volume.
    unit(5, 24).wflow = 10;
    // Clarifier with flow and zero depth: no water velocity.
    unitrec& clarifier = unit(6, 25);
    clarifier.wflow = 10;
    clarifier.rad = 10;
    const std::string flows[6] = {"flow 43.81 L/s.", "flow 1. MGD.", "flow 92.837 cfm.", "flow 0.13369 mcf/d.", "", ""};
    struct Case {
        int unit;
        Lines lines;
    } cases[] = {
        {1, {"residence time 0. hrs.", "design holdingtime 0. hrs.", "", "", "", ""}},
        {2, {"residence time 0. hrs.", "design holdingtime 8766. hrs.", "flow average  0. m3/s.", "", "", ""}},
        {3, {flows[0], flows[1], flows[2], flows[3], "", ""}},
        {4, {flows[0], flows[1], flows[2], flows[3], "", ""}},
        {5, {"no volume", "", "", "", "", ""}},
        {6, {"residence time 0. hrs.", "airflow /waterflow 0. m3/hr per m3/hr. (if covered only)", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("unit " + std::to_string(c.unit));
        expectLines(inMode(5, c.unit), c.lines);
    }
}

TEST_F(ReadoutTest, DesignVentilationOfATankWithVolume) {
    // Type 24: rad x cmr x cmdrop = 10 x 5 x 4 = 200 m3, 20 L/s: 200 / 0.02 /
    // 3600 = 2.77778 h; vent 3 and uvent 2: 3 x 2 / 200 hp/m3; rsv4 0.5:
    // 3600 x 3 x 0.5 / 200 = 27 m3/hr per m3; rsv1 1: 3600 x 1 / 200 = 18.
    unitrec& u = unit(1, 24);
    u.wflow = 20;
    u.rad = 10;
    u.cmr = 5;
    u.cmdrop = 4;
    u.vent = 3;
    u.uvent = 2;
    u.rsv4 = 0.5f;
    u.rsv1 = 1;
    expectLines(inMode(5, 1), {"residence time  2.77778 hrs.", "power/volume    0.03 hp/m3.", "flow/volume     27. m3/hr per m3.",
                               "air/volume      18. m3/hr per m3.", "no biomass", ""});
}

TEST_F(ReadoutTest, TheFrameSizesTheLabel) {
    unitrec& u = unit(1, 3);
    u.wflow = 123; // "water flow (l/s) 123": 20 characters, 2000 twips
    result(1).cin = 0.5f;
    session->window.largefont = 1;
    inMode(3, 1);
    EXPECT_EQ(label.caption, "in unit .5 g/s\nin line 0 g/s\nout  0 g/s\nwater flow (l/s) 123");
    EXPECT_DOUBLE_EQ(label.width, 3345);
    EXPECT_DOUBLE_EQ(label.height, 1365);
    EXPECT_DOUBLE_EQ(label.fontsize, 12);
    EXPECT_TRUE(label.wordwrap);
    EXPECT_TRUE(label.visible);
    EXPECT_DOUBLE_EQ(label.left, 1000);
    EXPECT_DOUBLE_EQ(label.top, 1100);

    // A fifth line: 1300 high whatever lines 3 and 4 hold; two lines: 680.
    session->window.largefont = 0;
    inMode(1, 1);
    EXPECT_DOUBLE_EQ(label.height, 1300);
    EXPECT_DOUBLE_EQ(label.fontsize, 8);
    u.wflow = 0;
    inMode(3, 1);
    EXPECT_EQ(label.caption, "\nno flow");
    EXPECT_DOUBLE_EQ(label.height, 680);
    EXPECT_DOUBLE_EQ(label.width, 230 + 700);

    // Vent links and diversions keep the label 300 off their number.
    unit(2, 16, 2000, 2000);
    unit(3, 48, 2000, 3000);
    inMode(1, 2);
    EXPECT_DOUBLE_EQ(label.left, 2300);
    EXPECT_DOUBLE_EQ(label.top, 2400);
    inMode(1, 3);
    EXPECT_DOUBLE_EQ(label.top, 3400);
}

// A stop's note is shown whole, in every mode with figures: when six lines
// as wide as the canvas allows cannot hold it, the sixth holds the rest in
// rows under one another, the label as high as its rows and inside the
// canvas, at either font.
TEST_F(ReadoutTest, ALongStopNoteIsShownWholeInsideTheCanvas) {
    unit(1, 3, 6000, 1000);
    std::string note = "The calculation of benzene stopped at unit 1 (unit 1):";
    for (int k = 0; k < 120; ++k) note += " word" + std::to_string(k % 10);
    note += ". Change it.";
    for (int large : {0, 1}) {
        SCOPED_TRACE(large);
        session->window.largefont = static_cast<std::int16_t>(large);
        session->window.displaymode = 11;
        session->window.hoverunit = 1;
        session->calc.resultstate = Calc::Results::Stopped;
        session->calc.stopnote = note;
        readout(*session, HitResult{}, 1, window, canvas, label);
        std::string shown = label.caption;
        std::size_t rows = 1;
        for (char& ch : shown)
            if (ch == '\n') {
                ch = ' ';
                ++rows;
            }
        EXPECT_EQ(shown, note);
        EXPECT_GT(rows, 6u);
        const double f = large ? 1.5 : 1;
        EXPECT_GE(label.height, 200 * f * static_cast<double>(rows));
        EXPECT_GE(label.left, 0);
        EXPECT_LE(label.left + label.width, canvas.width());
        EXPECT_GE(label.top, 0);
    }
}

TEST_F(ReadoutTest, TheLabelStaysInsideTheCanvas) {
    unit(1, 3, 8500, 5800);
    inMode(1, 1);
    EXPECT_DOUBLE_EQ(label.left + label.width, canvas.width());
    EXPECT_DOUBLE_EQ(label.top + label.height, canvas.height());
    unit(2, 3, 8700, 1000);
    inMode(1, 2);
    EXPECT_DOUBLE_EQ(label.left + label.width, canvas.width());
    EXPECT_DOUBLE_EQ(label.top, 1100);
}

TEST_F(ReadoutTest, WhenTheReadoutRunsAndShows) {
    unit(1, 3);
    unit(2, receptorType, 3000, 3000);
    session->window.displaymode = 1;
    // Status 2 outside move mode, not in it; other statuses not at all.
    session->window.drawmode = 1;
    label = ReadoutLabel{};
    EXPECT_EQ(hover(1, 2)[1], "");
    EXPECT_EQ(label, ReadoutLabel{});
    EXPECT_EQ(hover(1, -1)[1], "");
    EXPECT_EQ(hover(1, std::nullopt)[1], "");
    EXPECT_EQ(label, ReadoutLabel{});
    // In move mode another unit's readout is made but hidden; a receptor's shows.
    EXPECT_EQ(hover(1, 1)[1], "oil (g/s) 0");
    EXPECT_FALSE(label.visible);
    EXPECT_NE(hover(2, std::nullopt)[2], "");
    EXPECT_TRUE(label.visible);
    EXPECT_DOUBLE_EQ(label.left, 3000);
    session->window.drawmode = 0;
    EXPECT_EQ(hover(1, 2)[1], "oil (g/s) 0");
    EXPECT_TRUE(label.visible);
}

TEST_F(ReadoutTest, TheCommentReadout) {
    unit(4, 3, 2000, 2000);
    session->project.unitcomments[7] = std::string(50, 'c');
    session->project.commentowners[7] = 4;
    session->window.hoverunit = 4;
    HitResult hit;
    hit.commentended = true;
    hit.commentslot = 7;
    const ReadoutLines l = readout(*session, hit, std::nullopt, window, canvas, label);
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(label.caption, std::string(50, 'c'));
    EXPECT_DOUBLE_EQ(label.width, 2000);
    EXPECT_DOUBLE_EQ(label.height, 700); // 300 + 25 x 8 x 50 / 25
    EXPECT_TRUE(label.visible);
    EXPECT_DOUBLE_EQ(label.left, 2000);
    EXPECT_DOUBLE_EQ(label.top, 2100);
    EXPECT_EQ(headless.events.turns, 0);
    // At size 12 left by the last readout: 300 + 25 x 12 x 2.
    label.fontsize = 12;
    readout(*session, hit, std::nullopt, window, canvas, label);
    EXPECT_DOUBLE_EQ(label.height, 900);
    // Hidden in move mode.
    session->window.drawmode = 1;
    readout(*session, hit, std::nullopt, window, canvas, label);
    EXPECT_FALSE(label.visible);
}

// With the results of one compound and another chosen, every mode whose
// figures a calculation of one compound gave says that Update will
// calculate the chosen one, naming the compound of the results; the modes of
// the unit's own values read as before.
TEST_F(ReadoutTest, FiguresOfAnotherCompoundGiveWayToTheUpdateNote) {
    session->window.unittypes.assign(60, "type");
    session->calc.resultcompound.name = "ammonia" + std::string(33, ' ');
    session->calc.resultcompound.number = 7;
    session->calc.curcompound.name = "tetrachloroethylene" + std::string(21, ' ');
    session->calc.curcompound.number = 9;
    // The chosen compound is the project's compound for evaluation.
    session->project.compounds[1] = session->calc.curcompound;
    session->mainview().list3().append(session->project.compounds[1].name);
    session->calc.compoundindex = 1;
    unit(1, 28).wflow = 2;
    unit(2, 5).wflow = 2;
    unit(3, 16).startunit = 2;
    unit(4, 18);
    // The basin emits 0.00016 of the 1 g/s that enters it.
    result(1).cin = 1;
    result(1).cup = 1; // all that enters arrives from upstream
    result(1).e = 0.00016f;
    const struct {
        int mode, unit;
        bool note;
    } cases[] = {{3, 1, true},  {4, 1, true},   {7, 1, true},   {9, 1, true},  {10, 2, true},
                 {13, 1, true}, {19, 1, true},  {20, 1, true},  {21, 1, true}, {0, 3, true},
                 {5, 4, true},  {0, 2, false},  {5, 1, false},  {8, 1, false}, {11, 2, false},
                 {17, 1, false}, {16, 2, false}, {6, 2, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE("mode " + std::to_string(k.mode) + ", unit " + std::to_string(k.unit));
        const ReadoutLines l = inMode(k.mode, k.unit);
        const bool note = l[1] == "tetrachloroethylene is not calculated yet:" && l[2] == "Update will calculate it." &&
                          l[3] == "The results are of ammonia." && l[4].empty();
        EXPECT_EQ(note, k.note) << l[1] << " / " << l[2] << " / " << l[3];
    }
    // Calculated: the figures are the chosen compound's own, and named.
    session->calc.resultcompound = session->calc.curcompound;
    const ReadoutLines l = inMode(7, 1);
    EXPECT_EQ(l[3], "fe air 0.00016");
    EXPECT_EQ(l[6], "results of tetrachloroethylene");
}

// A compound only looked up (read from the database by the compound
// selection window, not in the project's list) is not what Update
// calculates: the readout promises nothing for it and shows the figures
// there are, named by their compound; modes that name the compound in their
// first line name that of the figures. With nothing calculated, the readout
// names the compound Update calculates.
TEST_F(ReadoutTest, ACompoundLookedUpIsNotPromisedAndTheFiguresAreNamed) {
    compoundrec perc;
    perc.name = "tetrachloroethylene" + std::string(21, ' ');
    perc.number = 9;
    perc.mw = 165.83f;
    session->project.compounds[1] = perc;
    session->mainview().list3().append(perc.name);
    session->calc.compoundindex = 1;
    session->calc.curcompound.name = "acrolein" + std::string(32, ' ');
    session->calc.curcompound.number = 3;
    session->calc.curcompound.mw = 56.06f;
    unit(1, 28).wflow = 2;
    // The basin emits 0.82169 of the 0.5 g/s that enter it.
    result(1).e = 0.410845f;
    result(1).cin = 0.5f;
    result(1).cup = 0.5f; // all that enters arrives from upstream
    result(1).uwflow = 2;

    // Nothing calculated yet.
    ReadoutLines l = inMode(7, 1);
    EXPECT_EQ(l[1], "No compound is calculated yet:");
    EXPECT_EQ(l[2], "Update will calculate tetrachloroethylene.");

    // The project compound calculated.
    session->calc.resultcompound = perc;
    l = inMode(7, 1);
    EXPECT_EQ(l[3], "fe air 0.82169");
    EXPECT_EQ(l[6], "results of tetrachloroethylene");
    EXPECT_EQ(label.caption.find("acrolein"), std::string::npos) << label.caption;
    EXPECT_EQ(label.caption.find("Update"), std::string::npos) << label.caption;
    // Mode 4 names the compound of its figures in its first line.
    l = inMode(4, 1);
    EXPECT_EQ(l[1], "tetrachloroethylene unit 1" + std::string(12, ' '));
    EXPECT_EQ(l[6], "");
    // Mode 9 also works its gas loads with that compound's weight.
    result(1).e = 0.001f;
    l = inMode(9, 1);
    EXPECT_EQ(l[1], perc.name);
    EXPECT_EQ(l[6], "");
}

class ReceptorReadoutTest : public ReadoutTest {
protected:
    void SetUp() override {
        DispersionTable& t = session->databases.dispersion;
        t.loaded = true;
        for (int k = 1; k <= 6; ++k) {
            t.c[static_cast<std::size_t>(k)] = 20;
            t.a[static_cast<std::size_t>(k)][1] = 60;
            t.b[static_cast<std::size_t>(k)][1] = 0.9;
        }
        t.records = 1;
        t.X[1] = 0;
        for (int n : {1, 2}) {
            unitrec& u = unit(n, 24, 1000 + 300 * n, 2000);
            u.name = "source";
            result(n).e = 0.5f * static_cast<float>(n);
            result(n).area = 100;
        }
        unitrec& r = unit(5, receptorType, 3000, 2000);
        r.name = "fence";
        r.leng = 300; // 3 m/s
        r.cmr = 90;   // blowing east
        r.cmarea = 1.5f;
        session->project.unittemplates[1].split1 = 100; // sheet 1 is 100 m wide
    }
    // What the receptor routine gives for sources `sources` at unit 5.
    double concentration(std::initializer_list<int> sources) {
        Calc c(session->calc);
        Report rep;
        const DatabaseSpread spread(session->databases);
        ReceptorWork w{session->project, c, rep, spread, {}, {}, {}};
        receptorsource(w, receptorHeading, 5);
        for (int k : sources) receptorsource(w, k, 5);
        return c.parmlist[30];
    }
};

TEST_F(ReceptorReadoutTest, ConcentrationPpbvAndPpbC) {
    // Benzene-like: M 78, no group code: the carbon weight counts as 12.
    session->calc.curcompound.mw = 78;
    const double c = concentration({1, 2});
    ASSERT_GT(c, 0);
    EXPECT_NEAR(c, concentration({1}) + concentration({2}), 1e-9 * c);
    const ReadoutLines l = inMode(3, 5);
    // 3000 of the 8775 twips of a 100 m wide sheet: 34.2 m east; 2000 of the
    // 5895 twips of a sheet 60 m high (none given): 20.4 m south.
    EXPECT_EQ(l[1], "fence" + std::string(13, ' ') + "34.2 m, 20.4 m");
    EXPECT_EQ(l[2], "Receptor station: height (m)=1.5");
    EXPECT_EQ(l[3], "air concentration " + fmtnum(c) + " ug/m3");
    const double ppbv = 24.4 * c / 78;
    EXPECT_EQ(l[4], "    " + formatmask(ppbv, "##,###.") + " ppbv, " + fmtnum(ppbv) + " ppbC");
    EXPECT_EQ(l[5], "");

    // With the overall carbon sum and the compound's sums: TVOCC.
    session->calc.compoundindex = 1;
    compoundfinding f;
    f.hasnumber = true;
    f.sums.sumWaste = 2;
    f.sums.sumEmis = 0.5f;
    session->compoundsums.store(1, f);
    session->compoundsums.overallcarbonsum = 3;
    // The sums are those of the project as it stands.
    session->project.sumsvalid = 2;
    stampsums(session->project, session->mainview().list3().count());
    EXPECT_EQ(inMode(3, 5)[4],
              "    " + formatmask(ppbv, "##,###.") + " ppbv, " + fmtnum(ppbv) + " ppbC; TVOCC=" + fmtnum(3 * ppbv / 1) + " ppbC");
    // A unit changed since: the sums are of another project, and no TVOCC.
    session->project.units[1].leng = 30;
    EXPECT_EQ(inMode(3, 5)[4], "    " + formatmask(ppbv, "##,###.") + " ppbv, " + fmtnum(ppbv) + " ppbC");
}

// ppbv (24.4 x ug/m3 / M) with the digits it needs: below 1000 the report
// figure (a share under 1 ppbv no longer reads as "."), from 1000 whole
// numbers grouped by thousands. The molecular weight is set for each share.
TEST_F(ReceptorReadoutTest, PpbvIsReadableAtEveryMagnitude) {
    const double c = concentration({1, 2});
    ASSERT_GT(c, 0);
    const struct {
        double ppbv;
        const char* text;
    } cases[] = {{0.084918, "0.084918"}, {0.892, "0.892"}, {12.5, "12.5"}, {999.5, "999.5"}, {12345.6, "12,346."}};
    for (const auto& k : cases) {
        session->calc.curcompound.mw = static_cast<float>(24.4 * c / k.ppbv);
        const double ppbv = 24.4 * c / session->calc.curcompound.mw;
        ASSERT_NEAR(ppbv / k.ppbv, 1, 1e-6);
        const std::string l4 = inMode(3, 5)[4];
        EXPECT_TRUE(l4.starts_with(std::string("    ") + k.text + " ppbv, ")) << k.ppbv << ": " << l4;
    }
}

TEST_F(ReceptorReadoutTest, WithoutMolecularWeightThreeLines) {
    const ReadoutLines l = inMode(5, 5);
    EXPECT_NE(l[3], "");
    EXPECT_EQ(l[4], "");
    EXPECT_EQ(label.caption, l[1] + "\n" + l[2] + "\n" + l[3]);
}

TEST_F(ReceptorReadoutTest, LeavesTheReportAndTheSumsAsTheyWere) {
    session->calc.curcompound.mw = 78;
    session->report.printdetails = 1;
    session->report.reportcount = 3;
    session->report.reportlines[3] = "a line of the report being viewed";
    session->calc.parmlist[30] = 11;
    session->calc.parmlist[31] = 12;
    session->calc.parmlist[720] = 13;
    session->calc.receptorfactors[2] = 14;
    const Report report = session->report;
    const std::vector<double> parms = session->calc.parmlist;
    const auto factors = session->calc.receptorfactors;
    for (int i = 0; i < 3; ++i) inMode(1, 5);
    EXPECT_EQ(session->report.reportcount, 3);
    EXPECT_EQ(session->report.reportlines, report.reportlines);
    EXPECT_EQ(session->calc.parmlist, parms);
    EXPECT_EQ(session->calc.receptorfactors, factors);
    EXPECT_EQ(session->window.receptorbusy, 0);
}

TEST_F(ReceptorReadoutTest, ANestedPointerEventCountsTheTypeAsNone) {
    session->calc.curcompound.mw = 78;
    ReadoutLines nested;
    ReadoutLabel nestedLabel;
    int calls = 0;
    headless.events.hook = [&] {
        if (calls++ > 0) return;
        EXPECT_EQ(session->window.receptorbusy, receptorBusy);
        nested = readout(*session, HitResult{}, 1, window, canvas, nestedLabel);
        EXPECT_EQ(session->window.receptorbusy, 0);
    };
    const ReadoutLines outer = inMode(3, 5);
    // The nested call made the mode's lines of a unit without flow, the
    // outer one the receptor's.
    EXPECT_EQ(nested[2], "no flow");
    EXPECT_EQ(outer[2], "Receptor station: height (m)=1.5");
    EXPECT_EQ(label.caption.substr(0, 5), "fence");
    EXPECT_EQ(session->window.receptorbusy, 0);
}

TEST_F(ReadoutTest, DesignAndPartitionReadoutsLeaveTheCalculationAsItWas) {
    unitrec& u = unit(1, 25);
    u.wflow = 10;
    u.rad = 10;
    u.cmr = 3;
    result(1).cin = -1; // the inlet sets a negative load to 0 in the record it works on
    result(1).uwflow = 10;
    unit(2, 3).wflow = 1;
    session->calc.parmlist[3] = 42;
    session->calc.inletconc = 7;
    const std::vector<double> parms = session->calc.parmlist;
    const resultrec before = result(1), before2 = result(2);
    const ReadoutLines l = inMode(5, 1);
    EXPECT_EQ(l[1].substr(0, 15), "residence time ");
    EXPECT_NE(l[3], "") << "the water velocity";
    inMode(21, 2);
    EXPECT_EQ(session->calc.parmlist, parms);
    EXPECT_EQ(session->calc.inletconc, 7);
    EXPECT_EQ(result(1), before);
    EXPECT_EQ(result(2), before2);
}

// A pointer movement in mode 5 over a clarifier while "Update" runs: each
// turn the calculation gives the interface, the readout leaves the pass's
// working list, inlet and results as they were.
TEST_F(ReadoutTest, AHoverDuringACalculationLeavesThePassAlone) {
    Project& p = session->project;
    unitrec& general = p.unittemplates[generalSettingsTemplate];
    general.stat1 = 1;
    p.generalSettings().systemPasses() = 1;
    p.generalSettings().windSpeed() = 335.3f;
    for (int t = 1; t <= 50; ++t) p.unittemplates[static_cast<std::size_t>(t)].stat1 = 1;
    compoundrec& c = p.compounds[1];
    tarven::testing::fixturecompound(c);
    session->calc.curcompound = c;
    session->calc.compoundindex = 1;
    wasterec& waste = p.wastes[1];
    waste.name = "settled sewage";
    waste.flow = 50;
    waste.temp = 25;
    waste.conc[1] = 10;
    p.wastecount = 1;
    unitrec& u = unit(1, 25);
    u.endunit = 2;
    u.stat1 = 1;
    u.waste = 1;
    u.leng = 25;
    u.rad = 18.3f;
    u.cmr = 3.5f;
    u.cmdrop = 0.6f;
    u.csectl = 1;
    u.pH = 7;
    unit(2, 46).stat1 = 1;
    p.unitcount = 2;
    session->window.displaymode = 5;

    int hovers = 0;
    ReadoutLines last;
    bool inside = false;
    headless.events.hook = [&] {
        // The readout's own turn runs no further pointer event.
        if (inside) return;
        inside = true;
        const std::vector<double> parms = session->calc.parmlist;
        const double inlet = session->calc.inletconc;
        const resultrec r1 = result(1), r2 = result(2);
        last = hover(1);
        ++hovers;
        EXPECT_EQ(session->calc.parmlist, parms);
        EXPECT_EQ(session->calc.inletconc, inlet);
        EXPECT_EQ(result(1), r1);
        EXPECT_EQ(result(2), r2);
        inside = false;
    };
    Engine e = session->engine();
    totalcalculate(e);
    headless.events.hook = nullptr;
    EXPECT_GT(hovers, 0);
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_GT(result(1).cin, 0.0f) << "the calculation ran";
    EXPECT_EQ(last[1].substr(0, 15), "residence time ");
}

} // namespace
} // namespace tarven::sheet
