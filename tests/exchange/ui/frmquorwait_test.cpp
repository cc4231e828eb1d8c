// The exchange's menu items and wait window, driven as a user does:
// the File menu item starts the run, the wait window shows the text and
// the elapsed time, its Cancel button stops the script.
#include "exchange/ui/frmquorwait.h"

#include "../../session/sessionfixture.h"
#include "../sewerfixture.h"
#include "platform/qt/qtplatform.h"
#include "support/captioncheck.h"
#include "support/qtapp.h"
#include "support/windowtest.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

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


// The exchange's messages in the program's own message box, as a user sees
// it: the refusal of a sewer with a pressure conduit, and TRNK's stop on a
// pipe too small. Each shows whole: no line cut, and the box on the screen.
class SewerMessages : public ::tarven::testing::SessionTest {};

TEST_F(SewerMessages, TheExchangesMessagesAreWholeInTheirWindow) {
    ::tarven::testing::testApplication();
    struct Case {
        const char* what;
        int type;        // unit 12's
        float flow;      // the waste's, L/s
        const char* says;
    };
    const Case cases[] = {
        {"force main", 14, 10, "TRNK takes gravity pipes only"},
        {"pipe too small", 5, 5000, "Diameter too small for prescribed flowrate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget parent;
        // The program's own message boxes.
        platform::QtMessageBoxes boxes(&parent);
        s = std::make_unique<Session>(headless.platform(boxes));
        SessionTest::SetUp();
        Session& session = *s;
        session.databases.appfolder = TARVEN_TRNK_DIR;
        for (const char* n : {"isbl.fin", "trnk.fin"})
            std::filesystem::copy_file(std::string(TARVEN_BUILD_DATA_DIR) + "../work/" + n, work(n),
                                       std::filesystem::copy_options::overwrite_existing);
        Project& p = session.project;
        p.compounds[1] = sewerfixture::testcompound();
        p.wastes[1].flow = c.flow;
        p.wastes[1].temp = 25;
        p.wastecount = 1;
        const auto place = [&p](int n, int type, int end, const char* name) {
            sewerfixture::place(p, n, type, 2, end, 0).name = name;
        };
        place(11, 5, 12, "kill floor manhole");
        p.units[11].waste = 1;
        place(12, c.type, 13, "force main to the plant's equalization tank");
        place(13, 1, 13, "outfall sewer");
        session.calc.compoundindex = 1;

        QMenu file, view;
        addsewerexchangeactions(file, view, session, {}, &parent);
        QString text;
        std::vector<std::string> cut;
        bool onscreen = false;
        const std::function<void()> look = [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                text = box->text();
                ::tarven::testing::grabWindow(box, c.type == 14 ? "sewermessage-forcemain" : "sewermessage-trnkstop");
                cut = ::tarven::testing::cutcaptions(box);
                const QRect screen = box->screen()->availableGeometry();
                onscreen = box->frameGeometry().width() <= screen.width() &&
                           box->frameGeometry().height() <= screen.height();
                box->accept();
                return;
            }
            QTimer::singleShot(100, look);
        };
        QTimer::singleShot(100, look);
        for (QAction* a : file.actions())
            if (a->objectName() == QLatin1String("cmdquorvane")) a->trigger();
        EXPECT_NE(text.toStdString().find(c.says), std::string::npos) << text.toStdString();
        EXPECT_TRUE(cut.empty()) << cut.front();
        EXPECT_TRUE(onscreen);
    }
}

} // namespace
} // namespace tarven::exchange::ui
