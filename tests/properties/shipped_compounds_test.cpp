// The shipped compound data: the records of master.ch7 against the reference
// values they were converted from, the fixed-role records, the class
// defaults, the Henry's-law references, the fragment table on the shipped
// compounds and the SMILES data set.
#include "core/compoundrec.h"
#include "core/fixedrec.h"
#include "core/projectfiles.h"
#include "platform/headless.h"
#include "properties/cas.h"
#include "properties/compounddb.h"
#include "properties/groupcode.h"
#include "properties/smilesdb.h"
#include "properties/smilestocode.h"
#include "tarven-data/smiles_source.h"
#include "tarven-data/tsv.h"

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
    // The published values of compounds.tsv and diffusion_parameters.tsv as
    // they stand there (Pa, K, kg/m3, m3/mol), converted here as SOURCES.md
    // says: mmHg = Pa x 760 / 101325; Antoine A + log10(760/101325), B, and C
    // + 273.15 for degrees C; atm-m3/mol = Hxp / 55344.59 / 101325. The
    // vapour pressure is the published set whose range holds 298.15 K,
    // evaluated there in Pa: the Antoine set, or for decane, whose Antoine
    // range begins at 338 K, the DIPPR-101 set. The diffusivities were worked
    // out by hand from the Fuller volume and the molar volume at the boiling
    // point.
    constexpr double kNone = 0;
    auto antoinePa = [](double a, double b, double c) { return std::pow(10.0, a - b / (298.15 + c)); };
    auto dipprPa = [](double c1, double c2, double c3, double c4, double c5) {
        const double t = 298.15;
        return std::exp(c1 + c2 / t + c3 * std::log(t) + c4 * std::pow(t, c5));
    };
    struct Case {
        std::string cas, name;
        long record; // 0: wherever the compound was placed
        char klass;
        int hap;
        double mw, rho, tb, a, b, c, vpPa, logkow, hxp, tdepA, tdepB, dl, dv;
        std::string groups;
        char kind;
        double ka;
    };
    const std::vector<Case> cases = {
        {"71-43-2", "benzene", 95, 'H', 1, 78.11184, 872.9878, 353.218780053, 8.98523, 1184.24, -55.578, antoinePa(8.98523, 1184.24, -55.578), 2.13, 3.08116e+07,
         28.460543078738592, -3302.7688237546554, 1.1449e-05, 0.08964, "10:6", ' ', 0},
        {"108-88-3", "toluene", 0, 'H', 1, 92.13842, 863.9141, 383.745753146, 9.05043, 1327.62, -55.525, antoinePa(9.05043, 1327.62, -55.525), 2.73, 3.889947e+07,
         29.026658097333318, -3457.336771602796, 1.0287e-05, 0.08056, "10:5 12:1", ' ', 0},
        {"79-01-6", "trichloroethylene", 0, 'C', 1, 131.38834, 1455.631, 359.95, 8.553459787, 974.5380124, -85.811,
         antoinePa(8.553459787, 974.5380124, -85.811), 2.53, 5.570479e+07,
         30.676687845297113, -3833.8999827760667, 1.1393e-05, 0.08230, "8:1 70:3", ' ', 0},
        {"67-56-1", "methanol", 0, 'O', 1, 32.04186, 789.6089, 337.632383296, 10.20277, 1580.08, -33.65, antoinePa(10.20277, 1580.08, -33.65), -0.74, 117279.2,
         27.90390738447035, -5274.517472396539, 1.8350e-05, 0.1599, "16:1", ' ', 0},
        // Ammonia carries the base kind letter; its Ka is that of the
        // ammonium ion, 1e-14 / Kb with pKb 4.75.
        {"7664-41-7", "ammonia", 75, 'I', 0, 17.03052, 601.9108, 239.83431862, 9.868860034, 1113.927997, -10.409,
         antoinePa(9.868860034, 1113.927997, -10.409), kNone, 105639.4,
         22.69835585987732, -3256.3875606436077, 2.4617e-05, 0.2198, "", 'b', 1e-14 / std::pow(10.0, -4.75)},
        {"7783-06-4", "hydrogen sulfide", masterrecord::hydrogenSulfide, 'I', 0, 34.08088, 778.0218, 212.854883148, 9.528869993,
         958.5869841, -0.539, antoinePa(9.528869993, 958.5869841, -0.539), kNone, 5.831241e+07, 24.506356083664105, -1975.8218110342955, 1.7566e-05, 0.1649, "", ' ', 0},
        // The reference oil: no temperature form of Henry's law is published.
        {"124-18-5", "decane", masterrecord::referenceOil, 'H', 0, 142.28168, 727.8882, 447.270229382, 9.06853, 1495.17, -79.292,
         dipprPa(112.73, -9749.6, -13.245, 7.1266e-06, 2), 6.25,
         2.671959e+10, kNone, kNone, 7.1498e-06, 0.05826, "1:2 2:8", ' ', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto it = byCas.find(c.cas);
        ASSERT_NE(it, byCas.end());
        if (c.record) {
            EXPECT_EQ(it->second, c.record);
        }
        const compoundrec r = db.master(it->second);
        const compoundrec x = db.extended(it->second);
        auto near = [](double got, double want, double rel) { EXPECT_NEAR(got, want, std::abs(want) * rel) << "want " << want; };
        EXPECT_EQ(trimmedName(r), c.name);
        EXPECT_EQ(classLetter(r), c.klass);
        EXPECT_EQ(r.hapflag, c.hap);
        near(r.mw, c.mw, 1e-6);
        near(r.density, c.rho / 1000, 1e-6);
        near(r.bp, c.tb - 273.15, 1e-6);
        near(r.antoinea, c.a + std::log10(760.0 / 101325.0), 1e-6);
        near(r.antoineb, c.b, 1e-6);
        near(r.antoinec, c.c + 273.15, 1e-6);
        near(r.vp25, c.vpPa * 760 / 101325, 1e-5);
        EXPECT_EQ(r.logkow, static_cast<float>(c.logkow));
        near(r.hl, c.hxp / 55344.59 / 101325, 1e-6);
        EXPECT_EQ(r.hlref, 3); // cmpref.cwp record 4: the compilation's 25 C values
        near(r.dl, c.dl, 1e-3);
        near(r.dv, c.dv, 1e-3);
        EXPECT_EQ(groupsOf(r), c.groups);
        EXPECT_EQ(kindLetter(r), c.kind);
        near(r.hydroka, c.ka, 1e-6);
        // No published value: left to the estimation chain.
        EXPECT_EQ(r.solubility, 0);
        EXPECT_EQ(r.k1, 0);
        EXPECT_EQ(r.kmax, 0);
        // masterLKS.ch7: the temperature form at 25 C as the second value.
        EXPECT_EQ(unpackCas(x.cas), unpackCas(r.cas));
        near(x.hl, c.tdepA ? std::exp(c.tdepA + c.tdepB / 298.15) / 55344.59 / 101325 : 0, 1e-6);
    }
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

    // A mixture names database record n as -n, and -1 to -6 and -8 are its
    // own solvents: records 1 and 3 to 8 are blank in both files (2 is the
    // property-less template), and the compounds of the reference table's
    // first rows stand after the others.
    for (long n : {1L, 3L, 4L, 5L, 6L, 7L, 8L}) {
        for (const compoundrec& r : {db.master(n), db.extended(n)}) {
            compoundrec blank;
            blank.number = static_cast<std::int16_t>(n);
            EXPECT_EQ(r, blank) << n;
        }
    }
    const std::pair<long, const char*> moved[] = {
        {547, "acetaldehyde"}, {548, "acetamide"}, {549, "acetonitrile"}, {550, "acetophenone"},
        {551, "2-(Acetylamino)fluorene"}};
    for (const auto& [n, name] : moved) {
        EXPECT_EQ(trimmedName(db.master(n)), name);
        EXPECT_EQ(db.extended(n).cas, db.master(n).cas);
    }
}

// masterLKS.ch7 holds the odour threshold (mg/m3) and description of every
// shipped compound whose CAS number odour_thresholds.tsv lists, and none of
// any other compound.
TEST_F(ShippedCompounds, ExtendedRecordsCarryThePublishedOdourThresholds) {
    // Worked from the published detection thresholds in ppm by volume at 25 C
    // and 1 atm (24.45 L/mol): ammonia 1.5 ppm x 17.03052 g/mol, hydrogen
    // sulfide 0.00041 ppm x 34.08088 g/mol.
    const ExtendedCompoundData ammonia = extendedFromRecord(db.extended(75));
    EXPECT_NEAR(ammonia.odourthreshold / (1.5 * 17.03052 / 24.45), 1, 1e-3);
    EXPECT_EQ(ammonia.odour, "night soil    ");
    const ExtendedCompoundData h2s = extendedFromRecord(db.extended(masterrecord::hydrogenSulfide));
    EXPECT_NEAR(h2s.odourthreshold / (0.00041 * 34.08088 / 24.45), 1, 1e-3);
    EXPECT_EQ(h2s.odour, "rotten egg    ");

    std::map<std::string, std::pair<float, std::string>> published;
    const datagen::TsvTable table = datagen::TsvTable::read(kSources + "odour_thresholds.tsv");
    for (const auto& row : table.rows())
        if (!row.empty("cas") && !row.empty("threshold_mg_per_m3"))
            published[row.text("cas")] = {static_cast<float>(row.number("threshold_mg_per_m3")),
                                          row.text("odour_description")};
    int matched = 0;
    for (const auto& [cas, n] : byCas) {
        const ExtendedCompoundData x = extendedFromRecord(db.extended(n));
        auto it = published.find(cas);
        if (it == published.end()) {
            EXPECT_EQ(x.odourthreshold, 0) << cas << " has no published threshold";
            continue;
        }
        ++matched;
        EXPECT_EQ(x.odourthreshold, it->second.first) << cas;
        EXPECT_EQ(x.odour, fixedText(it->second.second, compoundfield::code1Width)) << cas;
    }
    EXPECT_GE(matched, 2);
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
    const int compounds = static_cast<int>(datagen::TsvTable::read(kSources + "compounds_master.tsv").rows().size());
    EXPECT_EQ(compounds, 544);
    EXPECT_EQ(static_cast<int>(byCas.size()), compounds + 1); // and water at 981
}

// Every compound of the shipped databases lies within the range of each of
// its fields: a project that takes one takes it whole.
TEST_F(ShippedCompounds, EveryRecordLiesWithinTheRangesOfItsFields) {
    ASSERT_GT(db.recordCount(), 0);
    for (long n = 1; n <= db.recordCount(); ++n) {
        const compoundrec r = db.master(n);
        for (const RefusedValue& bad : compoundrecrefusals(r))
            ADD_FAILURE() << "master record " << n << " (" << r.name << "): " << bad.field << " " << bad.value << " "
                          << bad.why;
    }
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
TEST(ShippedGroupNumbering, PublishedSubgroupsMapToTheGroupsThatWereCopiedFromThem) {
    // The renumbering of published group assignments must agree with the group
    // table: a published subgroup maps to the group copied from it, and to no
    // group at all when none was (85, the NMP molecule, is such a subgroup).
    const auto groups = datagen::TsvTable::read(kSources + "unifac_groups.tsv", {"group", "published_subgroup"});
    std::map<long, long> copiedFrom;
    for (const auto& row : groups.rows())
        if (auto p = row.optionalInteger("published_subgroup", 1, 200)) copiedFrom[*p] = row.integer("group", 1, 207);
    ASSERT_FALSE(copiedFrom.empty());
    for (long p = 1; p <= 200; ++p) {
        const auto it = copiedFrom.find(p);
        EXPECT_EQ(datagen::programGroup(static_cast<int>(p)), it == copiedFrom.end() ? 0 : it->second)
            << "published subgroup " << p;
    }
}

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

    const auto master = datagen::TsvTable::read(kSources + "compounds_master.tsv", {"cas", "smiles", "unifac_published"});
    std::set<std::string> noCode, differs;
    int withSmiles = 0, agree = 0;
    for (const auto& compound : master.rows()) {
        if (compound.empty("smiles")) continue;
        ++withSmiles;
        const std::string& cas = compound.text("cas");
        const auto code = datagen::smilesGroupCode(compound.text("smiles"), frags);
        if (!code) {
            noCode.insert(cas);
            continue;
        }
        std::map<int, int> published;
        bool expressible = !compound.empty("unifac_published");
        std::istringstream ps(compound.text("unifac_published"));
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

// A record takes the code of its SMILES only when the rows consumed every
// atom and every triple bond: a "#" left standing means that two atoms of a
// triple bond were counted by rows for single-bonded carbon.
TEST(ShippedFragmentTable, StructuresTheRowsDoNotReadGetNoCode) {
    SmilesFragTable frags;
    std::string error;
    ASSERT_TRUE(readsmilesfrags(kData + "SMILESRIP.TXT", frags, error)) << error;
    for (const std::string smiles : {"C#C", "N", "C=C", "O=C=O", "S"}) {
        EXPECT_FALSE(datagen::smilesGroupCode(smiles, frags)) << smiles;
    }
    EXPECT_TRUE(datagen::smilesGroupCode("CC#N", frags));
    EXPECT_TRUE(datagen::smilesGroupCode("C#CCO", frags)); // propargyl alcohol: CH#C, CH2, OH

    CompoundDatabases db;
    ASSERT_TRUE(db.openFiles(kData, &error)) << error;
    for (long n = 1; n <= db.recordCount(); ++n) {
        const compoundrec r = db.master(n);
        if (trimmedName(r) == "acetylene") {
            EXPECT_EQ(groupsOf(r), "");
            return;
        }
    }
    ADD_FAILURE() << "acetylene is not in the database";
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
