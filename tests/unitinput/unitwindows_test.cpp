// The property sheets and the three unit windows as a user drives them:
// offscreen, through their real boxes, options and buttons, on a parameter
// database the cases write; each grabbed at its default size with no caption
// cut.
#include "support/pdf.h"
#include "support/qtapp.h"
#include "support/tempdir.h"
#include "support/windowtest.h"
#include "unitinput/ui/frmairstrip.h"
#include "unitinput/ui/frmcondenser.h"
#include "unitinput/ui/frmproperty.h"
#include "unitinput/ui/frmstripper.h"
#include "unitinput/ui/propsheetmenus.h"

#include "core/projectfiles.h"
#include "engine/driver.h"
#include "core/numtext.h"
#include "platform/headless.h"
#include "platform/qt/qtprinter.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

using namespace tarven;
using namespace tarven::unitinput;
using tarven::testing::control;

namespace {

std::string paramlistUnitwindows(std::initializer_list<int> records) {
    std::string s;
    for (int r : records) s += std::string(3 - std::to_string(r).size(), ' ') + std::to_string(r);
    return s;
}

paramrec recordUnitwindows(const std::string& caption, const std::string& text1 = "", float def = 0) {
    paramrec r;
    r.caption = caption;
    r.text1 = text1;
    r.defaultvalue = def;
    return r;
}

// Every shown label and button of the window shows its whole caption.
void expectNoCaptionCut(QWidget* window) {
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap()) continue;
        const QRect need = l->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), 0, l->text());
        EXPECT_GE(l->contentsRect().width(), need.width()) << l->objectName().toStdString() << ": " << l->text().toStdString();
        EXPECT_GE(l->contentsRect().height(), need.height()) << l->objectName().toStdString() << ": " << l->text().toStdString();
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible()) continue;
        EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->text().toStdString();
    }
}

class UnitWindows : public ::testing::Test {
protected:
    void SetUp() override {
        tarven::testing::testApplication();
        session.databases.datafolder = dir.path();
        ASSERT_TRUE(session.databases.params.open(dir.path()));
        auto& db = session.databases.params;
        db.write(1, recordUnitwindows("unit name"));
        for (int r = 2; r <= 40; ++r) db.write(r, recordUnitwindows("parameter caption " + std::to_string(r), "help", float(r)));
        db.write(399, recordUnitwindows("general list 2", paramlistUnitwindows({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21})));
        db.write(400, recordUnitwindows("general list 1", paramlistUnitwindows({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21})));
        db.write(417, recordUnitwindows("packed air system", paramlistUnitwindows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 19})));
        db.write(418, recordUnitwindows("condenser", paramlistUnitwindows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})));
        db.write(421, recordUnitwindows("aerated tank", paramlistUnitwindows({1, 2, 3, 4, 5})));
        session.loadunittypes();
        session.project.unitcount = 6;
        session.calc.curcompound.name = "benzene";
        session.calc.curcompound.mw = 78;
        for (auto [k, type] : {std::pair{1, 21}, std::pair{2, 18}, std::pair{3, 17}, std::pair{4, 19}}) {
            unitrec& u = session.project.units[static_cast<std::size_t>(k)];
            u.type = static_cast<std::uint8_t>(type);
            u.name = "unit " + std::to_string(k);
            u.stat1 = 1;
            u.endunit = static_cast<std::int16_t>(k);
        }
        session.project.units[3].wflow = 10;
        session.project.units[4].csecth = 14.7f;
        session.project.units[4].cmarea = 10; // stages
        session.calc.unitresults[3].cin = 0.5f;
        // The results set by hand stand for a calculation of benzene on the
        // project as it is now.
        session.calc.resultcompound = session.calc.curcompound;
        markresultsfresh(session.project, session.calc);
    }
    void TearDown() override {
        delete property.data();
        delete condenser.data();
        delete airstrip.data();
        delete stripper.data();
    }

    template <class T>
    static T* child(QWidget* w, const char* name, int index = -1) {
        return control<T>(w, name, index);
    }
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void clear(QLineEdit* box) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
    }
    static void click(QWidget* w, const char* name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    CondenserProcedures condenserDoubles() {
        CondenserProcedures p;
        p.condensermodel = [this](Engine&, std::int16_t&) { session.calc.resultlist[178] = 40; };
        p.ventinflow = [](Engine&, std::int16_t) {};
        return p;
    }
    AirStripProcedures airDoubles() {
        AirStripProcedures p = AirStripProcedures::standard();
        p.packedbedmodel = [](Engine&, std::int16_t&, double, double, double, double&) {};
        return p;
    }
    StripperProcedures stripperDoubles() {
        StripperProcedures p;
        p.stripperconditions = [](Engine&, std::int16_t&) {};
        p.steamstrippermodel = [this](Engine&, std::int16_t&) {
            session.calc.resultlist[173] = session.calc.parmlist[2] == 1 ? 3.6 : 10;
            session.calc.resultlist[196] = 0.25;
            session.calc.resultlist[197] = 0.5;
        };
        p.henryunifac = [](Engine&, double, double& K, std::string&) { K = 2; };
        p.phadjust = [](Engine&, double&, double) {};
        return p;
    }

    // Each text of kNoNumbers typed in `box` of window `w` is refused: the
    // window's red line names the box by `caption` and the text, "&Exit"
    // (Command1) stores nothing (`stored` stays as it was) and says why, and
    // the window stays open.
    static constexpr const char* kNoNumbers[] = {"abc", "12abc", "1e", "nan", "1,5", "1e999"};
    void expectEachTextRefused(QWidget* w, QLineEdit* box, const std::string& caption, const std::function<float()>& stored) {
        const float before = stored();
        for (const char* text : kNoNumbers) {
            type(box, QString::fromLatin1(text));
            const std::string named = "\"" + caption + "\": text \"" + text + "\" is not a";
            QLabel* refused = child<QLabel>(w, "refused");
            EXPECT_TRUE(refused->isVisible()) << text;
            EXPECT_EQ(refused->text().toStdString().rfind(named, 0), 0u) << refused->text().toStdString();
            headless.messages.shown.clear();
            click(w, "Command1");
            QApplication::processEvents();
            ASSERT_TRUE(w->isVisible()) << text << " closed the window";
            ASSERT_EQ(headless.messages.shown.size(), 1u) << text;
            EXPECT_NE(headless.messages.shown[0].text.find(named), std::string::npos) << headless.messages.shown[0].text;
            EXPECT_EQ(stored(), before) << text;
        }
        headless.messages.shown.clear();
    }

    tarven::testing::TempDir dir;
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
    SessionSheetStore store{session};
    QPointer<ui::FrmProperty> property;
    QPointer<ui::FrmCondenser> condenser;
    QPointer<ui::FrmAirStrip> airstrip;
    QPointer<ui::FrmStripper> stripper;
};

TEST_F(UnitWindows, UnitSheetTypedAndConfirmedReachesTheUnit) {
    ui::FrmProperty* w = ui::FrmProperty::load(property, ui::FrmProperty::Context{session, store});
    session.window.selectedunit = 1;
    EditorRequest r = setwaterspecs(session);
    ASSERT_EQ(r.editor, UnitEditor::Sheet);
    ui::showsheet(*w, r.sheet);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("aerated tank  (no.  1)"));
    EXPECT_EQ(child<QLabel>(w, "label1", 2)->text().trimmed(), QStringLiteral("parameter caption 2"));
    type(child<QLineEdit>(w, "text1", 2), QStringLiteral("21"));
    type(child<QLineEdit>(w, "text1", 5), QStringLiteral("4.25"));
    click(w, "Command1");
    const unitrec& u = session.project.units[1];
    EXPECT_EQ(u.leng, 21);
    EXPECT_EQ(u.temp, 21) << "a tank's temperature follows row 2";
    EXPECT_EQ(u.cmdrop, 4.25f);
    EXPECT_EQ(session.project.needupdate, 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(UnitWindows, GeneralSettingsSheetFromItsMenuShowsEveryCaption) {
    QMenu file, units;
    ui::addsettingsactions(file, units, session, [this] {
        return ui::FrmProperty::load(property, ui::FrmProperty::Context{session, store});
    });
    QAction* gd1 = units.findChild<QAction*>(QStringLiteral("cmdgd1"));
    ASSERT_NE(gd1, nullptr);
    gd1->trigger();
    ASSERT_TRUE(property);
    QApplication::processEvents();
    EXPECT_EQ(property->windowTitle(), QStringLiteral("general defaults"));
    EXPECT_EQ(child<QLineEdit>(property, "text1", 1)->text().trimmed(), QStringLiteral("2"));
    tarven::testing::grabWindow(property, "general-defaults");
    for (int k = 1; k <= 20; ++k) {
        QLabel* l = child<QLabel>(property, "label1", k);
        QLineEdit* box = child<QLineEdit>(property, "text1", k);
        EXPECT_LT(l->x() + l->fontMetrics().horizontalAdvance(l->text()), box->x()) << k;
        EXPECT_LE(box->x() + box->width(), property->width()) << k;
    }
    // The folder sheet stores what is typed, with its separator.
    file.findChild<QAction*>(QStringLiteral("cmdfileloc"))->trigger();
    EXPECT_EQ(property->windowTitle(), QStringLiteral("program file location"));
    type(child<QLineEdit>(property, "text1", 2), QStringLiteral("/tmp/x"));
    click(property, "Command1");
    EXPECT_EQ(session.databases.workfolder, "/tmp/x/");
}

TEST_F(UnitWindows, CondenserWindowEditsAndStoresItsUnit) {
    session.window.selectedunit = 2;
    ui::FrmCondenser* w = ui::FrmCondenser::open(condenser, {session, &headless.printer, condenserDoubles()}, 2);
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Condenser, one stage equilibrium  unit  2"));
    EXPECT_EQ(child<QLabel>(w, "Label1", 3)->text(), QStringLiteral("parameter caption 3"));
    EXPECT_FALSE(child<QLineEdit>(w, "Text1", 7)->isVisible());
    expectNoCaptionCut(w);
    tarven::testing::grabWindow(w, "frmcondenser");

    type(child<QLineEdit>(w, "Text1", 3), QStringLiteral("35"));
    session.window.selectedunit = 1;
    // A second show request brings the same window forward, still for unit 2.
    EXPECT_EQ(ui::FrmCondenser::open(condenser, {session, &headless.printer, condenserDoubles()}, 1), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Condenser, one stage equilibrium  unit  2"));

    // A printer failure: the message, the window open, both buttons shown.
    headless.printer.failAt = headless.printer.operations;
    click(w, "Command2");
    ASSERT_FALSE(headless.messages.shown.empty());
    EXPECT_EQ(headless.messages.shown.back().text, "printer error");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(child<QPushButton>(w, "Command1")->isVisible());
    EXPECT_TRUE(child<QPushButton>(w, "Command2")->isVisible());
    headless.printer.failAt = -1;
    click(w, "Command2");
    ASSERT_FALSE(headless.printer.documents.empty());
    const platform::RecordedDocument& doc = headless.printer.documents.back();
    EXPECT_TRUE(doc.ended);
    ASSERT_EQ(doc.pages.size(), 1u);
    ASSERT_EQ(doc.pages[0].calls.size(), 1u);
    const platform::DrawCall& picture = doc.pages[0].calls[0];
    EXPECT_EQ(picture.kind, platform::DrawCall::Picture);
    // Centred across the page.
    EXPECT_NEAR(picture.args[0] * 2 + picture.args[2], headless.printer.pageWidth(), 1e-6);

    click(w, "Command1");
    QApplication::processEvents();
    EXPECT_FALSE(condenser);
    EXPECT_EQ(session.project.units[2].rad, 35);
    EXPECT_EQ(session.project.units[1].rad, 0);
}

// The result figures of the condenser and the steam stripper read as
// numbers: a digit before the point, no point alone ("y = 0.1534", not
// "y = .1534"; "fract gas condensed = 0", not "= ."; "Fraction removed 1",
// not "1.").
TEST_F(UnitWindows, CondenserAndStripperShowTheirResultsAsNumbers) {
    struct Slots {
        double y, condensed, compound;
    };
    Slots results{0.15344, 0, 0.0123456};
    CondenserProcedures cp = condenserDoubles();
    cp.condensermodel = [&](Engine&, std::int16_t&) {
        auto& r = session.calc.resultlist;
        r[172] = results.y, r[178] = 40, r[180] = results.condensed, r[174] = results.compound;
    };
    ui::FrmCondenser* c = ui::FrmCondenser::open(condenser, {session, &headless.printer, cp}, 2);
    QApplication::processEvents();
    type(child<QLineEdit>(c, "Text1", 3), QStringLiteral("35"));
    const QStringList gas = child<QLabel>(c, "Label2", 0)->text().split('\n');
    const QStringList condensate = child<QLabel>(c, "Label2", 1)->text().split('\n');
    ASSERT_GE(gas.size(), 3);
    ASSERT_GE(condensate.size(), 3);
    EXPECT_EQ(gas[0], QStringLiteral("y = 0.1534"));
    EXPECT_EQ(gas[1], QStringLiteral("gas flow = 40 l/s"));
    EXPECT_EQ(gas[2], QStringLiteral("comp. fract. remain = 1"));
    EXPECT_EQ(condensate[1], QStringLiteral("fract gas condensed = 0"));
    EXPECT_EQ(condensate[2], QStringLiteral("fract comp. cond. = 0.0123456"));
    tarven::testing::grabWindow(c, "frmcondenser-numbers");
    results = {0, 1, 0};
    type(child<QLineEdit>(c, "Text1", 3), QStringLiteral("36"));
    EXPECT_EQ(child<QLabel>(c, "Label2", 0)->text().split('\n')[0], QStringLiteral("y = 0"));
    EXPECT_EQ(child<QLabel>(c, "Label2", 1)->text().split('\n')[1], QStringLiteral("fract gas condensed = 1"));

    StripperProcedures sp = stripperDoubles();
    sp.steamstrippermodel = [this](Engine&, std::int16_t&) {
        auto& r = session.calc.resultlist;
        r[173] = 10, r[181] = 1, r[196] = 0.25, r[197] = 0.5;
    };
    ui::FrmStripper* st = ui::FrmStripper::open(stripper, {session, &headless.printer, sp}, 4);
    QApplication::processEvents();
    click(st, "Option2");
    EXPECT_EQ(child<QLabel>(st, "Label13")->text().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>(st, "Label21")->text(), QStringLiteral("theo. trays=10"));
    EXPECT_EQ(child<QLabel>(st, "Label20")->text(), QStringLiteral("0.5"));
    EXPECT_EQ(child<QLabel>(st, "Label22")->text(), QStringLiteral("Go/L= 0.25"));
    EXPECT_EQ(child<QLabel>(st, "Label23")->text(), QStringLiteral("Lo/L= 0"));
    tarven::testing::grabWindow(st, "frmstripper-numbers");
}

TEST_F(UnitWindows, CondenserPrintsOnePageToAPdfFile) {
    platform::QtPrinter printer;
    const std::string pdf = dir.path() + "condenser.pdf";
    printer.setPdfFile(pdf);
    ui::FrmCondenser* w = ui::FrmCondenser::open(condenser, {session, &printer, condenserDoubles()}, 2);
    click(w, "Command2");
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_EQ(tarven::testing::pdfPageCount(readFile(pdf)), 1);
}

TEST_F(UnitWindows, AirStripperWindowEditsAndStoresItsUnit) {
    ui::FrmAirStrip* w = ui::FrmAirStrip::open(airstrip, {session, airDoubles()}, 3);
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle().left(23), QStringLiteral("3  packed air system  b"));
    EXPECT_EQ(child<QLabel>(w, "Label1", 19)->text(), QStringLiteral("parameter caption 19"));
    EXPECT_EQ(child<QLineEdit>(w, "Text4")->text(), QStringLiteral(" .01"));
    EXPECT_EQ(child<QLineEdit>(w, "Text2")->text(), QStringLiteral(" 50"));
    expectNoCaptionCut(w);
    tarven::testing::grabWindow(w, "frmairstrip");
    type(child<QLineEdit>(w, "Text1", 7), QStringLiteral("2.5"));
    click(w, "Command2");
    EXPECT_EQ(child<QLabel>(w, "Label15")->text().left(24), QStringLiteral("area per volume (m2/m3)="));
    click(w, "Command1");
    QApplication::processEvents();
    EXPECT_FALSE(airstrip);
    EXPECT_EQ(session.project.units[3].vent, 2.5f);
}

TEST_F(UnitWindows, AirStripperShowsNoResultsItsInputsCannotGive) {
    // What another unit's model left in the result list.
    for (auto [k, v] : {std::pair{178, 2.2311}, std::pair{179, 0.5}, std::pair{180, 0.9}, std::pair{181, 1003.8425}})
        session.calc.resultlist[static_cast<std::size_t>(k)] = v;
    session.project.units[3].wflow = 0;
    session.calc.unitresults[3].cin = 0;
    session.calc.unitresults[3].gmup = 1;
    // The bed writes what the case sets; unset, it stops early as the real
    // bed does without water, gas or cross-section.
    std::function<void()> bed;
    AirStripProcedures p = AirStripProcedures::standard();
    p.packedbedmodel = [&bed](Engine&, std::int16_t&, double, double, double, double&) {
        if (bed) bed();
    };
    ui::FrmAirStrip* w = ui::FrmAirStrip::open(airstrip, {session, p}, 3);
    QApplication::processEvents();
    auto results = [&] {
        return child<QLabel>(w, "Label4")->text() + child<QLabel>(w, "Label13")->text() + child<QLabel>(w, "Label6")->text();
    };
    auto help = [&] { return child<QLabel>(w, "Label9")->text().toStdString(); };
    EXPECT_EQ(results(), QString());
    EXPECT_NE(help().find("\"Inlet water m3/s\") is 0"), std::string::npos) << help();
    tarven::testing::grabWindow(w, "frmairstrip-no-water");

    // Water, but a bed without diameter.
    type(child<QLineEdit>(w, "Text1", 14), QStringLiteral("0"));
    type(child<QLineEdit>(w, "Text4"), QStringLiteral("0.01"));
    EXPECT_EQ(results(), QString());
    EXPECT_NE(help().find("\"parameter caption 14\" is 0"), std::string::npos) << help();

    // A bed of 1 m across whose packing holds no liquid (holdup and porosity
    // 0, as a new unit has them), then one without depth: the help line
    // names the box at 0.
    type(child<QLineEdit>(w, "Text1", 14), QStringLiteral("1"));
    type(child<QLineEdit>(w, "Text3"), QStringLiteral("0"));
    EXPECT_EQ(results(), QString());
    EXPECT_NE(help().find("the packing holds no liquid (\"parameter caption 4\" is 0)"), std::string::npos) << help();
    type(child<QLineEdit>(w, "Text1", 4), QStringLiteral("0.1"));
    type(child<QLineEdit>(w, "Text2"), QStringLiteral("5"));
    EXPECT_EQ(results(), QString());
    EXPECT_NE(help().find("the bed has no depth (\"parameter caption 7\" is 0)"), std::string::npos) << help();
    tarven::testing::grabWindow(w, "frmairstrip-no-depth");
    type(child<QLineEdit>(w, "Text1", 7), QStringLiteral("2"));
    auto writes = [&session = session](double y, double x, double fg, double fb) {
        return [&session, y, x, fg, fb] {
            auto& r = session.calc.resultlist;
            r[178] = y, r[179] = x, r[180] = fg, r[181] = fb;
        };
    };
    struct Case {
        const char* what;
        std::function<void()> bed;
        bool shown;
    } cases[] = {
        {"the bed stops early", nullptr, false},
        {"a fraction above 1", writes(2e-5, 1e-7, 0.5, 1003.8425), false},
        {"a negative fraction", writes(2e-5, 1e-7, -0.1, 0.2), false},
        // 0.01 mole fraction in the water is about 41,000 ppmw, far above
        // the 5 ppmw fed, with air that brings none.
        {"exit water richer than the feed", writes(2e-5, 0.01, 0.5, 0.2), false},
        {"a bed that works", writes(2e-5, 1e-7, 0.5, 0.25), true},
    };
    for (const Case& c : cases) {
        bed = c.bed;
        type(child<QLineEdit>(w, "Text2"), QStringLiteral("5"));
        type(child<QLineEdit>(w, "Text2"), QStringLiteral("4"));
        EXPECT_EQ(!results().isEmpty(), c.shown) << c.what << ": " << results().toStdString();
        EXPECT_EQ(help().empty(), c.shown) << c.what << ": " << help();
    }
    EXPECT_EQ(child<QLabel>(w, "Label13")->text().trimmed(), QStringLiteral(".25"));
    EXPECT_TRUE(headless.messages.shown.empty());
}

TEST_F(UnitWindows, SteamStripperTakesEveryKeyAndShowsNoResultsWithoutVapour) {
    // The stripper's own model on a column at 14.7 psia, fed at 0 C with
    // steam of 0 psig; the compound's K at 100 C is at hand.
    session.calc.curcompound.k100 = 0.5f;
    StripperProcedures p = StripperProcedures::standard();
    p.henryunifac = [](Engine&, double, double& K, std::string&) { K = 0.5; };
    p.phadjust = [](Engine&, double&, double) {};
    ui::FrmStripper* w = ui::FrmStripper::open(stripper, {session, &headless.printer, p}, 4);
    QApplication::processEvents();
    auto help = [&] { return child<QLabel>(w, "helpline")->text().toStdString(); };
    auto removed = [&] { return child<QLabel>(w, "Label13")->text(); };
    // Steam rate 0: the heat of the steam cannot bring the feed to the boil.
    EXPECT_EQ(removed(), QString());
    EXPECT_EQ(child<QLabel>(w, "Label11")->text(), QString()) << "no condensate without vapour";
    EXPECT_NE(help().find("no vapour"), std::string::npos) << help();
    tarven::testing::grabWindow(w, "frmstripper-no-vapour");

    // "0.2" typed key by key: "0" and "0." give no vapour either (the feed
    // takes 1.8 x 100 / 970 = 0.186 of steam to boil), "0.2" does.
    QLineEdit* steam = child<QLineEdit>(w, "Text1", 4);
    steam->setFocus(Qt::OtherFocusReason);
    steam->selectAll();
    QTest::keyClick(steam, Qt::Key_0);
    EXPECT_EQ(removed(), QString());
    QTest::keyClicks(steam, QStringLiteral(".2"));
    EXPECT_EQ(steam->text(), QStringLiteral("0.2"));
    const double fraction = removed().toDouble();
    EXPECT_FALSE(removed().isEmpty());
    EXPECT_GE(fraction, 0);
    EXPECT_LE(fraction, 1);
    EXPECT_EQ(help().find("no vapour"), std::string::npos) << help();
    type(child<QLineEdit>(w, "Text1", 6), QStringLiteral("5"));
    EXPECT_EQ(child<QLineEdit>(w, "Text1", 6)->text(), QStringLiteral("5"));
    EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
    tarven::testing::grabWindow(w, "frmstripper-typed");

    click(w, "Command1");
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(session.project.units[4].cmr, 0.2f);
    EXPECT_FLOAT_EQ(session.project.units[4].cmarea, 5);
}

TEST_F(UnitWindows, SteamStripperWindowOptionsPressureAndPrinting) {
    ui::FrmStripper* w = ui::FrmStripper::open(stripper, {session, &headless.printer, stripperDoubles()}, 4);
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Continuous Steam Stripper unit  4"));
    EXPECT_EQ(session.compoundestimates.windows.stripper, &w->form());
    expectNoCaptionCut(w);
    tarven::testing::grabWindow(w, "frmstripper");

    click(w, "Option1");
    EXPECT_EQ(child<QLabel>(w, "Label21")->text(), QStringLiteral("theo. trays=3.6"));
    click(w, "Option2");
    EXPECT_EQ(child<QLabel>(w, "Label21")->text(), QStringLiteral("theo. trays=10"));
    EXPECT_TRUE(child<QRadioButton>(w, "Option2")->isChecked());
    type(child<QLineEdit>(w, "Text1", 9), QStringLiteral("20.8"));
    EXPECT_EQ(child<QLabel>(w, "Label15")->text().left(8), QStringLiteral("temp 110"));

    headless.printer.failAt = headless.printer.operations;
    click(w, "Command2");
    ASSERT_FALSE(headless.messages.shown.empty());
    EXPECT_EQ(headless.messages.shown.back().text, "printer error");
    EXPECT_TRUE(child<QPushButton>(w, "Command1")->isVisible());
    EXPECT_TRUE(child<QPushButton>(w, "Command2")->isVisible());

    click(w, "Command1");
    QApplication::processEvents();
    EXPECT_FALSE(stripper);
    EXPECT_EQ(session.compoundestimates.windows.stripper, nullptr);
    EXPECT_FLOAT_EQ(session.project.units[4].csecth, 20.8f);
    EXPECT_EQ(session.project.units[4].leng, 0) << "no efficiency";
}

TEST_F(UnitWindows, SteamStripperPrintsOnePageToAPdfFile) {
    platform::QtPrinter printer;
    const std::string pdf = dir.path() + "stripper.pdf";
    printer.setPdfFile(pdf);
    ui::FrmStripper* w = ui::FrmStripper::open(stripper, {session, &printer, stripperDoubles()}, 4);
    click(w, "Command2");
    EXPECT_EQ(tarven::testing::pdfPageCount(readFile(pdf)), 1);
}

// A number box of each unit window refuses every text that is not one
// number, naming the box by its caption: the text changes nothing the
// window runs on, and "&Exit" stores nothing while it stands. A blank box is
// 0, as before.
TEST_F(UnitWindows, UnitWindowsRefuseATextInANumberBoxNamingIt) {
    session.project.units[2].rad = 25;
    ui::FrmCondenser* c = ui::FrmCondenser::open(condenser, {session, &headless.printer, condenserDoubles()}, 2);
    QApplication::processEvents();
    expectEachTextRefused(c, child<QLineEdit>(c, "Text1", 3), "parameter caption 3",
                          [this] { return session.project.units[2].rad; });
    tarven::testing::grabWindow(c, "frmcondenser-refused");
    clear(child<QLineEdit>(c, "Text1", 3));
    EXPECT_FALSE(child<QLabel>(c, "refused")->isVisible());
    click(c, "Command1");
    QApplication::processEvents();
    EXPECT_FALSE(condenser);
    EXPECT_EQ(session.project.units[2].rad, 0) << "a blank box is 0";

    session.project.units[3].vent = 3;
    ui::FrmAirStrip* a = ui::FrmAirStrip::open(airstrip, {session, airDoubles()}, 3);
    QApplication::processEvents();
    expectEachTextRefused(a, child<QLineEdit>(a, "Text1", 7), "parameter caption 7",
                          [this] { return session.project.units[3].vent; });
    type(child<QLineEdit>(a, "Text1", 7), QStringLiteral("2.5"));
    // An inlet box: no results from a text, the help line says why.
    expectEachTextRefused(a, child<QLineEdit>(a, "Text4"), "Inlet water m3/s",
                          [this] { return session.project.units[3].vent; });
    EXPECT_EQ(child<QLabel>(a, "Label4")->text(), QString());
    EXPECT_NE(child<QLabel>(a, "Label9")->text().indexOf(QStringLiteral("No results: \"Inlet water m3/s\": text")), -1);
    tarven::testing::grabWindow(a, "frmairstrip-refused");
    clear(child<QLineEdit>(a, "Text4"));
    click(a, "Command1");
    QApplication::processEvents();
    EXPECT_FALSE(airstrip);
    EXPECT_EQ(session.project.units[3].vent, 2.5f);

    session.project.units[4].cmr = 0.3f;
    ui::FrmStripper* st = ui::FrmStripper::open(stripper, {session, &headless.printer, stripperDoubles()}, 4);
    QApplication::processEvents();
    expectEachTextRefused(st, child<QLineEdit>(st, "Text1", 4), "Steam Rate (G/L)",
                          [this] { return session.project.units[4].cmr; });
    tarven::testing::grabWindow(st, "frmstripper-refused");
    clear(child<QLineEdit>(st, "Text1", 4));
    click(st, "Command1");
    QApplication::processEvents();
    EXPECT_FALSE(stripper);
    EXPECT_EQ(session.project.units[4].cmr, 0) << "a blank box is 0";
}

} // namespace

namespace {

// One number box of a unit window and the values it may hold: the range of
// what it stands for (a fraction from 0 to 1, a temperature above absolute
// zero, a count, ...), the field it keeps them in (none: the window's own
// figure, not kept), and a number just beyond each end as typed.
struct RangedBox {
    const char* name; // "Text1" with `index`, or an inlet box
    int index;
    const char* caption;
    double low, high; // -inf / inf: no end
    const char* belowlow;
    const char* abovehigh;
    float unitrec::*field;
    bool whole = false;   // a count
    bool lowopen = false; // the low end itself lies beyond
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kZero = -273.15;
constexpr double kMeasure = 1e9;

} // namespace

// Every box of the three windows, typed key by key with the neighbours of
// its range (0, -0, empty, a text, a fraction, a huge number, just beyond
// each end): what lies within is stored on Exit into the field it keeps
// (nothing for a box the window shows of the unit's inflow); what does not
// is refused by the box's caption and the value or text, with a message on
// Exit, the window open and the unit as it was. Before, the condenser's
// exit temperature took -274, its oil fraction 1.5, the air stripper's
// holdup 1.5, the steam stripper's stages -1.
TEST_F(UnitWindows, EveryBoxOfTheUnitWindowsRefusesWhatLiesBeyondItsRange) {
    const auto pc = [](int k) { return "parameter caption " + std::to_string(k); };
    struct Window {
        const char* name;
        int unit;
        std::vector<RangedBox> boxes;
    };
    std::vector<std::string> captions; // keeps the captions the boxes point to
    captions.reserve(32);
    auto cap = [&](int k) { return captions.emplace_back(pc(k)).c_str(); };
    const std::vector<Window> windows = {
        {"frmcondenser",
         2,
         {{"Text1", 2, cap(2), 0, 1, "-0.01", "1.01", &unitrec::leng},
          {"Text1", 3, cap(3), kZero, kMeasure, "-273.16", "2e+09", &unitrec::rad},
          {"Text1", 4, cap(4), kZero, kMeasure, "-273.16", "2e+09", nullptr},
          {"Text1", 5, cap(5), 0, 100, "-0.01", "100.01", nullptr},
          {"Text1", 6, cap(6), 0, 1e20, "-0.01", "2e+20", &unitrec::cmarea},
          {"Text1", 8, cap(8), -kInf, kInf, nullptr, nullptr, &unitrec::uvent},
          {"Text1", 9, cap(9), 0, 1, "-0.01", "1.01", nullptr},
          {"Text1", 10, cap(10), 0, kMeasure, "-0.01", "2e+09", nullptr},
          {"Text1", 11, cap(11), 0, 1e6, "-0.01", "1000001", nullptr},
          {"Text1", 12, cap(12), kZero, kMeasure, "-273.16", "2e+09", &unitrec::dp},
          {"Text1", 13, cap(13), -kInf, kInf, nullptr, nullptr, &unitrec::rsv5}}},
        {"frmAirStrip",
         3,
         {{"Text1", 2, cap(2), 0, 100, "-0.01", "100.01", &unitrec::leng},
          {"Text1", 3, cap(3), 0, kMeasure, "-0.01", "2e+09", &unitrec::rad},
          {"Text1", 4, cap(4), 0, 1, "-0.01", "1.01", &unitrec::cmr},
          {"Text1", 5, cap(5), 0, 1, "-0.01", "1.01", &unitrec::cmdrop},
          {"Text1", 6, cap(6), 0, kMeasure, "-0.01", "2e+09", &unitrec::cmarea},
          {"Text1", 7, cap(7), 0, kMeasure, "-0.01", "2e+09", &unitrec::vent},
          {"Text1", 8, cap(8), 0, kMeasure, "-0.01", "2e+09", &unitrec::uvent},
          {"Text1", 9, cap(9), 0, kMeasure, "-0.01", "2e+09", &unitrec::csecth},
          {"Text1", 10, cap(10), 0, kMeasure, "-0.01", "2e+09", &unitrec::csectl},
          {"Text1", 11, cap(11), 0, kMeasure, "-0.01", "2e+09", &unitrec::depth},
          {"Text1", 12, cap(12), 0, 1, "-0.01", "1.01", &unitrec::dp},
          {"Text1", 13, cap(13), 0, kMeasure, "-0.01", "2e+09", &unitrec::rsv5},
          {"Text1", 14, cap(14), 0, kMeasure, "-0.01", "2e+09", &unitrec::rsv6},
          {"Text1", 15, cap(15), 0, 1, "-0.01", "1.01", &unitrec::rsv1},
          {"Text1", 16, cap(16), 0, kMeasure, "-0.01", "2e+09", &unitrec::rsv2},
          {"Text1", 19, cap(19), 0, 14, "-0.01", "14.01", &unitrec::pH},
          {"Text4", -1, "Inlet water m3/s", 0, kInf, "-0.01", nullptr, nullptr},
          {"Text2", -1, "inlet water ppmw", 0, 1e6, "-0.01", "1000001", nullptr},
          {"Text3", -1, "inlet ppmv", 0, 1e6, "-0.01", "1000001", nullptr}}},
        {"frmStripper",
         4,
         {{"Text1", 3, "Feed  T (C)", kZero, kMeasure, "-273.16", "2e+09", &unitrec::rad},
          {"Text1", 4, "Steam Rate (G/L)", 0, kMeasure, "-0.01", "2e+09", &unitrec::cmr},
          // (The oil ratio and the temperature kept with the unit, which the
          // calculation reads not, are a ratio and a temperature all the
          // same.)
          {"Text1", 5, "oil/HAP", 0, kMeasure, "-0.01", "2e+09", &unitrec::cmdrop},
          // Stages above 0: an emptied box (0) is refused.
          {"Text1", 6, "Stages", 0, kInf, "-1", nullptr, &unitrec::cmarea, false, true},
          // The steam supplied (psig): no supply below the atmosphere's
          // pressure (-20 lies below a full vacuum).
          {"Text1", 7, "psig", 0, kMeasure, "-20", "1.1e+09", &unitrec::vent},
          {"Text1", 8, "Inlet T (C)", kZero, kMeasure, "-273.16", "2e+09", &unitrec::uvent},
          {"Text1", 9, "psia", 0, kMeasure, "-0.01", "2e+09", &unitrec::csecth},
          {"Text1", 10, "m3/m3 noncond.", 0, kMeasure, "-0.01", "2e+09", &unitrec::csectl},
          {"Text1", 11, "C", kZero, kMeasure, "-273.16", "2e+09", &unitrec::depth},
          {"Text1", 12, "Feed ppmw", 0, 1e6, "-0.01", "1000001", nullptr},
          {"Text1", 19, "pH", 0, 14, "-0.01", "14.01", &unitrec::pH}}},
    };
    auto open = [&](const Window& w) -> QWidget* {
        if (std::string_view(w.name) == "frmcondenser")
            return ui::FrmCondenser::open(condenser, {session, &headless.printer, condenserDoubles()}, w.unit);
        if (std::string_view(w.name) == "frmAirStrip") return ui::FrmAirStrip::open(airstrip, {session, airDoubles()}, w.unit);
        return ui::FrmStripper::open(stripper, {session, &headless.printer, stripperDoubles()}, w.unit);
    };
    for (const Window& w : windows) {
        for (const RangedBox& b : w.boxes) {
            std::vector<std::string> typed = {"0", "-0", "", "abc", "0.5", "1e39", "7"};
            if (b.belowlow) typed.emplace_back(b.belowlow);
            if (b.abovehigh) typed.emplace_back(b.abovehigh);
            for (const std::string& t : typed) {
                SCOPED_TRACE(std::string(w.name) + " " + b.caption + " \"" + t + "\"");
                const unitrec before = session.project.units[static_cast<std::size_t>(w.unit)];
                const QPointer<QWidget> win = open(w);
                QApplication::processEvents();
                QLineEdit* box = child<QLineEdit>(win, b.name, b.index);
                if (t.empty()) clear(box);
                else type(box, QString::fromStdString(t));
                // What the box stands for, read by hand from the text.
                const bool number = t.find_first_not_of("0123456789.-+e") == std::string::npos;
                const double v = t.empty() ? 0.0 : std::strtod(t.c_str(), nullptr);
                const bool beyondsingle = std::fabs(v) > std::numeric_limits<float>::max();
                const bool within = number && !beyondsingle && (b.lowopen ? v > b.low : v >= b.low) &&
                                    v <= b.high && (!b.whole || v == std::floor(v));
                headless.messages.shown.clear();
                click(win, "Command1");
                QApplication::processEvents();
                const unitrec& after = session.project.units[static_cast<std::size_t>(w.unit)];
                if (within) {
                    EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
                    EXPECT_FALSE(win && win->isVisible());
                    unitrec expected = before;
                    if (b.field) expected.*(b.field) = static_cast<float>(v);
                    // The biomass thickness gives the active biomass shown
                    // beside it: 1000 (1 - porosity 0) 6 (thickness / 10) /
                    // packing diameter (0 counts as 1).
                    if (b.field == &unitrec::cmarea && w.unit == 3) expected.rsv5 = static_cast<float>(600 * v);
                    if (b.field) {
                        EXPECT_EQ(after.*(b.field), expected.*(b.field));
                    }
                    EXPECT_TRUE(after == expected) << "only the box's field changes";
                } else {
                    EXPECT_EQ(headless.messages.shown.size(), 1u);
                    const std::string said = headless.messages.shown.empty() ? "" : headless.messages.shown[0].text;
                    // An emptied box reads as 0.
                    const std::string named = "\"" + std::string(b.caption) + "\": " +
                                              (t.empty() ? std::string("value 0 (the box is empty) ")
                                               : number && !beyondsingle ? "value " + t
                                                                         : "text \"" + t + "\"");
                    EXPECT_NE(said.find(named), std::string::npos) << said;
                    EXPECT_TRUE(after == before) << "nothing stored";
                    ASSERT_TRUE(win && win->isVisible());
                    // The red line under the boxes says the same.
                    EXPECT_NE(child<QLabel>(win, "refused")->text().toStdString().find(named), std::string::npos);
                    win->close();
                    QApplication::processEvents();
                }
                session.project.units[static_cast<std::size_t>(w.unit)] = before;
            }
        }
    }
}

// A text holding a NUL, which no key types but a paste or a program may
// put in a box, is no number: each window refuses it and stores nothing.
TEST_F(UnitWindows, AUnitWindowRefusesANulInABox) {
    const std::string nul("1\0", 2);
    const unitrec condenserunit = session.project.units[2], airunit = session.project.units[3],
                  stripperunit = session.project.units[4];
    ui::FrmCondenser* c = ui::FrmCondenser::open(condenser, {session, &headless.printer, condenserDoubles()}, 2);
    c->form().settext(3, nul);
    EXPECT_NE(c->form().refusal().find("is not a number"), std::string::npos) << c->form().refusal();
    EXPECT_FALSE(c->form().exit());
    ui::FrmAirStrip* a = ui::FrmAirStrip::open(airstrip, {session, airDoubles()}, 3);
    a->form().settext(4, nul);
    EXPECT_NE(a->form().refusal().find("is not a number"), std::string::npos) << a->form().refusal();
    EXPECT_FALSE(a->form().exit());
    ui::FrmStripper* s = ui::FrmStripper::open(stripper, {session, &headless.printer, stripperDoubles()}, 4);
    s->form().settext(6, nul);
    EXPECT_NE(s->form().refusal().find("is not a number"), std::string::npos) << s->form().refusal();
    EXPECT_FALSE(s->form().exit());
    EXPECT_TRUE(session.project.units[2] == condenserunit);
    EXPECT_TRUE(session.project.units[3] == airunit);
    EXPECT_TRUE(session.project.units[4] == stripperunit);
}

// A gas mixed of saturated streams holds more water than its mean
// temperature saturates: the condenser shows a relative humidity above
// 100 % from its vent links, which Exit does not refuse (the window's own
// figure, not kept); typed, the same box is held to 0 to 100 %.
TEST_F(UnitWindows, TheCondenserTakesItsOwnHumidityAbove100ButNotATypedOne) {
    resultrec& r = session.calc.unitresults[2];
    r.gastempin = 20;
    r.gmup = 1;
    r.gmwaterin = 0.1f; // saturated at 20 C the gas holds about 0.023
    r.gmdryin = 0.9f;
    markresultsfresh(session.project, session.calc);
    const unitrec before = session.project.units[2];
    ui::FrmCondenser* c = ui::FrmCondenser::open(condenser, {session, &headless.printer, condenserDoubles()}, 2);
    QApplication::processEvents();
    EXPECT_GT(child<QLineEdit>(c, "Text1", 5)->text().toDouble(), 100);
    EXPECT_FALSE(child<QLabel>(c, "refused")->isVisible());
    type(child<QLineEdit>(c, "Text1", 5), QStringLiteral("150"));
    EXPECT_NE(child<QLabel>(c, "refused")->text().indexOf(QStringLiteral("value 150 is not a relative humidity")), -1);
    type(child<QLineEdit>(c, "Text1", 5), QStringLiteral("90"));
    click(c, "Command1");
    QApplication::processEvents();
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_FALSE(condenser);
    EXPECT_TRUE(session.project.units[2] == before) << "the humidity is not kept";
}
