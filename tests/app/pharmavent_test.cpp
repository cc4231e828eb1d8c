// The pharma plant laid in the window (facilities/pharma-plant): a covered
// storage tank (unit 3, fixed roof, 7 L/s) vented to a condenser (unit 10)
// by vent link 13 of 200 cm3/s, a steam stripper (unit 4), drain hub 1 and
// manhole 2 drawing in the air their wastes displace. Loaded through
// File > Load, calculated by Update, read as the user reads it: the unit's
// pop-up View, the View menu's vent pattern listing.
#include "reportwindowfixture.h"

#include "support/reportlines.h"
#include "support/windowtest.h"

#include "core/numtext.h"
#include "unitinput/ui/frmproperty.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace tarven::app::pharmaplant {
namespace {

using tarven::testing::control;

constexpr int tank = 3, condenser = 10, ventlink = 13;

// The numbers a line prints, in order ("5.337e-04", "878.344", ".5"): its
// words between blanks, commas, brackets and the signs = / : that read
// as numbers whole (the 3 of "cm3/s" is none).
std::vector<double> numbersin(const std::string& line) {
    static const std::regex word(R"([^\s,()=/:]+)");
    static const std::regex number(R"([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\.?)");
    std::vector<double> out;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), word); it != std::sregex_iterator(); ++it)
        if (std::regex_match(it->str(), number)) out.push_back(std::stod(it->str()));
    return out;
}

// The first line of `lines` that holds `text`, empty when none does.
std::string linewith(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return l;
    return {};
}

// The last number of the first line that holds `text`; NaN when none.
double lastof(const std::vector<std::string>& lines, const std::string& text) {
    const std::vector<double> n = numbersin(linewith(lines, text));
    return n.empty() ? std::nan("") : n.back();
}

// Half a unit of the last digit a number printed as `value` with `digits`
// significant digits can be off by.
double printed(double value, int digits = 5) { return std::fabs(value) * 0.5 * std::pow(10.0, 1 - digits) + 1e-12; }

class PharmaPlant : public ReportWindowFixture {
protected:
    void loadandupdate(const std::string& compound) {
        loadset("pharma-plant", "pharma");
        ASSERT_EQ(session->project.units[tank].type, 34);
        ASSERT_EQ(session->project.units[ventlink].type, 16);
        ASSERT_EQ(session->project.units[ventlink].startunit, tank);
        ASSERT_EQ(session->project.units[ventlink].endunit, condenser);
        choose(compound);
        update();
        ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete) << session->calc.stopnote;
    }
};

// The tank's pop-up View, dichloromethane: the tank's losses (its "fraction
// given off to the unit's gas" of the compound it takes in; "fraction
// emitted from the unit" where no vent link takes it on) ride on the gas its
// vapour space gives off, the liquid's 7 L/s, 7000 cm3/s. Vent link 13 takes
// its design flow, 200 cm3/s of it, and 200/7000 of the losses on to the
// condenser; the other 6800 cm3/s leave to the air at the tank with
// 6800/7000 of them, the tank's emission. Before, the report printed the
// fraction emitted (0.029964 of 0.52837 g/s, 0.015832 g/s) beside an
// emission of 0.015379 g/s with no word of the rest. And its fractions
// follow from the masses it prints: the working loss, 5.337e-4 Mg a turnover
// at 878.344 turnovers a year, over the loading and that loss together, the
// breathing loss likewise, and the fraction emitted is the breathing
// fraction and the working fraction of what that leaves (before, nothing
// said what the printed 0.027363 divided, nor why 0.027363 + 0.002674 is
// not the 0.029964 emitted).
TEST_F(PharmaPlant, TheTankReportSaysWhereItsLossesGoAndWhatEachFractionDivides) {
    loadandupdate("dichloromethane");
    const std::vector<std::string> lines = viewunitreport(tank);
    ASSERT_TRUE(reportwindow() && reportwindow()->isVisible());
    const std::string all = tarven::testing::joined(lines);

    const double in = numbersin(linewith(lines, "compound rate into the unit")).at(0);
    const double fe = lastof(lines, "   fraction given off to the unit's gas");
    const double emitted = lastof(lines, "   emission, g/s");
    ASSERT_GT(in, 0.5);
    const double loss = fe * in;
    const double displaced = 7000, design = 200;
    EXPECT_NEAR(lastof(lines, "The vapour space gives off the liquid's flow"), loss, printed(loss) + printed(fe) * in)
        << all;
    EXPECT_NE(linewith(lines, "The vapour space gives off the liquid's flow, 7000. cm3/s"), "") << all;
    const std::vector<double> link = numbersin(linewith(lines, "Vent link 13 takes its design flow"));
    ASSERT_EQ(link.size(), 3u) << all;
    EXPECT_EQ(link[1], design);
    EXPECT_NEAR(link[2], loss * design / displaced, 1e-3 * loss * design / displaced);
    EXPECT_NE(linewith(lines, "on to unit 10 (vent condenser)."), "") << all;
    const std::vector<double> rest = numbersin(linewith(lines, "cm3/s leave to the air at the tank with"));
    ASSERT_EQ(rest.size(), 2u) << all;
    EXPECT_EQ(rest[0], displaced - design);
    EXPECT_NEAR(rest[1], loss * (displaced - design) / displaced, 1e-3 * loss);
    EXPECT_NEAR(emitted, loss * (displaced - design) / displaced, 1e-3 * loss);
    // The condenser takes in what the link carries.
    EXPECT_NEAR(session->calc.unitresults[condenser].vup, link[2], printed(link[2], 4));

    // The fractions from the masses printed.
    const std::vector<double> turnover = numbersin(linewith(lines, "The mass lost per turnover is"));
    const double N = lastof(lines, "The number of turnovers per year is");
    const double W = lastof(lines, "loading of the compound W =");
    const double Eb = numbersin(linewith(lines, "breathing loss Eb =")).at(0);
    ASSERT_FALSE(turnover.empty());
    const double Ew = turnover[0] * N;
    EXPECT_NEAR(W, 16.66, 0.01);
    const double fw = Ew / (W + Ew), fb = Eb / (W + Eb);
    EXPECT_NEAR(lastof(lines, "   working-loss fraction"), fw, 1e-3 * fw);
    EXPECT_NEAR(lastof(lines, "   breathing-loss fraction"), fb, 1e-3 * fb);
    EXPECT_NEAR(fe, fb + (1 - fb) * fw, 1e-3 * fe);
    EXPECT_NE(linewith(lines, "working-loss fraction fw = Ew / (W + Ew)"), "") << all;
    EXPECT_NE(linewith(lines, "fraction given off to the unit's gas = fb + (1 - fb) x fw"), "") << all;
    for (const std::string& l : lines) EXPECT_LE(l.size(), 92u) << l;
    EXPECT_TRUE(pageto("leave to the air at the tank with"));
    tarven::testing::grabWindow(reportwindow(), "pharma-tank-losses");
}

// Link 13's design flow typed as 0 in its property sheet, whose help line
// says where the gas above the flow goes and what 0 does: the first Update
// gives the link the tank's whole 7000 cm3/s; the tank emits nothing, the
// report says the link takes it all, and the condenser takes in the whole
// loss.
TEST_F(PharmaPlant, AVentLinkWithoutDesignFlowTakesTheTanksWholeLoss) {
    loadset("pharma-plant", "pharma");
    session->window.selectedunit = ventlink;
    window->setwaterspecs();
    unitinput::ui::FrmProperty* w = window->propertyWindow();
    ASSERT_TRUE(w && w->isVisible());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QLineEdit* flow = nullptr;
    for (QLineEdit* e : w->findChildren<QLineEdit*>(QStringLiteral("text1")))
        if (e->property("index").toInt() == 4) flow = e;
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->text().trimmed(), QStringLiteral("200"));
    flow->setFocus();
    flow->selectAll();
    QTest::keyClicks(flow, QStringLiteral("0"));
    const std::string help = control<QLabel>(w, "Label2")->text().toStdString();
    EXPECT_NE(help.find("the rest leaving to the air there; 0 takes all the unit gives off."), std::string::npos) << help;
    tarven::testing::grabWindow(w, "pharma-link-sheet");
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_EQ(session->project.units[ventlink].cmr, 0.0f);

    choose("dichloromethane");
    update();
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete) << session->calc.stopnote;
    const std::vector<std::string> lines = viewunitreport(tank);
    const std::string all = tarven::testing::joined(lines);
    const double loss = lastof(lines, "   fraction given off to the unit's gas") *
                        numbersin(linewith(lines, "compound rate into the unit")).at(0);
    // Its flow stays 0, which takes all of it.
    EXPECT_NE(linewith(lines, "Vent link 13 (no design flow of its own) takes all of it"), "") << all;
    EXPECT_NE(linewith(lines, "on to unit 10 (vent condenser): nothing leaves to the air at the tank."), "") << all;
    EXPECT_EQ(lastof(lines, "   emission, g/s"), 0.0);
    EXPECT_NEAR(session->calc.unitresults[condenser].vup, loss, 1e-3 * loss);
}

// The View menu's vent pattern listing, dichloromethane. Every flow in
// cc/s: the steam stripper's overhead vapour (its report's 27.503 mol/s of
// vapour, with its non-condensable gas and compound, at 100 C) where its
// parameter fields printed before (30 cc/s, G/L .0042; a packed air
// system's 0.5 m3/s likewise). Its air in and out add up with the rows that
// name what the totals leave out, each worked out here from other figures:
// the gas vent link 13 brings from the tank (its design flow, 200 cm3/s),
// the line air the manhole sends into the tank (its LINE), what the
// condenser condenses or cools (the link's 200 cm3/s in, its VENT out), the
// vapour the stripper raises, and the 5000 cm3/s of hub 1's line warming
// from its 35 C to the manhole's 36 C. Before, the listing printed air in
// 7.171801 L/s (the condenser's exit gas counted in) and out 6.992512 L/s
// and nothing to explain the difference.
TEST_F(PharmaPlant, TheVentPatternListingPrintsEveryFlowInCcPerSecondAndItsAirAddsUp) {
    loadandupdate("dichloromethane");
    const std::vector<std::string> stripper = viewunitreport(4);
    const double vapour = lastof(stripper, "vapour flow, mol/s");
    const double gas = vapour * (1 + lastof(stripper, "non-condensable to vapour ratio")) /
                       (1 - lastof(stripper, "concentration in the gas, ppmv") / 1e6);
    const double overhead = gas * 22400 * (100 + 273) / 273; // cm3/s
    const double feed = numbersin(linewith(stripper, "Waste rate in the unit")).at(0) * 1000;
    ASSERT_GT(vapour, 1);

    control<QAction>(window.get(), "cmdvents2")->trigger();
    ASSERT_TRUE(reportwindow() && reportwindow()->isVisible());
    const Report& r = session->report;
    const std::vector<std::string> lines = tarven::testing::shownlines(r, 1);
    const std::string all = tarven::testing::joined(lines);
    for (const std::string& l : lines) EXPECT_LE(l.size(), 92u) << l;
    // The first table's row of unit `unit`: VENT, LINE, G/L.
    auto first = [&](int unit) {
        for (long i = 1; i <= r.reportcount; ++i) {
            const std::vector<std::string> c = tarven::testing::cells(r.reportlines[static_cast<std::size_t>(i)]);
            if (c.size() == 6 && c[0] == std::to_string(unit)) return c;
        }
        return std::vector<std::string>{};
    };
    const std::vector<std::string> s4 = first(4);
    ASSERT_EQ(s4.size(), 6u) << all;
    EXPECT_NEAR(leadingnumber(s4[4]), overhead, 1e-4 * overhead) << all;
    EXPECT_NEAR(leadingnumber(s4[3]), overhead, 1e-4 * overhead) << all; // all of it to the air: no link
    EXPECT_NEAR(leadingnumber(s4[5]), overhead / feed, 1e-4 * overhead / feed) << all;
    const double manholeline = leadingnumber(first(2).at(4));
    const double condenserout = leadingnumber(first(10).at(3));
    EXPECT_EQ(first(13).at(4), "200.");

    // The second table: air in and out by unit, and their totals.
    double in = 0, out = 0;
    bool second = false;
    for (long i = 1; i <= r.reportcount; ++i) {
        const std::string& l = r.reportlines[static_cast<std::size_t>(i)];
        const std::vector<std::string> c = tarven::testing::cells(l);
        if (c.size() == 6 && c[4] == "air in") second = true;
        if (!second || c.size() != 6 || !hasleadingnumber(c[0])) continue;
        in += leadingnumber(c[4]);
        out += leadingnumber(c[5]);
    }
    EXPECT_NEAR(lastof(lines, " total in L/s"), in, 1e-5 * in);
    EXPECT_NEAR(lastof(lines, " total out L/s"), out, 1e-5 * out);
    EXPECT_NEAR(in, 7.0, 1e-5); // the 5 and 2 L/s hub 1 and manhole 2 draw in with their wastes

    const Project& p = session->project;
    const double warming = 5000.0 * (p.units[2].temp + 273) / (p.units[1].temp + 273) - 5000;
    const struct {
        std::string row;
        double flow; // L/s
        double within;
    } left[] = {
        {"air from unit 3 (covered EQ tank) into unit 13 (tank vent to conde)", 0.2, 1e-6},
        {"air from unit 2 (sewer manhole MH-1) into unit 3 (covered EQ tank)", -manholeline / 1000, 1e-4},
        {"gas condensed or cooled at unit 10 (vent condenser)", (condenserout - 200) / 1000, 1e-4},
        {"gas raised or warmed at unit 4 (steam stripper)", overhead / 1000, 1e-4 * overhead / 1000},
        {"air warmed or cooled between the listed units", warming / 1000, 1e-6},
    };
    double sum = in - out;
    for (const auto& row : left) {
        const std::string l = linewith(lines, "  " + row.row);
        ASSERT_NE(l, "") << row.row << "\n" << all;
        const double printedflow = numbersin(l).back();
        EXPECT_NEAR(printedflow, row.flow, row.within) << l;
        sum += printedflow;
    }
    // Seven digits of the stripper's 842 L/s: the sum is good to 1e-4 L/s.
    EXPECT_NEAR(sum, 0, 2e-4) << all;
    EXPECT_EQ(lastof(lines, " total in - total out + these rows, L/s"), 0.0) << all;
    EXPECT_TRUE(pageto("What the totals leave out"));
    tarven::testing::grabWindow(reportwindow(), "pharma-vent-patterns");
}

} // namespace
} // namespace tarven::app::pharmaplant
