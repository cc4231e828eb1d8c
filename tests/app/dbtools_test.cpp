// The compound database commands of the main window's menus, offscreen: the
// items stand in their submenus with their captions, and an item chosen
// shows its report in the report window, on a small database of the test's.
#include "mainwindowfixture.h"

#include "properties/dbfixture.h"
#include "support/storedsums.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tarven::app {
namespace {

// Builds a three-compound database in a temporary folder, opens it in the session, and then works
// through the window's real menu bar. One test walks two tables of menu items, those the user sees
// and those kept hidden. The other triggers a listing and follows it from the action to the report
// window and the session's report lines. Menus and actions are found by object name, so renaming
// one breaks its lookup even if its caption stays.
class DatabaseMenu : public MainWindowFixture {
protected:
    // The base set-up comes first because the lines after it already use the window and the
    // session. Both database files must be written before openFiles is called on their folder.
    void SetUp() override {
        MainWindowFixture::SetUp();
        window->addReports(printer, &sums);
        std::map<int, compoundrec> m;
        for (int n = 1; n <= 3; ++n) {
            // The map key and the record's number are the same n: n = 2 gives key 2 and the name
            // "listed 2".
            compoundrec r = tarven::testing::namedCompound(n, "listed " + std::to_string(n));
            r.mw = 120;
            r.hl = 1e-6f;
            r.k100 = 1;
            m[n] = r;
        }
        tarven::testing::writeDatabase(folder.folder() + "master.ch7", 3, m);
        tarven::testing::writeDatabase(folder.folder() + "masterLKS.ch7", 3);
        // A failure here is fatal, so the test body does not run on a database that did not open.
        ASSERT_TRUE(session->databases.compounds.openFiles(folder.folder()));
    }
    // The search is recursive, so submenus are found at any depth; an unknown name gives null.
    QMenu* menu(const char* name) const { return window->menuBar()->findChild<QMenu*>(QString::fromLatin1(name)); }

    tarven::testing::TempFolder folder;
    tarven::testing::StoredSums sums;
};

TEST_F(DatabaseMenu, ItemsStandInTheirMenusWithTheirCaptions) {
    QMenu* db = menu("mnuallcompounddatabaseoptions");
    ASSERT_TRUE(db);
    EXPECT_EQ(db->title(), QStringLiteral("All compound data base options"));
    const struct {
        const char* menu;
        const char* name;
        const char* caption;
    } items[] = {{"mnuallcompounddatabaseoptions", "cmdall", "All compound H<.1,fm"},
                 {"mnuallcompounddatabaseoptions", "cmdallcfmfr", "All compound fm fr fe "},
                 {"mnuallcompounddatabaseoptions", "cmdcompdCAS", "All compound Hl, CAS"},
                 {"mnuallcompounddatabaseoptions", "cmdk100list", "All compound K100 listed"},
                 {"mnuallcompounddatabaseoptions", "cmdkahlref", "Ka values, Hl reference"},
                 {"mnuallcompounddatabaseoptions", "cmdmwtdens", "All compound mwt,dens"},
                 {"mnuallcompounddatabaseoptions", "cmdhmevaluation", "All compound HM evaluation"},
                 {"mnuallcompounddatabaseoptions", "cmdtreatment", "All compound fr from treatment"},
                 {"mnuallcompounddatabaseoptions", "cmdunifacaqueous", "UNIFAC aqueous evaluation"},
                 {"mnuallcompoundoptions", "cmprunset", "compound Hl, k1"},
                 {"mnuallcompoundoptions", "cmdallhaplist", "all HAP compounds list"},
                 {"mnuallcompoundoptions", "cmdshourtlist", "short list H, fm, fr"},
                 {"mnuallcompoundoptions", "cmdstructures", "selected compound structure"},
                 {"mnuallcompoundoptions", "cmdshowbioestimation", "biorate estimation"},
                 {"mnuview", "cmdcompdfr", "compound fr, fm"},
                 {"mnuview", "cmdautocomp", "compound property report"},
                 {"mnufile", "cmdscan", "scan compound data base"},
                 {"mnufile", "cmdimporthlvalues", "import HL values"}};
    for (const auto& it : items) {
        QMenu* m = menu(it.menu);
        ASSERT_TRUE(m) << it.menu;
        QAction* a = m->findChild<QAction*>(QString::fromLatin1(it.name));
        ASSERT_TRUE(a) << it.name;
        // The whole text is compared, so the blank ending "All compound fm fr fe " counts, and so
        // would a mnemonic ampersand.
        EXPECT_EQ(a->text(), QString::fromLatin1(it.caption));
        // These are the action's own flags, so the menu need not be open.
        EXPECT_TRUE(a->isVisible() && a->isEnabled()) << it.name;
    }
    // The maintenance items stand in their menus and keep their edition
    // states.
    const struct {
        const char* menu;
        const char* name;
    } maintenance[] = {{"mnuallcompounddatabaseoptions", "cmdallHldatabase"},
                       {"mnuallcompounddatabaseoptions", "cmdyyy"},
                       {"mnuallcompounddatabaseoptions", "cmduniface"},
                       {"mnuallcompounddatabaseoptions", "cmdcompoundstructures"},
                       {"mnuallcompoundoptions", "cmdwastereport"},
                       {"mnuallcompoundoptions", "cmdthreementhods"},
                       {"mnuallcompoundoptions", "cmdgenproperties"},
                       {"mnuview", "cmddetailedfr"}};
    for (const auto& it : maintenance) {
        QAction* a = window->menuBar()->findChild<QAction*>(QString::fromLatin1(it.name));
        ASSERT_TRUE(a) << it.name;
        // The menu is used without a null check because the loop above has already asserted each
        // menu named in this table. One new to it would need its own check.
        EXPECT_TRUE(menu(it.menu)->actions().contains(a)) << it.name << " not in " << it.menu;
        int holders = 0;
        // An action may also be attached to objects that are no menus, which add 0. An item put in
        // a second menu makes 2 and fails.
        for (QObject* o : a->associatedObjects()) holders += qobject_cast<QMenu*>(o) != nullptr;
        EXPECT_EQ(holders, 1) << it.name;
        EXPECT_FALSE(a->isVisible()) << it.name;
    }
}

TEST_F(DatabaseMenu, AListingShowsItsReport) {
    QAction* a = menu("mnuallcompounddatabaseoptions")->findChild<QAction*>(QStringLiteral("cmdallcfmfr"));
    ASSERT_TRUE(a);
    a->trigger();
    // Handles events still queued by the trigger before the window is looked at.
    QApplication::processEvents();
    tarven::ui::FrmDisplay* report = window->reportHost()->reportwindow();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->isVisible());
    // Ten characters cover the number, a blank and the name "listed 1"; the columns after them are
    // not checked.
    EXPECT_EQ(session->report.line(6).substr(0, 10), "1 listed 1");
    // Null means that no wait cursor is left set once the listing is done.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace tarven::app
