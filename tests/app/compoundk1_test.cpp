// One estimate of K1: the refinery's compounds, whose database records hold
// no K1, are listed by "compound Hl, k1" with the K1 that the compound
// property report estimates and stores for them, before that report and
// after it (the listing showed "0.0 TARVEN estimated" beside the stored
// 4.47037, 0.49288 and 0.17399 L/g-hr). Offscreen, through the View menu.
#include "reportwindowfixture.h"

#include "core/numtext.h"

#include <QAction>

#include <gtest/gtest.h>

#include <string>

namespace tarven::app {
namespace {

using tarven::testing::control;

struct Expected {
    const char* name;
    float logkow; // the database record's
    float k1;     // 0.135 x (e^(2.3026 x log Kow))^0.38, worked out by hand
    const char* shown;
};

// hexane: 0.135 x 10^(0.38 x 4.00) = 0.135 x 33.114 = 4.47037; phenol:
// 0.135 x 10^(0.38 x 1.48) = 0.135 x 3.6509 = 0.49288; 2-butanone:
// 0.135 x 10^(0.38 x 0.29) = 0.135 x 1.2888 = 0.17399.
const Expected expected[] = {
    {"hexane", 4.0f, 4.47037f, "4.47"}, {"phenol", 1.48f, 0.49288f, "0.49"}, {"2-butanone", 0.29f, 0.17399f, "0.17"}};

class CompoundK1 : public ReportWindowFixture {
protected:
    void SetUp() override {
        ReportWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        loadset("refinery-plant", "refinery");
        ASSERT_EQ(session->mainview().list3().count(), 3);
    }
    // "View" > "All selected compound options" > "compound Hl, k1": the K1
    // and its remark on the line of each project compound.
    std::vector<std::string> listedk1() {
        control<QAction>(window.get(), "cmprunset")->trigger();
        EXPECT_TRUE(reportwindow() && reportwindow()->isVisible());
        std::vector<std::string> out;
        for (long i = 6; i <= session->report.reportcount; ++i) {
            const std::string& line = session->report.line(i);
            if (line.size() > 110) out.push_back(std::string(trimright(line.substr(109))));
        }
        return out;
    }
};

TEST_F(CompoundK1, TheSourcesListTheK1ThePropertyReportStores) {
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const compoundrec& own = session->project.compounds[i + 1];
        ASSERT_EQ(trimmedName(own), expected[i].name);
        const compoundrec db = session->databases.compounds.master(own.number);
        ASSERT_EQ(db.k1, 0.0f) << expected[i].name;
        ASSERT_FLOAT_EQ(db.logkow, expected[i].logkow) << expected[i].name;
    }
    const std::vector<std::string> before = listedk1();
    clickmenu("mnuview", "cmdautocomp");
    const std::vector<std::string> after = listedk1();
    ASSERT_EQ(before.size(), std::size(expected));
    ASSERT_EQ(after, before);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_NEAR(session->project.compounds[i + 1].k1, expected[i].k1, 5e-5f);
        EXPECT_EQ(before[i], std::string(expected[i].shown) + std::string(10 - std::string(expected[i].shown).size(), ' ') +
                                 "TARVEN estimated");
    }
}

} // namespace
} // namespace tarven::app
