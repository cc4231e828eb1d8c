// Whole runs of the model against the independent working of
// trnk_reference.py, then the cases of each step that the fixtures single
// out.
#include "reference_values.h"
#include "trnkfixture.h"

#include <cmath>

namespace trnk::testing {
namespace {

void expectnear(double expected, double actual, const std::string& what, double relative = 1e-9) {
    EXPECT_NEAR(actual, expected, relative * std::max(1.0, std::fabs(expected))) << what;
}

template <typename Values>
void expectvalues(const std::vector<double>& expected, const Values& actual, const std::string& what,
                  double relative = 1e-9) {
    for (std::size_t i = 0; i < expected.size(); ++i)
        expectnear(expected[i], actual[i + 1], what + "(" + std::to_string(i + 1) + ")", relative);
}

void expectreference(const Reference& ref, const Network& net) {
    EXPECT_EQ(static_cast<std::size_t>(net.nbr), ref.flow.size());
    expectvalues(ref.flow, net.flow, "flow");
    expectvalues(ref.fraction, net.fraction, "fraction");
    expectvalues(ref.temperature, net.temperature, "temperature");
    expectvalues(ref.henry, net.henry, "henry");
    expectvalues(ref.phasehenry, net.phasehenry, "phasehenry");
    expectvalues(ref.dropexponent, net.dropexponent, "dropexponent");
    expectvalues(ref.airflow, net.airflow, "airflow");
    expectvalues(ref.concentration, net.concentration, "concentration");
    expectvalues(ref.eqemission, net.eqemission, "eqemission");
    std::vector<double> strip;
    for (std::int32_t b = 1; b <= net.nbr; ++b) strip.push_back(net.branchtable[b].stripfraction);
    for (std::size_t i = 0; i < ref.stripfraction.size(); ++i)
        expectnear(ref.stripfraction[i], strip[i], "stripfraction(" + std::to_string(i + 1) + ")");
    expectvalues(ref.deficitratio, net.deficitratio, "deficitratio");
    expectvalues(ref.dropstrip, net.dropstrip, "dropstrip");
    expectvalues(ref.trenchinconc, net.trenchinconc, "trenchinconc");
    expectvalues(ref.trenchoutconc, net.trenchoutconc, "trenchoutconc");
    expectvalues(ref.otemission, net.otemission, "otemission");
    expectnear(ref.totalinput, net.totalinput, "totalinput");
    expectnear(ref.eqtotal, net.eqtotal, "eqtotal");
    expectnear(ref.ottotal, net.ottotal, "ottotal");
    expectnear(ref.dragflow, net.dragflow, "dragflow");
}

std::string three() { return fixture("three_branch.in"); }
std::string tree() { return fixture("tree20.in"); }

// --- whole runs -------------------------------------------------------------

TEST(TrnkModel, WholeRunsMatchTheIndependentWorking) {
    struct Case {
        const char* name;
        std::string text;
        const Reference& ref;
    } cases[] = {
        {"three branches", three(), threeBranch},
        {"20-node tree", tree(), tree20},
        {"20-node tree, SW 2.0", edit(tree(), "Phase switch\n3\n", "Phase switch\n2\n"), tree20Sw2},
        {"a source on a leaving branch", edit(three(), "Sources\n1\n", "Sources\n2\n") + "2\n0.5,18,4,0\n",
         threeBranchLeavingSource},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto net = runupto(c.text, Upto::OpenTrench);
        expectreference(c.ref, *net);
    }
}

// --- branch flows, fractions, temperatures ------------------------------------

TEST(TrnkMixing, NodesNumberedAgainstTheFlowGiveTheSameBranchValues) {
    auto with = runupto(tree(), Upto::Mixing);
    auto against = runupto(fixture("tree20_reversed.in"), Upto::Mixing);
    EXPECT_EQ(against->outletnode, 1);
    for (std::int32_t b = 1; b <= with->nbr; ++b) {
        EXPECT_EQ(against->flow[b], with->flow[b]) << b;
        EXPECT_EQ(against->fraction[b], with->fraction[b]) << b;
        EXPECT_EQ(against->temperature[b], with->temperature[b]) << b;
    }
}

TEST(TrnkMixing, ANodeWithoutEnteringFlowGivesFlowZeroAndTheAmbientTemperature) {
    auto net = runupto(edit(three(), "1.5,30,10,2e-05", "0,30,10,2e-05"), Upto::Mixing);
    EXPECT_EQ(net->temperature[1], 30.0); // the source keeps its own
    for (std::int32_t b : {2, 3}) {
        EXPECT_EQ(net->flow[b], 0.0);
        EXPECT_EQ(net->fraction[b], 0.0);
        EXPECT_EQ(net->temperature[b], 21.4);
    }
}

std::string withoutphase(const std::string& text) {
    std::string t = edit(text, "Phase switch\n3\nPartition coefficient, divisor, factor\n1000,800000,30\n",
                         "Phase switch\n1.0\nPartition coefficient, divisor, factor\n");
    return edit(t, "Phase option\n2\n0.01\n", "Phase option\n");
}

TEST(TrnkMixing, NoSecondPhaseZeroesEveryFractionWhileTheSourceMassKeepsIt) {
    auto net = runupto(edit(withoutphase(three()), "1.5,30,10,2e-05", "1.5,30,10,0.3"), Upto::Mixing);
    for (std::int32_t b = 1; b <= 3; ++b) EXPECT_EQ(net->fraction[b], 0.0) << b;
    EXPECT_DOUBLE_EQ(net->massrate[1], 0.7 * 10 * 1.5);
    EXPECT_DOUBLE_EQ(net->totalinput, 0.7 * 10 * 1.5);
}

TEST(TrnkMixing, ASourceOnALeavingBranchAddsItsWaterToWhatEnters) {
    // 1.5 L/s at 30 C from upstream and 0.5 L/s at 18 C of its own.
    auto net = runupto(edit(three(), "Sources\n1\n", "Sources\n2\n") + "2\n0.5,18,4,0\n", Upto::Mixing);
    EXPECT_DOUBLE_EQ(net->flow[2], 2.0);
    EXPECT_DOUBLE_EQ(net->flow[3], 2.0);
    EXPECT_DOUBLE_EQ(net->temperature[2], (1.5 * 30 + 0.5 * 18) / 2.0);
    EXPECT_DOUBLE_EQ(net->fraction[2], 1.5 * 2e-5 / 2.0);

    // Its load counts in the input and reaches the outlet: the balance closes
    // in the pass that brings it there.
    auto run = runupto(edit(three(), "Sources\n1\n", "Sources\n2\n") + "2\n0.5,18,4,0\n", Upto::OpenTrench);
    EXPECT_DOUBLE_EQ(run->totalinput, (1 - 2e-5) * 10 * 1.5 + 4 * 0.5);
    EXPECT_NEAR(run->massrate[3] + run->ottotal, run->totalinput, 1e-9 * run->totalinput);
    EXPECT_EQ(run->otpasses, 1);
}

TEST(TrnkMixing, ALoopStopsAfterItsPassLimit) {
    // Filled directly (the reader refuses it): node 1 feeds node 2, node 2
    // feeds node 1.
    auto net = std::make_unique<Network>();
    net->nbr = 3;
    net->nnode = 2;
    net->nodebranch[1][3] = 1; // source
    net->nodebranch[1][2] = 1;
    net->nodebranch[1][1] = -1;
    net->nodebranch[2][1] = 1;
    net->nodebranch[2][2] = -1;
    net->sourceflow[3] = net->flow[3] = 1;
    buildnodelinks(*net);
    Stop s = stopof([&] { routeflows(*net); });
    ASSERT_TRUE(s.stopped);
    EXPECT_EQ(s.kind, StopKind::NotSettled);
    EXPECT_NE(s.message.find("after 5 passes"), std::string::npos) << s.message;

    // The equilibrium passes have the same limit.
    net->flow = {};
    net->flow[1] = net->flow[2] = net->flow[3] = 1;
    net->sourcemass[3] = net->massrate[3] = 1;
    s = stopof([&] { equilibriumemissions(*net); });
    ASSERT_TRUE(s.stopped);
    EXPECT_EQ(s.kind, StopKind::NotSettled);
    EXPECT_EQ(s.message, "The equilibrium mass rates still change after 5 passes over the nodes: the network is not a tree");
}

// --- Henry's law constants ------------------------------------------------------

TEST(TrnkHenry, AConstantHenryOptionGivesTheSameValueOnEveryBranch) {
    for (const char* option : {"0", "4", "-7"}) {
        auto net = runupto(edit(three(), "Henry option\n1\n6.00926,3302.769\n",
                                std::string("Henry option\n") + option + "\n0.2\n"),
                           Upto::Henry);
        for (std::int32_t b = 1; b <= 3; ++b) EXPECT_EQ(net->henry[b], 0.2) << option;
    }
}

TEST(TrnkHenry, OptionTwoAtTheReferenceTemperatureGivesExactlyH0) {
    // Branch 2 of the tree carries water at exactly 25 C, the T0 of its record.
    auto net = runupto(tree(), Upto::Henry);
    ASSERT_EQ(net->temperature[2], 25.0);
    EXPECT_EQ(net->henry[2], 0.25);
    EXPECT_NE(net->henry[1], 0.25);
}

TEST(TrnkHenry, OptionThreeMatchesTheIndependentWorking) {
    auto net = runupto(edit(three(), "Henry option\n1\n6.00926,3302.769\n", "Henry option\n3\n6.9,1250,-52,1780,78.1\n"),
                       Upto::Henry);
    expectvalues(threeBranchOption3Henry, net->henry, "henry");
    // By hand at 30 C: 10^(6.9 - 1250/251) = 83.56 mmHg; / (303 x 62.395996)
    // x 78.1 / 1780 = 1.93e-4.
    EXPECT_NEAR(net->henry[1], 1.93e-4, 0.005e-4);
}

TEST(TrnkHenry, OptionTwoTakesThePhaseAntoineConstantsAndOptionOneKeepsItsOwn) {
    // Option 2 of the tree uses the phase record's A, B, C (phase option 1):
    // changing the Henry record's C changes nothing, changing the phase
    // record's C changes the constants.
    auto base = runupto(tree(), Upto::Henry);
    auto ownc = runupto(edit(tree(), "0.25,25,6.9,1200,-50", "0.25,25,6.9,1200,-30"), Upto::Henry);
    auto phasec = runupto(edit(tree(), "6.95,1350,-55", "6.95,1350,-35"), Upto::Henry);
    EXPECT_EQ(ownc->henry[1], base->henry[1]);
    EXPECT_NE(phasec->henry[1], base->henry[1]);

    // Option 1 with phase option 1: its own exp(A - B/(T+273)) form stays.
    std::string text = edit(three(), "Phase option\n2\n0.01\n", "Phase option\n1\n6.9,1250,-52\n");
    auto one = runupto(text, Upto::Henry);
    EXPECT_EQ(one->henry[1], threeBranch.henry[0]);
    // The phase constants still give the second-phase partition:
    // (30 / 29.7) x (1.23 / 800000) x 10^(6.9 - 1250/251) / 760.
    const double p = std::pow(10.0, 6.9 - 1250.0 / (30 - 52 + 273)) / 760;
    EXPECT_NEAR(one->phasehenry[1], (30 / 29.7) * (1.23 / 800000) * p, 1e-6 * one->phasehenry[1]);
}

// --- headspace air flows -----------------------------------------------------

// The tree with no sealed node, no drop structure and the air at the mean
// water temperature (26.02 C against 26.0245 C: no heat-balance flow).
std::string opentree() {
    std::string t = edit(tree(), "Number of sealed nodes\n2\nSealed node numbers\n3\n12\n",
                         "Number of sealed nodes\n0\nSealed node numbers\n");
    t = edit(t, "2,2\n9,5,0.8,0.5\n17,13,1.5,1\n", "0,2\n");
    return edit(t, "18,0.6\n", "26.02,0.6\n");
}

TEST(TrnkAir, TheFarthestNodesLoseTheDragFlowAndTheOthersGainIt) {
    auto net = runupto(opentree(), Upto::Air);
    EXPECT_EQ(net->ventbalanceflow, 0.0);
    ASSERT_GT(net->dragflow, 0.0);
    // 20 nodes: m = int(20 x 0.449999988) = 8, the nodes at distances 6 and 5.
    const double vent = 18 * 4 * sp(0.22f) * 2.5 * 0.0081 * 1000 / 18;
    const double up = net->dragflow / (18 * sp(0.45f));
    const double down = net->dragflow / (18 * sp(0.55f));
    for (std::int32_t k = 1; k <= 20; ++k) {
        double expected = k <= 8 ? std::max(vent - up, 0.0) : vent + down;
        EXPECT_NEAR(net->airflow[k], expected, 1e-9) << k;
    }
    EXPECT_EQ(net->outletdistance[1], 6);
    EXPECT_EQ(net->outletdistance[8], 5);
    EXPECT_EQ(net->outletdistance[20], 0);
}

TEST(TrnkAir, NodeOrderIsFarthestFirstByNodeNumberWithSealedNodesLast) {
    auto net = runupto(tree(), Upto::Air);
    const std::int32_t expected[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 3, 12};
    for (std::int32_t i = 1; i <= 20; ++i) EXPECT_EQ(net->nodeorder[i], expected[i - 1]) << i;
}

TEST(TrnkAir, ADropNodeLosesItsOwnAirFlowNotTheNodeAtItsNumbersPosition) {
    // Drops at nodes 9 and 17; node 9 stands at position 8, so position 9
    // holds node 10, which keeps its flow.
    std::string t = edit(tree(), "18,0.6\n", "26.02,0.6\n");
    auto net = runupto(t, Upto::Air);
    ASSERT_EQ(net->nodeorder[8], 9);
    ASSERT_EQ(net->nodeorder[9], 10);
    EXPECT_EQ(net->airflow[9], 0.0);
    EXPECT_EQ(net->airflow[17], 0.0);
    EXPECT_GT(net->airflow[10], net->defaultairflow);
    EXPECT_EQ(net->airflow[3], 0.0); // sealed
}

TEST(TrnkAir, NoVentsOpeningsOrAreaOrEverySealedNodeGiveNoAirFlow) {
    const std::string all = "Number of sealed nodes\n20\nSealed node numbers\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n"
                            "13\n14\n15\n16\n17\n18\n19\n20\n";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"NV 0", edit(tree(), "18,4,0.0081", "0,4,0.0081")},
        {"NM 0", edit(tree(), "18,4,0.0081", "18,0,0.0081")},
        {"AV 0", edit(tree(), "18,4,0.0081", "18,4,0")},
        {"all sealed", edit(tree(), "Number of sealed nodes\n2\nSealed node numbers\n3\n12\n", all)},
    };
    for (const Case& c : cases) {
        auto net = runupto(c.text, Upto::Air);
        for (std::int32_t k = 1; k <= 20; ++k) EXPECT_EQ(net->airflow[k], 0.0) << c.name << " node " << k;
        RunOutcome run = runtrnk(c.text);
        EXPECT_EQ(run.status, exitReport) << c.name << ": " << run.console;
    }
}

TEST(TrnkAir, TheLargestVentCountsOverflowNothing) {
    // 2147483647 vents of 2147483647 openings: products of the counts are
    // taken in floating point (the sanitizer build would catch an overflow).
    auto net = runupto(edit(tree(), "18,4,0.0081", "2147483647,2147483647,0.0081"), Upto::Air);
    EXPECT_NEAR(net->defaultairflow, 2147483647.0 * sp(0.22f) * 2.5 * 0.0081 * 1000, 1e-6 * net->defaultairflow);
}

TEST(TrnkAir, TheHeatBalanceHoldsItsLimitsAgainstTheIndependentWorking) {
    struct Case {
        const char* name;
        const char* diameter;
        const char* temperature;
        const std::vector<double>& expected;
    } cases[] = {
        {"narrow outlet: path product below 0.005", "0.05", "30", threeBranchNarrowOutlet},
        {"wide outlet, hot water: above 0.06, film above 27 C", "3", "45", threeBranchWideOutlet},
    };
    for (const Case& c : cases) {
        std::string t = edit(three(), "3,0.2032,121.92,0.004", std::string("3,") + c.diameter + ",121.92,0.004");
        t = edit(t, "1.5,30,10,2e-05", std::string("1.5,") + c.temperature + ",10,2e-05");
        auto net = runupto(t, Upto::Air);
        expectnear(c.expected[0], net->airflow[1], std::string(c.name) + ": airflow(1)");
        expectnear(c.expected[1], net->airflow[2], std::string(c.name) + ": airflow(2)");
        expectnear(c.expected[2], net->ventbalanceflow, std::string(c.name) + ": heat-balance flow");
        expectnear(c.expected[3], net->dragflow, std::string(c.name) + ": drag flow");
    }
}

TEST(TrnkAir, ADryOutletDragsNoAirAndLeavesNoNumberUndefined) {
    auto net = runupto(edit(three(), "1.5,30,10,2e-05", "0,30,10,2e-05"), Upto::Air);
    EXPECT_EQ(net->dragflow, 0.0);
    EXPECT_EQ(net->ventbalanceflow, 0.0);
    EXPECT_EQ(net->airflow[1], net->defaultairflow); // ventilation only
    EXPECT_GT(net->airflow[1], 0.0);
    RunOutcome run = runtrnk(edit(three(), "1.5,30,10,2e-05", "0,30,10,2e-05"));
    EXPECT_EQ(run.status, exitReport) << run.console;
    EXPECT_EQ(run.out.find("nan"), std::string::npos);
    EXPECT_EQ(run.out.find("NaN"), std::string::npos);
    EXPECT_EQ(run.out.find('*'), std::string::npos);
}

TEST(TrnkAir, AWalkThatNeverReachesTheOutletStops) {
    auto net = runupto(tree(), Upto::Henry);
    net->branchtable[19].downnode = 17; // node 19 now drains back into node 17
    Stop s = stopof([&] { headspaceairflows(*net); });
    ASSERT_TRUE(s.stopped);
    EXPECT_EQ(s.kind, StopKind::InputError);
    EXPECT_NE(s.message.find("does not drain to the outlet node 20"), std::string::npos) << s.message;
}

TEST(TrnkAir, AFrictionFactorSwingingAcrossTheLaminarLimitStops) {
    // 99.5 L/s in the 1 m outlet: the air's Reynolds number swings about
    // 2000, where 64/Re and 0.316/Re^0.25 part, and never settles.
    RunOutcome run = runtrnk(edit(tree(), "4,24,2,1e-05", "83.1,24,2,1e-05"));
    EXPECT_EQ(run.status, exitNotSettled);
    EXPECT_EQ(run.out, " The air velocity of the outlet headspace does not settle within 1000 steps\n");
}

TEST(TrnkAir, TheVelocityScaleLiesWithinOnePercentOfTheRoot) {
    // V/u - 2.49 ln(X/u^2) = 0 solved by plain bisection. The left side
    // falls from +infinity to its least value at u = V/4.98 and rises again;
    // Newton's method from 1e-10 finds the smaller root. X is about 462 D
    // for a headspace of diameter D.
    for (double v : {0.005, 0.05, 0.5, 2.0}) {
        for (double x : {20.0, 90.0, 460.0}) {
            auto g = [&](double u) { return v / u - 2.49 * std::log(x / (u * u)); };
            double low = 1e-12, high = v / 4.98;
            ASSERT_GT(g(low), 0);
            ASSERT_LT(g(high), 0);
            for (int i = 0; i < 200; ++i) {
                double mid = std::sqrt(low * high);
                (g(mid) > 0 ? low : high) = mid;
            }
            const double root = std::sqrt(low * high);
            EXPECT_NEAR(velocityscale(v, x), root, 0.01 * root) << "V " << v << " X " << x;
        }
    }
}

// --- hydraulics and drop structures --------------------------------------------

// Manning's flow (roughness 0.014) of a part-full pipe at depth y with the
// wetted perimeter 2.8 r theta, written out on its own.
double partfullflow(double diameter, double slope, double y) {
    const double r = diameter / 2;
    const double theta = std::acos((r - y) / r);
    const double area = r * r * theta - std::sqrt(2 * r * y - y * y) * (r - y);
    return std::sqrt(slope) * std::pow(area / (2.8 * r * theta), 0.666667) * area / 0.014;
}

TEST(TrnkHydraulics, TheDepthCarriesTheFlowWithinOnePercent) {
    for (double d : {0.2032, 1.0}) {
        for (double slope : {0.004, 0.01}) {
            for (double share : {0.01, 0.1, 0.3, 0.45}) {
                // share of the full pipe's flow under the same formula
                const double q = share * partfullflow(d, slope, d * (1 - 1e-12));
                // The depth that carries q exactly, by bisection (the flow
                // rises with the depth up to here).
                double low = 0, high = d * 0.9;
                for (int i = 0; i < 200; ++i) {
                    double mid = (low + high) / 2;
                    (partfullflow(d, slope, mid) < q ? low : high) = mid;
                }
                std::optional<double> y = flowdepth(d, slope, q);
                ASSERT_TRUE(y) << d << " " << slope << " " << share;
                EXPECT_NEAR(partfullflow(d, slope, *y), q, 0.01 * q);
                EXPECT_NEAR(*y, low, 0.02 * low) << d << " " << slope << " " << share;
            }
        }
    }
}

TEST(TrnkHydraulics, TheHalfFullPipeIsTakenAtOnce) {
    const double d = 0.2032, slope = 0.004, r = d / 2;
    // r^2 pi/2 flow area, hydraulic radius r / 2.8 (single-precision constants).
    const double area = r * r * std::acos(0.0);
    const double q = std::pow(slope, 0.5f) * std::pow(area / (2.8f * r * std::acos(0.0)), 0.666667f) * area / 0.014f;
    EXPECT_EQ(flowdepth(d, slope, q), r);
    EXPECT_EQ(flowdepth(d, slope, q * 1.009), r);
    EXPECT_NE(flowdepth(d, slope, q * 1.02), r);
}

TEST(TrnkHydraulics, AFlowNoDepthCarriesEndsAtTheCapacityStop) {
    // Capacity of the 0.2032 m pipe at slope 0.004: sqrt(0.004) x
    // 0.1016^0.66667 x 3.14 x 0.1016^2 / 0.014 = 0.0632456 x 0.217727 x
    // 0.0324128 / 0.014 = 0.031881 m3/s.
    const double r = 0.1016;
    const double qcap = std::sqrt(0.004) * std::pow(r, 0.66667) * 3.14 * r * r / 0.014;
    EXPECT_NEAR(qcap, 0.031881, 1e-5);
    for (double share : {0.8, 1.01}) {
        char flow[32];
        std::snprintf(flow, sizeof flow, "%.6f", share * qcap * 1000);
        RunOutcome run = runtrnk(edit(three(), "1.5,30,10,2e-05", std::string(flow) + ",30,10,2e-05"));
        EXPECT_EQ(run.status, exitCapacity) << share;
        EXPECT_EQ(run.out, " Diameter too small for prescribed flowrate in      branch number 1\n") << share;
    }
}

TEST(TrnkHydraulics, AZeroFlowBranchAndItsDropStripNothing) {
    std::string t = edit(three(), "1.5,30,10,2e-05", "0,30,10,2e-05");
    t = edit(t, "Drop structures, drop option\n0,1\n", "Drop structures, drop option\n1,1\n2,2,0.9,0.5\n");
    auto net = runupto(t, Upto::Drops);
    for (std::int32_t b = 1; b <= 3; ++b) {
        EXPECT_EQ(net->branchtable[b].chordwidth, 0.0);
        EXPECT_EQ(net->branchtable[b].stripfraction, 0.0);
    }
    EXPECT_EQ(net->deficitratio[1], 0.0);
    EXPECT_EQ(net->dropstrip[1], 0.0);
    opentrenchemissions(*net);
    EXPECT_EQ(net->ottotal, 0.0);
}

TEST(TrnkHydraulics, DropCoefficientsFollowStrictLimits) {
    struct Case {
        double q, h;
        double a, hexp, qexp;
    } cases[] = {
        {235, 1.2, 0.078, 1.31, 0.428},      // neither is above
        {235.1, 1.2, 5.39, 1.31, -0.363},    // q above 235
        {235, 1.20000001, 0.078, 1.31, 0.428}, // still below 1.2000000477
        {235, 1.2000001, 0.0861, 0.816, 0.428},
        {400, 2.0, 5.96, 0.816, -0.363},
        {10, 0.3, 0.078, 1.31, 0.428},
    };
    for (const Case& c : cases) {
        DropCoefficients k = dropcoefficients(c.q, c.h);
        EXPECT_EQ(k.a, static_cast<double>(static_cast<float>(c.a))) << c.q << " " << c.h;
        EXPECT_EQ(k.hexponent, static_cast<double>(static_cast<float>(c.hexp))) << c.q << " " << c.h;
        EXPECT_EQ(k.qexponent, static_cast<double>(static_cast<float>(c.qexp))) << c.q << " " << c.h;
        EXPECT_EQ(k.wexponent, static_cast<double>(0.31f));
    }
}

// --- emissions -------------------------------------------------------------

// One node: source branch 1 enters, branch 2 leaves (the outlet).
std::unique_ptr<Network> onenode(double sw, double q, double c, double f, double airflow) {
    auto net = std::make_unique<Network>();
    net->nbr = 2;
    net->nnode = 1;
    net->outletbranch = 2;
    net->outletnode = 1;
    net->sw = sw;
    net->k = 50;
    net->nodebranch[1][1] = 1;
    net->nodebranch[1][2] = -1;
    buildnodelinks(*net);
    net->flow[1] = net->flow[2] = q;
    net->fraction[1] = net->fraction[2] = f;
    net->sourceflag[1] = 1;
    net->sourceflow[1] = q;
    net->sourcefraction[1] = f;
    net->sourceconc[1] = net->concentration[1] = c;
    net->massrate[1] = net->sourcemass[1] = (1 - f) * c * q;
    net->totalinput = net->massrate[1];
    net->henry[1] = net->henry[2] = 0.3;
    net->phasehenry[1] = net->phasehenry[2] = 0.02;
    net->airflow[1] = airflow;
    return net;
}

TEST(TrnkEquilibrium, OneNodeByHand) {
    // SW 1.0: c = Min / (H Qair + Q) = 20 / (0.3 x 10 + 2) = 4; emission
    // H c Qair = 0.3 x 4 x 10 = 12.
    auto net = onenode(1.0, 2, 10, 0, 10);
    equilibriumemissions(*net);
    EXPECT_DOUBLE_EQ(net->concentration[2], 4.0);
    EXPECT_DOUBLE_EQ(net->eqemission[1], 12.0);
    EXPECT_DOUBLE_EQ(net->massrate[2], 8.0);
    EXPECT_DOUBLE_EQ(net->eqtotal, 12.0);
    EXPECT_EQ(net->concentration[1], 10.0); // the source keeps its own

    // A sealed node (no air flow): c = Min / Q.
    net = onenode(1.0, 2, 10, 0, 0);
    equilibriumemissions(*net);
    EXPECT_DOUBLE_EQ(net->concentration[2], 10.0);
    EXPECT_EQ(net->eqemission[1], 0.0);

    // Other SW (3): ct = Min / (((K-1) f + 1) Q) with Min = 0.99 x 10 x 2 =
    // 19.8, K 50, f 0.01: ct = 19.8 / 2.98; c = 0.99 x 2 x ct / (0.3 x 10 + 2).
    net = onenode(3.0, 2, 10, 0.01, 10);
    equilibriumemissions(*net);
    const double ct = 19.8 / (1.49 * 2);
    EXPECT_DOUBLE_EQ(net->concentration[2], 0.99 * 2 * ct / 5);
    EXPECT_DOUBLE_EQ(net->eqemission[1], 0.3 * (0.99 * 2 * ct / 5) * 10);

    // SW 2.0: c = Min / (((K-1) f + 1) Q), cp = K c, emission Qair Hp cp =
    // 1 x 0.02 x 50 x 19.8 / 2.98.
    net = onenode(2.0, 2, 10, 0.01, 1);
    equilibriumemissions(*net);
    EXPECT_DOUBLE_EQ(net->concentration[2], 19.8 / 2.98);
    EXPECT_DOUBLE_EQ(net->eqemission[1], 1 * 0.02 * 50 * 19.8 / 2.98);
}

TEST(TrnkEquilibrium, ALeavingBranchWithoutFlowPassesItsMassOn) {
    auto net = onenode(1.0, 2, 10, 0, 10);
    net->flow[2] = 0;
    equilibriumemissions(*net);
    EXPECT_EQ(net->concentration[2], 0.0);
    EXPECT_EQ(net->eqemission[1], 0.0);
    EXPECT_DOUBLE_EQ(net->massrate[2], 20.0);
}

TEST(TrnkEquilibrium, WithSwTwoNoSecondPhaseEmitsNothingAndNoNodeEmitsMoreThanEnters) {
    // No second phase on the leaving branch: nothing to emit from.
    auto net = onenode(2.0, 2, 10, 0, 10);
    equilibriumemissions(*net);
    EXPECT_EQ(net->eqemission[1], 0.0);
    EXPECT_DOUBLE_EQ(net->massrate[2], 20.0);
    // A large air flow: the emission stops at what enters.
    net = onenode(2.0, 2, 10, 0.01, 1000);
    equilibriumemissions(*net);
    EXPECT_DOUBLE_EQ(net->eqemission[1], 19.8);
    EXPECT_EQ(net->massrate[2], 0.0);
    // The whole tree under SW 2.0.
    auto tree2 = runupto(edit(tree(), "Phase switch\n3\n", "Phase switch\n2\n"), Upto::Equilibrium);
    for (std::int32_t b = 1; b <= tree2->nbr; ++b) EXPECT_GE(tree2->massrate[b], 0.0) << b;
    EXPECT_EQ(tree2->eqemission[2], 0.0); // branch 2 carries no second phase
    EXPECT_LE(tree2->eqtotal, tree2->totalinput);
}

TEST(TrnkOpenTrench, TheBalanceClosesWhenTheCompoundReachesTheOutlet) {
    // 15 nodes close in the pass with count 14; 20 nodes (more than the
    // sixteen passes a fixed limit would allow) close with count 19.
    for (int n : {15, 20}) {
        auto net = runupto(chain(n), Upto::OpenTrench);
        EXPECT_EQ(net->otpasses, n - 1) << n;
        EXPECT_EQ(runtrnk(chain(n)).status, exitReport) << n;
    }
}

TEST(TrnkOpenTrench, TheOutletBranchShowsWhatTheLastPassBroughtIn) {
    // One node: the source strips along branch 2 into node 1, whose leaving
    // branch 1 is the outlet.
    auto net = runupto(chain(1), Upto::OpenTrench);
    ASSERT_GT(net->massrate[1], 0.0);
    EXPECT_DOUBLE_EQ(net->trenchinconc[1], net->massrate[1] / net->flow[1]);
    EXPECT_DOUBLE_EQ(net->trenchoutconc[1], (1 - net->branchtable[1].stripfraction) * net->trenchinconc[1]);
}

TEST(TrnkOpenTrench, ASourceFractionWithoutSecondPhaseLeavesTheBalanceOpen) {
    // SW 1.0 counts 70 % of the source as input, the trench carries 100 %.
    RunOutcome run = runtrnk(chain(3, 1.0, 0.3));
    EXPECT_EQ(run.status, exitBalanceOpen);
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);
    EXPECT_NE(run.out.find("mass balance does not close after 16 passes"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("balance error 42.8571 %"), std::string::npos) << run.out;
}

TEST(TrnkOpenTrench, TheDropOptionDividesOrMultiplies) {
    for (std::int32_t option : {1, 2}) {
        auto net = onenode(1.0, 2, 10, 0, 0);
        net->dropoption = option;
        net->nd = 1;
        net->dropbranch[1] = 1;
        net->branchtable[1].dropflag = 1;
        net->branchtable[1].dropindex = 1;
        net->branchtable[1].stripfraction = 0.2;
        net->deficitratio[1] = 1.25;
        net->dropstrip[1] = 0.4;
        opentrenchemissions(*net);
        // ci = 10; along the branch 8; at the drop 8 / 1.25 or 0.6 x 8.
        const double co = option == 1 ? 8 / 1.25 : 0.6 * 8;
        EXPECT_DOUBLE_EQ(net->trenchoutconc[1], co) << option;
        EXPECT_DOUBLE_EQ(net->exitmass[1], 2 * co) << option;
        EXPECT_DOUBLE_EQ(net->otemission[1], 20 - 2 * co) << option;
        // A drop whose deficit ratio is 0 (its branch had no flow) does nothing.
        net->deficitratio[1] = 0;
        opentrenchemissions(*net);
        EXPECT_DOUBLE_EQ(net->trenchoutconc[1], 8.0) << option;
    }
}

TEST(TrnkOpenTrench, NoInputCountsAsClosed) {
    auto net = runupto(edit(three(), "1.5,30,10,2e-05", "1.5,30,0,2e-05"), Upto::OpenTrench);
    EXPECT_EQ(net->totalinput, 0.0);
    EXPECT_EQ(net->otpasses, 0);
    EXPECT_EQ(net->ottotal, 0.0);
}

} // namespace
} // namespace trnk::testing
