// The compound editing window's logic: what its boxes show of a compound,
// what "&OK", "MASTER?", "put" and the kind toggle store, and where.
#include "compoundtools/compoundeditor.h"

#include "core/fixedrec.h"
#include "core/wastegrid.h"
#include "platform/headless.h"
#include "properties/cas.h"
#include "properties/dbfixture.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <unistd.h>

namespace tarven::compoundtools {
namespace {

using platform::Answer;
using tarven::testing::namedCompound;
using tarven::testing::readTextFile;
using tarven::testing::TempFolder;
using tarven::testing::writeDatabase;
using tarven::testing::writeTextFile;

// A compound whose values have no short decimal text.
compoundrec awkward(int n, const char* name) {
    compoundrec r = namedCompound(n, name);
    r.mw = 92.138123f;
    r.density = 0.86693f;
    r.vp25 = 28.4471234f;
    r.hl = 0.00663456f;
    r.dl = 8.4912e-06f;
    r.dv = 0.0870123f;
    r.bp = 110.6123f;
    r.antoinea = 6.95464f;
    r.antoineb = 1344.8f;
    r.antoinec = 219.482f;
    r.logkow = 2.7312f;
    r.kmax = 0.123456f;
    r.k1 = 1.234567f;
    r.hydroka = 1.23456e-07f;
    r.solubility = 526.123f;
    r.tempfactor = 1.0461234f;
    r.factorflag = 11;
    r.k100 = 6.54321f;
    r.hlref = 1;
    r.hapflag = 1;
    return r;
}

class CompoundEditorTest : public ::testing::Test {
protected:
    TempFolder folder;
    platform::HeadlessPlatform headless;
    Session s{headless.platform()};

    void SetUp() override {
        std::map<int, compoundrec> recs{{3, awkward(3, "toluene")}};
        writeDatabase(folder.folder() + "master.ch7", 5, recs);
        writeDatabase(folder.folder() + "masterLKS.ch7", 5);
        std::string refs;
        for (int k = 1; k <= 5; ++k) refs += fixedText("reference " + std::to_string(k), 40);
        writeTextFile(folder.folder() + "cmpref.cwp", refs);
        ASSERT_TRUE(s.databases.compounds.openFiles(folder.folder()));
        ASSERT_TRUE(s.databases.henryrefs.open(folder.folder() + "cmpref.cwp", 40));
        s.databases.datafolder = folder.folder();
        s.headlessview.wastegrid.setRows(112); // the waste grid as the main window sets it up
        s.headlessview.wastegrid.setCols(101);
    }

    // The main window's list opens project compound `slot`.
    void fromproject(int slot, const compoundrec& c) {
        s.project.compounds[static_cast<std::size_t>(slot)] = c;
        HeadlessList& list = s.headlessview.compoundlist;
        list.entries.assign(static_cast<std::size_t>(slot), "other");
        s.calc.curcompound = c;
        s.calc.editslot = static_cast<std::int16_t>(slot);
        s.window.listclickmode = 1;
    }
    void fromdatabase(long n) {
        s.calc.curcompound = s.databases.compounds.master(n);
        s.calc.editslot = -1;
    }
    std::string files() { return readTextFile(folder.folder() + "master.ch7") + readTextFile(folder.folder() + "masterLKS.ch7"); }
};

TEST_F(CompoundEditorTest, OkStoresTheHenryConstantEverywhere) {
    fromproject(2, awkward(3, "toluene"));
    CompoundEditor e(s);
    e.load();
    e.settext(8, "5555.5");
    EXPECT_EQ(e.label6(), "0.1 atm-m3/mol");
    e.settext(1, "methylbenzene");
    ASSERT_TRUE(e.ok());
    EXPECT_FLOAT_EQ(s.calc.curcompound.hl, 0.1f);
    EXPECT_FLOAT_EQ(s.project.compounds[2].hl, 0.1f);
    const std::string name = fixedText("methylbenzene", 40);
    EXPECT_EQ(s.project.compounds[2].name, name);
    EXPECT_EQ(s.headlessview.compoundlist.entries[1], name);
    EXPECT_EQ(s.window.compoundcaption, name);
    EXPECT_EQ(s.headlessview.wastegrid.text(wasteGridFieldRows + 2, 0), name);
    EXPECT_EQ(s.window.listclickmode, 0);
    EXPECT_EQ(s.project.needupdate, 1);
}

TEST_F(CompoundEditorTest, OkWithoutAnEditKeepsEveryValueExactly) {
    compoundrec c = awkward(3, "toluene");
    c.factorflag = 0;
    fromproject(1, c);
    CompoundEditor e(s);
    e.load();
    EXPECT_EQ(e.text(2), "92.13812") << "boxes show rounded texts";
    ASSERT_TRUE(e.ok());
    compoundrec expected = c;
    expected.factorflag = 11;
    EXPECT_EQ(s.project.compounds[1], expected);
    EXPECT_EQ(s.calc.curcompound, expected);
}

TEST_F(CompoundEditorTest, DatabaseRecordsAreWrittenOnlyAfterTheQuestion) {
    const std::string before = files();
    for (bool master : {false, true}) {
        fromdatabase(3);
        CompoundEditor e(s);
        e.load();
        e.settext(2, "100");
        headless.messages.answers = {Answer::Cancel};
        EXPECT_TRUE(master ? e.master() : e.ok()) << "the window closes";
        EXPECT_EQ(files(), before) << master;
    }
    // OK on the question: both files, the extended record with the new name.
    fromdatabase(3);
    CompoundEditor e(s);
    e.load();
    e.settext(1, "methylbenzene");
    e.settext(2, "92.5");
    headless.messages.answers = {Answer::Ok};
    ASSERT_TRUE(e.master());
    EXPECT_EQ(s.databases.compounds.master(3).mw, 92.5f);
    EXPECT_EQ(s.databases.compounds.master(3).name, fixedText("methylbenzene", 40));
    EXPECT_EQ(s.databases.compounds.extended(3).name, fixedText("methylbenzene", 40));
    EXPECT_EQ(s.databases.compounds.extended(3).mw, 3.5f) << "its other fields as read";
}

TEST_F(CompoundEditorTest, UnwrittenRecordsKeepTheWindowOpen) {
    s.calc.curcompound = namedCompound(4000, "far away");
    s.calc.editslot = -1;
    CompoundEditor e(s);
    e.load();
    headless.messages.answers = {Answer::Ok};
    EXPECT_FALSE(e.ok());
    ASSERT_EQ(headless.messages.shown.size(), 2u);
    EXPECT_EQ(headless.messages.shown[1].text,
              "Compound record 4000 was not written: the compound database takes records 1 to 3999.");

    // A database that cannot take the record.
    TempFolder full;
    ASSERT_EQ(::symlink("/dev/full", (full.folder() + "master.ch7").c_str()), 0);
    writeDatabase(full.folder() + "masterLKS.ch7", 5);
    ASSERT_TRUE(s.databases.compounds.openFiles(full.folder()));
    s.calc.curcompound = namedCompound(2, "two");
    CompoundEditor f(s);
    f.load();
    headless.messages.shown.clear();
    headless.messages.answers = {Answer::Ok};
    EXPECT_FALSE(f.ok());
    ASSERT_EQ(headless.messages.shown.size(), 2u);
    EXPECT_TRUE(headless.messages.shown[1].text.starts_with("Compound record 2 was not written: "))
        << headless.messages.shown[1].text;
}

// A changed number box holds one number within what the models take, or
// "&OK" refuses it naming the box, keeps the window open and stores
// nothing: no text, no empty box, no number followed by text, no molecular
// weight or diffusivity of 0 or below, no negative biorate.
TEST_F(CompoundEditorTest, OkRefusesABoxThatHoldsNoNumberOrOneTheModelsDoNotTake) {
    struct Case {
        int box;
        const char* typed;
        const char* said;
    } cases[] = {
        {8, "nan", "field K, (y/x) 25C text \"nan\" is not a number"},
        {8, "abc", "field K, (y/x) 25C text \"abc\" is not a number"},
        {8, "", "field K, (y/x) 25C is empty"},
        {8, "12abc", "field K, (y/x) 25C text \"12abc\" is not a number"},
        {2, "-78", "field Mol. Weight value -78 is not above 0"},
        {2, "0", "field Mol. Weight value 0 is not above 0"},
        {2, "seventy", "field Mol. Weight text \"seventy\" is not a number"},
        {11, "-1e-5", "field Dl (cm2/s) value -1e-05 is not above 0"},
        {12, "0", "field Dv (cm2/s) value 0 is not above 0"},
        {14, "-2", "field Kmax (mg/g-hr) value -2 is negative"},
        {15, "-0.5", "field K1   (l /g-hr) value -0.5 is negative"},
        // Up to the largest biorate the models take: 5e30 was taken.
        {14, "5e30", "field Kmax (mg/g-hr) value 5e+30 is above 1e+09, beyond any biorate the models take"},
        {15, "1.5e9", "field K1   (l /g-hr) value 1.5e+09 is above 1e+09, beyond any biorate the models take"},
        {4, "-1", "field Vp,mmHg 25C value -1 is negative"},
        {3, "-0.8", "field Density value -0.8 is negative"},
        {10, "-300", "field Boiling Pt. C value -300 is not above -273 C, the coldest the models hold"},
        {10, "-273", "field Boiling Pt. C value -273 is not above -273 C, the coldest the models hold"},
        {16, "-1", "field Aq. Solub. ppmw value -1 is negative"},
        {4, "1e400", "field Vp,mmHg 25C text \"1e400\" is not a number"},
        {26, "x", "field hydrolysis rate (/s) text \"x\" is not a number"},
    };
    const compoundrec held = awkward(3, "toluene");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " \"" + c.typed + "\"");
        fromproject(2, held);
        CompoundEditor e(s);
        e.load();
        e.settext(c.box, c.typed);
        headless.messages.shown.clear();
        EXPECT_FALSE(e.ok());
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text,
                  std::string("Compound Properties Editing Form: ") + c.said + "; nothing was stored");
        EXPECT_TRUE(s.project.compounds[2] == held);
        EXPECT_TRUE(s.calc.curcompound == held);
        EXPECT_EQ(s.window.listclickmode, 1); // still waiting for the store
    }
    // Every bad box is named, each on its line; the good values beside them
    // are not stored either.
    fromproject(2, held);
    CompoundEditor e(s);
    e.load();
    e.settext(2, "-78");
    e.settext(3, "0.9");
    e.settext(12, "fast");
    headless.messages.shown.clear();
    EXPECT_FALSE(e.ok());
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text,
              "Compound Properties Editing Form: field Mol. Weight value -78 is not above 0\n"
              "Compound Properties Editing Form: field Dv (cm2/s) text \"fast\" is not a number; nothing was stored");
    EXPECT_EQ(s.project.compounds[2].density, held.density);
    // Mended, the boxes are stored; the edges of the ranges are taken.
    e.settext(2, " 78.11 ");
    e.settext(12, "0.088");
    e.settext(14, "0");
    e.settext(15, "0");
    EXPECT_TRUE(e.ok());
    EXPECT_FLOAT_EQ(s.project.compounds[2].mw, 78.11f);
    EXPECT_FLOAT_EQ(s.project.compounds[2].density, 0.9f);
    EXPECT_FLOAT_EQ(s.project.compounds[2].dv, 0.088f);
    EXPECT_EQ(s.project.compounds[2].kmax, 0.0f);
    EXPECT_EQ(s.project.compounds[2].k1, 0.0f);
}

// A compound whose record holds 0 (missing, left to the estimates) keeps it
// when its box is not touched.
TEST_F(CompoundEditorTest, AnUntouchedMissingValueIsKept) {
    compoundrec blank = awkward(3, "toluene");
    blank.mw = 0;
    blank.dl = 0;
    fromproject(2, blank);
    CompoundEditor e(s);
    e.load();
    e.settext(3, "0.9");
    EXPECT_TRUE(e.ok());
    EXPECT_EQ(s.project.compounds[2].mw, 0.0f);
    EXPECT_EQ(s.project.compounds[2].dl, 0.0f);
    EXPECT_FLOAT_EQ(s.project.compounds[2].density, 0.9f);
}

// A Henry's law constant typed above the largest the models take (1000
// atm-m3/mol, 55555000 y/x) is refused by every command that stores the
// boxes: nothing is stored or written, no report printed, no group-code
// editor opened, and the window stays open. A constant the compound already
// holds is its own, whatever it is, and is kept as it is.
TEST_F(CompoundEditorTest, EveryStoreRefusesAHenryConstantBeyondTheRange) {
    const std::string before = files();
    int reports = 0;
    struct Store {
        const char* name;
        std::function<bool(CompoundEditor&)> press; // true: the window closes or goes on
    } stores[] = {
        {"&OK", [](CompoundEditor& e) { return e.ok(); }},
        {"MASTER?", [](CompoundEditor& e) { return e.master(); }},
        {"PRINT", [&reports](CompoundEditor& e) {
             const int had = reports;
             e.print();
             return reports > had;
         }},
        {"code button", [](CompoundEditor& e) { return e.codebutton(); }},
    };
    for (const Store& store : stores) {
        SCOPED_TRACE(store.name);
        // The databases as the fixture wrote them.
        writeDatabase(folder.folder() + "master.ch7", 5, {{3, awkward(3, "toluene")}});
        writeDatabase(folder.folder() + "masterLKS.ch7", 5);
        ASSERT_TRUE(s.databases.compounds.openFiles(folder.folder()));
        ASSERT_EQ(files(), before);
        fromdatabase(3);
        CompoundEditor e(s, {{}, {}, [&reports] { ++reports; }});
        e.load();
        e.settext(8, "55555055.5"); // 1000.001 atm-m3/mol
        headless.messages.shown.clear();
        headless.messages.answers = {Answer::Ok, Answer::Ok};
        EXPECT_FALSE(store.press(e));
        ASSERT_FALSE(headless.messages.shown.empty());
        EXPECT_EQ(headless.messages.shown.back().text,
                  "Compound Properties Editing Form: field K, (y/x) 25C value 55555055.5 (1e+03 atm-m3/mol) is above "
                  "1000 atm-m3/mol (55555000 y/x), the largest Henry's law constant the treatment models take; "
                  "nothing was stored");
        EXPECT_EQ(files(), before);
        EXPECT_FLOAT_EQ(s.calc.curcompound.hl, 0.00663456f);
        EXPECT_EQ(reports, 0);
        // The largest itself is taken.
        e.settext(8, "55555000");
        headless.messages.answers = {Answer::Ok, Answer::Ok};
        EXPECT_TRUE(store.press(e));
        EXPECT_FLOAT_EQ(s.calc.curcompound.hl, 1000.0f);
        reports = 0;
    }
    // A project compound holding a constant beyond the range (as a load
    // leaves one it could not estimate): its box shows it refused though
    // nobody typed it, and a store without a change to that box does not
    // keep it; nothing else is stored either. Typed over, it is stored.
    compoundrec odd = awkward(3, "toluene");
    odd.hl = 5000;
    fromproject(2, odd);
    CompoundEditor e(s);
    e.load();
    const std::string why = "Compound Properties Editing Form: field K, (y/x) 25C value 277775000 is above 1000 "
                            "atm-m3/mol (55555000 y/x), the largest Henry's law constant the treatment models take, as "
                            "the compound holds it";
    EXPECT_EQ(e.boxproblem(8), why);
    EXPECT_EQ(e.boxproblem(2), "");
    e.settext(2, "92.5");
    headless.messages.shown.clear();
    EXPECT_FALSE(e.ok());
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, why + "; nothing was stored");
    EXPECT_FLOAT_EQ(s.project.compounds[2].hl, 5000.0f);
    EXPECT_FLOAT_EQ(s.project.compounds[2].mw, 92.138123f);
    e.settext(8, "5555.5");
    EXPECT_EQ(e.boxproblem(8), "");
    headless.messages.shown.clear();
    ASSERT_TRUE(e.ok());
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_FLOAT_EQ(s.project.compounds[2].hl, 0.1f);
    EXPECT_FLOAT_EQ(s.project.compounds[2].mw, 92.5f);
}

// Every number box loaded with a value a load or the calculation refuses
// (no finite number, or out of the field's range) is refused until it is
// typed over; a 0 in a field that must lie above 0 is a property not given
// and is kept, as a load keeps it.
TEST_F(CompoundEditorTest, ALoadedValueOutOfItsRangeIsRefusedUntilTyped) {
    const struct {
        int box;
        float compoundrec::*field;
        float value;
        const char* why; // empty: kept
    } cases[] = {
        {14, &compoundrec::kmax, -1, "field Kmax (mg/g-hr) value -1 is negative"},
        {15, &compoundrec::k1, -0.5f, "field K1   (l /g-hr) value -0.5 is negative"},
        {2, &compoundrec::mw, -78, "field Mol. Weight value -78 is not above 0"},
        {2, &compoundrec::mw, 0, ""},
        {4, &compoundrec::vp25, -1, "field Vp,mmHg 25C value -1 is negative"},
        {4, &compoundrec::vp25, 0, ""},
        {11, &compoundrec::dl, -1e-5f, "field Dl (cm2/s) value -9.99999975e-06 is not above 0"},
        {12, &compoundrec::dv, NAN, "field Dv (cm2/s) value nan is not a finite number"},
        {13, &compoundrec::logkow, INFINITY, "field log10 oct-water value inf is not a finite number"},
        {14, &compoundrec::kmax, 0, ""},
        {14, &compoundrec::kmax, 5e30f, "field Kmax (mg/g-hr) value 4.99999992e+30 is above 1e+09, beyond any biorate the models take"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        compoundrec odd = awkward(3, "toluene");
        odd.*c.field = c.value;
        fromproject(2, odd);
        CompoundEditor e(s);
        e.load();
        const std::string why = *c.why ? std::string("Compound Properties Editing Form: ") + c.why +
                                             ", as the compound holds it"
                                       : "";
        EXPECT_EQ(e.boxproblem(c.box), why);
        headless.messages.shown.clear();
        EXPECT_EQ(e.ok(), why.empty());
        if (!why.empty()) {
            ASSERT_EQ(headless.messages.shown.size(), 1u);
            EXPECT_EQ(headless.messages.shown[0].text, why + "; nothing was stored");
        }
    }
}

TEST_F(CompoundEditorTest, KindToggleAndPut) {
    compoundrec base = namedCompound(7, "aniline");
    base.tail[5] = 'b';
    fromproject(1, base);
    CompoundEditor e(s);
    e.load();
    EXPECT_EQ(e.label33(), "Ka (base)");
    EXPECT_EQ(e.command15caption(), "rh");
    EXPECT_TRUE(e.viewshown());
    e.toggle();
    EXPECT_EQ(e.label33(), "hydrolysis rate (/s)");
    EXPECT_EQ(e.command15caption(), "Ka A");
    EXPECT_FALSE(e.viewshown());
    EXPECT_EQ(e.record().tail[5], ' ');

    compoundrec acid = namedCompound(60, "acetic acid");
    acid.tail[5] = 'k';
    s.clipcompound = acid;
    e.put();
    EXPECT_EQ(e.label33(), "Ka (acid)");
    EXPECT_EQ(e.record().number, 7) << "put keeps the number";
    EXPECT_EQ(e.record().name, acid.name);
    for (int i = 0; i < 3; ++i) e.toggle();
    EXPECT_EQ(e.label33(), "Ka (acid)");
    EXPECT_EQ(e.command15caption(), "Ka B");
    EXPECT_EQ(e.record().tail[5], 'k');

    // An empty clipboard: zeros and blanks under the same number.
    s.clipcompound = compoundrec{};
    e.put();
    compoundrec blank;
    blank.number = 7;
    EXPECT_EQ(e.record().number, 7);
    EXPECT_EQ(e.record().name, blank.name);
    EXPECT_EQ(e.record().mw, 0.0f);
    EXPECT_EQ(e.label33(), "hydrolysis rate (/s)");
}

TEST_F(CompoundEditorTest, ReferenceListAndPkaTooltip) {
    compoundrec c = namedCompound(5, "acetic acid");
    c.hlref = 2;
    fromproject(1, c);
    CompoundEditor e(s);
    e.load();
    ASSERT_EQ(e.references().size(), 5u);
    EXPECT_EQ(e.referenceselected(), 2);
    EXPECT_EQ(e.references()[2], "Dorvel recommended (RAZ project)");
    e.choosereference(3);
    e.settext(26, "1.8E-05");
    // -ln(1.8e-5) / 2.30258 = 4.74474
    EXPECT_TRUE(e.text26tip().starts_with("pKa = 4.745 pKa(est) = ")) << e.text26tip();
    e.settext(26, "0");
    EXPECT_EQ(e.text26tip(), "not valid entry");
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(s.project.compounds[1].hlref, 3);
}

TEST_F(CompoundEditorTest, CasNumbersShortAndPacked) {
    fromproject(1, namedCompound(5, "water"));
    {
        CompoundEditor e(s);
        e.load();
        e.settext(19, "7732-18-5");
        ASSERT_TRUE(e.ok());
        EXPECT_EQ(s.project.compounds[1].cas, "7732-18-5");
    }
    s.window.listclickmode = 1;
    s.calc.curcompound = s.project.compounds[1];
    {
        CompoundEditor e(s);
        e.load();
        e.settext(19, "10028-15-6");
        ASSERT_TRUE(e.ok());
        EXPECT_NE(s.project.compounds[1].cas, "10028-15-");
        EXPECT_EQ(static_cast<unsigned char>(s.project.compounds[1].cas[0]) > 226, true) << "packed";
    }
    s.calc.curcompound = s.project.compounds[1];
    CompoundEditor e(s);
    e.load();
    EXPECT_EQ(e.text(19), "10028-15-6");
}

TEST_F(CompoundEditorTest, BoxesGoOnlyIntoTheCompoundTheyCameFrom) {
    fromproject(2, awkward(3, "toluene"));
    CompoundEditor e(s);
    e.load();
    // Another compound becomes current while the window is open.
    s.calc.curcompound = namedCompound(9, "benzene");
    s.calc.editslot = 4;
    e.settext(2, "93");
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(s.project.compounds[2].mw, 93.0f);
    EXPECT_EQ(s.project.compounds[4].name, compoundrec{}.name) << "slot 4 untouched";
    EXPECT_EQ(s.calc.curcompound.name, fixedText("toluene", 40));
}

} // namespace
} // namespace tarven::compoundtools
