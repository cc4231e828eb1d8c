// The optimization window over the refinery plant laid in the window
// (facilities/refinery-plant), as a user of the maintenance build reaches
// it: loaded by name, the window opened, a target row typed and Evaluate
// pressed.
#include "facilityrun.h"

#include "support/qtapp.h"
#include "support/windowtest.h"

#include "analysis/ui/frmoptzp.h"
#include "core/numtext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarven::testing {
namespace {

using analysis::ui::FrmOptzp;

// The optimization window opened on the session, the unit numbers `units`
// typed key by key into its rows from the first, and Evaluate pressed.
FrmOptzp* evaluated(QPointer<FrmOptzp>& window, Session& s, const std::vector<const char*>& units) {
    FrmOptzp* w = FrmOptzp::show(window, FrmOptzp::Context{s, [] {}, {}});
    int i = 0;
    for (const char* unit : units) {
        QLineEdit* row = control<QLineEdit>(w, "Text3", i++);
        row->setFocus();
        row->selectAll();
        QTest::keyClicks(row, unit);
    }
    QTest::mouseClick(control<QPushButton>(w, "Command1"), Qt::LeftButton);
    return w;
}

// The equalization tank (unit 7) takes up some of the phenol (the compound
// the plant opens with) that the lift station's vent link 13 brings in its air: its water leaves with more than
// its water brought, 0.77618593 g/s of 0.77617168, and its row showed the
// fraction remaining "frem:1.00002". The share counts the air's load with
// the water's: what leaves in the water of all that entered, at most 1.
TEST(RefineryOptimize, TheEqualizationTanksFractionRemainingIsAShare) {
    testApplication();
    LaidPlant plant("refinery-plant", "refinery");
    ASSERT_TRUE(plant.load());
    Session& s = plant.s;
    QPointer<FrmOptzp> window;
    FrmOptzp* w = evaluated(window, s, {"7"});
    grabWindow(w, "frmoptzp-refinery-tank");
    const std::string label = control<QLabel>(w, "Label9", 0)->text().toStdString();

    // The tank's balance: the water's and the air's loads in, the emission
    // and the water's load out.
    const resultrec& r = s.calc.unitresults[7];
    ASSERT_GT(r.vup, 0);
    ASSERT_GT(r.cout, r.cin);
    EXPECT_NEAR(r.cout, double(r.cin) + r.vup - r.e, 1e-6 * r.cin);
    const double share = r.cout / (double(r.cin) + r.vup);
    EXPECT_LE(share, 1.0);
    const std::size_t at = label.find(" frem:");
    ASSERT_NE(at, std::string::npos) << label;
    const std::string frem = label.substr(at + 6, label.find(';', at) - at - 6);
    EXPECT_EQ(frem, fmtnum(share)) << label;
    EXPECT_LE(leadingnumber(frem), 1.0) << label;
    delete window.data();
}

// The municipal works' rows through the window, Evaluate pressed: MH-3
// (24) and the vent link from the lift station (20) have no agitated
// surface (MH-3 showed "fr agit= -6624.475" from its vent fields, the link
// one from its air flow); the aeration basin (2) has one, with no aerators:
// 0 x its area per aerator over 30 m x 12 m is 0. A frem above 1 says the
// water took compound up from the line's gas.
TEST(RefineryOptimize, TheWorksRowsShowTheShareAgitatedOnlyOfABasin) {
    testApplication();
    LaidPlant plant("municipal-odour", "plant");
    ASSERT_TRUE(plant.load());
    Session& s = plant.s;
    const std::vector<const char*> units = {"24", "20", "14", "2"};
    QPointer<FrmOptzp> window;
    FrmOptzp* w = evaluated(window, s, units);
    const auto label = [&](int i) { return control<QLabel>(w, "Label9", i)->text().toStdString(); };
    EXPECT_EQ(control<QLabel>(w, "Label5", 0)->text().toStdString().substr(0, 4), "MH-3");
    EXPECT_EQ(label(0).substr(0, 7), " f bio=");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(label(i).find("fr agit"), std::string::npos) << units[i] << ": " << label(i);
    EXPECT_NE(label(3).find("; fr agit= 0.000"), std::string::npos) << label(3);
    for (int i = 0; i < 4; ++i) {
        const std::string l = label(i);
        const std::size_t at = l.find(" frem:");
        ASSERT_NE(at, std::string::npos) << l;
        const double frem = leadingnumber(l.substr(at + 6));
        EXPECT_EQ(frem > 1, l.find("(took up from gas)") != std::string::npos) << l;
    }
    EXPECT_EQ(control<QPushButton>(w, "Command7")->text().toStdString(), "Store rows");
    delete window.data();
}

} // namespace
} // namespace tarven::testing
