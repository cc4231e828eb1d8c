// The UNIFAC Henry's law estimates of the shipped compounds, as the listings
// and the compound editing window show them: an estimate whose water mixture
// lacks a main-group pair (the chloro-alkene group with water, which the
// published table does not give and the engines read as 0) says so wherever
// it is shown; one whose pairs are all published says nothing; the two
// database listings say which calculation their estimate is.
#include "compoundtools/estimateviews.h"
#include "compoundtools/henryreports.h"
#include "compoundtools/ui/compoundwindows.h"
#include "compoundtools/ui/frmedit.h"

#include "support/qtapp.h"
#include "support/windowtest.h"

#include "support/reportlines.h"

#include "platform/headless.h"
#include "session/session.h"
#include "session/startup.h"
#include "core/textutil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarven::compoundtools {
namespace {

using tarven::testing::shownlines;

const std::string kChloroAlkene = "no UNIFAC parameters for CL-(C=C) with H2O";

// Records of the shipped compound database.
constexpr int kAcrylonitrile = 12, kBenzene = 95, kPce = 148, kToluene = 150, kTce = 156;

class UnifacPairs : public ::testing::Test {
protected:
    void SetUp() override {
        const auto failure = startup(s.databases, std::string(TARVEN_BINARY_DIR) + "/bin/", s.calc.curcompound,
                                     s.platform);
        ASSERT_FALSE(failure) << failure->message;
        ASSERT_TRUE(s.databases.compounds.isOpen());
    }
    std::vector<std::string> lines() const { return shownlines(s.report); }
    // The line of a compound's name in a listing, and the one under it.
    std::pair<std::string, std::string> row(const std::string& name) const {
        const std::vector<std::string> all = lines();
        for (std::size_t i = 0; i + 1 < all.size(); ++i)
            if (all[i].rfind(name + " ", 0) == 0) return {all[i], all[i + 1]};
        ADD_FAILURE() << "no line of " << name;
        return {};
    }
    // The tab-separated row of a compound in the three-method table (its
    // name is the third field) and the line under it.
    std::pair<std::string, std::string> tabrow(const std::string& name) const {
        for (long i = 1; i < s.report.reportcount; ++i) {
            const std::string l = s.report.line(i);
            if (l.find("\t" + name + " ") != std::string::npos || l.find("\t" + name + "\t") != std::string::npos)
                return {l, s.report.line(i + 1)};
        }
        ADD_FAILURE() << "no row of " << name;
        return {};
    }
    CompoundEditor& edit(int record) {
        const compoundrec c = s.databases.compounds.master(record);
        s.project.compounds[1] = c;
        s.calc.curcompound = c;
        s.calc.editslot = 1;
        ed = std::make_unique<CompoundEditor>(s);
        ed->load();
        return *ed;
    }

    platform::HeadlessPlatform headless;
    Session s{headless.platform()};
    std::unique_ptr<CompoundEditor> ed;
};

// The three listings of the database's UNIFAC estimates. Each names its
// calculation at the head; tetrachloroethylene's and trichloroethylene's
// mixtures lack the chloro-alkene pair with water, and the line under their
// rows says so; the rows of compounds whose pairs are all published say
// nothing of it.
// - the aqueous validation: the missing pair under the two chloro-alkenes
//   (their estimates 0.24651 and 1.54944 y/x against 833 and 552 in the
//   database), nothing under benzene's, toluene's or acrylonitrile's;
// - the re-estimation from the groups: the two no longer take Henry's law
//   from a mixture without the pair, and their lines say why;
// - the three-method table: its key names both UNIFAC columns; the pair
//   stands on the line under a row whose mixture lacks it.
struct UnifacListing {
    const char* name;
    bool (*run)(Session&);
    std::string heading;            // the key line, or its start where `headingalso` is given
    std::string headingalso;        // a further part of the key line ("" where `heading` is all of it)
    bool tabbed;                    // rows of the tab-separated table (name in the third field)
    std::string missingpair;        // the line under a chloro-alkene's row
    std::vector<std::string> clean; // compounds whose pairs are all published
    std::string cleanlacks;         // what the line under their rows never holds
};

const UnifacListing kUnifacListings[] = {
    {"AqueousValidation", cmdunifacaqueous,
     "  estimated: UNIFAC aqueous parameters, x = 0.00001 in water at 25 C, times the record's vapor pressure", "",
     false, "      " + kChloroAlkene, {"benzene", "toluene", "acrylonitrile"}, "no UNIFAC parameters"},
    {"Reestimation", cmduniface,
     "  estimated: the estimation chain from the groups alone (Bp, vapor pressure, Antoine and Henry's law afresh)",
     "", false, "      not from UNIFAC: " + kChloroAlkene, {"benzene", "toluene"}, "UNIFAC"},
    {"ThreeMethodTable", cmdthreementhods, "  HL UNIFAC: the estimation chain",
     "HL UNIFAC mod.: UNIFAC aqueous parameters", true, "      " + kChloroAlkene, {"benzene", "toluene"},
     "no UNIFAC parameters"},
};

// The parameter's interface first: the fixture holds a whole session, and a
// base placed after it lies further from the object's start than the
// sanitizer's check of dynamic types accepts.
class UnifacListings : public ::testing::WithParamInterface<UnifacListing>, public UnifacPairs {};

TEST_P(UnifacListings, NameTheirCalculationAndTheMissingPair) {
    const UnifacListing& c = GetParam();
    ASSERT_TRUE(c.run(s));
    const std::string key = s.report.line(3);
    if (c.headingalso.empty()) {
        EXPECT_EQ(key, c.heading);
    } else {
        EXPECT_TRUE(key.starts_with(c.heading)) << key;
        EXPECT_NE(key.find(c.headingalso), std::string::npos) << key;
    }
    const auto under = [&](const std::string& name) { return (c.tabbed ? tabrow(name) : row(name)).second; };
    for (const char* name : {"tetrachloroethylene", "trichloroethylene"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(under(name), c.missingpair);
    }
    for (const std::string& name : c.clean) {
        SCOPED_TRACE(name);
        const std::string line = under(name);
        EXPECT_EQ(line.find(c.cleanlacks), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Listings, UnifacListings, ::testing::ValuesIn(kUnifacListings),
                         [](const ::testing::TestParamInfo<UnifacListing>& i) { return std::string(i.param.name); });

// The number after a pop-up's caption.
double after(const std::string& popup, const std::string& caption) {
    const std::size_t at = popup.find(caption);
    return at == std::string::npos ? std::nan("") : std::stod(popup.substr(at + caption.size()));
}

// The Henry's law pop-ups of the editing window. The general engine's K
// comes from the record's number (it was asked for compound 0, which ends
// the mixture's list: "UNIFAC K= 0.00E+00" and "UNIFAC (y/x 100) =0." for
// every compound). Benzene's values from tests/unifac/unifac_reference.py:
// gamma 2411.98 at 25 C and 1217.99 at 100 C at x = 0.00001 in water, times
// 95.129 / 760 atm (the vapour-pressure box) and the Antoine pressure at 100
// C, 1.78021 atm: 301.91 and 2168.29.
TEST_F(UnifacPairs, HenryPopupsGiveTheEstimateAndTheMissingPair) {
    const std::optional<std::string> benzene1 = mousetag(edit(kBenzene), 1);
    ASSERT_TRUE(benzene1);
    EXPECT_NEAR(after(*benzene1, "UNIFAC K= "), 301.91, 0.05) << *benzene1;
    EXPECT_NEAR(after(*benzene1, "UNIFACaqu="), 301.91, 0.05) << *benzene1;
    const std::optional<std::string> benzene11 = mousetag(*ed, 11);
    ASSERT_TRUE(benzene11);
    EXPECT_NEAR(after(*benzene11, "UNIFAC (y/x 100) ="), 2168.29, 2168.29 * 1e-3) << *benzene11;

    // Benzene's and toluene's pairs are all published; the chloro-alkenes'
    // mixtures lack one, and each pop-up ends with it.
    const std::pair<int, bool> records[] = {{kBenzene, false}, {kToluene, false}, {kPce, true}, {kTce, true}};
    for (const auto& [record, lackspair] : records) {
        SCOPED_TRACE(record);
        CompoundEditor& e = edit(record);
        for (int k : {1, 7, 11, 31}) {
            const std::optional<std::string> popup = mousetag(e, k);
            ASSERT_TRUE(popup) << k;
            if (lackspair)
                EXPECT_TRUE(popup->ends_with(kChloroAlkene)) << k << ": " << *popup;
            else
                EXPECT_EQ(popup->find("no UNIFAC"), std::string::npos) << k << ": " << *popup;
        }
    }
}

// The solubility pop-up of trichloroethylene in the editing window, as the
// mouse brings it up over the solubility box: its aqueous UNIFAC estimate
// ("UNIFACa =") rests on the same water mixture as the K pop-ups and names
// the pair it lacks, as they do; it named none.
TEST_F(UnifacPairs, TheSolubilityPopupOfTheWindowNamesTheMissingPair) {
    tarven::testing::testApplication();
    const compoundrec c = s.databases.compounds.master(kTce);
    s.project.compounds[1] = c;
    s.calc.curcompound = c;
    s.calc.editslot = 1;
    s.headlessview.compoundlist.entries = {std::string(trimright(c.name))};
    ui::CompoundWindows windows;
    ASSERT_TRUE(ui::opencompoundwindow(SubWindow::CompoundEditor, s, windows, nullptr));
    ui::FrmEdit* w = windows.edit;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QLineEdit* solubility = tarven::testing::control<QLineEdit>(w, "Text16");
    ASSERT_TRUE(solubility);
    const QPoint at(5, 5);
    QHelpEvent hover(QEvent::ToolTip, at, solubility->mapToGlobal(at));
    QApplication::sendEvent(solubility, &hover);
    const std::string popup = solubility->toolTip().toStdString();
    EXPECT_NE(popup.find("UNIFACa ="), std::string::npos) << popup;
    EXPECT_TRUE(popup.ends_with(kChloroAlkene)) << popup;
    // The pop-up as the user sees it beside the box.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "qtooltip_label" && top->isVisible())
            tarven::testing::grabWindow(top, "frmEdit-solubility-popup");
    tarven::testing::grabWindow(w, "frmEdit-trichloroethylene");
    delete windows.edit.data();
    delete windows.tagform.data();
}

// "view auto": tetrachloroethylene's K at 100 C, missing from the database,
// comes from its Henry's law at 25 C, not from UNIFAC, and the report says
// why; benzene's says nothing of missing pairs.
TEST_F(UnifacPairs, AutomaticViewSaysWhatTheUnifacValuesLack) {
    autoview(edit(kPce));
    std::vector<std::string> out = lines();
    const auto k100 =
        std::find(out.begin(), out.end(), " The K at 100 C is estimated from Henry's law at 25 C, not from UNIFAC:");
    ASSERT_NE(k100, out.end());
    EXPECT_EQ(*(k100 + 1), "   " + kChloroAlkene + ".");
    EXPECT_EQ(std::count(out.begin(), out.end(), "      unreliable UNIFAC values: " + kChloroAlkene), 1);
    autoview(edit(kBenzene));
    out = lines();
    EXPECT_EQ(std::count_if(out.begin(), out.end(),
                            [](const std::string& l) { return l.find("no UNIFAC parameters") != std::string::npos; }),
              0);
}

} // namespace
} // namespace tarven::compoundtools
