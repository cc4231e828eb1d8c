// The shipped compound data: the records of master.ch7 against the reference
// values they were converted from, the fixed-role records, the class
// defaults, the Henry's-law references, the fragment table on the shipped
// compounds and the SMILES data set.
#include "platform/headless.h"
#include "properties/cas.h"
#include "properties/compounddb.h"
#include "properties/groupcode.h"
#include "properties/smilesdb.h"
#include "properties/smilestocode.h"
#include "tarven-data/smiles_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace tarven {
namespace {

const std::string kData = TARVEN_BUILD_DATA_DIR;
const std::string kSources = TARVEN_DATA_SOURCE_DIR;

class ShippedCompounds : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(db.openFiles(kData, &error)) << error;
        for (long n = 1; n <= db.recordCount(); ++n) {
            const compoundrec r = db.master(n);
            const std::string cas = unpackCas(r.cas);
            if (cas.find_first_not_of(' ') != std::string::npos) byCas[cas.substr(0, cas.find_last_not_of(' ') + 1)] = n;
        }
    }
    compoundrec byCasNumber(const std::string& cas) {
        auto it = byCas.find(cas);
        EXPECT_NE(it, byCas.end()) << cas;
        return it == byCas.end() ? compoundrec{} : db.master(it->second);
    }
    CompoundDatabases db;
    std::map<std::string, long> byCas;
};

// "g:c g:c" of a record's group code.
std::string groupsOf(const compoundrec& r) {
    GroupRow row;
    codetogroups(codefromrecord(r), row);
    std::string s;
    for (int i = 1; i <= kCodeSlots; ++i)
        if (row.counts[i]) s += (s.empty() ? "" : " ") + std::to_string(row.groups[i]) + ":" + std::to_string(row.counts[i]);
    return s;
}

TEST_F(ShippedCompounds, RecordsCarryTheReferenceValuesInRecordUnits) {
    // Reference values (compounds.tsv; SOURCES.md spot checks) converted by
    // hand: mmHg = kPa x 760 / 101.325, atm-m3/mol = Hxp / 55344.59 / 101325.
    struct Case {
        std::string cas, name;
        double mw, density, vp25, bp, logkow, hl;
        std::string groups;
    };
    const std::vector<Case> cases = {
        {"71-43-2", "benzene", 78.11184, 0.8730, 12.68 * 760 / 101.325, 353.2188 - 273.15, 2.13, 3.08e7 / 55344.59 / 101325, "10:6"},
        {"108-88-3", "toluene", 92.13842, 0.8639, 3.79 * 760 / 101.325, 383.7458 - 273.15, 2.73, 0, "10:5 12:1"},
        {"79-01-6", "trichloroethylene", 131.38834, 0, 9.20 * 760 / 101.325, 359.95 - 273.15, 0, 9.9e-3, "8:1 70:3"},
        {"67-56-1", "methanol", 32.04186, 0.7896, 16.9 * 760 / 101.325, 337.6324 - 273.15, -0.74, 0, "16:1"},
    };
    for (const Case& c : cases) {
        const compoundrec r = byCasNumber(c.cas);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trimmedName(r), c.name);
        EXPECT_NEAR(r.mw, c.mw, 1e-3);
        if (c.density) {
            EXPECT_NEAR(r.density, c.density, 1e-3);
        }
        EXPECT_NEAR(r.vp25, c.vp25, c.vp25 * 0.01);
        EXPECT_NEAR(r.bp, c.bp, 0.01);
        if (c.logkow) {
            EXPECT_NEAR(r.logkow, c.logkow, 1e-6);
        }
        if (c.hl) {
            EXPECT_NEAR(r.hl, c.hl, c.hl * 0.02);
        }
        EXPECT_GT(r.hl, 0);
        EXPECT_EQ(r.hlref, 3); // cmpref.cwp record 4: the compilation's 25 C values
        // The record's own Antoine constants give its vapour pressure at 25 C.
        EXPECT_NEAR(std::pow(10.0, r.antoinea - r.antoineb / (25.0 + r.antoinec)), r.vp25, r.vp25 * 1e-4);
        EXPECT_EQ(groupsOf(r), c.groups);
        EXPECT_GT(r.dl, 0);
        EXPECT_GT(r.dv, 0);
        EXPECT_EQ(r.solubility, 0); // no published value: left to the estimation chain
        EXPECT_EQ(r.k1, 0);
    }
    // Diffusivities of benzene by the two correlations, worked by hand from
    // its ChemSep inputs (Fuller volume 90.68, Vb 9.6016e-5 m3/mol).
    const compoundrec benzene = byCasNumber("71-43-2");
    EXPECT_NEAR(benzene.dv, 0.0896, 0.0015);
    EXPECT_NEAR(benzene.dl, 1.14e-5, 0.03e-5);
    EXPECT_EQ(benzene.hapflag, 1);
    EXPECT_EQ(classLetter(benzene), 'H');
}

TEST_F(ShippedCompounds, FixedRoleRecords) {
    EXPECT_GE(db.recordCount(), masterrecord::evaporationCompound);
    for (long n = 1; n <= db.recordCount(); ++n) {
        ASSERT_EQ(db.master(n).number, n);
        ASSERT_EQ(db.extended(n).number, n);
        ASSERT_EQ(db.extended(n).name, db.master(n).name);
        ASSERT_EQ(db.extended(n).cas, db.master(n).cas);
    }
    const compoundrec ammonia = db.master(75);
    EXPECT_EQ(trimmedName(ammonia), "ammonia");
    EXPECT_EQ(kindLetter(ammonia), 'b');
    EXPECT_NEAR(ammonia.hydroka, 1e-14 / std::pow(10.0, -4.75), 1e-12);
    EXPECT_NEAR(ammonia.vp25, 990 * 760 / 101.325, 990 * 760 / 101.325 * 0.01);

    const compoundrec h2s = db.master(masterrecord::hydrogenSulfide);
    EXPECT_EQ(trimmedName(h2s), "hydrogen sulfide");
    EXPECT_GT(h2s.hl, 0);

    const compoundrec oil = db.master(masterrecord::referenceOil);
    EXPECT_EQ(trimmedName(oil), "decane");
    EXPECT_NEAR(oil.mw, 142.28, 0.01);
    EXPECT_GT(oil.density, 0);
    EXPECT_GT(oil.antoineb, 0);
    EXPECT_GT(oil.hl, 0);
    EXPECT_EQ(groupsOf(oil), "1:2 2:8");

    EXPECT_EQ(trimmedName(db.master(masterrecord::defaultCompound)), "benzene");
    EXPECT_EQ(trimmedName(db.master(masterrecord::evaporationCompound)), "water");
    EXPECT_EQ(groupsOf(db.master(masterrecord::evaporationCompound)), "17:1");

    // Templates and blank records carry no property for the chain to trust.
    for (long n : {2L, masterrecord::blank, masterrecord::casTemplate}) {
        compoundrec r = db.master(n);
        EXPECT_EQ(r.mw + r.density + r.vp25 + r.hl + r.antoineb, 0) << n;
        EXPECT_EQ(codefromrecord(r).find_first_not_of(' '), std::string::npos) << n;
    }
    EXPECT_EQ(trimmedName(db.master(masterrecord::blank)), "");
}

TEST_F(ShippedCompounds, DatabaseListsTheShippedCompounds) {
    HeadlessCompoundList list;
    compoundrec cur;
    platform::HeadlessPlatform headless;
    CompoundDatabases fresh;
    ASSERT_TRUE(fresh.opencompounddb(kData, list, cur, headless.messages));
    EXPECT_EQ(static_cast<long>(list.entries.size()), db.recordCount());
    EXPECT_EQ(list.entries[94], "benzene");
    // Every compound of the source is there once.
    std::ifstream src(kSources + "compounds_master.tsv");
    std::string line;
    int compounds = 0;
    while (std::getline(src, line))
        if (!line.empty() && line[0] != '#' && line.rfind("record\t", 0) != 0) ++compounds;
    EXPECT_EQ(compounds, 544);
    EXPECT_EQ(static_cast<int>(byCas.size()), compounds + 1); // and water at 981
}

TEST(ShippedClassDefaults, TenDistinctClassesWithDefaults) {
    RecordFile f;
    ASSERT_TRUE(f.openReadOnly(kData + "defprop.cwp", kCompoundRecLength));
    ASSERT_EQ(f.count(), 10);
    std::set<char> letters;
    for (long n = 1; n <= 10; ++n) {
        Bytes b(kCompoundRecLength);
        ASSERT_TRUE(f.read(n, b));
        const compoundrec r = unpackCompound(b);
        letters.insert(r.classcode[0]);
        EXPECT_GT(r.mw, 0) << n;
        EXPECT_GT(r.density, 0) << n;
        EXPECT_GT(r.vp25, 0) << n;
        EXPECT_GT(r.hl, 0) << n;
    }
    EXPECT_EQ(letters.size(), 10u);
    EXPECT_TRUE(letters.count('H') && letters.count('C'));
}

TEST(ShippedHenryReferences, TextsOfTheReferenceNumbers) {
    RecordFile f;
    ASSERT_TRUE(f.openReadOnly(kData + "cmpref.cwp", 40));
    Bytes b(40);
    ASSERT_TRUE(f.read(1, b));
    EXPECT_EQ(getText(b, 0, 40), fixedText("no database value", 40));
    ASSERT_TRUE(f.read(4, b));
    EXPECT_EQ(getText(b, 0, 40).substr(0, 6), "Sander");
}

// The shipped fragment table on the shipped compounds: the lists at the end
// of smiles_fragments.tsv must stay true.
TEST(ShippedFragmentTable, CoversTheShippedCompoundsAsItsSourceSays) {
    SmilesFragTable frags;
    std::string error;
    ASSERT_TRUE(readsmilesfrags(kData + "SMILESRIP.TXT", frags, error)) << error;

    std::set<std::string> listedNoCode, listedDiffers;
    {
        std::ifstream in(kSources + "smiles_fragments.tsv");
        std::string line;
        while (std::getline(in, line)) {
            for (auto [prefix, set] : {std::pair{"# no code: ", &listedNoCode}, std::pair{"# differs: ", &listedDiffers}})
                if (line.rfind(prefix, 0) == 0) {
                    const std::string rest = line.substr(std::string(prefix).size());
                    set->insert(rest.substr(0, rest.find(' ')));
                }
        }
    }
    ASSERT_FALSE(listedNoCode.empty());

    std::ifstream src(kSources + "compounds_master.tsv");
    std::string line;
    std::vector<std::string> cols;
    std::set<std::string> noCode, differs;
    int withSmiles = 0, agree = 0;
    while (std::getline(src, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, '\t')) f.push_back(field);
        if (!line.empty() && line.back() == '\t') f.push_back("");
        if (cols.empty()) {
            cols = f;
            continue;
        }
        auto col = [&](const std::string& name) {
            const auto at = std::find(cols.begin(), cols.end(), name) - cols.begin();
            return static_cast<std::size_t>(at) < f.size() ? f[static_cast<std::size_t>(at)] : std::string();
        };
        if (col("smiles").empty()) continue;
        ++withSmiles;
        const std::string cas = col("cas");
        const auto code = datagen::smilesGroupCode(col("smiles"), frags);
        if (!code) {
            noCode.insert(cas);
            continue;
        }
        std::map<int, int> published;
        bool expressible = !col("unifac_published").empty();
        std::istringstream ps(col("unifac_published"));
        std::string item;
        while (ps >> item) {
            const int g = datagen::programGroup(std::stoi(item.substr(0, item.find(':'))));
            if (g == 0) expressible = false;
            published[g] += std::stoi(item.substr(item.find(':') + 1));
        }
        if (!expressible) continue;
        GroupRow row;
        codetogroups(*code, row);
        std::map<int, int> got;
        for (int i = 1; i <= kCodeSlots; ++i)
            if (row.counts[i]) got[row.groups[i]] = row.counts[i];
        if (got == published)
            ++agree;
        else
            differs.insert(cas);
    }
    EXPECT_EQ(withSmiles, 424);
    EXPECT_EQ(noCode, listedNoCode);
    EXPECT_EQ(differs, listedDiffers);
    EXPECT_GE(agree, 290);
}

TEST(ShippedFragmentTable, FragmentsCommonStructures) {
    SmilesFragTable frags;
    std::string error;
    ASSERT_TRUE(readsmilesfrags(kData + "SMILESRIP.TXT", frags, error)) << error;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"c1ccccc1", "10:6"},
        {"Cc1ccccc1", "10:5 12:1"},
        {"CCc1ccccc1", "1:1 10:5 13:1"},
        {"ClC=C(Cl)Cl", "8:1 70:3"},
        {"CO", "16:1"},
        {"CCO", "1:1 2:1 15:1"},
        {"CC(C)O", "1:2 3:1 15:1"},
        {"CC(=O)C", "1:1 19:1"},
        {"CCOC(=O)C", "1:1 2:1 22:1"},
        {"c1ccc(O)cc1", "10:5 18:1"},
        {"c1ccc(Cl)cc1", "10:5 54:1"},
        {"c1ccncc1", "38:1"},
        {"Cc1ccccn1", "1:1 39:1"},
        {"C1CCCCC1", "2:6"},
        {"CC(Cl)(Cl)Cl", "1:1 52:1"},
        {"CC(=O)O[Na]", "1:1 43:1"},
    };
    for (const auto& [smiles, want] : cases) {
        GroupRow row;
        const SmilesCode c = smilestocode(smiles, frags, row);
        std::string got;
        for (int i = 1; i <= kCodeSlots; ++i)
            if (row.counts[i]) got += (got.empty() ? "" : " ") + std::to_string(row.groups[i]) + ":" + std::to_string(row.counts[i]);
        EXPECT_EQ(got, want) << smiles << " -> " << c.working;
    }
}

TEST(ShippedSmilesDataSet, LooksUpByZeroFilledCas) {
    SmilesDataSet ds;
    std::string error;
    ASSERT_TRUE(ds.open(kData + kSmilesDataSetName, error)) << error;
    EXPECT_EQ(ds.count(), 4744);
    ASSERT_TRUE(ds.findFirst({SmilesField::casno, dataSetCas("71-43-2")}));
    EXPECT_EQ(ds.current()->chemname, "benzene");
    EXPECT_EQ(ds.current()->smiles, "c1ccccc1");
    ASSERT_TRUE(ds.findFirst({SmilesField::casno, dataSetCas("7732-18-5")}));
    EXPECT_EQ(ds.current()->casno, "007732-18-5");
    EXPECT_FALSE(ds.findFirst({SmilesField::casno, dataSetCas("1-00-0")}));
}

} // namespace
} // namespace tarven
