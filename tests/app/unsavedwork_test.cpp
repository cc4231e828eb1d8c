// Work that is not saved is not erased without a question: a project built
// by the imports or by hand on the sheet, never saved, gets the question of
// New project and Load project as an open project does, and Exit asks
// whether to save; Cancel keeps every unit. Offscreen, through the File
// menu, the canvas and the window's close.
#include "mainwindowfixture.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include "core/projectfiles.h"
#include "reports/summaries/systemsums.h"
#include "session/projectcommands.h"

#include "platform/qt/qtplatform.h"
#include "unitinput/ui/frmproperty.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;

constexpr const char* helpListTitle = "Press [OK] for a set of help notes";

class UnsavedWork : public EmptyProjectFixture {
protected:
    void SetUp() override {
        EmptyProjectFixture::SetUp();
        if (HasFatalFailure()) return;
        session->databases.appfolder = dir.folder("app");
        session->databases.workfolder = dir.folder("work");
    }
    void trigger(const char* item) { control<QAction>(window.get(), item)->trigger(); }
    // The titles of the message boxes shown since the last call.
    std::vector<std::string> asked() {
        std::vector<std::string> titles;
        for (const auto& m : headless.messages.shown) titles.push_back(m.title);
        headless.messages.shown.clear();
        return titles;
    }
    std::vector<unitrec> units() const {
        return {session->project.units.begin(), session->project.units.end()};
    }

    tarven::testing::TempDir dir;
};

TEST_F(UnsavedWork, AnImportedProjectIsErasedOrReplacedOnlyAfterTheQuestion) {
    const std::string base = std::string(TARVEN_EXAMPLES_DIR) + "process/process";
    headless.files.answers = {base + ".unt", base + ".cmp", base + ".was"};
    for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"}) trigger(item);
    ASSERT_EQ(session->project.unitcount, 10);
    ASSERT_EQ(session->project.projectopen, 0);
    const std::vector<unitrec> imported = units();
    auto* compounds = control<QListWidget>(window.get(), "List3");
    const int listed = compounds->count();
    ASSERT_GT(listed, 0);
    headless.messages.shown.clear();

    // New project: the question, as for an open project; Cancel keeps all,
    // and says so.
    headless.messages.answers = {platform::Answer::Cancel};
    trigger("cmdnew");
    ASSERT_EQ(headless.messages.shown.size(), 2u);
    const platform::MessageRequest& q = headless.messages.shown[0];
    EXPECT_EQ(q.text, unsavedquestion(*session, "the new project", "erases them"));
    EXPECT_EQ(q.title, "New Project");
    EXPECT_EQ(q.buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(q.defaultButton, platform::Answer::Yes);
    EXPECT_EQ(q.icon, platform::Icon::Question);
    EXPECT_EQ(headless.messages.shown[1].text, notnewtext);
    headless.messages.shown.clear();
    EXPECT_TRUE(units() == imported);
    EXPECT_EQ(session->project.unitcount, 10);
    EXPECT_EQ(compounds->count(), listed);
    EXPECT_EQ(session->project.projectopen, 0);
    tarven::testing::grabWindow(window.get(), "main-window-new-project-cancelled");

    // Load project: its question; Cancel loads nothing.
    const std::string other = dir.file("work/other.wwd");
    {
        Session empty(headless.platform());
        ASSERT_TRUE(saveproject(empty, other));
    }
    headless.files.answers = {other};
    headless.messages.answers = {platform::Answer::Cancel};
    trigger("cmdload");
    ASSERT_EQ(headless.messages.shown.size(), 2u);
    EXPECT_EQ(headless.messages.shown[0].text, unsavedquestion(*session, "loading " + other, "loses them"));
    EXPECT_EQ(headless.messages.shown[1].text, "file not loaded... ");
    headless.messages.shown.clear();
    EXPECT_TRUE(units() == imported);

    // Exit asks whether to save; Cancel returns to the window.
    window->show();
    headless.messages.answers = {platform::Answer::Cancel};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].title, "TARVEN Exit");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->ended());
    EXPECT_TRUE(units() == imported);

    // No erases.
    headless.messages.answers = {platform::Answer::No, platform::Answer::Cancel};
    trigger("cmdnew");
    EXPECT_EQ(session->project.unitcount, 0);
}

// A unit laid by hand is work too, until it is saved.
TEST_F(UnsavedWork, AUnitLaidByHandCountsUntilItIsSaved) {
    click(2000, 2000); // a line from here...
    EXPECT_FALSE(projectchanged(*session)); // ... not laid yet: nothing to lose
    click(5000, 2000); // ... to here
    ASSERT_EQ(session->project.units[1].type, session->window.activeunittype);
    headless.messages.answers = {platform::Answer::Cancel};
    trigger("cmdnew");
    EXPECT_EQ(asked(), (std::vector<std::string>{"New Project", "TARVEN"}));
    EXPECT_EQ(session->project.unitcount, 1);

    headless.files.answers = {dir.file("work/plant.wwd")};
    headless.messages.answers = {platform::Answer::Ok};
    trigger("cmdsave");
    EXPECT_EQ(asked(), std::vector<std::string>{"Save Project Files"});
    headless.messages.answers = {platform::Answer::Cancel};
    trigger("cmdnew");
    EXPECT_EQ(asked(), std::vector<std::string>{helpListTitle});
    EXPECT_EQ(session->project.unitcount, 0);
}

// The question of New project and of a load comes only when the project
// differs from what was last saved or loaded. The process example, imported
// and saved, is loaded through File > recent projects; what a calculation
// derives (Update, a summary) is no edit, while a typed project title is.
class SavedWork : public UnsavedWork {
protected:
    void SetUp() override {
        UnsavedWork::SetUp();
        if (HasFatalFailure()) return;
        window->addReports(printer, &sums);
        importandsave("process");
    }
    // File > the three imports of examples/<name>/, then File > Save project
    // as work/<name>.wwd.
    void importandsave(const std::string& name) {
        const std::string base = std::string(TARVEN_EXAMPLES_DIR) + name + "/" + name;
        headless.files.answers = {base + ".unt", base + ".cmp", base + ".was"};
        for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"}) trigger(item);
        ASSERT_GT(session->project.unitcount, 0);
        asked(); // what each import took
        saved = dir.file("work/" + name + ".wwd");
        headless.files.answers = {saved};
        headless.messages.answers = {platform::Answer::Ok};
        trigger("cmdsave");
        ASSERT_EQ(asked(), std::vector<std::string>{"Save Project Files"});
        units = session->project.unitcount;
    }
    // File > recent projects, its first entry: the project saved.
    void loadrecent() {
        QAction* recent = nullptr;
        for (QAction* a : window->menuBar()->findChildren<QAction*>(QStringLiteral("cmdlastfile")))
            if (a->property("index").toInt() == 0) recent = a;
        ASSERT_TRUE(recent && recent->isVisible());
        ASSERT_EQ(recent->text(), platform::pathToQString(saved));
        headless.messages.answers = {platform::Answer::Ok};
        recent->trigger();
        ASSERT_EQ(session->project.unitcount, units);
    }
    // New project, answering Cancel to what it asks (the erase question, when
    // it comes, keeps the project); the titles asked.
    std::vector<std::string> newproject() {
        headless.messages.answers = {platform::Answer::Cancel};
        trigger("cmdnew");
        return asked();
    }
    void update() { QTest::mouseClick(control<QPushButton>(window.get(), "Command5"), Qt::LeftButton); }

    std::string saved;
    int units = 0; // of the project saved
    reports::EngineSums sums{session->compoundsums};
};

// Update and a summary write flows, loads and air flows into the units'
// records (what a save would write changes), and ask nothing after: on the
// process, municipal and farm examples.
TEST_F(SavedWork, LoadedThenCalculatedAndNewAsksNothing) {
    for (const char* example : {"process", "municipal", "farm"}) {
        SCOPED_TRACE(example);
        if (std::string_view(example) != "process") {
            newproject();
            importandsave(example);
        }
        loadrecent();
        EXPECT_EQ(asked(), std::vector<std::string>{}) << "nothing to lose before the load";
        const std::vector<std::uint8_t> loaded = projectimage(session->project);
        update();
        trigger("cmdoverall");
        asked();
        EXPECT_NE(projectimage(session->project), loaded) << "the calculation left nothing in the records";
        EXPECT_FALSE(projectchanged(*session));
        if (std::string_view(example) == "farm") tarven::testing::grabWindow(window.get(), "main-window-calculated-farm");
        EXPECT_EQ(newproject(), std::vector<std::string>{helpListTitle});
        EXPECT_EQ(session->project.unitcount, 0);
    }
}

TEST_F(SavedWork, LoadedThenNewAsksNothing) {
    loadrecent();
    asked();
    EXPECT_EQ(newproject(), std::vector<std::string>{helpListTitle});
    EXPECT_EQ(session->project.unitcount, 0);
}

TEST_F(SavedWork, NewThenLoadAsksNothing) {
    headless.messages.answers = {platform::Answer::Ok, platform::Answer::Cancel};
    trigger("cmdnew");
    asked();
    loadrecent();
    EXPECT_EQ(asked(), std::vector<std::string>{});
    // Loaded again over itself, unchanged: no question either.
    loadrecent();
    EXPECT_EQ(asked(), std::vector<std::string>{});
}

TEST_F(SavedWork, AnEditAfterTheLoadAsks) {
    loadrecent();
    update();
    asked();
    // The project title typed on the project information sheet.
    trigger("cmdprojinfo");
    unitinput::ui::FrmProperty* w = window->propertyWindow();
    ASSERT_TRUE(w && w->isVisible());
    QLineEdit* title = control<QLineEdit>(w, "text1", 1);
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Lagoon study"));
    QTest::mouseClick(control<QPushButton>(w, "Command1"), Qt::LeftButton);
    asked();
    headless.messages.answers = {platform::Answer::Cancel};
    trigger("cmdnew");
    const auto& shown = headless.messages.shown;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, unsavedquestion(*session, "the new project", "erases them"));
    EXPECT_NE(shown[0].text.find(": the project and sheet titles.\n"), std::string::npos) << shown[0].text;
    asked();
    EXPECT_EQ(session->project.unitcount, 10);
    // A load asks as well; Cancel keeps the edit.
    QAction* recent = nullptr;
    for (QAction* a : window->menuBar()->findChildren<QAction*>(QStringLiteral("cmdlastfile")))
        if (a->property("index").toInt() == 0) recent = a;
    ASSERT_TRUE(recent);
    headless.messages.answers = {platform::Answer::Cancel};
    recent->trigger();
    EXPECT_EQ(asked(), (std::vector<std::string>{"Load Project Files", "TARVEN"}));
    EXPECT_EQ(session->project.sysdesc.maintitle.trimmed(), "Lagoon study");
    // The edit saved, New asks nothing.
    headless.files.answers = {saved};
    headless.messages.answers = {platform::Answer::Ok};
    trigger("cmdsave");
    asked();
    EXPECT_EQ(newproject(), std::vector<std::string>{helpListTitle});
}

// Nothing done yet, on the start screen: New project has nothing to erase.
using StartScreenQuestion = MainWindowFixture;

TEST_F(StartScreenQuestion, NewProjectOnTheStartScreenAsksNothing) {
    control<QAction>(window.get(), "cmdnew")->trigger();
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].title, helpListTitle);
}

} // namespace
} // namespace tarven::app
