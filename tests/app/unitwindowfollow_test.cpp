// A property sheet or a unit window open while the Units and File menus
// renumber, close the gaps, copy onto, import or reload the units, driven offscreen
// as a user drives them: the value typed lands in the unit the editor was
// opened on, at whatever number it holds now, or the editor refuses, naming
// that unit, once no unit of the project is it. Before, the editor kept only
// the number: OK wrote the sheet's whole record (its name too) over the
// other drain hub that renumbering put there, and Exit wrote the condenser's
// values into a blank condenser or into the unit of a project loaded since.
// The walk-through asks before its sheet replaces one holding typed values.
#include "plantwindowsfixture.h"

#include "core/numtext.h"
#include "support/windowtest.h"
#include "unitinput/ui/frmproperty.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;

using Units = decltype(Project::units);

class UnitWindowFollow : public PlantWindowsFixture {
protected:
    void renumber(int a, int b) { rangedialog("cmdrenumber", 0, {a, b}); }
    void copyonto(int a, int b, int t) { rangedialog("cmdcopyset", -1, {a, b, t}); }
    // A new unit of type `type` laid from exit `a` to exit `b` (it becomes
    // the last unit).
    void addline(int a, int b, int type) { rangedialog("cmdaddline", -1, {a, b, type}); }
    void deleteunit(int n) { rangecommand("cmddeleteline", n); }
    void closegaps() { clickmenu("mnufile", "cmdcrpmress"); }

    Units units() const { return session->project.units; }
    // Every unit but `except` as it was in `before`.
    void othersunchanged(const Units& before, int except) const {
        for (int n = 1; n <= maxUnits; ++n) {
            if (n == except) continue;
            EXPECT_TRUE(session->project.units[static_cast<std::size_t>(n)] == before[static_cast<std::size_t>(n)])
                    << "unit " << n << " (" << session->project.units[static_cast<std::size_t>(n)].name.trimmed()
                    << ") was written into";
        }
    }

    // What an operation does while the editor is open, and where the unit
    // is then: its number, or 0 when it is no longer in the project.
    struct Case {
        const char* what;
        std::function<void()> operation;
        int now;
    };
};

// The refinery: its drain hubs A (1) and B (2) are both of type 3. Row 2 of
// a hub's sheet is its temperature, row 3 of the tank's (7) its depth.
TEST_F(UnitWindowFollow, ASheetStoresIntoItsUnitWhereverTheUnitRangeOperationsPutIt) {
    struct SheetCase {
        Case c;
        int unit;
        const char* name;
        int row;
        float unitrec::*field;
    };
    const SheetCase cases[] = {
        // Hub A takes number 2, hub B number 1.
        {{"renumbered with the unit of the same type", [this] { renumber(1, 2); }, 2},
         1, "drain hub A", 2, &unitrec::temp},
        // The API separator (5) and its vent link (12) deleted, the gaps
        // closed: the tank moves down to 6, the clarifier to 7.
        {{"moved down by closing the gaps",
          [this] {
              deleteunit(5);
              closegaps();
          },
          6},
         7, "equalization tank", 3, &unitrec::rad},
        // Hub A copied onto hub B: number 2 holds a new unit.
        {{"replaced by a copy", [this] { copyonto(1, 1, 2); }, 0}, 2, "drain hub B", 2,
         &unitrec::temp},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.c.what);
        loadplant("refinery-plant", "refinery");
        openunit(c.unit);
        unitinput::ui::FrmProperty* sheet = window->propertyWindow();
        ASSERT_TRUE(sheet && sheet->isVisible());
        QLineEdit* row = propertyrow(sheet, c.row);
        ASSERT_TRUE(row);
        row->setFocus();
        row->selectAll();
        QTest::keyClicks(row, QStringLiteral("31"));

        c.c.operation();
        ASSERT_TRUE(sheet->isVisible());
        const Units before = units();
        if (c.c.now) {
            ASSERT_EQ(before[static_cast<std::size_t>(c.c.now)].name.trimmed(), c.name) << "the operation's outcome";
            ASSERT_NE(before[static_cast<std::size_t>(c.c.now)].*c.field, 31.0f);
        }

        if (c.c.now) {
            // The unit asked for at its number now: its sheet comes forward
            // as it is, under that number.
            headless.messages.shown.clear();
            openunit(c.c.now);
            EXPECT_TRUE(said().empty()) << said()[0];
            ASSERT_TRUE(sheet->isVisible());
            EXPECT_TRUE(sheet->windowTitle().endsWith(QString::fromStdString("(no. " + numtext(c.c.now) + ")")))
                << sheet->windowTitle().toStdString();
            EXPECT_EQ(propertyrow(sheet, c.row)->text(), QStringLiteral("31"));
        }
        headless.messages.shown.clear();
        QTest::mouseClick(control<QPushButton>(sheet, "Command1"), Qt::LeftButton);
        QApplication::processEvents();
        if (c.c.now) {
            EXPECT_TRUE(said().empty()) << said()[0];
            EXPECT_FALSE(sheet->isVisible());
            const unitrec& u = session->project.units[static_cast<std::size_t>(c.c.now)];
            EXPECT_EQ(u.name.trimmed(), c.name);
            EXPECT_FLOAT_EQ(u.*c.field, 31.0f);
            // Its links are those it has now.
            EXPECT_EQ(u.startunit, before[static_cast<std::size_t>(c.c.now)].startunit);
            EXPECT_EQ(u.endunit, before[static_cast<std::size_t>(c.c.now)].endunit);
        } else {
            ASSERT_EQ(said().size(), 1u);
            EXPECT_NE(said()[0].find("unit " + std::to_string(c.unit) + " (" + c.name + "): the unit is no longer in "
                                     "the project"),
                      std::string::npos)
                << said()[0];
            EXPECT_NE(said()[0].find("Nothing was stored"), std::string::npos) << said()[0];
            EXPECT_TRUE(sheet->isVisible());
        }
        othersunchanged(before, c.c.now);
        sheet->close();
        QApplication::processEvents();
    }
}

// The pharma plant's vent condenser (10) in its window, its third box (the
// unit's exit temperature) typed. A second condenser is laid as unit 15
// from the exit 11 to the exit 12 where a case needs one.
TEST_F(UnitWindowFollow, AUnitWindowStoresIntoItsUnitWhereverTheUnitRangeOperationsPutIt) {
    constexpr int kCondenser = 10, kNewCondenser = 15;
    const Case cases[] = {
        {"renumbered with a unit of the same type",
         [this] {
             addline(11, 12, 18);
             renumber(kCondenser, kNewCondenser);
         },
         kNewCondenser},
        // The exit 9 deleted and the gaps closed: the condenser becomes 9.
        {"moved down by closing the gaps",
         [this] {
             deleteunit(9);
             closegaps();
         },
         9},
        {"replaced by a copy of a unit of the same type",
         [this] {
             addline(11, 12, 18);
             copyonto(kNewCondenser, kNewCondenser, kCondenser);
         },
         0},
        {"replaced by a unit sheet imported",
         [this] {
             headless.files.answers = {std::string(TARVEN_FACILITY_FIXTURES) + "pharma-plant/pharmasheets.unt"};
             control<QAction>(window.get(), "cmdimportspreadsheet")->trigger();
             QApplication::processEvents();
         },
         0},
        {"replaced by loading the project again",
         [this] { loadplant("pharma-plant", "pharma"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadplant("pharma-plant", "pharma");
        updated();
        openunit(kCondenser);
        const QPointer<QWidget> w = shown("frmcondenser");
        ASSERT_TRUE(w);

        c.operation();
        ASSERT_TRUE(w && w->isVisible());
        const Units before = units();
        if (c.now) {
            ASSERT_EQ(before[static_cast<std::size_t>(c.now)].name.trimmed(), "vent condenser");
            ASSERT_EQ(before[static_cast<std::size_t>(c.now)].type, 18);
        } else {
            ASSERT_EQ(before[kCondenser].type, 18) << "number 10 still holds a condenser";
        }
        type(w, 3, "40");
        if (c.now) {
            EXPECT_TRUE(w->windowTitle().endsWith(QString::fromStdString("unit " + numtext(c.now))))
                << w->windowTitle().toStdString();
        }
        exitwindow(w);
        if (c.now) {
            EXPECT_TRUE(said().empty()) << said()[0];
            EXPECT_FALSE(w);
            const unitrec& u = session->project.units[static_cast<std::size_t>(c.now)];
            EXPECT_EQ(u.name.trimmed(), "vent condenser");
            EXPECT_FLOAT_EQ(u.rad, 40.0f);
        } else {
            ASSERT_EQ(said().size(), 1u);
            EXPECT_NE(said()[0].find("unit 10 (vent condenser) is no longer in the project"), std::string::npos)
                << said()[0];
            EXPECT_NE(said()[0].find("Nothing was stored"), std::string::npos) << said()[0];
            EXPECT_TRUE(w && w->isVisible());
        }
        othersunchanged(before, c.now);
        if (w) w->close();
        QApplication::processEvents();
    }
}

// The walk-through's "Edit properties" of another row and its "Edit
// defaults 1", and the hidden "H2S burst", while unit 2's sheet holds a
// value typed: each asks first, and Cancel keeps the sheet as it was and
// the walk-through's unit untouched; OK lets the other sheet in.
TEST_F(UnitWindowFollow, TheWalkThroughAsksBeforeItsSheetReplacesOneWithTypedValues) {
    headless.messages.answers = {platform::Answer::Yes, platform::Answer::Yes, platform::Answer::Ok};
    control<QAction>(window.get(), "cmdwalk")->trigger();
    QWidget* walk = window->walkWindow();
    ASSERT_TRUE(walk);
    QTest::mouseClick(control<QPushButton>(walk, "Command8"), Qt::LeftButton);
    auto* list1 = control<QListWidget>(walk, "List1");
    QTest::mouseClick(list1->viewport(), Qt::LeftButton, {}, list1->visualItemRect(list1->item(0)).center());
    QTest::mouseClick(control<QCheckBox>(walk, "Check1"), Qt::LeftButton);
    ASSERT_EQ(session->project.unitcount, 6);

    QTest::mouseClick(control<QPushButton>(walk, "Command1", 1), Qt::LeftButton);
    unitinput::ui::FrmProperty* sheet = window->propertyWindow();
    ASSERT_TRUE(sheet && sheet->isVisible());
    const QString caption = sheet->windowTitle();
    ASSERT_TRUE(caption.endsWith(QStringLiteral("(no.  2)"))) << caption.toStdString();
    QLineEdit* row = propertyrow(sheet, 2);
    ASSERT_TRUE(row);
    row->setFocus();
    row->selectAll();
    QTest::keyClicks(row, QStringLiteral("17"));

    const std::vector<std::function<void()>> others = {
        [&] { QTest::mouseClick(control<QPushButton>(walk, "Command1", 3), Qt::LeftButton); },
        [&] { QTest::mouseClick(control<QPushButton>(walk, "Command7", 0), Qt::LeftButton); },
        [&] { control<QAction>(window.get(), "cmddiffusion")->trigger(); },
    };
    for (std::size_t k = 0; k < others.size(); ++k) {
        SCOPED_TRACE(k);
        const Units before = units();
        headless.messages.shown.clear();
        headless.messages.answers = {platform::Answer::Cancel};
        others[k]();
        QApplication::processEvents();
        ASSERT_EQ(said().size(), 1u);
        EXPECT_NE(said()[0].find("The property sheet of unit 2 holds values typed but not stored"), std::string::npos)
            << said()[0];
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->windowTitle(), caption);
        EXPECT_EQ(propertyrow(sheet, 2)->text(), QStringLiteral("17"));
        othersunchanged(before, 0);
    }

    headless.messages.shown.clear();
    headless.messages.answers = {platform::Answer::Ok};
    QTest::mouseClick(control<QPushButton>(walk, "Command1", 3), Qt::LeftButton);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_TRUE(sheet->windowTitle().endsWith(QStringLiteral("(no.  4)"))) << sheet->windowTitle().toStdString();
    delete walk;
}

} // namespace
} // namespace tarven::app
