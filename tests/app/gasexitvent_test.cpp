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
#include <vector>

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
    // unit's gas is: this gas over what enters, here all in its water.
    const std::string caption = givenoffcaption;
    EXPECT_NE(vent.find("\n" + caption + ": this g/s over what enters\n"), std::string::npos) << vent;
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
    const std::string duct = box(diagram, 3);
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
    // The gas is what its water gives off and what link 15 brings from the
    // grit channel (the inlet duct's), which passes through: the share
    // given off is of its water's load alone. Before, the box gave 0.06061,
    // this gas over its water's and the link's load, where the unit's
    // reports gave 0.05704.
    const std::string caption = givenoffcaption;
    EXPECT_NE(vent.find("\n" + caption + ": this g/s less the inlet duct's,\nover in liquid g/s\n"), std::string::npos)
        << vent;
    const double given = after(unit, caption + " = ");
    const double water = after(unit, "in liquid g/s = ");
    const double brought = after(duct, "gas g/s = ");
    EXPECT_NEAR(brought, 3.533e-5, 0.0005e-5) << duct;
    EXPECT_NEAR(given * water + brought, load, 2e-3 * load) << unit;
    EXPECT_NEAR(given, 0.05704, 0.000005) << unit;

    // The same figure under the same name in the unit's own report (its
    // line and its note) and in the readout of the fractions lost to air.
    const std::vector<std::string> report = viewunitreport(12);
    double shown = std::nan("");
    std::string joined; // the report's lines as one text, so that the note reads as one
    for (const std::string& l : report) {
        if (l.size() > 44 && trimends(l.substr(0, 44)) == caption) shown = leadingnumber(l.substr(44));
        joined += " " + std::string(trimends(l));
    }
    const std::size_t at = joined.find("Of them ");
    ASSERT_NE(at, std::string::npos);
    const double note = leadingnumber(joined.substr(at + 8));
    EXPECT_NEAR(shown, given, 5e-6);
    EXPECT_NEAR(note, given, 5e-6);
    tarven::testing::control<QAction>(window.get(), "cmdfraair")->trigger();
    const std::string readout = restonunit(12)->text().toStdString();
    EXPECT_NEAR(after(readout, caption + " "), given, 5e-6) << readout;
}

// The readout of the vent flows (Screen Display > "vent flows (g/s)") of a
// treatment unit whose vent link takes its gas gives the gas leaving by its
// vent as the diagram's box does: the town's clarifier all of its 127,234
// cm3/s of vent air down link 13 (the link's row of the vent pattern
// report), the works' clarifier link 8's 110,000 and the 27,234 of its own
// 127,234 that link 8 leaves it, to the air at the unit. Before, the
// readout of a treatment unit gave no duct flow, and the units' stored duct
// flows read 0.0026 and 37,234 cm3/s.
TEST_F(GasExitVent, TheReadoutsDuctOutIsTheGasLeavingByTheVent) {
    struct Case {
        const char* folder;
        const char* name;
        const char* compound;
        int unit, link;
        double linkflow, own; // cm3/s: the link's vent pattern row and the unit's own gas beside it
    };
    for (const Case& k : {Case{"town-plant", "town", "2-butanone", 4, 13, 127234, 0},
                          Case{"municipal-odour", "plant", "chloroform", 12, 8, 110000, 127234 - 100000}}) {
        SCOPED_TRACE(k.name);
        loadset(k.folder, k.name);
        choose(k.compound);
        update();
        reports::ui::Form1* diagram = balancediagramof(k.unit);
        ASSERT_NE(diagram, nullptr);
        const double box = after(GasExitVent::box(diagram, 6), "gas cc/s = ");
        diagram->close();
        const double line = ventpatternline(k.link);
        EXPECT_NEAR(line, k.linkflow, 1);
        tarven::testing::control<QAction>(window.get(), "cmdventflows")->trigger();
        const std::string readout = restonunit(k.unit)->text().toStdString();
        const double duct = after(readout, "duct out ");
        EXPECT_NEAR(duct * 1000, line + k.own, 1e-3 * (line + k.own)) << readout;
        EXPECT_NEAR(duct * 1000, box, 1e-3 * box) << readout;
    }
}

// The vent gas flow a treatment unit stores (its result record's
// `ventgas`) is the gas it passes to the vent link that takes it: the
// link's flow in the vent pattern report. The town's clarifier passes all
// its vent air, 0.0005 m3/s per m2 over its 18 m circle (127,234 cm3/s);
// the works' clarifier link 8's design flow of 100,000 cm3/s of its own
// air with what link 15 brings from the grit channel (that link's row),
// which passes through. Before, they stored 0.0026 and 37,234 cm3/s, the
// rounding left over and the gas beyond link 8 with link 15's.
TEST_F(GasExitVent, TheStoredVentGasIsWhatTheLinkTakes) {
    struct Case {
        const char* folder;
        const char* name;
        const char* compound;
        int unit, link, through; // `through`: the link whose gas passes through (0: none)
        double own;              // cm3/s of the unit's own air the link takes
    };
    for (const Case& k : {Case{"town-plant", "town", "2-butanone", 4, 13, 0, 127234},
                          Case{"municipal-odour", "plant", "chloroform", 12, 8, 15, 100000}}) {
        SCOPED_TRACE(k.name);
        loadset(k.folder, k.name);
        choose(k.compound);
        update();
        const double line = ventpatternline(k.link);
        const double brought = k.through != 0 ? ventpatternline(k.through) : 0.0;
        EXPECT_NEAR(line, k.own + brought, 1);
        const float stored = session->calc.unitresults[static_cast<std::size_t>(k.unit)].ventgas;
        EXPECT_NEAR(stored, line, 1e-5 * line);
    }
}

} // namespace
} // namespace tarven::app
