// File > "New project", "Load project" and the recent-project list take the
// project away, and the property sheet open on one of its units with it.
// While that sheet holds a value typed and not stored each asks first:
// Cancel leaves the project and the sheet as they were, OK goes on.
#include "plantwindowsfixture.h"

#include "session/projectcommands.h"
#include "support/tempdir.h"
#include "support/windowtest.h"
#include "unitinput/ui/frmproperty.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <deque>
#include <functional>
#include <string>

namespace tarven::app {
namespace {

using tarven::testing::control;

class SheetKeptForProject : public PlantWindowsFixture {};

// The refinery's drain hub A (unit 1): row 2 of its sheet is its temperature.
TEST_F(SheetKeptForProject, CommandsThatReplaceTheProjectAskBeforeTheTypedSheetGoes) {
    tarven::testing::TempDir dir;
    const std::string empty = dir.file("empty.wwd");
    ASSERT_TRUE(saveproject(*session, empty));
    const std::string question = "The property sheet of unit 1 holds values typed but not stored";

    const struct {
        const char* what;
        std::function<void()> command; // with the file dialog's answer set
        std::deque<platform::Answer> after; // the answers once the sheet may go
    } commands[] = {
        // No help notes for the new project.
        {"New project", [&] { clickmenu("mnufile", "cmdnew"); }, {platform::Answer::Ok, platform::Answer::Cancel}},
        {"Load project",
         [&] {
             headless.files.answers = {empty};
             clickmenu("mnufile", "cmdload");
         },
         {platform::Answer::Ok, platform::Answer::Ok, platform::Answer::Ok}},
        // The empty project loaded above, second in the list behind the
        // refinery loaded since.
        {"recent project",
         [&] {
             auto* recent = control<QAction>(window.get(), "cmdlastfile", 1);
             ASSERT_TRUE(recent && recent->isVisible());
             recent->trigger();
         },
         {platform::Answer::Ok, platform::Answer::Ok, platform::Answer::Ok}},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        loadplant("refinery-plant", "refinery");
        const int count = session->project.unitcount;
        openunit(1);
        unitinput::ui::FrmProperty* sheet = window->propertyWindow();
        ASSERT_TRUE(sheet && sheet->isVisible());
        const QString caption = sheet->windowTitle();
        QLineEdit* row = propertyrow(sheet, 2);
        ASSERT_TRUE(row);
        row->setFocus();
        row->selectAll();
        QTest::keyClicks(row, QStringLiteral("31"));
        auto* label8 = control<QLabel>(window.get(), "Label8");
        const QString project = label8->text();
        const decltype(Project::units) units = session->project.units;

        headless.messages.shown.clear();
        headless.messages.answers = {platform::Answer::Cancel};
        c.command();
        QApplication::processEvents();
        ASSERT_EQ(said().size(), 1u);
        EXPECT_NE(said()[0].find(question), std::string::npos) << said()[0];
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->windowTitle(), caption);
        EXPECT_EQ(propertyrow(sheet, 2)->text(), QStringLiteral("31"));
        EXPECT_EQ(session->project.unitcount, count);
        EXPECT_TRUE(session->project.units == units);
        EXPECT_EQ(label8->text(), project);

        headless.messages.shown.clear();
        headless.messages.answers = c.after;
        c.command();
        QApplication::processEvents();
        ASSERT_FALSE(said().empty());
        EXPECT_NE(said()[0].find(question), std::string::npos) << said()[0];
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(session->project.unitcount, 0);
    }
}

} // namespace
} // namespace tarven::app
