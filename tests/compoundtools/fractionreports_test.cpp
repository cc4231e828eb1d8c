// The recovery and removal fraction reports: the project reports on a few
// compounds, the detailed report's steps, and the database reports on a
// small database (the treatment report through a waste into an open
// surface and an exit).
#include "compoundtools/fractionreports.h"

#include "dbreportfixture.h"
#include "surfacenetwork.h"

#include "compoundtools/recovery.h"
#include "core/numtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace tarven::testing {
namespace {

using namespace compoundtools;

class FractionReports : public DatabaseReports {
protected:
    void SetUp() override {
        std::map<int, compoundrec> m;
        m[1] = filledRecord(1, "Alpha", 120.0f, 0.05, 0.25f, "71-43-2");
        m[2] = filledRecord(2, "Beta", 300.0f, 35.0, 500.0f);
        m[3] = filledRecord(3, "Gamma ten", 200.0f, 0.3, 1.0f);
        m[3].code1 = fixedText(":1:1;1<1=1>1?", compoundfield::code1Width);
        m[4] = filledRecord(4, "R class", 120.0f, 0.05, 1.0f, "", "AR");
        m[5] = filledRecord(5, "blank weight", 0.0f, 0.05, 1.0f);
        writeDb(5, m);
        db = m;
    }
    std::map<int, compoundrec> db;
};

TEST_F(FractionReports, EmptyProjectShowsNothing) {
    EXPECT_FALSE(cmdcompdfr(session));
    EXPECT_FALSE(session.headlessview.busy);
    EXPECT_FALSE(cmddetailedfr(session));
    EXPECT_FALSE(session.headlessview.busy);
}

TEST_F(FractionReports, ProjectFractionsReport) {
    compoundrec nodb = filledRecord(0, "no number", 120.0f, 0.05, 0.25f);
    // No Antoine constants, and a stored vapour pressure below 760 mmHg at
    // 25 C for a boiling point below it: the chain gives it none either.
    compoundrec noantoine = db[2];
    noantoine.antoinea = noantoine.antoineb = noantoine.antoinec = 0.0f;
    noantoine.vp25 = 8.4f;
    noantoine.bp = 20.8f;
    project({db[1], nodb, db[2], db[3], noantoine});
    session.listfile = "list.css";
    const Kept before = kept();
    ASSERT_TRUE(cmdcompdfr(session));
    EXPECT_EQ(kept(), before);
    const std::vector<std::string> l = lines();
    EXPECT_EQ(l[1], "  list.css   03-04-2026");
    const std::vector<std::string> b = body();
    ASSERT_EQ(b.size(), 7u); // four compounds, the rule and two footnotes
    // Without Antoine constants the concentrations are missing, and the
    // footnote says so; the two texts stand apart.
    EXPECT_EQ(column(b[3], 90, 21), "no Antoine no Antoine");
    EXPECT_EQ(b[5], "no Antoine vapour concentrations not available: no Antoine coefficients.");
    EXPECT_EQ(b[6], "no groups fm25D and fm305 not available: fragments unspecified.");
    // Alpha: fr of K 0.25 uncapped, fe at H 0.05, no groups.
    EXPECT_EQ(column(b[0], 1, 74), " Alpha                                      0.010311  no groups no groups ");
    EXPECT_EQ(column(b[0], 75, 5), ".055 ");
    // Beta: fr above 0.99 stays as computed.
    EXPECT_EQ(column(b[1], 45, 9), "0.99989  ");
    EXPECT_EQ(column(b[1], 75, 5), ".496 ");
    EXPECT_EQ(column(b[2], 55, 20), "no groups no groups ");
    // Saturated concentrations from the record's Antoine constants.
    double c40 = 0, c70 = 0;
    vapourconcentrations(db[1], c40, c70);
    EXPECT_EQ(column(b[0], 90, 10), fixedText(formatmask(c40, "#.###E-00"), 10));
    EXPECT_EQ(column(b[0], 101, 10), formatmask(c70, "#.###E-00"));
}

TEST_F(FractionReports, ProjectShortList) {
    // Reference text 5 (byte 4) fills its 40 characters.
    std::string refs;
    for (int k = 1; k <= 5; ++k) refs += fixedText(k == 5 ? std::string(36, 'x') + "end4" : "ref", 40);
    writeTextFile(folder.folder() + "cmpref.cwp", refs);
    ASSERT_TRUE(session.databases.henryrefs.open(folder.folder() + "cmpref.cwp", 40));
    compoundrec nodb = filledRecord(0, "no number", 120.0f, 0.05, 0.25f);
    compoundrec tiny = filledRecord(1, " ab ", 120.0f, 0.05, 0.25f);
    compoundrec four = filledRecord(1, "abcd", 120.0f, 0.05, 0.25f);
    db[1].hlref = 4;
    project({db[1], nodb, tiny, four, db[2], db[3]});
    const Kept before = kept();
    ASSERT_TRUE(cmdshourtlist(session));
    EXPECT_EQ(kept(), before);
    const std::vector<std::string> l = lines();
    // Each heading over its column.
    EXPECT_EQ(trimright(l[3]), "   COMPOUND NAME                              H 100C      K 25C       fm 25D  fm 305      fr     CAS");
    EXPECT_EQ(trimright(l[4]), "                                              (y/x)       (y/x)");
    const std::vector<std::string> b = body();
    ASSERT_EQ(b.size(), 8u); // five compounds and the three footnotes
    EXPECT_EQ(column(b[0], 1, 11), "1    Alpha ");
    EXPECT_EQ(column(b[0], 47, 24), ".25         .05         ");
    // "(M)" after fm305, apart from fr and CAS.
    EXPECT_EQ(column(b[0], 71, 41), ".6594   .6594  (M)  .01    71-43-2       ");
    // The whole reference text after "listed ".
    EXPECT_EQ(column(b[0], 112, 60), "listed " + std::string(36, 'x') + "end4");
    EXPECT_EQ(column(b[1], 1, 15), "2    no number ");
    EXPECT_EQ(column(b[2], 1, 9), "4    abcd");
    EXPECT_EQ(column(b[3], 91, 4), ".99"); // capped
    EXPECT_EQ(column(b[4], 71, 15), ".125    .125   ");
}

TEST_F(FractionReports, DetailedReportSteps) {
    project({db[1], db[2]});
    session.calc.compoundindex = 1;
    const Kept before = kept();
    ASSERT_TRUE(cmddetailedfr(session));
    EXPECT_EQ(kept(), before);
    std::vector<double> parmlist(901);
    const StandardStripper st = standardstripper(parmlist);
    const std::vector<std::string> expected = {
        "      SELECTED COMPOUND PROPERTIES",
        "  Alpha                                      03-04-2026",
        "  ",
        "Steam stripping removal____",
        "  The estimated steam stripper performance is as follows:",
        "   inlet moles steam/mol wastewater: " + fmtnum(1.0f / st.q),
        "   internal moles steam/mol wastewater: " + fmtnum(st.vapour),
        "   outlet moles treated water/mol inlet wastewater: " + fmtnum(st.outlet),
        "  The Henry's law constant at 100 deg. C is 0.25 (y/x)",
        "  The number of actual trays are 10.",
        "  The tray efficiency is estimated as .48",
        "  The number of theoretical trays are 4.8",
        "  The estimated fraction removed is  .01",
        "",
        "Method 25D/305 recovery____",
        "Fragments unspecified, cannot estimate method recovery",
        "",
        "Estimate fe from treatment system____",
        "  The fe value is estimated from a correlation with hl",
        "  The hl value is 0.05 (y/x)",
        "  The fe value is estimated as .05483",
    };
    EXPECT_EQ(lines(), expected);
    // The reciprocal of L/V, not the steam to feed ratio.
    EXPECT_NE(fmtnum(1.0f / st.q), fmtnum(0.04));
}

// A project compound without a K at 100 C (as a compounds sheet brings it)
// is completed on the report's copy as every compound report completes it:
// without a group code, 49.5 x (0.005 y/x)^0.71 = 1.150466 (by hand), where
// the tray-efficiency table gives 0.41 - 0.07 x 2.601865 / 3 = 0.349290 and
// 3.49290 of the 10 trays. Before, the report read the record's 0: an
// efficiency of 1 and no fraction, until another report stored a K.
TEST_F(FractionReports, DetailedReportCompletesARecordWithoutAKAt100C) {
    project({filledRecord(1, "Alpha", 120.0f, 0.005, 0.0f)});
    session.calc.compoundindex = 1;
    const Kept before = kept();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(cmddetailedfr(session));
        EXPECT_EQ(kept(), before); // nothing stored in the project
        const std::vector<std::string> l = lines();
        const auto after = [&](const std::string& head) {
            for (const std::string& t : l)
                if (t.starts_with(head)) return leadingnumber(std::string_view(t).substr(head.size()));
            ADD_FAILURE() << "no line " << head;
            return 0.0;
        };
        EXPECT_NEAR(after("  The Henry's law constant at 100 deg. C is "), 1.150466, 1e-5); // six figures
        EXPECT_NEAR(after("  The tray efficiency is estimated as "), 0.349, 0.0005);
        EXPECT_NEAR(after("  The number of theoretical trays are "), 3.49, 0.005);
        EXPECT_GT(after("  The estimated fraction removed is  "), 0.0);
    }
}

TEST_F(FractionReports, DetailedReportWithoutDatabaseNumberEndsAfterTheFraction) {
    project({filledRecord(0, "no number", 120.0f, 0.05, 0.0f)});
    session.calc.compoundindex = 1;
    ASSERT_TRUE(cmddetailedfr(session));
    const std::vector<std::string> l = lines();
    EXPECT_EQ(l[l.size() - 3], "  The estimated fraction removed is  0");
    EXPECT_EQ(l.back(), "Method 25D/305 recovery____");
}

TEST_F(FractionReports, DetailedReportShowsTheAntoineDerivation) {
    compoundrec benzene = filledRecord(1, "Benzene", 78.11f, 0.2, 5.5f);
    benzene.code1 = fixedText("16:00000000000", compoundfield::code1Width);
    benzene.antoinea = benzene.antoineb = benzene.antoinec = 0.0f;
    benzene.bp = 80.1f;
    writeDb(1, {{1, benzene}});
    project({benzene});
    session.calc.compoundindex = 1;
    ASSERT_TRUE(cmddetailedfr(session));
    const std::vector<std::string> l = lines();
    const auto missing = std::find(l.begin(), l.end(),
                                   "  Antoine coefficients are missing. Estimate from UNIFAC fragments.");
    ASSERT_NE(missing, l.end());
    const auto method = std::find_if(l.begin(), l.end(), [](const std::string& t) {
        return t.starts_with("  The Method 25D estimated recovery is ");
    });
    ASSERT_NE(method, l.end());
    EXPECT_GT(method - missing, 2); // the derivation lines stand between
    // Six aromatic CH: Method 25D reads 16/12 x 72.066 / 78.114 = 1.2301
    // times the recovered mass, no fraction.
    EXPECT_EQ(*method, "  The Method 25D estimated recovery is above 1, no fraction: it reads the carbon as methane.");
    EXPECT_EQ(session.report.printdetails, 0);
}

TEST_F(FractionReports, DatabaseRecoveryReport) {
    std::string refs;
    for (int k = 1; k <= 5; ++k) refs += fixedText("reference " + std::to_string(k), 40);
    db[2].hlref = 4;
    db[2].k1 = 1.25f;
    db[1].hl = 0.0f; // estimated from its vapour pressure and solubility
    writeDb(5, db);
    const Kept before = kept();
    ASSERT_TRUE(cmdyyy(session));
    EXPECT_EQ(kept(), before);
    const std::vector<std::string> b = body();
    ASSERT_EQ(b.size(), 6u); // three records and the footnotes
    EXPECT_EQ(column(b[0], 1, 10), "1    ALPHA");
    EXPECT_EQ(column(b[0], 107, 45), "UNIFAC missing, estimated from defaults.");
    EXPECT_EQ(column(b[1], 1, 68), "2    BETA                           (M) .99    .075    .075    .496 ");
    EXPECT_EQ(column(b[1], 72, 19), "             3.5e+1");
    EXPECT_EQ(column(b[1], 97, 30), "1.25      reference 5");
    EXPECT_EQ(column(b[2], 1, 14), "3    GAMMA TEN");
    EXPECT_EQ(column(b[2], 41, 3), ".04");
    EXPECT_FALSE(session.headlesswindow.progressvisible);
}

// --- The treatment report over the project's network -------------------------

class TreatmentReport : public FractionReports {
protected:
    void SetUp() override {
        FractionReports::SetUp();
        ASSERT_TRUE(session.databases.params.open(TARVEN_BUILD_DATA_DIR));
        session.loadunittypes();
        Project& p = session.project;
        surfacenetwork(p);
        for (int w = 1; w <= 12; ++w) {
            wasterec& waste = p.wastes[static_cast<std::size_t>(w)];
            waste.name = "waste " + std::to_string(w);
            waste.conc[2] = 7.0f + static_cast<float>(w);
        }
        p.wastecount = 12;
        project({session.project.compounds[1], session.project.compounds[2]});
    }
    std::vector<float> concentrations() const {
        std::vector<float> c;
        for (const wasterec& w : session.project.wastes) c.push_back(w.conc[2]);
        return c;
    }
};

TEST_F(TreatmentReport, ListsEveryRecordAndPutsTheProjectBack) {
    compoundrec zero = filledRecord(0, "number zero", 120.0f, 35.0, 1.0f);
    db[5] = zero;
    writeDb(5, db);
    const Kept before = kept();
    const std::vector<float> conc = concentrations();
    ASSERT_TRUE(cmdtreatment(session));
    const Kept after = kept();
    EXPECT_EQ(after.compounds, before.compounds);
    EXPECT_EQ(after.editslot, before.editslot);
    EXPECT_EQ(concentrations(), conc);
    const std::vector<std::string> b = body();
    ASSERT_EQ(b.size(), 7u); // records 1, 2, 3 and 5, and the footnotes
    // A volatile compound leaves partly to air from the open surface.
    const double fe1 = leadingnumber(column(b[0], 64, 6));
    EXPECT_GT(fe1, 0.0);
    EXPECT_LT(fe1, 1.0);
    EXPECT_EQ(column(b[3], 1, 17), "5    number zero ");
    EXPECT_EQ(column(b[3], 64, 6), "0");
    for (const auto& shown : headless.messages.shown) ADD_FAILURE() << shown.title << ": " << shown.text;
}

TEST_F(TreatmentReport, AStopInTheMiddlePutsTheProjectBack) {
    const Kept before = kept();
    const std::vector<float> conc = concentrations();
    int turns = 0;
    headless.events.hook = [&] {
        if (++turns == 5) session.calc.stopflag = 1;
    };
    cmdtreatment(session);
    session.calc.stopflag = 0;
    // Stopped after some records: fewer lines than the four records and
    // three footnotes of a whole run.
    EXPECT_LT(body().size(), 7u);
    EXPECT_GT(body().size(), 3u);
    EXPECT_EQ(kept().compounds, before.compounds);
    EXPECT_EQ(kept().editslot, before.editslot);
    EXPECT_EQ(concentrations(), conc);
}

TEST_F(TreatmentReport, NoExitIsToldOnceAndEveryRecordShowsFeZero) {
    session.project.units[2].endunit = 1;
    ASSERT_TRUE(cmdtreatment(session));
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].title, "Critical Error in Design");
    const std::vector<std::string> b = body();
    ASSERT_EQ(b.size(), 7u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(trimright(column(b[static_cast<std::size_t>(i)], 64, 6)), "0") << i;
}

} // namespace
} // namespace tarven::testing

namespace tarven::testing {
namespace {

TEST_F(TreatmentReport, WastesBeyondNineCarryNothingOfTheRecord) {
    // Waste 10 enters at the exit: were its load of the vehicle compound
    // kept, it would count as input that no unit emits.
    session.project.units[2].waste = 10;
    session.project.wastes[10].flow = 5;
    session.project.wastes[10].temp = 25;
    ASSERT_TRUE(cmdtreatment(session));
    const std::string with = body()[0].substr(63, 6);
    session.project.units[2].waste = 0;
    ASSERT_TRUE(cmdtreatment(session));
    EXPECT_EQ(body()[0].substr(63, 6), with);
    EXPECT_GT(leadingnumber(with), 0.0);
}

} // namespace
} // namespace tarven::testing
