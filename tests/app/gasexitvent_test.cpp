// The "gas exit vent" box of a treatment unit's material-balance diagram,
// read as a user reads it in the window: File > Load of a saved plant, a
// compound chosen, Update, then a click on the empty part of the unit's
// pop-up. The box shows the gas leaving by the unit's vent, every figure of
// the same flow, checked against figures worked out apart from it.
#include "reportwindowfixture.h"

#include "support/reportlines.h"
#include "support/windowtest.h"

#include "core/textutil.h"
#include "engine/gaslinks.h"
#include "reports/unitbalance/ui/form1.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

#include <cmath>
#include <string>

namespace tarven::app {
namespace {

// The number after the first line of a box that starts with `prefix`; NaN
// when none does.
double after(const std::string& text, const std::string& prefix) {
    std::size_t at = text.rfind(prefix, 0) == 0 ? 0 : text.find("\n" + prefix);
    if (at == std::string::npos) return std::nan("");
    if (at > 0 || text[0] == '\n') ++at;
    return leadingnumber(text.substr(at + prefix.size()));
}

class GasExitVent : public ReportWindowFixture {
protected:
    void SetUp() override {
        ReportWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        opensbalancediagram();
    }
    // Box `i` of the diagram, as it shows.
    static std::string box(reports::ui::Form1* d, int i) { return d->box(i)->text().toStdString(); }
    // The LINE column (the gas a vent link carries, cm3/s) of unit `unit`'s
    // row in the vent pattern report (View > "flow and ventilation
    // patterns").
    double ventpatternline(int unit) {
        tarven::testing::control<QAction>(window.get(), "cmdvents2")->trigger();
        for (long i = 1; i <= session->report.reportcount; ++i) {
            const std::vector<std::string> c = tarven::testing::cells(session->report.reportlines[static_cast<std::size_t>(i)]);
            if (c.size() >= 5 && c[0] == std::to_string(unit)) return leadingnumber(c[4]);
        }
        ADD_FAILURE() << "no vent pattern row of unit " << unit;
        return std::nan("");
    }
};

// The box's own figures agree: Y x mol/s x the molar mass is its g/s; its
// mol/s at its temperature (22,400 cm3/mol at 0 C) is its cc/s; its g/s is
// what goes down the link and to the air.
void expectoneflow(const std::string& vent, double molarmass) {
    const double Y = after(vent, "Y = "), load = after(vent, "g/s = ");
    const double volume = after(vent, "gas cc/s = "), mol = after(vent, "total mols/s = ");
    const double T = after(vent, "temperature C = ");
    EXPECT_NEAR(Y * mol * molarmass, load, 1e-3 * load) << vent;
    EXPECT_NEAR(mol * 22400 * (T + 273) / 273, volume, 1e-3 * volume) << vent;
    EXPECT_LE(after(vent, "NC mol/s = "), mol) << vent;
}

// The town's covered primary clarifier (unit 4 of the saved set) sends all
// its gas by link 13 to the odour control. Before, its box read "Y =
// 2.139e-06", "g/s = 1.672e-11" (what leaves to the air at the unit), "gas
// cc/s = 0.002606" and "total mols/s = 5.29239": Y x mol/s x 72.11 g/mol is
// 8.16e-4 g/s, what the link carries, and the vent pattern report gives the
// link 127 L/s.
TEST_F(GasExitVent, TheTownClarifiersBoxShowsTheGasItsLinkCarries) {
    loadset("town-plant", "town");
    ASSERT_EQ(session->project.units[13].startunit, 4);
    choose("2-butanone");
    update();
    reports::ui::Form1* diagram = balancediagramof(4);
    ASSERT_NE(diagram, nullptr);
    QApplication::processEvents();
    tarven::testing::grabWindow(diagram, "balance-diagram-gas-exit-vent");
    const std::string vent = box(diagram, 6);
    const std::string unit = box(diagram, 9);
    diagram->close();
    ASSERT_TRUE(vent.starts_with("gas exit vent\n")) << vent;

    // 2-butanone, C4H8O: 4 x 12.011 + 8 x 1.008 + 15.999 = 72.107 g/mol.
    const double molarmass = 72.107;
    expectoneflow(vent, molarmass);
    const double load = after(vent, "g/s = ");
    const double tolink = after(vent, "to link 13 g/s = ");
    const double toair = after(vent, "to air g/s = ");
    EXPECT_NEAR(tolink + toair, load, 1e-3 * load) << vent;
    EXPECT_NEAR(load, 8.16e-4, 0.005e-4) << vent;
    EXPECT_LT(toair, 1e-6 * load) << vent;
    // All of it goes by the link: its flow is the link's in the vent
    // pattern report (127 L/s), the clarifier's vent air, 0.0005 m3/s per m2
    // over its 18 m circle (254.47 m2).
    const double line = ventpatternline(13);
    EXPECT_NEAR(after(vent, "gas cc/s = "), line, 1e-3 * line) << vent;
    EXPECT_NEAR(line, 127234, 1);

    // The legend says what the unit parameters' share given off to the
    // unit's gas is: this gas over all that enters, here all in its water.
    const std::string caption = givenoffcaption;
    EXPECT_NE(vent.find("\n" + caption + ": this g/s over all that enters\n"), std::string::npos) << vent;
    const double given = after(unit, caption + " = ");
    const double enters = after(unit, "in liquid g/s = ");
    EXPECT_NEAR(given * enters, load, 1e-3 * load + 5e-6 * enters) << unit;
}

// The municipal works' covered primary clarifier (unit 12): link 8 takes
// 100,000 of its 127,234 cm3/s of vent air with the 10,000 cm3/s that link 15
// brings from the grit channel, which passes through; the rest of its own
// gas leaves to the air at the unit. The box gives all of it, and the share
// given off to its gas is that gas over all that enters (its water's and
// the grit channel's gas).
TEST_F(GasExitVent, TheWorksClarifierLetsPartOfItsGasOutAtTheUnit) {
    loadset("municipal-odour", "plant");
    choose("chloroform");
    update();
    reports::ui::Form1* diagram = balancediagramof(12);
    ASSERT_NE(diagram, nullptr);
    const std::string vent = box(diagram, 6);
    const std::string unit = box(diagram, 9);
    diagram->close();

    // Chloroform, CHCl3: 12.011 + 1.008 + 3 x 35.45 = 119.369 g/mol.
    expectoneflow(vent, 119.369);
    const double load = after(vent, "g/s = ");
    const double tolink = after(vent, "to link 8 g/s = ");
    const double toair = after(vent, "to air g/s = ");
    EXPECT_NEAR(tolink + toair, load, 1e-3 * load) << vent;
    EXPECT_GT(toair, 0.1 * load) << vent;
    // The link's 110,000 cm3/s (its row of the vent pattern report) and
    // what it leaves of the clarifier's own 127,234 cm3/s, at 17 C.
    const double line = ventpatternline(8);
    EXPECT_NEAR(line, 110000, 1);
    const double volume = line + (127234 - 100000);
    EXPECT_NEAR(after(vent, "gas cc/s = "), volume, 1e-3 * volume) << vent;
    // What enters: its water's load and the gas link 15 brings, the box's
    // "transfer" of the unit parameters.
    const double given = after(unit, std::string(givenoffcaption) + " = ");
    const double water = after(unit, "in liquid g/s = ");
    const double brought = session->calc.unitresults[12].unittrans;
    EXPECT_GT(brought, 0);
    EXPECT_NEAR(given * (water + brought), load, 2e-3 * load) << unit;
}

} // namespace
} // namespace tarven::app
