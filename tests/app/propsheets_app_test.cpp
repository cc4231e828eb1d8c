// The main window's property sheets: the settings items, the sheet of a
// unit and the unit windows, on the data files of the build.
#include "facilityrun.h"
#include "mainwindowfixture.h"

#include "support/windowtest.h"
#include "unitinput/ui/frmcondenser.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tarven::app {
namespace {

using MainWindowSheets = MainWindowFixture;

QLineEdit* row(QWidget* w, int k) {
    for (QLineEdit* e : w->findChildren<QLineEdit*>(QStringLiteral("text1")))
        if (e->property("index").toInt() == k) return e;
    return nullptr;
}

// `typed` typed over the text of row box `box` of sheet `w`, then the focus
// moved away from the row (to row 1), as before OK.
void typeover(QWidget* w, QLineEdit* box, const char* typed) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(typed));
    row(w, 1)->setFocus();
}

// The town plant's "general default set 1" (Units > "Edit general
// defaults"): it took a water temperature of -274 and 101 C and a pipe
// radius of -1 and 0, saved and loaded them, while every unit's sheet
// refused them. Every row whose setting has a range is held to it, by the
// row's caption and the value (an emptied pipe radius is 0, refused too);
// what lies within is stored, saved and loaded; a project file holding such
// a setting is refused by the load as any value out of its range.
TEST_F(MainWindowSheets, EveryRowOfTheGeneralSettingsIsHeldToItsRangeAndWhatItTakesSavesAndLoads) {
    Project& p = session->project;
    headless.messages.answers = {platform::Answer::Ok, platform::Answer::Ok};
    loadset("town-plant", "town");
    ASSERT_GT(p.unitcount, 0);
    headless.messages.shown.clear();
    QAction* set1 = window->menuBar()->findChild<QAction*>(QStringLiteral("cmdgd1"));
    ASSERT_TRUE(set1);
    set1->trigger();
    unitinput::ui::FrmProperty* w = window->propertyWindow();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("general defaults"));
    const unitrec before = p.unittemplates[generalSettingsTemplate];
    const auto named = [](int r, const char* caption, const char* field, const char* what) {
        return "the general settings: \"" + std::string(caption) + "\" (" + field + "), row " + std::to_string(r) +
               ": " + what + ". Correct it, or Cancel to keep the settings as they were.";
    };
    const struct {
        int row;
        const char* typed;
        const char* caption;
        const char* field;
        const char* what;
    } cases[] = {
        {16, "-274", "water temperature, C", "temp", "value -274 is not a water temperature from 0 to 100 C"},
        {16, "101", "water temperature, C", "temp", "value 101 is not a water temperature from 0 to 100 C"},
        {15, "-1", "pipe radius, cm", "rad", "value -1 is not above 0: a pipe or channel of no size carries no water"},
        {15, "0", "pipe radius, cm", "rad", "value 0 is not above 0: a pipe or channel of no size carries no water"},
        {15, "", "pipe radius, cm", "rad", "value 0 is not above 0: a pipe or channel of no size carries no water"},
        {15, "2e9", "pipe radius, cm", "rad", "value 2e9 is above 1e+09, more than any unit holds"},
        {1, "-1", "total waste flow, L/s", "twastef", "value -1 is negative"},
        {2, "-1", "opening area, cm2", "cmarea", "value -1 is negative"},
        {3, "-1", "vent radius, cm", "cmr", "value -1 is negative"},
        {4, "-1", "vent height, cm", "cmdrop", "value -1 is negative"},
        {11, "2e9", "length of a line, cm", "leng", "value 2e9 is above 1e+09, more than any unit holds"},
        {12, "-1", "default slope", "slope", "value -1 is negative"},
        {13, "-1", "roughness (Manning n or friction f)", "rsv3", "value -1 is negative"},
        {17, "-1", "J trap oscillation period, minutes", "dp", "value -1 is negative"},
        {19, "-1", "friction factor of vents and headspaces", "fra", "value -1 is negative"},
        {20, "1.5", "share of the wind on a falling waste", "rsv4", "value 1.5 is not a fraction from 0 to 1"},
        {7, "-2e9", "design ventilation of trenches, ft/min", "vent",
         "value -2e9 is below -1e+09, more than any unit holds"},
        {8, "1e30", "design ventilation of manholes, ft/min", "uvent",
         "value 1e30 is above 1e+09, more than any unit holds"},
    };
    QPushButton* ok = w->findChild<QPushButton*>(QStringLiteral("Command1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " \"" + c.typed + "\"");
        QLineEdit* box = row(w, c.row);
        ASSERT_TRUE(box);
        const QString kept = box->text();
        box->setFocus();
        box->selectAll();
        if (*c.typed == 0) QTest::keyClick(box, Qt::Key_Delete);
        else QTest::keyClicks(box, QString::fromLatin1(c.typed));
        row(w, c.row == 1 ? 2 : 1)->setFocus();
        headless.messages.shown.clear();
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(p.unittemplates[generalSettingsTemplate], before);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text, named(c.row, c.caption, c.field, c.what));
        box->selectAll();
        QTest::keyClicks(box, kept);
    }
    // The design ventilation takes either sign; the ends are taken.
    typeover(w, row(w, 16), "100");
    typeover(w, row(w, 15), "12");
    typeover(w, row(w, 7), "-50");
    headless.messages.shown.clear();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(p.unittemplates[generalSettingsTemplate].temp, 100.0f);
    EXPECT_EQ(p.unittemplates[generalSettingsTemplate].rad, 12.0f);
    EXPECT_EQ(p.unittemplates[generalSettingsTemplate].vent, -50.0f);
    const unitrec stored = p.unittemplates[generalSettingsTemplate];

    // Saved and loaded as they are.
    const std::string saved = sets.file("settings.wwd");
    headless.messages.shown.clear();
    headless.files.answers = {saved};
    headless.messages.answers = {platform::Answer::Ok};
    clickmenu("mnufile", "cmdsave");
    for (const platform::MessageRequest& m : headless.messages.shown)
        EXPECT_EQ(m.text.find("not saved"), std::string::npos) << m.text;
    p.unittemplates[generalSettingsTemplate].temp = 20;
    headless.messages.shown.clear();
    headless.files.answers = {saved};
    headless.messages.answers = {platform::Answer::No, platform::Answer::Ok};
    clickmenu("mnufile", "cmdload");
    EXPECT_EQ(p.unittemplates[generalSettingsTemplate], stored);

    // A file holding a water temperature of -274 C: the load refuses it by
    // its caption and value.
    tarven::testing::pokeunit(sets.file("settings.wwa"), generalSettingsTemplate, [](unitrec& g) { g.temp = -274; });
    headless.messages.shown.clear();
    headless.files.answers = {saved};
    headless.messages.answers = {platform::Answer::No, platform::Answer::Ok};
    clickmenu("mnufile", "cmdload");
    bool told = false;
    for (const platform::MessageRequest& m : headless.messages.shown)
        told = told || m.text.find("record 50 (the general settings): field water temperature (temp) value -274 is "
                                   "not a water temperature from 0 to 100 C") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_NE(p.unittemplates[generalSettingsTemplate].temp, -274.0f);
}

TEST_F(MainWindowSheets, SettingsSheetsStoreWhileTheBurstSheetStoresNothing) {
    QAction* burst = window->menuBar()->findChild<QAction*>(QStringLiteral("cmddiffusion"));
    QAction* info = window->menuBar()->findChild<QAction*>(QStringLiteral("cmdprojinfo"));
    ASSERT_TRUE(burst && info);
    ASSERT_TRUE(window->menuBar()->findChild<QAction*>(QStringLiteral("cmdgd2")));

    burst->trigger();
    info->trigger();
    unitinput::ui::FrmProperty* w = window->propertyWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("project information"));
    row(w, 1)->setFocus();
    row(w, 1)->selectAll();
    QTest::keyClicks(row(w, 1), QStringLiteral("Lagoon study"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(session->project.sysdesc.maintitle.trimmed(), "Lagoon study");

    // The burst sheet again: its OK leaves the project alone.
    session->project.needupdate = 0;
    burst->trigger();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(session->project.sysdesc.maintitle.trimmed(), "Lagoon study");
    EXPECT_EQ(session->project.needupdate, 0);
}

TEST_F(MainWindowSheets, EditingAUnitOpensItsSheetOrItsWindow) {
    Project& p = session->project;
    quiescentsurface(p.units[1], 1);
    p.units[2].type = 18;
    p.units[2].endunit = 2;
    p.units[2].stat1 = 1;
    p.unitcount = 2;
    session->window.selectedunit = 1;
    window->setwaterspecs();
    ASSERT_TRUE(window->propertyWindow());
    EXPECT_TRUE(window->propertyWindow()->isVisible());
    EXPECT_TRUE(window->propertyWindow()->windowTitle().endsWith(QStringLiteral("  (no.  1)")));

    // The condenser's window opens beside the sheet, which stays with its unit.
    session->window.selectedunit = 2;
    window->setwaterspecs();
    EXPECT_TRUE(window->propertyWindow()->isVisible());
    EXPECT_TRUE(window->propertyWindow()->windowTitle().endsWith(QStringLiteral("  (no.  1)")));
    auto* condenser = window->findChild<unitinput::ui::FrmCondenser*>(QStringLiteral("frmcondenser"));
    ASSERT_TRUE(condenser);
    EXPECT_TRUE(condenser->isVisible());
    EXPECT_TRUE(condenser->windowTitle().endsWith(QStringLiteral("unit  2")));
    delete condenser;
}

// OK on a unit's sheet with a value its model cannot take stores nothing:
// the sheet stays open on the value, and the message names the row by the
// caption the user reads beside it (the unit field after it in brackets).
// The refused row's help line gives the range the row accepts, and the
// unit's help stays on offer. The sheet is opened as the user opens it, by
// "Edit Properties" of the unit's pop-up; a value in range is stored and the
// sheet closes.
TEST_F(MainWindowSheets, OkRefusesAValueOutOfItsRowsRangeInTheUsersWords) {
    using tarven::testing::control;
    click(3000, 3000); // the start screen gives way to an empty project
    Project& p = session->project;
    quiescentsurface(place(1, 21, 1000, 1000, 3000, 1000), 1);
    unitinput::ui::FrmProperty* w = editproperties(1000, 1000);
    ASSERT_TRUE(w);
    QPushButton* unithelp = control<QPushButton>(w, "Command5");
    QLabel* helpline = control<QLabel>(w, "Label2");
    ASSERT_TRUE(unithelp && helpline);
    ASSERT_TRUE(unithelp->isVisible());
    const unitrec before = p.units[1];

    struct Case {
        int row;
        const char* typed;
        const char* told; // the message up to ". Correct it"
        const char* high; // the help line's range (numbers as plain number texts)
        const char* low;
        const char* accepted;
    };
    const Case cases[] = {
        {2, "150",
         "unit 1: \"water temperature, C\" (leng), row 2: value 150 is not a water temperature from 0 to 100 C",
         "Expected high of range =  100", "Expected low of range =  0",
         "Accepted values: a water temperature from 0 to 100 C"},
        {9, "-0.5",
         "unit 1: \"oil-film fraction, fraction\" (csecth), row 9: value -0.5 is not a fraction from 0 to 1",
         "Expected high of range =  1", "Expected low of range =  0", "Accepted values: a fraction from 0 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QLineEdit* box = row(w, c.row);
        ASSERT_TRUE(box);
        const QString kept = box->text();
        typeover(w, box, c.typed);
        headless.messages.shown.clear();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_EQ(p.units[1], before);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text,
                  std::string(c.told) + ". Correct it, or Cancel to keep the unit as it was.");
        // The focus is back on the refused row, whose help line tells its range.
        EXPECT_TRUE(box->hasFocus());
        // The refused text is selected: a digit typed replaces it (it was
        // appended: "1509").
        EXPECT_EQ(box->selectedText(), QString::fromLatin1(c.typed));
        if (c.row == 2) {
            tarven::testing::grabWindow(w, "propsheet-refused-selected");
            QTest::keyClicks(box, QStringLiteral("9"));
            EXPECT_EQ(box->text(), QStringLiteral("9"));
        }
        const std::string help = helpline->text().toStdString();
        for (const char* line : {c.high, c.low, c.accepted}) EXPECT_NE(help.find(line), std::string::npos) << help;
        EXPECT_TRUE(unithelp->isVisible());
        EXPECT_EQ(unithelp->text(), QStringLiteral("Unit Help"));
        // Moving on to another row keeps the unit's help.
        row(w, 3)->setFocus();
        ASSERT_TRUE(row(w, 3)->hasFocus());
        EXPECT_TRUE(unithelp->isVisible());
        box->setFocus();
        if (c.row == 9) tarven::testing::grabWindow(w, "propsheet-refused");
        box->selectAll();
        QTest::keyClicks(box, kept);
    }

    QLineEdit* film = row(w, 9);
    film->selectAll();
    QTest::keyClicks(film, QStringLiteral("0.5"));
    headless.messages.shown.clear();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_FLOAT_EQ(p.units[1].csecth, 0.5f);
    EXPECT_FLOAT_EQ(p.units[1].leng, 25.0f);
    EXPECT_FALSE(w->isVisible());
}

// Units > "Edit general defaults" > "general default set 1": OK with a
// humidity of 150 %, an air temperature of -300 C, -273.15 C, -273 C or
// 57 C, or a wind of -5 cm/s or 1e30 cm/s (beyond the extremes on record:
// 56.7 C, 113 m/s; at or below -273 C, the coldest the models hold) stores
// nothing (the sheet took them all): the sheet stays open and names
// the row by its caption, with the range of the field that the units sheet,
// a load and the parameter sweep hold it to. A humidity of 80 % is stored.
TEST_F(MainWindowSheets, TheGeneralSettingsSheetRefusesWhatNoAirCanHave) {
    click(3000, 3000); // the start screen gives way to an empty project
    QMenu* units = window->menuBar()->findChild<QMenu*>(QStringLiteral("mnugendefaults"));
    ASSERT_TRUE(units);
    QAction* set1 = units->findChild<QAction*>(QStringLiteral("cmdgd1"));
    ASSERT_TRUE(set1);
    set1->trigger();
    unitinput::ui::FrmProperty* w = window->propertyWindow();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("general defaults"));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const unitrec before = session->project.unittemplates[generalSettingsTemplate];

    const struct {
        int row;
        const char* typed;
        const char* told;
    } cases[] = {
        {5, "150",
         "the general settings: \"relative humidity of the air, %\" (oil), row 5: value 150 is not a relative "
         "humidity from 0 to 100 %"},
        {6, "-300", "the general settings: \"air temperature, C\" (solids), row 6: value -300 is not above -273 C, "
                    "the coldest the models hold"},
        // Absolute zero and just above it: no temperature the models hold
        // (they reckon kelvin as C + 273).
        {6, "-273.15", "the general settings: \"air temperature, C\" (solids), row 6: value -273.15 is not above -273 "
                       "C, the coldest the models hold"},
        {6, "-273", "the general settings: \"air temperature, C\" (solids), row 6: value -273 is not above -273 C, "
                    "the coldest the models hold"},
        {6, "57", "the general settings: \"air temperature, C\" (solids), row 6: value 57 is above 56.7 C, the highest "
                  "air temperature on record"},
        {10, "-5", "the general settings: \"wind speed, cm/s\" (dissol), row 10: value -5 is negative"},
        {10, "1e30", "the general settings: \"wind speed, cm/s\" (dissol), row 10: value 1e30 is above 11300 cm/s "
                     "(113 m/s), the highest surface wind gust on record"},
        {10, "11300.5", "the general settings: \"wind speed, cm/s\" (dissol), row 10: value 11300.5 is above 11300 "
                        "cm/s (113 m/s), the highest surface wind gust on record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        QLineEdit* box = row(w, c.row);
        ASSERT_TRUE(box);
        const QString kept = box->text();
        typeover(w, box, c.typed);
        headless.messages.shown.clear();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_EQ(session->project.unittemplates[generalSettingsTemplate], before);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text,
                  std::string(c.told) + ". Correct it, or Cancel to keep the settings as they were.");
        EXPECT_TRUE(box->hasFocus());
        if (c.row == 5) tarven::testing::grabWindow(w, "general-refused");
        box->selectAll();
        QTest::keyClicks(box, kept);
    }
    // The extremes themselves are taken.
    typeover(w, row(w, 6), "56.7");
    typeover(w, row(w, 10), "11300");
    QLineEdit* humidity = row(w, 5);
    humidity->setFocus();
    humidity->selectAll();
    QTest::keyClicks(humidity, QStringLiteral("80"));
    headless.messages.shown.clear();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_FLOAT_EQ(session->project.generalSettings().relativeHumidity(), 80.0f);
    EXPECT_FLOAT_EQ(session->project.generalSettings().airTemperature(), 56.7f);
    EXPECT_FLOAT_EQ(session->project.generalSettings().windSpeed(), 11300.0f);
    EXPECT_FALSE(w->isVisible());
}

// Every number row of every property sheet refuses a text, naming the row by
// its caption: "abc" typed as a vent link's design air flow (which 0 would
// make take all the gas) is not stored as 0, nor "12abc" as 12. The sheet
// stays open with the text selected and nothing stored; a blank row (0) and
// one number are taken. Each sheet is opened as the user opens it: the unit's
// sheet by "Edit Properties" of its pop-up, the settings sheets and the H2S
// burst calculator by their menu items.
TEST_F(MainWindowSheets, EveryNumberRowRefusesATextNamingItsRow) {
    using tarven::testing::control;
    click(3000, 3000); // the start screen gives way to an empty project
    Project& p = session->project;
    place(1, 5, 1500, 1500, 3500, 1500, 2);
    place(2, 5, 4500, 1500, 6500, 1500);
    unitrec& vent = place(3, 16, 1500, 1500, 4500, 1500, 2);
    vent.startunit = 1;
    vent.cmr = 250; // cm3/s
    window->sheet().Label6Click(0);
    // Units > "Unit property edit", unit 3.
    control<QAction>(window.get(), "cmdeditunitline")->trigger();
    QWidget* range = window->findChild<QWidget*>(QStringLiteral("Frame2"));
    QLineEdit* number = control<QLineEdit>(range, "Text4");
    ASSERT_TRUE(number);
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("3"));
    QTest::mouseClick(control<QPushButton>(range, "Command21"), Qt::LeftButton);
    unitinput::ui::FrmProperty* w = window->propertyWindow();
    ASSERT_TRUE(w && w->isVisible());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const unitrec link = p.units[3];
    QPushButton* ok = w->findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_TRUE(ok);

    // `typed` in row `r` of the open sheet, OK: refused with `told`, the
    // text selected in its row, `kept` unchanged; then the row's text back.
    auto refused = [&](int r, const char* typed, const std::string& told, auto kept) {
        SCOPED_TRACE(typed);
        QLineEdit* box = row(w, r);
        ASSERT_TRUE(box);
        const auto before = kept();
        const QString before_text = box->text();
        typeover(w, box, typed);
        headless.messages.shown.clear();
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(kept(), before);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text, told);
        // (The focus follows the refusal in the window that is active.)
        if (QApplication::activeWindow() == w) {
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->selectedText(), QString::fromLatin1(typed));
        }
        box->selectAll();
        QTest::keyClicks(box, before_text);
    };
    const std::string linkrow = "unit 3: \"design air flow of the link, cm3/s\" (cmr), row 4: text ";
    const std::string keepunit = ". Correct it, or Cancel to keep the unit as it was.";
    auto unit3 = [&] { return p.units[3]; };
    for (const char* typed : {"abc", "12abc", "nan", "inf", "1.5.2", "5 5", "--5", "0x10"})
        refused(4, typed, linkrow + "\"" + typed + "\" is not a number" + keepunit, unit3);
    refused(4, "1e999", linkrow + "\"1e999\" is not a finite number" + keepunit, unit3);
    EXPECT_EQ(QApplication::activeWindow(), w);
    typeover(w, row(w, 4), "abc");
    QTest::mouseClick(ok, Qt::LeftButton);
    tarven::testing::grabWindow(w, "propsheet-text-refused");
    EXPECT_EQ(p.units[3], link);
    // One number, blanks around it, is taken.
    typeover(w, row(w, 4), " 1.25e2 ");
    headless.messages.shown.clear();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FLOAT_EQ(p.units[3].cmr, 125.0f);

    // The settings sheets and the calculator, by their menu items.
    auto item = [&](const char* name) {
        QAction* a = window->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_TRUE(a) << name;
        if (a) a->trigger();
        w = window->propertyWindow();
        EXPECT_TRUE(w && w->isVisible());
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    };
    auto general = [&] { return p.unittemplates[generalSettingsTemplate]; };
    const std::string keepsettings = ". Correct it, or Cancel to keep the settings as they were.";
    item("cmdgd1");
    refused(10, "abc", "the general settings: \"wind speed, cm/s\" (dissol), row 10: text \"abc\" is not a number" +
                           keepsettings, general);
    refused(16, "25C", "the general settings: \"water temperature, C\" (temp), row 16: text \"25C\" is not a number" +
                           keepsettings, general);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    item("cmdconvg");
    refused(1, "x1", "the calculation parameters: \"number of calculation passes\", row 1: text \"x1\" is not a "
                     "number" + keepsettings, general);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    item("cmdgd2");
    refused(10, "1,5", "the general settings: \"biomass half-saturation, mg/L\", row 10: text \"1,5\" is not a number" +
                           keepsettings, general);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    item("cmddiffusion");
    const std::vector<double> remembered = session->propdialog.calcvalues;
    refused(1, "abc", "H2S burst prediction: \"area of surface (m2)\", row 1: text \"abc\" is not a number" +
                          keepsettings, [&] { return session->propdialog.calcvalues; });
    EXPECT_EQ(session->propdialog.calcvalues, remembered);
}

} // namespace
} // namespace tarven::app
