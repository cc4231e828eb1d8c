// The main window's ways into the compound editing window, the parameter
// database editor and the unit comment box.
#include "mainwindowfixture.h"
#include "support/windowtest.h"

#include "compoundtools/ui/compoundwindows.h"
#include "core/fixedrec.h"
#include "unitinput/ui/commentbox.h"
#include "unitinput/ui/frmdefau.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

namespace tarven::app {
namespace {

using tarven::testing::control;

class MainWindowTools : public MainWindowFixture {
protected:
    compoundtools::ui::CompoundWindows windows;
    // The compound windows go before the base fixture's teardown, while the session and main
    // window they were opened with still stand. A test that opened neither deletes a null pointer,
    // which does nothing.
    void TearDown() override {
        delete windows.edit.data();
        delete windows.tagform.data();
        MainWindowFixture::TearDown();
    }
};

TEST_F(MainWindowTools, RightButtonOnTheCompoundListOpensTheEditor) {
    window->openSubWindow = [this](SubWindow w) {
        return compoundtools::ui::opencompoundwindow(w, *session, windows, window.get());
    };
    Project& p = session->project;
    p.compounds[1].name = fixedText("benzene", 40);
    p.compounds[1].number = 4;
    p.compounds[2].name = fixedText("toluene", 40);
    p.compounds[2].number = 12;
    p.compounds[2].mw = 92.14f;
    session->mainview().list3().append(p.compounds[1].name);
    session->mainview().list3().append(p.compounds[2].name);
    // The list's rows count from 0 and the project's compounds from 1: row 1 is the second name
    // appended, toluene, so the editor must take slot 2.
    rightclickcompound(1);
    ASSERT_FALSE(windows.edit.isNull());
    EXPECT_EQ(control<QLineEdit>(windows.edit, "Text1")->text(), "toluene");
    EXPECT_EQ(session->calc.editslot, 2);
    EXPECT_EQ(control<QLineEdit>(windows.edit, "Text2")->text(), "92.14");
}

TEST_F(MainWindowTools, EditDefaultDataBaseIsNotModal) {
    QAction* item = nullptr;
    for (QAction* a : window->menuBar()->findChildren<QAction*>(QStringLiteral("cmdedit3"))) item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Edit default data base");
    // The trigger must return with the editor still open; a box run by exec() would hold the test
    // here until it was closed.
    item->trigger();
    ASSERT_NE(window->defaultEditor(), nullptr);
    EXPECT_TRUE(window->defaultEditor()->isVisible());
    EXPECT_FALSE(window->defaultEditor()->isModal());
    EXPECT_EQ(control<QLineEdit>(window->defaultEditor(), "Text1")->text(), "") << "no record until one is typed";
    // TearDown deletes only the compound windows, so this editor is deleted here.
    delete window->defaultEditor();
}

TEST_F(MainWindowTools, CommentBoxOpensAndClosesByDoubleClick) {
    Project& p = session->project;
    p.unitcount = 3;
    p.units[3].type = 3;
    session->window.selectedunit = 3;
    window->openComments();
    unitinput::ui::CommentBox* box = window->commentBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->toolTip(), "This is a comment about the selected unit.  double click to exit.");
    // The trailing blanks are there to be dropped: the stored comment is expected without them.
    box->setPlainText("sump near the gate   ");
    // The answers are taken in order, one for each double click: No leaves the box open, Yes
    // stores the text and closes it.
    headless.messages.answers = {platform::Answer::No, platform::Answer::Yes};
    QTest::mouseDClick(box->viewport(), Qt::LeftButton);
    EXPECT_TRUE(box->isVisible()) << "No keeps the box";
    QTest::mouseDClick(box->viewport(), Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());
    // Comments are kept by slot, not by unit number: unit 3 has the first comment, so it goes into
    // slot 1 and the unit's commentslot points to it.
    EXPECT_EQ(p.unitcomments[1], "sump near the gate");
    EXPECT_EQ(p.units[3].commentslot, 1);
}

} // namespace
} // namespace tarven::app
