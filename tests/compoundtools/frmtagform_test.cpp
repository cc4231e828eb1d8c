#include "selectionfixture.h"

#include "compoundtools/ui/frmtagform.h"
#include "platform/headless.h"
#include "session/session.h"
#include "support/qtapp.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace tarven::testing {
namespace {

using compoundtools::ui::FrmTagForm;

class TagForm : public ::testing::Test {
protected:
    TagForm() {
        testApplication();
        const std::string f = folder.folder();
        writeDatabase(f + "master.ch7", kFixtureRecords, fixtureRecords());
        writeDatabase(f + "masterLKS.ch7", kFixtureRecords);
        writeTextFile(f + "cmpref.cwp", fixedText("reference 1", 40));
        session.databases.datafolder = f;
        session.databases.smilespath = f + kSmilesDataSetName;
        EXPECT_TRUE(session.databases.henryrefs.open(f + "cmpref.cwp", 40));
        form = std::make_unique<FrmTagForm>(session);
        // Filled without being shown, as opencompounddb fills it.
        compoundrec buffer;
        EXPECT_TRUE(session.databases.compounds.opencompounddb(f, *form, buffer, headless.messages));
    }

    template <class W>
    W* child(const char* name) {
        W* w = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* label) { return child<QLabel>(label)->text(); }
    void clickEntry(int row) {
        QListWidget* list = child<QListWidget>("List1");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    void press(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    void rightClick(QWidget* w) {
        QWidget* target = w;
        if (auto* list = qobject_cast<QListWidget*>(w)) target = list->viewport();
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &e);
    }
    long lastHelpContext() const { return headless.help.requests.empty() ? -1 : headless.help.requests.back().context; }

    TempFolder folder;
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
    std::unique_ptr<FrmTagForm> form;
};

TEST_F(TagForm, FilledByTheDatabaseOpening) {
    EXPECT_EQ(form->windowTitle(), "Multiple Compound Selection Form");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(child<QListWidget>("List1")->count(), kFixtureRecords);
    EXPECT_EQ(text("Label2").toStdString(), "Extended Data Base " + folder.folder() + "master.ch7");
    EXPECT_EQ(text("Label7"), "by text");
    EXPECT_EQ(text("Label21").toStdString(), session.databases.smilespath);
}

TEST_F(TagForm, ClicksToggleAndTheShortListFollowsInDatabaseOrder) {
    form->show();
    clickEntry(4);
    EXPECT_EQ(text("Label3"), "5");
    EXPECT_EQ(text("Label4"), "Acetic acid");
    EXPECT_EQ(text("Label22"), "acid pka: 4.7447");
    clickEntry(1);
    QListWidget* list2 = child<QListWidget>("List2");
    ASSERT_EQ(list2->count(), 2);
    EXPECT_EQ(list2->item(0)->text(), "Toluene");
    EXPECT_EQ(list2->item(1)->text(), "Acetic acid");
    EXPECT_EQ(form->selection().shortlistrecs(), (std::vector<long>{2, 5}));
    clickEntry(1); // a second click deselects
    ASSERT_EQ(list2->count(), 1);
    EXPECT_EQ(list2->item(0)->text(), "Acetic acid");
    form->deselectAll();
    EXPECT_EQ(list2->count(), 0);
    EXPECT_TRUE(child<QListWidget>("List1")->selectedItems().isEmpty());
}

TEST_F(TagForm, SearchAndTag) {
    form->show();
    child<QLineEdit>("Text1")->setText("lu");
    EXPECT_EQ(text("Label3"), "0");
    EXPECT_EQ(text("Label4"), "Start new search");
    press("Command1");
    EXPECT_EQ(text("Label4"), "Toluene");
    press("Command3");
    EXPECT_EQ(form->selection().shortlistrecs(), (std::vector<long>{2}));
    EXPECT_TRUE(child<QListWidget>("List1")->item(1)->isSelected());
    // Enter in Text4 is "next"; the mode follows the box changed.
    QLineEdit* text4 = child<QLineEdit>("Text4");
    text4->setText("15-6");
    EXPECT_EQ(text("Label7"), "by CAS");
    QTest::keyClick(text4, Qt::Key_Return);
    EXPECT_EQ(text("Label4"), "Ozone");
    press("Command11");
    EXPECT_EQ(text("Label7"), "by K100");
    child<QLineEdit>("Text3")->setText("5"); // the tolerance does not restart
    EXPECT_EQ(text("Label7"), "by K100");
}

TEST_F(TagForm, FragmentBoxesNameTheGroupAndSearch) {
    session.databases.unifac.fragdata[9].gnam = fixedText("ACH", 12);
    child<QLineEdit>("Text5")->setText("6");
    child<QLineEdit>("Text6")->setText("9");
    EXPECT_EQ(text("Label7"), "by fragment");
    EXPECT_EQ(text("Label10").toStdString(), "6 : " + fixedText("ACH", 12));
    press("Command1");
    EXPECT_EQ(text("Label4"), "Benzene");
    child<QLineEdit>("Text6")->setText("99"); // past 98: group 0
    EXPECT_EQ(text("Label10").toStdString(), "6 : " + fixedText(session.databases.unifac.fragdata[0].gnam, 12));
}

TEST_F(TagForm, CasLabelClickSearchesByCas) {
    form->selection().showit(4);
    form->show();
    clickEntry(3);
    EXPECT_EQ(text("Label8"), "CAS: 10028-15-6");
    QTest::mouseClick(child<QLabel>("Label8"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("Text4")->text(), "10028-15-6");
    EXPECT_EQ(text("Label7"), "by CAS");
    EXPECT_EQ(text("Label4"), "Start new search");
}

TEST_F(TagForm, ProjectScanFillsTheSearchTextUpperCased) {
    session.headlessview.compoundlist.entries = {"toluene   ", "water"};
    press("Command8"); // nothing before the first
    EXPECT_EQ(text("Label12"), "0");
    press("Command7");
    EXPECT_EQ(text("Label12"), " 1");
    EXPECT_EQ(text("Label11"), "toluene   ");
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), "TOLUENE");
    EXPECT_EQ(text("Label7"), "by text");
    press("Command1");
    EXPECT_EQ(text("Label4"), "Toluene");
    press("Command7");
    press("Command7"); // past the last: nothing changes
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), "WATER");
    press("Command8");
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), "TOLUENE");
}

TEST_F(TagForm, HelpRequestsCarryTheirContexts) {
    const struct {
        const char* control;
        long context;
    } cases[] = {{"cmdClose", 308}, {"Command1", 307}, {"Text3", 307}, {"Text6", 307}, {"Command11", 307},
                 {"Label20", 306},  {"Command4", 305}, {"Label4", 305}, {"List1", 544}};
    for (const auto& c : cases) {
        rightClick(child<QWidget>(c.control));
        EXPECT_EQ(lastHelpContext(), c.context) << c.control;
        EXPECT_EQ(session.helpcontext, c.context) << c.control;
    }
    child<QAction>("cmdff")->trigger();
    EXPECT_EQ(lastHelpContext(), 427);

    press("Command10"); // the help note, not available in this stand-in
    EXPECT_EQ(headless.messages.shown.size(), 1u);
    session.headlessview.notesavailable = true;
    press("Command10");
    EXPECT_EQ(session.headlessview.notes, (std::vector<std::string>{"tagg"}));
}

TEST_F(TagForm, OpenRefillsFromTheDatabasesList) {
    compoundrec buffer;
    ASSERT_TRUE(session.databases.compounds.opencompounddb(folder.folder(), session.databases.databaselist, buffer,
                                                           headless.messages));
    QPointer<FrmTagForm> window;
    FrmTagForm* shown = FrmTagForm::open(window, session);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->findChild<QListWidget*>("List1")->count(), kFixtureRecords);
    EXPECT_EQ(FrmTagForm::open(window, session), shown); // one window
    delete shown;
}

} // namespace
} // namespace tarven::testing
