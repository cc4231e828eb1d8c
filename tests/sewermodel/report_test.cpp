// trnk.out: its fields, its lines and its two emission blocks.
#include "sewermodel/fields.h"
#include "trnkfixture.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace trnk::testing {
namespace {

// Checks the report text at two levels: the field functions alone, then whole reports written from
// a network held in memory. The report tests share one path: smallnetwork fills in values without
// running a model step, writereport turns them into text, lines cuts it up, and indexof finds a
// heading from which the other lines are counted. Comparisons are exact, blanks included, so field
// widths and the lengths of blank lines are checked too. The two emission totals decide which
// block is expected at the end.
TEST(TrnkFields, FixedFieldsAlignRoundAndOverflow) {
    struct Case {
        // Both strings have the full field width. 0.5 in width 4 has to drop its zero to give
        // .500, and -0.5 needs five characters even without the zero, so width 4 gives asterisks.
        std::string actual, expected;
    } cases[] = {
        // Fw.d: rounding half away from zero, a zero before the point when
        // the field has room, asterisks when the value does not fit.
        {ffield(12.3456, 7, 3), " 12.346"},
        {ffield(0.5, 7, 3), "  0.500"},
        {ffield(0.5, 4, 3), ".500"},
        {ffield(-0.5, 6, 3), "-0.500"},
        {ffield(-0.5, 5, 3), "-.500"},
        {ffield(-0.5, 4, 3), "****"},
        {ffield(0.125, 5, 2), " 0.13"},   // an exact half
        {ffield(-0.125, 5, 2), "-0.13"},
        {ffield(2.675, 5, 2), " 2.67"},   // 2.67499999... in binary
        {ffield(0.0004, 7, 3), "  0.000"},
        {ffield(-0.0004, 7, 3), "  0.000"}, // rounds to zero: no sign
        {ffield(9.9996, 6, 3), "10.000"},
        {ffield(999.9994, 7, 3), "999.999"},
        {ffield(9999.9994, 7, 3), "*******"},
        {ffield(9999.9994, 8, 3), "9999.999"},
        {ffield(10000, 7, 3), "*******"},
        {ffield(99999.9996, 9, 3), "*********"}, // rounds up to ten characters
        {ffield(123.4, 10, 3), "   123.400"},
        {ffield(0, 6, 2), "  0.00"},
        {ffield(std::nan(""), 7, 3), "*******"},
        {ffield(1e300, 7, 3), "*******"},
        {ffield(1.5, 4, 0), "  2."},
        // Iw and Aw.
        {ifield(5, 3), "  5"},
        {ifield(-12, 3), "-12"},
        {ifield(1000, 3), "***"},
        {afield("Qbr(", 4), "Qbr("},
        {afield("Tbr(", 5), " Tbr("},
        {afield(") = ", 3), ") ="},
        {afield("", 2), "  "},
        {xfield(3), "   "},
        {freeline("  "), "   "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// Blank lines keep their exact number of spaces, which the tests compare. A newline at the end of
// the text adds no empty entry.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The whole line has to match, its leading blank included. A missing line is recorded but does not
// end the test; the size returned then makes the length checks of the block tests fail before they
// index anything.
std::size_t indexof(const std::vector<std::string>& all, const std::string& line) {
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == line) return i;
    ADD_FAILURE() << "no line \"" << line << "\"";
    return all.size();
}

// Five branches and three nodes, values set directly.
std::unique_ptr<Network> smallnetwork() {
    auto net = std::make_unique<Network>();
    net->nbr = 5;
    net->nnode = 3;
    // Numbering starts at 1, as in the printed lines. The three concentration arrays get different
    // multiples, so a column filled from the wrong one would show.
    for (std::int32_t b = 1; b <= 5; ++b) {
        net->flow[b] = b;
        net->temperature[b] = 20 + b;
        net->concentration[b] = 0.5 * b;
        net->trenchinconc[b] = b;
        net->trenchoutconc[b] = 0.25 * b;
    }
    net->flow[5] = 12.3456;
    for (std::int32_t k = 1; k <= 3; ++k) {
        net->airflow[k] = 10 * k;
        net->eqemission[k] = k;
        net->otemission[k] = 0.5 * k;
    }
    net->airflow[3] = 0;
    // The totals agree with the arrays: 1 + 2 + 3 = 6 and 0.5 + 1 + 1.5 = 3. Against an input of
    // 20 they give 30 and 15 percent, so the efficiency also tells the blocks apart.
    net->totalinput = 20;
    net->eqtotal = 6;
    net->ottotal = 3;
    return net;
}

TEST(TrnkReport, BannerAndNetworkPart) {
    auto net = smallnetwork();
    // 10000.000 takes nine characters and the flow field has seven, so this branch prints as
    // asterisks.
    net->flow[4] = 10000;
    std::vector<std::string> out = lines(writereport(*net));
    ASSERT_GE(out.size(), 13u);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(out[i].size(), 66u) << i + 1;
    EXPECT_EQ(out[0], std::string(66, ' '));
    EXPECT_EQ(out[1], std::string(21, ' ') + std::string(45, '-'));
    // The banner texts stand flush right in 66 columns: 58 blanks and 8 letters here, 47 and 19 in
    // the next one.
    EXPECT_EQ(out[3], std::string(58, ' ') + "Quorvane");
    EXPECT_EQ(out[5], std::string(47, ' ') + "Sewer network model");
    EXPECT_EQ(out[6], std::string(44, ' ') + "for compound emissions");
    EXPECT_EQ(out[7], std::string(55, ' ') + "version 1.0");
    EXPECT_EQ(out[11], out[1]);
    EXPECT_EQ(out[12], out[0]);

    std::size_t flows = indexof(out, " Network water flows (L/s)");
    EXPECT_EQ(out[flows - 1], "   ");
    EXPECT_EQ(out[flows + 1], "   ");
    EXPECT_EQ(out[flows + 2], "Qbr(  1) =   1.000");
    EXPECT_EQ(out[flows + 5], "Qbr(  4) = *******");
    EXPECT_EQ(out[flows + 6], "Qbr(  5) =  12.346");
    EXPECT_EQ(out[flows + 6].size(), 18u);
    std::size_t temps = indexof(out, " Network temperatures (C)");
    // One heading, a blank line, five branch lines and a closing blank line make 8 lines from
    // heading to heading.
    EXPECT_EQ(temps, flows + 8);
    EXPECT_EQ(out[temps + 2], " Tbr(  1) =  21.000");
    std::size_t air = indexof(out, " Network air flows (L/s)");
    EXPECT_EQ(out[air - 1], "  ");
    EXPECT_EQ(out[air + 2], "Qgas(  1)=   10.000");
    EXPECT_EQ(out[air + 4], "Qgas(  3)=    0.000");
    EXPECT_EQ(out[air + 4].size(), 19u);
}

// The open trench total of 3 is below the equilibrium total of 6, so the expected block holds the
// trench values and an efficiency of 3 / 20 = 15 percent.
TEST(TrnkReport, TheSmallerOpenTrenchTotalGivesItsBlock) {
    auto net = smallnetwork();
    std::vector<std::string> out = lines(writereport(*net));
    std::size_t air = indexof(out, " Network air flows (L/s)");
    const std::vector<std::string> block = {
        "   ",
        " " + std::string(49, '~'),
        " Emissions Calculations : Open Trench assumption",
        " " + std::string(49, '~'),
        "    ",
        "Cbri(  1)=  1.000          Cbre(  1)=  0.250 ",
        "Cbri(  2)=  2.000          Cbre(  2)=  0.500 ",
        "Cbri(  3)=  3.000          Cbre(  3)=  0.750 ",
        "Cbri(  4)=  4.000          Cbre(  4)=  1.000 ",
        "Cbri(  5)=  5.000          Cbre(  5)=  1.250 ",
        "   ",
        "           Mass emissions from node  1=    0.500",
        "           Mass emissions from node  2=    1.000",
        "           Mass emissions from node  3=    1.500",
        "     ",
        " " + std::string(47, '-'),
        "     ",
        " Network totals",
        "      ",
        "   Total mass entering system=   20.00mg/s",
        "   ",
        "      Total network emissions=    3.00mg/s",
        "   ",
        "     Stripping Efficiency (%)=  15.00",
        "    ",
        " " + std::string(47, '-'),
    };
    // The heading, its blank line and three node lines put the block at air + 5. Equal sizes show
    // that the block ends the report, with no second one after it, and keep the loop within both
    // lists.
    ASSERT_EQ(out.size(), air + 5 + block.size());
    for (std::size_t i = 0; i < block.size(); ++i) EXPECT_EQ(out[air + 5 + i], block[i]) << i;
}

// A tie goes to equilibrium: the open trench block needs a strictly smaller total. With 6 on both
// sides the efficiency is 6 / 20 = 30 percent.
TEST(TrnkReport, EqualTotalsGiveTheEquilibriumBlock) {
    auto net = smallnetwork();
    net->ottotal = net->eqtotal;
    std::vector<std::string> out = lines(writereport(*net));
    std::size_t air = indexof(out, " Network air flows (L/s)");
    const std::vector<std::string> block = {
        "    ",
        " " + std::string(48, '~'),
        " Emissions calculations : Equilibrium assumption",
        " " + std::string(48, '~'),
        " Network concentrations (mg/L)",
        "   ",
        "Cbr(  1) =   0.5000",
        "Cbr(  2) =   1.0000",
        "Cbr(  3) =   1.5000",
        "Cbr(  4) =   2.0000",
        "Cbr(  5) =   2.5000",
        "   ",
        "    Mass emissions from node (mg/s)  1=    1.000",
        "    Mass emissions from node (mg/s)  2=    2.000",
        "    Mass emissions from node (mg/s)  3=    3.000",
        "     ",
        " " + std::string(47, '-'),
        "     ",
        " Network totals",
        "      ",
        " Total mass input to system (mg/s)=    20.000",
        "    ",
        "    Total network emissions (mg/s)=     6.000",
        "    ",
        "    Stripping Efficiency (%) =  30.00",
        "     ",
        " " + std::string(47, '-'),
    };
    ASSERT_EQ(out.size(), air + 5 + block.size());
    for (std::size_t i = 0; i < block.size(); ++i) EXPECT_EQ(out[air + 5 + i], block[i]) << i;
}

TEST(TrnkReport, NoInputGivesAnEfficiencyOfZero) {
    auto net = smallnetwork();
    net->totalinput = 0;
    // The newlines at both ends tie the match to a whole line. The blocks punctuate this label
    // differently, so each search also shows which block was written.
    EXPECT_NE(writereport(*net).find("\n     Stripping Efficiency (%)=   0.00\n"), std::string::npos);
    net->ottotal = net->eqtotal;
    EXPECT_NE(writereport(*net).find("\n    Stripping Efficiency (%) =   0.00\n"), std::string::npos);
}

} // namespace
} // namespace trnk::testing
