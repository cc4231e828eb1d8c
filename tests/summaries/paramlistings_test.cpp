// The parameter database listing, the blank unit forms and the unit
// description forms, over a small collect.cwp written here.
#include "support/resultfixture.h"
#include "support/paramrecords.h"
#include "support/tempdir.h"

#include "core/fixedrec.h"
#include "reports/summaries/paramlistings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

using Lines = std::vector<std::string>;

paramrec rec(const char* caption, float low, float def, float high, const char* t1 = "", const char* t2 = "") {
    return paramrecord(caption, low, def, high, t1, t2);
}

std::string cap(const char* c) { return fixedText(c, 40); }
// A form row as the report window shows it: the head, blanks to column 49,
// then what stands from column 50 on (its tabs left out).
std::string atParamlistings(const std::string& head, const std::string& rest) { return fixedText(head, 49) + rest; }

// Records 1 to 6 and 399 to 403 and 451 hold something; the others are
// "new data" placeholders; the file ends at record 451.
class ParamListingTest : public ::testing::Test, public ResultProject {
protected:
    TempDir dir;

    ParamListingTest() : ResultProject("benzene", 4, 78.11f) {
        ParamDatabase& db = session->databases.params;
        EXPECT_TRUE(db.open(dir.path()));
        for (long n = 1; n <= 451; ++n) db.write(n, rec("new data", 0, 0, 0));
        db.write(1, rec("pipe diameter (cm)", 10, 20, 30, "inside diameter"));
        db.write(2, rec("pipe slope", 0.001f, 0.01f, 0.1f, "m/m", "steeper drains faster"));
        db.write(4, rec("storage: housing", 10, 20, 30, "percent lost", "40        50        60"));
        db.write(5, rec("a caption of exactly forty characters 40", -1, 0, 1.5f, "note"));
        db.write(106, rec("weir height", 0, 0, 0, "m"));
        db.write(399, rec("general list 2", 0, 0, 0, "002"));
        db.write(400, rec("general list 1", 0, 0, 0, "001   002"));
        db.write(401, rec("drain", 0, 0, 0, "001"));
        db.write(402, rec("type reserved", 0, 0, 0, "001002"));
        db.write(403, rec("manhole", 0, 0, 0, "106   005"));
        db.write(451, rec("animal house", 0, 0, 0, "002"));
        session->loadunittypes();
        host->project = "Project plant.wwd";
    }

    Lines lines() const { return shownlines(session->report); }
    // The lines from the first that equals `from` up to and including the
    // next "#" page end (or the end).
    Lines section(const std::string& from, std::size_t count) const {
        const Lines all = lines();
        auto it = std::find(all.begin(), all.end(), from);
        if (it == all.end()) return {"no line \"" + from + "\""};
        return Lines(it, it + static_cast<long>(std::min<std::size_t>(count, all.end() - it)));
    }
};

TEST_F(ParamListingTest, ListingShowsParameterRecordsAndDataBlocks) {
    reports::ReportContext c = context();
    session->report.printdetails = 0;
    reports::defaultdatabaselisting(c);
    const Lines all = lines();
    const Lines head{"         DEFAULT DATA BASE OF UNIT PROPERTIES  12-31-2005", "", ""};
    ASSERT_GE(all.size(), 20u);
    EXPECT_EQ(Lines(all.begin(), all.begin() + 3), head);
    const Lines body(all.begin() + 3, all.begin() + 20);
    const Lines expected{
        " 1 " + cap("pipe diameter (cm)") + "   10   20   30",
        "     inside diameter",
        " 2 " + cap("pipe slope") + "   .001   .01   .1",
        "     m/m",
        "     steeper drains faster",
        "______specified in data base_____",
        cap("storage: housing") + "  record no. 4",
        "percent lost",
        "cattle " + fmtnum(10.0) + "% of Nitrogen as NH3",
        "swine " + fmtnum(20.0) + "% of Nitrogen as NH3",
        "hens " + fmtnum(30.0) + "% of Nitrogen as NH3",
        "poultry " + fmtnum(40.0) + "% of Nitrogen as NH3",
        "horse and sheep " + fmtnum(50.0) + "% of Nitrogen as NH3",
        "furred animal " + fmtnum(60.0) + "% of Nitrogen as NH3",
        "",
        " 5 a caption of exactly forty characters 40  -1   0   1.5",
        "     note",
    };
    EXPECT_EQ(body, expected);
    // Then the lists and type records; "new data" gives nothing, and nothing
    // follows the file's last record.
    const Lines tail(all.begin() + 20, all.end());
    EXPECT_EQ(tail.front(), " 106 " + cap("weir height") + "   0   0   0");
    EXPECT_EQ(tail[tail.size() - 2], " 451 " + cap("animal house") + "   0   0   0");
    EXPECT_EQ(tail.back(), "     002");
    EXPECT_EQ(tail.size(), 2u * 7) << "seven records of two lines";
    EXPECT_EQ(session->report.printdetails, 0);
    EXPECT_EQ(host->count("show"), 1);
    // Three heading lines on every page: 27 body lines to a page.
    EXPECT_EQ(session->report.pagetable(), "3" + std::string(1, char(48 + 27)) + std::string(1, char(48 + 4)));
}

TEST_F(ParamListingTest, BlankFormsGeneralAndTypeForms) {
    reports::ReportContext c = context();
    reports::blankunitforms(c);
    const Report& r = session->report;
    EXPECT_EQ(r.pagetable().substr(0, 1), "0");
    const Lines general = section("   Form for General System Settings", 8);
    const Lines expected{
        "   Form for General System Settings",
        "",
        atParamlistings("1 pipe diameter (cm)", "_______________inside diameter"),
        atParamlistings("3 pipe slope", "_______________m/m"),
        "__note: only complete the items you have edited in the following 9 items.",
        "  Most users would not need to change the following from the default values.",
        atParamlistings("21 pipe slope", "_______________    m/m"),
        "",
    };
    EXPECT_EQ(general, expected);
    // The tabs stand before the writing blank and the first text.
    EXPECT_EQ(r.line(3).substr(49, 17), "\t_______________\t");
    EXPECT_EQ(r.line(7).substr(49, 16) + "|" + r.line(7).substr(69, 2), "\t_______________|\tm");

    const Lines drain = section("Form for the Description of Each Unit of Type 1.", 9);
    EXPECT_EQ(drain, (Lines{"Form for the Description of Each Unit of Type 1.", "", "Type of unit is drain",
                            atParamlistings("1 pipe diameter (cm)", "_______________inside diameter"),
                            "19  waste 1 added to system at unit     number   _________",
                            "20  waste 2 added to system at unit     number   _________",
                            "21  waste 3 added to system at unit     number   _________", "", ""}));
    // The reserved type: its headings and its page end only.
    EXPECT_EQ(section("Form for the Description of Each Unit of Type 2.", 5),
              (Lines{"Form for the Description of Each Unit of Type 2.", "", "Type of unit is type reserved", "",
                     "Form for the Description of Each Unit of Type 3."}));
    // A blank entry keeps the later row numbers; the inlet rows stay 19 to 21.
    const Lines manhole = section("Type of unit is manhole", 3);
    EXPECT_EQ(manhole[1], atParamlistings("1 weir height", "_______________m"));
    EXPECT_EQ(manhole[2].substr(0, 42), "3 a caption of exactly forty characters 40");
    EXPECT_EQ(section("Type of unit is manhole", 4)[3].substr(0, 3), "19 ");
    // Position 50 is type 51.
    EXPECT_EQ(section("Form for the Description of Each Unit of Type 50.", 4),
              (Lines{"Form for the Description of Each Unit of Type 50.", "", "Type of unit is animal house",
                     atParamlistings("1 pipe slope", "_______________m/m")}));
    EXPECT_EQ(host->count("show"), 1);
}

TEST_F(ParamListingTest, DescriptionFormsFillTheProjectValues) {
    reports::ReportContext c = context();
    session->project.unittemplates[generalSettingsTemplate].twastef = 2.5f; // general position 1
    unitrec& u = unit(100, 3, 100, "manhole at the gate");
    u.temp = 21;      // row 2 of a collection unit, not listed
    u.twastef = 7.5f; // row 3
    u.waste = 4;
    reports::unitdescriptionforms(c);
    const Lines all = lines();
    const Lines head{"         SPECIFIED UNIT PROPERTIES  12-31-2005", "  Fixture plant", "  Project plant.wwd  17:05:09",
                     ""};
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(Lines(all.begin(), all.begin() + 4), head);
    EXPECT_EQ(session->report.pagetable().substr(0, 1), "4");
    EXPECT_EQ(section("General System Settings....................", 5),
              (Lines{"General System Settings....................",
                     atParamlistings("1 pipe diameter (cm)", " 2.5"), atParamlistings("3 pipe slope", " 0"), "", "Type of unit is"}));
    // Unit 100's first row runs to column 50 and is overwritten there by the name.
    const Lines form = section("Type of unit is manhole", 8);
    EXPECT_EQ(form, (Lines{"Type of unit is manhole", "1 106 " + cap("weir height") + " 10" + "manhole at the gat",
                           atParamlistings("3 5 a caption of exactly forty characters 40", " 7.5"),
                           " waste 1 added to system at unit     4",
                           " waste 2 added to system at unit     0",
                           " waste 3 added to system at unit     0", ""}));
}

// A livestock unit after the unit-type list and a receptor are named by
// their own type records.
TEST_F(ParamListingTest, DescriptionFormsNameLivestockAndReceptorTypes) {
    reports::ReportContext c = context();
    ParamDatabase& db = session->databases.params;
    db.write(457, rec("receptor", 0, 0, 0, ""));
    db.write(460, rec("pit storage", 0, 0, 0, ""));
    unit(1, 60, 2, "manure pit");
    unit(2, 57, 0, "neighbour");
    reports::unitdescriptionforms(c);
    EXPECT_EQ(section("Type of unit is pit storage", 1), Lines{"Type of unit is pit storage"});
    EXPECT_EQ(section("Type of unit is receptor", 1), Lines{"Type of unit is receptor"});
}

TEST_F(ParamListingTest, DescriptionFormsWithoutUnitsGiveTheGeneralSectionOnly) {
    reports::ReportContext c = context();
    session->project.unitcount = 0;
    reports::unitdescriptionforms(c);
    const Lines all = lines();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.size(), 4u + 1 + 2 + 1) << ::testing::PrintToString(all);
    EXPECT_EQ(all.back(), "");
}

} // namespace
} // namespace tarven::testing
