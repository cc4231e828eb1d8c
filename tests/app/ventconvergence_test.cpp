// The air flows of the municipal example with manhole 2 narrowed (an
// opening of 25.44 cm2 and a pipe of 10.24 cm radius, its line to manhole 3
// nearly full of water, so that the air the line heads push in must leave
// by its opening): the network reaches its balance, the same whichever way
// the project came into memory, and a network that cannot balance is
// reported once in each action of the user, also in the unattended mode.
#include "facilityrun.h"
#include "mainwindowfixture.h"

#include "support/windowtest.h"

#include "core/textutil.h"
#include "engine/driver.h"
#include "exchange/sheetimports.h"
#include "reports/summaries/systemsums.h"
#include "session/projectcommands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// The municipal unit sheet with manhole 2's opening 25.44 cm2 and its pipe
// radius 10.24 cm (45.6 and 19.05 in the example).
std::string narrowedsheet() {
    std::ifstream in(std::string(TARVEN_EXAMPLES_DIR) + "municipal/municipal.unt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "manhole 2\t25\t0\t45.6\t5.1\t90\t0\t0\t0\t19.05\t";
    const std::string to = "manhole 2\t25\t0\t25.44\t5.1\t90\t0\t0\t0\t10.24\t";
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return {};
    return text.replace(at, from.size(), to);
}

// The example run once more on the narrowed sheet in the same work folder.
struct Narrowed {
    FacilityRun run{"municipal"};
    explicit Narrowed(const std::function<void(Session&)>& prepare = {}) {
        const std::string sheet = narrowedsheet();
        EXPECT_FALSE(sheet.empty());
        run.d.write("work/municipal.unt", sheet);
        run.rerun(prepare);
    }
    Session& s() { return *run.s; }
    std::string errors() const { return run.file("auto.err"); }
};

// The collection units' air flows: vent and line, cm3/s.
std::vector<std::array<float, 2>> airflows(const Session& s) {
    std::vector<std::array<float, 2>> f;
    for (int u : {1, 2, 3, 8}) {
        const unitrec& r = s.project.units[static_cast<std::size_t>(u)];
        f.push_back({r.vent, r.uvent});
    }
    return f;
}

// Manhole 2 must hold the air the line heads push in, about 50 L/s less
// what its nearly full line still carries, at the pressure that drives it
// out of its opening: 5.879 g/cm2 (an independent Newton iteration on the
// node equations of this project). The pressure steps of 1e-5 g/cm2 bring
// it to 2.139 g/cm2 in 1000 calls; the finish the rest of the way.
TEST(NarrowedManhole, TheNetworkReachesItsBalance) {
    Narrowed n;
    ASSERT_EQ(n.run.status, 0) << n.errors();
    EXPECT_EQ(n.errors(), "");
    Engine e = n.s().engine();
    totalcalculate(e);
    EXPECT_NEAR(n.s().calc.unitresults[2].p, 5.879, 0.01);
}

// The same air flows, within the tolerance of 1 cm3/s, whether the project
// was calculated where it was made (the example calculated, then manhole 2
// narrowed in memory, so that the calculation starts from the pressures of
// the example), loaded from its file, or imported anew after "New".
TEST(NarrowedManhole, TheAirFlowsDoNotDependOnHowTheProjectCameIn) {
    FacilityRun example("municipal");
    ASSERT_EQ(example.status, 0) << example.file("auto.err");
    Session& s = *example.s;
    ASSERT_GT(s.calc.unitresults[2].p, 0.0f);
    unitrec& m2 = s.project.units[2];
    m2.cmarea = 25.44f;
    m2.rad = 10.24f;
    Engine e = s.engine();
    totalcalculate(e);
    const auto made = airflows(s);

    // Loaded from the file the unattended run saved.
    Narrowed loaded;
    Session& l = loaded.s();
    l.project.loadname = loaded.run.work + "municipal.wwd";
    l.project.loadbyname = 1;
    ASSERT_TRUE(cmdload(l));
    l.calc.compoundindex = 1;
    ASSERT_EQ(l.project.units[2].cmarea, 25.44f);
    ASSERT_EQ(l.project.units[2].rad, 10.24f);
    Engine le = l.engine();
    totalcalculate(le);
    const auto afterload = airflows(l);

    // "New", then the three sheets imported.
    cmdnew(l);
    const std::string base = loaded.run.work + "municipal";
    ASSERT_TRUE(exchange::importunitsheet(l, base + ".unt", 1).ok);
    ASSERT_TRUE(exchange::importcompoundsheet(l, base + ".cmp", 1).ok);
    ASSERT_TRUE(exchange::importwastesheet(l, base + ".was", 1).ok);
    l.calc.compoundindex = 1;
    totalcalculate(le);
    const auto afterimport = airflows(l);

    for (std::size_t k = 0; k < made.size(); ++k)
        for (std::size_t j = 0; j < 2; ++j) {
            SCOPED_TRACE("unit slot " + std::to_string(k) + (j == 0 ? " vent" : " line"));
            EXPECT_NEAR(afterload[k][j], made[k][j], 1.0);
            EXPECT_NEAR(afterimport[k][j], made[k][j], 1.0);
        }
    EXPECT_LT(made[1][0], -40000.0f); // manhole 2 lets most of 50 L/s out
}

// With a pressure increment of 0 the pressures never move and the network
// cannot balance: the unattended mode "A$", which calculates the project for
// its summary several times and again for the unit balance, writes the
// message to auto.err once.
TEST(NarrowedManhole, TheUnattendedModeWritesTheMessageOnce) {
    Narrowed n;
    ASSERT_EQ(n.run.status, 0) << n.errors();
    n.s().project.generalSettings().convergenceIncrement() = 0;
    ASSERT_TRUE(saveproject(n.s(), n.run.work + "stuck"));
    n.run.rerun({}, "A$" + n.run.work + "stuck.wwd");
    EXPECT_EQ(n.run.status, 1);
    const std::string errors = n.errors();
    std::size_t count = 0;
    for (std::size_t at = errors.find("did not converge"); at != std::string::npos;
         at = errors.find("did not converge", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << errors;
}

// The municipal example with a wind no path can give any more (1e30 cm/s,
// as the settings took it before they were bounded): the air flows
// overflow, and the message says that a residual that is no number means
// flows beyond any air can carry, naming the settings by their captions,
// where it said "the residual is error cm3/s".
TEST(MunicipalAirFlows, AResidualThatIsNoNumberIsSaidToBeOne) {
    FacilityRun run{"municipal"};
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    // The project in a session whose boxes are kept, as the window shows them.
    platform::HeadlessPlatform headless;
    Session s(headless.platform());
    ASSERT_FALSE(startup(s.databases, run.work, s.calc.curcompound, s.platform));
    s.loadunittypes();
    s.project = run.s->project;
    s.project.generalSettings().windSpeed() = 1e30f;
    updatewith(s, 1);
    EXPECT_EQ(s.calc.resultstate, Calc::Results::Stopped);
    std::string said;
    for (const auto& m : headless.messages.shown) said += m.text + "|";
    EXPECT_EQ(said.find("error cm3/s"), std::string::npos) << said;
    EXPECT_NE(said.find("The air flows of the collection system did not converge: the residual is no number after "),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("A residual that is no number means the air flows grew beyond any that air can carry."),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("check the wind speed, air temperature and relative humidity of the general settings"),
              std::string::npos)
        << said;
    EXPECT_NE(s.calc.stopnote.find("(residual no number)"), std::string::npos) << s.calc.stopnote;
}

} // namespace
} // namespace tarven::testing

namespace tarven::app {
namespace {

using tarven::testing::control;

// The same from the main window: a summary of the View menu calculates the
// project several times and shows one box; the "Update" button shows it
// again, and so does the material balance, which calculates once more.
class NarrowedWindow : public MainWindowFixture {
protected:
    reports::EngineSums sums{session->compoundsums};
};

TEST_F(NarrowedWindow, EachActionShowsTheMessageOnce) {
    window->addReports(printer, &sums);
    window->show();
    tarven::testing::TempDir d;
    d.write("municipal.unt", tarven::testing::narrowedsheet());
    const std::string base = std::string(TARVEN_EXAMPLES_DIR) + "municipal/municipal";
    headless.files.answers = {d.file("municipal.unt"), base + ".cmp", base + ".was"};
    for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"})
        control<QAction>(window.get(), item)->trigger();
    QTest::mouseClick(control<QPushButton>(window.get(), "Command6"), Qt::LeftButton); // "Return from waste edit"
    session->project.generalSettings().convergenceIncrement() = 0;
    auto boxes = [this] {
        return std::count_if(headless.messages.shown.begin(), headless.messages.shown.end(),
                             [](const platform::MessageRequest& m) {
                                 return m.text.find("did not converge") != std::string::npos;
                             });
    };
    auto trigger = [this](const char* name) {
        QAction* a = window->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        a->trigger();
    };
    trigger("cmdemissumII");
    EXPECT_EQ(boxes(), 1);
    for (QPushButton* b : window->findChildren<QPushButton*>(QStringLiteral("Command5")))
        if (b->window() == window.get()) QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(boxes(), 2);
    trigger("cmdmatbal");
    EXPECT_EQ(boxes(), 3);
}

} // namespace
} // namespace tarven::app
