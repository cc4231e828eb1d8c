// The unit input listing (captions from the parameter database, values from
// column 50), the two general-setting listings, and the vent flow estimate
// of a drain hub.
#include "detailfixture.h"

#include "reports/unitbalance/unitinput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {
namespace {

using reports::ListingOf;
using reports::unitinputlisting;
using reports::ventflowestimate;

// A line of 80 columns with each text placed from its column (counted from
// 1), trailing blanks cut as the report stores it.
std::string placed(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string l(80, ' ');
    for (const auto& [col, text] : parts) l.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    l.erase(l.find_last_not_of(' ') + 1);
    return l;
}

class InputListing : public DetailFixture {};

TEST_F(InputListing, CollectionUnitListsEveryPositionUnderItsCaption) {
    unitrec& u = w.unit(12, 3, 13, "hub twelve");
    u.temp = 25.5f;
    u.twastef = 1.25f;
    u.cmarea = 45.6f;
    u.cmdrop = 90;
    u.open = 1;
    u.rad = 5.08f;
    u.leng = 12192;
    u.pH = 7;
    unitinputlisting(s(), ListingOf::Unit, 12);
    const std::vector<std::string> expected = {
        "Type of unit is manhole",
        placed({{1, "1 "}, {3, "unit name"}, {43, " 12"}, {50, "hub twelve"}}),
        placed({{1, "2 "}, {3, "temperature (C)"}, {50, "25.5"}}),
        placed({{1, "3 "}, {3, "total waste flow (L/s)"}, {50, "1.25"}}),
        placed({{1, "4 "}, {3, "opening area (cm2)"}, {50, "45.6"}}),
        placed({{1, "5 "}, {3, "vent radius (cm)"}, {50, "0"}}),
        placed({{1, "6 "}, {3, "drop height (cm)"}, {50, "90"}}),
        placed({{1, "7 "}, {3, "open 1"}, {50, "1"}}),
        placed({{1, "8 "}, {3, "entrance sealed"}, {50, "0"}}),
        placed({{1, "9 "}, {3, "exit sealed"}, {50, "0"}}),
        placed({{1, "10 "}, {4, "pipe radius (cm)"}, {50, "5.08"}}),
        placed({{1, "11 "}, {4, "a caption of exactly forty characters .."}, {50, "12192"}}),
        // Record 690 lies past the end of the file: a blank caption.
        placed({{1, "19 "}, {50, "7"}}),
        "",
    };
    EXPECT_EQ(lines(), expected);
    // "#" closed the listing's page; the working unit is the listed one.
    EXPECT_EQ(report().reportcount, static_cast<long>(expected.size()));
    EXPECT_EQ(report().pagetable().size(), 2u); // "0" and the one page
    EXPECT_EQ(s().calc.workunit, u);
}

TEST_F(InputListing, TreatmentDiversionAndLivestockUnits) {
    unitrec& t = w.unit(3, 21, 4, "basin");
    t.leng = 30.5f;
    t.pH = 6.5f;
    unitrec& d = w.unit(4, 47, 5, "split");
    d.twastef = 2;
    w.unit(51, 51, 51, "barn 51");
    w.unit(50, 50, 50, "fifty");
    for (int n : {3, 4, 51, 50}) unitinputlisting(s(), ListingOf::Unit, n);
    const std::vector<std::string> expected = {
        "Type of unit is open surface",
        placed({{1, "1 "}, {3, "unit name"}, {43, " 3"}, {50, "basin"}}),
        placed({{1, "2 "}, {3, "length (m)"}, {50, "30.5"}}),
        placed({{1, "19 "}, {4, "pH"}, {50, "6.5"}}),
        "",
        "Type of unit is water diversion",
        placed({{1, "1 "}, {3, "unit name"}, {43, " 4"}, {50, "split"}}),
        placed({{1, "2 "}, {3, "total waste flow (L/s)"}, {50, "2"}}),
        placed({{1, "5 "}, {3, "drop height (cm)"}, {50, "0"}}),
        // A diversion has no value at position 19: the line ends after its caption.
        "19 pH",
        "",
        // Type 51 by its own list entry; units 50 and 51 listed as units;
        // type 50 has no name.
        "Type of unit is barn",
        placed({{1, "1 "}, {3, "unit name"}, {43, " 51"}, {50, "barn 51"}}),
        "",
        "Type of unit is",
        placed({{1, "1 "}, {3, "unit name"}, {43, " 50"}, {50, "fifty"}}),
        "",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(InputListing, GeneralSettingListingsNameTheirListAndCarryNoUnitNumber) {
    unitrec& g = s().project.unittemplates[generalSettingsTemplate];
    g.twastef = 0.5f;
    g.cmarea = -2.25f;
    g.startunit = 7;
    g.csectl = 1.5f;
    g.depth = 30;
    g.rsv6 = 0.001f;
    g.openi = 1;
    g.openo = 0;
    unitinputlisting(s(), ListingOf::GeneralDefaults);
    unitinputlisting(s(), ListingOf::GeneralDefaults2);
    const std::vector<std::string> expected = {
        "Type of unit is general defaults 1",
        placed({{1, "1 "}, {3, "total waste flow (L/s)"}, {50, ".5"}}),
        placed({{1, "2 "}, {3, "opening area (cm2)"}, {50, "-2.25"}}),
        "",
        "Type of unit is general defaults 2",
        placed({{1, "8 "}, {3, "start unit"}, {50, "7"}}),
        placed({{1, "9 "}, {3, "cross section"}, {50, "1.5"}}),
        placed({{1, "10 "}, {4, "depth"}, {50, "30"}}),
        placed({{1, "11 "}, {4, "reserve six"}, {50, ".001"}}),
        placed({{1, "12 "}, {4, "entrance sealed"}, {50, "1"}}),
        placed({{1, "13 "}, {4, "exit sealed"}, {50, "0"}}),
        "14 not listed with a value",
        "15 not listed with a value",
        "",
    };
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(s().calc.workunit, g);
}

TEST_F(InputListing, UnitNumbersOutsideTheNetworkWriteNothing) {
    w.unit(1, 3, 1, "only");
    s().calc.workunit.name = "kept";
    for (int n : {0, 401, -5}) unitinputlisting(s(), ListingOf::Unit, n);
    EXPECT_EQ(report().reportcount, 0);
    EXPECT_EQ(s().calc.workunit.name.str().substr(0, 4), "kept");
}

// Vent flow estimate: the drain hub's node as the air-flow network left it.
struct VentCase {
    const char* what;
    float pline, pdown, stackvent, pwind, punit, pend, cmarea, Kup, ventarea;
    double pbase, dp, qopen, qfric, estimate, pendshown;
};

class VentEstimate : public DetailFixture, public ::testing::WithParamInterface<VentCase> {};

TEST_P(VentEstimate, PressuresFlowsAndTheSmallerFlow) {
    const VentCase& k = GetParam();
    unitrec& u = w.unit(4, 4, 6, "hub");
    u.cmarea = k.cmarea;
    u.csecth = 12.5f;
    w.unit(6, 5, 6, "line");
    w.results(4).p = k.punit;
    w.results(6).p = k.pend;
    ventrec& v = s().calc.ventrec[4];
    v.pline = k.pline;
    v.pdown = k.pdown;
    v.stackvent = k.stackvent;
    v.pwind = k.pwind;
    v.Kup = k.Kup;
    v.ventarea = k.ventarea;
    v.kline = 3.5f;
    v.airflow = 420;
    ventflowestimate(s(), 4);
    const Report& r = report();
    EXPECT_EQ(r.reportcount, 22);
    EXPECT_NEAR(valueafter(r, "  pressure at base of vent (gf/cm2) "), k.pbase, 1e-6);
    EXPECT_NEAR(valueafter(r, "  total pressure force across drain drop  "), k.dp, 1e-6);
    EXPECT_NEAR(valueafter(r, "    max flow opening is "), k.qopen, 0.01);
    EXPECT_NEAR(valueafter(r, "    flow from friction in drop is "), k.qfric, 0.01);
    EXPECT_NEAR(valueafter(r, "  Estimated vent flow "), k.estimate, 0.01);
    EXPECT_NEAR(valueafter(r, "      the pressure at end of line (gf/cm2) "), k.pendshown, 1e-6);
    EXPECT_NEAR(valueafter(r, "      the pressure differential (gf/cm2) is "), k.pbase - k.pendshown, 1e-6);
    EXPECT_NE(linestarting(r, "      the orifice area is ").find(" cm2."), std::string::npos);
    EXPECT_NEAR(valueafter(r, "      the cross sectional area (csect,cm2) is "), 12.5, 1e-9);
    EXPECT_NEAR(valueafter(r, "  line flow (cm2/s) "), 420, 1e-9);
}

// qopen = s * cmarea * sqrt|dp| * 814, qfric = s * sqrt|dp| * Kup * pipe area,
// s = -1 when dp > 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, VentEstimate,
    ::testing::Values(
        // dp = 0.04: sqrt 0.2; qopen = -10 * 0.2 * 814, qfric = -0.2 * 100 * 50.
        VentCase{"pushing out", 0.04f, 0.01f, 0, 0, 9, 9, 10, 100, 50, 0.04, 0.04, -1628, -1000, -1000, 0.01},
        // dp = 0: s = +1 and both flows 0.
        VentCase{"no pressure", 0.5f, 0.25f, 0.25f, 0.75f, 9, 9, 10, 100, 50, 0.5, 0, 0, 0, 0, 0.25},
        // dp = -0.09: sqrt 0.3, inflow; the opening gives less than the wall.
        VentCase{"drawing in", 0.01f, 0.005f, 0, 0.1f, 9, 9, 2, 1000, 50, 0.01, -0.09, 2 * 0.3 * 814,
                 0.3 * 1000 * 50, 2 * 0.3 * 814, 0.005},
        // pline and pdown at or below 0: the unit's own p and its end unit's p.
        VentCase{"fallbacks", 0, -1, 0, 0, 0.25f, 0.16f, 4, 100, 50, 0.25, 0.25, -4 * 0.5 * 814, -0.5 * 100 * 50,
                 -4 * 0.5 * 814, 0.16}),
    [](const ::testing::TestParamInfo<VentCase>& i) {
        std::string n = i.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

} // namespace
} // namespace tarven::testing
