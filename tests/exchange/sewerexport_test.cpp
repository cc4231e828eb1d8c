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

} // namespace
} // namespace tarven::exchange
