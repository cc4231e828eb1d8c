// The selection window's cases: a small compound database written by the
// test (a record without group code, a packed CAS number, K100 and boiling
// point 0, an acid and a base), its extended twin and five reference texts.
#pragma once

#include "compoundtools/selection.h"
#include "estimation/databases.h"

#include "core/fixedrec.h"
#include "platform/headless.h"
#include "properties/cas.h"
#include "properties/dbfixture.h"
#include "properties/smilesfrags.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {

inline compoundrec fixtureCompound(int n, const std::string& name, float mw, const std::string& cas,
                                   const std::string& code1, float k100, float bp) {
    compoundrec r = namedCompound(n, name);
    r.mw = mw;
    r.cas = fixedText(packCas(cas).value_or(""), compoundfield::casWidth);
    r.code1 = fixedText(code1, compoundfield::code1Width);
    r.k100 = k100;
    r.bp = bp;
    return r;
}

inline compoundrec withKa(compoundrec r, float ka, char kind) {
    r.hydroka = ka;
    r.tail[5] = kind;
    return r;
}

// Records of the fixture: group codes hold "<count><group>" pairs from
// character 2 on, "00" for an unused pair.
inline std::map<int, compoundrec> fixtureRecords() {
    std::map<int, compoundrec> m;
    m[1] = fixtureCompound(1, "Benzene", 78.11f, "71-43-2", " 690000000000", 5.5f, 80.1f);
    m[2] = fixtureCompound(2, "Toluene", 92.14f, "108-88-3", " 591200000000", 6.5f, 110.6f);
    m[3] = fixtureCompound(3, "Water", 18.02f, "7732-18-5", "", 0.0f, 0.0f);
    m[4] = fixtureCompound(4, "Ozone", 48.0f, "10028-15-6", " 111213141516", 2.0f, -112.0f);
    m[5] = withKa(fixtureCompound(5, "Acetic acid", 60.05f, "64-19-7", " 1:1;00000000", 3.0f, 118.0f), 1.8e-5f, 'k');
    m[6] = withKa(fixtureCompound(6, "Aniline", 93.13f, "62-53-3", " 5912<1000000", 4.0f, 184.0f), 2.5e-5f, 'b');
    m[5].hlref = 3; // text 4 of the references
    return m;
}
inline constexpr int kFixtureRecords = 6;

// A SMILES fragment table of single patterns, each accepted anywhere (the
// last row is tried first).
inline SmilesFragTable fragTable(const std::vector<std::pair<int, std::string>>& rows) {
    SmilesFragTable t(1);
    for (const auto& [group, pattern] : rows) {
        smilesfragrec r;
        r.group = static_cast<std::int16_t>(group);
        r.smiles = fixedText(pattern, kSmilesFragSmilesWidth);
        r.name = fixedText("x", kSmilesFragNameWidth);
        r.codebefore = 9;
        r.codeafter = 9;
        t.push_back(r);
    }
    t[0].group = static_cast<std::int16_t>(rows.size());
    return t;
}

// The fragment table of the SMILES cases: "O" group 17, "c" group 10, "C"
// group 1, with their names and weights in the fragment records.
inline void smilesFragments(Databases& db) {
    db.smilesfrags = fragTable({{1, "C"}, {10, "c"}, {17, "O"}});
    const std::pair<int, std::pair<const char*, float>> groups[] = {
        {1, {"CH3", 15.035f}}, {10, {"ACH", 13.019f}}, {17, {"OH", 17.007f}}};
    for (const auto& [g, v] : groups) {
        db.unifac.fragdata[static_cast<std::size_t>(g)].gnam = fixedText(v.first, 12);
        db.unifac.fragdata[static_cast<std::size_t>(g)].fmwt = v.second;
    }
}

class SelectionDatabase : public ::testing::Test {
protected:
    SelectionDatabase() {
        const std::string f = folder.folder();
        writeDatabase(f + "master.ch7", kFixtureRecords, fixtureRecords());
        std::map<int, compoundrec> ext;
        compoundrec e = namedCompound(1, "Benzene");
        e.hl = 0.5f;
        e.kmax = 2.f;
        e.k1 = 3.f;
        e.logkow = 2.13f;
        e.bp = 80.f;
        ext[1] = e;
        writeDatabase(f + "masterLKS.ch7", kFixtureRecords, ext);
        std::string refs;
        for (int k = 1; k <= 5; ++k) refs += fixedText("reference " + std::to_string(k), 40);
        writeTextFile(f + "cmpref.cwp", refs);
        EXPECT_TRUE(db.compounds.openFiles(f));
        EXPECT_TRUE(db.henryrefs.open(f + "cmpref.cwp", 40));
    }

    // The database list as opencompounddb fills it.
    void fillList(compoundtools::CompoundSelection& sel) {
        HeadlessCompoundList names;
        compoundrec buffer;
        platform::HeadlessPlatform headless;
        ASSERT_TRUE(db.compounds.opencompounddb(folder.folder(), names, buffer, headless.messages));
        sel.clear();
        for (const auto& n : names.entries) sel.append(n);
    }

    TempFolder folder;
    Databases db;
};

} // namespace tarven::testing
