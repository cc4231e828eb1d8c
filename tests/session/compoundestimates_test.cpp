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

namespace {

// What a command that completes the project compounds says it stored: one
// line a compound whose record changed, each value that changed with what
// the record holds now, whichever kind of field it is; nothing of a record
// that did not change.
TEST(StoredEstimates, NameEveryChangedValueOfEveryChangedCompound) {
    Project before;
    before.compounds[1].name = fixedText("aniline", compoundfield::nameWidth);
    before.compounds[2].name = fixedText("methanol", compoundfield::nameWidth);
    before.compounds[3].name = fixedText("toluene", compoundfield::nameWidth);
    struct Case {
        const char* what;
        void (*change)(compoundrec&);
        std::string said; // after "aniline: "
    };
    const Case cases[] = {
        {"Henry's law constant", [](compoundrec& c) { c.hl = 1.9e-6f; },
         "Henry's law constant " + fmtnum(1.9e-6f) + " atm-m3/mol"},
        {"two values", [](compoundrec& c) { c.dv = 0.08f; c.k1 = 0.5f; },
         "diffusivity in air " + fmtnum(0.08f) + " cm2/s, K1 " + fmtnum(0.5f) + " L/g-hr"},
        {"a value to 0", [](compoundrec& c) { c.logkow = 0; }, ""},
        {"-0 for 0", [](compoundrec& c) { c.vp25 = -0.0f; }, ""},
        {"the group code", [](compoundrec& c) { c.code1 = fixedText("3110", compoundfield::code1Width); },
         "UNIFAC group code"},
        {"groups 19 to 21", [](compoundrec& c) { c.tail[1] = '7'; }, "UNIFAC group code"},
        {"the Henry's law reference", [](compoundrec& c) { c.hlref = 4; }, "Henry's law reference 4"},
        {"another entry", [](compoundrec& c) { c.hapflag = 1; }, "other entries of its record"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Project after = before;
        after.compounds[1].logkow = 0.9f;
        Project from = after;
        k.change(after.compounds[1]);
        const std::vector<std::string> stored = storedestimates(from.compounds, after, 3);
        // -0 is 0 to the comparison: nothing changed.
        if (k.said.empty() && std::string(k.what) == "-0 for 0") {
            EXPECT_TRUE(stored.empty()) << stored.front();
            continue;
        }
        const std::string logkow = "log10 octanol-water partition coefficient " + fmtnum(0.0f);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0], "aniline: " + (k.said.empty() ? logkow : k.said));
    }
    // Two compounds changed, one not: two lines in list order; a compound
    // beyond the count is not looked at.
    Project after = before;
    after.compounds[3].bp = 110.6f;
    after.compounds[1].mw = 93.13f;
    after.compounds[4].mw = 5;
    EXPECT_EQ(storedestimates(before.compounds, after, 3),
              (std::vector<std::string>{"aniline: molecular weight " + fmtnum(93.13f) + " g/mol",
                                        "toluene: boiling point " + fmtnum(110.6f) + " C"}));
    EXPECT_TRUE(storedestimates(before.compounds, before, 3).empty());
    EXPECT_EQ(storedestimatesnote("The report", {}),
              std::vector<std::string>{"The report stored nothing: no project compound lacked a property it estimates."});
    EXPECT_EQ(storedestimatesnote("The report", {"aniline: K1 .5 L/g-hr"}),
              (std::vector<std::string>{"The report stored these estimates in the project compounds:",
                                        "aniline: K1 .5 L/g-hr",
                                        "The figures of the last Update are of the compounds as they were: Update "
                                        "calculates them anew."}));
}

} // namespace
