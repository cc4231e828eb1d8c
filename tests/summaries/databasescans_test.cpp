// The emission factors report over the compound database and the compound
// list scan, on a compound database and its extended twin written by the
// test and a three-unit project; a stand-in for the network's sums returns
// set fractions for each database number. The expected texts are the output
// of databasescans_reference.py.
#include "summaryfixture.h"

#include "properties/dbfixture.h"

#include "properties/cas.h"
#include "reports/summaries/databasescans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

namespace {

// The fractions the network gives a compound, by its database number.
class FractionSums : public StoredSums {
public:
    std::map<int, compoundsumrec> bynumber;
    int runs = 0;
    compoundrec last; // the compound of the last run
    compoundsumrec findsums(Engine& e) override {
        ++runs;
        last = e.calc.curcompound;
        const auto it = bynumber.find(e.calc.curcompound.number);
        return it == bynumber.end() ? compoundsumrec{} : it->second;
    }
};

compoundsumrec fractions(float air, float collection, float removed, float exit, float sorbed) {
    compoundsumrec s;
    s.sumWaste = 1;
    s.sumEmis = air;
    s.sumcollect = collection;
    s.sumRemov = removed;
    s.sumExit = exit;
    s.sumAds = sorbed;
    return s;
}

compoundrec record(int n, const std::string& name, float mw, const std::string& cas, const std::string& code) {
    compoundrec r = namedCompound(n, name);
    r.mw = mw;
    r.cas = fixedText(packCas(cas).value_or(""), compoundfield::casWidth);
    r.code1 = fixedText(code, compoundfield::code1Width);
    return r;
}

// Every property the estimates would otherwise fill.
compoundrec complete(compoundrec r, float hl) {
    r.hl = hl;
    r.vp25 = 95;
    r.solubility = 1780;
    r.logkow = 2.13f;
    r.k1 = 1;
    r.kmax = 10;
    r.bp = 80;
    r.dl = 1e-5f;
    r.dv = 0.08f;
    r.k100 = 5;
    return r;
}

class DatabaseScans : public ::testing::Test, public ResultProject {
protected:
    TempDir work;
    TempFolder data;
    FractionSums fsums;

    DatabaseScans() {
        summaryworld(*this, work);
        Project& p = session->project;
        p.sysdesc.maintitle = "Scan plant";
        unit(1, 3, 2, "drain hub").waste = 1;
        unit(2, 21, 3, "tank");
        unit(3, 46, 3, "outfall");
        waste(1, 10, "", 5);
        p.compounds[1].hl = 0.0055f;
        p.compounds[1].cas = fixedText("71-43-2", compoundfield::casWidth);

        std::map<int, compoundrec> master;
        master[1] = complete(record(1, "first record", 10, "", ""), 0.001f);
        master[2] = complete(record(2, "benzene", 78.11f, "71-43-2", "1690000000000"), 0.0055f);
        master[3] = complete(record(3, "", 50, "", ""), 0.001f);
        master[4] = complete(record(4, "weightless", 0, "", ""), 0.001f);
        // No Henry's law constant and no group code: the extended record's values.
        master[5] = complete(record(5, "formaldehyde", 30.03f, "50-00-0", ""), 0);
        master[6] = complete(record(6, "chloroform", 119.38f, "67-64-1", ""), 0.0037f);
        writeDatabase(data.file("master.ch7"), 6, master);
        std::map<int, compoundrec> extended;
        extended[5] = complete(record(5, "formaldehyde", 30.03f, "50-00-0", ""), 3.4e-7f);
        extended[6] = complete(record(6, "chloroform", 119.38f, "67-64-1", ""), 0.004f);
        writeDatabase(data.file("masterLKS.ch7"), 6, extended);
        EXPECT_TRUE(session->databases.compounds.openFiles(data.folder()));

        fsums.bynumber[2] = fractions(0.5f, 0.1f, 0.2f, 0.3f, 0.01f);
        fsums.bynumber[3] = fractions(0.25f, 0, 0.25f, 0.5f, 0);
        fsums.bynumber[5] = fractions(0.125f, 0.125f, 0.375f, 0.4f, 0.02f);
        fsums.bynumber[6] = fractions(0.04f, 0.01f, 0.06f, 0.9f, 0);
        // What the user last selected and put on the compound clipboard.
        session->calc.editslot = 1;
        session->clipcompound = record(9, "clipboard compound", 12, "", "");
        p.sumsvalid = 2;
        fsums.stored[1] = fractions(0.7f, 0, 0, 0.3f, 0);
    }

    ReportContext ctx() { return ReportContext{*session, *host, fsums}; }
    std::vector<std::string> shown() const { return shownlines(session->report); }
    // The list file and the answers of the dialog and the confirmation.
    std::string listfile(const std::string& text) {
        const std::string path = work.file("scan.css");
        std::ofstream(path) << text;
        headless.files.answers.push_back(path);
        headless.messages.answers.push_back(platform::Answer::Ok);
        return path;
    }
    // What the scans must leave as it was.
    struct Kept {
        compoundrec first, clip;
        std::int16_t editslot, sumsvalid;
        compoundsumrec stored;
    };
    Kept kept() const {
        return {session->project.compounds[1], session->clipcompound, session->calc.editslot,
                session->project.sumsvalid, fsums.stored[1]};
    }
    void expectkept(const Kept& k) const {
        EXPECT_EQ(session->project.compounds[1], k.first);
        EXPECT_EQ(session->clipcompound, k.clip);
        EXPECT_EQ(session->calc.editslot, k.editslot);
        EXPECT_EQ(session->project.sumsvalid, k.sumsvalid);
        EXPECT_EQ(fsums.stored[1], k.stored);
        EXPECT_EQ(session->project.compounds[2], compoundrec{});
    }
};

TEST_F(DatabaseScans, EmissionFactorsListEveryNamedDatabaseCompoundWithWeight) {
    const Kept before = kept();
    auto c = ctx();
    emissionfactors(c);
    auto l = shown();
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 6),
              (std::vector<std::string>{
                  "YYY EMISSION FACTORS REPORT 12-31-2005   17:05:09", "Scan plant", "Project plant.wwd",
                  "COMPOUND                                  Air loss    Fractions based on inlet waste",
                  "                                          fe total        fe         fe      fbio",
                  "                                                      collection treatment  removal     CAS"}));
    // Each line is the 100-character image followed by the estimates' note.
    const std::string expected[] = {
        "2    benzene                                 .5           .1        .4      .2      71-43-2      1",
        "5    formaldehyde                            .125         .125      0       .375    50-00-0",
        "6    chloroform                              .04          .01       .03     .06     67-64-1",
    };
    for (int k = 0; k < 3; ++k) {
        const std::string& line = l[static_cast<std::size_t>(6 + k)];
        EXPECT_EQ(line.substr(0, expected[k].size()), expected[k]);
        EXPECT_TRUE(line.size() == expected[k].size() || line.size() >= 100) << line;
        if (line.size() > expected[k].size()) {
            EXPECT_EQ(line.substr(expected[k].size(), 100 - expected[k].size()),
                      std::string(100 - expected[k].size(), ' '));
        }
    }
    expectkept(before);
    EXPECT_EQ(session->calc.compoundindex, 1);
    EXPECT_EQ(host->count("show"), 1);
    EXPECT_EQ(host->count("sheet:0"), 1);
}

TEST_F(DatabaseScans, EmissionFactorsOfANetworkThatEmitsNothingShowZeros) {
    fsums.bynumber.clear();
    auto c = ctx();
    emissionfactors(c);
    const auto l = shown();
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[6].substr(0, 98),
              "2    benzene                                 0            0         0       0       71-43-2      1");
}

TEST_F(DatabaseScans, ListScanSkipsWhatIsNoCompoundAndMarksTheExtendedValues) {
    const Kept before = kept();
    listfile("3, 0, -2, 5, 5, 99, x\n6\n");
    auto c = ctx();
    compoundlistscan(c);
    const std::vector<std::string> expected = {
        "WASTEWATER TREATMENT SUMMARY  12-31-2005   17:05:09",
        "Scan plant",
        "Project plant.wwd",
        "Each compound is calculated with its database record (missing values estimated),",
        "not with the project's record of it: its figures may differ from the project's reports.",
        "                                                     ________ Fraction____________",
        " CAS                             COMPOUND            Air     Removal Exit   \tAdsorb\terror",
        "2* 50-00-0   formaldehyde                           .125      .375   .38    \t.02\t   .1",
        "2* 50-00-0   formaldehyde                           .125      .375   .38    \t.02\t   .1",
        "             compound 99 is not in the compound database",
        "1  67-64-1   chloroform                             .04       .06    .9     \t0\t   0",
        // A record without a name is not calculated; both left out are told.
        "List lines left out:",
        "  line 1 \"x\": not a record number",
        "  line 1 \"3\": record 3 holds no compound",
        std::string(50, '_'),
    };
    EXPECT_EQ(shown(), expected);
    ASSERT_EQ(headless.files.asked.size(), 1u);
    EXPECT_EQ(headless.files.asked[0].title, "Open for list scan");
    EXPECT_EQ(headless.files.asked[0].defaultExtension, "css");
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].title, "Load Compound File");
    EXPECT_EQ(headless.messages.shown[0].defaultButton, platform::Answer::Cancel);
    expectkept(before);
}

// A list line that names a record holding nothing but a name (the template
// record), a blank record or a CAS number in place of a record number: none
// is calculated, and the report ends with each line and why.
TEST_F(DatabaseScans, ListScanTellsTheLinesItLeavesOut) {
    std::map<int, compoundrec> master;
    master[2] = complete(record(2, "benzene", 78.11f, "71-43-2", "1690000000000"), 0.0055f);
    master[7].number = 7;
    master[7].name = fixedText("template", compoundfield::nameWidth);
    master[8] = compoundrec{};
    writeDatabase(data.file("master.ch7"), 8, master);
    ASSERT_TRUE(session->databases.compounds.openFiles(data.folder()));
    listfile("7\r\n8\r\n67-66-3\r\n2\r\n");
    auto c = ctx();
    compoundlistscan(c);
    const auto l = shown();
    ASSERT_EQ(l.size(), 13u);
    EXPECT_EQ(l[7].substr(0, 22), "1  71-43-2   benzene  ");
    EXPECT_EQ(l[8], "List lines left out:");
    EXPECT_EQ(l[9], "  line 1 \"7\": record 7 holds only the name \"template\"");
    EXPECT_EQ(l[10], "  line 2 \"8\": record 8 holds no compound");
    EXPECT_EQ(l[11], "  line 3 \"67-66-3\": not a record number");
    EXPECT_EQ(l[12], std::string(50, '_'));
    EXPECT_EQ(fsums.runs, 1);
}

TEST_F(DatabaseScans, ListScanTakesOnlyTheValuesTheExtendedRecordHolds) {
    // An extended record with the compound's number and name but no
    // properties leaves the estimates and the marker "1 ".
    std::map<int, compoundrec> extended;
    extended[5] = record(5, "formaldehyde", 30.03f, "50-00-0", "");
    writeDatabase(data.file("masterLKS.ch7"), 6, extended);
    ASSERT_TRUE(session->databases.compounds.openFiles(data.folder()));
    listfile("5");
    auto c = ctx();
    compoundlistscan(c);
    EXPECT_EQ(shown().at(7).substr(0, 3), "1  ");
    EXPECT_EQ(fsums.last.number, 5);
    EXPECT_NE(fsums.last.hl, 0) << "the compound runs with an estimated Henry's law constant";
}

// The error column of the list scan counts what control devices take and
// what a land unit keeps, as summary I does: formaldehyde's 0.125 emitted,
// 0.375 removed and 0.4 at the exit leave 0.1, of which 0.0375 go to
// control (the removal column shows .413 with them) and 0.0625 stay in a
// landfill: no error. The exit column shows the 0.38 that leave dissolved
// beside the 0.02 sorbed, and the line under the row, in the same column,
// the 0.0625 kept, so that the printed shares add up to 1.
TEST_F(DatabaseScans, ListScanCountsWhatControlTakesAndALandUnitKeeps) {
    fsums.bynumber[5].sumcontrol = 0.0375f;
    fsums.bynumber[5].sumRemain = 0.0625f;
    listfile("5");
    auto c = ctx();
    compoundlistscan(c);
    EXPECT_EQ(shown().at(7), "2* 50-00-0   formaldehyde                           .125      .413   .38    \t.02\t   0");
    EXPECT_EQ(shown().at(8), "  kept in a landfill, waste pile or soil" + std::string(29, ' ') + " .0625");
    // No line under a row whose compound nothing keeps.
    EXPECT_EQ(shown().at(9), std::string(50, '_'));
}

// A compound whose calculation stops in the scan (unit 2's emission no
// number once formaldehyde's balance has run) gets the note of where it
// stopped in place of its row, not a row of the cleared results; the scan
// goes on with the next.
TEST_F(DatabaseScans, ListScanShowsAStoppedCompoundAsStoppedAndGoesOn) {
    auto balance = session->road.steps.streambalance;
    session->road.steps.streambalance = [balance](Engine& e, std::int16_t& days, std::int16_t& single) {
        balance(e, days, single);
        if (e.calc.curcompound.number == 5) e.calc.unitresults[2].e = std::nanf("");
    };
    listfile("5\n6\n");
    auto c = ctx();
    compoundlistscan(c);
    const std::vector<std::string> lines = shown();
    const auto has = [&](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_EQ(has("The calculation of formaldehyde stopped at unit 2 "), 1);
    EXPECT_EQ(has("formaldehyde "), 1) << "no row of figures for the stopped compound";
    EXPECT_EQ(has("chloroform"), 1);
}

TEST_F(DatabaseScans, ListScanOfNoPositiveItemsSaysSo) {
    listfile("0, -4\n-1");
    auto c = ctx();
    compoundlistscan(c);
    const auto l = shown();
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[6], " CAS                             COMPOUND            Air     Removal Exit   \tAdsorb\terror");
    EXPECT_EQ(l[7], "The list file names no compound.");
    EXPECT_EQ(l[8], std::string(50, '_'));
    EXPECT_EQ(fsums.runs, 0);
}

TEST_F(DatabaseScans, CancellingOrAnUnreadableListChangesNothing) {
    const Kept before = kept();
    auto c = ctx();
    const struct {
        const char* what;
        std::optional<std::string> file;
        platform::Answer confirm;
        std::size_t boxes;
    } cases[] = {
        {"dialog cancelled", std::nullopt, platform::Answer::Ok, 0},
        {"name with a star", std::string("*.css"), platform::Answer::Ok, 0},
        {"confirmation cancelled", work.file("none.css"), platform::Answer::Cancel, 1},
        {"unreadable file", work.file("none.css"), platform::Answer::Ok, 2},
    };
    for (const auto& k : cases) {
        headless.messages.shown.clear();
        headless.files.answers = {k.file};
        headless.messages.answers = {k.confirm};
        session->report.reportcount = 0;
        compoundlistscan(c);
        EXPECT_EQ(session->report.reportcount, 0) << k.what;
        EXPECT_EQ(headless.messages.shown.size(), k.boxes) << k.what;
        EXPECT_EQ(host->count("show"), 0) << k.what;
    }
    EXPECT_NE(headless.messages.shown.back().text.find(work.file("none.css")), std::string::npos);
    expectkept(before);
}

TEST_F(DatabaseScans, ANetworkWithoutExitGivesOneMessageAndNoReport) {
    session->project.units[3].endunit = 2;
    auto c = ctx();
    emissionfactors(c);
    listfile("2, 5, 6");
    compoundlistscan(c);
    // One design message each, before any compound.
    const auto& shown = headless.messages.shown;
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const platform::MessageRequest& m) { return m.title == "Critical Error in Design"; }),
              2);
    EXPECT_EQ(session->report.reportcount, 0);
    EXPECT_EQ(fsums.runs, 0);
}

} // namespace
