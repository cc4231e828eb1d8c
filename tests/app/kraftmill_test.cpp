// The kraft mill's effluent plant (facilities/kraft-mill) as laid, its
// foul-condensate stripper at 20 actual trays with the tray-estimate option,
// and the same stripper at 20 and at 6 theoretical stages, each calculated
// through "auto[kraft]", facility_summary and "A$" on the set the run
// saved, and imported through the main window's three imports with Update,
// whose stripper window shows the column's trays and removal. The paths give
// the same figures to the last place; the laid plant gives those of 6
// theoretical stages (the tray efficiency at methanol's K at 100 C, 8.01, is
// the table's last 0.3); hydrogen sulfide, which has no group code, is
// stripped on its own Henry's law constant.
#include "facilityrun.h"
#include "reportwindowfixture.h"

#include "support/tempdir.h"
#include "support/windowtest.h"

#include "core/textutil.h"
#include "engine/sums.h"
#include "reports/summaries/systemsums.h"
#include "unitinput/ui/frmstripper.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

namespace fs = std::filesystem;
using tarven::testing::control;
using tarven::testing::FacilityRun;
using tarven::testing::TempDir;

constexpr int kCompounds = 6;
constexpr int kStripper = 18;
constexpr int kMethanol = 1, kHydrogenSulfide = 2;

// The all-compound sums of project compounds 1 to 6, as a path left them
// (the load entering in g/s, the rest shares of it).
using Figures = std::vector<compoundsumrec>;
Figures figuresof(const CompoundSums& sums) {
    Figures out;
    for (int i = 1; i <= kCompounds; ++i) out.push_back(sums.sums(i));
    return out;
}
std::string shown(const Figures& f) {
    std::string out;
    for (const compoundsumrec& s : f)
        out += "load " + std::to_string(s.sumWaste) + " emitted " + std::to_string(s.sumEmis) + " exit " +
               std::to_string(s.sumExit) + " removed " + std::to_string(s.sumRemov) + " control " +
               std::to_string(s.sumcontrol) + "\n";
    return out;
}

// The plant's three sheets in a folder of `d`, with the units sheet `unt`
// of the fixture in place of kraft.unt; the folder.
std::string kraftsheets(TempDir& d, const std::string& unt) {
    const std::string folder = d.folder("sheets");
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "kraft-mill/";
    fs::copy_file(from + unt, folder + "kraft.unt");
    fs::copy_file(from + "kraft.cmp", folder + "kraft.cmp");
    fs::copy_file(from + "kraft.was", folder + "kraft.was");
    return folder;
}

// "A$" on the saved set `wwd` in a program started afresh: its exit
// status and its figures.
struct Agauto {
    int status = -1;
    std::string errors;
    Figures figures;
};
Agauto agauto(const std::string& wwd) {
    FacilityRun run("");
    const std::string out = run.d.folder("out");
    run.rerun({}, "A$" + wwd + "|" + out);
    return {run.status, run.file("auto.err"), figuresof(run.s->compoundsums)};
}

class KraftMill : public ReportWindowFixture {
protected:

    // File > the three imports of the sheets of `folder`, and Update on the
    // first compound.
    void windowimport(const std::string& folder) {
        headless.files.answers = {folder + "kraft.unt", folder + "kraft.cmp", folder + "kraft.was"};
        headless.messages.shown.clear();
        for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"})
            if (QAction* a = control<QAction>(window.get(), item)) a->trigger();
        if (QPushButton* back = mainbutton("Command6")) QTest::mouseClick(back, Qt::LeftButton);
        EXPECT_EQ(session->project.unitcount, 34);
        EXPECT_EQ(session->mainview().list3().count(), kCompounds);
        update();
    }

    // The stripper window of unit 18 opened from its pop-up ("Edit
    // Properties"): its theoretical trays and fraction removed for the
    // current compound.
    std::pair<std::string, std::string> stripperreadout() {
        QGroupBox* popup = popupof(kStripper);
        if (!popup) {
            ADD_FAILURE() << "no pop-up of the stripper";
            return {};
        }
        QTest::mouseClick(control<QPushButton>(popup, "Command2", 0), Qt::LeftButton);
        QApplication::processEvents();
        auto* w = window->findChild<unitinput::ui::FrmStripper*>(QStringLiteral("frmStripper"));
        if (!w || !w->isVisible()) {
            ADD_FAILURE() << "no stripper window";
            return {};
        }
        std::pair<std::string, std::string> out{control<QLabel>(w, "Label21")->text().toStdString(),
                                                control<QLabel>(w, "Label13")->text().toStdString()};
        delete w;
        return out;
    }

    // Every path on the plant whose units sheet is `unt`: the figures they
    // share (each path's equal to the last place); the plant imported in the
    // window and calculated there.
    Figures everypath(const std::string& unt) {
        TempDir d;
        const std::string folder = kraftsheets(d, unt);

        FacilityRun run("kraft", folder);
        EXPECT_EQ(run.status, 0) << run.file("auto.err");
        EXPECT_EQ(run.file("auto.err"), "");
        const Figures autorun = figuresof(run.s->compoundsums);

        const tarven::testing::FacilitySummary summary = tarven::testing::facilitysummaryof("kraft", folder);
        EXPECT_EQ(summary.status, 0) << summary.output;
        EXPECT_EQ(summary.errors, "");
        summary.expectrowsaddtoone();
        // facility_summary runs the same mode in a program of its own: its
        // totals are those of the run in process.
        const std::string totals = summary.output.substr(summary.output.find("FACILITY TOTALS"));
        for (int i = 1; i <= kCompounds; ++i) {
            const compoundsumrec& s = autorun[static_cast<std::size_t>(i - 1)];
            const std::string name(trimright(run.s->project.compounds[static_cast<std::size_t>(i)].name));
            const std::size_t at = totals.find("  " + name + " ");
            EXPECT_NE(at, std::string::npos) << name << "\n" << totals;
            if (at == std::string::npos) continue;
            std::istringstream row(totals.substr(at + 2 + name.size()));
            double in = 0, share = 0, air = 0;
            row >> in >> share >> air;
            EXPECT_NEAR(in, systemload(s), 0.0005 * systemload(s)) << name;
            EXPECT_NEAR(share, s.sumEmis, 0.00005 + 1e-9) << name;
            EXPECT_NEAR(air, s.sumEmis * systemload(s), 0.0005 * s.sumEmis * systemload(s)) << name;
        }

        const Agauto autoset = agauto(run.work + "kraft.wwd");
        EXPECT_EQ(autoset.status, 0) << autoset.errors;
        EXPECT_EQ(autoset.figures, autorun) << "A$ on the set \"auto[kraft]\" saved:\n"
                                            << shown(autoset.figures) << "against\n"
                                            << shown(autorun);

        windowimport(folder);

        // Hydrogen sulfide, all in the foul condensate, leaves the stripper
        // with its vapour for the incinerator, which takes 99 % of it: about
        // 1 % of what enters is emitted (before, all of it passed the
        // stripper and 84 % was emitted downstream).
        const compoundsumrec& h2s = autorun[kHydrogenSulfide - 1];
        EXPECT_GT(h2s.sumcontrol, 0.98f) << shown(autorun);
        EXPECT_LT(h2s.sumEmis, 0.011f) << shown(autorun);
        return autorun;
    }

    reports::EngineSums sums{session->compoundsums};
};

// The figures of two plants equal within the single-precision rounding of
// the sums (the trays of the efficiency table, 0.3 x 20, come out as 6 in
// the last place of a single).
void expectsameplant(const Figures& a, const Figures& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE("compound " + std::to_string(k + 1));
        const auto near = [](float x, float y) { return std::fabs(x - y) <= 4e-7f * std::max(std::fabs(x), std::fabs(y)) + 1e-30f; };
        EXPECT_TRUE(near(a[k].sumEmis, b[k].sumEmis)) << a[k].sumEmis << " " << b[k].sumEmis;
        EXPECT_TRUE(near(a[k].sumExit, b[k].sumExit)) << a[k].sumExit << " " << b[k].sumExit;
        EXPECT_TRUE(near(a[k].sumRemov, b[k].sumRemov)) << a[k].sumRemov << " " << b[k].sumRemov;
        EXPECT_TRUE(near(a[k].sumcontrol, b[k].sumcontrol)) << a[k].sumcontrol << " " << b[k].sumcontrol;
    }
}

TEST_F(KraftMill, TheLaidPlantGivesOneFigureByEveryPathAndThoseOfSixTheoreticalStages) {
    const Figures laid = everypath("kraft.unt");
    TempDir d;
    FacilityRun six("kraft", kraftsheets(d, "kraft-stripper-6-theoretical.unt"));
    expectsameplant(laid, figuresof(six.s->compoundsums));

    // Methanol, worked out by hand: the column at 14.7 psia runs at 100 C;
    // steam 0.15 at 50 psig on a feed at 95 C gives L/G = 6.5366; at K
    // 8.01 (its constant at 100 C) the efficiency table gives 0.3, 6
    // theoretical trays, and the stage equation a fraction removed of
    // 0.92842. The stripper window shows both for the unit as calculated.
    ASSERT_EQ(session->calc.compoundindex, kMethanol);
    const auto [trays, removed] = stripperreadout();
    EXPECT_EQ(trays.rfind("theo. trays=", 0), 0u) << trays;
    EXPECT_EQ(leadingnumber(trays.substr(trays.find('=') + 1)), 6.0) << trays;
    EXPECT_NEAR(leadingnumber(removed), 0.92842, 0.0003) << removed;
    // Methanol's emission: 1.563 g/s where the 20 stages of the sheet
    // were taken as theoretical (0.994 g/s).
    EXPECT_NEAR(laid[kMethanol - 1].sumEmis * systemload(laid[kMethanol - 1]), 1.563, 0.0005);
}

TEST_F(KraftMill, TwentyTheoreticalStagesGiveOneFigureByEveryPath) {
    const Figures twenty = everypath("kraft-stripper-20-theoretical.unt");
    // The 20 stages remove methanol as the stage equation gives at K 8.01:
    // 0.99680 of it; the plant then emits 0.994 g/s.
    EXPECT_NEAR(twenty[kMethanol - 1].sumEmis * systemload(twenty[kMethanol - 1]), 0.994, 0.0005);
    const auto [trays, removed] = stripperreadout();
    EXPECT_EQ(leadingnumber(trays.substr(trays.find('=') + 1)), 20.0) << trays;
    EXPECT_NEAR(leadingnumber(removed), 0.99680, 0.0001) << removed;
}

TEST_F(KraftMill, SixTheoreticalStagesGiveOneFigureByEveryPath) {
    everypath("kraft-stripper-6-theoretical.unt");
    const auto [trays, removed] = stripperreadout();
    EXPECT_EQ(leadingnumber(trays.substr(trays.find('=') + 1)), 6.0) << trays;
    EXPECT_NEAR(leadingnumber(removed), 0.92842, 0.0003) << removed;
}

} // namespace
} // namespace tarven::app
