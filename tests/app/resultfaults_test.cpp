// A model given a value outside its range by a path that does not check it:
// the calculation stops for the compound where the unit's results are
// stored, naming compound, unit and value, instead of reporting a negative
// emission as a result; in the main window through its message box, in the
// unattended mode as a line of auto.err and exit status 1.
#include "facilityrun.h"
#include "mainwindowfixture.h"

#include "core/fixedrec.h"
#include "core/textutil.h"
#include "engine/unitparms.h"
#include "support/spoilparm.h"
#include "support/windowtest.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// The oil-film fraction of an open quiescent surface (type 21): parameter
// element 9, row 19 of its sheet.
constexpr int kOilFilm = 9;

// The process example with the oil-water separator's (unit 7) oil-film
// fraction spoilt as the calculation loads the unit's parameters: no entry
// check sees it. It took in 0.136 g/s of benzene and emitted -0.697
// g/s (so here); the batch summary listed benzene -6139, toluene -4507, chloroform
// -4200 and the run ended with status 0. Now every compound the unit fails
// stops at unit 7, auto.err says so, the status is 1, and the batch summary
// and the report give those compounds no figures (each field of the file
// reads "stopped"), and no other compound a figure below 0.
TEST(ResultFaults, AnOilFilmFractionOutsideItsRangeStopsTheAutoRun) {
    for (float film : {-0.5f, 10.0f}) {
        SCOPED_TRACE(film);
        FacilityRun run("process");
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        const std::vector<std::string> good = crlflines(run.file("auto[process].out"));
        ASSERT_FALSE(good.empty());
        const auto spoil = [film](Session& s) { spoilparm(s, 7, kOilFilm, film); };
        // "A$" on the saved set: it wrote "TOTAL EMISSIONS ALL COMPOUNDS
        // -1.68E-01 g/s" with status 0; now its summary gives the stopped
        // compounds no figures and its total is not below 0.
        const std::string out = run.d.folder("out");
        run.rerun(spoil, "A$" + run.work + "process.wwd|" + out);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.file("auto.err").find("stopped at unit 7 (oil-water separato)"), std::string::npos)
            << run.file("auto.err");
        const std::string agauto = readFile(out + "agauto.txt");
        EXPECT_NE(agauto.find("calculation stopped: no figures"), std::string::npos) << agauto;
        EXPECT_EQ(agauto.find("TOTAL EMISSIONS ALL COMPOUNDS          -"), std::string::npos) << agauto;

        run.rerun(spoil);
        EXPECT_EQ(run.status, 1);
        const std::vector<std::string> err = crlflines(run.file("auto.err"));
        ASSERT_FALSE(err.empty()) << run.file("auto.err");
        // (The unit's name holds 18 characters.) An oil film of 10 leaves
        // benzene's emission positive: a compound after it stops.
        const std::string compound = film < 0 ? "benzene" : "methanol";
        EXPECT_EQ(err[0].rfind("The calculation of " + compound +
                                   " stopped at unit 7 (oil-water separato): its emission e came out as -",
                               0),
                  0u)
            << err[0];
        const std::vector<std::string> file = crlflines(run.file("auto[process].out"));
        ASSERT_EQ(file.size(), good.size());
        // An oil film below 0 stops every compound but phenol and methanol
        // at the separator; one of 10 stops methanol alone.
        const std::vector<std::string> expectstopped =
            film < 0 ? std::vector<std::string>{"benzene", "toluene", "ethylbenzene", "m-xylene", "chloroform"}
                     : std::vector<std::string>{"methanol"};
        std::vector<std::string> stopped;
        for (std::size_t i = 0; i < file.size(); ++i) {
            const std::string name = good[i].substr(0, good[i].find('\t'));
            const std::size_t numberend = good[i].find('\t', name.size() + 1);
            if (file[i] == good[i].substr(0, numberend) + "\tstopped\tstopped\tstopped\tstopped\tstopped\tstopped") {
                stopped.push_back(name);
                EXPECT_NE(run.file("auto.err").find("The calculation of " + name + " stopped"), std::string::npos)
                    << name;
            } else {
                // The film changes every compound's figures; none is below 0.
                std::istringstream fields(file[i].substr(numberend + 1));
                int values = 0;
                for (double v; fields >> v; ++values) EXPECT_GE(v, 0) << file[i];
                EXPECT_TRUE(fields.eof()) << file[i];
                EXPECT_EQ(values, 6) << file[i];
            }
        }
        EXPECT_EQ(stopped, expectstopped);
    }
}

// The farm example with the barn's (unit 1) number of animals or mass per
// animal (rows 13 and 14 of its sheet, elements 3 and 4) at -1: the field
// application downstream (unit 3) emitted less than nothing. Ammonia's
// calculation stops there, naming it, the run exits 1, and the batch
// summary gives ammonia no figures.
TEST(ResultFaults, ANegativeHerdStopsTheFarmRun) {
    for (int element : {3, 4}) {
        SCOPED_TRACE(element);
        FacilityRun run("farm");
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        const std::string good = run.file("auto[farm].out");
        run.rerun([element](Session& s) { spoilparm(s, 1, element, -1); });
        EXPECT_EQ(run.status, 1);
        const std::vector<std::string> err = crlflines(run.file("auto.err"));
        ASSERT_FALSE(err.empty());
        EXPECT_EQ(err[0].rfind("The calculation of ammonia stopped at unit 3 (field application): its emission e "
                               "came out as -",
                               0),
                  0u)
            << err[0];
        const std::vector<std::string> file = crlflines(run.file("auto[farm].out"));
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(file[0], "ammonia\t 75\tstopped\tstopped\tstopped\tstopped\tstopped\tstopped");
        EXPECT_EQ(file.size(), crlflines(good).size());
    }
}

} // namespace
} // namespace tarven::testing

namespace tarven::app {
namespace {

// "Update" on a surface whose oil-film fraction is 10, far outside 0 to 1
// (the surface's own water then strips less than nothing): the box
// names the compound, the unit and the emission; the sheet shows no result
// and the project still needs an update. A fraction within its range
// calculates as before.
TEST_F(MainWindowFixture, UpdateStopsAtAUnitWhoseModelEmitsLessThanNothing) {
    surfaceproject();
    session->project.units[1].name = fixedText("separator", 18);
    *treatmentfield(session->project.units[1], 9) = 10;
    session->project.needupdate = 1;
    QTest::mouseClick(tarven::testing::control<QPushButton>(window.get(), "Command5"), Qt::LeftButton);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    const platform::MessageRequest& box = headless.messages.shown[0];
    EXPECT_EQ(box.title, "Calculation");
    EXPECT_EQ(box.text.rfind("The calculation of " + std::string(trimright(session->project.compounds[1].name)) +
                                 " stopped at unit 1 (separator): its emission e came out as -",
                             0),
              0u)
        << box.text;
    EXPECT_EQ(session->calc.unitresults[1].e, 0);
    EXPECT_EQ(session->calc.unitresults[1].cin, 0);
    EXPECT_EQ(session->project.needupdate, 1);

    *treatmentfield(session->project.units[1], 9) = 0.5f;
    QTest::mouseClick(tarven::testing::control<QPushButton>(window.get(), "Command5"), Qt::LeftButton);
    EXPECT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_GT(session->calc.unitresults[1].e, 0);
    EXPECT_EQ(session->project.needupdate, 0);
}

} // namespace
} // namespace tarven::app
