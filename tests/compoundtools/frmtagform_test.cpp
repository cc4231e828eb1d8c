/*
 * Runs the compound selection form on small files in a temporary folder, with messages and help
 * requests recorded by a headless platform. The fixture writes the databases and the SMILES data
 * set, opens them in the session and lets the opening of the compound database fill the form. Two
 * paths cross on the form: a search through the compound records, restarted by a change in a
 * search box, and a separate walk through the SMILES data set, whose calculated code can be
 * dropped into the record shown. Results are read from labels, short list, session and file.
 */
#include "selectionfixture.h"

#include "properties/smilesfixture.h"

#include "compoundtools/ui/frmtagform.h"
#include "platform/headless.h"
#include "session/session.h"
#include "support/numberneighbours.h"
#include "support/qtapp.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include <fstream>
#include <iterator>
#include <memory>

namespace tarven::testing {
namespace {

using compoundtools::ui::FrmTagForm;

class TagForm : public ::testing::Test {
protected:
    // The order matters: the application must exist before a widget, the files before they are
    // opened, and the form before opencompounddb fills it. EXPECT is used because the fatal ASSERT
    // macros do not compile in a constructor.
    TagForm() {
        testApplication();
        const std::string f = folder.folder();
        writeDatabase(f + "master.ch7", kFixtureRecords, fixtureRecords());
        writeDatabase(f + "masterLKS.ch7", kFixtureRecords);
        writeTextFile(f + "cmpref.cwp", fixedText("reference 1", 40));
        session.databases.datafolder = f;
        session.databases.smilespath = f + kSmilesDataSetName;
        // The navigator tests rely on the order of the three entries: benzene first, toluene in
        // the middle, methanol last. The CAS numbers are padded to six digits before the first
        // dash, whereas the form's boxes take them unpadded.
        writeSmilesDataSet(session.databases.smilespath, {{"000071-43-2", "benzene", "c1ccccc1"},
                                                          {"000108-88-3", "toluene", "Cc1ccccc1"},
                                                          {"000067-56-1", "methanol", "CO"}});
        std::string why;
        EXPECT_TRUE(session.databases.smiles.open(session.databases.smilespath, why)) << why;
        smilesFragments(session.databases);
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
    // Rows count from 0 and records from 1, so row 4 is record 5. The callers show the form first,
    // so that the list is laid out when the rectangle is taken.
    void clickEntry(int row) {
        QListWidget* list = child<QListWidget>("List1");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    void press(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    QString box(const char* name) { return child<QLineEdit>(name)->text(); }
    std::string masterBytes() {
        std::ifstream in(folder.file("master.ch7"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void rightClick(QWidget* w) {
        QWidget* target = w;
        if (auto* list = qobject_cast<QListWidget*>(w)) target = list->viewport();
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &e);
    }
    long lastHelpContext() const { return headless.help.requests.empty() ? -1 : headless.help.requests.back().context; }

    // Members are destroyed in reverse order of declaration: the form goes before the session it
    // uses, the session before the platform it was built on, and the folder last, after the files
    // opened in it.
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
    // A change of the text resets the record shown to 0 and restarts the search; "lu" is then
    // found inside "Toluene".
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
    // The number in Text6 is the index into fragdata, so the name is put at index 9; the 6 in
    // Text5 is the count. The search for six ACH has to stop at benzene.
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

// The number boxes of a search are read whole when "next" is pressed, as
// typed key by key: a text that is no one number (once "1.5abc" searched
// within 1.5 and the boxes' own "numb." as 0) or one single precision holds
// as 0 is refused naming the box, and no record is shown.
TEST_F(TagForm, SearchNumbersAreReadWholeNamingTheBox) {
    form->show();
    // The box is emptied with the Delete key and filled key by key, so the form sees the same
    // changes as from a user. An empty text types nothing and leaves the box empty, which the
    // tolerance check below uses.
    auto retype = [&](const char* name, const std::string& text) {
        QLineEdit* b = child<QLineEdit>(name);
        b->setFocus();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, QString::fromStdString(text));
    };
    struct Case {
        const char* box;
        const char* caption;
        std::string typed;
    };
    std::vector<Case> cases = {{"Text3", "+/-", "abc"}, {"Text3", "+/-", "1.5abc"}, {"Text2", "molec. weight", "92 g"},
                               {"Text5", "numb.", "numb."}, {"Text6", "frag.", "9x"}};
    for (const std::string& t : nonumbertexts) cases.push_back({"Text3", "+/-", t});
    for (const auto& t : toosmalltexts) cases.push_back({"Text3", "+/-", t.text});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        // The std::string makes this a comparison of the text and not of two addresses. The pair
        // of boxes is first filled with good numbers, so the one refused is the box under test;
        // typing in them also sets the search mode.
        const bool fragment = c.box == std::string("Text5") || c.box == std::string("Text6");
        if (fragment) {
            retype("Text5", "6");
            retype("Text6", "9");
        } else {
            retype("Text2", "92");
            retype("Text3", "1.5");
        }
        retype(c.box, c.typed);
        headless.messages.shown.clear();
        press("Command1");
        // Texts starting with "1e-" are numbers, but ones that single precision turns into 0, so
        // they get the other reason.
        const std::string why = c.typed.starts_with("1e-") ? toosmallwhy : "is not a number";
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text, "\"" + std::string(c.caption) + "\": text \"" + c.typed + "\" " +
                                                       why + "; nothing was searched.");
        EXPECT_EQ(text("Label4"), "Start new search");
    }
    // Taken as typed: 92 +/- 1.5 finds toluene; an empty tolerance is 0.
    for (const auto& [tolerance, found] : {std::pair{"1.5", "Toluene"}, std::pair{"", "Start new search"}}) {
        // With 1.5 the range is 90.5 to 93.5 and takes in toluene at about 92.14; with 0 the
        // weight would have to be 92 itself, and the search ends without a record.
        retype("Text2", "92");
        retype("Text3", tolerance);
        headless.messages.shown.clear();
        press("Command1");
        EXPECT_TRUE(headless.messages.shown.empty());
        EXPECT_EQ(text("Label4"), found) << tolerance;
    }
    // The group's name follows only a whole number: "9x" names group 0.
    session.databases.unifac.fragdata[9].gnam = fixedText("ACH", 12);
    retype("Text5", "6");
    retype("Text6", "9x");
    EXPECT_EQ(text("Label10").toStdString(), "6 : " + fixedText(session.databases.unifac.fragdata[0].gnam, 12));
}

TEST_F(TagForm, CasLabelClickSearchesByCas) {
    form->selection().showit(4);
    form->show();
    clickEntry(3);
    EXPECT_EQ(text("Label8"), "CAS: 10028-15-6");
    // The click copies the number without its "CAS: " prefix into Text4, and that change of the
    // box sets the mode and restarts the search, so the record shown is gone.
    QTest::mouseClick(child<QLabel>("Label8"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("Text4")->text(), "10028-15-6");
    EXPECT_EQ(text("Label7"), "by CAS");
    EXPECT_EQ(text("Label4"), "Start new search");
}

TEST_F(TagForm, ProjectScanFillsTheSearchTextUpperCased) {
    // The first entry has trailing blanks: Label11 shows them, while the search text is trimmed
    // and upper-cased. The search that follows still finds "Toluene", so case does not count.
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
    // The first press moves on to water and the second finds no further entry. The position stays
    // at 2, so one step back gives toluene again.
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
                 {"Label20", 306},  {"Command4", 305}, {"Label4", 305}, {"List1", 544},
                 {"Command15", 306}, {"Command18", 306}, {"Command23", 306}, {"Label17", 306}};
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

TEST_F(TagForm, SmilesPanelShowsTheDataSetAndItsNavigator) {
    EXPECT_EQ(text("Label17"), "c1ccccc1");
    EXPECT_EQ(text("Label18"), "benzene");
    EXPECT_EQ(text("Label19"), "000071-43-2");
    EXPECT_EQ(child<QLabel>("Data1Caption")->text(), "SMILES data set");
    EXPECT_EQ(child<QPushButton>("Command23")->text(), "Drop in selected");
    EXPECT_EQ(child<QPushButton>("Command20(0)")->text(), ">");
    QTest::mouseClick(child<QToolButton>("Data1Last"), Qt::LeftButton);
    EXPECT_EQ(text("Label18"), "methanol");
    QTest::mouseClick(child<QToolButton>("Data1Previous"), Qt::LeftButton);
    EXPECT_EQ(text("Label18"), "toluene");
    QTest::mouseClick(child<QLabel>("Label17"), Qt::LeftButton);
    EXPECT_EQ(box("Text7"), "Cc1ccccc1");
    // Back to benzene first, so that the exact search has to move to reach toluene.
    QTest::mouseClick(child<QToolButton>("Data1First"), Qt::LeftButton);
    press("Command19"); // the structure box's string, exactly
    EXPECT_EQ(text("Label18"), "toluene");
    child<QLineEdit>("Text7")->setText("C");
    press("Command20(0)");
    EXPECT_EQ(text("Label18"), "methanol");
    press("Command20(1)");
    EXPECT_EQ(text("Label18"), "toluene");
    child<QLineEdit>("Text1")->setText("ANOL");
    press("Command16");
    EXPECT_EQ(text("Label18"), "methanol");
    press("Command16");
    EXPECT_EQ(text("Label17"), "name lookup failed");
    EXPECT_EQ(text("Label18"), "End of data set");
}

TEST_F(TagForm, CalculateThenDropIntoTheRecordShown) {
    form->show();
    // The unpadded number finds the entry 000108-88-3, and the double click below brings it back
    // into the box without the zeros.
    child<QLineEdit>("Text4")->setText("108-88-3");
    press("Command15");
    EXPECT_EQ(text("Label18"), "toluene");
    QTest::mouseDClick(child<QLabel>("Label19"), Qt::LeftButton);
    EXPECT_EQ(box("Text4"), "108-88-3");
    press("Command18");
    // The nine characters stand for the nine of "Cc1ccccc1": each atom letter has become "x" and
    // each ring digit "^".
    EXPECT_EQ(box("Text7"), "xx^xxxxx^");
    EXPECT_EQ(text("Label20"), "1 CH3         \n6 ACH         \n");
    EXPECT_EQ(trimright(session.clipcompound.name), "toluene");
    // This reads as 2 slots: 1 of "1" (49 - 48 = group 1) and 6 of ":" (58 - 48 = group 10), as
    // Label20 lists them.
    EXPECT_EQ(session.smilescode.substr(0, 5), "2116:");

    // No record shown: refused, nothing written.
    const std::string before = masterBytes();
    EXPECT_EQ(text("Label3"), "0");
    press("Command23");
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(masterBytes(), before);

    clickEntry(1); // Toluene, record 2
    EXPECT_EQ(text("Label3"), "2");
    // The answer is queued before the press, because the question is asked and answered within it.
    // The count of 2 below is the earlier refusal and this question.
    headless.messages.answers = {platform::Answer::Yes};
    press("Command23");
    ASSERT_EQ(headless.messages.shown.size(), 2u);
    EXPECT_EQ(session.databases.compounds.master(2).code1, "2116:000000000");
}

TEST_F(TagForm, AutoFragLooksTheRecordShownUp) {
    form->show();
    clickEntry(0); // Benzene, CAS 71-43-2
    press("Command21");
    EXPECT_EQ(text("Label18"), "benzene");
    EXPECT_EQ(box("Text4"), "71-43-2"); // a change of the CAS box: a new search
    EXPECT_EQ(text("Label7"), "by CAS");
    EXPECT_EQ(text("Label3"), "0");
    EXPECT_EQ(text("Label20"), "6 ACH         \n");

    // Row 0 is still selected although no record is shown, so this click takes the selection off.
    clickEntry(0); // deselects
    clickEntry(2); // Water: not in the data set
    // A failed lookup must leave the last good result alone: the code and clipcompound are still
    // those of benzene.
    const std::string kept = session.smilescode;
    press("Command21");
    EXPECT_EQ(text("Label18"), "CAS lookup failed");
    EXPECT_EQ(session.smilescode, kept);
    EXPECT_EQ(trimright(session.clipcompound.name), "benzene");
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
    // This window is separate from the fixture's form, so the unique_ptr does not free it.
    delete shown;
}

} // namespace
} // namespace tarven::testing
