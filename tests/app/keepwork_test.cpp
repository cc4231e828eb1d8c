// The questions that stand before work could be lost keep it when the user
// answers them with Return: the save question saves; New project and a load
// over edits not saved name the edits and save them first; closing the
// window with edits not saved saves them. The recent-project list holds only
// the projects that loaded or saved. Offscreen, through the File menu, with
// the program's own message boxes answered by the Return key.
#include "mainwindowfixture.h"
#include "support/recordpoke.h"
#include "support/tempdir.h"

#include "core/projectfiles.h"
#include "platform/qt/qtplatform.h"
#include "session/projectcommands.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

namespace fs = std::filesystem;
using tarven::testing::control;

// The program's message boxes, each answered by the Return key as it shows,
// and recorded in `record` as the scripted boxes record them.
class ReturnKeyBoxes : public platform::MessageBoxes {
public:
    explicit ReturnKeyBoxes(platform::ScriptedMessageBoxes& record) : record_(record) {}
    platform::Answer show(const platform::MessageRequest& r) override {
        record_.shown.push_back(r);
        QTimer::singleShot(0, [] { pressreturn(0); });
        return real_.show(r);
    }

private:
    static void pressreturn(int tries) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                QTest::keyClick(box, Qt::Key_Return);
                return;
            }
        if (tries < 100) QTimer::singleShot(10, [tries] { pressreturn(tries + 1); });
    }
    platform::ScriptedMessageBoxes& record_;
    platform::QtMessageBoxes real_;
};

class KeepWork : public EmptyProjectFixture {
protected:
    void SetUp() override {
        session = std::make_unique<Session>(headless.platform(returnkey));
        EmptyProjectFixture::SetUp();
        if (HasFatalFailure()) return;
        session->databases.appfolder = dir.folder("app");
        session->databases.workfolder = dir.folder("work");
        // The recent list of this run alone.
        session->window.recentfiles.fill(std::string());
        loadlast(*session, 0);
        window->saveProject = [this] { return cmdsave(*session); };
    }
    // The boxes shown since the last call.
    std::vector<platform::MessageRequest> asked() {
        std::vector<platform::MessageRequest> shown = headless.messages.shown;
        headless.messages.shown.clear();
        return shown;
    }
    static std::vector<std::string> titles(const std::vector<platform::MessageRequest>& boxes) {
        std::vector<std::string> out;
        for (const auto& b : boxes) out.push_back(b.title);
        return out;
    }
    // The process example imported through File (ten units, its compounds
    // and wastes): edits not saved.
    void importprocess() {
        importfacility("process");
        ASSERT_EQ(session->project.unitcount, 10);
        ASSERT_TRUE(projectchanged(*session));
        asked();
    }
    // The town plant's set copied into the work folder; its .wwd path.
    std::string townset() {
        const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "town-plant/town";
        for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
            fs::copy_file(from + ext, dir.file(std::string("work/town") + ext), fs::copy_options::overwrite_existing);
        return dir.file("work/town.wwd");
    }
    // The units a set on disk holds.
    static int unitsof(const std::string& wwd) {
        auto p = std::make_unique<Project>();
        int compounds = 0;
        EXPECT_FALSE(readprojectset(wwd, *p, compounds)) << wwd;
        return p->unitcount;
    }
    std::string recent(int index) const { return session->window.recentfiles[static_cast<std::size_t>(index) + 1]; }
    std::string lastvisit() const {
        std::ifstream in(dir.file("app/lastvisit.txt"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ReturnKeyBoxes returnkey{headless.messages};
    tarven::testing::TempDir dir;
};

// The edits named in the questions: "units 1 to 10" for the ten imported,
// and the general settings the units sheet sets.
constexpr const char* processEdits =
    "units 1 to 10; the compound list; the wastes; the unit defaults and general settings";

TEST_F(KeepWork, ReturnInTheSaveQuestionSaves) {
    importprocess();
    const std::string set = dir.file("work/process.wwd");
    headless.files.answers = {set};
    clickmenu("mnufile", "cmdsave");
    const auto boxes = asked();
    ASSERT_EQ(titles(boxes), std::vector<std::string>{"Save Project Files"});
    EXPECT_EQ(boxes[0].defaultButton, platform::Answer::Ok);
    EXPECT_EQ(unitsof(set), 10);
    EXPECT_FALSE(projectchanged(*session));
    EXPECT_EQ(recent(0), set);
}

// Before, Return kept Cancel: the imports that followed went into the old
// project (twenty units where the user expected ten).
TEST_F(KeepWork, ReturnInNewProjectSavesTheEditsThenStartsANewProject) {
    importprocess();
    const std::string kept = dir.file("work/kept.wwd");
    headless.files.answers = {kept};
    clickmenu("mnufile", "cmdnew");
    const auto boxes = asked();
    ASSERT_EQ(titles(boxes), (std::vector<std::string>{"New Project", "Save Project Files",
                                                       "Press [OK] for a set of help notes"}));
    EXPECT_EQ(boxes[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(boxes[0].defaultButton, platform::Answer::Yes);
    EXPECT_EQ(boxes[0].text, "The project open, never saved, holds edits that are not saved: " + std::string(processEdits) +
                                 ".\nSave them before the new project?\n"
                                 "[Yes] saves them first, [No] erases them, [Cancel] keeps the project open as it is.");
    EXPECT_EQ(unitsof(kept), 10);
    EXPECT_EQ(session->project.unitcount, 0);
    tarven::testing::grabWindow(window.get(), "new-project-after-return");

    importfacility("process");
    EXPECT_EQ(session->project.unitcount, 10) << "the imports go into the new project";
}

// Before, the load asked "You may load the project files ..." with Cancel
// as the default and said nothing of the edits.
TEST_F(KeepWork, ReturnInALoadOverEditsSavesThemThenLoads) {
    importprocess();
    const std::string town = townset(), kept = dir.file("work/kept.wwd");
    headless.files.answers = {town, kept};
    clickmenu("mnufile", "cmdload");
    const auto boxes = asked();
    ASSERT_EQ(titles(boxes), (std::vector<std::string>{"Load Project Files", "Save Project Files"}));
    EXPECT_EQ(boxes[0].defaultButton, platform::Answer::Yes);
    EXPECT_EQ(boxes[0].text, "The project open, never saved, holds edits that are not saved: " + std::string(processEdits) +
                                 ".\nSave them before loading " + town +
                                 "?\n[Yes] saves them first, [No] loses them, [Cancel] keeps the project open as it is.");
    EXPECT_EQ(unitsof(kept), 10);
    EXPECT_EQ(session->project.unitcount, 14);
    EXPECT_EQ(recent(0), town);
    EXPECT_EQ(recent(1), kept);

    // An edit of the loaded project: one unit's name, named by its number.
    QGroupBox* popup = popupof(9);
    ASSERT_TRUE(popup);
    QTest::mouseClick(control<QPushButton>(popup, "Command2"), Qt::LeftButton);
    unitinput::ui::FrmProperty* sheet = window->propertyWindow();
    ASSERT_TRUE(sheet && sheet->isVisible());
    typeandok(sheet, propertyrow(sheet, 1), "MH-2 renamed");
    ASSERT_EQ(session->project.units[9].name.trimmed(), "MH-2 renamed");
    asked();
    headless.files.answers = {town, dir.file("work/town2.wwd")};
    clickmenu("mnufile", "cmdload");
    const auto again = asked();
    ASSERT_FALSE(again.empty());
    EXPECT_NE(again[0].text.find("The project " + town + " holds edits that are not saved: unit 9.\n"), std::string::npos)
        << again[0].text;
}

// Closing the window with edits not saved: Return saves them, and the
// program ends.
TEST_F(KeepWork, ReturnInTheExitQuestionSavesEditsNotSaved) {
    importprocess();
    const std::string kept = dir.file("work/kept.wwd");
    headless.files.answers = {kept};
    window->show();
    EXPECT_TRUE(window->close());
    const auto boxes = asked();
    ASSERT_EQ(titles(boxes), (std::vector<std::string>{"TARVEN Exit", "Save Project Files"}));
    EXPECT_EQ(boxes[0].defaultButton, platform::Answer::Yes);
    EXPECT_EQ(boxes[0].text.rfind("Edits not saved: " + std::string(processEdits) + ".\n", 0), 0u) << boxes[0].text;
    EXPECT_EQ(unitsof(kept), 10);
    EXPECT_TRUE(window->ended());
}

// A project the program refused to load, or a save that failed, leaves the
// recent list as it was, in the menu and in lastvisit.txt; before, the
// refused file went to the top.
TEST_F(KeepWork, TheRecentListHoldsOnlyProjectsThatLoadedOrSaved) {
    const std::string town = townset();
    headless.files.answers = {town};
    clickmenu("mnufile", "cmdload");
    ASSERT_EQ(session->project.unitcount, 14);
    ASSERT_EQ(recent(0), town);
    const std::string listed = lastvisit();
    asked();

    const std::string spoiled = dir.file("work/spoiled");
    for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
        fs::copy_file(dir.file(std::string("work/town") + ext), spoiled + ext);
    tarven::testing::pokerecord<wasterec>(spoiled + ".www", 2, [](wasterec& w) { w.flow = -20; });
    const std::string unwritable = dir.file("work/no such folder/plant.wwd");
    struct Case {
        const char* what;
        const char* item;
        std::string chosen;
        const char* said; // the start of the box that says why
    } cases[] = {
        {"a load refused for a value out of its range", "cmdload", spoiled + ".wwd", "project not loaded"},
        {"a save that could not write", "cmdsave", unwritable, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless.files.answers = {c.chosen};
        clickmenu("mnufile", c.item);
        const auto boxes = asked();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text.rfind(c.said, 0) == std::string::npos, false) << boxes.back().text;
        EXPECT_EQ(recent(0), town);
        EXPECT_EQ(recent(1), "");
        EXPECT_EQ(control<QAction>(window.get(), "cmdlastfile", 0)->text(), platform::pathToQString(town));
        EXPECT_EQ(lastvisit(), listed);
    }
}

} // namespace
} // namespace tarven::app
