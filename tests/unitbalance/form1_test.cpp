// The material-balance diagram window, driven offscreen as a user drives
// it: opened for a unit, its boxes compared line by line, opened again for
// another unit, its buttons pressed, printed to a PDF file.
#include "detailfixture.h"

#include "support/pdf.h"
#include "support/qtapp.h"
#include "support/windowtest.h"

#include "platform/qt/qtprinter.h"
#include "reports/unitbalance/ui/form1.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tarven::testing {
namespace {

using reports::ui::Form1;

class BalanceDiagramWindow : public DetailFixture {
protected:
    platform::RecordingPrinter printer;
    QPointer<Form1> window;

    BalanceDiagramWindow() { testApplication(); }
    ~BalanceDiagramWindow() override { delete window.data(); }

    Form1* open(int unit) {
        s().window.selectedunit = static_cast<std::int16_t>(unit);
        return reports::ui::showbalancediagram(w.context(), printer, window);
    }
    std::string text(int i) { return control<QLabel>(window, "Label1", i)->text().toStdString(); }
    static std::string lines(std::initializer_list<std::string> l) {
        std::string s;
        for (const std::string& x : l) s += x + "\n";
        return s;
    }
};

// Hub 3 (manhole, 20 C) gets units 1 and 2 and drains into 4; a vent link 5
// starts at it.
TEST_F(BalanceDiagramWindow, CollectionLayoutBoxes) {
    s().calc.curcompound.hl = 0.006f;
    w.unit(1, 5, 3, "up one");
    w.results(1).ventdiff = 100;
    w.results(1).vout = 0.001f;
    w.unit(2, 5, 3, "up two");
    unitrec& u = w.unit(3, 3, 4, "hub three");
    u.temp = 20;
    u.wflow = 2;
    u.vent = 300;
    u.uvent = 150;
    u.waste = 1;
    u.waste3 = 4;
    w.unit(4, 5, 4, "exit");
    unitrec& link = w.unit(5, 16, 6, "duct");
    link.startunit = 3;
    link.uvent = 80;
    link.rsv4 = 0.002f;
    link.temp = 22;
    resultrec& q = w.results(3);
    q.linkno = 5;
    q.yout = 2e-5f;
    q.cout = 0.04f;
    q.cwaste = 0.05f;
    q.fedrop = 0.1f;
    q.ewaste = 0.005f;
    q.ehub = 0.001f;
    q.yvent = 3e-5f;
    q.vvent = 0.002f;
    q.gmvent = 0.012f;
    s().calc.ventrec[3].gasfraction = 4e-5f;
    resultrec& l = w.results(5);
    l.vup = 0.0007f;
    l.yvent = 1e-5f;
    l.gmvent = 0.003f;
    l.gmwater = 0.0001f;

    ASSERT_NE(open(3), nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(),
              "Unit 3 name hub three" + std::string(9, ' ') + "   temp " + fmtnum(20.0f) + "   type: " + fmtnum(3) +
                  "  manhole   compound: test solvent");
    // ng = 1 / 0.0224 x 273 / 293 mol/m3; cgas = MW y ng 1e6; yeq =
    // cout / wflow / MW x 1000 x hl; ceq = yeq MW ng 1e6; cliq = cout / wflow x 1000.
    const double ng = (1 / 0.0224) * 273 / 293.0;
    const double yeq = 0.04 / 2 / 100 * 1000 * 0.006;
    EXPECT_EQ(text(1), lines({"gas flow after duct cc/s " + fmtnum(0.0f), "gas out mol/s " + fmtnum(0.0f),
                              "gas Y = " + fmtnum(2e-5f) + " (" + fmtnum(100 * 2e-5 * ng * 1e6) + " ug/M3)",
                              "gas equil. Y = " + fmtnum(yeq) + " (" + fmtnum(yeq * 100 * ng * 1e6) + " ug/M3)",
                              "g/s = " + fmtnum(0.0f), "water L/s = " + fmtnum(2.0f),
                              "liquid g/s " + fmtnum(0.04f) + " (" + fmtnum(20.0) + " mg/L)"}));
    EXPECT_EQ(text(2).rfind("1up gas cc/s = " + fmtnum(100.0f) + "\n       gas g/s = " + fmtnum(0.001f) + "\n2up gas cc/s = ", 0), 0u);
    EXPECT_EQ(text(3), lines({"in waste  g/s" + fmtnum(0.05f), "fe waste drop " + fmtnum(0.1f),
                              "ewaste g/s " + fmtnum(0.005f), "ehub g/s " + fmtnum(0.001f), "waste " + fmtnum(1),
                              "waste3 " + fmtnum(4)}));
    EXPECT_EQ(text(4), lines({"gas down vent", "gas Y = " + fmtnum(3e-5f), "gas g/s = " + fmtnum(0.002f),
                              "gas cc/s = " + fmtnum(300.0f), "total gas mol/s = " + fmtnum(0.012f),
                              "liquid g/s = " + fmtnum(0.9f * 0.05f)}));
    EXPECT_EQ(text(7), lines({"Duct out " + fmtnum(5) + "; " + fmtnum(80.0f) + "  cc/s.", "     " + fmtnum(0.0007f) + "  g/s.",
                              " y = " + fmtnum(1e-5f) + "; " + fmtnum(4e-5f), " gmol/s = " + fmtnum(0.003f),
                              " water m/s = " + fmtnum(0.0001f), " nonwater m/s = " + fmtnum(0.002f),
                              " deg C = " + fmtnum(22.0f)}));
    EXPECT_EQ(text(10).substr(0, 22), "line interface_______\n");
    EXPECT_TRUE(control<QLabel>(window, "Label1", 1)->isVisible());
    EXPECT_FALSE(control<QLabel>(window, "Label1", 0)->isVisible());
    EXPECT_EQ(control<QPushButton>(window, "Command1")->text(), "Material balance");
}

TEST_F(BalanceDiagramWindow, CollectionEdgeCases) {
    // No unit drains into 1; its vent lets gas out; no waste, no flow, no
    // link, nothing at the line's end; a compound without molecular weight.
    s().calc.curcompound.mw = 0;
    unitrec& u = w.unit(1, 3, 2, "alone");
    u.vent = 0;
    w.unit(2, 5, 2, "exit");
    resultrec& q = w.results(1);
    q.vvent = 2.5f;
    q.gmvent = 0.5f;
    q.ventin = 40;
    q.vup = 0.003f;
    q.yout = 1e-4f;
    ASSERT_NE(open(1), nullptr);
    EXPECT_EQ(text(2).rfind("gas from up g/s ", 0), 0u);
    EXPECT_EQ(text(3), lines({"duct in " + fmtnum(40.0f) + "  cc/s.", "   " + fmtnum(0.003f) + "  g/s."}));
    EXPECT_EQ(text(4).substr(0, 13), "gas out vent\n");
    EXPECT_NE(text(4).find("gas g/s = " + fmtnum(-2.5f) + "\n"), std::string::npos);
    EXPECT_NE(text(4).find("total gas mol/s = " + fmtnum(-0.5f) + "\n"), std::string::npos);
    EXPECT_NE(text(1).find("gas Y = " + fmtnum(1e-4f) + " (" + fmtnum(0.0) + " ug/M3)"), std::string::npos);
    EXPECT_NE(text(1).find("gas equil. Y = " + fmtnum(0.0) + " (" + fmtnum(0.0) + " ug/M3)"), std::string::npos);
    EXPECT_NE(text(1).find("liquid g/s " + fmtnum(0.0f) + " (" + fmtnum(0.0) + " mg/L)"), std::string::npos);
    EXPECT_EQ(text(7), lines({"gas exit", "No air vented at line end"}));

    // An exit lists itself among the units that drain into it; a
    // temperature at absolute zero gives no gas concentration.
    unitrec& e = w.unit(2, 5, 2, "exit");
    e.temp = -273;
    w.results(2).yout = 1e-4f;
    s().calc.curcompound.mw = 50;
    ASSERT_NE(open(2), nullptr);
    EXPECT_NE(text(2).find("2up gas cc/s = "), std::string::npos);
    EXPECT_NE(text(1).find("gas Y = " + fmtnum(1e-4f) + " (" + fmtnum(0.0) + " ug/M3)"), std::string::npos);
}

// Basin 6 (open surface) with diversions 7 and 8 in slots 1 and 3.
TEST_F(BalanceDiagramWindow, TreatmentLayoutBoxes) {
    unitrec& u = w.unit(6, 21, 9, "basin");
    u.wflow = 3;
    u.waste2 = 2;
    w.unit(9, 46, 9, "exit");
    w.unit(7, 47, 9, "split").wflow = 1;
    w.unit(8, 48, 9, "oil").wflow = 0.5f;
    w.results(7).cout = 0.01f;
    w.results(8).cout = 0.002f;
    resultrec& q = w.results(6);
    q.divslots[1] = 7;
    q.divslots[3] = 8;
    q.upflow = 4;
    q.cup = 0.02f;
    q.cin = 0.03f;
    q.uwflow = 5;
    q.cout = 0.015f;
    q.gmup = 0.01f;
    q.gastempin = 30;
    ASSERT_NE(open(6), nullptr);
    for (int i : {1, 7, 10}) EXPECT_FALSE(control<QLabel>(window, "Label1", i)->isVisible()) << i;
    EXPECT_EQ(control<QPushButton>(window, "Command1")->text(), "Unit report");
    EXPECT_EQ(text(2), lines({"waste into unit", "water L/s = " + fmtnum(4.0f), "liquid g/s = " + fmtnum(0.02f),
                              " ppm = " + fmtnum(0.02f / 4 * 1000), "unit  7 flow L/s " + fmtnum(1.0f),
                              "    g/s " + fmtnum(0.01f), "unit  8 flow L/s " + fmtnum(0.5f),
                              "    g/s " + fmtnum(0.002f)}));
    EXPECT_EQ(text(8), lines({"flow waste out of unit", "water L/s = " + fmtnum(3.0f),
                              "component g/s = " + fmtnum(0.015f), " ppm = " + fmtnum(0.015f / 3 * 1000),
                              "split flow_____ ", "unit  7 flow L/s " + fmtnum(1.0f), "    g/s " + fmtnum(0.01f),
                              "split flow_____ ", "unit  8 flow L/s " + fmtnum(0.5f), "    g/s " + fmtnum(0.002f)}));
    // The inlet concentration from the flow after recycle.
    EXPECT_NEAR(s().calc.inletconc, 0.03 / 5 * 1000, 1e-4);
    EXPECT_NE(text(9).find("waste flow rate L/s = " + fmtnum(4.5) + "\n"), std::string::npos);
    EXPECT_NE(text(9).find("in liquid ppm = " + fmtnum(s().calc.inletconc) + "\n"), std::string::npos);
    EXPECT_NE(text(3).find("gas L/s = " + fmtnum(0.01f * 22.4f * 303 / 273) + "\n"), std::string::npos);
    EXPECT_EQ(text(4).substr(text(4).size() - 10), "waste2 " + fmtnum(2) + "\n");

    // An impoundment takes its inlet concentration from its first waste;
    // without diversions its own flow is the waste flow rate.
    unitrec& imp = w.unit(10, 36, 9, "pond");
    imp.waste = 3;
    imp.wflow = 2;
    w.waste(3, 1, "", 42);
    ASSERT_NE(open(10), nullptr);
    EXPECT_EQ(s().calc.inletconc, 42);
    EXPECT_EQ(text(2), lines({"waste into unit", "water L/s = " + fmtnum(0.0f), "liquid g/s = " + fmtnum(0.0f)}));
    EXPECT_NE(text(9).find("waste flow rate L/s = " + fmtnum(2.0) + "\n"), std::string::npos);
}

// The "gas exit vent" box of a treatment unit (an aerated basin, type 26,
// of a compound of 100 g/mol) is the gas leaving by its vent, its figures
// of one flow: without a vent link its vent gas of 2 mol/s at 30 C
// (2 x 22,400 x 303 / 273 cm3/s) with a mole fraction of 1e-5 leaves to the
// air, 2e-3 g/s; an open basin without vent gas lets out none by a vent,
// whatever its surface emits; a link 7 that takes 0.12 of the 2 mol/s
// carries 1.2e-4 g/s at its own 3000 cm3/s, the rest leaving to the air at
// the unit.
TEST_F(BalanceDiagramWindow, TheGasExitVentBoxIsTheGasLeavingByTheVent) {
    s().calc.curcompound.mw = 100;
    const double cc = 22400.0 * 303 / 273; // cm3 per mol at 30 C
    const struct {
        const char* what;
        bool link;
        float gmout, gmvent, e;
        std::string box;
    } cases[] = {
        {"to the air", false, 2, 0, 2e-3f,
         lines({"gas exit vent", "Y = " + fmtnum(1e-5), "g/s = " + fmtnum(2e-3), "gas cc/s = " + fmtnum(2 * cc),
                "total mols/s = " + fmtnum(2.0), "NC mol/s = " + fmtnum(1.9), "temperature C = " + fmtnum(30.0)})},
        {"no vent gas", false, 0, 0, 4e-3f,
         lines({"gas exit vent", "Y = " + fmtnum(0.0), "g/s = " + fmtnum(0.0), "gas cc/s = " + fmtnum(0.0),
                "total mols/s = " + fmtnum(0.0), "NC mol/s = " + fmtnum(0.0), "temperature C = " + fmtnum(30.0)})},
        {"a link", true, 0.12f, 2, 1.88e-3f,
         lines({"gas exit vent", "Y = " + fmtnum(1e-5), "g/s = " + fmtnum(2e-3), "gas cc/s = " + fmtnum(3000 + 1.88 * cc),
                "total mols/s = " + fmtnum(2.0), "NC mol/s = " + fmtnum(0.1 + 1.88 * 1.9 / 2),
                "temperature C = " + fmtnum(30.0), "to link 7 g/s = " + fmtnum(1.2e-4f),
                "to air g/s = " + fmtnum(1.88e-3f),
                "fraction given off to the unit's gas: this g/s over what enters"})},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        w.unit(6, 26, 9, "basin");
        w.unit(9, 46, 9, "exit");
        if (k.link) {
            unitrec& link = w.unit(7, 16, 9, "duct");
            link.startunit = 6;
            link.uvent = 3000;
            link.temp = 30;
            link.rsv4 = 0.1f;
            w.results(7).gmvent = 0.12f;
            w.results(7).vup = 1.2e-4f;
        } else {
            w.unit(7, 0, 0);
        }
        resultrec& q = w.results(6);
        q.gmout = k.gmout;
        q.gmvent = k.gmvent;
        q.yout = k.gmout > 0 && !k.link ? 1e-5f : 0.0f;
        q.e = k.e;
        q.gastemp = 30;
        q.gmdry = 1.9f;
        ASSERT_NE(open(6), nullptr);
        EXPECT_EQ(text(6), k.box);
        delete window.data();
    }
}

// A basin whose waste brings 5 L/s and whose diversion takes 2 of them: its
// line carries on 3 L/s, 2 less than its waste inflow (upflow -2). The box
// of what comes into the unit says so rather than show -2 L/s of water
// entering, and gives no concentration of it.
TEST_F(BalanceDiagramWindow, WasteInflowAboveTheLineFlowIsToldAsSuch) {
    for (int type : {21, 5}) {
        SCOPED_TRACE(type);
        unitrec& u = w.unit(6, type, 9, "basin");
        u.wflow = 3;
        w.unit(9, 46, 9, "exit");
        resultrec& q = w.results(6);
        q.upflow = -2;
        q.cup = 0;
        ASSERT_NE(open(6), nullptr);
        const std::string box = text(2);
        EXPECT_EQ(box.find("water L/s = " + fmtnum(-2.0f)), std::string::npos) << box;
        EXPECT_NE(box.find("\nwaste inflow exceeds\nline flow by L/s " + fmtnum(2.0f) + "\n"), std::string::npos) << box;
        EXPECT_EQ(box.find(" ppm = "), std::string::npos) << box;
        grabWindow(window, type == 21 ? "balance-diagram-upflow-treatment" : "balance-diagram-upflow-collection");
        delete window.data();
    }
}

TEST_F(BalanceDiagramWindow, OpensForEveryTypeButAVentLinkAndRefillsForAnotherUnit) {
    w.unit(1, 16, 2, "link").startunit = 2;
    w.unit(2, 3, 3, "hub");
    w.unit(3, 51, 3, "barn");
    EXPECT_EQ(open(1), nullptr);
    EXPECT_TRUE(window.isNull());

    Form1* f = open(2);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    grabWindow(f, "form1-collection");
    // Asked again for another unit: the same window, filled again.
    Form1* g = open(3);
    EXPECT_EQ(g, f);
    EXPECT_EQ(f->unit(), 3);
    EXPECT_NE(f->windowTitle().toStdString().find("  barn"), std::string::npos);

    // Its button reports on the unit it shows, whatever is selected now.
    s().window.selectedunit = 2;
    QTest::mouseClick(control<QPushButton>(f, "Command1"), Qt::LeftButton);
    EXPECT_EQ(report().reportlines[1], "         WASTEWATER TREATMENT UNIT  3  12-31-2005");
    EXPECT_EQ(w.host->log.back(), "show");

    // A vent link asked for while it is open closes it.
    EXPECT_EQ(open(1), nullptr);
    EXPECT_TRUE(window.isNull());
}

TEST_F(BalanceDiagramWindow, PrintsItsPictureOnOnePage) {
    w.unit(2, 3, 2, "hub");
    Form1* f = open(2);
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(control<QPushButton>(f, "Command2"), Qt::LeftButton);
    ASSERT_EQ(printer.documents.size(), 1u);
    ASSERT_EQ(printer.documents[0].pages.size(), 1u);
    const std::string& drawn = printer.documents[0].pages[0].drawing.at(0);
    EXPECT_EQ(drawn.rfind("image " + std::to_string(f->width()) + " x " + std::to_string(f->height()), 0), 0u)
        << drawn;

    // A failing printer says so once; to a PDF file it is one page.
    printer.failAt = printer.operations;
    QTest::mouseClick(control<QPushButton>(f, "Command2"), Qt::LeftButton);
    ASSERT_FALSE(w.headless.messages.shown.empty());
    EXPECT_EQ(w.headless.messages.shown.back().text, "printer error");

    platform::QtPrinter pdf;
    const std::string file = dir.file("diagram.pdf");
    pdf.setPdfFile(file);
    Form1 other(w.context(), pdf);
    s().window.selectedunit = 2;
    ASSERT_TRUE(other.load());
    other.show();
    QTest::mouseClick(control<QPushButton>(&other, "Command2"), Qt::LeftButton);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(pdfPageCount(std::string(std::istreambuf_iterator<char>(in), {})), 1) << (w.headless.messages.shown.empty() ? "" : w.headless.messages.shown.back().text);
}

TEST_F(BalanceDiagramWindow, ButtonCaptionsFitAtTheDefaultSize) {
    w.unit(2, 3, 2, "hub");
    Form1* f = open(2);
    ASSERT_NE(f, nullptr);
    grabWindow(f, "form1");
    for (QPushButton* b : f->findChildren<QPushButton*>()) {
        const QFontMetrics fm(b->font());
        EXPECT_LE(fm.horizontalAdvance(b->text()) + 8, b->width()) << b->objectName().toStdString();
        EXPECT_LE(fm.height(), b->height()) << b->objectName().toStdString();
        EXPECT_LE(b->geometry().bottom(), f->height()) << b->objectName().toStdString();
        EXPECT_LE(b->geometry().right(), f->width()) << b->objectName().toStdString();
        for (QPushButton* other : f->findChildren<QPushButton*>()) {
            if (other == b) continue;
            EXPECT_FALSE(b->geometry().intersects(other->geometry())) << b->objectName().toStdString();
        }
    }
}

// "Close" closes the window; the title names the compound the boxes show.
TEST_F(BalanceDiagramWindow, CloseClosesTheWindowAndTheTitleNamesTheCompound) {
    w.unit(2, 3, 2, "hub");
    Form1* f = open(2);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral("   compound: test solvent"))) << f->windowTitle().toStdString();
    QPushButton* close = control<QPushButton>(f, "Command3");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
} // namespace tarven::testing
