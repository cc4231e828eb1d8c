// The database listings, the duplicate CAS scan and the Henry's law import
// on small databases written by the tests.
#include "compoundtools/dblistings.h"

#include "dbreportfixture.h"

#include "core/fixedrec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarven::testing {
namespace {

using namespace compoundtools;

// Common ground for the listing, scan and import tests. It puts a reference file of the tests' own
// in the folder, so that the source texts a listing prints can be told from one another by number.
class Listings : public DatabaseReports {
protected:
    Listings() {
        // 256 reference texts: text k reads "ref k".
        std::string refs;
        // The texts stand end to end, 40 characters each, with no line breaks, so text k begins at
        // byte (k - 1) * 40: text 2 at byte 40, text 256 at byte 10200. The width must match the
        // 40 given to open() below.
        for (int k = 1; k <= 256; ++k) refs += fixedText("ref " + std::to_string(k), 40);
        writeTextFile(folder.folder() + "cmpref.cwp", refs);
        // This has to be an EXPECT: a fatal ASSERT returns from its function and does not compile
        // in a constructor. A failed open is therefore recorded and the test body still runs.
        EXPECT_TRUE(session.databases.henryrefs.open(folder.folder() + "cmpref.cwp", 40));
    }
};

// Flags 1, 3 and -2 are listed, 7 and 0 are left out. A reference byte r prints text r + 1, so 255
// reaches "ref 256", the last one; bytes 0, 1 and 2 give wordings of the listing's own instead of
// "ref 1" to "ref 3". The source column is cut at 21 characters, which is why two of the expected
// lines end in mid-word.
TEST_F(Listings, HapListingFlagsAndReferences) {
    std::map<int, compoundrec> m;
    const struct {
        std::int16_t flag;
        std::uint8_t ref;
    } recs[] = {{1, 255}, {7, 0}, {0, 0}, {3, 0}, {-2, 1}, {1, 2}};
    // Entry i becomes record i + 1, so "hap 4" carries recs[3], flag 3 with reference 0.
    for (int i = 0; i < 6; ++i) {
        m[i + 1] = filledRecord(i + 1, "hap " + std::to_string(i + 1), 100.0f, 2.0, 3.0f, "71-43-2");
        m[i + 1].hapflag = recs[i].flag;
        m[i + 1].hlref = recs[i].ref;
    }
    writeDb(6, m);
    // The snapshot has to come after writeDb, which changes the databases itself, and before the
    // command, so that the comparison shows the command's doing alone.
    const Kept before = kept();
    ASSERT_TRUE(cmdallhaplist(session));
    EXPECT_EQ(kept(), before);
    const std::vector<std::string> b = body();
    const std::vector<std::string> expected = {
        "hap 1                                   71-43-2       2.E+00     3.E+00    5.E+01    1   ref 256",
        "hap 4                                   71-43-2       2.E+00     3.E+00    5.E+01    3   no database value",
        "hap 5                                   71-43-2       2.E+00     3.E+00    5.E+01   -2   measured-individual e",
        "hap 6                                   71-43-2       2.E+00     3.E+00    5.E+01    1   Dorvel recommended (R",
    };
    EXPECT_EQ(b, expected);
    // The flag would also be false if the progress window had never come up. The "show" in the log
    // proves that it did, and the two checks together that it was taken down again.
    EXPECT_FALSE(session.headlesswindow.progressvisible);
    EXPECT_NE(std::find(session.headlesswindow.log.begin(), session.headlesswindow.log.end(), "show"),
              session.headlesswindow.log.end());
}

// One record for each way to a Henry's law constant: stored with reference 0 or 1 (both read
// "Estimated"), stored with reference 4 (text 4 + 1, "ref 5"), taken from the lks entry when the
// stored one is 0, and estimated when neither exists.
TEST_F(Listings, SourceListingCases) {
    std::map<int, compoundrec> m;
    m[1] = filledRecord(1, "stored r0", 100.0f, 2.0, 3.0f);
    m[2] = filledRecord(2, "stored r1", 100.0f, 2.0, 3.0f);
    m[2].hlref = 1;
    m[3] = filledRecord(3, "stored r4", 100.0f, 2.0, 3.0f);
    m[3].hlref = 4;
    m[4] = filledRecord(4, "ow only", 100.0f, 0.0, 3.0f);
    m[5] = filledRecord(5, "neither", 100.0f, 0.0, 3.0f);
    lks[4] = namedCompound(4, "ow only");
    // The listing prints this constant multiplied by 55555, so 5 / 55555 comes out as 5.E+00. That
    // differs from the 2.E+00 of the stored records, so a mix-up of the two sources would show.
    lks[4].hl = static_cast<float>(5.0 / 55555.0);
    writeDb(5, m);
    const Kept before = kept();
    ASSERT_TRUE(cmdcompdCAS(session));
    EXPECT_EQ(kept(), before);
    const std::vector<std::string> b = body();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0], "1    stored r0                                            2.E+00     Estimated");
    EXPECT_EQ(b[1], "2    stored r1                                            2.E+00     Estimated");
    EXPECT_EQ(b[2], "3    stored r4                                            2.E+00     ref 5");
    EXPECT_EQ(b[3], "4    ow only                                              5.E+00     OW value");
    // Estimated from its vapour pressure and solubility, with the note.
    EXPECT_EQ(column(b[4], 1, 15), "5    neither   ");
    // The estimate's digits are left open. What is held is that the value is not 0, that a note
    // stands beside it from column 70, and that the note is not the one for an lks value.
    EXPECT_NE(column(b[4], 59, 9), "0.E+00   ");
    EXPECT_FALSE(column(b[4], 70, 100).empty());
    EXPECT_NE(column(b[4], 70, 8), "OW value");
}

// The third record's 0.25 gives .0103, about 0.0412 for each unit. In proportion 500 would give
// about 20.6, so the .99 of the first record is the cap. The record with 0 gets no line, hence two
// lines for three records.
TEST_F(Listings, K100ListingCapsAndLeavesOutZero) {
    std::map<int, compoundrec> m;
    m[1] = filledRecord(1, "high", 100.0f, 2.0, 500.0f, "71-43-2");
    m[2] = filledRecord(2, "none", 100.0f, 2.0, 0.0f);
    m[3] = filledRecord(3, "quarter", 100.0f, 2.0, 0.25f);
    writeDb(3, m);
    const Kept before = kept();
    ASSERT_TRUE(cmdk100list(session));
    EXPECT_EQ(kept(), before);
    const std::vector<std::string> b = body();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(column(b[0], 1, 63), "high                                    71-43-2      5.E+02    ");
    EXPECT_EQ(column(b[0], 64, 4), ".99 ");
    EXPECT_EQ(column(b[1], 54, 16), "2.5E-01   .0103 ");
    // The re-estimated K comes from the stored Henry's law constant.
    EXPECT_NE(column(b[1], 75, 9), "         ");
}

// The sheet's title is set before the command and must stand in the view again afterwards. The
// eight report lines are five of heading, the one record, the rule and the footnote.
TEST_F(Listings, DissociationListingRestoresTheTitle) {
    std::map<int, compoundrec> m;
    m[1] = filledRecord(1, "acid", 100.0f, 2.0, 3.0f);
    m[1].hydroka = 1.8e-5f;
    // The letter in tail[5] tells the kind of dissociation constant, 'k' for an acid and 'b' for a
    // base; here it is printed right after the constant.
    m[1].tail[5] = 'k';
    m[1].hlref = 255;
    writeDb(1, m);
    session.project.sysdesc.sheettitle[1] = "my sheet";
    ASSERT_TRUE(cmdkahlref(session));
    EXPECT_EQ(trimright(session.headlessview.sheettitle), "my sheet");
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[5], "1    acid                                     1.8e-05  k   2.             255       ref 256");
    EXPECT_EQ(l[6], "________________________________________________________");
    EXPECT_EQ(l[7], "* molecular structure only approximate.");
}

// Three of six records are listed: the base, the base without a constant, and the last acid.
// Constants appear as their negative logarithm, 1e-5 as 5. and 1e-4 as 4., while a missing one
// shows 0 and "missing value".
TEST_F(Listings, IonizableListingKindsAndExclusions) {
    std::map<int, compoundrec> m;
    m[1] = filledRecord(1, "base", 100.0f, 2.0, 3.0f, "62-53-3");
    m[1].hydroka = 1e-5f;
    m[1].tail[5] = 'b';
    m[2] = filledRecord(2, "base missing", 100.0f, 2.0, 3.0f);
    m[2].tail[5] = 'b';
    // Records 3 and 4 have the same constant and kind as record 6, which is listed. Their last
    // argument, "AR" or "sur", is what keeps them out; the empty text before it holds the place of
    // the CAS number.
    m[3] = filledRecord(3, "acid R", 100.0f, 2.0, 3.0f, "", "AR");
    m[3].hydroka = 1e-4f;
    m[3].tail[5] = 'k';
    m[4] = filledRecord(4, "acid sur", 100.0f, 2.0, 3.0f, "", "sur");
    m[4].hydroka = 1e-4f;
    m[4].tail[5] = 'k';
    m[5] = filledRecord(5, "plain", 100.0f, 2.0, 3.0f);
    m[6] = filledRecord(6, "acid", 100.0f, 2.0, 3.0f);
    m[6].hydroka = 1e-4f;
    m[6].tail[5] = 'k';
    writeDb(6, m);
    ASSERT_TRUE(cmdmwtdens(session));
    const std::vector<std::string> b = body();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0], "1   62-53-3         base                                   .9        100.      5.        0         "
                    "listed base not ionized");
    // "missing value" runs straight into "not ionized" with no blank between them; the expected
    // text keeps it that way.
    EXPECT_EQ(column(b[1], 80, 50), "0         0         missing valuenot ionized");
    EXPECT_EQ(column(b[2], 80, 50), "4.        0         listed acid not ionized");
}

// Code characters are 48 plus a value, so ':' is 10. Record 1 has its code filled up with zeros
// and is listed. Record 2 has the same start followed by blanks, record 3 starts with ':' (10),
// and record 4 has no code: none of these three appears.
TEST_F(Listings, UnifacCodedListing) {
    std::map<int, compoundrec> m;
    m[1] = filledRecord(1, "coded", 100.0f, 2.0, 3.0f);
    m[1].code1 = fixedText("16:00000000000", compoundfield::code1Width);
    m[2] = filledRecord(2, "short code", 100.0f, 2.0, 3.0f);
    m[2].code1 = fixedText("16:", compoundfield::code1Width);
    m[3] = filledRecord(3, "ten groups", 100.0f, 2.0, 3.0f);
    m[3].code1 = fixedText(":1:1;1<1=1>1?", compoundfield::code1Width);
    m[4] = filledRecord(4, "no code", 100.0f, 2.0, 3.0f);
    writeDb(4, m);
    const Kept before = kept();
    ASSERT_TRUE(cmdallHldatabase(session));
    EXPECT_EQ(kept(), before);
    const std::vector<std::string> l = lines();
    // The whole report is compared, heading and footnote included. The stored 2 (y/x) becomes
    // 27.778 in the second column, about 55.556 / 2, with 55.556 the moles of water in a litre.
    const std::vector<std::string> expected = {
        "         DATA BASE HENRY'S LAW VALUES",
        "                 03-04-2026",
        "  ",
        "Compound name                                    H(y/x,25C)    H/(M/atm)  H(y/x 100C",
        "  ",
        "1   coded                                           U 2.        27.778    3.",
        "___________________________________________",
        " U indicates UNIFAC code present.",
    };
    EXPECT_EQ(l, expected);
}

// The listings end at different records: the HAP and source listings at 4999, the others here at
// 5000. Record numbers missing from the map are still written as records, which is why the source
// listing has 4999 lines although the map holds just number 5000.
TEST_F(Listings, LongDatabasesStopAt4999WhereTheyShould) {
    std::map<int, compoundrec> m;
    m[5000] = filledRecord(5000, "last", 100.0f, 2.0, 3.0f);
    // Flag and group code make record 5000 fit for the HAP and UNIFAC listings, so its absence
    // from the first can come from its position alone.
    m[5000].hapflag = 1;
    m[5000].code1 = fixedText("16:00000000000", compoundfield::code1Width);
    writeDb(5000, m);
    ASSERT_TRUE(cmdallhaplist(session));
    // Record 5000 lies past the HAP listing's end: it finds nothing and says so.
    EXPECT_EQ(body(), std::vector<std::string>{"No compound of the database belongs in this listing."});
    ASSERT_TRUE(cmdk100list(session));
    ASSERT_EQ(body().size(), 1u);
    EXPECT_EQ(body()[0].substr(0, 4), "last");
    ASSERT_TRUE(cmdcompdCAS(session));
    ASSERT_EQ(body().size(), 4999u);
    EXPECT_EQ(body().back().substr(0, 4), "4999");
    ASSERT_TRUE(cmdallHldatabase(session));
    ASSERT_EQ(body().size(), 3u);
    // The number field here is four wide, so 5000 leaves no blank before the name. The body's
    // other two lines are the rule and the footnote.
    EXPECT_EQ(body()[0].substr(0, 10), "5000last  ");
    // The recovery listing lists every record, past the report buffer's
    // first 5,500 lines.
    ASSERT_TRUE(cmdallcfmfr(session));
    // The three footnotes and that of the fm25D values above 1.
    ASSERT_EQ(body().size(), 5004u);
    // 5000 records and four footnotes make 5004 lines, and index 4999 is record 5000. This
    // listing's number field is five wide, so a blank follows the number.
    EXPECT_EQ(body()[4999].substr(0, 9), "5000 last");
}

// --- The duplicate CAS scan --------------------------------------------------

TEST_F(Listings, ScanPairsEachRecordWithTheNextOfItsNumber) {
    // Numbers 3, 7 and 12 share a CAS number and are reported as the pairs 3-7 and 7-12, not 3-12,
    // so 7 appears twice. Each of the other groups must stay silent: the one-character numbers of
    // 5 and 6, the blank ones of 8 and 9, and the pair of 20 and 2091, whose second half lies at
    // the database's far end.
    std::map<int, compoundrec> m;
    for (int n : {3, 7, 12}) m[n] = filledRecord(n, "triple " + std::to_string(n), 1.0f, 1.0, 1.0f, "71-43-2");
    m[5] = filledRecord(5, "single char", 1.0f, 1.0, 1.0f);
    m[5].cas = fixedText("7", 9);
    m[6] = filledRecord(6, "single char too", 1.0f, 1.0, 1.0f);
    m[6].cas = fixedText("7", 9);
    m[8] = filledRecord(8, "blank a", 1.0f, 1.0, 1.0f);
    m[9] = filledRecord(9, "blank b", 1.0f, 1.0, 1.0f);
    m[20] = filledRecord(20, "late", 1.0f, 1.0, 1.0f, "50-00-0");
    m[20].code1 = fixedText(" 1234", compoundfield::code1Width);
    m[2091] = filledRecord(2091, "beyond", 1.0f, 1.0, 1.0f, "50-00-0");
    writeDb(2091, m);
    ASSERT_TRUE(cmdscan(session));
    const std::vector<std::string> expected = {
        "COMPOUND DATA BASE  03-04-2026   05:06:07",
        " triple 3                              71-43-2         3",
        " triple 7                              71-43-2         7",
        " triple 7                              71-43-2         7",
        " triple 12                             71-43-2         12",
    };
    // Trailing blanks are dropped on both sides, so the comparison covers the text and its columns
    // but not the padding at the line ends.
    std::vector<std::string> trimmed;
    for (const std::string& l : lines()) trimmed.push_back(std::string(trimright(l)));
    std::vector<std::string> want;
    for (const std::string& l : expected) want.push_back(std::string(trimright(l)));
    EXPECT_EQ(trimmed, want);
    EXPECT_EQ(session.report.pagetable().substr(0, 1), "0"); // no heading lines
}

TEST_F(Listings, ScanWithoutDuplicatesSaysSo) {
    // An empty map still gives 30 records, and these must not count as duplicates of one another.
    writeDb(30, {});
    ASSERT_TRUE(cmdscan(session));
    EXPECT_EQ(lines(), (std::vector<std::string>{"COMPOUND DATA BASE  03-04-2026   05:06:07",
                                                 "No two compounds of the database share a CAS number."}));
}

// --- The Henry's law import ---------------------------------------------------

class Import : public Listings {
protected:
    // 1500 records reach beyond the highest number the import accepts, so a number can be refused
    // although its record exists. The names c1 to c1500 come back in the refusal messages, and the
    // file's bytes are kept for comparing later.
    void SetUp() override {
        std::map<int, compoundrec> m;
        for (int n = 1; n <= 1500; ++n) m[n] = filledRecord(n, "c" + std::to_string(n), 10.0f, 1.0, 1.0f);
        writeDb(1500, m);
        original = readTextFile(folder.folder() + "master.ch7");
    }
    // One line of the print file: n in columns 1-10, h in 11-25, s in 56-65.
    static std::string printline(const std::string& n, const std::string& h, const std::string& s) {
        std::string line(65, ' ');
        // Columns count from 1 and string positions from 0, so column 11 is position 10 and column
        // 56 is position 55. Each replace swaps equal lengths, which keeps the line at 65
        // characters as long as the texts fit their fields.
        line.replace(0, n.size(), n);
        line.replace(10, h.size(), h);
        line.replace(55, s.size(), s);
        return line;
    }
    bool run(const std::string& text) {
        writeTextFile(folder.folder() + "hl.prn", text);
        // The first answer is for the question before the file dialog, the second for the message
        // after it. Both lists are assigned anew, so nothing left from an earlier run is used. The
        // result is true when at least one constant was stored.
        headless.messages.answers = {platform::Answer::Ok, platform::Answer::Ok};
        headless.files.answers = {folder.folder() + "hl.prn"};
        return cmdimporthlvalues(session);
    }
    compoundrec record(long n) const { return session.databases.compounds.master(n); }
    std::string original;
};

// Source codes 1, 5, 4 and 7 are stored as references 91, 92, 93 and 94. The first line is skipped
// as a heading, and one line ends in a carriage return and line feed to show that both line ends
// are read.
TEST_F(Import, WritesConstantAndReferenceOfEachSourceCode) {
    const std::string text = "heading\n" + printline("12", "0.0025", "1") + "\n" + printline("13", "1.5E-3", "5") +
                             "\r\n" + printline("14", "2e-4", "4") + "\n" + printline("15", "3", "7") + "\n";
    ASSERT_TRUE(run(text));
    const struct {
        long n;
        float h;
        std::uint8_t ref;
    } want[] = {{12, 0.0025f, 91}, {13, 1.5e-3f, 92}, {14, 2e-4f, 93}, {15, 3.0f, 94}};
    for (const auto& w : want) {
        EXPECT_EQ(record(w.n).hl, w.h) << w.n;
        EXPECT_EQ(record(w.n).hlref, w.ref) << w.n;
        // With constant and reference put back to what SetUp wrote, the record must equal its
        // original in full, so a change to another field would show.
        compoundrec rest = record(w.n);
        rest.hl = filledRecord(1, "", 1, 1.0, 1).hl;
        rest.hlref = 0;
        EXPECT_EQ(rest, filledRecord(static_cast<int>(w.n), "c" + std::to_string(w.n), 10.0f, 1.0, 1.0f));
    }
    EXPECT_EQ(session.listfile, folder.folder() + "hl.prn");
    EXPECT_EQ(session.listloadfile, folder.folder() + "hl.prn");
    // Every other record as it was.
    const std::string now = readTextFile(folder.folder() + "master.ch7");
    ASSERT_EQ(now.size(), original.size());
    // Record n begins at byte (n - 1) * kCompoundRecLength. The two comparisons therefore cover
    // records 1 to 11 and 16 to 1500, all but the lines' targets and their neighbours 12 to 15.
    EXPECT_EQ(now.substr(0, 11 * kCompoundRecLength), original.substr(0, 11 * kCompoundRecLength));
    EXPECT_EQ(now.substr(15 * kCompoundRecLength), original.substr(15 * kCompoundRecLength));
}

// A constant beyond single precision, negative, or written as a text that
// is no number ("inf", "nan", "abc" were stored as 0 without a word) is
// refused naming line, record, compound, field and value; a blank field
// reads as 0.
TEST_F(Import, ConstantsOutOfRangeAreRefusedNamingLineAndCompoundTheOthersStored) {
    const std::string text = "heading\n" + printline("12", "1e39", "1") + "\n" + printline("13", "-5", "5") + "\n" +
                             printline("14", "2e-4", "4") + "\n" + printline("15", "inf", "7") + "\n" +
                             printline("16", "0", "1") + "\n" + printline("17", "  nan", "1") + "\n" +
                             printline("18", "abc", "4") + "\n" + printline("19", "", "4") + "\n";
    ASSERT_TRUE(run(text));
    const std::string prn = folder.folder() + "hl.prn";
    EXPECT_EQ(headless.messages.shown.back().text,
              "3 Henry's law constants stored, 5 refused.\n" + prn +
                  " line 2 (record 12, c12): field Henry's law constant value 1e+39 is beyond single precision"
                  "\n" +
                  prn + " line 3 (record 13, c13): field Henry's law constant value -5 is negative\n" + prn +
                  " line 5 (record 15, c15): field Henry's law constant value \"inf\" is no number\n" + prn +
                  " line 7 (record 17, c17): field Henry's law constant value \"nan\" is no number\n" + prn +
                  " line 8 (record 18, c18): field Henry's law constant value \"abc\" is no number");
    // The refused records are as they were.
    const std::string now = readTextFile(folder.folder() + "master.ch7");
    for (long n : {12, 13, 15, 17, 18})
        EXPECT_EQ(now.substr(static_cast<std::size_t>(n - 1) * kCompoundRecLength, kCompoundRecLength),
                  original.substr(static_cast<std::size_t>(n - 1) * kCompoundRecLength, kCompoundRecLength))
            << n;
    EXPECT_EQ(record(14).hl, 2e-4f);
    EXPECT_EQ(record(16).hl, 0.0f);
    EXPECT_EQ(record(16).hlref, 91);
    EXPECT_EQ(record(19).hl, 0.0f);
    EXPECT_EQ(record(19).hlref, 93);

    // Nothing but refusals: the database is not written.
    const std::string before = readTextFile(folder.folder() + "master.ch7");
    // With nothing stored the command returns false, yet its message still names the refusal.
    EXPECT_FALSE(run("heading\n" + printline("20", "-1e-3", "1") + "\n"));
    EXPECT_EQ(headless.messages.shown.back().text,
              "0 Henry's law constants stored, 1 refused.\n" + prn +
                  " line 2 (record 20, c20): field Henry's law constant value -0.001 is negative");
    EXPECT_EQ(readTextFile(folder.folder() + "master.ch7"), before);

    // The field is read whole and judged as read: a number followed by more,
    // a bare exponent and a value too small for single precision are
    // refused; the range's end is stored.
    ASSERT_TRUE(run("heading\n" + printline("21", "12abc", "1") + "\n" + printline("22", "1e", "1") + "\n" +
                    printline("23", "1e-400", "1") + "\n" + printline("24", "1e-320", "1") + "\n" +
                    printline("25", "1000", "1") + "\n"));
    // 1e-400 lies below the smallest double and is shown as that double, 4.94e-324; 1e-320 fits a
    // double with reduced precision. Single precision ends near 1.4e-45, so both would be stored
    // as 0 and are refused, unlike a written 0.
    EXPECT_EQ(headless.messages.shown.back().text,
              "1 Henry's law constant stored, 4 refused.\n" + prn +
                  " line 2 (record 21, c21): field Henry's law constant value \"12abc\" is no number\n" + prn +
                  " line 3 (record 22, c22): field Henry's law constant value \"1e\" is no number\n" + prn +
                  " line 4 (record 23, c23): field Henry's law constant value 4.94065646e-324 is too small for single "
                  "precision, which holds it as 0\n" +
                  prn +
                  " line 5 (record 24, c24): field Henry's law constant value 9.99988867e-321 is too small for single "
                  "precision, which holds it as 0");
    EXPECT_EQ(record(25).hl, 1000.0f);
    const std::string after = readTextFile(folder.folder() + "master.ch7");
    // Comparing with the bytes from SetUp still holds after three runs, since the earlier two did
    // not address records 21 to 24.
    for (long n : {21, 22, 23, 24})
        EXPECT_EQ(after.substr(static_cast<std::size_t>(n - 1) * kCompoundRecLength, kCompoundRecLength),
                  original.substr(static_cast<std::size_t>(n - 1) * kCompoundRecLength, kCompoundRecLength))
            << n;
}

// Five lines fail by record number: 0, blank, negative, and 1494 and 1500, which exist in the
// database but lie past the import's end. Three fail by source code: 2, 0 and blank. None of them
// is reported as a refusal.
TEST_F(Import, LinesThatChangeNothing) {
    const std::string lines[] = {printline("0", "1", "1"),   printline("", "1", "1"),  printline("-3", "1", "1"),
                                 printline("1494", "1", "1"), printline("1500", "1", "1"), printline("20", "1", "2"),
                                 printline("20", "1", "0"),   printline("20", "1", "")};
    for (const std::string& l : lines) {
        EXPECT_FALSE(run("heading\n" + l + "\n")) << l;
        EXPECT_EQ(readTextFile(folder.folder() + "master.ch7"), original) << l;
    }
    // A file without any data line, with or without a line end after the heading, stores nothing
    // either.
    EXPECT_FALSE(run("only a heading line"));
    EXPECT_FALSE(run("heading\n"));
    EXPECT_EQ(readTextFile(folder.folder() + "master.ch7"), original);
    EXPECT_TRUE(headless.messages.shown.size() % 2 == 0); // the two questions only
}

// The counts of shown messages add up over the three parts, one question each: 1, 2, 3. A further
// message in any part would upset them.
TEST_F(Import, CancelledQuestionOrDialogEndsWithoutAMessage) {
    headless.messages.answers = {platform::Answer::Cancel};
    EXPECT_FALSE(cmdimporthlvalues(session));
    EXPECT_EQ(headless.messages.shown.size(), 1u);
    // Cancelling the question must end the command before the file dialog opens.
    EXPECT_TRUE(headless.files.asked.empty());

    headless.messages.answers = {platform::Answer::Ok};
    headless.files.answers = {std::nullopt};
    EXPECT_FALSE(cmdimporthlvalues(session));
    EXPECT_EQ(headless.messages.shown.size(), 2u);
    ASSERT_EQ(headless.files.asked.size(), 1u);
    EXPECT_EQ(headless.files.asked[0].title, "Open files for updating compound properties");
    EXPECT_EQ(headless.files.asked[0].defaultExtension, "prn");

    headless.messages.answers = {platform::Answer::Ok};
    // A name with a wildcard is treated like a cancelled dialog: no message, and no attempt to
    // load it.
    headless.files.answers = {folder.folder() + "*.prn"};
    EXPECT_FALSE(cmdimporthlvalues(session));
    EXPECT_EQ(headless.messages.shown.size(), 3u);
    EXPECT_EQ(readTextFile(folder.folder() + "master.ch7"), original);
}

// Unlike a cancelled dialog, a chosen file that cannot be read gets an error message. The database
// must be unchanged in both cases.
TEST_F(Import, UnreadablePrintFileLeavesTheDatabaseUntouched) {
    headless.messages.answers = {platform::Answer::Ok, platform::Answer::Ok};
    headless.files.answers = {folder.folder() + "missing.prn"};
    EXPECT_FALSE(cmdimporthlvalues(session));
    EXPECT_EQ(headless.messages.shown.back().text, "error in file load");
    EXPECT_EQ(readTextFile(folder.folder() + "master.ch7"), original);
    // A folder in place of the file fails while it is read.
    std::filesystem::create_directory(folder.folder() + "dir.prn");
    headless.messages.answers = {platform::Answer::Ok, platform::Answer::Ok};
    headless.files.answers = {folder.folder() + "dir.prn"};
    EXPECT_FALSE(cmdimporthlvalues(session));
    EXPECT_EQ(headless.messages.shown.back().text, "error in file load");
    EXPECT_EQ(readTextFile(folder.folder() + "master.ch7"), original);
}

} // namespace
} // namespace tarven::testing

namespace tarven::testing {
namespace {

// Which records hold no compound: a blank name, or a name with nothing else.
// One datum beside the name (a CAS number, a group code, any property) keeps
// the record in the listing.
TEST_F(Listings, SourceListingLeavesOutRecordsThatHoldNoCompound) {
    // Number and name are set and every other field keeps its default, so each record below
    // differs from an empty one by the single datum added to it.
    auto nameonly = [](int n, const std::string& name) {
        compoundrec r;
        r.number = static_cast<std::int16_t>(n);
        r.name = fixedText(name, compoundfield::nameWidth);
        return r;
    };
    std::map<int, compoundrec> m;
    m[1] = nameonly(1, "");
    m[2] = nameonly(2, "new compound template");
    m[3] = nameonly(3, "with a CAS number only");
    // Should packCas yield nothing, the field would be blank, the record would hold just a name,
    // and the expected "3" would be missing.
    m[3].cas = fixedText(packCas("71-43-2").value_or(""), compoundfield::casWidth);
    m[4] = nameonly(4, "with a group code only");
    m[4].code1 = fixedText("16:00000000000", compoundfield::code1Width);
    m[5] = nameonly(5, "with a boiling point only");
    m[5].bp = 80.0f;
    m[6] = filledRecord(6, "", 78.11f, 200.0, 5.0f); // data without a name
    // Data without a name do not suffice: record 6 is full of values and still left out.
    m[7] = nameonly(7, "");
    writeDb(7, m);
    ASSERT_TRUE(cmdcompdCAS(session));
    std::vector<std::string> listed;
    // The first five characters are the number field, enough to tell which records were listed.
    for (const std::string& line : body()) listed.push_back(line.substr(0, 5));
    EXPECT_EQ(listed, (std::vector<std::string>{"3    ", "4    ", "5    "}));
}

} // namespace
} // namespace tarven::testing
