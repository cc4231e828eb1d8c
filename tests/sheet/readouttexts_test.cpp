// The readout's lines in the display modes of links, vents, fractions,
// water geometry, coefficients, map position, name and type, input values
// and comments, on small fixture units, results and vent records; and that a
// readout leaves the shared calculation state and the dialogs' records as
// they were.
#include "core/numtext.h"
#include "core/paramdb.h"
#include "engine/unitparms.h"
#include "platform/headless.h"
#include "core/projectfiles.h"
#include "engine/driver.h"
#include "sheet/readout.h"
#include "sheet/readouttexts.h"
#include "readoutwindow.h"
#include "support/tempdir.h"
#include "transfer/correlations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace tarven::sheet {
namespace {

using testing::FixedWindow;
using testing::Lines;
using testing::expectLines;


class ReadoutTextsTest : public ::testing::Test {
protected:
    ReadoutTextsTest() {
        session->project.unitcount = 20;
        // List positions 0 to 54: the names of types 1 to 49 and 51 to 56.
        for (int t = 1; t <= 56; ++t)
            if (t != 50) session->window.unittypes.push_back("type " + std::to_string(t) + "  ");
        session->calc.curcompound.name = "benzene" + std::string(33, ' ');
        session->calc.curcompound.mw = 78;
        session->calc.resultcompound = session->calc.curcompound; // the results set below are benzene's
    }
    unitrec& unit(int n, int type) {
        unitrec& u = session->project.units[static_cast<std::size_t>(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.sheet = 1;
        u.xstart = 1000, u.ystart = 1000, u.xend = 2000, u.yend = 1000;
        u.endunit = static_cast<std::int16_t>(n);
        u.name = "unit " + std::to_string(n);
        return u;
    }
    resultrec& result(int n) { return session->calc.unitresults[static_cast<std::size_t>(n)]; }
    ventrec& vent(int n) { return session->calc.ventrec[static_cast<std::size_t>(n)]; }
    ReadoutLines lines(int mode, int n) {
        return modetexts(*session, mode, n, session->project.units[static_cast<std::size_t>(n)].type, 8775, 5895)
            .value();
    }
    // The readout as the pointer routine makes it, over unit n's icon.
    ReadoutLines hover(int mode, int n) {
        session->window.displaymode = static_cast<std::int16_t>(mode);
        session->window.hoverunit = static_cast<std::int16_t>(n);
        // The results set by hand stand for a calculation of the project as
        // it is now.
        markresultsfresh(session->project, session->calc);
        return readout(*session, HitResult{}, 1, window, canvas, label);
    }

    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    platform::RecordingCanvas canvas;
    FixedWindow window;
    ReadoutLabel label;
};

TEST_F(ReadoutTextsTest, LinksFlowsAndTemperaturesOfInletAndOutletMode) {
    unitrec& link = unit(3, 16);
    link.startunit = 3;
    link.endunit = 7;
    link.uvent = 2500;
    result(3).gmvent = 0.5f;
    result(3).yvent = 0.00390625f;
    // G = 0.5 x 0.00390625 x 78 = 0.15234375 g/s, / 0.126 = 1.2090774 lb/hr
    expectLines(lines(0, 3), {"vent flow (l/s)2.5", "unit 3 to 7", "vent compound  0.15234 g/s (1.20908 lb/hr.)",
                              "unit 3" + std::string(12, ' '), "3906.25 ppmv", ""});

    unitrec& hub = unit(4, 3);
    hub.endunit = 9;
    hub.wflow = 2.5f;
    hub.fra = 0.5f;
    hub.temp = 25;
    expectLines(lines(0, 4), {"type 3", "unit 4 to 9", "line flow (l/s) 2.5", "unit 4" + std::string(12, ' '),
                              ".5 full", "temp, C 25."});
    // A control device has no temperature line; from type 21 on the line
    // shows the length field.
    unit(5, 20).temp = 30;
    EXPECT_EQ(lines(0, 5)[6], "");
    EXPECT_EQ(lines(0, 5)[5], "");
    unitrec& tank = unit(6, 21);
    tank.temp = 30;
    tank.leng = 35;
    EXPECT_EQ(lines(0, 6)[6], "temp, C 35.");
    // A type above 50 takes its name two places lower in the list.
    unit(8, 51);
    EXPECT_EQ(lines(0, 8)[1], "type 51");
}

TEST_F(ReadoutTextsTest, VentStateHeadspaceFractionsAndWasteNumbers) {
    unitrec& u = unit(2, 5);
    u.open = 1;
    u.csecth = 0;
    u.waste = 2;
    u.waste2 = 0;
    u.waste3 = 11;
    u.endunit = 4;
    vent(2).sealin = 1;
    expectLines(lines(6, 2), {"entrance subsurface", "exit not subsurface", "unit surface open", "run flooded", "", ""});

    struct Case {
        int ventclass, linestate, ventfix;
        const char* line1;
        const char* line2;
    } cases[] = {
        {3, 1, 1, "clear and minor vent", "through flow blocked"},
        {0, 4, 1, "sealed blockage both ends", "line open at both ends"},
        {6, 1, 0, "open on line", "vent flow estimated"},
        {5, 1, 2, "open at unit", "vent flow specified"},
        {9, 7, 1, "", ""},
    };
    for (const Case& c : cases) {
        result(2).ventclass = static_cast<std::int16_t>(c.ventclass);
        vent(2).linestate = static_cast<std::int16_t>(c.linestate);
        vent(2).ventfix = static_cast<std::int16_t>(c.ventfix);
        expectLines(lines(16, 2), {c.line1, c.line2, "", "", "", ""});
    }

    // The manhole's water gives off half of what it brings to the manhole's
    // gas; of the 1 g/s that enters it 0.2 reaches the air there: the share
    // emitted and the share given off are two figures under two names.
    session->project.wastes[2].dropfraction = 0.25f;
    result(2).fevent = 0.125f;
    result(2).feunit = 0.5f;
    result(2).cmtr = 0.0625f;
    result(2).cup = 1;
    result(2).eunit = 0.2f;
    result(2).e = 0.2f;
    expectLines(lines(7, 2), {"fe hub waste1: 0.25", "fe down hub 0.125", "fe air 0.2", "mass trans to line .0625 g/s",
                              "fraction given off to the unit's gas 0.5", ""});
    result(2).feline = 0.75f;
    EXPECT_EQ(lines(7, 2)[4], "fe line .75");
    // Without a first waste the blank waste's value shows; a treatment unit
    // shows the biodegraded fraction.
    unitrec& basin = unit(9, 30);
    result(9).fbio = 0.375f;
    expectLines(lines(7, 9), {"fe hub waste1: 0.", "fe down hub 0.", "fe air 0.", "f bio 0.375", "", ""});

    expectLines(lines(8, 2), {"unit 2 to 4", "waste1: 2", "waste2: 0", "waste3: 11", "", ""});
    (void)basin;
}

TEST_F(ReadoutTextsTest, VentFlowsAndConcentrations) {
    const std::string name = "benzene" + std::string(33, ' ');
    unitrec& u = unit(2, 5);
    u.vent = -3000;
    u.uvent = 1500;
    resultrec& r = result(2);
    r.ehub = 0.00125f;
    r.yline = 0.001f;
    r.gmline = 0.5f;
    r.yout = 0.002f;
    r.gmout = 0.25f;
    r.cout = 0.5f;
    r.ventdiff = 1000;
    const double G = 0.002 * 0.25 * 78; // 0.039 g/s
    ReadoutLines l = lines(9, 2);
    EXPECT_EQ(l[1], name);
    EXPECT_EQ(l[2], "vent flow out " + formatmask(0.00125, "#.## E+00") + "(g/s);  flow out 3. l/s ");
    EXPECT_EQ(l[3], "line start " + formatmask(0.001 * 0.5 * 78, "#.## E+00") + "(g/s); headspace line flow 1.5 L/s ");
    EXPECT_EQ(l[4], "gas line end " + formatmask(G, "#.## E+00") + " (g/s) 1. L/s");
    EXPECT_EQ(l[5], "total rate at end (L+G) " + formatmask(0.5 + G, "#.## E+00") + " (g/s)");
    // A duct draws gas out: a second row in the same line.
    r.ventgas = 500;
    EXPECT_EQ(lines(9, 2)[4], "gas line end " + formatmask(G, "#.## E+00") + " (g/s) 1. L/s\nduct out 0.5 L/s");

    // A treatment unit: one g/s is 31.5576 Mg/yr.
    unit(9, 30);
    result(9).e = 1;
    l = lines(9, 9);
    EXPECT_EQ(l[2], "unit emission " + formatmask(1.0, "#.## E+00 g/s ") + formatmask(31.5576, "#.## E+00 Mg/yr"));
    EXPECT_NE(l[2].find("3.16 E+01 Mg/yr"), std::string::npos) << l[2];
    EXPECT_EQ(l[5], "");

    r.yup = 0.0001f;
    expectLines(lines(10, 2), {name, "Y up " + formatmask(0.0001f, "#.### E+00"),
                               "Y line " + formatmask(0.001f, "#.### E+00"), "Y end line " + formatmask(0.002f, "#.### E+00"),
                               "", ""});
}

TEST_F(ReadoutTextsTest, VentLinkGasReachesATreatmentUnitWithoutTouchingTheSharedState) {
    unitrec& basin = unit(9, 30);
    basin.uvent = 200;
    unitrec& link = unit(10, 16);
    link.startunit = 2;
    link.endunit = 9;
    link.uvent = 200;
    result(10).gmvent = 0.25f;
    result(10).yvent = 0.004f;
    const auto results = session->calc.unitresults;
    const auto vents = session->calc.ventrec;
    const ReadoutLines l = hover(9, 9);
    // The link's gas: 0.004 x 0.25 mol/s of a compound of 78 g/mol.
    EXPECT_EQ(l[5], "Vent connection in.  Flow (cc/s)= 200.\nmass rate (g/s)= " + fmtnum(0.004 * 0.25 * 78));
    EXPECT_EQ(fmtnum(0.004 * 0.25 * 78), "0.078");
    EXPECT_TRUE(session->calc.unitresults == results);
    EXPECT_TRUE(session->calc.ventrec == vents);
    EXPECT_EQ(session->report.reportcount, 0);
}

TEST_F(ReadoutTextsTest, WaterGeometry) {
    unitrec& pipe = unit(2, 5);
    pipe.wflow = 2;
    pipe.csectl = 40;
    pipe.depth = 10;
    pipe.rad = 20;
    pipe.slope = 0.0025f;
    ReadoutLines l = lines(11, 2);
    EXPECT_EQ(l[1], "water flow (L/s) 2");
    EXPECT_EQ(l[2], "avg. velocity (m/s) .5");
    EXPECT_EQ(l[3], "depth=  10 cm.; area=  40 sc.");
    // A pipe of radius 20 filled to 10 cm: 2 sqrt(10 (40 - 10)) = 34.641 cm.
    EXPECT_EQ(l[4], "slope= .0025; width surface= 34.641 cm.");
    // Types 1 and 2 take 100 times the radius; a width of 0 shows as 5.
    unitrec& drain = unit(3, 1);
    drain.rad = 0.5f;
    EXPECT_EQ(lines(11, 3)[4], "slope= 0; width surface= 50. cm.");
    EXPECT_EQ(lines(11, 3)[2], "");
    drain.rad = 0;
    EXPECT_EQ(lines(11, 3)[4], "slope= 0; width surface= 5. cm.");
    // A weir and the treatment units: the type's name and the unit's name.
    unit(4, 14).wflow = 3;
    expectLines(lines(11, 4), {"water flow (L/s) 3", "type 14", "", "unit 4" + std::string(12, ' '), "", ""});
}

TEST_F(ReadoutTextsTest, CoefficientsAgainstTheCorrelations) {
    session->calc.curcompound.dl = 9.8e-6f;
    session->calc.curcompound.dv = 0.088f;
    unitrec& u = unit(2, 5);
    u.wflow = 2;
    u.csectl = 40;
    u.depth = 10;
    u.temp = 20;
    u.slope = 0.002f;
    u.uvent = 300;
    u.csecth = 150;
    u.leng = 5000;
    Report scratch;
    const double V = 2.0 / 40 * 1000;
    const char* kllabels[] = {"Owens (m/s)", "Park-Pom (m/s)", "Turb (m/s)= ", "McKay (m/s)= "};
    const int klmodels[] = {3, 8, 9, 10};
    const char* kglabels[] = {"Jfactor (m/s)", "Jfactor modified m/s)", "Mackay and Mat.(m/s)", "Mackay and Yeun.(m/s)"};
    const int kgmodels[] = {1, 5, 2, 3};
    const ReadoutLines kl = lines(12, 2);
    const ReadoutLines kg = lines(15, 2);
    for (int i = 0; i < 4; ++i) {
        double slope = 0.002f, one = 1;
        const double k = klmodel(scratch, V, 10, 9.8e-6f, 20, klmodels[i], slope, one);
        EXPECT_GT(k, 1e-12) << klmodels[i];
        EXPECT_EQ(kl[static_cast<std::size_t>(i + 1)], kllabels[i] + formatmask(0.18 * k, "#.##e+00"));
        const double g = kgsurface(scratch, 2.0, 5000, 0.088f, kgmodels[i]);
        EXPECT_EQ(kg[static_cast<std::size_t>(i + 1)], kglabels[i] + formatmask(240 * g, "#.##e+00"));
    }
    EXPECT_EQ(session->report.reportcount, 0);

    // No water flow, no air flow: the prompt to calculate.
    unitrec& dry = unit(3, 5);
    expectLines(lines(12, 3), {"No flow detected.. ", " Calculate?", "", "", "", ""});
    expectLines(lines(15, 3), {"No flow detected.. ", " Calculate?", "", "", "", ""});
    // Water but no wetted cross-section: no velocity, no lines.
    dry.wflow = 1;
    expectLines(lines(12, 3), {"", "", "", "", "", ""});
    // Not a collection element: nothing.
    for (int type : {16, 30}) {
        unitrec& t = unit(4, type);
        t.wflow = 2, t.csectl = 40, t.uvent = 300;
        expectLines(lines(12, 4), {"", "", "", "", "", ""});
        expectLines(lines(15, 4), {"", "", "", "", "", ""});
    }

    // The overall coefficient from its two films.
    resultrec& r = result(2);
    r.kl = 1e-5f;
    r.kg = 0.024f;
    r.koc = 0.2f;
    // K = 0.18 / (0.18 / 1e-5 + 1 / (1e-4 x 0.2)) = 0.18 / 68000
    expectLines(lines(13, 2), {"Kg (m/s)=2.4e-02", "Kl (m/s)=1.e-05", "KOC =2.e-01", "KL (m/s)=2.65e-06", "", ""});
    r.koc = 0; // no partition into the gas: nothing passes
    EXPECT_EQ(lines(13, 2)[4], "KL (m/s)=0e+00");
    r.koc = 0.2f;
    r.kl = 0;
    EXPECT_EQ(lines(13, 2)[4], "KL (m/s)=0e+00");
    // An aerated basin keeps the fraction agitated where the gas side is.
    unit(5, 24);
    result(5).kg = 0.375f;
    result(5).kl = 2e-5f;
    expectLines(lines(13, 5), {"fraction agiatated = 0.375", "KL (m/s)=2.e-05", "", "", "", ""});
}

TEST_F(ReadoutTextsTest, MapPositionNameAndType) {
    unitrec& u = unit(2, 34);
    u.xstart = 1755, u.ystart = 1179, u.xend = 3510, u.yend = 2358;
    // No map size on sheet 1: 100 m across and down the screen.
    ReadoutLines l = lines(14, 2);
    EXPECT_EQ(l[1].substr(0, 3), "y= ");
    EXPECT_EQ(l[2].substr(0, 3), "x= ");
    EXPECT_EQ(l[3], "x= 20. m from left");
    EXPECT_EQ(l[4], "y= 80. m from base");
    EXPECT_EQ(l[5], "length =28.284 m"); // 20 m across and 20 m down
    session->project.sheetMap(1).screenWidth() = 200;
    session->project.sheetMap(1).screenHeight() = 50;
    l = lines(14, 2);
    EXPECT_EQ(l[3], "x= 40. m from left");
    EXPECT_EQ(l[4], "y= 40. m from base");

    session->window.unittypes[33] = "  stripper   ";
    u.pH = 7.5f;
    expectLines(lines(17, 2), {"unit 2" + std::string(12, ' '), " 34 stripper   ", "pH  7.5", "", "", ""});
    u.pH = 0;
    EXPECT_EQ(lines(17, 2)[3], "");
}

TEST_F(ReadoutTextsTest, CommentsShowTheLastSlotAndNoneLeavesTheLabel) {
    unit(2, 5);
    unit(3, 5);
    session->project.commentowners[4] = 2;
    session->project.unitcomments[4] = "first note";
    session->project.commentowners[11] = 2;
    session->project.unitcomments[11] = "second note";
    ReadoutLines l = hover(23, 2);
    EXPECT_EQ(l[1], "second note");
    EXPECT_EQ(label.caption, "second note\n");
    label.caption = "kept";
    const ReadoutLabel before = label;
    hover(23, 3);
    EXPECT_TRUE(label == before);
}

class InputValuesTest : public ReadoutTextsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(session->databases.params.open(dir.path()));
        paramrec list;
        list.caption = "basin";
        list.text1 = "101102103";
        ASSERT_TRUE(session->databases.params.write(430, list));
        const char* captions[] = {"name of the unit                        ", "depth of the basin (m)",
                                  "number of aerators and a caption that runs long"};
        for (int k = 0; k < 3; ++k) {
            paramrec p;
            p.caption = captions[k];
            ASSERT_TRUE(session->databases.params.write(101 + k, p));
        }
        unitrec& u = unit(2, 30);
        u.name = "basin north";
        u.leng = 4.5f;
    }
    tarven::testing::TempDir dir;
};

TEST_F(InputValuesTest, RowsOfTheTypesListAfterAnEmptyFirstRow) {
    std::vector<std::vector<std::string>> texts;
    unitparmtexts(session->project.units[2], texts);
    // A default edit is open: its working record and the parameter buffer.
    session->calc.workunit = session->project.units[7];
    session->calc.workunit.name = "default record";
    session->databases.params.readparam(102);
    const unitrec work = session->calc.workunit;
    const paramrec buffer = session->databases.params.parambuf;

    ReadoutLines l = hover(18, 2);
    EXPECT_EQ(l, ReadoutLines{});
    const std::string caption1 = std::string("name of the unit") + std::string(14, ' ');
    const std::string caption2 = "depth of the basin (m)" + std::string(14, ' ');
    const std::string caption3 = std::string("number of aerators and a caption that runs long").substr(0, 36);
    EXPECT_EQ(label.caption, "\n" + caption1 + "  " + "basin north       " + "\n" + caption2 + "  " + texts[2][1] + "\n" +
                                 caption3 + "  " + texts[3][1]);
    EXPECT_EQ(label.height, 1250);
    EXPECT_EQ(label.width, 5500);
    EXPECT_EQ(label.fontsize, 8);
    EXPECT_EQ(label.fontname, inputLabelFont);
    EXPECT_EQ(label.left, 1);
    EXPECT_EQ(label.top, 1);
    EXPECT_TRUE(label.visible);
    EXPECT_TRUE(session->calc.workunit == work);
    EXPECT_TRUE(session->databases.params.parambuf == buffer);

    session->window.largefont = 1;
    hover(18, 2);
    EXPECT_EQ(label.width, 6500);
    EXPECT_EQ(label.fontsize, 12);

    // In move mode the mode makes no label of its own.
    session->window.drawmode = 1;
    label = ReadoutLabel{};
    hover(18, 2);
    EXPECT_EQ(label.caption, "\n");
    EXPECT_EQ(label.fontname, "");
}

TEST_F(InputValuesTest, RecordsBeyondTheDatabaseGiveNoRows) {
    // A list naming a record past the file's end, and a type whose list
    // record lies past it.
    paramrec list;
    list.text1 = "101650102";
    ASSERT_TRUE(session->databases.params.write(431, list));
    unit(3, 31);
    hover(18, 3);
    EXPECT_EQ(std::count(label.caption.begin(), label.caption.end(), '\n'), 2);
    unit(4, 62);
    hover(18, 4);
    EXPECT_EQ(label.caption, "");
    EXPECT_EQ(label.height, 1250);
}

} // namespace
} // namespace tarven::sheet
