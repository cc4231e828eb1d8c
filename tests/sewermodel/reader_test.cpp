// Reading trnk.in: the free-format records, the layout of the file, and the
// checks that refuse what the tables cannot hold or the model cannot walk.
#include "sewermodel/freeformat.h"
#include "trnkfixture.h"

namespace trnk::testing {
namespace {

using R = FreeFormatReader;

// --- free-format records ----------------------------------------------------

TEST(TrnkFreeFormat, RecordsTakeTheirValuesAcrossSeparatorsAndLines) {
    // Rows that share the value list 1, 2, 3 show that blanks, tabs, commas and line ends part
    // numbers alike. The rows with a gap show the difference: two commas enclose a value of 0,
    // while blanks alone add none.
    struct Case {
        const char* text;
        // Needs exactly three entries, since the check below indexes 0 to 2 without asking for the
        // size.
        std::vector<double> values; // three reals
    } cases[] = {
        {"1 2 3\n", {1, 2, 3}},
        {"1,2,3\n", {1, 2, 3}},
        {"1 ,  2\t,3\r\n", {1, 2, 3}},
        {"1\n2\n3\n", {1, 2, 3}},            // a short line continues on the next
        {"1\n\n2 3\n", {1, 2, 3}},           // empty lines inside a record are skipped
        {"1,,3\n", {1, 0, 3}},               // nothing between commas: 0
        {",5,6\n", {0, 5, 6}},               // nothing before the first comma
        {"1,2,\n", {1, 2, 0}},               // nothing after a comma that ends the line
        {"1,\n3\n", {1, 0, 3}},
        {"1, ,3\n", {1, 0, 3}},
        {"1,2,3,4 5\n", {1, 2, 3}},          // the rest of the line is ignored
        {"1. .5 -2.5e3\n", {1, 0.5, -2500}}, // decimal and exponent forms
        {"1.5D-2 +3 7E+1\n", {0.015, 3, 70}},
    };
    for (const Case& c : cases) {
        // Starts at 9, a value no row expects, so an item the reader leaves untouched fails
        // instead of passing for the 0 of an empty field.
        double v[3] = {9, 9, 9};
        R in(c.text);
        in.record("testrecord", {R::real(v[0]), R::real(v[1]), R::real(v[2])});
        // Compares doubles exactly. "1.5D-2" has to give the same double as the literal 0.015, so
        // a conversion that picks up rounding error on the way fails here.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i], c.values[i]) << "\"" << c.text << "\" item " << i + 1;
    }
}

// Headers are counted by line and records by value, and both begin on a fresh line. After 7 is
// taken, the rest of "7 8 9" is dropped, so the next header count starts at the empty line.
TEST(TrnkFreeFormat, EachRecordAndHeaderStartsOnANewLine) {
    R in("header text 1 2\n7 8 9\n\nlast\n4\n");
    std::int32_t a = 0, b = 0;
    in.headers(1, "first");
    in.record("first", {R::integer(a)}); // 8 and 9 are ignored
    EXPECT_EQ(a, 7);
    // An empty line counts as a header line, although a record would skip it. If it were skipped
    // here too, "last" and "4" would be used up as the two headers and the second record would
    // find no value.
    in.headers(2, "second"); // the empty line and "last"
    in.record("second", {R::integer(b)});
    EXPECT_EQ(b, 4);
}

TEST(TrnkFreeFormat, WhatIsNoNumberOrEndsEarlyNamesTheLineAndTheRecord) {
    struct Case {
        const char* text;
        // Chooses the item type for all three values. "1.5" is refused only as a whole number; as
        // a real it would be accepted.
        bool integer;
        const char* message;
    } cases[] = {
        {"abc\n", false, "line 1 (testrecord): \"abc\" is not a number within range"},
        {"\n1.5\n", true, "line 2 (testrecord): \"1.5\" is not a whole number within the 32-bit range"},
        {"3000000000\n", true, "\"3000000000\" is not a whole number"},
        {"1e999\n", false, "\"1e999\" is not a number"},
        {"nan\n", false, "\"nan\" is not a number"},
        {"inf\n", false, "\"inf\" is not a number"},
        {"1e\n", false, "\"1e\" is not a number"},
        {"5/\n", false, "\"5/\" is not a number"},
        {"1-2\n", false, "\"1-2\" is not a number"},
        {"\x01\x02\n", false, "\"??\" is not a number"},
        {"", false, "trnk.in ends before its testrecord is complete"},
        {"1 2\n", false, "trnk.in ends before its testrecord is complete"},
    };
    for (const Case& c : cases) {
        std::int32_t i[3];
        double d[3];
        R in(c.text);
        Stop s = stopof([&] {
            if (c.integer) in.record("testrecord", {R::integer(i[0]), R::integer(i[1]), R::integer(i[2])});
            else in.record("testrecord", {R::real(d[0]), R::real(d[1]), R::real(d[2])});
        });
        // Ends the test at once if nothing was refused, because kind and message describe a stop
        // that took place.
        ASSERT_TRUE(s.stopped) << c.text;
        EXPECT_EQ(s.kind, StopKind::InputError);
        EXPECT_NE(s.message.find(c.message), std::string::npos) << s.message;
    }
    R empty("");
    Stop s = stopof([&] { empty.headers(1, "branchcountrecord"); });
    // Compares the whole message, so it also fixes the "Input error: " prefix that the table above
    // leaves out of its partial matches.
    EXPECT_EQ(s.message, "Input error: trnk.in ends before its header lines before the branchcountrecord is complete");
}

// --- the layout of trnk.in ------------------------------------------------------

std::string threeReader() { return fixture("three_branch.in"); }

// Checks the fixture value by value, in the places where the model looks them up. Other tests here
// edit the same text, so a changed fixture number has to be followed in their search strings as
// well.
TEST(TrnkInputLayout, TheThreeBranchNetworkAsTheExchangeWritesIt) {
    auto net = readtext(threeReader());
    EXPECT_EQ(net->nbr, 3);
    EXPECT_EQ(net->nnode, 2);
    EXPECT_EQ(net->outletbranch, 3);
    EXPECT_EQ(net->outletnode, 2);
    // nv, nm and av come from the one record "1,4,0.0081".
    EXPECT_EQ(net->nv, 1);
    EXPECT_EQ(net->nm, 4);
    EXPECT_EQ(net->av, 0.0081);
    // The list of sealed nodes holds the single number 2, so node 2 is sealed and node 1 stays
    // open.
    EXPECT_TRUE(net->sealed(2));
    EXPECT_FALSE(net->sealed(1));
    EXPECT_EQ(net->henryoption, 1);
    EXPECT_EQ(net->henryrecord.b, 3302.769);
    EXPECT_EQ(net->sw, 3.0);
    EXPECT_EQ(net->k, 1000);
    EXPECT_EQ(net->phaseoption, 2);
    EXPECT_EQ(net->vapourpressure, 0.01);
    EXPECT_EQ(net->branchtable[2].diameter, 0.2032);
    EXPECT_EQ(net->branchtable[2].length, 121.92);
    EXPECT_EQ(net->kloption, 1);
    // Node 1: branch 1 enters, branch 2 leaves; node 2: 2 enters, 3 leaves.
    EXPECT_EQ(net->nodelinks[1][1], 2);
    // The sign in a link record gives the direction: "1,1" lets branch 1 enter the node, and
    // "2,-1" makes branch 2 the one that leaves it.
    EXPECT_EQ(net->leaving(1), 2);
    EXPECT_EQ(net->nodelinks[1][3], 1);
    EXPECT_EQ(net->leaving(2), 3);
    EXPECT_EQ(net->nodelinks[2][3], 2);
    EXPECT_EQ(net->branchtable[1].downnode, 1);
    EXPECT_EQ(net->branchtable[2].downnode, 2);
    // 0 stands for no node downstream. Branch 3 is the outlet branch, which leaves node 2 and
    // enters nothing.
    EXPECT_EQ(net->branchtable[3].downnode, 0);
    // The source, read across its two lines.
    EXPECT_EQ(net->flow[1], 1.5);
    EXPECT_EQ(net->temperature[1], 30.0);
    EXPECT_EQ(net->sourceconc[1], 10.0);
    EXPECT_EQ(net->fraction[1], 2e-5);
    // The dissolved share times concentration times flow: 0.99998 * 10 * 1.5 = 14.9997. The
    // comparison allows a few units in the last place, as the order of the products may round
    // differently.
    EXPECT_DOUBLE_EQ(net->massrate[1], (1 - 2e-5) * 10 * 1.5);
    // With a single source the total is that source's rate.
    EXPECT_DOUBLE_EQ(net->totalinput, net->massrate[1]);
}

TEST(TrnkInputLayout, NoSecondPhaseKeepsTheHeaderLinesOfItsRecords) {
    // After SW = 1.0: one header line, five, then three before the geometry
    // switch, with no record between them.
    std::string t = edit(threeReader(), "Phase switch\n3\nPartition coefficient, divisor, factor\n1000,800000,30\n",
                         "Phase switch\n1.0\nPartition coefficient, divisor, factor\n");
    // The phase option's two values go as well, while its header line stays. Left in place, they
    // would be counted as header lines and the geometry switch would be read from the wrong line.
    t = edit(t, "Phase option\n2\n0.01\n", "Phase option\n");
    auto net = readtext(t);
    EXPECT_EQ(net->sw, 1.0);
    // The partition record is absent, so k stays 0 instead of the fixture's 1000.
    EXPECT_EQ(net->k, 0.0);
    // This value and the ones below come after the removed records. One header line too many or
    // too few would shift them; the flow, from the last record of the file, shows that the reader
    // kept step to the end.
    EXPECT_EQ(net->geometryswitch, 1);
    EXPECT_EQ(net->branchtable[3].diameter, 0.2032);
    EXPECT_EQ(net->flow[1], 1.5);
}

TEST(TrnkInputLayout, AGeometrySwitchOtherThanOneKeepsTheDefaults) {
    for (const char* sw : {"0", "2"}) {
        // Takes out the branch count and the three geometry records along with the switch value,
        // because no geometry records follow a switch other than 1.
        auto net = readtext(edit(threeReader(),
                                 "Geometry switch\n1\n3\n1,0.2032,121.92,0.004\n2,0.2032,121.92,0.004\n"
                                 "3,0.2032,121.92,0.004\n",
                                 std::string("Geometry switch\n") + sw + "\n"));
        for (std::int32_t b = 1; b <= 3; ++b) {
            EXPECT_EQ(net->branchtable[b].length, 100.0) << sw;
            EXPECT_EQ(net->branchtable[b].diameter, 1.0) << sw;
            // The default slope is the single-precision 0.01 widened to double, about
            // 0.0099999998. Comparing with the double 0.01 would fail.
            EXPECT_EQ(net->branchtable[b].pipeslope, static_cast<double>(0.01f)) << sw;
        }
        EXPECT_EQ(net->kloption, 1);
    }
}

TEST(TrnkInputLayout, NodeBlocksDropsAndLinks) {
    // "2 7": two link records, the 7 ignored.
    auto net = readtext(edit(threeReader(), "2,2\n1,1\n", "2 7\n1,1\n"));
    // Both nodes still link correctly, so the reader took two link records after "2 7" and began
    // node 2 at the right line.
    EXPECT_EQ(net->leaving(1), 2);
    EXPECT_EQ(net->leaving(2), 3);

    // Direction 0 links nothing.
    net = readtext(edit(threeReader(), "2,2\n1,1\n2,-1\n", "3,2\n1,1\n3,0\n2,-1\n"));
    // The header announces three link records, but the table counts two, since the record with
    // direction 0 is read and not entered.
    EXPECT_EQ(net->nodelinks[1][1], 2);
    EXPECT_EQ(net->nodebranch[1][3], 0);
    EXPECT_EQ(net->branchtable[3].downnode, 0);

    // Two drops on one branch: the later names it, both keep their values.
    net = readtext(edit(threeReader(), "Drop structures, drop option\n0,1\n",
                        "Drop structures, drop option\n2,1\n1,1,0.5,0.3\n2,1,0.9,0.4\n"));
    EXPECT_EQ(net->branchtable[1].dropflag, 1);
    // Drop records hold node, branch, height and width. Heights and widths are stored by record
    // number, so branch 1 points to record 2, while record 1 keeps its 0.5 and 0.3.
    EXPECT_EQ(net->branchtable[1].dropindex, 2);
    EXPECT_EQ(net->dropheight[1], 0.5);
    EXPECT_EQ(net->dropwidth[2], 0.4);
    // Both records name branch 1 but different nodes, and each node is flagged.
    EXPECT_TRUE(net->dropnodeflag(1));
    EXPECT_TRUE(net->dropnodeflag(2));
}

TEST(TrnkInputLayout, WindowsLineEndsReadTheSame) {
    std::string crlf;
    for (char c : threeReader()) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    // Compares complete outputs, so a carriage return that leaked into a value or a header count
    // would show up wherever it changed the run.
    EXPECT_EQ(runtrnk(crlf).out, runtrnk(threeReader()).out);
}

TEST(TrnkInputLayout, AnEmptyValueBetweenCommasReadsAsZero) {
    // The trailing comma matters: it closes the fourth value as 0 on this line. Without it the
    // record would look for that value on a further line, and the source record is the last of the
    // file.
    auto net = readtext(edit(threeReader(), "1.5,30,10,2e-05", "1.5,,10,"));
    EXPECT_EQ(net->temperature[1], 0.0);
    EXPECT_EQ(net->sourceconc[1], 10.0);
    EXPECT_EQ(net->fraction[1], 0.0); // the line end after the last comma
}

// --- input checks ----------------------------------------------------------------

TEST(TrnkInputChecks, EveryFaultGivesOneLineAndNoReport) {
    const std::string base = threeReader();
    // The blocks of both nodes exactly as the fixture has them, the search text for the cases that
    // rewrite the links. Branch 1 enters node 1, branch 2 joins node 1 to node 2, and branch 3
    // leaves node 2.
    const std::string nodes = "2,2\n1,1\n2,-1\n2,1\n2,1\n3,-1\n";
    // A case must pass the checks that come before the one it aims at. To let six branches enter
    // node 1, one above the limit of 5, the branch count is first raised to 8; otherwise branch 4
    // would be refused as out of range.
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {edit(base, "Number of branches\n3\n", "Number of branches\n199\n"),
         "line 2 (branchcountrecord): 199 branches; the model holds at most 198"},
        {edit(base, "Number of branches\n3\n", "Number of branches\n0\n"), "at least one branch"},
        {edit(base, "Number of branches\n3\n", "Number of branches\n-4\n"), "at least one branch"},
        {edit(base, "Number of nodes\n2\n", "Number of nodes\n101\n"), "101 nodes; the model holds at most 100"},
        {edit(base, "Number of branches\n3\n", "Number of branches\nthree\n"), "\"three\" is not a whole number"},
        {edit(base, "Number of branches\n3\n", "Number of branches\n3.0\n"), "\"3.0\" is not a whole number"},
        {edit(base, "3,2\n", "4,2\n"), "(outletrecord): outlet branch 4 is not one of 1..3"},
        {edit(base, "3,2\n", "3,0\n"), "(outletrecord): outlet node 0 is not one of 1..2"},
        {edit(base, "1,4,0.0081", "-1,4,0.0081"), "(ventilationrecord): the number of vents (-1) must not be negative"},
        {edit(base, "1,4,0.0081", "1,4,-0.0081"), "(ventilationrecord): the opening area must not be negative"},
        {edit(base, "Sealed node numbers\n2\n", "Sealed node numbers\n5\n"), "(sealednoderecord): node 5 is not one of 1..2"},
        {edit(base, "Number of sealed nodes\n1\n", "Number of sealed nodes\n-1\n"), "must not be negative"},
        {edit(base, "1.0e-5,0.088", "-1.0e-5,0.088"), "the liquid diffusivity must not be negative"},
        {edit(base, "2,0.2032,121.92", "0,0.2032,121.92"), "(geometryrecord): branch 0 is not one of 1..3"},
        {edit(base, "2,0.2032,121.92", "2,0,121.92"), "the diameter of branch 2 must be above 0"},
        {edit(base, "2,0.2032,121.92,0.004", "2,0.2032,121.92,-0.004"), "the slope must not be negative"},
        {edit(base, nodes, "2,2\n9,1\n2,-1\n2,1\n2,1\n3,-1\n"), "(nodelinkrecord): branch 9 is not one of 1..3"},
        {edit(base, nodes, "-2,2\n"), "(nodeheaderrecord): the number of link records (-2) must not be negative"},
        {edit(base, nodes, "2,2\n1,1\n2,1\n2,1\n2,1\n3,-1\n"), "(node block of node 1): node 1 has no leaving branch"},
        {edit(base, nodes, "3,2\n1,1\n2,-1\n3,-1\n2,1\n2,1\n3,-1\n"), "node 1 has 2 leaving branches"},
        {edit(base, nodes, "2,2\n1,1\n2,-1\n2,1\n2,-1\n3,-1\n"), "branch 2 already leaves node 1"},
        {edit(base, nodes, "2,2\n1,1\n2,-1\n3,1\n2,1\n1,1\n3,-1\n"), "branch 1 already enters node 1"},
        {edit(base, nodes, "2,2\n1,1\n2,-1\n1,1\n3,-1\n"),
         "node 1 does not drain to the outlet node 2: branch 2 leaving node 1 enters no node"},
        {edit(base, nodes, "3,2\n1,1\n3,1\n2,-1\n2,1\n2,1\n3,-1\n"), "the outlet branch 3 enters node 1"},
        {edit(base, "3,2\n", "2,2\n"), "the outlet branch 2 does not leave the outlet node 2"},
        {edit(edit(base, "Number of branches\n3\n", "Number of branches\n8\n"), nodes,
              "7,2\n1,1\n4,1\n5,1\n6,1\n7,1\n8,1\n2,-1\n2,1\n2,1\n3,-1\n"),
         "(node block of node 1): more than 5 branches enter the node"},
        {edit(base, "0,1\n", "101,1\n"), "(dropcountrecord): 101 drop structures; the model holds at most 100"},
        {edit(base, "0,1\n", "1,1\n3,1,1,1\n"), "(droprecord): node 3 is not one of 1..2"},
        {edit(base, "0,1\n", "1,1\n1,4,1,1\n"), "(droprecord): branch 4 is not one of 1..3"},
        {edit(base, "0,1\n", "1,1\n1,1,-1,1\n"), "the drop height must not be negative"},
        {edit(base, "Sources\n1\n", "Sources\n-1\n"), "the number of sources (-1) must not be negative"},
        {edit(base, "\n1\n1.5,30,10,2e-05", "\n4\n1.5,30,10,2e-05"), "(sourcerecord): branch 4 is not one of 1..3"},
        {edit(base, "Sources\n1\n", "Sources\n2\n") + "1\n1,20,5,0\n",
         "(sourcerecord): branch 1 already has the source record of line 71; a branch takes one source"},
        {edit(base, "1.5,30,10,2e-05", "-1.5,30,10,2e-05"), "the flow must not be negative"},
        {edit(base, "1.5,30,10,2e-05", "1.5,30,-10,2e-05"), "the concentration must not be negative"},
        {edit(base, "1.5,30,10,2e-05", "1.5,30,10,1.5"), "the second-phase fraction must lie between 0 and 1"},
        {base.substr(0, base.find("Node blocks")), "trnk.in ends before its header lines before the nodeheaderrecord"},
        {base.substr(0, base.find("2,-1")), "trnk.in ends before its nodelinkrecord is complete"},
        {base.substr(0, base.size() - 10), "trnk.in ends before its sourcerecord is complete"},
        {"", "trnk.in ends before its header lines before the branchcountrecord"},
    };
    for (const Case& c : cases) {
        RunOutcome run = runtrnk(c.text);
        EXPECT_EQ(run.status, exitInputError) << c.message;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        // One free-format line: a leading blank, the message, one line end.
        ASSERT_FALSE(run.out.empty());
        EXPECT_EQ(run.out.front(), ' ');
        // The first line end found is also the last character, so the output is one line with no
        // report before or after it.
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
        // The console text is the same message without the leading blank and the line end: of n
        // characters, n - 2 are taken from position 1.
        EXPECT_EQ(run.console, "TRNK stopped: " + run.out.substr(1, run.out.size() - 2));
    }
}

TEST(TrnkInputChecks, ALoopOfNodesIsRefused) {
    // Chain 1 -> 2 -> 3, then node 2 drains back into node 1.
    std::string t = edit(chain(3), "2\n4,1\n1,-1\n", "3\n4,1\n2,1\n1,-1\n");
    // Takes branch 2 out of node 3, as it now enters node 1; a branch listed as entering two nodes
    // is refused for that reason instead. Each node still has one leaving branch, so the fault
    // shows only on the way downstream: node 1, branch 1, node 2, branch 2, node 1 again.
    t = edit(t, "2\n2,1\n3,-1\n", "1\n3,-1\n");
    RunOutcome run = runtrnk(t);
    EXPECT_EQ(run.status, exitInputError);
    EXPECT_NE(run.out.find("node 1 does not drain to the outlet node 3: its way downstream runs in a loop"),
              std::string::npos)
        << run.out;
}

// Both limits at once: 100 nodes and 198 branches are accepted, while the checks above refuse 101
// and 199.
TEST(TrnkInputChecks, TheLargestNetworkIsRead) {
    // 198 branches and 100 nodes: a chain of 100 nodes with 98 sources.
    std::string t = chain(100);
    t = edit(t, "branches\n101\n", "branches\n198\n");
    // Adds 97 branches, 102 at node 3 up to 198 at node 99. With the chain's 100 leaving branches
    // and its own source branch 101 that makes 198.
    for (int k = 3; k <= 99; ++k) {
        // node k gets branch 99 + k (the chain's own source, 101, enters node 1)
        std::string block = "2\n" + std::to_string(k - 1) + ",1\n" + std::to_string(k) + ",-1\n";
        t = edit(t, block,
                 "3\n" + std::to_string(k - 1) + ",1\n" + std::to_string(99 + k) + ",1\n" + std::to_string(k) + ",-1\n");
    }
    auto net = readtext(t);
    EXPECT_EQ(net->nbr, 198);
    // Node 99 now has three links: branches 98 and 198 enter and branch 99 leaves.
    EXPECT_EQ(net->nodelinks[99][1], 3);
    EXPECT_EQ(net->branchtable[198].downnode, 99);
    // Reading is not enough: the model also has to run through the full tables and end with a
    // report.
    EXPECT_EQ(runtrnk(t).status, exitReport);
}

} // namespace
} // namespace trnk::testing
