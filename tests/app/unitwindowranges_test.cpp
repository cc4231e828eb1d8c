// The unit windows and the property sheet on the plants, driven offscreen
// through the main window's Units and File menus as a user drives them,
// typing key by key.
//
// A value out of the range of what a box stands for is refused by the
// box's caption and the value, and nothing reaches the unit: before, the
// condenser took -274 C, the air stripper a holdup of 1.5 and the steam
// stripper -1 stages without a word, Update calculated with them (the
// pharma plant's aniline emitted fell from .9869 to .376 of what enters
// with -1 stages), and only the next save refused, the whole project,
// naming an internal field. A window stores only what was typed: the air
// stripper's "Save and Exit" with nothing typed wrote 0 over the unit's gas
// flow (0.5 m3/s) and left the unit not calculated. A window or a sheet
// whose unit is deleted while it is open stores nothing into the emptied
// record; a sheet on show stays with its unit, and another sheet takes its
// place only when the user lets what was typed in it go.
#include "plantwindowsfixture.h"

#include "core/fieldranges.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "engine/driver.h"
#include "support/tempdir.h"
#include "support/temperaturefields.h"
#include "support/windowtest.h"
#include "unitinput/stripperform.h"
#include "unitinput/ui/frmproperty.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

class UnitWindowRanges : public PlantWindowsFixture {
protected:
    void deleteunit(int unit) { rangecommand("cmddeleteline", unit); }
    // File > Save project, as `path`, its question answered OK; the
    // messages it shows after the question.
    std::vector<std::string> save(const std::string& path) {
        headless.messages.shown.clear();
        headless.files.answers = {path};
        headless.messages.answers = {platform::Answer::Ok};
        clickmenu("mnufile", "cmdsave");
        std::vector<std::string> out = said();
        if (!out.empty() && out.front().rfind("You may save the project files", 0) == 0) out.erase(out.begin());
        return out;
    }

    tarven::testing::TempDir saved;
};

// Values out of range typed into each window key by key: the red line
// and Exit's message name the box by the caption beside it and the value;
// the unit is as it was; closed, the window leaves the plant's figures as
// the Update before it found them, and the project saves.
TEST_F(UnitWindowRanges, EachWindowRefusesAValueBeyondItsBoxsRangeByItsCaption) {
    struct Case {
        const char* window;
        int plant; // 0 the pharma plant, 1 its first form (the sheets)
        int unit;
        int box;
        const char* typed;
        const char* why;
    };
    const Case cases[] = {
        // The exit temperature: that of the water it leaves over (1e8 C was taken).
        {"frmcondenser", 0, 10, 3, "-274", "is not a water temperature from 0 to 100 C"},
        {"frmcondenser", 0, 10, 3, "1e8", "is not a water temperature from 0 to 100 C"},
        {"frmcondenser", 0, 10, 3, "100.5", "is not a water temperature from 0 to 100 C"},
        {"frmcondenser", 0, 10, 2, "1.5", "is not a fraction from 0 to 1"},
        {"frmcondenser", 0, 10, 6, "-1", "is negative"},
        {"frmAirStrip", 1, 4, 2, "-1", "is not a water temperature from 0 to 100 C"},
        {"frmAirStrip", 1, 4, 4, "1.5", "is not a fraction from 0 to 1"},
        {"frmStripper", 0, 4, 3, "-274", "is not a stripper water temperature from 0 to 593 C"},
        {"frmStripper", 0, 4, 6, "-1", "is not above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " box " + std::to_string(c.box) + " " + c.typed);
        if (c.plant == 0) loadplant("pharma-plant", "pharma");
        else importpharmasheets();
        choose("aniline");
        updated();
        const std::vector<float> figures0 = figures();
        const unitrec before = session->project.units[static_cast<std::size_t>(c.unit)];
        openunit(c.unit);
        const QPointer<QWidget> w = shown(c.window);
        ASSERT_TRUE(w);
        const std::string caption = std::string(c.window) == "frmStripper"
                                        ? std::string(trimends(unitinput::SteamStripperForm::boxcaption(c.box)))
                                        : std::string(trimends(label(w, "Label1", c.box)));
        ASSERT_FALSE(caption.empty());
        type(w, c.box, c.typed);
        const std::string named = "\"" + caption + "\": value " + c.typed + " " + c.why;
        EXPECT_NE(label(w, "refused").find(named), std::string::npos) << label(w, "refused");
        grabWindow(w, (std::string(c.window) + "-refused-" + std::to_string(c.box)).c_str());
        exitwindow(w);
        ASSERT_EQ(said().size(), 1u);
        EXPECT_NE(said()[0].find(named), std::string::npos) << said()[0];
        ASSERT_TRUE(w && w->isVisible()) << "the window stays open";
        EXPECT_TRUE(session->project.units[static_cast<std::size_t>(c.unit)] == before);
        w->close();
        QApplication::processEvents();
        updated();
        EXPECT_EQ(figures(), figures0);
        EXPECT_EQ(save(saved.file("plant.wwd")), std::vector<std::string>());
    }
}

// The refinery's steam stripper (unit 6) through its window: the steam
// pressure took -20 psig (below a full vacuum), -1 and 1.1e9 without a
// word, and an emptied box was stored as 0 (a column of 0 stages). Each is
// refused by the box's caption and the value, Exit says so and the unit
// keeps what it had; what lies within is stored.
TEST_F(UnitWindowRanges, TheSteamStripperRefusesASteamPressureBelowTheAirsAndAnEmptiedStageCount) {
    constexpr int kStripper = 6;
    loadplant("refinery-plant", "refinery");
    updated();
    const unitrec before = session->project.units[kStripper];
    openunit(kStripper);
    const QPointer<QWidget> w = shown("frmStripper");
    ASSERT_TRUE(w);
    const struct {
        int box;
        const char* typed;
        const char* named;
    } cases[] = {
        {7, "-20", "\"psig\": value -20 is negative"},
        {7, "-1", "\"psig\": value -1 is negative"},
        {7, "1.1e9", "\"psig\": value 1.1e9 is above 1e+09, more than any unit holds"},
        {6, "", "\"Stages\": value 0 (the box is empty) is not above 0"},
        {6, "0", "\"Stages\": value 0 is not above 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " \"" + c.typed + "\"");
        auto* b = tarven::testing::control<QLineEdit>(w, "Text1", c.box);
        const QString kept = b->text();
        if (*c.typed == 0) {
            b->setFocus();
            b->selectAll();
            QTest::keyClick(b, Qt::Key_Delete);
        } else {
            type(w, c.box, c.typed);
        }
        EXPECT_NE(label(w, "refused").find(c.named), std::string::npos) << label(w, "refused");
        exitwindow(w);
        ASSERT_EQ(said().size(), 1u);
        EXPECT_NE(said()[0].find(c.named), std::string::npos) << said()[0];
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_TRUE(session->project.units[kStripper] == before);
        type(w, c.box, kept.toStdString());
    }
    type(w, 7, "0");
    type(w, 6, "12");
    exitwindow(w);
    EXPECT_TRUE(said().empty()) << said().front();
    EXPECT_FALSE(w);
    EXPECT_EQ(session->project.units[kStripper].vent, 0.0f);
    EXPECT_EQ(session->project.units[kStripper].cmarea, 12.0f);
}

// Every temperature box of the pharma plant's steam stripper (unit 4: the
// feed, the water before the feed heater, the kept temperature) and
// condenser (unit 10: the exit, the entering gas, the cooling water) holds
// what its model holds, typed key by key with the neighbours (an emptied box,
// -0, a fraction, the ends, just beyond them, 1e8 C, which each took, huge,
// a text, 1e999, NaN): what lies beyond is refused by the box's caption and
// the value, Exit says so and the unit keeps what it had; the ends are
// stored.
TEST_F(UnitWindowRanges, EveryTemperatureBoxOfTheStripperAndTheCondenserHoldsWhatItsModelHolds) {
    using tarven::testing::TemperatureText;
    loadplant("pharma-plant", "pharma");
    updated();
    for (const int unit : {4, 10}) {
        const int unittype = session->project.units[static_cast<std::size_t>(unit)].type;
        openunit(unit);
        const QPointer<QWidget> w = shown(unittype == 19 ? "frmStripper" : "frmcondenser");
        ASSERT_TRUE(w);
        const auto ofunit = [&](const tarven::testing::TemperatureField& f) {
            return f.owner == tarven::testing::TemperatureOwner::Unit && f.type == unittype;
        };
        int boxes = 0; // three temperatures each
        for (const tarven::testing::TemperatureField& f : tarven::testing::temperatureFields) {
            if (!ofunit(f)) continue;
            ++boxes;
            // Boxes 2 to 19 stand for rows 2 to 19 of the unit's sheet.
            const auto layout = unitsheetfields(unittype);
            const int box = static_cast<int>(std::find(layout.begin(), layout.end(), f.field) - layout.begin()) + 1;
            const std::string caption = unittype == 19
                                            ? std::string(trimends(unitinput::SteamStripperForm::boxcaption(box)))
                                            : std::string(trimends(label(w, "Label1", box)));
            ASSERT_FALSE(caption.empty()) << f.what;
            const unitrec before = session->project.units[static_cast<std::size_t>(unit)];
            auto* b = tarven::testing::control<QLineEdit>(w, "Text1", box);
            const QString kept = b->text();
            for (const TemperatureText& t : tarven::testing::temperaturetexts(f)) {
                // A NUL is no key a user types.
                if (t.text.find('\0') != std::string::npos) continue;
                SCOPED_TRACE(std::string(f.what) + " typed \"" + t.text + "\"");
                if (t.text.empty()) {
                    b->setFocus();
                    b->selectAll();
                    QTest::keyClick(b, Qt::Key_Delete);
                } else {
                    type(w, box, t.text);
                }
                const std::string refused = label(w, "refused");
                if (t.fate == TemperatureText::Taken) {
                    EXPECT_EQ(refused.find("\"" + caption + "\""), std::string::npos) << refused;
                    continue;
                }
                const std::string why = t.fate == TemperatureText::Above   ? f.above
                                        : t.fate == TemperatureText::Below ? f.below
                                                                           : t.why;
                const std::string named = t.fate == TemperatureText::Other
                                              ? "\"" + caption + "\": text \"" + t.text + "\" " + why
                                              : "\"" + caption + "\": value " + t.text + " " + why;
                EXPECT_NE(refused.find(named), std::string::npos) << refused;
                exitwindow(w);
                ASSERT_EQ(said().size(), 1u);
                EXPECT_NE(said()[0].find(named), std::string::npos) << said()[0];
                ASSERT_TRUE(w && w->isVisible()) << "the window stays open";
                EXPECT_TRUE(session->project.units[static_cast<std::size_t>(unit)] == before);
            }
            type(w, box, kept.toStdString());
        }
        EXPECT_EQ(boxes, 3);
        // The ends are stored: the top of each range (a condenser's gas the
        // run fills again).
        for (const tarven::testing::TemperatureField& f : tarven::testing::temperatureFields)
            if (ofunit(f) && std::string(f.field) != "cmr") {
                const auto layout = unitsheetfields(unittype);
                const int box =
                    static_cast<int>(std::find(layout.begin(), layout.end(), f.field) - layout.begin()) + 1;
                type(w, box, refusednumber(f.high));
            }
        exitwindow(w);
        EXPECT_TRUE(said().empty()) << said().front();
        EXPECT_FALSE(w);
        for (const tarven::testing::TemperatureField& f : tarven::testing::temperatureFields)
            if (ofunit(f) && std::string(f.field) != "cmr") {
                EXPECT_EQ(*unitsinglevalue(session->project.units[static_cast<std::size_t>(unit)], f.field),
                          static_cast<float>(f.high))
                    << f.what;
            }
    }
}

// A value the project came to hold out of its range (as a window stored it
// before) is refused by the save naming the unit, the caption of the row
// the user reads, the field and the value.
TEST_F(UnitWindowRanges, TheSaveNamesARefusedUnitValueByTheUnitAndItsRowsCaption) {
    loadplant("pharma-plant", "pharma");
    updated();
    openunit(10);
    const QPointer<QWidget> w = shown("frmcondenser");
    ASSERT_TRUE(w);
    const std::string caption(trimends(label(w, "Label1", 3)));
    w->close();
    QApplication::processEvents();
    session->project.units[10].rad = -274;
    const std::vector<std::string> messages = save(saved.file("plant.wwd"));
    ASSERT_EQ(messages.size(), 1u);
    const std::string name(trimright(session->project.units[10].name.str()));
    EXPECT_NE(messages[0].find("unit 10 (" + name + "): \"" + caption +
                               "\" (rad) value -274 is not a water temperature from 0 to 100 C; a load would refuse it"),
              std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find("The project was not saved."), std::string::npos) << messages[0];
}

// "Save and Exit" of the air stripper with nothing typed leaves the unit
// as it was, its gas flow 0.5 m3/s among its values, and its calculation
// the project's; a gas flow typed is stored.
TEST_F(UnitWindowRanges, TheAirStripperStoresOnlyWhatWasTyped) {
    importpharmasheets();
    updated();
    const unitrec before = session->project.units[4];
    ASSERT_FLOAT_EQ(before.uvent, 0.5f);
    ASSERT_TRUE(resultsfresh(session->project, session->calc));
    openunit(4);
    QPointer<QWidget> w = shown("frmAirStrip");
    ASSERT_TRUE(w);
    exitwindow(w);
    EXPECT_TRUE(said().empty());
    EXPECT_FALSE(w);
    EXPECT_FLOAT_EQ(session->project.units[4].uvent, 0.5f);
    EXPECT_TRUE(session->project.units[4] == before);
    EXPECT_TRUE(resultsfresh(session->project, session->calc)) << "the unit stays calculated";

    openunit(4);
    w = shown("frmAirStrip");
    ASSERT_TRUE(w);
    type(w, 8, "0.8");
    exitwindow(w);
    EXPECT_FALSE(w);
    EXPECT_FLOAT_EQ(session->project.units[4].uvent, 0.8f);
    unitrec expected = before;
    expected.uvent = 0.8f;
    EXPECT_TRUE(session->project.units[4] == expected) << "the gas flow alone";
}

// Each window's unit deleted through Units > "Delete unit line" while it is
// open: Exit says so, naming the unit, and the emptied record stays empty.
TEST_F(UnitWindowRanges, AWindowWhoseUnitIsDeletedStoresNothing) {
    struct Case {
        const char* window;
        int plant;
        int unit;
        int box;
    };
    for (const Case& c : {Case{"frmcondenser", 0, 10, 3}, Case{"frmStripper", 0, 4, 3}, Case{"frmAirStrip", 1, 4, 7}}) {
        SCOPED_TRACE(c.window);
        if (c.plant == 0) loadplant("pharma-plant", "pharma");
        else importpharmasheets();
        updated();
        openunit(c.unit);
        const QPointer<QWidget> w = shown(c.window);
        ASSERT_TRUE(w);
        deleteunit(c.unit);
        ASSERT_EQ(session->project.units[static_cast<std::size_t>(c.unit)].type, 0);
        const unitrec emptied = session->project.units[static_cast<std::size_t>(c.unit)];
        ASSERT_TRUE(w && w->isVisible());
        type(w, c.box, "40");
        exitwindow(w);
        ASSERT_EQ(said().size(), 1u);
        EXPECT_NE(said()[0].find("unit " + std::to_string(c.unit) + " ("), std::string::npos) << said()[0];
        EXPECT_NE(said()[0].find("was deleted while this window was open"), std::string::npos) << said()[0];
        EXPECT_NE(said()[0].find("Nothing was stored"), std::string::npos) << said()[0];
        EXPECT_TRUE(w && w->isVisible());
        EXPECT_TRUE(session->project.units[static_cast<std::size_t>(c.unit)] == emptied);
        w->close();
        QApplication::processEvents();
    }
}

// The refinery's equalization tank (unit 7): its sheet opened through the
// Units menu and a value typed in it. The land farm's sheet asked for: the
// question names the tank's sheet, and Cancel keeps it with what was typed;
// the steam stripper's window opens beside it. The tank deleted: its sheet
// stays, and its OK says the unit is gone and stores nothing. OK to the
// question lets another sheet take its place.
TEST_F(UnitWindowRanges, AnOpenSheetStaysWithItsUnit) {
    constexpr int kTank = 7, kLandFarm = 10, kStripper = 6;
    loadplant("refinery-plant", "refinery");
    updated();
    openunit(kTank);
    unitinput::ui::FrmProperty* sheet = window->propertyWindow();
    ASSERT_TRUE(sheet && sheet->isVisible());
    QLineEdit* row = propertyrow(sheet, 3);
    ASSERT_TRUE(row);
    row->setFocus();
    row->selectAll();
    QTest::keyClicks(row, QStringLiteral("12"));
    const std::string caption = sheet->windowTitle().toStdString();

    headless.messages.shown.clear();
    headless.messages.answers = {platform::Answer::Cancel};
    openunit(kLandFarm);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_NE(said()[0].find("The property sheet of unit 7 holds values typed but not stored"), std::string::npos)
        << said()[0];
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowTitle().toStdString(), caption);
    EXPECT_EQ(propertyrow(sheet, 3)->text(), QStringLiteral("12"));

    headless.messages.shown.clear();
    openunit(kStripper);
    EXPECT_TRUE(said().empty());
    const QPointer<QWidget> stripper = shown("frmStripper");
    ASSERT_TRUE(stripper);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(propertyrow(sheet, 3)->text(), QStringLiteral("12"));
    grabWindow(sheet, "tank-sheet-beside-the-stripper");
    stripper->close();
    QApplication::processEvents();

    deleteunit(kTank);
    ASSERT_EQ(session->project.units[kTank].type, 0);
    const unitrec emptied = session->project.units[kTank];
    ASSERT_TRUE(sheet->isVisible()) << "the sheet stays with its deleted unit";
    EXPECT_EQ(propertyrow(sheet, 3)->text(), QStringLiteral("12"));
    headless.messages.shown.clear();
    QTest::mouseClick(control<QPushButton>(sheet, "Command1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0], "unit 7 (equalization tank): the unit was deleted while its sheet was open. Nothing was stored; Cancel closes the sheet.");
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(session->project.units[kTank] == emptied);

    // Another unit's sheet, the question answered OK: it takes the place.
    headless.messages.shown.clear();
    headless.messages.answers = {platform::Answer::Ok};
    openunit(kLandFarm);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_NE(sheet->windowTitle().toStdString(), caption);
    EXPECT_NE(sheet->windowTitle().indexOf(QStringLiteral("(no.  10)")), -1) << sheet->windowTitle().toStdString();
    // Nothing typed in it: the next sheet asks nothing.
    headless.messages.shown.clear();
    openunit(kTank - 2);
    EXPECT_TRUE(said().empty());
}

} // namespace
} // namespace tarven::app
