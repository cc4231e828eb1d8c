// The messages that quote back what the user typed, or name a unit type or
// a row of the waste grid, offscreen through the windows as a user types
// into them: a value is quoted as it was typed (a pH of 14.1 was quoted
// as "14.1000004", the value its field would hold; "1.1e9" as 1.1e+09), a
// type by the name the unit-type list gives it (it was "another type
// (25)"), and a compound's row of the waste grid by the compound's name
// beside it (it was "conc(1)"). The steam stripper's K box, which shows
// the window's own K, takes no keys: "7.5" typed over it left "2.37.5".
#include "plantwindowsfixture.h"

#include "core/paramdb.h"
#include "core/wastegrid.h"
#include "platform/qt/qtgrid.h"
#include "support/windowtest.h"
#include "unitinput/ui/frmproperty.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <string>

namespace tarven::app {
namespace {

using tarven::testing::control;

class TypedQuotes : public PlantWindowsFixture {
protected:
    // The property sheet on show, row `row` typed over with `typed`, OK: the
    // message it gives.
    std::string sheetok(int row, const char* typed) {
        unitinput::ui::FrmProperty* w = window->propertyWindow();
        EXPECT_TRUE(w && w->isVisible());
        if (!w) return {};
        for (QLineEdit* e : w->findChildren<QLineEdit*>(QStringLiteral("text1")))
            if (e->property("index").toInt() == row) {
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, QString::fromLatin1(typed));
            }
        headless.messages.shown.clear();
        QTest::mouseClick(control<QPushButton>(w, "Command1"), Qt::LeftButton);
        const std::string message = said().empty() ? std::string() : said().front();
        w->close();
        QApplication::processEvents();
        return message;
    }
    // The refinery's steam stripper (6) in its window after an Update, box
    // `box` typed over with `typed`: its red line of the refused box.
    std::string stripperbox(int box, const char* typed) {
        loadplant("refinery-plant", "refinery");
        updated();
        openunit(6);
        const QPointer<QWidget> w = shown("frmStripper");
        if (!w) return {};
        type(w, box, typed);
        const std::string refused = label(w, "refused");
        w->close();
        QApplication::processEvents();
        return refused;
    }
    // Entry `type` of the unit-type list on show, clicked.
    void picktype(int type) {
        auto* list = control<QListWidget>(window.get(), "List1");
        ASSERT_TRUE(list->isVisible());
        QListWidgetItem* item = list->item(type <= 49 ? type - 1 : type - 2);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    // The process example's waste grid, benzene's cell of waste 1 typed
    // over with `typed`, "Return from waste edit": its message.
    std::string benzenecell(const char* typed) {
        importfacility("process");
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        clickmenu("mnuwaste", "cmdeditwaste");
        auto* grid = control<platform::QtGrid>(window.get(), "Grid1");
        EXPECT_TRUE(grid && grid->isVisible());
        if (!grid) return {};
        auto* table = static_cast<QTableWidget*>(grid);
        const int row = wasteGridFieldRows + 1;
        EXPECT_EQ(trimends(grid->text(row, 0)), "benzene");
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row - 1, 0)).center());
        QTest::keyClicks(grid, QString::fromLatin1(typed));
        headless.messages.shown.clear();
        QTest::mouseClick(mainbutton("Command6"), Qt::LeftButton);
        return said().empty() ? std::string() : said().front();
    }
    std::string typename_(int t) const {
        return std::string(trimends(unittypename(session->window.unittypes, session->databases.params, t)));
    }
};

TEST_F(TypedQuotes, AMessageQuotesWhatWasTypedAndNamesWhatTheUserReads) {
    constexpr int phrow = 19, lengthrow = 2;
    const struct Case {
        const char* what;
        std::function<std::string()> message;
        std::function<std::string()> says;
        const char* never; // what it quoted before
    } cases[] = {
        {"a unit window's pH", [this] { return stripperbox(19, "14.1"); },
         [] { return std::string("\"pH\": value 14.1 is not a pH from 0 to 14"); }, "14.1000004"},
        {"a unit window's steam pressure", [this] { return stripperbox(7, "1.1e9"); },
         [] { return std::string("\"psig\": value 1.1e9 is above 1e+09"); }, "1.1e+09"},
        {"a unit window's stage count, too small to hold", [this] { return stripperbox(6, "1e-400"); },
         [] { return std::string("\"Stages\": text \"1e-400\" is too small for single precision"); }, "e-324"},
        {"a unit's sheet, its pH",
         [this] {
             loadplant("refinery-plant", "refinery");
             openunit(7);
             return sheetok(phrow, "14.1");
         },
         [] { return std::string("unit 7: \"pH\" (pH), row 19: value 14.1 is not a pH from 0 to 14"); }, "14.1000004"},
        {"a unit's sheet, a length too small to hold",
         [this] {
             loadplant("refinery-plant", "refinery");
             openunit(7);
             return sheetok(lengthrow, "1e-400");
         },
         [] { return std::string("text \"1e-400\" is too small for single precision"); }, "e-324"},
        {"a type's defaults, named by the type",
         [this] {
             loadplant("refinery-plant", "refinery");
             headless.messages.answers = {platform::Answer::Ok};
             clickmenu("mnuunits", "cmdunitdef");
             picktype(25);
             return sheetok(phrow, "14.1");
         },
         [this] { return "the defaults of unit type " + typename_(25) + ": \"pH\" (pH), row 19: value 14.1 "; },
         "type 25"},
        {"the waste grid, a compound's row not a number", [this] { return benzenecell("12abc"); },
         [] { return std::string("waste 1: field benzene text \"12abc\" is not a number"); }, "conc("},
        {"the waste grid, a compound's row out of range", [this] { return benzenecell("2e6"); },
         [] { return std::string("waste 1: field benzene value 2e6 is above 1000000 ppm"); }, "conc("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = c.message();
        EXPECT_NE(message.find(c.says()), std::string::npos) << message;
        EXPECT_EQ(message.find(c.never), std::string::npos) << message;
    }
}

// Keys typed over the K the window shows are not kept: the box shows the K
// at the column temperature after each, and nothing is refused.
TEST_F(TypedQuotes, TheSteamStrippersKBoxKeepsItsKWhateverIsTyped) {
    loadplant("refinery-plant", "refinery");
    updated();
    openunit(6);
    const QPointer<QWidget> w = shown("frmStripper");
    ASSERT_TRUE(w);
    const std::string k = box(w, 13);
    ASSERT_FALSE(k.empty());
    for (const char* typed : {"7.5", "abc", "2.37.5"}) {
        SCOPED_TRACE(typed);
        type(w, 13, typed);
        EXPECT_EQ(box(w, 13), k);
        EXPECT_EQ(label(w, "refused"), "");
    }
    w->close();
    QApplication::processEvents();
}

} // namespace
} // namespace tarven::app
