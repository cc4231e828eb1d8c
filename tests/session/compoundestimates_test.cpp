// The estimation chain, the property report and the look-up over a
// session: the compound of its calculation state, the slot the compound
// windows work on, the estimate-report switch and the windows they read.
#include "session/compoundestimates.h"
#include "session/session.h"

#include "estimation/estfixture.h"

#include "core/numtext.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tarven;
using namespace tarven::testing;

namespace {

struct MenuItem : BiorateCorrelationItem {
    bool checked() const override { return true; }
};
struct Stripper : StripperReadout {
    bool efficiencyselected() const override { return true; }
    std::string trayratiocaption() const override { return "0.5"; }
};

class SessionEstimates : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(unifac::loadunifac(TARVEN_BUILD_DATA_DIR, session->databases.unifac, error)) << error;
        ASSERT_TRUE(session->databases.params.open(TARVEN_BUILD_DATA_DIR, &error)) << error;
        // The groups of toluene, with a biorate for the aromatic CH.
        session->databases.unifac.fragdata[kACH].biorate = 0.02f;
        compoundrec& c = session->calc.curcompound;
        c = withProperties(toluene(150));
        c.k100 = 20;
        c.hlref = 1;
    }

    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    MenuItem item;
    Stripper stripper;
};

} // namespace

TEST_F(SessionEstimates, TheChainWorksOnTheSessionsCompoundAndSlot) {
    session->calc.editslot = 3;
    session->compoundestimates.windows.biorate = &item;
    std::int16_t hascode = 0;
    autoprops(*session, hascode);
    EXPECT_EQ(hascode, 1);
    EXPECT_FLOAT_EQ(session->calc.curcompound.k1, 0.1f); // 5 x 0.02 from the groups
    EXPECT_EQ(session->project.compounds[3], session->calc.curcompound);

    std::string note;
    autopropsnote(*session, hascode, note);
    EXPECT_EQ(note, " k1 UNF");

    session->compoundestimates.estimatereport = 1;
    session->calc.curcompound.kmax = 0;
    propreport(*session, 25);
    EXPECT_EQ(session->report.line(4), " The following compound properties are estimated.");
    EXPECT_EQ(session->compoundestimates.refchoice, 1);
}

TEST_F(SessionEstimates, TheLookUpReadsTheStripperWindowAndTheTables) {
    session->calc.propworklist.setNumber(64, 10);
    session->compoundestimates.windows.stripper = &stripper;
    std::string value, label;
    propbycolumn(*session, 25, 11, 0, value, label);
    // 3 theoretical trays at K 20 and L/V 2 (see propreport_test.cpp).
    EXPECT_EQ(label, "Steam fr");
    EXPECT_EQ(value, fmtnum(9990.0 / 9999.0));
    session->compoundestimates.tables.collection[5] = 0.5f;
    propbycolumn(*session, 25, 15, 5, value, label);
    EXPECT_EQ(value, ".5");
}
