// Vent design mode 2 in the maintenance build's main window: the mode gives
// the air-flow network's free node to unit 1, and the user is told so where
// that decides the outcome: the message of a network that does not balance
// (which names the units where its residual sits), the confirmation of a
// renumbering that moves unit 1, and the import of a predecessor project,
// which lays its sewer out for that mode. Every step is taken through the
// menus, dialogs and buttons a user takes.
#include "mainwindowfixture.h"

#include "support/tempdir.h"
#include "support/windowtest.h"
#include "unitinput/ui/frmproperty.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

constexpr const char* freeNodeRule =
    " as the free node of the air-flow network and imposes every other unit's vent flow from its design velocity";
// What the message of a network without a free node tells the user to do.
constexpr const char* numberone =
    " a collection unit closed to the air, not a lift station, with an opening whose flow no waste inflow sets (Units "
    "> \"Renumber a line\") or choose another vent design mode (File > \"specify convergence parameters\").";

class DesignModeWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        // The maintenance build of the README: maintenance in edition 1.
        session->build = BuildConstants{1, 1};
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        session->databases.workfolder = work.path();
        window->show();
    }

    // File > "Process MOSKET file to tab text" of the shipped predecessor
    // example; `answers` for the boxes after the opening note.
    void importpredecessor(std::vector<platform::Answer> answers = {}) {
        headless.files.answers = {example()};
        answers.insert(answers.begin(), platform::Answer::Ok);
        headless.messages.answers.assign(answers.begin(), answers.end());
        headless.messages.shown.clear();
        clickmenu("mnufile", "cmdprocessmoskettab");
    }
    static std::string example() { return std::string(TARVEN_EXAMPLES_DIR) + "mosket/municipal.cwd"; }

    // Units > "Renumber a line": units a and b, "renumber" pressed, the
    // confirmation (if one is asked) answered with `answer`.
    void renumber(int a, int b, platform::Answer answer = platform::Answer::Ok) {
        clickmenu("mnuunits", "cmdrenumber", 0);
        type(control<QLineEdit>(window.get(), "Text4"), std::to_string(a));
        type(control<QLineEdit>(window.get(), "Text5"), std::to_string(b));
        headless.messages.answers = {answer};
        headless.messages.shown.clear();
        QTest::mouseClick(control<QPushButton>(window.get(), "Command21"), Qt::LeftButton);
    }
    static void type(QLineEdit* box, const std::string& text) {
        ASSERT_TRUE(box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromStdString(text));
    }

    // "Update" pressed; the text of the box that says the air flows did not
    // converge ("" when none is shown).
    std::string updatebox() {
        headless.messages.shown.clear();
        update();
        for (const platform::MessageRequest& m : headless.messages.shown)
            if (m.text.find("did not converge") != std::string::npos) return m.text;
        return {};
    }
    std::string lastbox() const {
        return headless.messages.shown.empty() ? std::string() : headless.messages.shown.back().text;
    }
    std::string name(int unit) const { return std::string(session->project.units[unit].name.trimmed()); }

    tarven::testing::TempDir work;
};

// The predecessor example imported into a new project calculates. With
// units 1 and 6 exchanged the upstream opening is unit 6 and the primary
// clarifier, which no air of the sewer reaches, unit 1: the renumbering's
// confirmation says so, and the message of the network that then does not
// balance names manhole 1, unit 2, where its residual sits, with the cause
// (its line carries only its design flow, 0), and what mode 2 makes of the
// numbering. (The message ended "most of it at."; then it placed the
// residual at unit 1, the clarifier it also called no node of the network.)
TEST_F(DesignModeWindow, ARenumberingThatMovesUnitOneSaysWhichUnitBecomesTheFreeNode) {
    headless.messages.answers = {platform::Answer::No};
    clickmenu("mnufile", "cmdnew");
    importpredecessor();
    ASSERT_EQ(session->project.unitcount, 8);
    EXPECT_EQ(session->project.generalSettings().venttargetmode(), 2);
    EXPECT_EQ(updatebox(), "");

    // Cancel leaves the numbers as they are.
    renumber(1, 6, platform::Answer::Cancel);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].title, "Renumber a unit set");
    EXPECT_EQ(name(1), "upstream opening.");
    renumber(6, 1);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(lastbox(), std::string("Units 1 and 6 exchange their numbers. Vent design mode 2 takes unit 1") +
                             freeNodeRule +
                             ": unit 6 (primary clarifier) becomes unit 1 but cannot be the free node: it is no "
                             "collection unit and so no node of the network, so the network will have no free node, "
                             "and unit 1 (upstream opening.) becomes unit 6, its vent flow imposed.");
    EXPECT_EQ(name(1), "primary clarifier");
    EXPECT_EQ(name(6), "upstream opening.");
    grabWindow(window.get(), "design-mode-renumbered");

    // Manhole 1 (unit 2) takes in the 40 L/s of air its water displaces;
    // unit 1, a treatment unit, has no line of the network to take it up,
    // and mode 2 gives manhole 1's own line only its design flow: the
    // 4E4 cm3/s stay at unit 2. The velocity that would carry them on
    // brings them to manhole 2, whose opening takes in the design flow its
    // line carries on, so none balances the network. (The message advised
    // that velocity, with which every compound calculated while manhole 2
    // held the 40 L/s.)
    const std::string box = updatebox();
    EXPECT_NE(box.find("the residual is 4.e+04 cm3/s after 101 calls, most of it at unit 2 (4.e+04 cm3/s). The air "
                       "at unit 2 (manhole 1) has no way out: in vent design mode 2 its line carries only its design "
                       "flow (its design ventilation velocity times its opening), 0 cm3/s here, and the flow at its "
                       "opening is set. No compound is calculated on them; no design ventilation velocity of unit "
                       "2 (manhole 1) balances the network: at 1726.758 ft/min (877.193 cm/s: a design flow of 40000 "
                       "cm3/s over its opening of 45.6 cm2), the velocity that balances it, its line brings 4e+04 "
                       "cm3/s to unit 4 (manhole 2), where no design ventilation velocity of that unit lets them "
                       "out; choose another vent design mode."),
              std::string::npos)
        << box;
    EXPECT_EQ(box.find("at unit 1"), std::string::npos) << box;
    EXPECT_NE(box.find(std::string(" Vent design mode 2 takes unit 1 (primary clarifier)") + freeNodeRule +
                       ", but unit 1 (primary clarifier) cannot be the free node: it is no collection unit and so no "
                       "node of the network, so the network has no free node; number 1" +
                       numberone),
              std::string::npos)
        << box;

    // Numbered back, the sewer balances again, and a renumbering that
    // leaves unit 1 where it is asks nothing.
    renumber(1, 6);
    EXPECT_EQ(updatebox(), "");
    renumber(2, 4);
    EXPECT_TRUE(headless.messages.shown.empty()) << lastbox();
    EXPECT_EQ(name(2), "manhole 2");
}

// The predecessor example imported, units 1 and 2 exchanged: manhole 1,
// now unit 1, takes the 40 L/s of the sewer's waste through its opening, so
// the waste-inflow rule sets the flow there before the free-node rule is
// reached, and the network has no free node. The renumbering's question and
// the message of the network that then does not balance say so and why,
// and tell the user to number 1 a unit that can be the free node. (The
// question said manhole 1 "becomes unit 1 and so the free node", and the
// message told the user to number 1 the unit at which the air should
// balance, which the renumbering had just done.)
TEST_F(DesignModeWindow, AUnitNumberedOneWhoseOpeningsFlowIsSetIsNoFreeNodeAndTheUserIsToldWhy) {
    headless.messages.answers = {platform::Answer::No};
    clickmenu("mnufile", "cmdnew");
    importpredecessor();
    ASSERT_EQ(session->project.unitcount, 8);
    ASSERT_EQ(name(2), "manhole 1");
    const std::string why = "the 40 L/s of waste it takes in set the flow at its opening to the 40000 cm3/s of air "
                            "they displace";
    renumber(1, 2);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(lastbox(), std::string("Units 1 and 2 exchange their numbers. Vent design mode 2 takes unit 1") +
                             freeNodeRule + ": unit 2 (manhole 1) becomes unit 1 but cannot be the free node: " + why +
                             ", so the network will have no free node, and unit 1 (upstream opening.) becomes unit "
                             "2, its vent flow imposed.");
    EXPECT_EQ(name(1), "manhole 1");

    const std::string box = updatebox();
    EXPECT_NE(box.find(std::string("Vent design mode 2 takes unit 1 (manhole 1)") + freeNodeRule +
                       ", but unit 1 (manhole 1) cannot be the free node: " + why +
                       ", so the network has no free node; number 1" + numberone),
              std::string::npos)
        << box;
    EXPECT_EQ(box.find("should balance"), std::string::npos) << box;
    EXPECT_EQ(box.find("give that unit an opening"), std::string::npos) << box;
    grabWindow(window.get(), "design-mode-no-free-node");
}

// The refinery plant set to vent design mode 2 by hand: its drain hubs,
// open to the air, hold the residual (the 8 and 4 L/s their wastes bring
// go along their lines, which mode 2 counts against the balance of a unit
// open to the air), under any numbering; the message names them and that
// cause alone: no free node takes up air counted along an open unit's line,
// so the free node is not what stopped it. Its lift station, open to the
// air too, is no node: renumbered 1, the question says it cannot be the
// free node. (The question said it became the free node, and Update then
// told the user to number the unit where the air should balance 1 again;
// then Update's message added that the network had no free node, which did
// not stop it.)
TEST_F(DesignModeWindow, TheRefinerySetToModeTwoByHandNamesTheUnitsAndOnlyTheCauseThatStoppedIt) {
    headless.messages.answers = {platform::Answer::Ok};
    loadset("refinery-plant", "refinery");
    ASSERT_EQ(session->project.unitcount, 13);
    EXPECT_EQ(updatebox(), "");
    setdesignmode("2");
    ASSERT_EQ(session->project.generalSettings().venttargetmode(), 2);
    std::string box = updatebox();
    EXPECT_NE(box.find("most of it at unit 1 (8000. cm3/s), unit 2 (4000. cm3/s). The 8000 cm3/s of air along the "
                       "line of unit 1 (drain hub A) count against the balance in vent design mode 2, since that unit "
                       "is open to the air and so no node of the network. No compound is calculated on them; close "
                       "that unit to the air (\"open to the air\" 0) or choose another vent design mode."),
              std::string::npos)
        << box;
    EXPECT_EQ(box.find("free node"), std::string::npos) << box;

    const std::string open = "it is open to the air and so no node of the network";
    renumber(1, 3);
    EXPECT_EQ(lastbox(), std::string("Units 1 and 3 exchange their numbers. Vent design mode 2 takes unit 1") +
                             freeNodeRule + ": unit 3 (lift station) becomes unit 1 but cannot be the free node: " +
                             open + ", so the network will have no free node, and unit 1 (drain hub A) becomes unit "
                             "3, its vent flow imposed.");
    box = updatebox();
    EXPECT_NE(box.find("most of it at unit 3 (8000. cm3/s), unit 2 (4000. cm3/s). The 8000 cm3/s of air along the "
                       "line of unit 3 (drain hub A) count against"),
              std::string::npos)
        << box;
    EXPECT_EQ(box.find("free node"), std::string::npos) << box;
    EXPECT_EQ(box.find("should balance"), std::string::npos) << box;
    renumber(1, 3);

    renumber(1, 5);
    EXPECT_NE(lastbox().find("unit 5 (API separator) becomes unit 1 but cannot be the free node: it is no collection "
                             "unit and so no node of the network, so the network will have no free node, and unit 1 "
                             "(drain hub A) becomes unit 5, its vent flow imposed."),
              std::string::npos)
        << lastbox();
    box = updatebox();
    EXPECT_NE(box.find("most of it at unit 5 (8000. cm3/s), unit 2 (4000. cm3/s)."), std::string::npos) << box;
    EXPECT_EQ(box.find("free node"), std::string::npos) << box;
}

// The predecessor example imported into the refinery plant: the user is
// asked before the project's vent design mode becomes 2, and the closing
// message and the conversion log say what the import did to it, and that
// unit 1, drain hub A, open to the air, cannot be the free node, as Update
// then says too. (The import named drain hub A the free node.) Kept at 0,
// every compound of the project calculates. (The mode became 2 without a
// word, and every compound stopped at the imported manhole.)
TEST_F(DesignModeWindow, AnImportIntoAProjectThatHoldsUnitsAsksBeforeTheDesignModeChanges) {
    const std::string question =
        "The sewer of the MOSKET file is laid out for vent design mode 2, and this project, in mode 0, holds units 1 "
        "to 13, to which the imported units are added. Vent design mode 2 takes unit 1 (drain hub A)" +
        std::string(freeNodeRule) +
        ", that of the project's units 2 to 13 included, but unit 1 (drain hub A) cannot be the free node: it is open "
        "to the air and so no node of the network, so the network will have no free node. Set the project's vent "
        "design mode (File > \"specify convergence parameters\") to 2? (No: it stays 0.)";
    const struct Case {
        platform::Answer answer;
        int mode;
        std::string note;
    } cases[] = {
        {platform::Answer::No, 0,
         "The project's vent design mode (File > \"specify convergence parameters\") was left at 0, though the sewer "
         "of the MOSKET file is laid out for mode 2."},
        {platform::Answer::Yes, 2,
         "The project's vent design mode (File > \"specify convergence parameters\") was set to 2 (it was 0). Vent "
         "design mode 2 takes unit 1 (drain hub A)" +
             std::string(freeNodeRule) +
             ", that of the project's units 2 to 13 included, but unit 1 (drain hub A) cannot be the free node: it is "
             "open to the air and so no node of the network, so the network will have no free node."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        headless.messages.answers = {platform::Answer::Ok};
        loadset("refinery-plant", "refinery");
        ASSERT_EQ(session->project.unitcount, 13);
        importpredecessor({c.answer});
        ASSERT_EQ(session->project.unitcount, 21);
        ASSERT_EQ(headless.messages.shown.size(), 3u);
        EXPECT_EQ(headless.messages.shown[1].text, question);
        EXPECT_EQ(headless.messages.shown[1].title, "Import MOSKET file");
        EXPECT_EQ(headless.messages.shown[1].buttons, platform::Buttons::YesNo);
        EXPECT_EQ(lastbox(), "The MOSKET file " + example() + " was imported as units 14 to 21. " + c.note);
        EXPECT_EQ(session->project.generalSettings().venttargetmode(), c.mode);
        std::ifstream log(work.file("MOSKET inputs.txt"));
        std::string line, last;
        while (std::getline(log, line)) last = line;
        EXPECT_EQ(last, example() + "\t" + c.note + "\t\r");
    }
    grabWindow(window.get(), "design-mode-import-into-refinery");

    // In mode 0 every compound of the project calculates; in mode 2 (the
    // case above) hexane stops.
    auto* list3 = control<QListWidget>(window.get(), "List3");
    ASSERT_EQ(list3->count(), 9);
    // Update judges the free node by the rule the import told.
    const std::string box = updatebox();
    EXPECT_NE(box.find("but unit 1 (drain hub A) cannot be the free node: it is open to the air and so no node of the "
                       "network, so the network has no free node"),
              std::string::npos)
        << box;
    setdesignmode("0");
    for (int row = 0; row < list3->count(); ++row) {
        choose(std::string(trimright(list3->item(row)->text().toStdString())));
        EXPECT_EQ(updatebox(), "") << row;
        EXPECT_EQ(session->calc.unsettledair, "") << row;
    }
}

} // namespace
} // namespace tarven::app
