// The help window of the desktop program as a user moves about in it:
// offscreen, through its buttons, on help pages the case writes.
#include "platform/qt/qtplatform.h"
#include "support/qtapp.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

namespace tarven::platform {
namespace {

class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        tarven::testing::testApplication();
        dir.folder("TARVEN.hlp.d");
        dir.write("TARVEN.hlp.d/index.html", "<h1>topics</h1><a href=\"541.html\">The drawing sheet</a>");
        dir.write("TARVEN.hlp.d/541.html", "<h1>The drawing sheet</h1>");
        dir.write("TARVEN.hlp.d/520.html", "<h1>Unit-type list</h1>");
    }
    QPushButton* button(const char* name) const { return viewer.window()->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QString page() const {
        return viewer.window()->findChild<QTextBrowser*>(QStringLiteral("HelpPage"))->source().fileName();
    }
    std::string helpfile() const { return dir.path() + "TARVEN.hlp"; }

    tarven::testing::TempDir dir;
    QtHelpViewer viewer;
};

TEST_F(HelpWindow, BackTopicsAndCloseMoveAboutThePages) {
    viewer.showTopic(helpfile(), 541);
    QWidget* w = viewer.window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(page(), QStringLiteral("541.html"));
    for (const char* name : {"Back", "Topics", "Close"}) {
        ASSERT_TRUE(button(name)) << name;
        EXPECT_TRUE(button(name)->isVisible()) << name;
        EXPECT_GE(button(name)->width(), button(name)->minimumSizeHint().width()) << name;
    }
    EXPECT_FALSE(button("Back")->isEnabled()) << "nothing was shown before";
    tarven::testing::grabWindow(w, "help-window");

    // Another topic, then back to the first.
    viewer.showTopic(helpfile(), 520);
    EXPECT_EQ(page(), QStringLiteral("520.html"));
    ASSERT_TRUE(button("Back")->isEnabled());
    QTest::mouseClick(button("Back"), Qt::LeftButton);
    EXPECT_EQ(page(), QStringLiteral("541.html"));

    // The contents of the help file the page belongs to, and back again.
    QTest::mouseClick(button("Topics"), Qt::LeftButton);
    EXPECT_EQ(page(), QStringLiteral("index.html"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Help topics"));
    QTest::mouseClick(button("Back"), Qt::LeftButton);
    EXPECT_EQ(page(), QStringLiteral("541.html"));

    QTest::mouseClick(button("Close"), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // The next request shows the same window again.
    viewer.showFinder(helpfile());
    EXPECT_EQ(viewer.window(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(page(), QStringLiteral("index.html"));
}

} // namespace
} // namespace tarven::platform
