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

namespace tarven::testing {
namespace {

using analysis::ui::FrmOptzp;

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
    FrmOptzp* w = FrmOptzp::show(window, FrmOptzp::Context{s, [] {}, {}});
    QLineEdit* row = control<QLineEdit>(w, "Text3", 0);
    row->setFocus();
    row->selectAll();
    QTest::keyClicks(row, "7");
    QTest::mouseClick(control<QPushButton>(w, "Command1"), Qt::LeftButton);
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

} // namespace
} // namespace tarven::testing
