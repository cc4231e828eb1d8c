// The estimation chain measured against published values: for a fixed table
// of shipped compounds one published property is blanked, the chain runs as
// the program runs it (evaluation temperature 25 C, the shipped class
// defaults and group data), and the estimate is compared with the value the
// compound database holds (data/src/compounds_master.tsv names the source of
// each). An estimate that rests on group data the program lacks carries the
// flag that says so (a Henry's law from UNIFAC gives way to the class
// default, and the note says why); every other one lies within the row's
// tolerance.
#include "estfixture.h"

#include "core/project.h"
#include "estimation/estimationchain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace tarven;
using namespace tarven::testing;

namespace {

// One case: the record, the property blanked, and either the tolerance (a
// factor for vapour pressure and Henry's law, kelvin for the boiling point,
// log units for log Kow) or the reason the estimate must be flagged with.
struct Case {
    int record;
    const char* name;
    Estimate property;
    double tolerance;
    const char* flag;
};

// The tolerances are the methods' typical errors: vapour pressure from the
// boiling point within a factor of 1.5 (the gases included), Henry's law
// from UNIFAC within 1.5 to 2, the group boiling point within 10 K, log Kow
// from UNIFAC within 0.5.
const Case kCases[] = {
    {333, "ethane", Estimate::vp, 1.5, nullptr},
    {334, "propane", Estimate::vp, 1.5, nullptr},
    {338, "propene", Estimate::vp, 1.5, nullptr},
    {150, "toluene", Estimate::hl, 1.5, nullptr},
    {164, "ethene, chloro-", Estimate::vp, 1.5, nullptr}, // vinyl chloride
    {38, "chloroform", Estimate::hl, 1.5, nullptr},
    {148, "tetrachloroethylene", Estimate::hl, 0, "no UNIFAC parameters for CL-(C=C) with H2O"},
    {90, "hexachloro-1,3-butadiene", Estimate::hl, 0, "no UNIFAC parameters for CL-(C=C) with H2O"},
    {471, "methylamine", Estimate::vp, 1.5, nullptr},
    {12, "acrylonitrile", Estimate::bp, 0, "group ACRY without Bp constants"},
    {501, "dimethyl disulfide", Estimate::bp, 0, "group S without Bp constants"},
    {508, "octamethylcyclotetrasiloxane", Estimate::logkow, 0, "no UNIFAC parameters for SIO with H2O"},
    {506, "thiophene", Estimate::hl, 0, "no UNIFAC parameters for AS with ACH (beyond the group data)"},
    {27, "carbon disulfide", Estimate::hl, 1.5, nullptr},
    {218, "ethanol", Estimate::hl, 2, nullptr},
    {240, "acetone", Estimate::vp, 1.5, nullptr},
    {171, "2-butanone", Estimate::logkow, 0.5, nullptr},
    {275, "ethyl acetate", Estimate::bp, 10, nullptr},
    {263, "acetic acid", Estimate::logkow, 0.5, nullptr},
    {130, "phenol", Estimate::bp, 10, nullptr},
};

} // namespace

class LeaveOneOut : public EstimationFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openShipped());
        // As the compound commands set it before they estimate.
        worklist.setNumber(PropWorkList::kEvaluationTemperature, 25);
        ctx.flagbook = &book;
    }

    EstimateFlagBook book;
    Project project;
    EstimationWindows windows;
};

TEST_F(LeaveOneOut, EstimatesMeetThePublishedValuesOrCarryTheirFlag) {
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        compoundrec c;
        ASSERT_TRUE(db->compounds.readMaster(k.record, c));
        ASSERT_EQ(trimmedName(c), k.name);
        const float published = estimatevalue(c, k.property);
        ASSERT_NE(published, 0.0f);
        switch (k.property) {
        case Estimate::vp: // with the Antoine constants, which would give it back
            c.vp25 = c.antoinea = c.antoineb = c.antoinec = 0;
            break;
        case Estimate::logkow: // K1 from it only while K1 is missing
            c.logkow = c.k1 = 0;
            break;
        case Estimate::hl: c.hl = 0; break;
        case Estimate::bp: c.bp = 0; break;
        default: FAIL();
        }
        ASSERT_EQ(unifaccodeflag(c), 1);

        cur = c;
        std::int16_t hascode = 0;
        autoprops(ctx, project, 0, windows, hascode);
        const float estimate = estimatevalue(cur, k.property);
        const EstimateFlags flags = book.current(cur);
        std::string note;
        cur = c;
        autopropsnote(ctx, windows, hascode, note);

        if (k.flag != nullptr) {
            // Henry's law gives way to the class default, and says why; any
            // other estimate carries the flag.
            const std::vector<std::string> reasons = flags.reasons(k.property);
            if (k.property == Estimate::hl)
                EXPECT_EQ(note.rfind("4. HL from default, not from UNIFAC: ", 0), 0u) << note;
            else
                EXPECT_NE(std::find(reasons.begin(), reasons.end(), k.flag), reasons.end()) << flags.remark();
            EXPECT_NE(note.find(k.flag), std::string::npos) << note;
            continue;
        }
        EXPECT_FALSE(flags.flagged(k.property)) << flags.remark();
        switch (k.property) {
        case Estimate::vp:
        case Estimate::hl:
            ASSERT_GT(estimate, 0.0f);
            EXPECT_LE(std::abs(std::log(estimate / published)), std::log(k.tolerance))
                << estimate << " for " << published;
            break;
        default: EXPECT_LE(std::abs(estimate - published), k.tolerance) << estimate << " for " << published;
        }
    }
}
