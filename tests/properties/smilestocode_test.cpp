// SMILES fragmentation: the working text, the markers and codes of the
// fragment rows, the pyridine count and the group code, on small tables.
#include "properties/smilestocode.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace tarven {
namespace {

struct Frag {
    int group;
    std::string pattern, replacement;
    int before, after;
};

// Rows in file order (the last is tried first).
SmilesFragTable table(const std::vector<Frag>& rows) {
    SmilesFragTable t(1);
    for (const Frag& f : rows) {
        smilesfragrec r;
        r.group = static_cast<std::int16_t>(f.group);
        r.smiles = fixedText(f.pattern, kSmilesFragSmilesWidth);
        r.name = fixedText(f.replacement, kSmilesFragNameWidth);
        r.codebefore = static_cast<std::uint8_t>(f.before);
        r.codeafter = static_cast<std::uint8_t>(f.after);
        t.push_back(r);
    }
    t[0].group = static_cast<std::int16_t>(rows.size());
    return t;
}

std::string noGroups() { return std::string(18, '0') + std::string(3, '\0'); }

// "g:c g:c" of the used slots, in slot order.
std::string groups(const GroupRow& row) {
    std::string s;
    for (int i = 1; i <= kCodeSlots; ++i)
        if (row.counts[i]) s += (s.empty() ? "" : " ") + std::to_string(row.groups[i]) + ":" + std::to_string(row.counts[i]);
    return s;
}

TEST(SmilesToCode, WorkingTextDropsTheFirstSaltAndMasksRingDigits) {
    const SmilesFragTable none = table({});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[Na]OC(=O)C", "OC(=O)C"},
        {"CC(=O)O[Na]", "CC(=O)O"},
        {"C[Na]C", "CC"},
        {"[Na]C[Na]", "C[Na]"},            // only the first one goes
        {"[K]C[Li]O[Na]", "CO"},
        {"C1CC2CC12", "C^CC^CC^^"},
        {"C0C%12", "C0C%^^"},               // "0" and "%" stay
        {"", ""},
    };
    for (const auto& [in, working] : cases) {
        GroupRow row;
        EXPECT_EQ(smilestocode(in, none, row).working, working) << in;
    }
}

TEST(SmilesToCode, EmptyInputGivesTheCodeOfNoGroupsAndClearsTheRow) {
    GroupRow row;
    for (int i = 0; i < kGroupRowSlots; ++i) row.groups[i] = row.counts[i] = 7;
    const SmilesCode c = smilestocode("", table({{1, "C", "x", 9, 9}}), row);
    EXPECT_EQ(c.working, "");
    EXPECT_EQ(c.workcode, noGroups());
    for (int i = 1; i <= kCodeSlots; ++i) EXPECT_EQ(row.groups[i] + row.counts[i], 0);
    EXPECT_EQ(row.groups[12], 7); // beyond the eleven slots nothing is touched

    // A table that declares more rows than it holds, or none at all.
    SmilesFragTable overstated = table({{1, "C", "x", 9, 9}});
    overstated[0].group = 400;
    EXPECT_EQ(smilestocode("CC", overstated, row).working, "xx");
    EXPECT_EQ(smilestocode("CC", std::span<const smilesfragrec>(), row).working, "CC");
    EXPECT_EQ(row.counts[1], 0);
}

TEST(SmilesToCode, LaterRowsWinAndEveryMatchCountsOnce) {
    GroupRow row;
    // "CC" is tried first and takes two atoms; "C" gets the one left.
    SmilesCode c = smilestocode("CCC", table({{1, "C", "x", 9, 9}, {2, "CC", "xx", 9, 9}}), row);
    EXPECT_EQ(c.working, "xxx");
    EXPECT_EQ(groups(row), "1:1 2:1");
    // The same row accepted three times counts three in one slot.
    c = smilestocode("CCC", table({{2, "CC", "xx", 9, 9}, {1, "C", "x", 9, 9}}), row);
    EXPECT_EQ(groups(row), "1:3");
}

TEST(SmilesToCode, SlotsAreSortedAndTheCodeDeclaresTheLastOne) {
    GroupRow row;
    // Oxygen (group 15) is accepted first, so it took slot 1 before sorting.
    const SmilesCode c = smilestocode("OCO", table({{1, "C", "x", 9, 9}, {15, "O", "x", 9, 9}}), row);
    EXPECT_EQ(groups(row), "1:1 15:2");
    EXPECT_EQ(c.workcode, std::string("2112?") + std::string(13, '0') + std::string(3, '\0'));
}

TEST(SmilesToCode, BeforeCodes) {
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {"CC", 0, "1:1"},     // only at the start
        {"OC", 0, ""},
        {"CC", 1, "1:1"},     // never at the start
        {"C=C", 1, ""},       // nor after "="
        {"C(C)C", 1, "1:2"},
        {"CC", 9, "1:2"},
        {"CC", 2, ""},        // no settled meaning: accepts nothing
        {"CC", 5, ""},
    };
    for (const auto& [in, before, want] : cases) {
        GroupRow row;
        smilestocode(in, table({{1, "C", "x", before, 9}}), row);
        EXPECT_EQ(groups(row), want) << in << " before " << before;
    }
}

TEST(SmilesToCode, AfterCodesCountTheBondsLeavingTheMatch) {
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {"C(C)C", 0, "1:2"},  // before ")" and at the end
        {"CC", 1, "1:1"},     // the first C continues the chain
        {"C(C)C", 2, "1:1"},  // a branch and the chain
        {"C(=O)C", 3, "1:1"}, // a branch opened by "(=" counts two
        {"CCl", 0, ""},       // "l" ends no carbon: it counts 8
        {"CCl", 8, "1:1"},
    };
    for (const auto& [in, after, want] : cases) {
        GroupRow row;
        smilestocode(in, table({{1, "C", "x", 9, after}}), row);
        EXPECT_EQ(groups(row), want) << in << " after " << after;
    }
}

TEST(SmilesToCode, TailMarkers) {
    struct Case {
        Frag row;
        std::string in, working, groups;
    };
    const std::vector<Case> cases = {
        // "-)": the tail stands after the ")" that closes the head's branch.
        {{49, "C(-)(Cl)Cl", "x(-)(xx)xx", 0, 0}, "C(CC)(Cl)Cl", "x(CC)(xx)xx", "49:1"},
        {{49, "C(-)(Cl)Cl", "x(-)(xx)xx", 0, 0}, "C(CC)Cl", "C(CC)Cl", ""},
        // "-": after the first branch that opens right after the head.
        {{35, "N-C", "x", 9, 0}, "N(C)C", "x(C)x", "35:1"},
        {{35, "N-C", "x", 9, 0}, "NCC", "NCC", ""},
        // "2": after the second branch.
        {{4, "N2C", "x", 9, 0}, "N(C)(C)C", "x(C)(C)x", "4:1"},
        // A tail replacement shorter than the tail overwrites only its own length.
        {{35, "N-CC", "x-y", 9, 9}, "N(O)CC", "x(O)yC", "35:1"},
        // "-" across a ring closure: the tail stands before the partner digit.
        {{28, "C-O", "x", 0, 1}, "C1CCCCO1", "x^CCCCx^", "28:1"},
        // ... or before the digit that precedes the partner, whose atom then
        // has both ring bonds.
        {{28, "C-O", "x", 0, 2}, "C1CC2CCO21", "x^CC^CCx^^", "28:1"},
        {{28, "C-O", "x", 0, 1}, "C1CC2CCO21", "C^CC^CCO^^", ""},
        // A tail beginning with "=" is never looked for across a ring.
        {{28, "C-=O", "x", 0, 9}, "C1CC=O1", "C^CC=O^", ""},
    };
    for (const Case& c : cases) {
        GroupRow row;
        EXPECT_EQ(smilestocode(c.in, table({c.row}), row).working, c.working) << c.in << " " << c.row.pattern;
        EXPECT_EQ(groups(row), c.groups) << c.in << " " << c.row.pattern;
    }
}

TEST(SmilesToCode, PyridineCountOnTheThirdRowFromTheEnd) {
    const SmilesFragTable t = table({{1, "C", "x", 9, 9}, {99, "S", "x", 9, 9}, {99, "S", "x", 9, 9}, {99, "S", "x", 9, 9}});
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"c1ccncc1", "38:1", "x^xxxxx^"},
        {"Cc1ccccn1", "1:1 39:1", "xx^xxxxx^"},
        {"CCc1cc(C)ncc1", "1:3 40:1", "xxx^xx(x)xxx^"},
        {"c1ccncc1-c1ccncc1", "", "c^ccncc^-c^ccncc^"}, // two rings: no pyridine group
    };
    for (const auto& [in, want, working] : cases) {
        GroupRow row;
        const SmilesCode c = smilestocode(in, t, row);
        EXPECT_EQ(groups(row), want) << in;
        EXPECT_EQ(c.working, working) << in;
    }
    // Without a third row from the end there is no pyridine step.
    GroupRow row;
    smilestocode("c1ccncc1", table({{1, "C", "x", 9, 9}, {99, "S", "x", 9, 9}}), row);
    EXPECT_EQ(groups(row), "");
}

TEST(SmilesToCode, GroupsBeyondElevenAndCountsBeyondTheCodeAreFlagged) {
    std::vector<Frag> rows;
    std::string in;
    for (int g = 1; g <= 12; ++g) {
        const std::string atom(1, static_cast<char>('A' + g - 1));
        rows.push_back({g, atom, "x", 9, 9});
        in += atom;
    }
    GroupRow row;
    SmilesCode c = smilestocode(in, table(rows), row);
    EXPECT_TRUE(c.tooManyGroups);
    EXPECT_EQ(c.working, "Axxxxxxxxxxx"); // the twelfth group's atom stays for the user to see
    EXPECT_EQ(row.groups[1], 2);
    EXPECT_EQ(row.groups[11], 12);

    // A refused match leaves its tail standing too, on either route.
    std::vector<Frag> full;
    for (int g = 1; g <= 11; ++g) full.push_back({g, std::string(1, static_cast<char>('A' + g - 1)), "x", 9, 9});
    for (const auto& [pattern, in, working] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"Z-Y", "ABCDEFGHIJKZ(W)Y", "xxxxxxxxxxxZ(W)Y"},  // after the branch
             {"Z-Y", "ABCDEFGHIJKZ1WY1", "xxxxxxxxxxxZ^WY^"},  // across the ring closure
             {"Z(-)Y", "ABCDEFGHIJKZ(W)Y", "xxxxxxxxxxxZ(W)Y"}, // after the closing ")"
         }) {
        std::vector<Frag> rows = {{12, pattern, "x", 9, 9}};
        rows.insert(rows.end(), full.begin(), full.end());
        c = smilestocode(in, table(rows), row);
        EXPECT_TRUE(c.tooManyGroups) << pattern << " " << in;
        EXPECT_EQ(c.working, working) << pattern << " " << in;
    }

    c = smilestocode(std::string(208, 'C'), table({{1, "C", "x", 9, 9}}), row);
    EXPECT_TRUE(c.codeUnfit);
    EXPECT_EQ(c.workcode, noGroups());
    EXPECT_EQ(row.counts[1], 208);
    c = smilestocode(std::string(207, 'C'), table({{1, "C", "x", 9, 9}}), row);
    EXPECT_FALSE(c.codeUnfit);
    EXPECT_EQ(static_cast<unsigned char>(c.workcode[1]), 48 + 207);
}

TEST(SmilesHelpers, BondAndBranchScans) {
    using namespace smiles;
    EXPECT_EQ(attachcount("C(C)C", 2), 2);
    EXPECT_EQ(attachcount("C(=O)C", 2), 3);
    EXPECT_EQ(attachcount("CCl", 3), 8);
    EXPECT_EQ(attachcount("C)C", 2), 0);
    EXPECT_EQ(attachcount("CC", 3), 0);
    EXPECT_EQ(closeparen("C(CC)O", 3), 6);
    EXPECT_EQ(closeparen("C(CC(C))O", 3), 9);
    EXPECT_EQ(closeparen("CCl)C", 3), 0);
    EXPECT_EQ(closeparen("C(CC", 3), 0);
    EXPECT_EQ(branchend("C(C)(O)C", 1, 2), 4);
    EXPECT_EQ(branchend("C(C)(O)C", 2, 2), 7);
    EXPECT_EQ(branchend("C(C)(O)C", 0, 2), 2);
    EXPECT_EQ(branchend("C(C)(O)C", 1, 1), 0);
    EXPECT_EQ(branchend("C(C(C))C", 1, 2), 7);
    std::string t = "CCc1cc(C)ncc1O";
    const Aromatic a = aromaticcount(t);
    EXPECT_EQ(std::tie(a.n, a.c, a.s), std::make_tuple(1, 5, 3));
    EXPECT_EQ(t, "CCx1xx(C)xxx1O");
}

} // namespace
} // namespace tarven
