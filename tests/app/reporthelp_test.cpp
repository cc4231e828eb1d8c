// The report window's Help button as a user presses it, offscreen, with the
// program's own help window: the page it opens is shipped, and the help
// window stands over the main window.
#include "mainwindowfixture.h"

#include "platform/qt/qtplatform.h"
#include "reports/summaries/ui/windowreporthost.h"
#include "support/storedsums.h"
#include "support/windowtest.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarven::app {
namespace {

class ReportHelp : public MainWindowFixture {
protected:
    ReportHelp() {
        session = std::make_unique<Session>(platform::Platform{headless.messages, headless.files, headless.events, viewer,
                                                               headless.random, headless.clock, headless.clipboard});
    }
    ~ReportHelp() override { delete viewer.window(); }

    platform::QtHelpViewer viewer;
    tarven::testing::StoredSums sums;
};

TEST_F(ReportHelp, TheReportWindowsHelpOpensItsPageOverTheMainWindow) {
    window->addReports(printer, &sums);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QMenu* view = window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuview"));
    ASSERT_TRUE(view);
    QAction* listing = view->findChild<QAction*>(QStringLiteral("cmdvents2"));
    ASSERT_TRUE(listing);
    listing->trigger();
    QWidget* report = window->reportHost()->reportwindow();
    ASSERT_TRUE(report);
    QPushButton* help = report->findChild<QPushButton*>(QStringLiteral("Command9"));
    ASSERT_TRUE(help);
    QTest::mouseClick(help, Qt::LeftButton);

    QWidget* shown = viewer.window();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    auto* page = shown->findChild<QTextBrowser*>(QStringLiteral("HelpPage"));
    ASSERT_TRUE(page);
    // The report window's own page, shipped in the data folder.
    EXPECT_EQ(page->source().fileName(), QStringLiteral("315.html"));
    const QString text = page->toPlainText();
    EXPECT_FALSE(text.contains(QStringLiteral("not available"))) << text.toStdString();
    for (const char* words : {"The report window", "Page DOWN", "Print sends", "File writes", "SS TSV writes"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(words))) << words;
    // The help topics list it.
    QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("Topics")), Qt::LeftButton);
    EXPECT_TRUE(page->toHtml().contains(QStringLiteral("315.html")));
    QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("Back")), Qt::LeftButton);

    // Over the main window, below its menu bar, not at the screen's corner.
    const QRect main = window->frameGeometry(), h = shown->frameGeometry();
    EXPECT_TRUE(main.contains(h.center())) << "help at " << h.x() << "," << h.y();
    EXPECT_GE(h.top(), window->menuBar()->mapToGlobal(QPoint(0, window->menuBar()->height())).y());
    EXPECT_TRUE(shown->screen()->availableGeometry().contains(h));

    // The screen as the user sees it: the main window, the report window
    // and the help window over them.
    if (const char* folder = std::getenv("TARVEN_GRAB_DIR")) {
        QPixmap screen(shown->screen()->geometry().size());
        screen.fill(Qt::darkGray);
        QPainter p(&screen);
        for (QWidget* w : {static_cast<QWidget*>(window.get()), report, shown})
            p.drawPixmap(w->geometry().topLeft(), w->grab());
        p.end();
        screen.save(QString::fromLocal8Bit(folder) + "/report-help-over-main.png");
    }
}

} // namespace
} // namespace tarven::app
