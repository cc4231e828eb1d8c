// The SMILES panel: look-ups in a small data set written by the test, the
// fragmentation into the clipboard and the kept code, "Drop in selected" on
// the selection fixture's database, casfind, and benzene on the shipped data.
#include "selectionfixture.h"

#include "compoundtools/smilespanel.h"
#include "properties/smilesfixture.h"
#include "properties/smilesfrags.h"
#include "unifac/groupdata.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <string>
#include <vector>

namespace tarven::testing {
namespace {

using compoundtools::BoxEdits;
using compoundtools::SmilesPanel;

const std::vector<SmilesEntry> kDataSet = {
    {"000050-00-0", "formaldehyde", "C=O"},    // 0
    {"000071-43-2", "Benzene", "c1ccccc1"},    // 1
    {"000108-88-3", "toluene", "Cc1ccccc1"},   // 2
    {"000067-56-1", "methanol", "CO"},         // 3
    {"000064-17-5", "ETHANOL", "CCO"},         // 4
    {"1234567-89-0", "long numbered", "OCCO"}, // 5
    {"007732-18-5", "water", "O"},             // 6
};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SmilesPanelTest : public SelectionDatabase {
protected:
    SmilesPanelTest() {
        writeSmilesDataSet(folder.file("smilecas.db"), kDataSet);
        std::string error;
        EXPECT_TRUE(db.smiles.open(folder.file("smilecas.db"), error)) << error;
        smilesFragments(db);
        clip.name = fixedText("clipboard before", compoundfield::nameWidth);
        clip.density = 0.5f; // a field the panel never sets
        panel.showcurrent(); // made before the data set was opened
    }
    std::string master() { return readBytes(folder.file("master.ch7")); }

    compoundrec cur, clip;
    std::string smilescode;
    platform::HeadlessPlatform headless;
    SmilesPanel panel{db, cur, clip, smilescode, headless.messages};
};

TEST_F(SmilesPanelTest, OpensOnTheFirstRowWithTheBoundLabels) {
    EXPECT_EQ(panel.label19(), "000050-00-0");
    EXPECT_EQ(panel.label18(), "formaldehyde");
    EXPECT_EQ(panel.label17(), "C=O");
    EXPECT_FALSE(panel.statusShown());
    panel.navigate(SmilesPanel::Step::last);
    EXPECT_EQ(panel.label18(), "water");
    panel.navigate(SmilesPanel::Step::next); // past the end: stays
    EXPECT_EQ(panel.label18(), "water");
    panel.navigate(SmilesPanel::Step::previous);
    EXPECT_EQ(panel.label18(), "long numbered");
    panel.navigate(SmilesPanel::Step::first);
    panel.navigate(SmilesPanel::Step::previous);
    EXPECT_EQ(panel.label18(), "formaldehyde");
}

TEST_F(SmilesPanelTest, CasLookUpZeroFillsTheBox) {
    const struct {
        const char* box;
        const char* name; // the row shown afterwards
        bool failed;
    } cases[] = {
        {"71-43-2", "Benzene", false},
        {"000071-43-2", "Benzene", false},        // zeros kept as typed
        {" 1234567-89-0 ", "long numbered", false}, // a first part of seven digits as it is
        {"7732-18-5", "water", false},
        {"", "formaldehyde", false},                // no number: the first row, no message
        {"99-99-9", "formaldehyde", true},
        {"71'-43-2", "formaldehyde", true},         // a quote finds nothing
        {"' OR '1'='1", "formaldehyde", true},
    };
    for (const auto& c : cases) {
        panel.navigate(SmilesPanel::Step::last);
        panel.caslookup(c.box);
        EXPECT_EQ(panel.statusShown(), c.failed) << c.box;
        if (c.failed) {
            EXPECT_EQ(panel.label18(), "CAS lookup failed") << c.box;
            EXPECT_EQ(panel.label17(), "Compound not in data base by CAS number...") << c.box;
            EXPECT_EQ(panel.label19(), "000050-00-0") << c.box;
        } else {
            EXPECT_EQ(panel.label18(), c.name) << c.box;
        }
    }
    EXPECT_EQ(db.smiles.count(), 7);
}

TEST_F(SmilesPanelTest, NameWalkRunsOffTheEndAndStartsAgainWithTheSecondRow) {
    panel.namenext("anol"); // any case
    EXPECT_EQ(panel.label18(), "methanol");
    panel.namenext("  ANOL ");
    EXPECT_EQ(panel.label18(), "ETHANOL");
    panel.namenext("anol");
    EXPECT_TRUE(panel.statusShown());
    EXPECT_EQ(panel.label17(), "name lookup failed");
    EXPECT_EQ(panel.label18(), "End of data set");
    EXPECT_EQ(panel.label19(), "000050-00-0"); // the first row is current
    panel.namenext("e"); // formaldehyde holds an "e" too: the search begins after it
    EXPECT_EQ(panel.label18(), "Benzene");
    panel.namenext(""); // an empty text stops at the next row
    EXPECT_EQ(panel.label18(), "toluene");
    panel.namenext("");
    EXPECT_EQ(panel.label18(), "methanol");

    panel.nameback("TOLU");
    EXPECT_EQ(panel.label18(), "toluene");
    panel.nameback("tolu"); // none before: the first row, silently
    EXPECT_FALSE(panel.statusShown());
    EXPECT_EQ(panel.label18(), "formaldehyde");

    panel.namenext("it's"); // a quote is text, and no name holds it
    EXPECT_EQ(panel.label18(), "End of data set");
    EXPECT_EQ(db.smiles.count(), 7);
}

TEST_F(SmilesPanelTest, StructureLookUpsAreExactAndCaseSensitive) {
    panel.structurelookup(" c1ccccc1 "); // the second row: found (position 1 is no failure)
    EXPECT_FALSE(panel.statusShown());
    EXPECT_EQ(panel.label18(), "Benzene");
    panel.structurelookup("C=O"); // the first row
    EXPECT_FALSE(panel.statusShown());
    EXPECT_EQ(panel.label18(), "formaldehyde");
    for (const char* missing : {"c", "co", "C1CCCCC1", "' OR SMILES LIKE '%"}) {
        panel.navigate(SmilesPanel::Step::last);
        panel.structurelookup(missing);
        EXPECT_EQ(panel.label17(), "Structure lookup failed") << missing;
        EXPECT_EQ(panel.label18(), "Start of data set") << missing;
        EXPECT_EQ(panel.label19(), "000050-00-0") << missing;
    }

    panel.navigate(SmilesPanel::Step::first);
    panel.partial(0, "CC"); // not in "Cc1ccccc1": case matters
    EXPECT_EQ(panel.label18(), "ETHANOL");
    panel.partial(0, "CC");
    EXPECT_EQ(panel.label18(), "long numbered");
    panel.partial(0, "CC"); // none after: the last row
    EXPECT_EQ(panel.label18(), "water");
    panel.partial(1, "cc");
    EXPECT_EQ(panel.label18(), "toluene");
    panel.partial(1, "cc");
    EXPECT_EQ(panel.label18(), "Benzene");
    panel.partial(1, "cc"); // none before: the first row
    EXPECT_EQ(panel.label18(), "formaldehyde");
    EXPECT_FALSE(panel.statusShown());
}

TEST_F(SmilesPanelTest, LabelClicksFillTheBoxes) {
    const std::vector<std::pair<std::string, std::string>> rule = {
        {"000071-43-2", "71-43-2"}, {"007732-18-5", "7732-18-5"}, {"1234567-89-0", "1234567-89-0"},
        {"000000-00-1", "0-00-1"}, // only the first five characters count
        {"", ""},
    };
    for (const auto& [casno, box] : rule) EXPECT_EQ(compoundtools::casboxtext(casno), box) << casno;

    panel.caslookup("108-88-3");
    EXPECT_EQ(panel.label19dblclick().text4, "108-88-3");
    EXPECT_FALSE(panel.label19dblclick().text7);
    EXPECT_EQ(panel.label17click().text7, "Cc1ccccc1");
    panel.caslookup("1-1-1");
    EXPECT_EQ(panel.label17click().text7, "Compound not in data base by CAS number..."); // what stands there
}

TEST_F(SmilesPanelTest, CalculateFillsTheClipboardAndKeepsTheCode) {
    panel.caslookup("71-43-2");
    const BoxEdits e = panel.calculate();
    EXPECT_EQ(e.text4, "71-43-2");
    EXPECT_EQ(e.text7, "x^xxxxx^");
    EXPECT_EQ(panel.groups().groups[1], 10);
    EXPECT_EQ(panel.groups().counts[1], 6);
    EXPECT_EQ(panel.groups().counts[2], 0);
    EXPECT_EQ(panel.label20(), "6 ACH         \r");
    EXPECT_EQ(clip.name, fixedText("Benzene", compoundfield::nameWidth));
    EXPECT_EQ(unpackCas(clip.cas), "71-43-2  ");
    // 6 x 13.019
    EXPECT_NEAR(clip.mw, 78.114, 1e-4);
    // One group: "1", then count 6 and group 10 as characters 48 + n.
    EXPECT_EQ(clip.code1, "16:00000000000");
    EXPECT_EQ(clip.density, 0.5f);
    EXPECT_EQ(smilescode, panel.workcode());
    EXPECT_EQ(smilescode.substr(0, 3), "16:");

    // Toluene: two groups, sorted by group number, and the seven-digit CAS packed.
    panel.caslookup("108-88-3");
    panel.calculate();
    EXPECT_EQ(panel.label20(), "1 CH3         \r6 ACH         \r");
    EXPECT_NEAR(clip.mw, 15.035 + 6 * 13.019, 1e-4);
    EXPECT_EQ(clip.code1, "2116:000000000");
    panel.caslookup("1234567-89-0");
    panel.calculate();
    EXPECT_EQ(unpackCas(clip.cas), "1234567-89-0");
}

TEST_F(SmilesPanelTest, TypedStructureChangesTheClipboardButNotWhatIsDropped) {
    panel.caslookup("71-43-2");
    panel.calculate();
    const std::string kept = smilescode;
    const BoxEdits e = panel.fragmenttyped("CCO", "64-17-5");
    EXPECT_EQ(e.text7, "xxx");
    EXPECT_FALSE(e.text4);
    EXPECT_EQ(panel.label20(), "2 CH3         \r1 OH          \r");
    EXPECT_EQ(clip.name, fixedText("new", compoundfield::nameWidth));
    EXPECT_EQ(unpackCas(clip.cas), "64-17-5  ");
    EXPECT_NEAR(clip.mw, 2 * 15.035 + 17.007, 1e-4);
    EXPECT_EQ(smilescode, kept);

    headless.messages.answers = {platform::Answer::Yes};
    ASSERT_TRUE(panel.drop(1));
    EXPECT_EQ(db.compounds.master(1).code1, "16:00000000000");
}

TEST_F(SmilesPanelTest, ResultsThatCannotBeKeptChangeNothing) {
    panel.caslookup("71-43-2");
    panel.calculate();
    const std::string kept = smilescode;
    const compoundrec before = clip;

    // 208 of one group: more than a code can count.
    panel.fragmenttyped(std::string(208, 'C'), "1-1-1");
    EXPECT_NE(panel.label20().find("not kept"), std::string::npos);
    EXPECT_EQ(clip, before);
    // Nothing the table knows.
    panel.fragmenttyped("[Xe]", "1-1-1");
    EXPECT_EQ(panel.label20(), "No UNIFAC groups found: not kept\r");
    EXPECT_EQ(clip, before);

    // Twelve distinct groups: the twelfth finds no slot.
    std::vector<std::pair<int, std::string>> rows;
    std::string smiles;
    for (int g = 1; g <= 12; ++g) {
        rows.emplace_back(g, std::string(1, static_cast<char>('A' + g)));
        smiles += static_cast<char>('A' + g);
    }
    db.smilesfrags = fragTable(rows);
    panel.fragmenttyped(smiles, "1-1-1");
    EXPECT_NE(panel.label20().find("More than 11 groups: not kept"), std::string::npos);
    EXPECT_EQ(clip, before);
    EXPECT_EQ(smilescode, kept);
}

TEST_F(SmilesPanelTest, FailedCasLookUpFragmentsNothing) {
    panel.caslookup("71-43-2");
    panel.calculate();
    const std::string kept = smilescode;
    const compoundrec before = clip;
    const std::string bytes = master();

    for (const char* label8 : {"CAS: 99-99-9", "CAS: 71'-43-2", "CAS: ", ""}) {
        const BoxEdits e = panel.autofrag(label8);
        EXPECT_FALSE(e.text4) << label8;
        EXPECT_FALSE(e.text7) << label8;
        EXPECT_EQ(panel.label18(), "CAS lookup failed") << label8;
        EXPECT_EQ(clip, before) << label8;
        EXPECT_EQ(smilescode, kept) << label8;
    }
    // With the failure standing, "Calculate UNIFAC, put" has no structure to fragment.
    EXPECT_FALSE(panel.calculate().text7);
    EXPECT_EQ(clip, before);
    EXPECT_EQ(smilescode, kept);
    EXPECT_EQ(master(), bytes);

    const BoxEdits e = panel.autofrag("CAS: 108-88-3");
    EXPECT_EQ(e.text4, "108-88-3");
    EXPECT_EQ(clip.name, fixedText("toluene", compoundfield::nameWidth));
    EXPECT_EQ(smilescode.substr(0, 5), "2116:");
}

TEST_F(SmilesPanelTest, DropAsksAndChangesOnlyTheCodeBytes) {
    // Nothing kept yet, or no record shown: refused, nothing asked.
    EXPECT_FALSE(panel.drop(2));
    panel.caslookup("71-43-2");
    panel.calculate();
    const std::string before = master();
    EXPECT_FALSE(panel.drop(0));
    ASSERT_EQ(headless.messages.shown.size(), 2u);
    for (const auto& m : headless.messages.shown) EXPECT_EQ(m.title, "Update data base with Smiles UNIFAC code");

    headless.messages.answers = {platform::Answer::No};
    EXPECT_FALSE(panel.drop(2));
    ASSERT_EQ(headless.messages.shown.size(), 3u);
    // The code shown up to its last three characters, code 0 without groups 7 to 11.
    EXPECT_EQ(smilescode.substr(18), std::string(3, '\0'));
    EXPECT_EQ(headless.messages.shown.back().text,
              "Are you sure that you want to update Toluene with below " + smilescode.substr(0, 18));
    EXPECT_EQ(headless.messages.shown.back().buttons, platform::Buttons::YesNo);
    EXPECT_EQ(master(), before);

    headless.messages.answers = {platform::Answer::Yes};
    ASSERT_TRUE(panel.drop(2));
    const std::string after = master();
    ASSERT_EQ(after.size(), before.size());
    // Record 2 from byte 155 on; its code fields: code1, code2 and the first
    // three characters of tail.
    const std::size_t rec = kCompoundRecLength;
    auto isCode = [](std::size_t k) {
        return (k >= compoundfield::code1 && k < compoundfield::code1 + compoundfield::code1Width) ||
               (k >= compoundfield::code2 && k < compoundfield::code2 + compoundfield::code2Width) ||
               (k >= compoundfield::tail && k < compoundfield::tail + 3);
    };
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        ++changed;
        EXPECT_TRUE(i / rec == 1 && isCode(i % rec)) << "byte " << i;
    }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(codefromrecord(db.compounds.master(2)), smilescode);
    EXPECT_EQ(cur.name, fixedText("Toluene", compoundfield::nameWidth));
}

TEST_F(SmilesPanelTest, CasfindFragmentsOnlyWhatItFinds) {
    compoundtools::CasFindResult r = compoundtools::casfind(db, "     71-43-2");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.chemname, "Benzene");
    EXPECT_EQ(r.groups.groups[1], 10);
    EXPECT_EQ(r.groups.counts[1], 6);
    EXPECT_EQ(r.code.substr(0, 3), "16:");

    for (const char* text : {"     99-99-9", "     71'-43-2", "71-43-2", ""}) {
        r = compoundtools::casfind(db, text);
        EXPECT_FALSE(r.found) << text;
        EXPECT_EQ(r.groups, GroupRow{}) << text;
        EXPECT_TRUE(r.code.empty()) << text;
        EXPECT_TRUE(r.chemname.empty()) << text;
        EXPECT_TRUE(r.error.empty()) << text;
    }
    EXPECT_EQ(db.smiles.current()->chemname, "formaldehyde"); // left on the first row

    // The panel shows the row casfind left once it looks again.
    panel.navigate(SmilesPanel::Step::last);
    compoundtools::casfind(db, "     108-88-3");
    panel.sync();
    EXPECT_EQ(panel.label18(), "toluene");

    db.smiles.close();
    r = compoundtools::casfind(db, "     71-43-2");
    EXPECT_FALSE(r.found);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(SmilesPanelTest, AClosedDataSetShowsTheErrorText) {
    db.smiles.close();
    panel.caslookup("71-43-2");
    EXPECT_EQ(panel.label17(), "error number the SMILES data set is not open");
    EXPECT_EQ(panel.label18(), "CAS lookup failed");
    panel.namenext("x");
    EXPECT_EQ(panel.label17(), "error number the SMILES data set is not open");
    const compoundrec before = clip;
    panel.calculate();
    EXPECT_EQ(clip, before);
}

// Benzene's row of the shipped data set gives the shipped database's code
// for benzene (record 95): six aromatic CH (group 10), and a molecular weight
// of 6 x (12.011 + 1.008) = 78.114 from the fragment weights.
TEST(SmilesPanelShipped, BenzeneGivesTheShippedCode) {
    const std::string data = TARVEN_BUILD_DATA_DIR;
    Databases db;
    std::string error;
    ASSERT_TRUE(unifac::loadunifac(data, db.unifac, error)) << error;
    ASSERT_TRUE(readsmilesfrags(data + kSmilesFragFileName, db.smilesfrags, error)) << error;
    ASSERT_TRUE(db.smiles.open(data + kSmilesDataSetName, error)) << error;
    ASSERT_TRUE(db.compounds.openFiles(data, &error)) << error;
    EXPECT_EQ(db.smiles.count(), 4744);

    compoundrec cur, clip;
    std::string smilescode;
    platform::HeadlessPlatform headless;
    SmilesPanel panel(db, cur, clip, smilescode, headless.messages);
    panel.caslookup("71-43-2");
    ASSERT_EQ(panel.label19(), "000071-43-2");
    panel.calculate();
    EXPECT_EQ(panel.groups().groups[1], 10);
    EXPECT_EQ(panel.groups().counts[1], 6);
    EXPECT_EQ(panel.groups().counts[2], 0);
    const compoundrec benzene = db.compounds.master(95);
    EXPECT_EQ(trimright(benzene.name), "benzene");
    EXPECT_EQ(smilescode, codefromrecord(benzene));
    EXPECT_NEAR(clip.mw, 78.11, 0.005);
    EXPECT_EQ(trimright(clip.name), "benzene");
}

} // namespace
} // namespace tarven::testing
