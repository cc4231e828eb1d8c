// The feed lot model: management codes and their conversion modes and
// application rates, the manure records, the lot's own nitrogen, the
// scraping interval, and ammonia from the slab transfer.
#include "modelfixture.h"

#include "livestock/feedlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarven::testing {
namespace {

constexpr double kNH3NFeedlot = 14.0 / 17;

// Two lots of 100 beef cattle (858 lb) on 10000 ft2 each, scraped every 4
// days, with 1 L/s of water and the shipped data records.
struct Lot : ModelFarm {
    LivestockServices services = millingtonquirk();
    explicit Lot(int management, int animal = 8) {
        shipped();
        compound(4, 78, 1.0e-5f, 0.09f, 5.5e-3f);
        unit(1, 58, 1, 0.01f);
        parm(3) = 100;
        parm(4) = 858;
        parm(5) = animal;
        parm(7) = 4;
        parm(8) = 0.1;
        parm(14) = management;
        parm(15) = 10000;
        parm(18) = 2;
    }
    void run() {
        runmodel([this](Engine& e, std::int16_t& u) { feedlotmodel(e, u, services); });
    }
};

TEST(FeedLot, ManureRecords) {
    EXPECT_EQ(feedlotmanurerecord(1, 2), 521);
    EXPECT_EQ(feedlotmanurerecord(1, 11), 522);
    EXPECT_EQ(feedlotmanurerecord(1, 9), 523);
    EXPECT_EQ(feedlotmanurerecord(8, 3), 525);
    EXPECT_EQ(feedlotmanurerecord(8, 7), 526);
    EXPECT_EQ(feedlotmanurerecord(8, 5), 524);
    EXPECT_EQ(feedlotmanurerecord(2, 7), 0);
}

TEST(FeedLot, ManagementCodesChooseModeAndRate) {
    struct Case {
        int code;
        bool hydrolysis; // mode 3 reads record 579, mode 9 does not
        const char* rate;
    } cases[] = {{1, true, "application rate 2. cm/day."},
                 {2, false, "application rate 2. cm/day."},
                 {3, false, "application rate 20. cm/day."}};
    for (const Case& c : cases) {
        Lot f(c.code);
        f.details();
        f.run();
        EXPECT_EQ(f.hasline("record no. 579"), c.hydrolysis) << c.code;
        EXPECT_TRUE(f.hasline(c.rate)) << c.code;
        EXPECT_TRUE(f.hasline("_______The ammonia solids method___Bear and Royston_____")) << c.code;
        // Mode 9: NO from the soil fraction over the lots' area.
        if (!c.hydrolysis) {
            EXPECT_GT(f.state().noreleased, 0) << c.code;
        }
    }
    // Code 1 reads the scraped-lot record of cattle.
    Lot f(1);
    f.details();
    f.run();
    EXPECT_TRUE(f.hasline("record no. 522"));
}

TEST(FeedLot, CodeEightIsNotImplemented) {
    for (auto [animal, record] : {std::pair{2, "525"}, std::pair{8, "526"}, std::pair{9, "524"}}) {
        Lot f(8, animal);
        f.w->calc.unitfe = 0.6;
        f.details();
        f.run();
        EXPECT_TRUE(f.hasline("This type of waste management system is not implemented: 3-20-04.")) << animal;
        EXPECT_TRUE(f.hasline(std::string("record no. ") + record)) << animal;
        EXPECT_EQ(f.fe(), 0) << animal;
        EXPECT_EQ(f.results(1).e, 0) << animal;
    }
}

TEST(FeedLot, TheLotsOwnNitrogen) {
    Lot f(1);
    f.run();
    const NitrogenState& s = f.state();
    // 2 lots x 85.8 thousand lb x the beef record's lb N/yr (113.15) x 453.6
    // g/lb / 365.25 days.
    const double gf = 453.6 / 365.25 / 24 / 3600;
    EXPECT_FLOAT_EQ(static_cast<float>(s.nperanimal), 113.15f);
    EXPECT_NEAR(s.tkngenerated, 2 * gf * s.nperanimal * 85.8, 1e-12);
    EXPECT_NEAR(f.results(1).nocadd, 2 * gf * s.nperanimal * 85.8, 1e-7);
    EXPECT_FLOAT_EQ(f.results(1).area, static_cast<float>(0.0929 * 10000 * 2));
    // Scraped every 4 days: 96 h; the waste lies half of it.
    EXPECT_EQ(s.residencehours, 96);

    Lot g(1);
    g.details();
    g.run();
    EXPECT_TRUE(g.hasline("The average residence time in the feed lot waste is 2. days. (48. hrs.)"));
    EXPECT_TRUE(g.hasline("The waste is scraped every 4. days."));

    // No animals: the organic nitrogen brought in counts as generated.
    Lot h(1);
    h.parm(3) = 0;
    h.nocwaste(1, 1, 1, "50");
    h.run();
    EXPECT_NEAR(h.state().tknadded, 0.05, 1e-9);
    EXPECT_NEAR(h.state().tkngenerated, 0.05, 1e-9);
}

// Ammonia entering the lot: the slab releases the emitted share of the
// ammonia loading (the share of the available nitrogen that is ammonia).
TEST(FeedLot, AmmoniaIsReleased) {
    Lot f(1);
    f.ammonia();
    f.results(1).cin = 0.01f;
    f.details();
    f.run();
    const NitrogenState& s = f.state();
    EXPECT_GT(s.nh3released, 0);
    EXPECT_GT(f.fe(), 0);
    // The emitted share of the ammonia loading; the lot forms none of its
    // organic nitrogen in the shipped data.
    EXPECT_NEAR(s.nh3released, s.nh3loading * f.fe(), 1e-15);
    EXPECT_EQ(s.nh3formed, 0);
    EXPECT_NEAR(s.nh3loading, kNH3NFeedlot * 0.01f, 1e-12); // no conversion in the shipped data
    const NitrogenRow* row = f.nitrogenrow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR((*row)[1], s.nh3released, 1e-15);
    EXPECT_TRUE(f.hasline("_______ feed lot Nitrogen loadings___"));
    EXPECT_TRUE(f.hasline("(MB) The waste nitrogen loading exiting the feed lot is "));
    EXPECT_TRUE(std::isfinite(f.results(1).e));
}

// Without ammonia entering or formed the inlet concentration is 0: the
// fraction is 0, not a division by zero.
TEST(FeedLot, NoAmmoniaAtAll) {
    Lot f(8);
    f.ammonia();
    f.results(1).cin = 0;
    f.run();
    EXPECT_EQ(f.fe(), 0);
    EXPECT_EQ(f.results(1).e, 0);
    // Other compounds still get the unit's nitrogen row.
    Lot g(1);
    g.run();
    EXPECT_NE(g.nitrogenrow(1), nullptr);
    EXPECT_FALSE(g.hasline("feed lot Nitrogen loadings"));
}

// The lot's solid waste as the livestock data step has it: 500 beef cattle
// of 850 lb (425 thousand lb) at 0.0605 lb of waste per lb a day make
// 0.0605 x 425 x 1000 x 0.4536 / 86400 / 1000 = 1.34991e-4 m3/s; spread over
// 80000 ft2 (7432 m2) that is 8640000 x 1.34991e-4 / 7432 = 0.156932 cm a
// day, and 2 cm take 48 / 0.156932 = 305.87 h.
TEST(FeedLot, WasteOfTheLot) {
    Lot f(1);
    f.parm(3) = 500;
    f.parm(4) = 850;
    f.parm(15) = 80000;
    f.parm(18) = 1;
    f.details();
    f.run();
    EXPECT_NEAR(f.state().solidwasteflow, 1.34991e-4, 1e-8);
    double hours = 0;
    for (const std::string& line : f.lines())
        if (line.starts_with("application time ")) hours = std::stod(line.substr(17));
    EXPECT_NEAR(hours, 305.87, 0.01);
}

// Code 3 is code 2's layer laid faster: a fresh manure layer, whatever the
// unit's elements 4, 5, 8 and 9 hold (they describe no layer of a lot).
TEST(FeedLot, CodeThreeLaysAFreshManureLayer) {
    double fe[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        Lot f(3);
        f.ammonia();
        f.results(1).cin = 0.01f;
        f.parm(4) = i == 0 ? 858 : 1000;
        f.parm(9) = 0;
        f.run();
        fe[i] = f.fe();
        EXPECT_GT(f.state().nh3released, 0) << i;
    }
    EXPECT_GT(fe[0], 0);
}

// Much ammonia entering a lot whose animals form none as ammonia (code 2):
// the ammonia is available nitrogen too, so the share of the available
// nitrogen that is ammonia stays at most 1, the percent emitted at most
// 100, and the release within the nitrogen available.
TEST(FeedLot, EnteringAmmoniaIsAvailable) {
    Lot f(2);
    f.ammonia();
    f.results(1).cin = 5;
    f.details();
    f.run();
    const NitrogenState& s = f.state();
    EXPECT_NEAR(s.navailable, f.results(1).nocadd + kNH3NFeedlot * 5, 1e-6);
    EXPECT_LE(s.nh3released, s.navailable);
    for (const std::string& line : f.lines())
        if (line.starts_with("The percent TKN emitted is ")) {
            EXPECT_LE(std::stod(line.substr(27)), 100) << line;
        }
}

// A lot without area (0 or below) lays no layer: nothing is transferred, the
// results are 0 and finite, and the user hears of it once.
TEST(FeedLot, NoAreaNoTransfer) {
    for (double area : {0.0, -100.0}) {
        Lot f(1);
        f.ammonia();
        f.results(1).cin = 0.01f;
        f.parm(15) = area;
        f.details();
        f.run();
        f.run();
        EXPECT_EQ(f.fe(), 0) << area;
        EXPECT_EQ(f.results(1).e, 0) << area;
        EXPECT_EQ(f.state().nh3released, 0) << area;
        EXPECT_TRUE(std::isfinite(f.results(1).cout)) << area;
        EXPECT_EQ(f.w->headless.messages.shown.size(), 1u) << area;
        EXPECT_TRUE(f.hasline("The feed lot has no area: no ammonia is transferred from its surface.")) << area;
    }
}

} // namespace
} // namespace tarven::testing
