// The optimization window and the material-balance diagram work on the
// project they were opened on. Opened on the town plant, then the chem plant
// loaded (or a new project started) through the File menu: both close, and
// none of their buttons, pressed after, writes anything of the town into
// the project open, calculates it or reports on it. Before, the optimizer
// left open on the town applied the town's ticked "Biorate Kmax" to the chem
// plant's methanol at its next Evaluate, and went on showing the town's
// rows; the diagram went on showing the town's figures, with no close
// control and no compound in its title. All offscreen, through the menus,
// the buttons and the mouse, in the maintenance build that offers
// "optimize".
#include "reportwindowfixture.h"

#include "analysis/ui/frmoptzp.h"
#include "core/projectfiles.h"
#include "engine/driver.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using analysis::ui::FrmOptzp;
using tarven::testing::control;

// What the windows could write or report into: the project's records, the
// working list the optimizer writes elements of, the compound being
// calculated and the report buffer.
struct Held {
    std::vector<std::uint8_t> records;
    std::vector<double> parmlist;
    compoundrec curcompound;
    std::int16_t compoundindex = 0;
    std::vector<std::string> report;
    bool operator==(const Held&) const = default;
};

class ProjectWindows : public ReportWindowFixture {
protected:
    void SetUp() override {
        ReportWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        session->build.maintflag = 1;
        window->load();
        window->show();
        opensbalancediagram();
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportWindowFixture::TearDown();
    }

    Held held() const {
        return Held{projectimage(session->project), session->calc.parmlist, session->calc.curcompound,
                    session->calc.compoundindex, session->report.reportlines};
    }
    // File > Load project of a plant of the test facilities, the question
    // about the work not saved answered OK.
    void loadplant(const char* folder, const char* name) {
        headless.messages.answers = {platform::Answer::Ok};
        loadset(folder, name);
        headless.messages.answers.clear();
    }
    // File > New project: the work not saved let go (No to saving it), the
    // help list declined.
    void newproject() {
        headless.messages.answers = {platform::Answer::No, platform::Answer::Cancel};
        if (QAction* a = control<QAction>(window.get(), "cmdnew")) a->trigger();
        headless.messages.answers.clear();
    }
    // The menu item "optimize": the optimization window on show.
    FrmOptzp* openoptimizer() {
        QAction* item = window->menuBar()->findChild<QAction*>(QStringLiteral("cmdoptimize"));
        EXPECT_TRUE(item);
        if (!item) return nullptr;
        item->trigger();
        for (FrmOptzp* f : window->findChildren<FrmOptzp*>(QStringLiteral("frmoptzp")))
            if (f->isVisible()) return f;
        ADD_FAILURE() << "no optimization window shows";
        return nullptr;
    }
    static void type(QWidget* w, const char* name, int index, const std::string& text) {
        QLineEdit* box = control<QLineEdit>(w, name, index);
        ASSERT_TRUE(box);
        box->setFocus();
        box->selectAll();
        if (text.empty()) QTest::keyClick(box, Qt::Key_Backspace);
        else if (text.find('\0') != std::string::npos)
            box->insert(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        else QTest::keyClicks(box, QString::fromStdString(text));
    }
    static void tick(QWidget* w, int k) {
        QCheckBox* c = control<QCheckBox>(w, "Check1", k);
        ASSERT_TRUE(c);
        if (!c->isChecked()) QTest::mouseClick(c, Qt::LeftButton);
    }
    static void press(QWidget* w, const char* name) {
        QPushButton* b = control<QPushButton>(w, name);
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The optimizer on the town's aeration basin (unit 3) with values of
    // every kind ticked: the compound's Kmax, the basin's aerator power,
    // biomass and temperature, the active share of the biomass created and
    // waste 1's dissolved solids.
    void settown(FrmOptzp* f) {
        type(f, "Text3", 0, "3");
        type(f, "Text2", 0, "0.5");
        const struct {
            int k;
            const char* value;
        } ticked[] = {{1, "77"}, {6, "3"}, {7, "2"}, {10, "30"}, {11, "0.6"}, {14, "500"}};
        for (const auto& t : ticked) {
            tick(f, t.k);
            type(f, "Text1", t.k, t.value);
        }
    }
    std::string lastmessage() const {
        return headless.messages.shown.empty() ? std::string() : headless.messages.shown.back().text;
    }

    tarven::testing::TempDir dir;
};

// The town's windows, then the chem plant loaded or a new project started:
// both windows close with the town, and every button of theirs, pressed
// after, leaves the project open as the replacement left it. The window
// opened again shows the project open.
TEST_F(ProjectWindows, TheOptimizerAndTheDiagramCloseWithTheirProjectAndWriteNothingIntoTheNext) {
    const struct {
        const char* how;
        std::function<void()> replace;
    } nexts[] = {
        {"chem plant loaded", [this] { loadplant("chem-plant", "chem"); }},
        {"new project", [this] { newproject(); }},
    };
    for (const auto& next : nexts) {
        SCOPED_TRACE(next.how);
        loadplant("town-plant", "town");
        ASSERT_EQ(std::string(trimends(session->project.compounds[1].name)), "chloroform");
        update();
        FrmOptzp* opened = openoptimizer();
        ASSERT_TRUE(opened);
        QPointer<FrmOptzp> optimizer(opened);
        settown(optimizer);
        // On its own project the window's values do reach it.
        press(optimizer, "Command10"); // "Apply set"
        EXPECT_EQ(session->project.compounds[1].kmax, 77.0f);
        EXPECT_EQ(session->project.units[3].leng, 30.0f);
        EXPECT_EQ(session->project.wastes[1].dissolved, 500.0f);

        QPointer<reports::ui::Form1> diagram(balancediagramof(3));
        ASSERT_TRUE(diagram);
        const std::string title = diagram->windowTitle().toStdString();
        EXPECT_EQ(title.rfind("Unit 3 name aeration basin", 0), 0u) << title;
        EXPECT_TRUE(title.ends_with("   compound: chloroform")) << title;
        QPushButton* closebutton = control<QPushButton>(diagram, "Command3");
        ASSERT_TRUE(closebutton);
        EXPECT_EQ(closebutton->text(), "Close");
        EXPECT_TRUE(closebutton->isVisible());
        tarven::testing::grabWindow(diagram, "balance-diagram-town");

        next.replace();
        ASSERT_TRUE(optimizer && diagram) << "a window went before its buttons could be pressed";
        EXPECT_FALSE(optimizer->isVisible());
        EXPECT_FALSE(diagram->isVisible());
        const Held after = held();

        // Every button of both, and every label a click applies from: an
        // edit set saved from the town's boxes and loaded back among them.
        headless.messages.shown.clear();
        for (QLabel* label : optimizer->findChildren<QLabel*>())
            if (label->objectName().startsWith("Label2") || label->objectName().startsWith("Label3") ||
                label->objectName().startsWith("Label4") || label->objectName().startsWith("Label6") ||
                label->objectName().startsWith("Label8"))
                QTest::mouseClick(label, Qt::LeftButton);
        for (QPushButton* b : optimizer->findChildren<QPushButton*>()) {
            SCOPED_TRACE(b->objectName().toStdString() + " " + b->text().toStdString());
            headless.files.answers = {dir.file("town.mes")};
            headless.messages.answers = {platform::Answer::Ok};
            b->click();
            EXPECT_TRUE(held() == after);
        }
        for (QPushButton* b : diagram->findChildren<QPushButton*>()) {
            SCOPED_TRACE(b->objectName().toStdString() + " " + b->text().toStdString());
            b->click();
            EXPECT_TRUE(held() == after);
        }
        headless.messages.answers.clear();
        headless.files.answers.clear();
        EXPECT_TRUE(held() == after);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(optimizer);
        EXPECT_FALSE(diagram);

        // Opened again, the optimizer shows the project open: its compound
        // and the window's default rows.
        FrmOptzp* again = openoptimizer();
        ASSERT_TRUE(again);
        EXPECT_EQ(control<QLabel>(again, "Label1")->text().trimmed().toStdString(),
                  std::string(trimends(session->calc.curcompound.name)));
        EXPECT_EQ(control<QLineEdit>(again, "Text3", 0)->text(), "5");
        EXPECT_EQ(control<QLineEdit>(again, "Text1", 1)->text().toStdString(),
                  trimends(numtext(session->calc.curcompound.kmax)));
        again->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A search under way on the town while the chem plant is loaded (from the
// File menu, in a turn the search gives the interface between its tries):
// the search ends there, and neither its next tries nor the best values it
// puts back at its end reach the chem plant.
TEST_F(ProjectWindows, ASearchUnderWayEndsWhenAnotherProjectIsLoadedAndWritesNothingIntoIt) {
    loadplant("town-plant", "town");
    update();
    // The window as the menu opens it, over a calculation that says while
    // it runs, so that the load comes between the search's tries.
    bool calculating = false;
    QPointer<FrmOptzp> optimizer;
    FrmOptzp::show(optimizer, FrmOptzp::Context{*session, {}, [&] {
                                                    calculating = true;
                                                    Engine e = session->engine();
                                                    totalcalculate(e);
                                                    calculating = false;
                                                }},
                   window.get());
    ASSERT_TRUE(optimizer);
    settown(optimizer);
    type(optimizer, "Text6", -1, "3");
    int tries = 0;
    bool loaded = false;
    Held after;
    headless.events.hook = [&] {
        if (loaded || calculating || ++tries < 3) return;
        loaded = true;
        loadplant("chem-plant", "chem");
        after = held();
    };
    press(optimizer, "Command4"); // "Optimize"
    headless.events.hook = nullptr;
    ASSERT_TRUE(loaded) << "the search gave no turn to load in";
    EXPECT_EQ(std::string(trimends(session->project.compounds[1].name)), "methanol");
    EXPECT_TRUE(held() == after);
    EXPECT_FALSE(optimizer && optimizer->isVisible());
    // The main window calculates the chem plant afterwards.
    session->calc.unitresults[1] = resultrec{};
    update();
    EXPECT_GT(session->calc.unitresults[1].cin + session->calc.unitresults[1].cout, 0.0f);
}

// "Biorate Kmax" and "Biorate K1" go into the compound records through the
// compound's own range for them, by "Apply set" and by "Evaluate" alike:
// a text that is no number and a value out of the range are refused naming
// the variable, and the compound keeps its value; a value within is taken.
// Before, Kmax was only "not negative" here as everywhere: 5e30 mg/g-hr was
// taken without a question (the town's chloroform emitted .9203 of what
// entered instead of .9894), and the compound property report printed it
// as "error".
TEST_F(ProjectWindows, TheBioratesAreTakenThroughTheCompoundsRange) {
    loadplant("town-plant", "town");
    update();
    FrmOptzp* f = openoptimizer();
    ASSERT_TRUE(f);
    type(f, "Text3", 0, "3");
    const char* above = "is above 1e+09, beyond any biorate the models take";
    const struct {
        std::string typed;
        const char* why;    // empty: taken
        float stored;       // what the compound holds after it
    } cases[] = {
        {"0", "", 0},
        {"-0", "", 0},
        {"0.25", "", 0.25f},
        {"1e9", "", 1e9f},
        {"1.5e9", above, -1},
        {"5e30", above, -1},
        {"-1", "is negative", -1},
        {"1e39", "is beyond single precision", -1},
        {"abc", "is not a number", -1},
        {std::string("1\0", 2), "is not a number", -1},
        {"", "", -1}, // a blank box is not applied
    };
    for (int k : {1, 2}) {
        tick(f, k);
        for (const char* button : {"Command10", "Command1"}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::to_string(k) + " " + button + " \"" + c.typed + "\"");
                // From a known value each time.
                compoundrec& chloroform = session->project.compounds[1];
                (k == 1 ? chloroform.kmax : chloroform.k1) = 7;
                session->calc.curcompound = chloroform;
                headless.messages.shown.clear();
                type(f, "Text1", k, c.typed);
                press(f, button);
                const float kept = c.stored < 0 ? 7.0f : c.stored;
                EXPECT_EQ(k == 1 ? chloroform.kmax : chloroform.k1, kept);
                if (*c.why) {
                    const std::string m = lastmessage();
                    EXPECT_NE(m.find(std::string(k == 1 ? "Biorate Kmax" : "Biorate K1, 1st order") +
                                     " (variable " + std::to_string(k) + ")"),
                              std::string::npos)
                        << m;
                    EXPECT_NE(m.find(c.why), std::string::npos) << m;
                }
            }
        }
        tick(f, k); // untick
        QTest::mouseClick(control<QCheckBox>(f, "Check1", k), Qt::LeftButton);
    }
    f->close();
}

} // namespace
} // namespace tarven::app
