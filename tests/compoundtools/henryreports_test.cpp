// The Henry's law estimate reports on a small database written by the test.
#include "compoundtools/henryreports.h"

#include "compoundtools/compoundreports.h"

#include "dbreportfixture.h"

#include "support/fieldcolumns.h"
#include "support/numberneighbours.h"

#include "core/reportoutput.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarven::testing {
namespace {

using namespace compoundtools;

class HenryReports : public DatabaseReports {
protected:
    void SetUp() override {
        std::map<int, compoundrec> m;
        m[1] = filledRecord(1, "coded", 78.11f, 200.0, 5.0f, "71-43-2");
        m[1].code1 = fixedText("16:00000000000", compoundfield::code1Width);
        m[1].hlref = 2;
        m[2] = filledRecord(2, "uncoded", 60.0f, 0.0, 1.0f);
        m[2].hlref = 0;
        m[3] = filledRecord(3, "no k1", 60.0f, 0.0, 1.0f);
        m[3].k1 = 0.0f;
        writeDb(3, m);
        db = m;
    }
    std::map<int, compoundrec> db;
};

TEST_F(HenryReports, AqueousValidation) {
    session.project.sysdesc.sheettitle[1] = "title";
    const Kept before = kept();
    ASSERT_TRUE(cmdunifacaqueous(session));
    EXPECT_EQ(kept(), before);
    EXPECT_EQ(trimright(session.headlessview.sheettitle), "title");
    const std::vector<std::string> b = body();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(column(b[0], 1, 50), "coded                                       200.  ");
    EXPECT_NE(trimright(column(b[0], 57, 18)), ""); // the estimate
    EXPECT_EQ(column(b[0], 75, 26), "Dorvel recommended (RAZ pr");
    // No usable code: no estimate, said on the line (and no box); a stored 0
    // shows as fmtnum(0).
    EXPECT_EQ(b[1], "uncoded                                     0.          no UNIFAC groups  no database value");
    EXPECT_TRUE(headless.messages.shown.empty());
}

TEST_F(HenryReports, ReestimationShowsTheReferenceOnlyWithACode) {
    const Kept before = kept();
    ASSERT_TRUE(cmduniface(session));
    EXPECT_EQ(kept(), before);
    const std::vector<std::string> b = body();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(column(b[0], 75, 3), " 2");
    EXPECT_EQ(b[1], "uncoded                                     0.");
}

TEST_F(HenryReports, ProjectSources) {
    compoundrec one = db[1];
    one.k1 = 7.0f; // changed by the user
    compoundrec zero = filledRecord(0, "no number", 60.0f, 1.0, 1.0f);
    compoundrec both = db[2]; // database and project constants 0
    compoundrec three = db[3];
    three.hl = 1e-4f; // a user value: nothing is estimated
    project({one, zero, both, three});
    const Kept before = kept();
    ASSERT_TRUE(cmprunset(session));
    EXPECT_EQ(kept(), before);
    const std::vector<std::string> b = body();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(column(b[0], 1, 20), "71-43-2       coded ");
    EXPECT_EQ(column(b[0], 56, 44), "3.6E-03     Dorvel recommended (RAZ project)");
    EXPECT_EQ(column(b[0], 120, 20), "user/TARVENest.");
    EXPECT_EQ(column(b[1], 68, 23), "****TARVEN estimated***");
    EXPECT_NE(column(b[1], 56, 7), "0.E+00 "); // estimated from vapour pressure and solubility
    EXPECT_EQ(column(b[1], 120, 20), "data base value");
    // Its K1 is the estimate from log Kow 2: 0.7769 L/g-hr.
    EXPECT_EQ(column(b[2], 110, 30), "0.78      TARVEN estimated");
}

// A K1 the database record lacks is listed as the estimate, the one the
// compound property report estimates and stores for the compound, wherever
// the Henry's law constant came from (the database, the project, an
// estimate; a compound of the project's own). From log Kow 2 by hand:
// 0.135 x (e^(2.3026 x 2))^0.38 = 0.77685 L/g-hr. (The listing showed
// "0.0" beside "TARVEN estimated" unless the constant was estimated too.)
TEST_F(HenryReports, ProjectSourcesListTheK1ThePropertyReportStores) {
    constexpr float byhand = 0.77685f;
    db[4] = filledRecord(4, "no k1, database hl", 60.0f, 5.0, 1.0f);
    db[4].k1 = 0.0f;
    db[4].hlref = 3;
    writeDb(4, db);
    compoundrec projecthl = db[3];
    projecthl.hl = 1e-4f;
    compoundrec own = filledRecord(50, "project's own", 60.0f, 5.0, 1.0f); // past the database's records
    own.k1 = 0.0f;
    const std::vector<compoundrec> list = {db[4], projecthl, db[3], own};
    project(list);
    ASSERT_TRUE(cmprunset(session));
    const std::vector<std::string> b = body();
    ASSERT_EQ(b.size(), list.size());
    const char* remarks[] = {"reference 4", "User value or estimated", "****TARVEN estimated***", "User value or estimated"};
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(trimmedName(list[i]));
        EXPECT_EQ(trimright(column(b[i], 68, 40)), remarks[i]);
        EXPECT_EQ(column(b[i], 110, 30), "0.78      TARVEN estimated");
    }

    ASSERT_TRUE(cmdautocomp(session));
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_NEAR(session.project.compounds[i + 1].k1, byhand, 5e-5f) << trimmedName(list[i]);
}

// A reference text of 40 characters stands whole between the constant and
// K1, and every figure stands under its heading, apart from the next.
TEST_F(HenryReports, ProjectSourcesKeepALongReferenceOffK1) {
    std::string refs;
    for (int k = 1; k <= 5; ++k) refs += fixedText(std::string(36, 'r') + "nce" + std::to_string(k), 40);
    writeTextFile(folder.folder() + "cmpref.cwp", refs);
    ASSERT_TRUE(session.databases.henryrefs.open(folder.folder() + "cmpref.cwp", 40));
    db[1].hlref = 4;
    db[1].k1 = 123.25f;
    db[1].name = fixedText(std::string(36, 'n') + "name", compoundfield::nameWidth);
    writeDb(3, db);
    project({db[1], db[3]});
    ASSERT_TRUE(cmprunset(session));
    const std::vector<std::string> l = lines();
    const std::vector<std::string> b = body();
    ASSERT_EQ(b.size(), 2u);
    const std::vector<ListingColumn> columns = {{1, "CAS"}, {15, "Compound name"}, {56, "Hl"},
                                                {68, ""},   {110, "K1"},           {120, ""}};
    for (const std::string& fault : listingfaults(l[3], columns, b)) ADD_FAILURE() << fault;
    EXPECT_EQ(column(b[0], 68, 40), std::string(36, 'r') + "nce5");
    EXPECT_EQ(column(b[0], 110, 7), "123.25 ");
    EXPECT_EQ(column(b[0], 15, 41), std::string(36, 'n') + "name ");
}

TEST_F(HenryReports, ThreeMethodTable) {
    const Kept before = kept();
    ASSERT_TRUE(cmdthreementhods(session));
    EXPECT_EQ(kept(), before);
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 4u + 3u + 3u);
    auto fields = [](const std::string& t) {
        std::vector<std::string> f;
        std::size_t at = 0;
        for (std::size_t tab; (tab = t.find('\t', at)) != std::string::npos; at = tab + 1) f.push_back(t.substr(at, tab - at));
        f.push_back(t.substr(at));
        for (std::string& field : f) field = std::string(trimright(field)); // the column's filling
        return f;
    };
    EXPECT_EQ(fields(l[3]).size(), 8u);
    const std::vector<std::string> coded = fields(l[7]);
    ASSERT_EQ(coded.size(), 8u);
    EXPECT_EQ(coded[0], "71-43-2");
    EXPECT_EQ(coded[1], "1");
    EXPECT_EQ(coded[3], "3.6e-03");
    EXPECT_EQ(coded[4], "Dorvel recommended (RAZ project)");
    // The shipped groups carry no Hine-Mookerjee values: that estimate is
    // missing, no number.
    EXPECT_EQ(coded[6], "missing");
    EXPECT_NE(coded[5].find("e"), std::string::npos) << coded[5];
    EXPECT_NE(coded[7].find("e"), std::string::npos) << coded[7];
    const std::vector<std::string> uncoded = fields(l[8]);
    ASSERT_EQ(uncoded.size(), 5u);
    EXPECT_EQ(uncoded[4], "none");
    // The report window leaves out the first six tabs (the seventh, before
    // the last field, stands in heading and rows alike): each field under
    // its heading, apart from the one before.
    std::vector<std::string> shown;
    for (long i = 4; i <= session.report.reportcount; ++i) {
        std::string t = cleantabs(session.report, i);
        std::replace(t.begin(), t.end(), '\t', ' ');
        shown.push_back(t);
    }
    std::vector<ListingColumn> columns;
    for (const HeadingText& h : headingtexts(shown[0])) columns.push_back({h.column, h.text});
    ASSERT_EQ(columns.size(), 8u) << shown[0];
    EXPECT_EQ(columns[2].heading, "Compound name");
    for (const std::string& fault : listingfaults(shown[0], columns, {shown.begin() + 4, shown.end()}))
        ADD_FAILURE() << fault;
    EXPECT_EQ(shown[4].substr(static_cast<std::size_t>(columns[2].column - 1), 6), "coded ") << shown[4];
}

} // namespace
} // namespace tarven::testing

namespace tarven::testing {
namespace {

class ListEstimates : public HenryReports {
protected:
    bool run(const std::string& list) {
        writeTextFile(folder.folder() + "list.cas", list);
        headless.files.answers = {folder.folder() + "list.cas"};
        headless.messages.answers = {platform::Answer::Ok};
        return compoundtools::cmdgenproperties(session);
    }
};

TEST_F(ListEstimates, ListLinesAndCompoundLines) {
    const Kept before = kept();
    ASSERT_TRUE(run("1\n2\t\t\n0\t50-00-0\tformaldehyde\n\nx\tcas\tname\n9\t64-17-5\tbeyond\n"));
    EXPECT_EQ(kept(), before);
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 4u + 3u + 1u + 6u);
    EXPECT_EQ(l[4], "");
    // "TV no." over the number, a blank before the name's heading; each
    // field apart from the next.
    EXPECT_EQ(l[7].substr(0, 36), "CAS        TV no.  name of compound ");
    // Record 1: reference byte 2, with a group code.
    EXPECT_EQ(l[8].substr(0, 26), "71-43-2       1    coded  ");
    // The reference cut with a blank before H at column 91.
    EXPECT_EQ(column(l[8], 60, 31), "Dorvel recommended (RAZ projec ");
    // Record 2: no stored constant and no code: the marker in place of the
    // reference.
    EXPECT_EQ(column(l[9], 60, 31), "NO_UNIFAC_DEFAULTS****         ");
    EXPECT_EQ(l[10], "50-00-0          0 formaldehyde");
    EXPECT_EQ(l[11], "                 0");
    EXPECT_EQ(l[12], "cas              0 name");
    EXPECT_EQ(l[13], "64-17-5          0 beyond");
}

// A name of 40 characters and a diffusivity of nine: every field stands
// under its heading, a blank before it.
// A number field is read whole: one that is no one number names no record
// (once "1abc" listed record 1) and the line is listed as the list gives it.
TEST_F(ListEstimates, ANumberFieldIsReadWhole) {
    std::string list;
    for (const std::string& t : nonumbertexts) list += (t == "12abc" ? "1abc" : t) + "\tcas\tlisted\n";
    for (const auto& t : toosmalltexts) list += t.text + "\tcas\tlisted\n";
    list += " 1 \t\t\n";
    ASSERT_TRUE(run(list));
    const std::vector<std::string> l = lines();
    const std::size_t texts = nonumbertexts.size() + toosmalltexts.size();
    ASSERT_EQ(l.size(), 4u + 3u + 1u + texts + 1u);
    for (std::size_t k = 0; k < texts; ++k) EXPECT_EQ(l[8 + k], "cas              0 listed") << k;
    EXPECT_EQ(l[8 + texts].substr(0, 26), "71-43-2       1    coded  ");
}

TEST_F(ListEstimates, FieldsStandApart) {
    db[1].name = fixedText(std::string(36, 'n') + "name", compoundfield::nameWidth);
    db[1].dl = 1.145e-5f;
    db[2].dl = 1.145e-5f;
    writeDb(3, db);
    ASSERT_TRUE(run("1\n2\n"));
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 4u + 3u + 1u + 2u);
    const std::vector<ListingColumn> columns = {
        {1, "CAS"},       {15, "TV no."},  {20, "name of compound"}, {60, "HL reference"}, {91, "HL (y/x)"},
        {103, "vp mmHg"}, {113, "LOW"},    {123, "mwt"},             {133, "sol ppmw"},     {143, "log OCPC"},
        {153, "Dv"},      {163, "Dl"},     {174, "fr ionized"}};
    for (const std::string& fault : listingfaults(l[7], columns, {l[8], l[9]})) ADD_FAILURE() << fault;
    EXPECT_EQ(column(l[8], 20, 40), std::string(36, 'n') + "nam ");
    EXPECT_EQ(column(l[8], 163, 11), " 1.145e-05 ");
}

TEST_F(ListEstimates, CancelOrAnUnreadableListShowsNothing) {
    headless.files.answers = {std::nullopt};
    EXPECT_FALSE(compoundtools::cmdgenproperties(session));
    headless.files.answers = {folder.folder() + "list.cas"};
    headless.messages.answers = {platform::Answer::Cancel};
    EXPECT_FALSE(compoundtools::cmdgenproperties(session));
    headless.files.answers = {folder.folder() + "missing.cas"};
    headless.messages.answers = {platform::Answer::Ok};
    EXPECT_FALSE(compoundtools::cmdgenproperties(session));
    EXPECT_NE(headless.messages.shown.back().text.find("missing.cas"), std::string::npos);
}

} // namespace
} // namespace tarven::testing
