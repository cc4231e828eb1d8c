// The group codes of the database checked against those the SMILES data set
// gives for the same CAS numbers, on a data set and a database of the test's.
#include "compoundtools/henryreports.h"

#include "dbreportfixture.h"
#include "selectionfixture.h"

#include "properties/smilesfixture.h"

#include <gtest/gtest.h>

namespace tarven::testing {
namespace {

// Sets up a SMILES data set whose CAS numbers are zero-filled to six leading digits, while the
// database records below carry them without the zeros.
class SmilesCheck : public DatabaseReports {
protected:
    void SetUp() override {
        writeSmilesDataSet(folder.file("smilecas.db"), {{"000050-00-0", "formaldehyde", "C=O"},
                                                        {"000071-43-2", "Benzene", "c1ccccc1"},
                                                        {"000108-88-3", "toluene", "Cc1ccccc1"},
                                                        {"000067-56-1", "methanol", "CO"},
                                                        {"000064-17-5", "ETHANOL", "CCO"},
                                                        {"007732-18-5", "water", "O"}});
        std::string error;
        ASSERT_TRUE(session.databases.smiles.open(folder.file("smilecas.db"), error)) << error;
        // With this small table the groups can be counted by eye: Cc1ccccc1 has one C (group 1)
        // and six c (group 10), and O is group 17.
        smilesFragments(session.databases);
    }
    // A code starts with its number of groups, followed by count and group pairs as characters 48
    // + n. "26:11" means two groups: 6 of group 10 (":" is 58) and 1 of group 1.
    static compoundrec rec(int n, const std::string& name, const std::string& cas, const std::string& code) {
        compoundrec r = namedCompound(n, name);
        if (!cas.empty()) r.cas = fixedText(packCas(cas).value_or(""), compoundfield::casWidth);
        r.code1 = fixedText(code, compoundfield::code1Width);
        return r;
    }
};

// A code counts as validated when it holds the groups found from SMILES, whatever their order and
// even with one more. Records without a code get no database line, and a record without a CAS
// number gets no SMILES line.
TEST_F(SmilesCheck, RemarksAndPairs) {
    std::map<int, compoundrec> m;
    m[1] = rec(1, "benzene", "71-43-2", "16:");
    m[2] = rec(2, "toluene", "108-88-3", "26:11");  // the same groups, the other order
    m[3] = rec(3, "ethanol", "64-17-5", "3211A19");  // every SMILES group and one more
    m[4] = rec(4, "methanol", "67-56-1", "");        // no code
    m[5] = rec(5, "formal*dehyde", "50-00-0", "");   // "*" in the name
    m[6] = rec(6, "no cas", "", "111");              // not looked up
    m[7] = rec(7, "water listed", "7732-18-5", "111");
    // Records 7 and 8 have the same number and the same differing code; hl alone turns the remark
    // from XX into LISTED.
    m[7].hl = 1e-5f;
    m[8] = rec(8, "water", "7732-18-5", "111");
    writeDb(8, m);
    // Taken before the run and compared after it, so the command has to leave this state as it
    // was.
    const Kept before = kept();
    ASSERT_TRUE(compoundtools::cmdcompoundstructures(session));
    EXPECT_EQ(kept(), before);
    const std::vector<std::string> b = body();
    // The SMILES line cuts the name to ten characters, as in "water list".
    const std::vector<std::string> expected = {
        "benzene                                 71-43-2         6> 10",
        // The record number apart from the name.
        " 1 benzene      ..from SMILES......... validated....    6> 10",
        "toluene                                 108-88-3        6> 10   1> 1",
        " 2 toluene      ..from SMILES......... validated....    1> 1    6> 10",
        "ethanol                                 64-17-5         2> 1    1> 17   1> 9",
        " 3 ethanol      ..from SMILES......... validated....    2> 1    1> 17",
        " 4 methanol     ..from SMILES...........NO UNIFAC???    1> 1    1> 17",
        " 5 formal*deh   ..from SMILES.......... ________        1> 1    1> 17",
        "no cas                                                  1> 1",
        "water listed                            7732-18-5       1> 1",
        " 7 water list   ..from SMILES....LISTED.NOT CHECKED     1> 17",
        "water                                   7732-18-5       1> 1",
        " 8 water        ..from SMILES.......XX..NOT CHECKED     1> 17",
    };
    EXPECT_EQ(b, expected);
}

TEST_F(SmilesCheck, StopsAt4999) {
    std::map<int, compoundrec> m;
    // This record matches benzene's row and would produce lines if it were reached, so an empty
    // body shows that the run ends before 5000.
    m[5000] = rec(5000, "last", "71-43-2", "16:");
    writeDb(5000, m);
    ASSERT_TRUE(compoundtools::cmdcompoundstructures(session));
    EXPECT_TRUE(body().empty());
}

} // namespace
} // namespace tarven::testing
