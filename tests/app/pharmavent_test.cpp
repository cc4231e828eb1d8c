// The pharma plant laid in the window (facilities/pharma-plant): a covered
// storage tank (unit 3, fixed roof, 7 L/s) vented to a condenser (unit 10)
// by vent link 13 of 200 cm3/s, a steam stripper (unit 4), drain hub 1 and
// manhole 2 drawing in the air their wastes displace. Loaded through
// File > Load, calculated by Update, read as the user reads it: the unit's
// pop-up View, the View menu's vent pattern listing.
#include "mainwindowfixture.h"

#include "support/reportlines.h"
#include "support/windowtest.h"

#include "core/numtext.h"
#include "core/ui/frmdisplay.h"
#include "reports/summaries/autosummary.h"
#include "reports/summaries/reporthost.h"
#include "unitinput/ui/frmproperty.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;

constexpr int tank = 3, condenser = 10, ventlink = 13;

// The numbers a line prints, in order ("5.337e-04", "878.344", ".5"): its
// words between blanks, commas, brackets and the signs = / x : that read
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

class PharmaPlant : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        window->addReports(printer, &sums);
        window->show();
    }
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
    tarven::ui::FrmDisplay* reportwindow() const { return window->reportHost()->reportwindow(); }
    // The report window's "Page DOWN" pressed until its page holds `text`.
    bool pageto(const std::string& text) {
        tarven::ui::FrmDisplay* w = reportwindow();
        for (long k = 0; w && k <= w->pagecount(); ++k) {
            for (const std::string& line : tarven::testing::drawnpage(w->drawnLines()))
                if (line.find(text) != std::string::npos) return true;
            QTest::mouseClick(control<QPushButton>(w, "Command3"), Qt::LeftButton);
        }
        return false;
    }

    platform::QtPrinter printer;
    reports::EngineSums sums{session->compoundsums};
};

// The tank's pop-up View, dichloromethane: the tank's losses (its "fraction
// emitted from the unit" of the compound it takes in) ride on the gas its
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
    const double fe = lastof(lines, "   fraction emitted from the unit");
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
    EXPECT_NE(linewith(lines, "fraction emitted from the unit = fb + (1 - fb) x fw"), "") << all;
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
    EXPECT_NE(help.find("gas above it leaves to air at its start unit; 0 takes all"), std::string::npos) << help;
    tarven::testing::grabWindow(w, "pharma-link-sheet");
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_EQ(session->project.units[ventlink].cmr, 0.0f);

    choose("dichloromethane");
    update();
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete) << session->calc.stopnote;
    const std::vector<std::string> lines = viewunitreport(tank);
    const std::string all = tarven::testing::joined(lines);
    const double loss = lastof(lines, "   fraction emitted from the unit") *
                        numbersin(linewith(lines, "compound rate into the unit")).at(0);
    EXPECT_NE(linewith(lines, "Vent link 13 (design flow 7000. cm3/s) takes all of it"), "") << all;
    EXPECT_NE(linewith(lines, "on to unit 10 (vent condenser): nothing leaves to the air at the tank."), "") << all;
    EXPECT_EQ(lastof(lines, "   emission, g/s"), 0.0);
    EXPECT_NEAR(session->calc.unitresults[condenser].vup, loss, 1e-3 * loss);
}

} // namespace
} // namespace tarven::app
