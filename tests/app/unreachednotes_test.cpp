// Notes of the calculation about a compound at a unit, as the unattended
// modes write them into auto.err and decide their exit by them: a compound
// that never reaches a unit gets no note there, and a note that is made
// names no source of the compound it cannot know.
#include "facilityrun.h"

#include "core/wastegrid.h"
#include "exchange/mosketimport.h"
#include "session/projectcommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

const std::string refinerysheets = std::string(TARVEN_FACILITY_FIXTURES) + "refinery-plant/";

// The refinery laid in the window with the predecessor's municipal sewer and
// plant imported beside it (File > "Import MOSKET file"), saved, and run by
// "A$": the import brings hydrogen sulfide and ammonia, which flow in the
// imported sewer and never reach the refinery's steam stripper (unit 6).
// Neither gets a note there, and the run exits 0.
TEST(UnreachedCompoundNotes, AgautoOnTheRefineryWithTheImportedSewer) {
    LaidPlant plant("refinery-plant", "refinery");
    ASSERT_TRUE(plant.load());
    refreshgrid(plant.s.mainview().grid(), {});
    plant.run.headless.files.answers.push_back(std::string(TARVEN_EXAMPLES_DIR) + "mosket/municipal.cwd");
    exchange::MosketLogState log;
    ASSERT_EQ(exchange::cmdmosketimp(plant.s, log, {}), exchange::MosketImportEnd::Imported);
    ASSERT_EQ(plant.s.mainview().list3().count(), 9);
    ASSERT_TRUE(saveproject(plant.s, plant.run.work + "refsewer.wwd"));

    // The tarven program, without a display, with its folder file naming the
    // build's data and this work folder.
    const std::string out = plant.run.d.folder("out"), prog = plant.run.d.folder("prog");
    fs::copy_file(std::string(TARVEN_BINARY_DIR) + "/bin/tarven", prog + "tarven");
    plant.run.d.write("prog/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + plant.run.work + "\n");
    const ProgramRun r = runprogram("cd '" + plant.run.d.path() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ./prog/tarven 'A$" +
                                    plant.run.work + "refsewer.wwd|" + out + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(plant.run.file("auto.err"), "");
    EXPECT_NE(readFile(out + "agauto.txt").find("UNIT MATERIAL BALANCE"), std::string::npos);
}

// The refinery's sheets run by "auto[hand]" with hydrogen sulfide and
// ammonia added to its compounds. Where no waste carries them they reach no
// unit: no note, exit 0. Where the sour water carries ammonia, it reaches the
// stripper, which has no UNIFAC group code to estimate its constant from and
// takes ammonia's own Henry's law constant to the column: no note, exit 0
// (the note came, and the run exited 1).
TEST(UnreachedCompoundNotes, AutoNamedOnTheRefinerySheetsWithCompoundsNoWasteCarries) {
    struct Case {
        const char* what;
        const char* wasterows; // rows of compounds 4 and 5 in the wastes sheet
    } cases[] = {
        {"no waste carries them", "0\t0\r\n0\t0\r\n"},
        {"the sour water carries ammonia", "0\t0\r\n0\t20\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FacilityRun run("");
        for (const char* ext : {".unt", ".cmp", ".was"}) fs::copy_file(refinerysheets + "hand" + ext, run.work + "hand" + ext);
        {
            std::ofstream cmp(run.work + "hand.cmp", std::ios::binary | std::ios::app);
            cmp << "4\thydrogen sulfide\t592\t0\r\n5\tammonia\t75\t0\r\n";
            std::ofstream was(run.work + "hand.was", std::ios::binary | std::ios::app);
            was << c.wasterows;
        }
        run.rerun({}, "auto[hand]");
        const std::string err = run.file("auto.err");
        EXPECT_EQ(run.status, 0) << err;
        EXPECT_EQ(err, "");
        EXPECT_FALSE(run.file("auto[hand].out").empty());
    }
}

} // namespace
} // namespace tarven::testing
