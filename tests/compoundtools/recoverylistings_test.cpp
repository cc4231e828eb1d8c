// The two database recovery listings on a small database written by the
// test: which records they list, their columns, and that the project is as
// it was afterwards.
#include "compoundtools/dblistings.h"

#include "dbreportfixture.h"

#include "compoundtools/recovery.h"
#include "estimation/estimationchain.h"

#include <gtest/gtest.h>

namespace tarven::testing {
namespace {

using compoundtools::cmdall;
using compoundtools::cmdallcfmfr;

// H exactly 0.1 as the listing computes it (a single times 55555).
float hlOfPointOne() {
    // The division rounds, so the product with 55555 can miss 0.1f by the last bits. The first
    // loop steps hl down one float at a time until the product is no longer above 0.1f, the second
    // steps it up until it is no longer below.
    float hl = 0.1f / 55555.0f;
    while (hl * 55555.0f > 0.1f) hl = std::nextafter(hl, 0.0f);
    while (hl * 55555.0f < 0.1f) hl = std::nextafter(hl, 1.0f);
    return hl;
}

// Each record stands for one case of the selection or of a column, so a changed value here changes
// the expected texts of both golden tests. The fifth argument is K at 100 C: 0.25 gives Alpha the
// fraction .0103, 1 gives .0412.
class RecoveryListings : public DatabaseReports {
protected:
    void SetUp() override {
        std::map<int, compoundrec> m;
        m[1] = filledRecord(1, "Alpha", 120.0f, 0.05, 0.25f, "71-43-2");
        m[2] = filledRecord(2, "Beta", 300.0f, 0.1, 500.0f, "108-88-3");
        // Puts Beta exactly on the limit of the low H listing, which still takes it; Gamma at
        // 0.1001 is just past it and appears only in the other listing.
        m[2].hl = hlOfPointOne();
        m[3] = filledRecord(3, "Gamma", 80.0f, 0.1001, 1.0f);
        m[4] = filledRecord(4, "Delta", 120.0f, 0.05, 1.0f, "", "AR");
        // The class codes AR and surf keep this record and the next out of both listings, although
        // their H of 0.05 is low enough.
        m[5] = filledRecord(5, "Epsilon", 120.0f, 0.05, 1.0f, "", "surf");
        // Nothing to estimate K at 100 C from: it stays 0.
        m[6] = filledRecord(6, "Zeta", 120.0f, 0.0, 0.0f);
        m[6].vp25 = 0.0f;
        m[6].antoinea = m[6].antoineb = m[6].antoinec = 0.0f;
        m[6].bp = 0.0f;
        m[6].solubility = 0.0f;
        // Ten groups: no usable code.
        m[7] = filledRecord(7, "Eta with a name long enough to be cut", 0.0f, 0.08, 1.0f);
        m[7].code1 = fixedText(":1:1;1<1=1>1?", compoundfield::code1Width);
        m[8] = compoundrec{}; // an empty record
        writeDb(8, m);
    }
};

TEST_F(RecoveryListings, LowHenryListingGolden) {
    const Kept before = kept();
    ASSERT_TRUE(cmdall(session));
    EXPECT_EQ(kept(), before);
    // Zeta's fr is blank, not 0, because a K of zero gives no stripper fraction. Eta's molecular
    // weight of 0 prints as NO MWT.
    const std::vector<std::string> expected = {
        "         DATA BASE COMPOUND RECOVERY PROPERTIES",
        "                 03-04-2026",
        "  ",
        "Compound name                                H(y/x,25C) fm25D     fm305      fr      CAS",
        "  ",
        "Alpha                                   (M) 0.05       .6594     .6594      .0103   71-43-2",
        "Beta                                    (M) 0.1        .075      .075       .9999   108-88-3",
        "Zeta                                    (M) 0.         .6594     .6594",
        "Eta with a name long enough to be cut   (M) 0.08       NO MWT    NO MWT     .0412",
        "________________________________________________________",
        "* molecular structure only approximate.",
        "(M) fraction measured (fm) estimated from MWT correlation.",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(RecoveryListings, AllCompoundListingGolden) {
    const Kept before = kept();
    ASSERT_TRUE(cmdallcfmfr(session));
    EXPECT_EQ(kept(), before);
    // No limit on H here, so Gamma is listed, and the numbers 4, 5 and 8 are skipped. The fe
    // column interpolates between table points: Alpha's H of 0.05 lies between 0.0122 (fe 0.048)
    // and 0.3 (fe 0.1), so 0.048 + 0.0378 / 0.2878 x 0.052 = 0.0548, printed .055.
    const std::vector<std::string> expected = {
        "         DATA BASE COMPOUND RECOVERY PROPERTIES",
        "                 03-04-2026",
        "  ",
        "Compound name                           fr     fm25D   fm305   fe      CAS",
        "  ",
        "1 Alpha                             (M) .0103  .6594   .6594   .055    71-43-2",
        "2 Beta                              (M) .99    .075    .075    .064    108-88-3",
        "3 Gamma                             (M) .0412  0.999   0.999   .064",
        "6 Zeta                              (M)        .6594   .6594   0",
        // The name ends with a blank before "(M)", which ends with one before fr.
        "7 Eta with a name long enough to be (M) .0412  NO MWT  NO MWT  .06",
        "________________________________________________________",
        "* molecular structure only approximate.",
        "(M) fraction measured (fm) estimated from MWT correlation.",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(RecoveryListings, StructuredRecordGetsTheUnifacFractions) {
    std::map<int, compoundrec> m;
    m[1] = filledRecord(1, "Benzene", 78.11f, 0.2, 5.5f, "71-43-2");
    m[1].code1 = fixedText("16:00000000000", compoundfield::code1Width);
    // Antoine B 0 in the record: the listing derives the constants first.
    m[1].antoinea = m[1].antoineb = m[1].antoinec = 0.0f;
    m[1].bp = 80.1f;
    writeDb(1, m);
    const Kept before = kept();
    ASSERT_TRUE(cmdallcfmfr(session));
    EXPECT_EQ(kept(), before);
    const std::string line = body().at(0);
    EXPECT_EQ(line.substr(0, 10), "1 Benzene ");
    // The mark belongs to fractions taken from the molecular weight; its absence shows that the
    // group code was used.
    EXPECT_EQ(line.find("(M)"), std::string::npos);
    // The same fractions as the estimate gives for the completed record.
    compoundrec rec = m[1];
    unifac::UnifacMixture mix(session.databases.unifac);
    PropWorkList wl;
    Report scratch;
    EstimationContext ctx{rec, mix, session.databases, wl, scratch, headless.messages};
    std::int16_t hascode = 0;
    autoprops(ctx, session.project, 0, {}, hascode);
    // A second copy of the stored record, since autoprops has already worked on rec through ctx.
    // The Antoine completion must come before methodfractions, as in the listing.
    compoundrec master = m[1];
    ASSERT_TRUE(compoundtools::antoinecompletion(ctx, master, true));
    EXPECT_NE(rec.antoineb, 0.0f);
    const compoundtools::MethodFractions f = compoundtools::methodfractions(ctx, 1, true);
    // Guards the comparison below: two zero or blank fractions would agree without proving
    // anything.
    ASSERT_GT(f.fm305, 0.0);
    const FigureMask fm4("#.####");
    // Offsets count from 0: fm25D starts at 47 and fm305 at 55, under their headings.
    EXPECT_EQ(line.substr(47, 7), fixedText(f.fm25dtext(&fm4), 7));
    EXPECT_EQ(line.substr(55, 7), fixedText(formatmask(f.fm305, "#.####"), 7));
}

TEST_F(RecoveryListings, EmptyDatabaseGivesHeadingsAndEndLines) {
    writeDb(0, {});
    ASSERT_TRUE(cmdallcfmfr(session));
    // Five heading lines and three end lines, with no record between them.
    EXPECT_EQ(lines().size(), 8u);
    EXPECT_EQ(lines().back(), "(M) fraction measured (fm) estimated from MWT correlation.");
}

TEST_F(RecoveryListings, ShortLastRecordIsNotListed) {
    std::map<int, compoundrec> m;
    m[1] = filledRecord(1, "Alpha", 120.0f, 0.05, 0.25f);
    writeDb(1, m);
    // Half a record more at the end of the file.
    {
        // The block closes the stream, so the 70 bytes are in the file before the database is
        // opened again. Append mode keeps the whole record in front of them.
        std::ofstream out(folder.folder() + "master.ch7", std::ios::binary | std::ios::app);
        const Bytes half = packCompound(filledRecord(2, "Half", 120.0f, 0.05, 0.25f));
        out.write(reinterpret_cast<const char*>(half.data()), 70);
    }
    ASSERT_TRUE(session.databases.compounds.openFiles(folder.folder()));
    ASSERT_TRUE(cmdallcfmfr(session));
    // Alpha's line and the three end lines; a listed remnant would make five.
    ASSERT_EQ(body().size(), 4u);
    EXPECT_EQ(body()[0].substr(0, 7), "1 Alpha");
}

TEST_F(RecoveryListings, ClosedDatabaseGivesAMessageAndNoReport) {
    session.databases.compounds.close();
    EXPECT_FALSE(cmdall(session));
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_NE(headless.messages.shown[0].text.find("master.ch7"), std::string::npos);
}

TEST_F(RecoveryListings, BusyPointerAndInterfaceTurns) {
    ASSERT_TRUE(cmdallcfmfr(session));
    // The busy state must be cleared once the command returns.
    EXPECT_FALSE(session.headlessview.busy);
    EXPECT_GE(headless.events.turns, 1);
}

} // namespace
} // namespace tarven::testing
