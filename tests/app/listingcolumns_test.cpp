// The fixed-column listings read line by line over the shipped compound
// database and the compounds of the three example facilities: every field
// under its heading and apart from the next; the unit names of the
// headspace page whole; the Henry's law source listing naming every
// compound of an imported compounds sheet; the solubility pop-up of the
// compound editing window.
#include "facilityrun.h"

#include "support/fieldcolumns.h"
#include "support/reportlines.h"

#include "app/calcrecords.h"
#include "compoundtools/compoundeditor.h"
#include "compoundtools/dbscan.h"
#include "compoundtools/selection.h"
#include "compoundtools/estimateviews.h"
#include "compoundtools/fractionreports.h"
#include "compoundtools/henryreports.h"
#include "compoundtools/dblistings.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "exchange/sheetimports.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "reports/unitbalance/unitbalance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

using compoundtools::cmdall;
using compoundtools::cmdallcfmfr;
using compoundtools::cmdcompdfr;
using compoundtools::cmdshourtlist;
using compoundtools::cmdtreatment;
using compoundtools::cmdyyy;

const char* const examples[] = {"farm", "municipal", "process"};

// The table rows of a report with five heading lines: the lines after them
// up to the first rule or closing line.
std::vector<std::string> rows(const Report& r) {
    std::vector<std::string> out;
    for (long i = 6; i <= r.reportcount; ++i) {
        const std::string& l = r.line(i);
        if (l.starts_with("_") || l == "#") break;
        out.push_back(l);
    }
    return out;
}

struct Listing {
    const char* name;
    bool (*report)(Session&);
    std::vector<ListingColumn> columns;
};

// The columns of the database recovery tables; with estimates, the Henry's
// law constant, K1 and the remark follow.
std::vector<ListingColumn> recoverycolumns(bool estimates) {
    std::vector<ListingColumn> c = {{1, "Compound name"}, {37, ""},   {41, "fr"},
                                    {48, "fm25D"},       {56, "fm305"}, {64, estimates ? "fe(est)" : "fe"},
                                    {72, "CAS"}};
    if (estimates) c.insert(c.end(), {{85, "HL (y/x)"}, {97, "K1"}, {107, ""}});
    return c;
}

const std::vector<Listing>& projectlistings() {
    static const std::vector<Listing> l = {
        {"compound fr, fm", cmdcompdfr,
         {{2, "Compound name"}, {45, "fr"}, {55, "fm25D"}, {65, "fm305"}, {75, "fe"}, {90, "40F mg/dscf"},
          {101, "70F mg/dscf"}}},
        {"short list", cmdshourtlist,
         {{1, "COMPOUND NAME"}, {6, ""}, {47, "H 100C"}, {59, "K 25C"}, {71, "fm 25D"}, {79, "fm 305"}, {86, ""},
          {91, "fr"}, {98, "CAS"}, {112, ""}}},
    };
    return l;
}

void expectapart(const Listing& l, Session& s, std::size_t& rowcount) {
    SCOPED_TRACE(l.name);
    ASSERT_TRUE(l.report(s));
    const std::vector<std::string> body = rows(s.report);
    rowcount += body.size();
    for (const std::string& fault : listingfaults(s.report.line(4), l.columns, body)) ADD_FAILURE() << fault;
}

// Project compound listings over each example's compounds.
TEST(ListingColumns, ProjectListingsOfTheExamplesKeepEveryFieldApart) {
    for (const char* name : examples) {
        SCOPED_TRACE(name);
        FacilityRun run(name);
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        for (const Listing& l : projectlistings()) {
            std::size_t count = 0;
            expectapart(l, *run.s, count);
            EXPECT_GT(count, 0u) << l.name;
        }
    }
}

// A Henry's law constant at 100 C of a million y/x or more
// (2,4-dimethylpentane of the shipped database) keeps a blank before K: it
// is written with fewer decimals, and still reads as its value.
TEST(ListingColumns, TheShortListFitsAConstantOfAMillion) {
    FacilityRun run("process");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    const compoundrec record = s.databases.compounds.master(324);
    ASSERT_EQ(trimmedName(record), "2,4-dimethylpentane");
    s.project.compounds[1] = record;
    std::size_t count = 0;
    expectapart(projectlistings()[1], s, count);
    const std::vector<std::string> body = rows(s.report);
    ASSERT_FALSE(body.empty());
    const std::string& row = body[0];
    ASSERT_NE(row.find("2,4-dimethylpentane"), std::string::npos) << row;
    const double k100 = leadingnumber(row.substr(46, 12));
    ASSERT_GE(k100, 1e6) << row;
    EXPECT_EQ(row[57], ' ') << row;
    // The stored constants, within the decimals the columns keep.
    if (record.k100 > 0) {
        EXPECT_NEAR(k100, record.k100, 0.01) << row;
    }
    if (record.hl > 0) {
        EXPECT_NEAR(leadingnumber(row.substr(58, 12)), record.hl * 55555.0, 1e-3 * record.hl * 55555.0) << row;
    }
}

// The database listings over every record of the shipped database; the
// treatment report through the process facility's network.
TEST(ListingColumns, DatabaseListingsKeepEveryFieldApart) {
    FacilityRun run("process");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    const std::vector<Listing> listings = {
        {"database recovery report", cmdyyy, recoverycolumns(true)},
        {"all compounds fr, fm, fe", cmdallcfmfr, recoverycolumns(false)},
        {"low H compounds", cmdall,
         {{1, "Compound name"}, {41, ""}, {45, "H(y/x,25C)"}, {56, "fm25D"}, {66, "fm305"}, {77, "fr"},
          {85, "CAS"}}},
        {"database treatment report", cmdtreatment, recoverycolumns(false)},
    };
    for (const Listing& l : listings) {
        std::size_t count = 0;
        expectapart(l, *run.s, count);
        EXPECT_GT(count, l.report == cmdall ? 10u : 500u) << l.name;
    }
}

// The headspace page of the unit material balance names every unit whole.
TEST(ListingColumns, HeadspacePageNamesEveryUnitWhole) {
    for (const char* name : examples) {
        SCOPED_TRACE(name);
        FacilityRun run(name);
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        Session& s = *run.s;
        reports::RecordingReportHost host{s};
        reports::EngineSums sums{s.compoundsums};
        reports::ReportContext c{s, host, sums};
        app::CalcBalanceRecords records(s);
        s.window.batchmode = 0; // the whole report, as the View menu shows it
        s.calc.compoundindex = 1;
        reports::cmdmatbal(c, records);
        const std::vector<std::string> shown = shownlines(s.report);
        std::size_t at = 0;
        while (at < shown.size() && !shown[at].starts_with("No.      name")) ++at;
        ASSERT_LT(at, shown.size());
        int units = 0;
        for (int u = 1; u <= s.project.unitcount; ++u) {
            const unitrec& unit = s.project.units[static_cast<std::size_t>(u)];
            if (unit.type == 0) continue;
            const std::string number = " " + std::to_string(u) + ": " + std::to_string(unit.type);
            const std::string unitname(trimright(unit.name.str()));
            bool found = false;
            for (std::size_t i = at + 3; i < shown.size() && !shown[i].starts_with("____"); ++i)
                if (shown[i].starts_with(number + " ")) {
                    found = true;
                    EXPECT_EQ(std::string(trimends(shown[i].substr(9, 20))), unitname) << shown[i];
                }
            EXPECT_TRUE(found) << number;
            ++units;
        }
        EXPECT_GT(units, 3);
    }
}

// A compound of an imported compounds sheet without a database record
// (acetaldehyde of examples/autocomp.txt) is named on its row of the
// Henry's law sources.
TEST(ListingColumns, HenrySourcesNameACompoundWithoutDatabaseRecord) {
    FacilityRun run("process");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    const exchange::ImportResult imported =
        exchange::importcompoundsheet(s, std::string(TARVEN_EXAMPLES_DIR) + "autocomp.txt", 0);
    ASSERT_EQ(imported.records, 3);
    ASSERT_TRUE(compoundtools::cmprunset(s));
    const std::vector<std::string> body = rows(s.report);
    ASSERT_EQ(body.size(), 3u);
    const char* names[] = {"benzene", "toluene", "acetaldehyde"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::string(trimends(body[i].substr(14, 40))), names[i]) << body[i];
        EXPECT_NE(trimends(body[i].substr(0, 13)), "") << body[i];
    }
    // Every figure under its heading, apart from the text before it: the
    // reference texts of benzene and toluene stand whole before K1.
    const std::vector<ListingColumn> columns = {{1, "CAS"}, {15, "Compound name"}, {56, "Hl"},
                                                {68, ""},   {110, "K1"},           {120, ""}};
    for (const std::string& fault : listingfaults(s.report.line(4), columns, body)) ADD_FAILURE() << fault;
    for (std::size_t i = 0; i < 2; ++i) {
        const compoundrec db = s.databases.compounds.master(s.project.compounds[i + 1].number);
        EXPECT_NE(body[i].find(trimright(compoundtools::reftext(compoundtools::hlrefs(s.databases), db))), std::string::npos) << body[i];
        // A K1 the record lacks is the estimate from its log Kow:
        // 0.135 x (10^log Kow)^0.38 L/g-hr.
        const double k1 = db.k1 > 0 ? db.k1 : 0.135 * std::pow(10.0, 0.38 * db.logkow);
        EXPECT_NEAR(leadingnumber(body[i].substr(109, 9)), k1, 0.006) << body[i];
    }
    // Its Henry's law constant is the sheet's, a user value.
    EXPECT_EQ(body[2].substr(55, 8), formatmask(8.02e-05f, "#.###E+00")) << body[2];
    EXPECT_NE(body[2].find("User value or estimated"), std::string::npos) << body[2];
}

// The solubility pop-up of the compound editing window: ammonia's Henry's
// law constant and vapour pressure give more than 1e6 ppmw, which is no
// solubility; benzene's value is a number.
TEST(ListingColumns, SolubilityPopupSaysMiscibleAboveAMillionPpmw) {
    FacilityRun run("farm");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    const auto popup = [&](const compoundrec& c) {
        s.project.compounds[1] = c;
        s.calc.curcompound = c;
        s.calc.editslot = 1;
        compoundtools::CompoundEditor ed(s);
        ed.load();
        const double vp = leadingnumber(ed.text(4)), k = leadingnumber(ed.text(8)), mw = leadingnumber(ed.text(2));
        return std::make_pair(*compoundtools::mousetag(ed, 7), vp / k / 0.01368 * mw);
    };
    const auto [ammonia, sa] = popup(s.databases.compounds.master(75));
    ASSERT_EQ(trimmedName(s.databases.compounds.master(75)), "ammonia");
    EXPECT_GT(sa, 1e6);
    EXPECT_NE(ammonia.find("sol hl+vp =above 1e6 ppmw: miscible"), std::string::npos) << ammonia;
    const auto [benzene, sb] = popup(s.databases.compounds.master(95));
    ASSERT_EQ(trimmedName(s.databases.compounds.master(95)), "benzene");
    EXPECT_LT(sb, 1e6);
    EXPECT_NE(benzene.find("sol hl+vp =" + formatmask(sb, "###.###") + " ppmw"), std::string::npos) << benzene;
}

} // namespace
} // namespace tarven::testing

