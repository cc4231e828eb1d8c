// Edge cases of the unit material balance, the GAS-waste load and a large
// project.
#include "support/qtapp.h"
#include "support/resultfixture.h"

#include "core/reportoutput.h"
#include "reports/unitbalance/ui/balanceaction.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cmath>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

namespace {

void run(ResultProject& p) {
    ReportContext c = p.context();
    unitmaterialbalance(c, p.records);
}

// The line that starts with `head`, or the empty text.
std::string lineStarting(const std::vector<std::string>& lines, const std::string& head) {
    for (const auto& l : lines)
        if (l.rfind(head, 0) == 0) return l;
    return {};
}

} // namespace

TEST(UnitBalanceEdges, NoUnitsGiveTheHeadingsZeroTotalsAndNoFractionLines) {
    ResultProject p;
    run(p);
    const std::string rule(80, '_');
    const std::vector<std::string> expect = {
        "         UNIT MATERIAL BALANCE  12-31-2005",
        "  Fixture plant                              benzene",
        "",
        "No.      in              out           air,remove     sum",
        "         (g/s)          (g/s)          (g/s)          (g/s)",
        rule,
        rule,
        "TOTAL AIR                              0 E+00",
        "TOTAL REMOVAL                          0 E+00",
        "@NEW PAGE",
        "No.      waste in        air           remove         flow out",
        "         (g/s)          (g/s)          (g/s)          (g/s)",
        rule,
        rule,
        "TOTALS                  0 E+00         0 E+00         0 E+00 *",
        "Total inlet loading of compound from waste  0 g/s.",
        "@NEW PAGE",
        "No.      name                          open           flow sum",
        "                                                      (cc/s)",
        rule,
        rule,
        "Total headspace flow material balance  0  cc/s.",
        "@NEW PAGE",
        "No.      y up            yvent         yline          yout      gas",
        "                                                                (cc/s)",
        rule,
        rule,
    };
    EXPECT_EQ(shownlines(p.report()), expect);
}

TEST(UnitBalanceEdges, ColumnsMarksAndSettingsOfSingleUnits) {
    struct Case {
        const char* what;
        std::function<void(ResultProject&)> set;
        const char* head; // the line to look at
        const char* line;
    };
    auto collection = [](ResultProject& p) -> resultrec& {
        p.unit(1, 3, 1, "drain");
        resultrec& r = p.results(1);
        r.gmout = 0.5f;
        r.yout = 1e-5f; // gas out 0.5 x 1e-5 x 78.11 = 3.9055e-4
        r.cwaste = 0.01f;
        return r;
    };
    const Case cases[] = {
        {"gas out as computed", [&](ResultProject& p) { collection(p); }, " 1 air:",
         " 1 air:  0 E+00         3.91 E-04      0 E+00"},
        {"vent design mode 2: the gas out as in every mode (it was left out, and the row did not close)",
         [&](ResultProject& p) {
             collection(p);
             p.session->project.generalSettings().venttargetmode() = 2;
         },
         " 1 air:", " 1 air:  0 E+00         3.91 E-04      0 E+00"},
        {"an end of line emission stops the line gas",
         [&](ResultProject& p) { collection(p).eendofline = 0.001f; }, " 1 air:",
         " 1 air:  0 E+00         0 E+00         0 E+00"},
        {"the gas vent links bring comes in",
         [&](ResultProject& p) { collection(p).vup = 0.001f; }, " 1 air:",
         " 1 air:  1. E-03        3.91 E-04      0 E+00"},
        {"a vent link hands on all it carries: its gas goes out where it arrives",
         [](ResultProject& p) {
             p.unit(1, 16, 2, "duct").startunit = 3;
             p.results(1).vup = 0.001f;
         },
         " 1 air:", " 1 air:  1. E-03        1. E-03        0 E+00"},
        // 0.2 mol/s x 1e-5 x 78.11 = 1.5622e-4 g/s arrive; the unit gives
        // 1e-4 of it to the air at its inlet, part of its emission.
        {"the gas of the lines that end here comes in where the inlet gives some to the air",
         [&](ResultProject& p) {
             resultrec& r = collection(p);
             r.gmup = 0.2f;
             r.yup = 1e-5f;
             r.eheadin = 1e-4f;
             r.gmtoup = 0.1f;
             r.ytoup = 1e-5f; // 7.811e-5 back up the lines
         },
         " 1 air:", " 1 air:  1.56 E-04      4.69 E-04      0 E+00"},
        // 0.5 mol/s x 2e-4 x 78.11 = 7.811e-3 g/s go on through the link.
        {"a steam stripper's vapour leaves through its vent link",
         [](ResultProject& p) {
             p.unit(1, 19, 3);
             p.unit(2, 16, 3).startunit = 1;
             p.results(1).cin = 0.01f;
             p.results(1).linkno = 2;
             p.results(2).gmvent = 0.5f;
             p.results(2).yvent = 2e-4f;
         },
         " 1 air:", " 1 air:  0 E+00         7.81 E-03      0 E+00"},
        // 0.5 g/s in: 0.125 emitted (all of it through the gas exit, vout),
        // 0.125 biodegraded, 0.25 kept: removal 0.375, the row closes.
        {"a landfill keeps what it does not emit or degrade, and its gas exit is its emission",
         [](ResultProject& p) {
             p.unit(1, 43, 2);
             resultrec& r = p.results(1);
             r.cin = 0.5f;
             r.e = r.vout = 0.125f;
             r.crem = 0.125f;
             r.fremain = 0.25f;
         },
         "  water", "  water  5. E-01        0 E+00         3.75 E-01      0 E+00"},
        // Gas that comes up into the line's end brings the load the unit
        // below gives it up with (its vout).
        {"a negative line gas flow comes in",
         [&](ResultProject& p) {
             resultrec& r = collection(p);
             r.gmout = -0.5f;
             r.vout = -3.9055e-4f;
         },
         " 1 air:",
         " 1 air:  3.91 E-04      0 E+00         0 E+00"},
        {"type 20 shows its vent as its gas",
         [](ResultProject& p) {
             unitrec& u = p.unit(1, 20, 1);
             u.vent = 12.5f;
             u.uvent = 3;
         },
         " 1>", " 1> 1    *0 E+00        \\/0 E+00       0 E+00         0 E+00    12.5"},
        {"other types show the line's air flow",
         [](ResultProject& p) {
             unitrec& u = p.unit(1, 3, 1);
             u.vent = 12.5f;
             u.uvent = 3;
         },
         " 1>", " 1> 1    *0 E+00        \\/0 E+00       0 E+00         0 E+00    3."},
        {"marks at exactly 0.001 and 2", [](ResultProject& p) {
             p.unit(1, 3, 1).vent = 2;
             p.results(1).gmup = 0.001f;
         },
         " 1>", " 1> 1    *0 E+00        *0 E+00        0 E+00         0 E+00    0"},
        {"marks at exactly -0.001 and -2", [](ResultProject& p) {
             p.unit(1, 3, 1).vent = -2;
             p.results(1).gmup = -0.001f;
         },
         " 1>", " 1> 1    *0 E+00        *0 E+00        0 E+00         0 E+00    0"},
        {"marks beyond them", [](ResultProject& p) {
             p.unit(1, 3, 1).vent = -2.5f;
             p.results(1).gmup = -0.0011f;
         },
         " 1>", " 1> 1    <0 E+00        ^0 E+00        0 E+00         0 E+00    0"},
        {"open and node state", [](ResultProject& p) {
             p.unit(1, 3, 1, "sump").open = 1;
             p.node(1).nodestate = 3;
             p.node(1).residual = 12.5f;
         },
         " 1: 3    sump", " 1: 3    sump                          1:3            1.25 E+01"},
        {"a free number below unitcount: Section 1 only", [](ResultProject& p) {
             p.unit(1, 3, 1);
             p.unit(3, 46, 3);
         },
         " 1", " 1 air:  0 E+00         0 E+00         0 E+00"},
        {"a negative hub loss is neither added nor printed, a negative unit loss added only",
         [](ResultProject& p) {
             p.unit(1, 3, 1);
             p.results(1).ehub = -0.5f;
             p.results(1).eunit = -0.25f;
         },
         " 1: 3", " 1: 3    0 E+00         -2.5 E-01      0 E+00         0 E+00"},
        {"a GAS inlet adds its load, a DIVERT inlet is taken out", [](ResultProject& p) {
             p.waste(1, 1, "GAS", 100, 25);
             p.waste(2, 2, "DIVERT", 5);
             unitrec& u = p.unit(1, 3, 1);
             u.waste = 1;
             u.waste2 = 2;
             p.results(1).cwaste = 0.011f; // 0.011 - 2 x 5 / 1000 + 3.195e-4
         },
         " 1: 3", " 1: 3    1.32 E-03      0 E+00         0 E+00         0 E+00"},
    };
    for (const Case& k : cases) {
        ResultProject p;
        k.set(p);
        run(p);
        const std::vector<std::string> lines = shownlines(p.report());
        EXPECT_EQ(lineStarting(lines, k.head), k.line) << k.what;
        if (std::string(k.what).rfind("a free number", 0) == 0) {
            EXPECT_EQ(lineStarting(lines, " 2:"), "") << k.what;
            EXPECT_EQ(lineStarting(lines, " 2>"), "") << k.what;
            EXPECT_NE(lineStarting(lines, " 2 air:"), "") << k.what;
        }
    }
}

// 1 L/s of gas at 25 C: 1000 / 22400 x 273 / 298 = 0.0408977 mol/s;
// 100 ppmv of MW 78.11: 100 x 0.0408977 x 78.11 / 1e6 = 3.19452e-4 g/s.
TEST(UnitBalanceEdges, GasInletLoads) {
    ResultProject p; // MW 78.11
    const double molar = 1000.0 / 22400 * 273 / 298;
    EXPECT_NEAR(molar, 0.04090, 5e-6);
    p.waste(1, 1, "GAS", 100, 25);
    unitrec& u = p.unit(1, 3, 1);
    u.waste = 1;
    const Project& project = p.session->project;
    EXPECT_NEAR(gasmatbal(project, p.session->calc, 1), 3.195e-4, 5e-8);
    // A second GAS inlet adds its own load; a third tagged otherwise nothing.
    u.waste2 = 1;
    p.waste(2, 1, "", 100, 25);
    u.waste3 = 2;
    EXPECT_NEAR(gasmatbal(project, p.session->calc, 1), 2 * 3.1945155e-4, 1e-8);
    // A tag holding "GAS" anywhere counts; a gas at or below absolute zero adds nothing.
    p.waste(2, 1, "2 GAS", 100, -273.16f);
    EXPECT_NEAR(gasmatbal(project, p.session->calc, 1), 2 * 3.1945155e-4, 1e-8);
    p.waste(2, 1, "2 GAS", 100, -300);
    EXPECT_NEAR(gasmatbal(project, p.session->calc, 1), 2 * 3.1945155e-4, 1e-8);
    // Waste record 0 (no inlet) and damaged numbers add nothing.
    u.waste = 0;
    u.waste2 = -3;
    u.waste3 = 500;
    EXPECT_EQ(gasmatbal(project, p.session->calc, 1), 0);
    EXPECT_EQ(gasmatbal(project, p.session->calc, 999), 0);
}

TEST(UnitBalanceEdges, AFourHundredUnitProjectKeepsEveryLine) {
    ResultProject p("ammonia", 75, 17.03f);
    for (int u = 1; u <= 400; ++u) {
        p.unit(u, u == 400 ? 46 : 52, u == 400 ? 400 : u + 1, "unit");
        resultrec& r = p.results(u);
        r.nocout = 0.001f;
        // Every loss path, each with its own line.
        r.ewaste = r.ehub = r.eunit = r.eheadin = r.eheadout = r.eendofline = r.eline = 0.001f;
    }
    for (int row = 1; row <= 30; ++row) p.nitrogenrow(row, row, 0, 0, 0);
    run(p);
    const Report& r = p.report();
    // Heading 6; Section 1: 2 per unit, rule, 2 totals, "@NEW PAGE" (804);
    // Section 2: 3 headings, 7 losses and the unit line per unit, rule,
    // totals, inlet loading, "@NEW PAGE" (3207); the nitrogen balance: title,
    // 3 headings, 400 units, rule, totals, input, "@NEW PAGE" (408); the
    // emissions: title, 3 headings, 30 rows and the row of the exit, which
    // is not in the nitrogen table, rule, totals, "@NEW PAGE" (38);
    // the headspace flows: 3 + 400 + rule, total, "@NEW PAGE" (406); the
    // mole fractions: 3 + 400 + rule (404).
    EXPECT_EQ(r.reportcount, 6 + 804 + 3207 + 408 + 38 + 406 + 404);
    const std::vector<std::string> lines = shownlines(r);
    EXPECT_EQ(lineStarting(lines, " 400 air:"), " 400 air:0 E+00         0 E+00         0 E+00");
    EXPECT_EQ(lineStarting(lines, " 400: 46"), " 400: 46 0 E+00         7. E-03        0 E+00         0 E+00");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind(" 400", 0) == 0; }),
              5);
    EXPECT_EQ(lineStarting(lines, "400.unit"), "400.unit                0.          0.          0.          0.          0.           0.");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Loss from open line surface .001 g/s."), 400);
    EXPECT_EQ(lines.back(), std::string(80, '_'));
    // Every page closed: the page table covers every line.
    long first = 0, last = 0;
    r.pagelines(static_cast<long>(r.pagetable().size()) - 1, first, last);
    EXPECT_EQ(last, r.reportcount);
}

TEST(UnitBalanceEdges, TheViewMenuItemWritesTheReportAndShowsIt) {
    testApplication();
    ResultProject p;
    p.unit(1, 3, 1);
    QMenu view;
    reports::ui::addbalanceaction(view, p.context(), p.records);
    QAction* a = view.findChild<QAction*>(QStringLiteral("cmdmatbal"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QStringLiteral("material balance"));
    a->trigger();
    EXPECT_EQ(cleantabs(p.report(), 1), "         UNIT MATERIAL BALANCE  12-31-2005");
    EXPECT_EQ(p.host->log, std::vector<std::string>{"show"});
}
