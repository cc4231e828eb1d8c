// Every unit type's property sheet, opened as the user opens it (the unit's
// pop-up, "Edit Properties") at its default size: the help line of each row,
// focused in turn, stands whole above the OK row, inside the window, over no
// button, and no caption is cut. Before, a vent link's sheet printed the
// help of its design flow and the note under it below its OK row, where
// widening the window did not help.
#include "mainwindowfixture.h"
#include "support/captioncheck.h"

#include "sheet/hittest.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;

class SheetLayout : public EmptyProjectFixture {
protected:
    // What is wrong with the sheet `w` as it shows the help of each of its
    // rows in turn, each fault named with the row.
    std::vector<std::string> faults(unitinput::ui::FrmProperty* w) {
        std::vector<std::string> out;
        auto* help = control<QLabel>(w, "Label2", 1);
        auto* ok = control<QPushButton>(w, "Command1");
        const int rows = session->propdialog.sheetrows;
        for (int k = 1; k <= rows; ++k) {
            QLineEdit* row = propertyrow(w, k);
            if (!row || !row->isVisible()) continue;
            // The focus, as the window system gives it to the row (offscreen,
            // a window that is not the active one gets no focus event).
            row->setFocus();
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(row, &in);
            QApplication::processEvents();
            const std::string at = "row " + std::to_string(k) + ": ";
            if (!help->isVisible() || help->text().trimmed().isEmpty()) {
                out.push_back(at + "no help shown");
                continue;
            }
            if (help->heightForWidth(help->width()) > help->height())
                out.push_back(at + "help cut: needs " + std::to_string(help->heightForWidth(help->width())) + " px, has " +
                              std::to_string(help->height()) + ": " + help->text().toStdString());
            if (help->geometry().bottom() >= ok->geometry().top()) out.push_back(at + "help reaches the OK row");
            if (!w->rect().contains(help->geometry())) out.push_back(at + "help outside the window");
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->isVisible() && b->geometry().intersects(help->geometry()))
                    out.push_back(at + "help over " + b->objectName().toStdString());
            for (const std::string& cut : tarven::testing::cutcaptions(w)) out.push_back(at + cut);
        }
        return out;
    }
};

// Every type that the property sheet edits (the air strippers, the
// condenser and the steam stripper have windows of their own), unit 1 of
// the type on its defaults.
TEST_F(SheetLayout, EveryTypesSheetShowsEachRowsHelpWholeAboveItsButtons) {
    for (int type = 1; type <= 62; ++type) {
        if (type == 17 || type == 18 || type == 19 || type == 37 || type == 50) continue;
        SCOPED_TRACE("type " + std::to_string(type));
        place(1, type, 1000, 1000, 3000, 1000);
        unitinput::ui::FrmProperty* w = editproperties(1000, 1000);
        ASSERT_TRUE(w);
        EXPECT_EQ(faults(w), std::vector<std::string>{});
        if (type == 16) tarven::testing::grabWindow(w, "sheet-of-a-vent-link");
        QTest::mouseClick(control<QPushButton>(w, "Command2"), Qt::LeftButton);
        headless.messages.shown.clear();
    }
}

// The town plant's vent link from the covered primary clarifier to the odour
// control (unit 13): the help of its design flow tells what the flow does
// at the clarifier, and with a flow typed that carries nothing, a note more.
TEST_F(SheetLayout, ALinksDesignFlowHelpAndNoteStandWholeAboveOK) {
    loadset("town-plant", "town");
    const unitrec& link = session->project.units[13];
    ASSERT_EQ(link.type, 16);
    // The link's grab point, a quarter of the way along it.
    window->sheet().Label6Click(link.sheet - 1);
    click(0.75 * link.xstart + 0.25 * link.xend, 0.75 * link.ystart + 0.25 * link.yend - sheet::grabLift);
    auto* popup = window->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    ASSERT_TRUE(popup && popup->isVisible());
    ASSERT_EQ(session->window.selectedunit, 13);
    QTest::mouseClick(control<QPushButton>(popup, "Command2"), Qt::LeftButton);
    unitinput::ui::FrmProperty* w = window->propertyWindow();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(faults(w), std::vector<std::string>{});
    for (int k = 1; k <= session->propdialog.sheetrows; ++k) {
        QLineEdit* row = propertyrow(w, k);
        if (!row || !row->isVisible() || k == 1) continue;
        SCOPED_TRACE("row " + std::to_string(k));
        row->setFocus();
        row->selectAll();
        QTest::keyClicks(row, QStringLiteral("0.000001"));
        EXPECT_EQ(faults(w), std::vector<std::string>{});
    }
    tarven::testing::grabWindow(w, "sheet-of-the-town-vent-link");
}

} // namespace
} // namespace tarven::app
