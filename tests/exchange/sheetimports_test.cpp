// The tab-separated sheet imports of units, compounds and wastes into a
// session over the data files of the build.
#include "exchange/sewerinputs.h"
#include "exchange/sheetimports.h"
#include "sheet/links.h"

#include "../session/sessionfixture.h"
#include "core/projectfiles.h"
#include "session/wasteediting.h"
#include "support/numberneighbours.h"
#include "support/tabtext.h"
#include "support/temperaturefields.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "unitinput/sheetstore.h"

#include <cmath>
#include <optional>
#include <utility>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace tarven::exchange {
namespace {

// One sheet line: the fields joined by tabs.
std::string row(std::initializer_list<std::string> fields) { return testing::tabline(fields); }
// A unit line: number, type, start, end, then name and the x, y positions (m);
// a collection unit's pipe radius (cm) or channel width (m) is 10.16.
std::string unitline(const std::string& n, const std::string& type, const std::string& end, const std::string& name,
                     const std::string& x = "0", const std::string& y = "0") {
    const int t = std::atoi(type.c_str());
    const std::string rad = t >= 1 && t <= 15 ? "10.16" : "";
    return row({n, type, "0", end, "0", "0", "1", "0", "0", "0", name, "20", "", "", "", "", "", "", "", rad, "",
                "", "", "", "", "", "", "", "", x, y});
}
std::string sheetline(const std::string& s, const std::string& width, const std::string& height) {
    return row({s, "1", "-999", "30", "0", "0", "90", "0", "0", width, height});
}
std::string lines(std::initializer_list<std::string> ls) {
    std::string out;
    for (const auto& l : ls) out += l + "\r\n";
    return out;
}

class SheetImports : public testing::SessionTest {
protected:
    ImportResult units(const std::string& body) {
        d.write("u.unt", body);
        return importunitsheet(*s, d.file("u.unt"), 1);
    }
    ImportResult compounds(const std::string& body) {
        d.write("c.cmp", body);
        return importcompoundsheet(*s, d.file("c.cmp"), 1);
    }
    ImportResult wastes(const std::string& body, int flag = 1) {
        d.write("w.was", body);
        return importwastesheet(*s, d.file("w.was"), flag);
    }
    unitrec& unit(int n) { return s->project.units[n]; }
};

TEST_F(SheetImports, UnitNumberZeroFollowsTheLastExplicitNumber) {
    const auto r = units(lines({sheetline("1", "1000", "1000"), unitline("12", "3", "13", "twelve"),
                                unitline("0", "3", "13", "first"), unitline("0", "3", "13", "second")}));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.skipped.empty());
    EXPECT_EQ(unit(12).name, std::string_view("twelve            "));
    EXPECT_EQ(unit(13).name, std::string_view("second            "));
    EXPECT_EQ(unit(14).type, 0);
    EXPECT_EQ(s->project.unitcount, 13);
    EXPECT_EQ(s->project.needupdate, 1);
    EXPECT_EQ(s->project.sumsvalid, 0);
}

TEST_F(SheetImports, SheetSettingsLinesChooseTheSheetOfTheUnitsAfterThem) {
    units(lines({unitline("1", "3", "2", "a"), sheetline("3", "800", "600"), unitline("2", "3", "3", "b"),
                 row({"3", "2", "0", "3", "0", "0", "0", "0", "0", "0", "c-999", "20"}) + "\t\t\t\t\t\t\t\t0.5\t\t\t\t\t\t-999", sheetline("1", "100", "100"),
                 unitline("4", "3", "4", "d")}));
    EXPECT_EQ(unit(1).sheet, 1);
    EXPECT_EQ(unit(2).sheet, 3);
    EXPECT_EQ(unit(4).sheet, 1);
    const auto map = s->project.sheetMap(3);
    EXPECT_EQ(map.screenWidth(), 800);
    EXPECT_EQ(map.screenHeight(), 600);
    EXPECT_EQ(map.yDegrees(), 30);
    EXPECT_EQ(map.xDegrees(), 90);
    // 2 in field 2 with -999 in field 3: a unit line of type 2.
    EXPECT_EQ(unit(3).type, 2);
    EXPECT_EQ(unit(3).sheet, 3);
}

TEST_F(SheetImports, PositionsScaleByTheSheetSizeAndExitsEndToTheRight) {
    // 8775 x 500 / 1000 = 4387.5 -> 4388 (half to even); 5895 x 250 / 500 = 2947.5 -> 2948.
    units(lines({sheetline("1", "1000", "500"), unitline("1", "3", "2", "a", "500", "250"),
                 unitline("2", "3", "2", "exit", "100", "100")}));
    EXPECT_EQ(unit(1).xstart, 4388);
    EXPECT_EQ(unit(1).ystart, 2948);
    // 8775 x 100 / 1000 = 877.5 -> 878; 5895 x 100 / 500 = 1179.
    EXPECT_EQ(unit(2).xstart, 878);
    EXPECT_EQ(unit(2).ystart, 1179);
    EXPECT_EQ(unit(1).xend, 878); // on its end unit's start
    EXPECT_EQ(unit(1).yend, 1179);
    EXPECT_EQ(unit(2).xend, 878 + 500); // the exit: 500 twips right, own height
    EXPECT_EQ(unit(2).yend, 1179);
}

TEST_F(SheetImports, LinesThatWouldWriteOutsideTheRecordsAreRefusedAndNothingIsTaken) {
    unitrec optimize = s->project.optimizerec();
    const auto r = units(lines({sheetline("1", "0", "1000"), unitline("1", "3", "1", "a", "500", "500"),
                                unitline("401", "3", "0", "over"), sheetline("8", "100", "100"), "5\t3\t0\t5", "",
                                unitline("2", "3", "402", "far"), unitline("3", "300", "0", "badtype")}));
    EXPECT_FALSE(r.taken());
    ASSERT_EQ(r.skipped.size(), 5u);
    EXPECT_EQ(r.skipped[0].line, 3);
    EXPECT_EQ(r.skipped[1].line, 4);
    EXPECT_EQ(r.skipped[2].line, 5);
    EXPECT_EQ(r.skipped[3].line, 7); // the empty line 6 passes without a word
    EXPECT_EQ(r.skipped[4].line, 8);
    EXPECT_EQ(s->project.optimizerec(), optimize);
    for (int n : {1, 2, 5}) EXPECT_EQ(unit(n).type, 0) << n; // unit 1's good line is not taken either
    EXPECT_EQ(s->project.unitcount, 0);
    EXPECT_EQ(s->project.sheetMap(1).screenHeight(), 0);
    const auto m = r.messages();
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0], d.file("u.unt") + " line 3: field 1 (unit number) value 401 gives unit 401, not one of 1 to 400");

    // Width 0: the unit stands at x 0; height 1000 still scales y (5895 / 2 = 2947.5 -> 2948).
    EXPECT_TRUE(units(lines({sheetline("1", "0", "1000"), unitline("1", "3", "1", "a", "500", "500")})).taken());
    EXPECT_EQ(unit(1).xstart, 0);
    EXPECT_EQ(unit(1).ystart, 2948);
}

TEST_F(SheetImports, FieldsOfAUnitGoByTheStoreModeOfItsType) {
    units(lines({row({"1", "3", "0", "1", "0", "0", "0", "0", "0", "0", "pipe", "25", "2", "3", "4", "5", "1", "0",
                      "1", "10", "100", "0.01", "", "", "", "", "", "", "7.5"}),
                 row({"2", "25", "0", "2", "0", "0", "0", "0", "0", "1", "basin", "12"}),
                 row({"3", "48", "0", "3", "0", "0", "0", "0", "0", "0", "split", "4", "0.5", "0.25"})}));
    EXPECT_EQ(unit(1).temp, 25.0f);
    // The flags as given (a value no model knows is refused: openflag_test).
    EXPECT_EQ(unit(1).open, 1);
    EXPECT_EQ(unit(1).openi, 0);
    EXPECT_EQ(unit(1).openo, 1);
    EXPECT_EQ(unit(1).rad, 10.0f);
    EXPECT_EQ(unit(1).leng, 100.0f);
    EXPECT_EQ(unit(1).slope, 0.01f);
    EXPECT_EQ(unit(1).pH, 7.5f);
    EXPECT_EQ(unit(1).stat1, 1);
    EXPECT_EQ(unit(2).leng, 12.0f);
    EXPECT_EQ(unit(2).temp, 12.0f); // types 21 to 45 also take it as temperature
    EXPECT_EQ(unit(2).stat1, 0);    // field 10 is 1
    EXPECT_EQ(unit(3).twastef, 4.0f);
    EXPECT_EQ(unit(3).rsv5, 0.5f);
    EXPECT_EQ(unit(3).rsv4, 0.25f);
}

TEST_F(SheetImports, TheGeneralDataLineSetsTheGeneralRecord) {
    std::vector<std::string> f = {"2", "0.5", "-888", "1", "3", "20", "15", "0.001", "1.2", "0.7"};
    for (int k = 11; k <= 30; ++k) f.push_back(std::to_string(k));
    f[29] = "0.3"; // the share of the wind on a falling waste is a fraction
    std::string line;
    for (const auto& x : f) line += (line.empty() ? "" : "\t") + x;
    units(lines({line}));
    const auto g = s->project.generalSettings();
    EXPECT_EQ(g.venttargetmode(), 2);
    EXPECT_EQ(g.systemPasses(), 3);
    EXPECT_EQ(g.convergenceCalls(), 20);
    EXPECT_EQ(g.convergenceIterations(), 15);
    EXPECT_EQ(g.convergenceTolerance(), 0.001f);
    EXPECT_EQ(g.relativeHumidity(), 15.0f); // field 15
    EXPECT_EQ(g.airTemperature(), 16.0f);   // field 16
    EXPECT_EQ(g.windSpeed(), 20.0f);        // field 20
    EXPECT_EQ(g.roughness(), 23.0f);        // field 23
    EXPECT_EQ(g.wasteDropWindFraction(), 0.3f);
    EXPECT_EQ(g.stored(), 1);
}

TEST_F(SheetImports, AMissingFileIsReportedByNameAndChangesNothing) {
    const Project before = s->project;
    for (auto* import : {+[](Session& x, const std::string& p) { return importunitsheet(x, p, 0); },
                         +[](Session& x, const std::string& p) { return importcompoundsheet(x, p, 0); },
                         +[](Session& x, const std::string& p) { return importwastesheet(x, p, 0); }}) {
        const auto r = import(*s, d.file("none.txt"));
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0], d.file("none.txt") + ": cannot be opened (No such file or directory)");
    }
    EXPECT_EQ(s->project.units, before.units);
    EXPECT_EQ(s->project.wastes, before.wastes);
    EXPECT_EQ(s->project.needupdate, 0);
}

TEST_F(SheetImports, DamagedSheetsNeverWriteOutsideTheRecords) {
    std::string junk = "1e999\t1e999\t1e999\t-1e999\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t1e999\t-1e999\n";
    junk += std::string("\0\x01\xff", 3) + "\t\t-888" + std::string(30, '\t') + "\n";
    junk += "7\t" + std::string(100000, '9') + "\t0\t7\t" + std::string(200, '\t') + "\n";
    junk += "-3\t3\t0\t0\tname that is long enough\n2\t3\t0\t2\t0\t0\t0\t0\t0\t0\tok\n";
    const unitrec optimize = s->project.optimizerec();
    const unitrec blank = s->project.units[0];
    const auto r = units(lines({sheetline("1", "1", "1"), junk}));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(s->project.optimizerec(), optimize);
    EXPECT_EQ(s->project.units[0], blank);
    EXPECT_EQ(unit(2), blank); // a sheet with refused lines is not taken
    EXPECT_GE(r.skipped.size(), 3u);
    for (auto& body : {junk, std::string(5000, '\t'), std::string("\xff\xfe\0\0", 4)}) {
        compounds(body);
        wastes(body);
        wastes(body, 0);
    }
    EXPECT_EQ(s->project.compounds[0], compoundrec{});
    EXPECT_LE(s->project.wastecount, lastWaste);
}

std::string compoundline(const std::string& index, const std::string& name, const std::string& db,
                         const std::string& cas, const std::string& f19 = "0", const std::string& f20 = "0",
                         const std::string& f21 = "0") {
    return row({index, name, db, cas, "0.005", "95", "6.9", "1211", "220", "0.088", "9.8e-6", "0.88", "78.1", "19",
                "0.0002", "2.13", "80.1", "1780", f19, f20, f21});
}

TEST_F(SheetImports, NewCompoundsGetNumbersFrom1801OnEveryImport) {
    const std::string body = lines({compoundline("1", "alpha", "0", "71432", "0.5"), compoundline("2", "beta", "0", "108883", "0", "2", "3"),
                                    compoundline("3", "gamma", "-1", "0", "0", "0", "3"), compoundline("4", "whatever", "45", "1")});
    for (int pass = 0; pass < 2; ++pass) {
        compounds(body);
        const auto& c = s->project.compounds;
        EXPECT_EQ(c[1].number, 1801);
        EXPECT_EQ(c[2].number, 1802);
        EXPECT_EQ(c[3].number, 1803);
    }
    const auto& c = s->project.compounds;
    EXPECT_EQ(c[1].name, fixedText("alpha", 40));
    EXPECT_EQ(c[1].cas, "71432    ");
    EXPECT_EQ(c[2].cas, "108883   ");
    EXPECT_EQ(kindLetter(c[1]), 'k');
    EXPECT_EQ(c[1].hydroka, 0.5f);
    EXPECT_EQ(kindLetter(c[2]), 'b');
    EXPECT_EQ(c[2].hydroka, 2.0f);
    EXPECT_EQ(c[3].tail[5], ' ');
    EXPECT_EQ(c[3].hydroka, 3.0f);
    EXPECT_EQ(c[1].hlref, 95);
    EXPECT_EQ(c[1].hl, 0.005f);
    EXPECT_EQ(c[1].mw, 78.1f);
    EXPECT_EQ(c[1].solubility, 1780.0f);
    EXPECT_EQ(c[4], s->databases.compounds.master(45));
    ASSERT_EQ(view().compoundlist.count(), 4);
    EXPECT_EQ(view().compoundlist.item(1), fixedText("beta", 40));
    // The compound for evaluation is project compound 1 again, not the last
    // record read, selected in the list and named on the main window.
    EXPECT_EQ(s->calc.compoundindex, 1);
    EXPECT_EQ(s->calc.curcompound, c[1]);
    EXPECT_EQ(view().compoundlist.selectedIndex(), 0);
    EXPECT_EQ(s->window.compoundcaption, "alpha");
    // An index within the new list is kept.
    s->calc.compoundindex = 3;
    compounds(body);
    EXPECT_EQ(s->calc.curcompound, c[3]);
    EXPECT_EQ(view().compoundlist.selectedIndex(), 2);
}

TEST_F(SheetImports, TheShippedDatabaseEndsBelowTheNewCompoundNumbers) {
    EXPECT_GT(s->databases.compounds.recordCount(), 0);
    EXPECT_LT(s->databases.compounds.recordCount(), 1801);
}

TEST_F(SheetImports, CompoundIndexesOutsideTheListAreRefused) {
    const compoundrec blank = s->project.compounds[0];
    const auto r = compounds(lines({compoundline("1", "x", "0", "1"), compoundline("401", "x", "0", "1"),
                                    compoundline("0", "y", "0", "1")}));
    EXPECT_EQ(r.skipped.size(), 2u);
    EXPECT_EQ(s->project.compounds[0], blank);
    EXPECT_EQ(s->project.compounds[1], blank);
    EXPECT_EQ(view().compoundlist.count(), 0);
}

// A wastes sheet of `count` data lines; line n holds n x 10 + w in column w.
std::string wastebody(int count, bool labels) {
    std::string out = labels ? "heading\n" : "";
    for (int n = 1; n <= count; ++n) {
        std::string line = labels ? "label" : "";
        for (int w = 1; w <= 30; ++w) {
            if (!line.empty() || labels) line += "\t";
            // Row 6, the temperature, a water temperature (w C).
            line += std::to_string(n == 6 ? w : n * 1000 + w);
        }
        out += line + "\n";
    }
    return out;
}

TEST_F(SheetImports, WasteSheetsSetWastesByColumnAndKeepEveryWasteInTheSave) {
    wastes(wastebody(111, false));
    const auto& w = s->project.wastes;
    EXPECT_EQ(w[1].name, fixedText("1001", 20));
    EXPECT_EQ(w[30].solids, 2030.0f);
    EXPECT_EQ(w[2].code, fixedText("8002", 10));
    EXPECT_EQ(w[3].drop, 9003.0f);
    EXPECT_EQ(w[3].radius, 10003.0f);
    EXPECT_EQ(w[4].conc[1], 11004.0f);
    EXPECT_EQ(w[4].conc[100], 110004.0f); // the 111th line is ignored
    EXPECT_EQ(w[31], s->project.wastes[0]);

    Session other(headless.platform());
    d.write("f0.was", wastebody(111, true));
    importwastesheet(other, d.file("f0.was"), 0);
    EXPECT_EQ(other.project.wastes, s->project.wastes);
}

TEST_F(SheetImports, AShortWasteSheetStillSavesAllThirtyWastes) {
    s->project.wastecount = 3;
    wastes(wastebody(20, false));
    EXPECT_EQ(s->project.wastecount, 30);
    const std::string wwd = writeSet("p", s->project, 0);
    Project back;
    int read = 0;
    ASSERT_FALSE(readprojectset(wwd, back, read));
    for (int k = 1; k <= 30; ++k) EXPECT_EQ(back.wastes[k], s->project.wastes[k]) << k;

    s->project.wastecount = 45;
    wastes(wastebody(2, false));
    EXPECT_EQ(s->project.wastecount, 45);
}

} // namespace
} // namespace tarven::exchange

namespace tarven::exchange {
namespace {

std::string fmt(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

// The imported records in a text form that the expected file holds.
std::string dump(const Project& p) {
    std::ostringstream o;
    o << "unitcount " << p.unitcount << "\n";
    for (int s = 1; s <= 2; ++s) {
        const auto m = p.sheetMap(s);
        o << "sheet " << s << " " << m.yDegrees() << " " << m.xDegrees() << " " << m.screenWidth() << " "
          << m.screenHeight() << "\n";
    }
    for (int k = 1; k <= p.unitcount; ++k) {
        const unitrec& u = p.units[k];
        o << "unit " << k << " [" << u.name.str() << "] type " << int(u.type) << " sheet " << u.sheet << " start "
          << u.startunit << " end " << u.endunit << " waste " << u.waste << " at " << u.xstart << "," << u.ystart
          << " to " << u.xend << "," << u.yend << " temp " << fmt(u.temp) << " cmarea " << fmt(u.cmarea) << " rad "
          << fmt(u.rad) << " leng " << fmt(u.leng) << " slope " << fmt(u.slope) << " stat1 " << u.stat1 << "\n";
    }
    for (int k = 1; k <= 3; ++k) {
        const compoundrec& c = p.compounds[k];
        o << "compound " << k << " " << c.number << " [" << trimmedName(c) << "] cas [" << c.cas << "] hl " << fmt(c.hl)
          << " mw " << fmt(c.mw) << " bp " << fmt(c.bp) << " logkow " << fmt(c.logkow) << "\n";
    }
    for (int w = 1; w <= 2; ++w) {
        const wasterec& x = p.wastes[w];
        o << "waste " << w << " [" << x.name.str() << "] temp " << fmt(x.temp) << " flow " << fmt(x.flow) << " conc "
          << fmt(x.conc[1]) << " " << fmt(x.conc[2]) << " " << fmt(x.conc[3]) << "\n";
    }
    o << "wastecount " << p.wastecount << "\n";
    return o.str();
}

// Positions in the expected file, by hand: sheet 1 is 1000 x 600 m, sheet 2
// 500 x 300 m, the canvas 8775 x 5895 twips. x 100 m -> 877.5 -> 878,
// y 100 m -> 982.5 -> 982 (halves to even), y 400 m -> 3930, x 500 m -> 4388,
// y 300 m -> 2948, x 800 m -> 7020; the basin at 250, 150 m on sheet 2 ->
// 4388, 2948, and as the exit it ends at 4388 + 500. Acetaldehyde's Henry's
// constant: 451191 Pa / 101325 / 55555 = 8.02e-5 atm-m3/mol.
TEST_F(SheetImports, TheExampleSheetsBuildTheExpectedProject) {
    const std::string dir = TARVEN_EXAMPLES_DIR;
    for (const auto& r : {importunitsheet(*s, dir + "autounit.txt", 0), importcompoundsheet(*s, dir + "autocomp.txt", 0),
                          importwastesheet(*s, dir + "autowast.txt", 0)})
        EXPECT_TRUE(r.messages().empty()) << r.messages()[0];
    std::ifstream in(std::string(TARVEN_EXCHANGE_FIXTURES) + "examples_expected.txt");
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(dump(s->project), expected.str());
    if (const char* out = std::getenv("TARVEN_WRITE_EXPECTED")) std::ofstream(out) << dump(s->project);

    // Sheet 2 holds the basin alone, which is no line of the sewer models:
    // TRNK would get no sewer, so the exchange refuses it and says why, also
    // once the sheet's links are drawn as the window draws them.
    sheet::reconnect(s->project);
    try {
        trnkinput(s->project, SewerCompound{}, "");
        ADD_FAILURE() << "the sheet without water was written";
    } catch (const SewerExchangeError& e) {
        EXPECT_NE(std::string(e.what()).find("sheet 2 holds no sewer line"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("its unit 5 is no line of the sewer models"), std::string::npos);
    }
}

} // namespace
} // namespace tarven::exchange

namespace tarven::exchange {
namespace {

TEST_F(SheetImports, TheMenuImportsShowThePathAndReconnectAfterTheUnits) {
    d.write("u.txt", lines({"h", "h", "h", unitline("1", "3", "2", "a", "0", "0"), unitline("2", "3", "2", "b", "0", "0"),
                            "short line"}));
    headless.files.answers = {d.file("u.txt"), std::nullopt};
    int shown = 0;
    s->window.currentsheet = 4;
    const std::string caption = s->window.projectcaption;
    const auto r = cmdimportspreadsheet(*s, [&] { ++shown; });
    ASSERT_EQ(headless.files.asked.size(), 1u);
    EXPECT_EQ(headless.files.asked[0].title, "Open files to import spreadsheet properties");
    EXPECT_EQ(headless.files.asked[0].filter, "Unit sheets (*.unt;*.txt)|*.unt;*.txt|All files (*.*)|*.*");
    EXPECT_EQ(s->window.currentsheet, 1);
    EXPECT_EQ(shown, 1);
    // The short line is named in a message box, and nothing of the sheet is
    // taken: the project and its label are as they were.
    ASSERT_EQ(r.skipped.size(), 1u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("Nothing was imported from " + d.file("u.txt") + ": the project is as it was.\n", 0), 0u)
        << messages()[0];
    EXPECT_NE(messages()[0].find(d.file("u.txt") + " line 6"), std::string::npos);
    EXPECT_EQ(unit(1).type, 0);
    EXPECT_EQ(s->window.projectcaption, caption);
    EXPECT_EQ(shown, 1);

    // Without it the sheet is taken.
    d.write("u.txt", lines({"h", "h", "h", unitline("1", "3", "2", "a", "0", "0"), unitline("2", "3", "2", "b", "0", "0")}));
    headless.files.answers = {d.file("u.txt"), std::nullopt};
    cmdimportspreadsheet(*s, [&] { ++shown; });
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1], "2 units read from " + d.file("u.txt") + ".\n");
    EXPECT_EQ(unit(1).type, 3);
    EXPECT_EQ(s->window.projectcaption, "import: " + d.file("u.txt"));
    EXPECT_EQ(shown, 2);

    // Cancelled: nothing imported, the sheet is still shown again.
    cmdimportspreadsheet(*s, [&] { ++shown; });
    EXPECT_EQ(shown, 3);
    headless.files.answers = {std::nullopt};
    cmdcompdimporttxt(*s);
    EXPECT_EQ(headless.files.asked.back().title, "Open compound import text file");
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(SheetImports, TheWasteSheetMenuFillsTheGridWithThirtyWastesForEditing) {
    // A label column; wastes 1 to 30; zeros where a field is 0.
    std::string body = "heading\r\n";
    const char* labels[] = {"name", "solids", "oil", "dis", "color", "temp", "flow", "code", "drop", "radius"};
    for (int n = 1; n <= 110; ++n) {
        std::string line = n <= 10 ? labels[n - 1] : "c";
        for (int w = 1; w <= 30; ++w) {
            std::string field;
            switch (n) {
            case 1: field = "waste " + std::to_string(w); break;
            case 5: field = "second"; break;
            case 6: field = w == 1 ? "0" : "20"; break;
            case 8: field = "GAS"; break;
            case 9: field = "2.5"; break;
            case 10: field = w == 2 ? "1.5" : "0"; break;
            default: field = n == 11 + w ? "0.5" : (n % 2 ? "0" : std::to_string(n)); break;
            }
            line += "\t" + field;
        }
        body += line + "\r\n";
    }
    d.write("w.txt", body);
    s->project.wastes[31].name = "thirty-one";
    s->project.wastecount = 31;
    rebuildwastegrid(*s);
    s->mainview().grid().setText(7, 31, "4");

    headless.files.answers = {d.file("w.txt")};
    const auto r = cmdwasteimporttxt(*s);
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(headless.files.asked.size(), 1u);
    EXPECT_EQ(headless.files.asked[0].title, "Open text file for waste importing");
    EXPECT_EQ(headless.files.asked[0].filter, "Waste sheets (*.was;*.txt)|*.was;*.txt|All files (*.*)|*.*");
    EXPECT_EQ(headless.files.asked[0].defaultExtension, "was");
    EXPECT_EQ(s->window.projectcaption, "import: " + d.file("w.txt"));
    // One box: how many wastes were read, and no problem.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "30 wastes read from " + d.file("w.txt") + ".\n");

    const auto& g = view().wastegrid;
    EXPECT_EQ(g.text(1, 1), "waste 1             ");
    EXPECT_EQ(g.text(5, 30), "second              ");
    EXPECT_EQ(g.text(8, 2), "GAS       ");
    EXPECT_EQ(g.text(2, 1), " 2");  // the number text of each value
    EXPECT_EQ(g.text(3, 1), " 0");  // zeros written, not left empty
    EXPECT_EQ(g.text(6, 1), " 0");
    EXPECT_EQ(g.text(6, 2), " 20");
    EXPECT_EQ(g.text(9, 3), "2.5"); // drop and radius without the leading blank
    EXPECT_EQ(g.text(10, 3), "0");
    EXPECT_EQ(g.text(10, 2), "1.5");
    EXPECT_EQ(g.text(12, 1), " .5");
    EXPECT_EQ(g.text(12, 2), " 12");
    EXPECT_EQ(g.text(13, 3), " 0");
    EXPECT_EQ(g.text(110, 30), " 110");
    EXPECT_EQ(g.text(7, 31), ""); // the grid was rebuilt; wastes past 30 are not written
    EXPECT_EQ(s->project.wastes[31].name.trimmed(), "thirty-one");
    EXPECT_EQ(s->project.needupdate, 1);
    // Then waste editing.
    EXPECT_TRUE(view().wasteediting);
    EXPECT_EQ(g.row(), 7);
    EXPECT_EQ(g.col(), 1);
}

TEST_F(SheetImports, AWasteSheetThatCannotBeOpenedIsNamedAndChangesNothing) {
    rebuildwastegrid(*s);
    s->mainview().grid().setText(7, 1, "4");
    s->project.needupdate = 0;
    const std::string caption = s->window.projectcaption;
    headless.files.answers = {d.file("gone.txt")};
    const auto r = cmdwasteimporttxt(*s);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], d.file("gone.txt") + ": cannot be opened (No such file or directory)\n");
    EXPECT_EQ(view().wastegrid.text(7, 1), "4");
    EXPECT_FALSE(view().wasteediting);
    EXPECT_EQ(s->project.needupdate, 0);
    EXPECT_EQ(s->window.projectcaption, caption);

    // A sheet with a refused value: named, and nothing is taken or shown.
    d.write("bad.txt", "heading\nname\tnew\nsolids\t-1\n");
    const auto wastes = s->project.wastes;
    headless.files.answers = {d.file("bad.txt")};
    EXPECT_FALSE(cmdwasteimporttxt(*s).taken());
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1], "Nothing was imported from " + d.file("bad.txt") + ": the project is as it was.\n" +
                                 d.file("bad.txt") + " line 3: waste 1: field solids (row 2) value -1 is negative\n");
    EXPECT_EQ(s->project.wastes, wastes);
    EXPECT_EQ(view().wastegrid.text(7, 1), "4");
    EXPECT_FALSE(view().wasteediting);
    EXPECT_EQ(s->project.needupdate, 0);
    EXPECT_EQ(s->window.projectcaption, caption);

    // Cancelled: nothing at all.
    headless.files.answers = {std::nullopt};
    cmdwasteimporttxt(*s);
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_FALSE(view().wasteediting);
}

} // namespace
} // namespace tarven::exchange

namespace tarven::exchange {
namespace {

// Values that cannot be stored are refused where they enter: the line names
// the file, line, field and value, and nothing of the sheet is taken: every
// unit, the general record, every compound and waste keeps what it had.
TEST_F(SheetImports, ValuesOutOfRangeAreRefusedWithFileLineFieldAndValue) {
    // A manhole (type 5) of radius 1e39 (an infinite float), a pipe with a
    // length of -3 m, a covered trench whose conduit model code is 1e31 (a
    // finite float, but no code: it would fall back to the trench model).
    auto pipe = [](const std::string& n, const std::string& type, const std::string& rad, const std::string& len,
                   const std::string& model) {
        return row({n, type, "0", n, "0", "0", "0", "0", "0", "0", "u" + n, "20", "", "", "", "", "", "", "", rad, len,
                    "0.01", "", "", "", "", model, ""});
    };
    unit(1).rad = 7;
    const auto r = units(lines({pipe("1", "5", "1e39", "10", ""), pipe("2", "3", "10", "-3", ""),
                                pipe("3", "2", "0.3", "10", "1e31"), pipe("4", "3", "10", "10", "")}));
    ASSERT_EQ(r.skipped.size(), 3u);
    const auto m = r.messages();
    EXPECT_EQ(m[0], d.file("u.unt") + " line 1: unit 1 (type 5): field 20 \"pipe radius, cm\" value 1e+39 is beyond single precision");
    EXPECT_EQ(m[1], d.file("u.unt") + " line 2: unit 2 (type 3): field 21 \"length, cm\" value -3 is negative");
    EXPECT_EQ(m[2], d.file("u.unt") + " line 3: unit 3 (type 2): field 27 \"liquid-film model (1 munic., 3 turb.)\" value 1e+31 is not a conduit model "
                                      "code (1 municipal, 3 turbulent, another whole number the trench model)");
    EXPECT_EQ(unit(1).rad, 7.0f);
    EXPECT_EQ(unit(2).type, 0);
    EXPECT_EQ(unit(3).type, 0);
    EXPECT_EQ(unit(4).type, 0); // the good line is not taken either

    // A general line asking for a tolerance beyond single precision.
    std::vector<std::string> f = {"2", "0.5", "-888", "1", "3", "20", "15", "1e40", "1.2", "0.7"};
    std::string line;
    for (const auto& x : f) line += (line.empty() ? "" : "\t") + x;
    const unitrec general = s->project.unittemplates[generalSettingsTemplate];
    const auto g = units(lines({line}));
    ASSERT_EQ(g.skipped.size(), 1u);
    EXPECT_NE(g.messages()[0].find("line 1: general settings: field 8 value 1e+40 is beyond single precision"),
              std::string::npos)
        << g.messages()[0];
    EXPECT_EQ(s->project.unittemplates[generalSettingsTemplate], general);
}

// A unit's parameters are checked against the range of their rows for the
// unit's type, as a load checks them: an oil-water separator (type 21) with
// an oil-film fraction (field 19) of -0.5 or 10, a length (14), width (15)
// or vent air (17) of -1, a barn (type 52) with -1 or 2.5 animals (13) or a
// mass per animal (14) of -1. The unit keeps what it had.
TEST_F(SheetImports, UnitValuesOutOfTheRangeOfTheirRowAreRefused) {
    // A separator line: fields 12 to 19 (temperature, kl, length, width,
    // depth, vent air, oil content, oil-film fraction).
    auto separator = [](int field, const std::string& value) {
        std::vector<std::string> f = {"7", "21", "0", "8", "0", "0", "0", "0", "0", "0", "separator", "25",
                                      "0", "20", "5", "2", "0", "0", "0.1"};
        f[static_cast<std::size_t>(field - 1)] = value;
        std::string line;
        for (const auto& x : f) line += (line.empty() ? "" : "\t") + x;
        return line;
    };
    auto barn = [](int field, const std::string& value) {
        std::vector<std::string> f = {"7", "52", "0", "8", "0", "0", "0", "0", "0", "0", "barn", "25", "100", "1200"};
        f[static_cast<std::size_t>(field - 1)] = value;
        std::string line;
        for (const auto& x : f) line += (line.empty() ? "" : "\t") + x;
        return line;
    };
    struct Case {
        std::string line;
        std::string said; // after "unit 7 (type ..): "
    } cases[] = {
        {separator(19, "-0.5"), "field 19 \"oil-film fraction, fraction\" value -0.5 is not a fraction from 0 to 1"},
        {separator(19, "10"), "field 19 \"oil-film fraction, fraction\" value 10 is not a fraction from 0 to 1"},
        {separator(14, "-1"), "field 14 \"length of one unit, m\" value -1 is negative"},
        {separator(15, "-1"), "field 15 \"width of one unit, m\" value -1 is negative"},
        {separator(17, "-1"), "field 17 \"vent air per unit, m3/s\" value -1 is negative"},
        {separator(12, "3.4e38"), "field 12 \"water temperature, C\" value 3.4e+38 is not a water temperature from 0 to 100 C"},
        {barn(13, "-1"), "field 13 \"animals per barn\" value -1 is negative"},
        {barn(13, "2.5"), "field 13 \"animals per barn\" value 2.5 is not a whole number"},
        {barn(14, "-1"), "field 14 \"mass per animal, lb\" value -1 is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        unit(7) = unitrec();
        unit(7).name = "kept";
        const unitrec before = unit(7);
        const auto r = units(lines({c.line}));
        ASSERT_EQ(r.skipped.size(), 1u);
        const std::string type = c.line.substr(2, 2);
        EXPECT_EQ(r.messages()[0], d.file("u.unt") + " line 1: unit 7 (type " + type + "): " + c.said);
        EXPECT_EQ(unit(7), before);
    }
    // The lines in range are taken (each from a sheet of its own: one sheet
    // gives a unit by one line).
    EXPECT_TRUE(units(lines({separator(19, "1")})).skipped.empty());
    EXPECT_EQ(unit(7).type, 21);
    const auto r = units(lines({barn(13, "40")}));
    EXPECT_TRUE(r.skipped.empty());
    EXPECT_EQ(unit(7).type, 52);
    EXPECT_EQ(unit(7).rad, 40.0f);
}

// Every temperature a unit line or a wastes sheet brings is held to what its
// model holds, as the other paths hold it: a steam stripper's feed or a
// condenser's exit of 1e8 C, a waste at 1e30 C, a receptor's wind at 1000 C
// were taken. Each with its neighbours; a refused line changes nothing.
TEST_F(SheetImports, EveryTemperatureOfAUnitLineOrAWastesSheetIsHeldToWhatItsModelHolds) {
    using testing::TemperatureOwner;
    using testing::TemperatureText;
    for (const testing::TemperatureField& f : testing::temperatureFields) {
        if (f.owner != TemperatureOwner::Unit && f.owner != TemperatureOwner::Waste) continue;
        for (const TemperatureText& t : testing::temperaturetexts(f)) {
            SCOPED_TRACE(std::string(f.what) + " typed \"" + t.text + "\"");
            ImportResult r;
            std::function<float()> taken;
            std::string fieldnumber;
            if (f.owner == TemperatureOwner::Unit) {
                // Rows 2 to 19 of the unit's sheet are fields 12 to 29.
                std::vector<std::string> line = {"7", std::to_string(f.type), "0", "8", "0", "0", "1", "0", "0", "0",
                                                 "hot"};
                line.resize(31);
                const auto layout = unitsheetfields(f.type);
                auto put = [&](std::string_view field, const std::string& v) {
                    const auto at = std::find(layout.begin(), layout.end(), field);
                    ASSERT_NE(at, layout.end()) << field;
                    line[static_cast<std::size_t>(10 + (at - layout.begin()))] = v;
                };
                put(f.type <= 15 ? "temp" : "leng", f.type == 18 ? "0" : f.type == 19 ? "1" : "20");
                if (f.type <= 15) put("rad", "10.16");
                if (f.type == 19) put("cmarea", "10");
                put(f.field, t.text);
                fieldnumber = "field " + std::to_string(11 + (std::find(layout.begin(), layout.end(), f.field) -
                                                             layout.begin()));
                unit(7) = unitrec();
                unit(7).name = "kept";
                const unitrec before = unit(7);
                std::string text;
                for (const auto& x : line) text += (text.empty() ? "" : "\t") + x;
                r = units(lines({text}));
                if (!r.skipped.empty()) {
                    EXPECT_EQ(unit(7), before);
                }
                taken = [&] { return *unitsinglevalue(unit(7), f.field); };
            } else {
                s->project.wastes[2] = s->project.wastes[0];
                const auto before = s->project.wastes;
                std::string body;
                for (int n = 1; n <= 20; ++n) {
                    std::string line;
                    for (int w = 1; w <= 30; ++w)
                        line += std::string(w > 1 ? "\t" : "") + (n == 6 && w == 2 ? t.text : std::to_string(n));
                    body += line + "\n";
                }
                r = wastes(body);
                if (!r.skipped.empty()) {
                    EXPECT_EQ(s->project.wastes, before);
                }
                fieldnumber = "field temperature (row 6)";
                taken = [&] { return s->project.wastes[2].temp; };
            }
            if (t.fate == TemperatureText::Taken) {
                EXPECT_TRUE(r.skipped.empty()) << (r.messages().empty() ? "" : r.messages()[0]);
                EXPECT_EQ(taken(), static_cast<float>(t.value));
                continue;
            }
            ASSERT_EQ(r.skipped.size(), 1u);
            const std::string message = r.messages()[0];
            // A sheet refuses a control character as such, before its number.
            const bool nul = t.text.find('\0') != std::string::npos;
            const std::string why = t.fate == TemperatureText::Above   ? f.above
                                    : t.fate == TemperatureText::Below ? f.below
                                    : nul                              ? "holds a control character"
                                                                       : t.why;
            EXPECT_NE(message.find(nul ? "field " : fieldnumber), std::string::npos) << message;
            EXPECT_TRUE(message.ends_with(" " + why)) << message;
        }
    }
}

TEST_F(SheetImports, CompoundPropertiesBeyondSinglePrecisionAreRefused) {
    const compoundrec before = s->project.compounds[2];
    std::string line = row({"2", "bad", "0", "0", "1e39"});
    const compoundrec third = s->project.compounds[3];
    const auto r = compounds(lines({line, row({"3", "good", "0", "0", "0.5"})}));
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.messages()[0],
              d.file("c.cmp") + " line 1: compound 2 (bad): field 5 (hl) value 1e+39 is beyond single precision");
    EXPECT_EQ(s->project.compounds[2], before);
    EXPECT_EQ(s->project.compounds[3], third); // not taken either
}

TEST_F(SheetImports, WastesWithNegativeOrHugeValuesKeepWhatTheyHad) {
    // A dissolved solids, flow or solids of 3.4e38 fits the field but made
    // the units' loads infinite; a text in a number row was read as 0.
    struct Case {
        int row;
        const char* value;
        const char* message; // after "line <row>: waste 2: "
    } cases[] = {
        {7, "-20", "field flow (row 7) value -20 is negative"},
        {2, "1e39", "field solids (row 2) value 1e+39 is beyond single precision"},
        {10, "-1", "field radius (row 10) value -1 is negative"},
        {13, "-0.5", "field concentration of compound 3 (row 13) value -0.5 is negative"},
        {6, "1e39", "field temperature (row 6) value 1e+39 is beyond single precision"},
        {4, "3.4e38", "field dissolved solids (row 4) value 3.4e+38 is above 1000000 ppm (all of the water)"},
        {2, "3.4e38", "field solids (row 2) value 3.4e+38 is above 1000000 ppm (all of the water)"},
        {7, "3.4e38", "field flow (row 7) value 3.4e+38 is above 1e+20 L/s"},
        {7, "abc", "field flow (row 7) text \"abc\" is not a number"},
        {14, "5 ppm", "field concentration of compound 4 (row 14) text \"5 ppm\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        s->project.wastes[2] = s->project.wastes[0];
        s->project.wastes[2].flow = 4;
        const auto before = s->project.wastes;
        std::string body;
        for (int n = 1; n <= 20; ++n) {
            std::string line;
            for (int w = 1; w <= 30; ++w)
                line += std::string(w > 1 ? "\t" : "") + (n == c.row && w == 2 ? c.value : std::to_string(n));
            body += line + "\n";
        }
        const auto r = wastes(body);
        ASSERT_EQ(r.skipped.size(), 1u);
        EXPECT_EQ(r.messages()[0], d.file("w.was") + " line " + std::to_string(c.row) + ": waste 2: " + c.message);
        EXPECT_EQ(s->project.wastes, before); // no waste of the sheet is taken
    }
}

} // namespace
} // namespace tarven::exchange

namespace tarven::exchange {
namespace {

// The sheets of every example facility (saved without heading lines) and of
// the small menu example (with them) give the same project whichever layout
// flag the import is given: headings and the waste label column are told by
// the content.
TEST_F(SheetImports, HeadingLinesAndTheLabelColumnAreToldByTheSheetsContent) {
    const std::string dir = TARVEN_EXAMPLES_DIR;
    struct Case {
        std::string base;
        std::string units, compounds, wastes;
        int headings; // heading lines of the three sheets together
    };
    const Case cases[] = {
        {"process", dir + "process/process.unt", dir + "process/process.cmp", dir + "process/process.was", 0},
        {"municipal", dir + "municipal/municipal.unt", dir + "municipal/municipal.cmp", dir + "municipal/municipal.was",
         0},
        {"farm", dir + "farm/farm.unt", dir + "farm/farm.cmp", dir + "farm/farm.was", 0},
        {"menu example", dir + "autounit.txt", dir + "autocomp.txt", dir + "autowast.txt", 3 + 2 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        std::string projects[2];
        for (int flag : {0, 1}) {
            auto fresh = std::make_unique<Session>(headless.platform());
            fresh->databases.workfolder = s->databases.workfolder;
            fresh->databases.datafolder = TARVEN_BUILD_DATA_DIR;
            ASSERT_TRUE(fresh->databases.params.open(fresh->databases.datafolder));
            ASSERT_TRUE(fresh->databases.compounds.openFiles(fresh->databases.datafolder));
            fresh->loadunittypes();
            int headings = 0, units = 0;
            for (const auto& r : {importunitsheet(*fresh, c.units, flag), importcompoundsheet(*fresh, c.compounds, flag),
                                  importwastesheet(*fresh, c.wastes, flag)}) {
                EXPECT_TRUE(r.messages().empty()) << r.messages()[0];
                headings += r.headings;
                units += r.records;
            }
            EXPECT_EQ(headings, c.headings) << "flag " << flag;
            EXPECT_GT(units, 0);
            projects[flag] = dump(fresh->project);
        }
        EXPECT_EQ(projects[0], projects[1]);
        // The first unit line is a unit, not a heading.
        EXPECT_NE(projects[0].find("unit 1 ["), std::string::npos);
    }
}

TEST_F(SheetImports, ALineThatIsNeitherHeadingNorDataIsNamedWithItsNumber) {
    const auto r = units(lines({"units of a test", sheetline("1", "1000", "600"), unitline("1", "3", "2", "a"),
                                "a remark in the middle of the units, long enough", unitline("2", "46", "2", "b")}));
    EXPECT_EQ(r.headings, 1);
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0].line, 4);
    EXPECT_NE(r.skipped[0].reason.find("is not a unit or sheet number"), std::string::npos) << r.skipped[0].reason;
    EXPECT_EQ(unit(2).type, 0);

    const auto c = compounds(lines({"1\tbenzene\t95\t0", "toluene\t150\t0"}));
    EXPECT_EQ(c.headings, 0);
    ASSERT_EQ(c.skipped.size(), 1u);
    EXPECT_EQ(c.skipped[0].line, 2);
    EXPECT_EQ(s->project.compounds[1].number, 0);
}

} // namespace
} // namespace tarven::exchange

namespace tarven::exchange {
namespace {

// A sheet is taken whole or not at all: after the example's three sheets,
// each sheet again with one good line changed and one line refused leaves
// the project, the working records, the compound list and the captions as
// they were, and names the refused line.
TEST_F(SheetImports, ASheetWithARefusedLineChangesNothing) {
    const std::string dir = std::string(TARVEN_EXAMPLES_DIR) + "process/process";
    for (const auto& r : {importunitsheet(*s, dir + ".unt", 1), importcompoundsheet(*s, dir + ".cmp", 1),
                          importwastesheet(*s, dir + ".was", 1)})
        ASSERT_TRUE(r.taken()) << r.messages()[0];
    s->project.needupdate = 0;
    s->project.sumsvalid = 1;
    s->calc.workunit.name = "working";
    const Project before = s->project;
    const unitrec workunit = s->calc.workunit;
    const compoundrec current = s->calc.curcompound;
    const std::vector<std::string> list = view().compoundlist.entries;
    const int selected = view().compoundlist.selectedIndex();
    const std::string caption = s->window.compoundcaption;
    ASSERT_FALSE(list.empty());

    std::string wastes;
    for (int n = 1; n <= 12; ++n) wastes += (n == 7 ? "9\t-1" : n == 1 ? "new\tnew" : "1\t1") + std::string("\n");
    struct Case {
        const char* what;
        std::function<ImportResult()> import;
        std::string line; // the start of the refused line's message
    } cases[] = {
        {"units",
         [&] {
             return units(lines({sheetline("1", "500", "500"), unitline("1", "3", "2", "moved", "250", "250"),
                                 row({"0", "21", "0", "3", "0", "0", "0", "0", "0", "0", "film", "25", "1", "20", "5",
                                      "2", "0", "0", "-0.5"})}));
         },
         d.file("u.unt") + " line 3: unit 2 (type 21): field"},
        {"compounds",
         [&] { return compounds(lines({compoundline("1", "changed", "0", "1"), compoundline("2", "bad", "0", "1", "abc")})); },
         d.file("c.cmp") + " line 2: compound 2 (bad): field 19 (hydrolysis rate) text \"abc\" is not a number"},
        {"wastes", [&] { return this->wastes(wastes); }, d.file("w.was") + " line 7: waste 2: field flow (row 7) value -1 is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult r = c.import();
        EXPECT_FALSE(r.taken());
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0].rfind(c.line, 0), 0u) << r.messages()[0];
        EXPECT_EQ(projectimage(s->project), projectimage(before));
        EXPECT_EQ(s->project.units, before.units); // positions and end points too
        EXPECT_EQ(s->project.unittemplates, before.unittemplates);
        EXPECT_EQ(s->project.needupdate, 0);
        EXPECT_EQ(s->project.sumsvalid, 1);
        EXPECT_EQ(s->calc.workunit, workunit);
        EXPECT_EQ(s->calc.curcompound, current);
        EXPECT_EQ(view().compoundlist.entries, list);
        EXPECT_EQ(view().compoundlist.selectedIndex(), selected);
        EXPECT_EQ(s->window.compoundcaption, caption);
    }
}

// A number field of a unit line (12 to 29) or of the general line that holds
// a word, or a number with more after it, is refused, as the waste sheet
// refuses one ("12abc" was read as 12); an empty field still reads as 0.
TEST_F(SheetImports, AWordInANumberFieldIsRefused) {
    // An oil-water separator (type 21): temperature 12, length 14, vent air
    // 17, oil-film fraction 19; a barn (type 52): animals 13.
    auto unitwith = [](const std::string& type, int field, const std::string& value) {
        std::vector<std::string> f = {"7", type, "0", "8", "0", "0", "0", "0", "0", "0", "u7", "25", "1", "20", "5",
                                      "2", "0", "0", "0.1"};
        if (type == "52") f.resize(14); // the barn's own fields
        f.resize(std::max<std::size_t>(f.size(), static_cast<std::size_t>(field)));
        f[static_cast<std::size_t>(field - 1)] = value;
        return tarven::testing::tabline(f);
    };
    struct Case {
        std::string line;
        std::string said; // the message after "line 1: ", empty when the line is taken
        float unitrec::*slot;
        float value; // what the slot then holds
    } cases[] = {
        {unitwith("21", 19, "nan"), "unit 7 (type 21): field 19 \"oil-film fraction, fraction\" text \"nan\" is not a number", nullptr, 0},
        {unitwith("21", 19, "abc"), "unit 7 (type 21): field 19 \"oil-film fraction, fraction\" text \"abc\" is not a number", nullptr, 0},
        {unitwith("21", 14, "inf"), "unit 7 (type 21): field 14 \"length of one unit, m\" text \"inf\" is not a number", nullptr, 0},
        {unitwith("21", 12, " -nan "), "unit 7 (type 21): field 12 \"water temperature, C\" text \"-nan\" is not a number", nullptr, 0},
        {unitwith("52", 13, "abc"), "unit 7 (type 52): field 13 \"animals per barn\" text \"abc\" is not a number", nullptr, 0},
        {unitwith("21", 17, "."), "unit 7 (type 21): field 17 \"vent air per unit, m3/s\" text \".\" is not a number", nullptr, 0},
        {unitwith("21", 29, "x7"), "unit 7 (type 21): field 29 \"pH\" text \"x7\" is not a number", nullptr, 0},
        {row({"2", "0.5", "-888", "1", "3", "20", "15", "0.01", "1.2", "0.7", "abc"}),
         "general settings: field 11 text \"abc\" is not a number", nullptr, 0},
        {row({"2", "0.5", "-888", "abc", "3", "20", "15", "0.01", "1.2", "0.7"}),
         "general settings: field 4 text \"abc\" is not a number", nullptr, 0},
        // A field is read whole: a number with more after it is no number
        // ("12abc" is not 12); an empty field is 0.
        {unitwith("21", 19, "0.5abc"), "unit 7 (type 21): field 19 \"oil-film fraction, fraction\" text \"0.5abc\" is not a number", nullptr, 0},
        {unitwith("21", 14, "12abc"), "unit 7 (type 21): field 14 \"length of one unit, m\" text \"12abc\" is not a number", nullptr, 0},
        {unitwith("52", 13, "40 head"), "unit 7 (type 52): field 13 \"animals per barn\" text \"40 head\" is not a number", nullptr, 0},
        {unitwith("21", 14, "1e"), "unit 7 (type 21): field 14 \"length of one unit, m\" text \"1e\" is not a number", nullptr, 0},
        {unitwith("21", 19, ""), "", &unitrec::csecth, 0},
        {unitwith("21", 14, " 12 "), "", &unitrec::cmr, 12},
        {unitwith("52", 13, "4e1"), "", &unitrec::rad, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        unit(7) = unitrec();
        unit(7).name = "kept";
        const unitrec before = unit(7);
        const unitrec general = s->project.unittemplates[generalSettingsTemplate];
        const auto r = units(lines({c.line}));
        if (c.said.empty()) {
            EXPECT_TRUE(r.taken()) << r.messages()[0];
            EXPECT_EQ(unit(7).*c.slot, c.value);
            continue;
        }
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0], d.file("u.unt") + " line 1: " + c.said);
        EXPECT_EQ(unit(7), before);
        EXPECT_EQ(s->project.unittemplates[generalSettingsTemplate], general);
    }
}

} // namespace

// A text where waste 1's number belongs is read as that, and refused, with
// or without the labelled layout expected: it never turns the sheet into a
// labelled one whose every row is read one line down and one column right.
TEST_F(SheetImports, ATextWhereAWastesNumberBelongsIsRefusedWhateverTheLayoutFlag) {
    const std::string fixture = std::string(TARVEN_EXCHANGE_FIXTURES) + "bad-sheets/process-waste1-solids-text.was";
    s->project.wastes[1].solids = 7;
    for (int flag : {1, 0}) {
        SCOPED_TRACE(flag);
        const ImportResult r = importwastesheet(*s, fixture, flag);
        EXPECT_FALSE(r.taken());
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0], fixture + " line 2: waste 1: field solids (row 2) text \"nan\" is not a number");
        EXPECT_EQ(s->project.wastes[1].solids, 7.0f);
        EXPECT_EQ(trimright(s->project.wastes[1].name), "");
    }
    // A labelled sheet is still told by its label column, whatever the flag.
    const ImportResult labelled = importwastesheet(*s, std::string(TARVEN_EXAMPLES_DIR) + "autowast.txt", 1);
    EXPECT_TRUE(labelled.taken());
    EXPECT_EQ(labelled.headings, 1);
    EXPECT_EQ(std::string(trimright(s->project.wastes[1].name)), "process water");
}

// A waste flow read whole and checked as the waste record holds it, against
// the same table of neighbours the other readers take: the range's own end,
// 1e20 L/s (held as 1.00000002e20), is taken as the record holds it; past
// it, below 0, too small for single precision or no number is refused by
// its row, and the waste keeps no flow.
TEST_F(SheetImports, AWasteFlowIsCheckedAsTheRecordHoldsIt) {
    auto sheet = [](const std::string& flow) {
        std::string out;
        for (int n = 1; n <= 10; ++n) out += (n == 1 ? "w" : n == 5 || n == 8 ? "" : n == 7 ? flow : "0") + std::string("\n");
        return out;
    };
    const std::string row = " line 7: waste 1: field flow (row 7) ";
    struct Case {
        std::string flow;
        float taken;      // the flow stored when taken
        std::string said; // after the row; empty when taken
    };
    std::vector<Case> cases = {
        {"0", 0.0f, ""},
        {"-0", -0.0f, ""},
        {"", 0.0f, ""},
        {"0.5", 0.5f, ""},
        {"1e20", 1e20f, ""},
        {"9.9e19", 9.9e19f, ""},
        {"1.0000001e20", 0, "value 1.0000001e+20 is above 1e+20 L/s"},
        {"1e21", 0, "value 1e+21 is above 1e+20 L/s"},
        {"-1", 0, "value -1 is negative"},
        {"1e39", 0, "value 1e+39 is beyond single precision"},
        {std::string("1\0", 2), 0, "NUL"}, // the line is refused as holding a control character
    };
    for (const std::string& t : testing::nonumbertexts) cases.push_back({t, 0, "text \"" + t + "\" is not a number"});
    for (const auto& t : testing::toosmalltexts) cases.push_back({t.text, 0, "value " + t.named + " " + testing::toosmallwhy});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flow);
        s->project.wastes[1].flow = 7;
        const ImportResult at = wastes(sheet(c.flow));
        if (c.said.empty()) {
            ASSERT_TRUE(at.taken()) << (at.messages().empty() ? "" : at.messages()[0]);
            EXPECT_EQ(s->project.wastes[1].flow, c.taken);
            EXPECT_EQ(std::signbit(s->project.wastes[1].flow), std::signbit(c.taken));
            EXPECT_EQ(wasterecproblem(s->project.wastes[1], "waste 1"), "");
            continue;
        }
        ASSERT_EQ(at.messages().size(), 1u);
        EXPECT_EQ(at.messages()[0], c.said == "NUL" ? d.file("w.was") + " line 7: field 1 text \"1\\x00\" holds a control character"
                                                    : d.file("w.was") + row + c.said);
        EXPECT_FALSE(at.taken());
        EXPECT_EQ(s->project.wastes[1].flow, 7.0f);
    }
}

// Line ends of CR alone are line ends; a sheet of no bytes is no sheet.
TEST_F(SheetImports, CarriageReturnLinesAreReadAndAnEmptySheetIsRefused) {
    ASSERT_TRUE(wastes("w\r12\r3\r0\r\r20\r1\r\r0\r0\r").taken());
    EXPECT_EQ(s->project.wastes[1].solids, 12.0f);
    EXPECT_EQ(s->project.wastes[1].oil, 3.0f);
    ASSERT_TRUE(wastes("w\r\n5\r\n3\r\n0\r\n\r\n20\r\n1\r\n\r\n0\r\n0\r\n").taken()); // CR LF stays one line end
    EXPECT_EQ(s->project.wastes[1].solids, 5.0f);
    EXPECT_EQ(s->project.wastes[1].oil, 3.0f);

    s->project.compounds[1].name = "kept";
    for (const auto& r : {wastes(""), compounds(""), units("")}) {
        EXPECT_FALSE(r.taken());
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0], r.path + ": is empty: it holds no line of a sheet");
    }
    EXPECT_EQ(s->project.wastes[1].solids, 5.0f);
    EXPECT_EQ(std::string(trimright(s->project.compounds[1].name)), "kept");
}

// Fields 2 to 10 of a unit line are numbers of their own range: a text or a
// negative never reads as 0 (a waste "abc" dropped waste 1, a type "abc"
// left an empty slot). Every bad field of the line is named, the parameters
// by the captions of their sheet rows.
TEST_F(SheetImports, EveryBadFieldOfAUnitLineIsNamed) {
    const std::string bad = std::string(TARVEN_EXCHANGE_FIXTURES) + "bad-sheets/";
    const struct {
        std::string file;
        std::string said;
    } fixtures[] = {
        {"process-hub-waste-text.unt", " line 2: unit 1 (type 3): field 7 (waste) text \"abc\" is not a number"},
        {"process-separator-type-text.unt", " line 8: unit 7 (type \"abc\"): field 2 (type) text \"abc\" is not a number"},
    };
    for (const auto& c : fixtures) {
        SCOPED_TRACE(c.file);
        const ImportResult r = importunitsheet(*s, bad + c.file, 1);
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0], bad + c.file + c.said);
        EXPECT_EQ(s->project.unitcount, 0);
    }
    const struct {
        int field;
        const char* value;
        const char* said; // after "unit 7 (type 3): "
    } cases[] = {
        {7, "-1", "field 7 (waste) value -1 is negative"},
        {8, "x", "field 8 (waste2) text \"x\" is not a number"},
        {3, "-2", "field 3 (startunit) value -2 is negative"},
        {4, "402", "field 4 (endunit) value 402 is not 0 to 401"},
        {5, "-1", "field 5 (split1) value -1 is negative"},
        {10, "yes", "field 10 (parameters not set (1)) text \"yes\" is not a number"},
        // Numbers the fields cannot hold are refused, never rounded or
        // taken as none.
        {7, "1.5", "field 7 (waste) value 1.5 is not a whole number"},
        {7, "32767", "field 7 (waste) value 32767 is not a waste 0 to 100"},
        {9, "101", "field 9 (waste3) value 101 is not a waste 0 to 100"},
        {4, "7.5", "field 4 (endunit) value 7.5 is not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<std::string> f = testing::tabfields(unitline("7", "3", "7", "hub"));
        f[static_cast<std::size_t>(c.field - 1)] = c.value;
        const ImportResult r = units(lines({testing::tabline(f)}));
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0], d.file("u.unt") + " line 1: unit 7 (type 3): " + c.said);
        EXPECT_EQ(unit(7).type, 0);
    }
    // A separator whose temperature row (stored in leng) and fraction row
    // are both out of range: both named, by caption, in one line.
    const ImportResult r = units(lines({row({"7", "21", "0", "8", "0", "0", "-1", "0", "0", "0", "sep", "300", "1", "20",
                                             "5", "2", "0", "0", "1.5"})}));
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_EQ(r.messages()[0], d.file("u.unt") + " line 1: unit 7 (type 21): field 7 (waste) value -1 is negative");
    const ImportResult both = units(lines({row({"7", "21", "0", "8", "0", "0", "1", "0", "0", "0", "sep", "300", "1",
                                                "20", "5", "2", "0", "0", "1.5"})}));
    ASSERT_EQ(both.messages().size(), 1u);
    EXPECT_EQ(both.messages()[0],
              d.file("u.unt") + " line 1: unit 7 (type 21): field 12 \"water temperature, C\" value 300 is not a water "
                                "temperature from 0 to 100 C; field 19 \"oil-film fraction, fraction\" value 1.5 is "
                                "not a fraction from 0 to 1");
}

// The compounds sheet: a database number holds a number; an own compound's
// properties lie in the compound record's ranges (a 0 where a value above 0
// belongs is a property not given).
TEST_F(SheetImports, CompoundLinesAreRefusedNamingCompoundFieldAndValue) {
    auto own = [](int field, const std::string& value) {
        std::vector<std::string> f = testing::tabfields(compoundline("2", "own", "0", "0"));
        f[static_cast<std::size_t>(field - 1)] = value;
        return testing::tabline(f);
    };
    const struct {
        int field;
        const char* value;
        const char* said; // after "compound 2 (own): ", empty: taken
        // Taken: a property of the own compound stored and its value.
        float compoundrec::*stored = nullptr;
        float storedvalue = 0;
    } cases[] = {
        {3, "abc", "field 3 (database number) text \"abc\" is not a number"},
        {10, "-0.088", "field 10 (dv) value -0.088 is not above 0"},
        {11, "-1e-5", "field 11 (dl) value -1e-05 is not above 0"},
        {13, "-78", "field 13 (mw) value -78 is not above 0"},
        {14, "-19", "field 14 (kmax) value -19 is negative"},
        {15, "-0.0002", "field 15 (k1) value -0.0002 is negative"},
        {14, "5e30", "field 14 (kmax) value 5e+30 is above 1e+09, beyond any biorate the models take"},
        {15, "1.5e9", "field 15 (k1) value 1.5e+09 is above 1e+09, beyond any biorate the models take"},
        {5, "1001", "field 5 (hl) value 1001 is above 1000 atm-m3/mol (55555000 y/x), the largest Henry's law constant "
                    "the treatment models take"},
        {10, "0", "", &compoundrec::dv, 0},
        {13, "0", "", &compoundrec::mw, 0},
        // A negative database number is no master record: an own compound
        // of the line's properties.
        {3, "-1", "", &compoundrec::mw, 78.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.value);
        s->project.compounds[2] = compoundrec();
        const ImportResult r = compounds(lines({own(c.field, c.value)}));
        if (*c.said == 0) {
            EXPECT_TRUE(r.taken());
            const compoundrec& got = s->project.compounds[2];
            EXPECT_EQ(got.number, 1801) << "the import's first own compound";
            EXPECT_EQ(got.name, fixedText("own", 40));
            EXPECT_EQ(got.*c.stored, c.storedvalue);
            continue;
        }
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0], d.file("c.cmp") + " line 1: compound 2 (own): " + c.said);
        EXPECT_EQ(s->project.compounds[2], compoundrec());
    }
}

} // namespace tarven::exchange

namespace tarven::exchange {
namespace {

// A unit is given by one line, numbered with a whole unit number, of a type
// the program has: a second line of a number, a number 6.5 and a type 255
// are refused (the second line replaced the first; 6.5 read as 6; type 255
// made a unit that did nothing). Lines numbered 0 one after another all give
// the unit after the last number, as before.
TEST_F(SheetImports, UnitNumbersAndTypesNoUnitCanHaveAreRefused) {
    const struct {
        std::vector<std::string> body;
        const char* said; // the one refusal; empty: taken
    } cases[] = {
        {{unitline("6", "3", "7", "first"), unitline("6", "3", "7", "second")},
         " line 2: unit 6 (type 3): field 1 (unit number) value 6 gives unit 6 a second time: line 1 gave it"},
        {{unitline("12", "3", "14", "twelve"), unitline("0", "3", "14", "after"), unitline("13", "3", "14", "again")},
         " line 3: unit 13 (type 3): field 1 (unit number) value 13 gives unit 13 a second time: line 2 gave it"},
        {{unitline("13", "3", "14", "thirteen"), unitline("12", "3", "14", "twelve"), unitline("0", "3", "14", "after")},
         " line 3: unit 13 (type 3): field 1 (unit number) value 0 gives unit 13 a second time: line 1 gave it"},
        {{unitline("6.5", "3", "7", "half")}, " line 1: field 1 (unit number) value 6.5 is not a whole number"},
        {{sheetline("2.5", "100", "100")}, " line 1: field 1 (sheet number) value 2.5 is not a whole number"},
        {{unitline("7", "255", "7", "none")}, " line 1: unit 7 (type 255): field 2 (type) value 255 is not a unit type"},
        {{unitline("7", "64", "7", "none")}, " line 1: unit 7 (type 64): field 2 (type) value 64 is not a unit type"},
        {{unitline("7", "21.5", "7", "half")}, " line 1: unit 7 (type 21.5): field 2 (type) value 21.5 is not a whole number"},
        {{unitline("7", "62", "7", "last type")}, ""},
        {{unitline("7", "63", "7", "fence")}, ""},
        {{unitline("7", "171", "7", "tank")}, ""},
        {{unitline("7", "3", "7", "waste 100")}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.back());
        std::string body;
        for (const std::string& l : c.body) body += l + "\r\n";
        const auto before = std::make_unique<Project>(s->project);
        const ImportResult r = units(body);
        if (*c.said == 0) {
            EXPECT_TRUE(r.taken()) << (r.messages().empty() ? "" : r.messages()[0]);
            continue;
        }
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0], d.file("u.unt") + c.said);
        EXPECT_EQ(projectimage(s->project), projectimage(*before));
        EXPECT_EQ(s->project.units, before->units);
    }
}

// The general settings line takes what the air can have, by the range each
// field has wherever it enters (generalfieldrange): a wind of -5 cm/s (less
// emitted than with no wind), an air temperature of -300 C and a humidity of
// 150 % were taken, and an air temperature from -273.15 to -273 C.
TEST_F(SheetImports, GeneralSettingsOutOfTheirRangeAreRefused) {
    auto general = [](int field, const std::string& value) {
        std::vector<std::string> f = {"0", "0", "-888", "0", "1", "1000", "20", "1", "1", "0"};
        for (int k = 11; k <= 30; ++k) f.push_back("0");
        f[14] = "74", f[15] = "21.4", f[19] = "335.3", f[24] = "10.16"; // a pipe radius above 0
        f[static_cast<std::size_t>(field - 1)] = value;
        return testing::tabline(f);
    };
    const struct {
        int field;
        const char* value;
        const char* said; // after "general settings: "; empty: taken
    } cases[] = {
        {20, "-5", "field 20 \"wind speed, cm/s\" value -5 is negative"},
        {16, "-300", "field 16 \"air temperature, C\" value -300 is not above -273 C, the coldest the models hold"},
        // Absolute zero and just above it gave the models no temperature
        // above 0 K (they reckon it as C + 273).
        {16, "-273.15", "field 16 \"air temperature, C\" value -273.149994 is not above -273 C, the coldest the models hold"},
        {16, "-273.1", "field 16 \"air temperature, C\" value -273.100006 is not above -273 C, the coldest the models hold"},
        {16, "-273", "field 16 \"air temperature, C\" value -273 is not above -273 C, the coldest the models hold"},
        {15, "150", "field 15 \"relative humidity of the air, %\" value 150 is not a relative humidity from 0 to 100 %"},
        {15, "-1", "field 15 \"relative humidity of the air, %\" value -1 is not a relative humidity from 0 to 100 %"},
        // Bounded by the extremes on record: a surface wind gust of 113 m/s
        // and an air temperature of 56.7 C.
        {20, "1e30", "field 20 \"wind speed, cm/s\" value 1.00000002e+30 is above 11300 cm/s (113 m/s), the highest surface "
                     "wind gust on record"},
        {20, "11300.1", "field 20 \"wind speed, cm/s\" value 11300.0996 is above 11300 cm/s (113 m/s), the highest "
                        "surface wind gust on record"},
        {16, "56.8", "field 16 \"air temperature, C\" value 56.7999992 is above 56.7 C, the highest air temperature on "
                     "record"},
        {15, "100", ""},
        {16, "-272.99", ""},
        {16, "-0", ""},
        {16, "0", ""},
        {16, "56.7", ""},
        {20, "0", ""},
        {20, "11300", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.value);
        const unitrec before = s->project.unittemplates[generalSettingsTemplate];
        const ImportResult r = units(lines({general(c.field, c.value)}));
        if (*c.said == 0) {
            EXPECT_TRUE(r.taken());
            EXPECT_EQ(*unitsinglevalue(s->project.unittemplates[generalSettingsTemplate],
                                       generalsheetfields()[static_cast<std::size_t>(c.field - 11)]),
                      std::stof(c.value));
            continue;
        }
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0], d.file("u.unt") + " line 1: general settings: " + c.said);
        EXPECT_EQ(s->project.unittemplates[generalSettingsTemplate], before);
    }
}

// Sheets that hold nothing are refused, as a sheet of no bytes is: a wastes
// sheet of empty lines (it blanked every waste's name), and a compound of
// its own (database number 0, below 0 or empty) without one property beside
// it (it made a compound of every property 0).
TEST_F(SheetImports, SheetsThatHoldNothingAreRefused) {
    for (const int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        s->project.wastes[1].name = "kept";
        const ImportResult r = wastes("\r\n \t\r\n", flag);
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0], d.file("w.was") + " line 1: waste 1: field name (row 1) is empty, as is every "
                                                     "field of the sheet: it holds no waste");
        EXPECT_EQ(s->project.wastes[1].name, fixedText("kept", 20));
    }
    const struct {
        const char* number;
        const char* said;
    } cases[] = {{"0", "value 0"}, {"-5", "value -5"}, {"", "is empty"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        s->project.compounds[1] = compoundrec();
        const ImportResult r = compounds(lines({row({"1", "benzene", c.number, "0"})}));
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0], d.file("c.cmp") + " line 1: compound 1 (benzene): field 3 (database number) " +
                                       c.said +
                                       ", which names no database compound, and fields 5 to 18 give none of the "
                                       "properties of a compound of its own");
        EXPECT_EQ(s->project.compounds[1], compoundrec());
    }
    // One property makes a compound of its own.
    EXPECT_TRUE(compounds(lines({row({"1", "own", "0", "0", "", "", "", "", "", "", "", "", "78.1"})})).taken());
    EXPECT_EQ(s->project.compounds[1].mw, 78.1f);
}

} // namespace
} // namespace tarven::exchange

namespace tarven::exchange {
namespace {

// The neighbours that every number field of the three sheets is given in
// turn: numbers a field may or may not hold, and texts no number field
// holds, "12abc" and "1e" among them (they were read as 12 and 1).
const std::vector<std::string> numberneighbours = {"0", "-0", "-1", "1.5", "1e30", ""};
const std::vector<std::string> textneighbours = {"12abc", "1e", "nan", std::string(1, '\0')};

// Whether a refusal names line `line` and field `k`.
bool namesfield(const std::string& message, const std::string& path, int line, int k) {
    const std::string at = path + " line " + std::to_string(line) + ": ";
    if (message.rfind(at, 0) != 0) return false;
    return message.find("field " + std::to_string(k) + " ") != std::string::npos ||
           message.find("field " + std::to_string(k) + ":") != std::string::npos ||
           (k == 1 && message.find("the first field ") != std::string::npos);
}

// Every number field of a unit line of each store mode (a drain hub, an
// oil-water separator, a water diversion), given each neighbour: a text is
// refused naming its line and field; a number is refused naming them, or
// taken as exactly that number, never as its leading number or a rounding of
// it. A fraction in a whole field (the unit number, type, links, splits,
// wastes, the flag of field 10, the openings 17 to 19 of a collection unit)
// and a number no field or position holds (1e30) are refused.
TEST_F(SheetImports, EveryNumberFieldOfAUnitLineIsReadWholeOrRefused) {
    const std::vector<std::vector<std::string>> bases = {
        // The process example's drain hub A.
        {"1", "3", "0", "1", "0", "0", "1", "0", "0", "0", "drain hub A", "25", "0", "45.6", "5.1", "90", "1", "0", "0",
         "5.08", "12192", "0.0104", "0", "0", "0", "0", "0", "0", "7.0", "50", "100"},
        // Its oil-water separator.
        {"1", "21", "0", "1", "0", "0", "0", "0", "0", "0", "separator", "25", "2.78e-06", "19.81", "3.96", "1.68", "0",
         "0", "0", "142.3", "0.728", "0", "0", "0", "0", "0", "0", "0", "7.0", "560", "200"},
        // A water diversion with a fixed fraction.
        {"1", "47", "0", "1", "0", "0", "0", "0", "0", "0", "split", "0", "0", "0.25", "", "", "", "", "", "", "", "",
         "", "", "", "", "", "", "", "300", "400"}};
    const std::string sheet = sheetline("1", "1000", "600");
    const CanvasExtent canvas;
    int taken = 0;
    for (const auto& base : bases) {
        const int mode = unitinput::storemodefortype(std::stoi(base[1]));
        for (int k = 1; k <= 31; ++k) {
            if (k == 11) continue; // the name
            const std::string_view field = k >= 12 && k <= 29 ? unitinput::sheetfieldofrow(mode, k - 10) : "";
            const bool wholefield = k <= 10 || (!field.empty() && field != "name" && !unitsinglevalue(unit(1), field));
            for (const auto& texts : {numberneighbours, textneighbours})
                for (const std::string& value : texts) {
                    std::vector<std::string> f = base;
                    f[static_cast<std::size_t>(k - 1)] = value;
                    SCOPED_TRACE("type " + base[1] + " field " + std::to_string(k) + " \"" + shownfieldtext(value) + "\"");
                    s->project = Project();
                    const ImportResult r = units(lines({sheet, testing::tabline(f)}));
                    const std::optional<double> v = numberfield(value);
                    if (!r.taken()) {
                        ASSERT_EQ(r.messages().size(), 1u);
                        EXPECT_TRUE(namesfield(r.messages()[0], d.file("u.unt"), 2, k)) << r.messages()[0];
                        EXPECT_EQ(s->project.unitcount, 0);
                        continue;
                    }
                    ++taken;
                    ASSERT_TRUE(v.has_value()) << "a text was taken";
                    EXPECT_FALSE(wholefield && *v != std::floor(*v)) << "a fraction in a whole field was taken";
                    EXPECT_FALSE(wholefield && std::fabs(*v) > 32767) << "a number no whole field holds was taken";
                    const unitrec& u = unit(1);
                    const double x = *v;
                    switch (k) {
                    case 1: EXPECT_EQ(u.name, fixedText(base[10], 18)); break;
                    case 2: EXPECT_EQ(u.type, x); break;
                    case 3: EXPECT_EQ(u.startunit, x); break;
                    case 4: EXPECT_EQ(u.endunit, x); break;
                    case 5: EXPECT_EQ(u.split1, x); break;
                    case 6: EXPECT_EQ(u.split2, x); break;
                    case 7: EXPECT_EQ(u.waste, x); break;
                    case 8: EXPECT_EQ(u.waste2, x); break;
                    case 9: EXPECT_EQ(u.waste3, x); break;
                    case 10: EXPECT_EQ(u.stat1, x == 1 ? 0 : 1); break;
                    case 30: EXPECT_EQ(u.xstart, std::nearbyint(canvas.width * x / 1000)); break;
                    case 31: EXPECT_EQ(u.ystart, std::nearbyint(canvas.height * x / 600)); break;
                    default:
                        if (field.empty()) break; // no row of the type's sheet: read and left
                        unitrec held = u;
                        if (const float* single = unitsinglevalue(held, field))
                            EXPECT_EQ(*single, static_cast<float>(x));
                        else {
                            const std::int16_t whole = field == "open" ? u.open : field == "openi" ? u.openi : u.openo;
                            EXPECT_EQ(whole, x);
                        }
                    }
                }
        }
    }
    EXPECT_GT(taken, 200); // the sound neighbours are taken
}

// The sheet settings line (fields 1 and 4 to 11, 16-bit whole numbers, the
// sheet's size not negative) and the general settings line (fields 1 and 4
// to 7 whole, 2 and 8 to 30 single precision) read every field whole.
TEST_F(SheetImports, EveryNumberFieldOfTheSettingsLinesIsReadWholeOrRefused) {
    const std::vector<std::string> sheetbase = {"2", "1", "-999", "30", "0", "0", "90", "0", "0", "1000", "600"};
    std::vector<std::string> generalbase = {"0", "0", "-888", "0", "1", "1000", "20", "1", "1", "0"};
    for (int k = 11; k <= 30; ++k) generalbase.push_back("0");
    generalbase[14] = "74", generalbase[15] = "21.4", generalbase[19] = "335.3";
    generalbase[24] = "10.16"; // a pipe radius above 0
    for (const bool general : {false, true}) {
        const std::vector<std::string>& base = general ? generalbase : sheetbase;
        for (int k = 1; k <= static_cast<int>(base.size()); ++k) {
            if (k == 2 || k == 3) continue; // the markers
            for (const auto& texts : {numberneighbours, textneighbours})
                for (const std::string& value : texts) {
                    std::vector<std::string> f = base;
                    f[static_cast<std::size_t>(k - 1)] = value;
                    SCOPED_TRACE(std::string(general ? "general" : "sheet") + " field " + std::to_string(k) + " \"" +
                                 shownfieldtext(value) + "\"");
                    s->project = Project();
                    const ImportResult r = units(lines({testing::tabline(f)}));
                    const std::optional<double> v = numberfield(value);
                    if (!r.taken()) {
                        ASSERT_EQ(r.messages().size(), 1u);
                        EXPECT_TRUE(namesfield(r.messages()[0], d.file("u.unt"), 1, k)) << r.messages()[0];
                        continue;
                    }
                    ASSERT_TRUE(v.has_value()) << "a text was taken";
                    const double x = *v;
                    const bool wholefield = !general || k == 1 || (k >= 4 && k <= 7);
                    EXPECT_FALSE(wholefield && x != std::floor(x)) << "a fraction in a whole field was taken";
                    if (!general) {
                        if (k == 1) continue;
                        const auto map = std::as_const(s->project).sheetMap(2);
                        const double held[] = {static_cast<double>(map.yDegrees()),  static_cast<double>(map.yMinutes()),
                                               static_cast<double>(map.ySeconds()),  static_cast<double>(map.xDegrees()),
                                               static_cast<double>(map.xMinutes()),  static_cast<double>(map.xSeconds()),
                                               static_cast<double>(map.screenWidth()), static_cast<double>(map.screenHeight())};
                        EXPECT_EQ(held[k - 4], x);
                        continue;
                    }
                    const unitrec& g = s->project.unittemplates[generalSettingsTemplate];
                    if (k >= 11) {
                        unitrec copy = g;
                        EXPECT_EQ(*unitsinglevalue(copy, generalsheetfields()[static_cast<std::size_t>(k - 11)]),
                                  static_cast<float>(x));
                    } else {
                        const double held[] = {static_cast<double>(g.waste2), static_cast<double>(g.csectl), 0,
                                               static_cast<double>(g.startunit), static_cast<double>(g.waste),
                                               static_cast<double>(g.divert), static_cast<double>(g.waste3),
                                               static_cast<double>(g.csecth), static_cast<double>(g.pH),
                                               static_cast<double>(g.sludge)};
                        EXPECT_EQ(held[k - 1], static_cast<double>(static_cast<float>(x)));
                    }
                }
        }
    }
}

// Every number field of a compound line, of a compound of its own and of one
// from the database, given each neighbour: refused naming line and field,
// or taken as exactly that number.
TEST_F(SheetImports, EveryNumberFieldOfACompoundLineIsReadWholeOrRefused) {
    const std::vector<std::string> own = testing::tabfields(compoundline("1", "own", "0", "71432"));
    const std::vector<std::string> fromdb = {"1", "benzene", "95", "0"};
    for (const bool database : {false, true}) {
        for (int k = 1; k <= 21; ++k) {
            if (k == 2) continue; // the name
            for (const auto& texts : {numberneighbours, textneighbours})
                for (const std::string& value : texts) {
                    std::vector<std::string> f = database ? fromdb : own;
                    f.resize(21);
                    f[static_cast<std::size_t>(k - 1)] = value;
                    SCOPED_TRACE(std::string(database ? "database" : "own") + " field " + std::to_string(k) + " \"" +
                                 shownfieldtext(value) + "\"");
                    s->project.compounds[1] = compoundrec();
                    const ImportResult r = compounds(lines({testing::tabline(f)}));
                    const std::optional<double> v = numberfield(value);
                    const compoundrec& c = s->project.compounds[1];
                    if (!r.taken()) {
                        ASSERT_EQ(r.messages().size(), 1u);
                        EXPECT_TRUE(namesfield(r.messages()[0], d.file("c.cmp"), 1, k)) << r.messages()[0];
                        EXPECT_EQ(c, compoundrec());
                        continue;
                    }
                    ASSERT_TRUE(v.has_value()) << "a text was taken";
                    const double x = *v;
                    if (k == 1) {
                        EXPECT_EQ(x, 1); // "-0", "0", "" name no compound; 1.5 none either
                        continue;
                    }
                    if (k == 3 && x > 0) {
                        EXPECT_EQ(x, std::floor(x));
                        EXPECT_EQ(c, s->databases.compounds.master(static_cast<long>(x)));
                        continue;
                    }
                    if (database && k != 3) {
                        EXPECT_EQ(c, s->databases.compounds.master(95)); // fields 4 to 21 are not read
                        continue;
                    }
                    if (k == 4) {
                        EXPECT_EQ(c.cas, fixedText(x == 0 ? "0" : std::to_string(static_cast<long long>(x)), 9));
                    }
                    if (k >= 5 && k <= 18) {
                        compoundrec copy = c;
                        static const char* const names[] = {"hl", "vp25", "antoinea", "antoineb", "antoinec", "dv", "dl",
                                                            "density", "mw", "kmax", "k1", "logkow", "bp", "solubility"};
                        EXPECT_EQ(*compoundvalue(copy, names[k - 5]), static_cast<float>(x));
                    }
                }
        }
    }
}

// Every number row of a wastes sheet (solids to radius, the concentrations)
// given each neighbour in waste 1's column: refused naming the line, or taken
// as exactly that number.
TEST_F(SheetImports, EveryNumberFieldOfAWastesSheetIsReadWholeOrRefused) {
    const std::vector<std::string> rows = {"w\tv", "0\t0", "0\t0", "0\t0", "\t", "25\t25", "2\t1", "\t", "0\t0",
                                           "0\t0", "10\t1", "5\t0"};
    for (int row = 1; row <= 12; ++row) {
        if (row == 1 || row == 5 || row == 8) continue; // texts
        for (const auto& texts : {numberneighbours, textneighbours})
            for (const std::string& value : texts) {
                SCOPED_TRACE("row " + std::to_string(row) + " \"" + shownfieldtext(value) + "\"");
                std::string body;
                for (int n = 1; n <= 12; ++n) body += (n == row ? value + "\t0" : rows[static_cast<std::size_t>(n - 1)]) + "\r\n";
                s->project.wastes[1] = s->project.wastes[0];
                const ImportResult r = wastes(body);
                const std::optional<double> v = numberfield(value);
                if (!r.taken()) {
                    ASSERT_EQ(r.messages().size(), 1u);
                    EXPECT_EQ(r.messages()[0].rfind(d.file("w.was") + " line " + std::to_string(row) + ": ", 0), 0u)
                        << r.messages()[0];
                    EXPECT_EQ(s->project.wastes[1], s->project.wastes[0]);
                    continue;
                }
                ASSERT_TRUE(v.has_value()) << "a text was taken";
                const wasterec& w = s->project.wastes[1];
                const float held[] = {0, 0, w.solids, w.oil, w.dissolved, 0, w.temp, w.flow, 0, w.drop, w.radius,
                                      w.conc[1], w.conc[2]};
                EXPECT_EQ(held[row], static_cast<float>(*v));
            }
    }
}

// The compounds sheet's database number and index. A database number reads
// whole and names a record that holds a compound: "12abc" read record 12
// (acrylonitrile), 95.5 record 96 (hexane), 1 and 3 blank records and 2 the
// new compound template (every property 0: benzene's load came out nearly
// all in the exit). An index given twice replaced the first compound; a
// sheet of one empty line gave no compound and an empty result.
TEST_F(SheetImports, ADatabaseNumberNamesACompoundAndAnIndexOneLine) {
    const struct {
        std::vector<std::string> body;
        std::string said; // after "<path> line "; empty: taken
    } cases[] = {
        {{"1\tbenzene\t12abc\t0"}, "1: compound 1 (benzene): field 3 (database number) text \"12abc\" is not a number"},
        {{"1\tbenzene\t95.5\t0"}, "1: compound 1 (benzene): field 3 (database number) value 95.5 is not a whole number"},
        {{"1\tbenzene\t1\t0"}, "1: compound 1 (benzene): field 3 (database number) value 1 names a database record "
                               "that holds no compound"},
        {{"1\tbenzene\t2\t0"}, "1: compound 1 (benzene): field 3 (database number) value 2 names a database record "
                               "that holds no compound (\"new compound template\")"},
        {{"1\tbenzene\t3\t0"}, "1: compound 1 (benzene): field 3 (database number) value 3 names a database record "
                               "that holds no compound"},
        {{"1\tbenzene\t30000\t0"}, "1: compound 1 (benzene): field 3 (database number) value 30000 names a database "
                                   "record that holds no compound"},
        {{"1\tbenzene\t40000\t0"}, "1: compound 1 (benzene): field 3 (database number) value 40000 is not -32768 to "
                                   "32767"},
        {{"1.5\tbenzene\t95\t0"}, "1: field 1 (compound index) value 1.5 is not a whole number"},
        {{"1abc\tbenzene\t95\t0"}, "1: the first field \"1abc\" is not a compound index"},
        {{"1\tbenzene\t95\t0", "2\ttoluene\t150\t0", "1\ttoluene again\t150\t0"},
         "3: compound 1 (toluene again): field 1 (compound index) value 1 gives compound 1 a second time: line 1 "
         "gave it"},
        {{""}, "1: field 1 (compound index) is empty or a heading on every line of the sheet: it holds no compound"},
        {{"", "", ""}, "1: field 1 (compound index) is empty or a heading on every line of the sheet: it holds no "
                       "compound"},
        {{"1\tbenzene\t95\t0", ""}, ""},
        {{"1\tbenzene\t 95 \t0"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.front());
        s->project.compounds[1] = compoundrec();
        std::string body;
        for (const std::string& l : c.body) body += l + "\r\n";
        const ImportResult r = compounds(body);
        if (c.said.empty()) {
            EXPECT_TRUE(r.taken()) << r.messages()[0];
            EXPECT_EQ(s->project.compounds[1], s->databases.compounds.master(95));
            continue;
        }
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0], d.file("c.cmp") + " line " + c.said);
        EXPECT_EQ(s->project.compounds[1], compoundrec());
    }
}

// A wastes sheet holds the rows of a waste's fields (name to radius) and a
// row of each project compound's concentration: a line of names alone
// ("1<tab>2<tab>3") or a NUL byte was taken (every waste without flow, every
// compound 0 in). Either is refused naming its line and field.
TEST_F(SheetImports, AWastesSheetWithoutTheRowsOfAWasteIsRefused) {
    const std::string full = "w\r\n0\r\n0\r\n0\r\n\r\n25\r\n2\r\n\r\n0\r\n0\r\n";
    s->project.wastes[1].name = "kept";
    const struct {
        std::string body;
        int compounds; // in the project's list
        std::string said;
    } cases[] = {
        {"1\t2\t3\r\n", 0, "2: waste 1: field solids (row 2) is missing: the sheet ends after line 1, where a wastes "
                           "sheet has rows 1 to 10 (the fields of a waste, then the concentration of each of the "
                           "project's 0 compounds)"},
        {std::string(1, '\0'), 0, "1: field 1 text \"\\x00\" holds a control character"},
        {"w\tv\r\n0\t" + std::string(1, '\0') + "\r\n", 0, "2: field 2 text \"\\x00\" holds a control character"},
        {"w\r\n0\r\n0\r\n0\r\n\r\n25\r\n2\r\n\r\n0\r\n", 0,
         "10: waste 1: field radius (row 10) is missing: the sheet ends after line 9, where a wastes sheet has rows 1 "
         "to 10 (the fields of a waste, then the concentration of each of the project's 0 compounds)"},
        {full + "5\r\n", 2, "12: waste 1: field concentration of compound 2 (row 12) is missing: the sheet ends after "
                            "line 11, where a wastes sheet has rows 1 to 12 (the fields of a waste, then the "
                            "concentration of each of the project's 2 compounds)"},
        {full, 0, ""},
        {full + "5\r\n1\r\n", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shownfieldtext(c.body));
        view().compoundlist.clear();
        for (int k = 1; k <= c.compounds; ++k) view().compoundlist.append("compound " + std::to_string(k));
        s->project.wastes[1].name = "kept";
        const ImportResult r = wastes(c.body);
        if (c.said.empty()) {
            EXPECT_TRUE(r.taken()) << r.messages()[0];
            EXPECT_EQ(s->project.wastes[1].flow, 2.0f);
            continue;
        }
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0], d.file("w.was") + " line " + c.said);
        EXPECT_EQ(s->project.wastes[1].name, fixedText("kept", 20));
    }
}

// A unit the sheet does not name keeps its name and fields: a diversion
// laid by hand, whose parameters were never set, was given its type's
// defaults and renamed "def.water diversio" by the import.
TEST_F(SheetImports, AUnitTheSheetDoesNotNameKeepsItsNameAndFields) {
    unitrec& laid = unit(11);
    laid.type = 47;
    laid.name = "to the pond";
    laid.startunit = 5;
    laid.endunit = 11;
    laid.rsv4 = 0.3f;
    laid.stat1 = 0;
    s->project.unitcount = 11;
    const unitrec before = laid;
    ASSERT_TRUE(units(lines({sheetline("1", "1000", "600"), unitline("1", "3", "2", "hub", "100", "100"),
                             unitline("2", "46", "2", "exit", "200", "100")}))
                    .taken());
    EXPECT_EQ(unit(11).name, before.name);
    EXPECT_EQ(unit(11).rsv4, 0.3f);
    EXPECT_EQ(unit(11).stat1, 0);
    EXPECT_EQ(unit(11).type, 47);
    EXPECT_EQ(unit(1).name, fixedText("hub", 18));
}

} // namespace
} // namespace tarven::exchange
