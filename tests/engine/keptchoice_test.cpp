// The compound chosen for evaluation over a command that works on other
// compounds: afterwards the chosen place, the editor's slot, the mixture's
// component and the compound label are as before; the record is the chosen
// place's as the project then holds it when it was that place's record
// (estimates a command stored in it stay), and any other record (one only
// looked up) comes back as it was. Kept results put the project back first:
// the chosen compound is then its record from before.
#include "enginefixture.h"

#include "core/fixedrec.h"
#include "engine/keptresults.h"

#include <gtest/gtest.h>

#include <string>

namespace tarven::testing {
namespace {

compoundrec named(const char* name, std::int16_t number) {
    compoundrec c;
    c.name = fixedText(name, 40);
    c.number = number;
    return c;
}

// What a command that goes over the compounds leaves behind: the last of
// them current, in its slot, named on the label, its editor's slot, and an
// estimate stored in slot 2.
void goover(EngineWorld& w) {
    w.project.compounds[2].hl = 0.0066f;
    w.calc.curcompound = w.project.compounds[3];
    w.calc.compoundindex = 3;
    w.calc.editslot = 3;
    w.calc.mixture.mixcompoundindex[1] = 3;
    w.window.setcompoundcaption(w.calc.curcompound.name);
}

TEST(KeptChoice, TheChosenCompoundItsPlacesAndItsLabelComeBack) {
    struct Case {
        const char* what;
        std::int16_t chosen;    // compoundindex before
        bool fromslot;          // curcompound was that place's record
        bool results;           // kept results (the project put back) instead of the choice alone
        float hl;               // the Henry's law constant of the chosen record after
    };
    const Case cases[] = {
        {"the chosen place's record takes the stored estimate", 2, true, false, 0.0066f},
        {"a record only looked up comes back as it was", 2, false, false, 0.0f},
        {"no place chosen: the record as it was", 0, false, false, 0.0f},
        {"kept results: the project and the record from before", 2, true, true, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EngineWorld w;
        w.project.compounds[3] = named("2-butanone", 40);
        w.calc.compoundindex = k.chosen;
        w.calc.editslot = -17;
        w.calc.mixture.mixcompoundindex[1] = k.chosen;
        w.calc.curcompound = k.fromslot ? w.project.compounds[2] : named("acrolein", 9);
        const compoundrec before = w.calc.curcompound;
        w.window.setcompoundcaption(before.name);
        w.window.log.clear();
        if (k.results) {
            const KeptResults kept(w.project, w.calc, w.window);
            goover(w);
        } else {
            const KeptChoice kept(w.project, w.calc, w.window);
            goover(w);
        }
        EXPECT_EQ(w.calc.compoundindex, k.chosen);
        EXPECT_EQ(w.calc.editslot, -17);
        EXPECT_EQ(w.calc.mixture.mixcompoundindex[1], k.chosen);
        EXPECT_EQ(w.calc.curcompound.name, before.name);
        EXPECT_EQ(w.calc.curcompound.number, before.number);
        EXPECT_EQ(w.calc.curcompound.hl, k.hl);
        EXPECT_EQ(w.window.compoundlabel(), before.name);
        // The label was named once by the command and once again after it.
        EXPECT_EQ(w.window.log.size(), 2u);
        EXPECT_EQ(w.project.compounds[2].hl, k.results ? 0.0f : 0.0066f);
    }
}

} // namespace
} // namespace tarven::testing
