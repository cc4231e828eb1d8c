// The municipal sewer with the radius of one pipe changed: the industrial
// lateral (unit 8, whose waste drops in at 10 L/s) or manhole 1. Where the
// lateral's flow fills its pipe, the rounding of its water area left a
// headspace of 1e-7 cm2 for one radius and none for the next, and the air
// flows of the collection system had a balance or none by that alone
// (3.21 cm calculated, 3.3 cm ended "did not converge"). A full pipe now
// has no headspace, and a line head closed to the air draws in none of the
// air its water would displace: every radius is calculated, unattended and
// by Update, and radii on the same side of the one where the pipe stops
// running full give the same emissions.
#include "facilityrun.h"
#include "reportwindowfixture.h"

#include "support/batchfile.h"
#include "support/reportlines.h"
#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/testpaths.h"
#include "support/windowtest.h"

#include "collection/depthflow.h"
#include "collection/ventnetwork.h"
#include "core/textutil.h"
#include "core/ui/frmdisplay.h"
#include "reports/summaries/autosummary.h"
#include "reports/summaries/reporthost.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

constexpr int lateral = 8, manholeone = 1;

// The municipal example's sheets in `folder` with field 20 (the radius, cm)
// of unit `unit`'s line set to `radius`.
void municipalwith(const std::string& folder, int unit, const std::string& radius) {
    sheetswith(std::string(TARVEN_EXAMPLES_DIR) + "municipal/municipal", folder, "municipal", unit, 20, radius);
}

// One radius run unattended: the exit status and error file, the batch
// summary file's emissions (lb/yr) by compound, and whether the pipe ran
// full, with the air its opening took in.
struct RadiusRun {
    std::string radius;
    int status = -1;
    std::string errors;
    std::map<std::string, double> emitted;
    bool full = false;
    float vent = 0;
};

RadiusRun rununattended(int unit, const std::string& radius) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    municipalwith(sheets, unit, radius);
    FacilityRun run("municipal", sheets);
    RadiusRun r;
    r.radius = radius;
    r.status = run.status;
    r.errors = run.file("auto.err");
    // A compound whose calculation stopped has no emission.
    for (const BatchLine& b : batchfile(run.file("auto[municipal].out")).lines)
        if (!b.stopped) r.emitted[b.compound] = b.emitted;
    const unitrec& u = run.s->project.units[static_cast<std::size_t>(unit)];
    r.full = runsfull(u);
    r.vent = u.vent;
    return r;
}

// Every radius calculates (exit 0, nothing in auto.err, six compounds);
// the pipe runs full up to `fullupto` cm; neighbouring radii on the same
// side of that one give emissions within 1 % of each other; on the full
// side the unit draws no air, on the other the air its water displaces.
void expectsweep(int unit, const std::vector<std::string>& radii, double fullupto, float displaced) {
    std::vector<RadiusRun> runs;
    for (const std::string& r : radii) {
        SCOPED_TRACE("unit " + std::to_string(unit) + " radius " + r);
        runs.push_back(rununattended(unit, r));
        const RadiusRun& run = runs.back();
        EXPECT_EQ(run.full, std::stod(r) <= fullupto);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.emitted.size(), 6u);
        EXPECT_FLOAT_EQ(run.vent, run.full ? 0.0f : displaced);
    }
    int steps = 0;
    for (std::size_t k = 1; k < runs.size(); ++k) {
        const RadiusRun &a = runs[k - 1], &b = runs[k];
        SCOPED_TRACE("radii " + a.radius + " and " + b.radius);
        if (a.full != b.full) {
            ++steps;
            EXPECT_TRUE(a.full) << "the pipe runs full at the larger radius only";
            continue;
        }
        for (const auto& [compound, e] : a.emitted) {
            ASSERT_TRUE(b.emitted.count(compound)) << compound;
            EXPECT_NEAR(b.emitted.at(compound), e, 0.01 * std::max(e, b.emitted.at(compound))) << compound;
        }
    }
    EXPECT_EQ(steps, 1);
}

// The lateral from 1 to its 10.16 cm (it runs full up to 4.2 cm), with the
// radii that flipped between a balance and none.
TEST(FullPipes, EveryRadiusOfTheIndustrialLateralIsCalculatedUnattended) {
    expectsweep(lateral,
                {"1.0", "1.5", "1.59", "1.65", "1.7", "1.8", "2.5", "3.0", "3.21", "3.3", "3.4", "3.45", "3.5", "3.55",
                 "3.6", "3.7", "3.8", "4.2", "4.3", "5", "6", "8", "10.16"},
                4.2, 10000);
}

// Manhole 1 from 3 to its 19.05 cm (it runs full up to 8.75 cm).
TEST(FullPipes, EveryRadiusOfManholeOneIsCalculatedUnattended) {
    expectsweep(manholeone, {"3", "3.55", "4.5", "4.94", "5", "6", "8", "8.75", "9", "10", "12", "15", "19.05"}, 8.75,
                40000);
}

} // namespace
} // namespace tarven::testing

namespace tarven::app {
namespace {

using tarven::testing::control;

// The municipal set saved by an unattended run with the lateral's radius
// changed, loaded through the File menu.
class FullLateralWindow : public ReportWindowFixture {
protected:
    // The set with the lateral's radius `radius`, loaded, and Update with
    // chloroform: its figures.
    std::vector<float> loadandupdate(const std::string& radius) {
        const std::string sheets = dir.folder("sheets" + radius);
        tarven::testing::municipalwith(sheets, 8, radius);
        tarven::testing::FacilityRun run("municipal", sheets);
        EXPECT_EQ(run.status, 0) << run.file("auto.err");
        headless.messages.shown.clear();
        headless.files.answers = {run.work + "municipal.wwd"};
        control<QAction>(window.get(), "cmdload")->trigger();
        EXPECT_EQ(session->project.units[8].rad, std::stof(radius));
        choose("chloroform");
        update();
        EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
        EXPECT_EQ(session->calc.resultstate, Calc::Results::Complete) << session->calc.stopnote;
        // Chloroform's emission in the set's batch summary file (lb/yr) is
        // the units' emissions after Update.
        double units = 0;
        for (int u = 1; u <= session->project.unitcount; ++u)
            units += session->calc.unitresults[static_cast<std::size_t>(u)].e;
        const tarven::testing::BatchFile file = tarven::testing::batchfile(run.file("auto[municipal].out"));
        const auto chloroform = file.bycompound.find("chloroform");
        const double batch = chloroform == file.bycompound.end() ? -1 : chloroform->second.emitted;
        EXPECT_GT(batch, 0) << run.file("auto[municipal].out");
        EXPECT_NEAR(units * reports::poundsPerYearPerGram, batch, 1e-5 * batch);
        return figures();
    }
    tarven::testing::TempDir dir;
};

// 3.21 and 3.3 cm, both full: Update calculates each without a message and
// with the same figures; the vent pattern listing and the lateral's
// detailed report (its pop-up's "View") say that its line runs full and
// that it draws no air.
TEST_F(FullLateralWindow, UpdateCalculatesEitherRoundingOfAFullPipeAlike) {
    const std::vector<float> first = loadandupdate("3.21");
    const std::vector<float> second = loadandupdate("3.3");
    EXPECT_EQ(first, second);

    const std::string note = "The line of unit 8 (industrial lateral) runs full: no air moves along it.";
    control<QAction>(window.get(), "cmdvents2")->trigger();
    ASSERT_TRUE(reportwindow() && reportwindow()->isVisible());
    const std::vector<std::string> patterns = tarven::testing::shownlines(session->report, 2);
    const std::string joined = tarven::testing::joined(patterns);
    EXPECT_NE(joined.find(note), std::string::npos) << joined;
    EXPECT_NE(joined.find("none is drawn in at its opening"), std::string::npos) << joined;
    for (const std::string& l : patterns) EXPECT_LE(l.size(), 92u) << l;
    EXPECT_TRUE(pageto("runs full: no air moves along it."));
    tarven::testing::grabWindow(reportwindow(), "vent-patterns-full-lateral");

    const std::string detail = tarven::testing::joined(viewunitreport(8));
    EXPECT_NE(detail.find(note), std::string::npos) << detail;
    EXPECT_TRUE(pageto("runs full: no air moves along it."));
    tarven::testing::grabWindow(reportwindow(), "detail-full-lateral");
}

} // namespace
} // namespace tarven::app
