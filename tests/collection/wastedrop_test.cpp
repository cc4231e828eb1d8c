// The falling stream. Expected numbers come from
// tests/collection/collection_reference.py (section "Waste drop"): a stream
// of radius 2.5 cm carrying 1 L/s at 25 C, wind 300 cm/s at the general
// wind fraction 0 (read as 0.5), Dl 8.8e-6, Dv 0.088 cm2/s, Henry's law
// 0.0055 atm-m3/mol, no oil: kg 0.1414064, kl 0.2089172, KL 0.02760611 m/s.
#include "collection/stage.h"

#include "collectionfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tarven;
using tarven::testing::CollectionWorld;

namespace {

struct WasteDrop : ::testing::Test {
    WasteDrop() {
        auto general = world.project.generalSettings();
        general.windSpeed() = 300;
        general.wasteDropWindFraction() = 0;
    }
    wasterec& waste(int n, float drop) {
        wasterec& w = world.project.wastes[static_cast<std::size_t>(n)];
        w.name = "plant drain";
        w.radius = 2.5f;
        w.flow = 1;
        w.temp = 25;
        w.drop = drop;
        return w;
    }
    void drop(std::int16_t number, std::int16_t mode = 0) {
        Engine e = world.engine();
        wastedrop(e, number, mode);
    }
    // Pipe mode's working list: 25 C, diameter 5 cm, the drop, 1000 cm3/s.
    void pipe(double dropcm, double factor) {
        auto& p = world.calc.parmlist;
        p[2] = 25;
        p[3] = 5;
        p[4] = dropcm;
        p[5] = 1000;
        p[6] = factor;
    }
    CollectionWorld world;
};

} // namespace

TEST_F(WasteDrop, FractionOfAFallingWaste) {
    waste(3, 30);
    waste(4, 100);
    drop(3);
    EXPECT_NEAR(world.calc.fractionemitted, 0.7275357, 1e-6);
    EXPECT_NEAR(world.project.wastes[3].dropfraction, 0.7275357f, 1e-6);
    drop(4);
    EXPECT_NEAR(world.project.wastes[4].dropfraction, 0.9868871f, 1e-6);
}

TEST_F(WasteDrop, StepLinesOfAnOpenDrop) {
    waste(3, 30);
    world.details();
    drop(3);
    const std::vector<std::string> all = world.lines();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().rfind("Properties of benzene", 0), 0u);
    // From the Henry's-law line on.
    std::vector<std::string> tail;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].rfind("The oil corrected", 0) == 0) tail.assign(all.begin() + static_cast<long>(i), all.end());
    const std::vector<std::string> expected = {
        "The oil corrected aqueous HL in the dropping waste stream is 3.056e+02 (y/x)",
        "Open waste drop into a hub.__________waste  3 plant drain",
        "    radius of waste discharge pipe is  2.5 cm.",
        "    distance of exposed waste drop is  30. cm.",
        "    circumference of dropping waste is  15.7 cm.",
        "    exposed drop distance is  30. cm.",
        "    fraction of wind on drop is  0.5",
        "    flow of waste discharged is  1. L/s",
        "    velocity of waste discharged VW is  50.955 cm/s",
        "    the temperature of the waste is 25. Deg. C",
        "    kl = 0.0041 * (VW) * (dl / 0.0000088) ^ 0.66",
        "    liquid mass transfer coefficient 0.20892 m/s",
        "    effective wind speed waste drop EW 150. cm/s.",
        "    kg = 0.178 * (EW / 200) ^ 0.8 * (dv / 0.088) ^ 0.66",
        "    gas mass transfer coefficient 0.14141 m/s",
        "    overall mass transfer coefficient 0.027606 m/s",
        "    fraction air emissions 0.72754",
    };
    EXPECT_EQ(tail, expected);
}

TEST_F(WasteDrop, ClosedDropEmitsNothing) {
    waste(5, 0);
    world.details();
    drop(5);
    EXPECT_EQ(world.calc.fractionemitted, 0.0);
    EXPECT_EQ(world.project.wastes[5].dropfraction, 0.0f);
    const std::vector<std::string> expected = {
        "The oil corrected aqueous HL in the dropping waste stream is 3.056e+02 (y/x)",
        "Closed or sealed waste drop into the unit.__________waste  5 plant drain",
    };
    EXPECT_EQ(world.lines(), expected);
    EXPECT_EQ(world.report.printdetails, 1);
}

TEST_F(WasteDrop, NegativeDropExposesNoStream) {
    waste(5, -20);
    drop(5);
    EXPECT_EQ(world.project.wastes[5].dropfraction, 0.0f);
}

TEST_F(WasteDrop, CarbonMarkerIsReadFromTheColorText) {
    wasterec& marked = waste(6, 30);
    marked.color = "OCC 0.35";
    drop(6);
    EXPECT_FLOAT_EQ(world.calc.solidscarbon, 0.35f);

    world.calc.solidscarbon = -1;
    wasterec& tagged = waste(7, 30);
    tagged.code = "OCC 0.35";
    tagged.color = "grey";
    drop(7);
    EXPECT_EQ(world.calc.solidscarbon, -1.0f);

    // Blanks inside the number are ignored; no number gives 0.
    waste(8, 30).color = "OCC  0. 2";
    drop(8);
    EXPECT_FLOAT_EQ(world.calc.solidscarbon, 0.2f);
    waste(9, 30).color = "OCC";
    drop(9);
    EXPECT_EQ(world.calc.solidscarbon, 0.0f);
}

TEST_F(WasteDrop, OilCorrectsHenrysLaw) {
    // 2000 ppm of oil and a log Kow of 2.13: a fifth of the compound sits in
    // the oil, Henry's law of the stream times 0.7887726.
    world.calc.curcompound.logkow = 2.13f;
    waste(3, 30).oil = 2000;
    world.details();
    drop(3);
    EXPECT_NEAR(world.project.wastes[3].dropfraction, 0.6518241f, 1e-6);
    // 55555 x 0.0055 x 0.7887726 = 241.0
    const std::vector<std::string> lines = world.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "The oil corrected aqueous HL in the dropping waste stream is 2.41e+02 (y/x)"),
              lines.end());
}

TEST_F(WasteDrop, PipeModeShowsTheCoefficientsInMetresPerSecond) {
    // An open discharge pipe of 5 cm, the same stream as the waste above.
    world.unit(150, 56, 150).name = "outfall";
    world.results(150).cin = 2;
    pipe(30, 0.8);
    drop(150, 1);
    const auto& list = world.calc.resultlist;
    EXPECT_NEAR(list[182], 0.1414064, 1e-6);
    EXPECT_NEAR(list[183], 0.2089172, 1e-6);
    EXPECT_NEAR(list[184], 0.02268438, 1e-7);
    EXPECT_NEAR(list[185], 0.6564541, 1e-6);
    EXPECT_NEAR(list[188], 0.2, 1e-12);
    EXPECT_NEAR(world.results(150).feunit, 0.6564541f, 1e-6);
    EXPECT_NEAR(world.results(150).e, 2 * 0.6564541f, 1e-5);
}

TEST_F(WasteDrop, PipeModeReadsNoWaste) {
    // Waste 50 carries a marker and a closed drop; pipe mode for unit 50
    // leaves it alone, and unit 150 has no waste of its number at all.
    wasterec& w = waste(50, 0);
    w.color = "OCC 0.35";
    const auto before = world.project.wastes;
    world.unit(50, 56, 50).name = "outfall";
    world.unit(150, 56, 150).name = "far outfall";
    world.details();
    pipe(0, 1);
    drop(50, 1);
    drop(150, 1);
    EXPECT_EQ(world.calc.solidscarbon, -1.0f);
    EXPECT_EQ(world.project.wastes, before);
    const std::vector<std::string> expected = {
        "The oil corrected aqueous HL in the dropping waste stream is 3.056e+02 (y/x)",
        "Closed or sealed waste drop into the unit.__________unit  50 outfall",
        "The oil corrected aqueous HL in the dropping waste stream is 3.056e+02 (y/x)",
        "Closed or sealed waste drop into the unit.__________unit  150 far outfall",
    };
    EXPECT_EQ(world.lines(), expected);
}

TEST_F(WasteDrop, WasteFlowsStepDropsEveryWasteWithFlow) {
    waste(1, 30);
    waste(2, 100).flow = 0;
    Engine e = world.engine();
    world.road.steps.wasteflows(e);
    EXPECT_NEAR(world.project.wastes[1].dropfraction, 0.7275357f, 1e-6);
    EXPECT_EQ(world.project.wastes[2].dropfraction, 0.0f);
}
