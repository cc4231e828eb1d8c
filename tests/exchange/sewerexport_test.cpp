// The sewer-model export of whole projects as the user makes them: the
// municipal plant brought in by the three sheets, the same sheets with the
// plant drawn on the sewer's sheet, and the predecessor project imported
// into a new project. The written trnk.in is read and run by TRNK, and its
// branches, sources and temperatures are checked against the project's.
#include "exchange/mosketimport.h"
#include "exchange/sewerinputs.h"
#include "exchange/sewerrun.h"
#include "exchange/sheetimports.h"

#include "../session/sessionfixture.h"
#include "core/wastegrid.h"
#include "engine/driver.h"
#include "session/projectcommands.h"
#include "sewermodel/network.h"
#include "sewermodel/trnk.h"

#include <filesystem>
#include <functional>

namespace tarven::exchange {
namespace {

namespace fs = std::filesystem;

const std::string examples = TARVEN_EXAMPLES_DIR;

class SewerExport : public testing::SessionTest {
public:
    void SetUp() override {
        SessionTest::SetUp();
        s->databases.appfolder = TARVEN_TRNK_DIR;
        for (const char* n : {"isbl.fin", "trnk.fin"})
            fs::copy_file(std::string(TARVEN_BUILD_DATA_DIR) + "../work/" + n, work(n),
                          fs::copy_options::overwrite_existing);
        refreshgrid(view().grid(), {});
    }
    // The municipal sheets as "auto[municipal]" takes them, the units sheet
    // given as text.
    void sheets(const std::string& units) {
        d.write("m.unt", units);
        for (const auto& r : {importunitsheet(*s, d.file("m.unt"), 1),
                              importcompoundsheet(*s, examples + "municipal/municipal.cmp", 1),
                              importwastesheet(*s, examples + "municipal/municipal.was", 1)})
            ASSERT_TRUE(r.messages().empty()) << r.messages()[0];
    }
    // File > New, then File > "Import MOSKET file" of the shipped example.
    void imported() {
        cmdnew(*s);
        headless.files.answers.push_back(examples + "mosket/municipal.cwd");
        MosketLogState log;
        ASSERT_EQ(cmdmosketimp(*s, log, {}), MosketImportEnd::Imported);
    }
};

std::string readunits() { return testing::readFile(examples + "municipal/municipal.unt"); }

// The municipal units sheet with the plant's sheet line (the second line
// that sets a sheet, "1<tab>1<tab>-999...") naming sheet 2: the whole plant
// is drawn on the sewer's sheet.
std::string plantonsewersheet() {
    std::string text = readunits();
    const std::size_t at = text.find("\n1\t1\t-999");
    EXPECT_NE(at, std::string::npos);
    text[at + 1] = '2';
    return text;
}

// Each way of making the project, Update, then the export for chloroform
// (compound 1). The sheets' projects give the same trnk.in: the sewer's
// four lines (units 1, 2, 3 and 8 of sheet 2), none of the plant's units,
// which are no lines of the sewer models. The imported project holds its
// sewer on sheet 1 and its plant on sheet 2: the export writes nothing and
// says so.
TEST_F(SewerExport, TheProjectsSewerReachesTrnkWhateverCommandMadeIt) {
    struct Case {
        const char* what;
        std::function<void(SewerExport&)> make;
        std::vector<int> branches; // empty: refused
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"the three sheets", [](SewerExport& t) { t.sheets(readunits()); }, {1, 2, 3, 8}, ""},
        {"the plant on the sewer's sheet", [](SewerExport& t) { t.sheets(plantonsewersheet()); }, {1, 2, 3, 8}, ""},
        {"the predecessor import", [](SewerExport& t) { t.imported(); }, {},
         "sheet 2 holds no sewer line (a collection unit: a drain, a pipe, a manhole, a sump, a lift station), and "
         "TRNK takes its sewer from sheet 2; its units 6, 7 and 8 are no line of the sewer models (a treatment unit, "
         "an exit, a diversion or a vent link); this project's sewer lines lie on sheet 1"},
    };
    std::string first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s = std::make_unique<Session>(headless.platform());
        SetUp();
        fs::remove(work("trnk.in"));
        c.make(*this);
        if (HasFatalFailure()) return;
        Engine e = s->engine();
        calccompounds(e, 1);
        s->calc.compoundindex = 1;
        s->calc.curcompound = s->project.compounds[1];
        const Project& p = s->project;
        if (c.branches.empty()) {
            try {
                writesewerinputs(*s);
                ADD_FAILURE() << "written:\n" << testing::readFile(work("trnk.in"));
            } catch (const SewerExchangeError& x) {
                EXPECT_EQ(std::string(x.what()), c.refusal);
            }
            EXPECT_FALSE(fs::exists(work("trnk.in")));
            continue;
        }
        ASSERT_NO_THROW(writesewerinputs(*s));
        const std::string input = testing::readFile(work("trnk.in"));
        if (first.empty()) first = input;
        EXPECT_EQ(input, first);

        trnk::Network net;
        ASSERT_NO_THROW(trnk::readnetwork(net, input));
        // Branches in unit-number order, each the unit's own pipe: 15-in
        // lines of 121.92 m at 0.0015, the lateral an 8-in line at 0.004.
        ASSERT_EQ(net.nbr, static_cast<int>(c.branches.size()));
        const double diameter[] = {0.381, 0.381, 0.381, 0.2032}, slope[] = {0.0015, 0.0015, 0.0015, 0.004};
        for (int b = 1; b <= net.nbr; ++b) {
            const unitrec& u = p.units[static_cast<std::size_t>(c.branches[static_cast<std::size_t>(b - 1)])];
            EXPECT_EQ(u.sheet, 2) << b;
            EXPECT_NEAR(net.branchtable[b].diameter, diameter[b - 1], 1e-6) << b;
            EXPECT_NEAR(net.branchtable[b].length, 121.92, 1e-4) << b;
            EXPECT_NEAR(net.branchtable[b].pipeslope, slope[b - 1], 1e-7) << b;
        }
        // Sources: the residential 40 L/s at manhole 1 (branch 1) and the
        // industrial park's 10 L/s at the lateral (branch 4), both at 20 C
        // as their wastes; chloroform 0.01 and 0.05 mg/L.
        EXPECT_EQ(net.nsrc, 2);
        const struct {
            int branch;
            double flow, temperature, conc;
        } sources[] = {{1, 40, 20, 0.01}, {4, 10, 20, 0.05}};
        for (const auto& src : sources) {
            EXPECT_EQ(net.sourceflag[src.branch], 1) << src.branch;
            EXPECT_NEAR(net.sourceflow[src.branch], src.flow, 1e-5) << src.branch;
            EXPECT_NEAR(net.sourcetemperature[src.branch], src.temperature, 1e-5) << src.branch;
            EXPECT_NEAR(net.sourceconc[src.branch], src.conc, 1e-7) << src.branch;
        }
        // The outlet is manhole 3's line, where the water leaves for the plant.
        EXPECT_EQ(net.outletbranch, 3);
        // TRNK carries 40 and 10 L/s into manhole 2 and 50 L/s on, all at 20 C.
        trnk::routeflows(net);
        trnk::mixtemperatures(net);
        const double flows[] = {40, 50, 50, 10};
        for (int b = 1; b <= 4; ++b) {
            EXPECT_NEAR(net.flow[b], flows[b - 1], 1e-5) << b;
            EXPECT_NEAR(net.temperature[b], 20, 1e-5) << b;
        }
        const trnk::RunOutcome run = trnk::runtrnk(input);
        EXPECT_EQ(run.status, trnk::exitReport) << run.console;
    }
}

// The municipal lateral drawn on the plant's sheet: its water (the
// industrial park's 10 L/s at 20 C) reaches manhole 2 of the sewer from a
// unit off it. TRNK carries what it carried with the lateral on the sewer's
// sheet: 50 L/s at 20 C at the outlet, the lateral's water entering manhole
// 2 by an inlet branch at the flow and load the calculation gives the
// lateral to pass on; a note names it. Without the calculation's figures
// (the plant has no exit) the exchange writes nothing and says why.
TEST_F(SewerExport, ALineOfAnotherSheetBringsItsWaterIntoTheSewer) {
    std::string units = readunits();
    const std::size_t lateral = units.find("\n8\t5\t");
    const std::size_t plant = units.find("\n1\t1\t-999");
    ASSERT_TRUE(lateral != std::string::npos && plant != std::string::npos && lateral < plant);
    const std::size_t end = units.find('\n', lateral + 1);
    const std::string line = units.substr(lateral + 1, end - lateral);
    units.erase(lateral + 1, end - lateral);
    units += line;
    sheets(units);
    ASSERT_EQ(s->project.units[8].sheet, 1);
    s->calc.compoundindex = 1;
    s->calc.curcompound = s->project.compounds[1];
    const Project before = s->project;
    std::vector<std::string> notes;
    ASSERT_NO_THROW(notes = writesewerinputs(*s));
    // The project is as it was: the exchange's calculation is its own.
    EXPECT_TRUE(s->project.units == before.units);
    // The calculation of chloroform, made here: what the lateral passes on.
    Engine e = s->engine();
    totalcalculate(e);
    ASSERT_EQ(s->calc.resultstate, Calc::Results::Complete);
    const double q = s->project.units[8].wflow, load = 1000.0 * s->calc.unitresults[8].cout;
    EXPECT_NEAR(q, 10, 1e-5);
    EXPECT_GT(load, 0.3);
    EXPECT_LT(load, 0.5); // 0.05 mg/L in 10 L/s, less what the lateral emits

    const std::string input = testing::readFile(work("trnk.in"));
    trnk::Network net;
    ASSERT_NO_THROW(trnk::readnetwork(net, input));
    // Manholes 1, 2 and 3, and manhole 2's inlet.
    ASSERT_EQ(net.nbr, 4);
    EXPECT_EQ(net.nsrc, 2);
    EXPECT_EQ(net.sourceflag[4], 1);
    EXPECT_NEAR(net.sourceflow[4], q, 1e-5);
    EXPECT_NEAR(net.sourcetemperature[4], 20, 1e-5);
    EXPECT_NEAR(net.massrate[4], load, 1e-6);
    EXPECT_NEAR(net.totalinput, 40 * 0.01 + load, 1e-6);
    trnk::routeflows(net);
    trnk::mixtemperatures(net);
    EXPECT_NEAR(net.flow[3], 40 + q, 1e-5);
    EXPECT_NEAR(net.temperature[3], 20, 1e-5);
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes.front().find("trnk.in: unit 8 \"industrial lateral\" brings 10 L/s"), std::string::npos)
        << notes.front();

    // The outfall made no exit: the plant cannot be calculated.
    s->project.units[7].endunit = 0;
    fs::remove(work("trnk.in"));
    try {
        writesewerinputs(*s);
        ADD_FAILURE() << "written";
    } catch (const SewerExchangeError& x) {
        EXPECT_NE(std::string(x.what()).find("the plant cannot be calculated"), std::string::npos) << x.what();
    }
    EXPECT_FALSE(fs::exists(work("trnk.in")));
}

} // namespace
} // namespace tarven::exchange
