// The livestock data records, the site values that replace them, the
// conversion temperature factor and the clearing of the nitrogen state.
// Numbers beyond hand arithmetic: nitrogen_reference.py.
#include "livestockfixture.h"

#include "engine/driver.h"
#include "livestock/register.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarven::testing {
namespace {

// Exercises lookupdatarecord, which turns a numbered record into three values, a kind taken from
// its caption, and six further numbers in parm(300) to parm(305). Site values can replace what the
// record holds, and with details on the lookup also writes step lines. animaldatalookup and
// conversiontempfactor build on such records, leaving their results in the nitrogen state and
// parm(24), which the reset step clears. Most tests write their own records into a fresh Farm; the
// fixture at the end opens the database the build ships.
TEST(DataRecords, TheCaptionPrefixGivesTheKind) {
    struct Case {
        const char* caption;
        const char* kind;
    };
    // The prefix must match exactly, including case and the first column: "Rate:" and " rate:"
    // give no kind. The stored "conv:" is reported as "conversion", while a caption that spells
    // out "conversion:" is not recognised.
    const Case cases[] = {
        {"rate: lagoon surface", "rate"},   {"Rate: lagoon surface", ""},      {"waste: dairy", "waste"},
        {"solids: litter", "solids"},       {"fertil: urea", "fertil"},       {"manure: slurry", "manure"},
        {"storage: pits", "storage"},       {"conv: hydrolysis", "conversion"}, {"conversion: x", ""},
        {" rate: indented", ""},            {"new data", ""},
    };
    for (const Case& c : cases) {
        Farm f;
        f.record(530, c.caption, 1, 2, 3);
        float low = 0, def = 0, high = 0;
        // Starts with a value no record gives, so a lookup that leaves the kind untouched fails
        // the cases that expect an empty one.
        std::string kind = "before";
        lookupdatarecord(f.work, 530, low, def, high, kind);
        EXPECT_EQ(kind, c.kind) << c.caption;
        EXPECT_EQ(low, 1) << c.caption;
        EXPECT_EQ(def, 2) << c.caption;
        EXPECT_EQ(high, 3) << c.caption;
    }
}

TEST(DataRecords, TheSecondTextHoldsSixNumbersInTenCharacterColumns) {
    struct Case {
        std::string text;
        std::array<double, 6> numbers;
    };
    const Case cases[] = {
        {"      12.5", {12.5, 0, 0, 0, 0, 0}},
        {"12.5", {12.5, 0, 0, 0, 0, 0}},
        {columns({1, 2.5, -3, 0.004, 5e3, 6}), {1, 2.5, -3, 0.004, 5000, 6}},
        {"         1  x       ", {1, 0, 0, 0, 0, 0}}, // a field without a number reads 0
    };
    for (const Case& c : cases) {
        Farm f;
        f.record(531, "rate: x", 0, 0, 0, c.text);
        // Filled with 99 beforehand, so that a short text is seen to set the remaining numbers to
        // 0 rather than leave old ones standing.
        for (int k = 300; k <= 305; ++k) f.parm(k) = 99;
        float low, def, high;
        std::string kind;
        lookupdatarecord(f.work, 531, low, def, high, kind);
        for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(f.parm(300 + i), c.numbers[static_cast<std::size_t>(i)]) << c.text << " " << i;
    }
}

TEST(DataRecords, AMissingRecordLeavesTheValuesOrReadsBlank) {
    Farm f;
    f.details();
    float low = 7, def = 8, high = 9;
    std::string kind = "rate";
    // Record 0 counts as no record: the caller's values and kind survive, and the warning is
    // written.
    lookupdatarecord(f.work, 0, low, def, high, kind);
    EXPECT_EQ(low, 7);
    EXPECT_EQ(high, 9);
    EXPECT_EQ(kind, "rate");
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"***********WARNING********",
                                                   "Data in database is not available. Change the inputs."}));
    // Past the end of the file: a blank record, no kind and no lines.
    f.parm(300) = 4;
    lookupdatarecord(f.work, 650, low, def, high, kind);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(def, 0);
    EXPECT_EQ(kind, "");
    EXPECT_EQ(f.parm(300), 0);
    // Still the two lines of the first lookup.
    EXPECT_EQ(f.lines().size(), 2u);
}

TEST(DataRecords, TheReadLeavesTheSharedRecordBufferAlone) {
    Farm f;
    f.record(556, "waste: dairy", 160.6f, 0.6f, 0, columns({0.0835}));
    f.w->databases.params.parambuf.caption = "the dialog's record";
    float low, def, high;
    std::string kind;
    lookupdatarecord(f.work, 556, low, def, high, kind);
    // The lookup reads into calc.datarecord, so a record held in parambuf for another user
    // survives it.
    EXPECT_EQ(f.w->databases.params.parambuf.caption.trimmed(), "the dialog's record");
    EXPECT_EQ(f.w->calc.datarecord.caption.trimmed(), "waste: dairy");
}

TEST(DataRecords, SiteValuesReplaceTheAnimalRecordsOnlyUnderTheMarker) {
    // Record 552 is animal code 3: its entries are compound 33 of wastes 80 to 83.
    struct Case {
        float marker, uric;
        float high;
    };
    // The site value counts only if the marker is exactly 61407 and the value itself is not 0;
    // otherwise the record's 0.2 stands. Just one entry is set, so the other two values must still
    // come from the record.
    const Case cases[] = {{61407, 0.4f, 0.4f}, {61406, 0.4f, 0.2f}, {0, 0.4f, 0.2f}, {61407, 0, 0.2f}};
    for (const Case& c : cases) {
        Farm f;
        f.record(552, "waste: swine", 153.3f, 0.1f, 0.2f);
        f.site(80, 100) = c.marker;
        f.site(82, 33) = c.uric;
        float low, def, high;
        std::string kind;
        lookupdatarecord(f.work, 552, low, def, high, kind);
        EXPECT_FLOAT_EQ(high, c.high) << c.marker << " " << c.uric;
        EXPECT_FLOAT_EQ(low, 153.3f);
        EXPECT_FLOAT_EQ(def, 0.1f);
    }
    // Every value of an animal code, and record 579 through waste 98.
    Farm f;
    f.details();
    f.record(563, "waste: fox", -26.65f);
    f.record(579, "conv: hydrolysis", 13, 0, 0);
    // Record 563 is animal code 14 (563 - 549), and the compound is 30 plus the code, so 44.
    // Wastes 80 to 83 hold, in order, the low, default and high values and the first number of the
    // second text.
    f.site(80, 100) = 61407;
    f.site(80, 44) = 20;
    f.site(81, 44) = 0.3f;
    f.site(82, 44) = 0.1f;
    f.site(83, 44) = 0.05f;
    // Record 579 is laid out the other way round: one waste, 98, with compounds 30 to 32 for the
    // three values.
    f.site(98, 30) = 10;
    f.site(98, 31) = 0.02f;
    f.site(98, 32) = 0.03f;
    float low, def, high;
    std::string kind;
    lookupdatarecord(f.work, 563, low, def, high, kind);
    EXPECT_FLOAT_EQ(low, 20);
    EXPECT_FLOAT_EQ(def, 0.3f);
    EXPECT_FLOAT_EQ(high, 0.1f);
    EXPECT_FLOAT_EQ(static_cast<float>(f.parm(300)), 0.05f);
    EXPECT_TRUE(f.hasline("User Specified lb waste/lb animal/day = 0.05"));
    lookupdatarecord(f.work, 579, low, def, high, kind);
    EXPECT_FLOAT_EQ(low, 10);
    EXPECT_FLOAT_EQ(def, 0.02f);
    EXPECT_FLOAT_EQ(high, 0.03f);
}

TEST(DataRecords, StepLinesNameTheRecordAndItsValuesByKind) {
    Farm f;
    f.details();
    f.record(549, "waste: swine", 153.3f, 0, 0, columns({0.0721}), "swine: N IPCC 2006");
    float low, def, high;
    std::string kind;
    lookupdatarecord(f.work, 549, low, def, high, kind);
    // The whole list is compared, so order, the closing blank line and the padding count: "waste:
    // swine" has 12 characters and 28 spaces fill it to 40.
    const std::vector<std::string> want = {
        "______specified in data base_____",
        "waste: swine" + std::string(28, ' ') + "  record no. 549", // the caption keeps its 40 characters
        "swine: N IPCC 2006",
        "Nitrogen  153.3 lb N/yr/1000 lb animal, - for lb N/animal-year",
        "urea      0. fraction N as urea",
        "uric acid 0. fraction N as uric acid",
        "lb waste/lb animal/day = 0.0721",
        "",
    };
    EXPECT_EQ(f.lines(), want);

    Farm g;
    g.details();
    g.record(590, "manure: application", 20, 15, 5, columns({30}));
    lookupdatarecord(g.work, 590, low, def, high, kind);
    // The labels follow the kind: for manure the default value is the trailing hose share, and the
    // first number of the second text is the solids share.
    EXPECT_TRUE(g.hasline("trailing hose 15.% of Nitrogen as NH3")) << g.lines()[4];
    EXPECT_TRUE(g.hasline("solids 30.% of Nitrogen as NH3"));

    // A record without a kind writes nothing.
    Farm h;
    h.details();
    h.record(527, "new data", 0);
    lookupdatarecord(h.work, 527, low, def, high, kind);
    EXPECT_TRUE(h.lines().empty());
}

TEST(DataRecords, AnimalLookupFillsTheUreaAndUricAcidShares) {
    Farm f;
    f.record(554, "waste: layers", 302.95f, 0, 0.7f, columns({0.0626}));
    double n = 0, wf = 0;
    // Code 5 leads to record 549 + 5 = 554. Nitrogen comes from the low value, urea from the
    // default, uric acid from the high one, and the waste per animal weight from the second text.
    animaldatalookup(f.work, 5, n, wf);
    EXPECT_FLOAT_EQ(static_cast<float>(n), 302.95f);
    EXPECT_FLOAT_EQ(static_cast<float>(f.state().uricfraction), 0.7f);
    EXPECT_EQ(f.state().ureafraction, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(wf), 0.0626f);
}

TEST(DataRecords, ConversionTemperatureFactor) {
    // D = 10: E = ln 2 / (1/298 - 1/308) = 6362 K (nitrogen_reference.py).
    struct Case {
        float D;
        double T, factor;
    };
    // The factor is exp(E x (1/298 - 1/T)) with T in kelvin, so it is 2 at 25 + D but not one half
    // at 25 - D: for D = 10 and 15 C, exp(6362 x (1/298 - 1/288)) = 0.4765. With D = -298 the
    // second temperature, 298 + D, would be 0 K and its reciprocal has no value, so it is treated
    // like D = 0.
    const Case cases[] = {
        {10, 25, 1}, {10, 35, 2}, {10, 15, 0.476502}, {13, 38, 2}, {13, 15, 0.562271024},
        {0, 35, 1},  // no doubling temperature: no correction
        {-298, 35, 1},
    };
    for (const Case& c : cases) {
        Farm f;
        f.details();
        f.record(577, "conv: temperature", c.D);
        conversiontempfactor(f.work, c.T);
        EXPECT_NEAR(f.parm(24), c.factor, 1e-6) << c.D << " " << c.T;
        EXPECT_EQ(f.hasline("not corrected for temperature"), c.D == 0 || c.D == -298) << c.D;
    }
}

TEST(DataRecords, ResetClearsTheStateButFourFields) {
    Farm f;
    NitrogenState& s = f.state();
    s.nh3formed = 1;
    s.tkngenerated = 2;
    s.nfixation = 3;
    s.residencehours = 4;
    s.nh3loading = 5;
    s.totalwasteflow = 6;
    s.solidsmass = 7;
    s.ammoniaflag = 1;
    f.parm(24) = 3;
    // The session's road clears it before every livestock unit.
    Road road;
    registerlivestock(road);
    // Goes through the step that registerlivestock installs, so a missing registration fails here
    // before the step is called.
    ASSERT_TRUE(static_cast<bool>(road.steps.resetnitrogen));
    Engine e = f.w->engine();
    road.steps.resetnitrogen(e);
    EXPECT_EQ(s.nh3formed, 0);
    EXPECT_EQ(s.tkngenerated, 0);
    EXPECT_EQ(s.nfixation, 0);
    EXPECT_EQ(s.residencehours, 0);
    EXPECT_EQ(s.nh3loading, 5);
    EXPECT_EQ(s.totalwasteflow, 6);
    EXPECT_EQ(s.solidsmass, 7);
    EXPECT_EQ(s.ammoniaflag, 1);
    // The temperature factor returns to 1, which leaves a rate unchanged; 0 would wipe it out.
    EXPECT_EQ(f.parm(24), 1);
}

// The records as the build ships them.
class ShippedDataRecords : public ::testing::Test {
protected:
    Farm f;
    void SetUp() override {
        std::string error;
        // A fatal failure here makes GoogleTest skip the test body, so no lookup runs on a
        // database that did not open.
        ASSERT_TRUE(f.w->databases.params.open(TARVEN_BUILD_DATA_DIR, &error)) << error;
    }
    void TearDown() override { f.w->databases.params.close(); }
};

TEST_F(ShippedDataRecords, AnimalAndConversionRecords) {
    float low, def, high;
    std::string kind;
    lookupdatarecord(f.work, 556, low, def, high, kind);
    EXPECT_EQ(kind, "waste");
    EXPECT_FLOAT_EQ(low, 160.6f); // dairy, lb N/yr per 1000 lb
    EXPECT_FLOAT_EQ(static_cast<float>(f.parm(300)), 0.0835f);
    for (long n : {577L, 579L}) {
        lookupdatarecord(f.work, n, low, def, high, kind);
        EXPECT_EQ(kind, "conversion") << n;
        EXPECT_FLOAT_EQ(low, 13.0f) << n;
    }
    // Every fur animal carries its nitrogen per animal, as a negative value.
    for (long n : {562L, 563L}) {
        lookupdatarecord(f.work, n, low, def, high, kind);
        // The sign carries the unit: a positive value is per 1000 lb of animal, a negative one per
        // animal and year.
        EXPECT_LT(low, 0) << n;
    }
}

TEST_F(ShippedDataRecords, EveryRecordOfTheBlockHasAKindOrIsAPlaceholder) {
    const ParamDatabase& db = f.w->databases.params;
    int defined = 0;
    for (long n = 521; n <= 605; ++n) {
        const paramrec r = db.record(n);
        const std::string caption(r.caption.trimmed());
        // Blank records are passed over, so this loop alone would accept a block with nothing in
        // it; the two checks after it close that gap.
        if (caption.empty()) continue; // a record the livestock models have yet to add
        ++defined;
        float low, def, high;
        std::string kind;
        lookupdatarecord(f.work, n, low, def, high, kind);
        EXPECT_TRUE(!kind.empty() || caption == "new data") << n << " \"" << caption << "\"";
        // A placeholder must hold zeros, so that real numbers cannot sit in a record that has no
        // kind.
        if (caption == "new data") {
            EXPECT_TRUE(low == 0 && def == 0 && high == 0) << n;
        }
    }
    // Codes 0 to 15, checked by number because a blank animal record would slip through the loop
    // above.
    for (long n = 549; n <= 564; ++n) EXPECT_EQ(std::string(db.record(n).caption.trimmed()).substr(0, 6), "waste:") << n;
    EXPECT_GE(defined, 16 + 2 + 22); // animals, conversion, placeholders
}

} // namespace
} // namespace tarven::testing
