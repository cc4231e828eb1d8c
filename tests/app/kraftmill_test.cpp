// The kraft mill's effluent plant (facilities/kraft-mill) as laid, its
// foul-condensate stripper at 20 actual trays with the tray-estimate option,
// and the same stripper at 20 and at 6 theoretical stages, each calculated
// through "auto[kraft]", facility_summary and "A$" on the set the run
// saved, and imported through the main window's three imports with Update
// and the overall summary, whose stripper window shows the column's trays
// and removal, and "A$" on the set the window saved. The paths give
// the same figures to the last place; the laid plant gives those of 6
// theoretical stages (the tray efficiency at methanol's K at 100 C, 8.01, is
// the table's last 0.3); hydrogen sulfide, which has no group code, is
// stripped on its own Henry's law constant.
#include "kraftmillpaths.h"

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

constexpr int kStripper = 18;
constexpr int kMethanol = 1, kHydrogenSulfide = 2;

using kraft::Agauto;
using kraft::agauto;
using kraft::Figures;
using kraft::figuresof;
using kraft::kCompounds;
using kraft::kraftsheets;
using kraft::shown;

class KraftMill : public kraft::KraftWindow {
protected:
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

        // The window: View > "overall summary" calculates every compound of
        // the imported plant (whose start units the import drew), File >
        // Save writes it, and "A$" on that set calculates it afresh. Before,
        // both gave chloroform emitted .84957 against the sheets' .84942:
        // the air flows read the start units.
        headless.messages.shown.clear();
        clickmenu("mnuview", "cmdoverall");
        const Figures window = figuresof(session->compoundsums);
        EXPECT_EQ(window, autorun) << "the window's imports with Update:\n"
                                   << shown(window) << "against\n"
                                   << shown(autorun);
        const std::string saved = d.file("window.wwd");
        headless.files.answers = {saved};
        headless.messages.answers = {platform::Answer::Ok};
        clickmenu("mnufile", "cmdsave");
        const Agauto windowset = agauto(saved);
        EXPECT_EQ(windowset.status, 0) << windowset.errors;
        EXPECT_EQ(windowset.figures, autorun) << "A$ on the set the window saved:\n"
                                              << shown(windowset.figures) << "against\n"
                                              << shown(autorun);

        // Hydrogen sulfide, all in the foul condensate, leaves the stripper
        // with its vapour for the incinerator, which takes 99 % of it: about
        // 1 % of what enters is emitted (before, all of it passed the
        // stripper and 84 % was emitted downstream).
        const compoundsumrec& h2s = autorun[kHydrogenSulfide - 1];
        EXPECT_GT(h2s.sumcontrol, 0.98f) << shown(autorun);
        EXPECT_LT(h2s.sumEmis, 0.011f) << shown(autorun);
        return autorun;
    }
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
    {
        // "A$" on the set the window saved when the fixture was made, with
        // the air flows and loads of that calculation in its unit records.
        TempDir s;
        const std::string set = s.folder("set");
        for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
            fs::copy_file(std::string(TARVEN_FACILITY_FIXTURES) + "kraft-mill/kraft" + ext, set + "kraft" + ext);
        const Agauto shipped = agauto(set + "kraft.wwd");
        EXPECT_EQ(shipped.status, 0) << shipped.errors;
        EXPECT_EQ(shipped.figures, laid) << "A$ on the fixture's kraft.wwd:\n"
                                         << shown(shipped.figures) << "against\n"
                                         << shown(laid);
    }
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
