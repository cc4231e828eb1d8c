// The exchange's menu items and wait window, driven as a user does:
// the File menu item starts the run, the wait window shows the text and
// the elapsed time, its Cancel button stops the script.
#include "exchange/ui/frmquorwait.h"

#include "../../session/sessionfixture.h"
#include "support/qtapp.h"
#include "support/windowtest.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace tarven::exchange::ui {
namespace {

class SewerMenus : public ::tarven::testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The run's turns go to Qt, as the program's event pump does.
        headless.events.hook = [] { QApplication::processEvents(); };
        addsewerexchangeactions(file, view, *s, [this] { ++shown; }, &parent);
    }
    QAction* action(QMenu& menu, const char* name) {
        for (QAction* a : menu.actions())
            if (a->objectName() == QLatin1String(name)) return a;
        ADD_FAILURE() << name << " not found";
        return nullptr;
    }
    // The application comes before the first widget.
    bool app_ = (::tarven::testing::testApplication(), true);
    QWidget parent;
    QMenu file, view;
    int shown = 0;
};

TEST_F(SewerMenus, MenuItemsCarryTheirCaptions) {
    EXPECT_EQ(action(file, "cmdquorvane")->text(), "Save as Quorvane input file");
    EXPECT_EQ(action(view, "cmdviewquor")->text(), "Quorvane output files");
}

TEST_F(SewerMenus, CancelInTheWaitWindowStopsTheRun) {
    // A one-unit network with a waste on each sheet, and a script that
    // would run long.
    Project& p = s->project;
    for (int n : {1, 2}) {
        unitrec& u = p.units[n];
        u.type = 1;
        u.waste = 1;
        u.sheet = static_cast<std::int16_t>(n);
        u.endunit = static_cast<std::int16_t>(n);
        u.startunit = static_cast<std::int16_t>(n);
    }
    p.unitcount = 2;
    d.write("work/isbl.fin", "");
    d.write("work/trnk.fin", "");
    s->databases.datafolder = d.folder("data");
    d.write("data/runquor.sh", "sleep 30\n");

    QString seen;
    bool hadcancel = false;
    bool captionfits = false;
    QTimer::singleShot(300, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* wait = qobject_cast<FrmQuorWait*>(w);
            if (!wait || !wait->isVisible()) continue;
            ::tarven::testing::grabWindow(wait, "frmquorwait");
            auto* label = ::tarven::testing::control<QLabel>(wait, "lblwait");
            seen = label->text();
            captionfits = QFontMetrics(label->font()).horizontalAdvance(seen) <= label->width();
            EXPECT_TRUE(wait->isModal());
            auto* cancel = ::tarven::testing::control<QPushButton>(wait, "cmdcancel");
            hadcancel = cancel != nullptr;
            if (cancel) QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    action(file, "cmdquorvane")->trigger();
    EXPECT_EQ(seen, "PLEASE WAIT FOR QUORVANE MODEL TO CALCULATE AND DISPLAY");
    EXPECT_TRUE(captionfits);
    EXPECT_TRUE(hadcancel);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_NE(headless.messages.shown[0].text.find("cancelled"), std::string::npos);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<FrmQuorWait*>(w)) {
            EXPECT_FALSE(w->isVisible());
        }
}

TEST_F(SewerMenus, OutputViewerShowsTheReport) {
    d.write("work/isbl.out", "inside\n");
    d.write("work/trnk.out", "outside\n");
    action(view, "cmdviewquor")->trigger();
    EXPECT_EQ(shown, 1);
    // No run recorded these files: a line says so before the sections.
    EXPECT_EQ(s->report.line(4), "  No record names the run that wrote the output files below.");
    EXPECT_EQ(s->report.line(10), "inside");
}

} // namespace
} // namespace tarven::exchange::ui
