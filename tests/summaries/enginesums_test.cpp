// The summaries over the calculation's own sums (EngineSums on the session's
// compoundsums) rather than stored ones.
//
// The fixture project with a model for the surface 2 (type 21) that emits a
// tenth of its inlet and no models elsewhere. Benzene (compound 1) at
// 100 ppm in the plant waste (2 L/s): 0.2 g/s enter unit 1 and 0.2 g/s the
// exit 3; the DIVERT waste brings no benzene. Input 0.4 g/s; unit 2 receives
// the 0.2 g/s of unit 1 and emits 0.02 g/s: fraction 0.02 / 0.4 = 0.05,
// rate 0.4 x 0.05 = 0.02 g/s, 0.02 x 86400 / 454 = 3.80617 lb/day, loading
// 0.4 / 4 L/s x 1000 = 100 ppmw.
#include "summaryfixture.h"

#include "engine/resultstore.h"
#include "reports/summaries/treatment.h"

#include <gtest/gtest.h>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

class EngineSummaries : public SummaryFixture {
protected:
    EngineSums engine{session->compoundsums};

    EngineSummaries() {
        session->project.wastes[1].conc[1] = 100;
        session->project.sumsvalid = 0;
        session->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
            double fe = 0.1;
            storeunitresults(e.project, e.calc, unit, fe, 0, 0, 1, 1, 0, 0);
        });
    }
    ReportContext enginecontext() { return ReportContext{*session, *host, engine}; }
};

TEST_F(EngineSummaries, SummaryTwoReadsTheCalculatedSums) {
    ReportContext c = enginecontext();
    treatmentsummary2(c);
    EXPECT_EQ(session->project.sumsvalid, 2);
    const compoundsumrec benzene = session->compoundsums.sums(1);
    EXPECT_NEAR(benzene.sumWaste, 0.4, 1e-6);
    EXPECT_NEAR(benzene.sumEmis, 0.05, 1e-6);
    const std::vector<std::string> lines = shown();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[5], " benzene                               2.00E-02     .05       3.80617 100.");
    // Unit 2 emits benzene in the first column of the sums.
    EXPECT_EQ(session->compoundsums.colunit(1), 2);
    EXPECT_NEAR(session->compoundsums.column(1, 1).colemission, 0.02, 1e-7);
}
