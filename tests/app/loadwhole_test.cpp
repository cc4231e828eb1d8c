// A project set that holds one value out of its range is refused whole by
// every load of the window, as the unattended load refuses it: File > Load
// project, the recent-project list and File > "Load a waste set" name the
// record (a unit by number, name, the caption of its sheet's row and the
// value) and keep the project open as it was. Before, the window loaded the
// rest and dropped the refinery's steam stripper: it vanished from the
// sheet, the next Update stopped at the unit that ends at it, and a save
// lost it for good.
#include "plantwindowsfixture.h"

#include "session/projectcommands.h"
#include "support/recordpoke.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

namespace fs = std::filesystem;
using tarven::testing::control;

using tarven::testing::pokerecord;
using tarven::testing::readrecord;

class LoadWhole : public PlantWindowsFixture {
protected:
    tarven::testing::TempDir dir;

    // The refinery's set copied into the scratch folder as <name>, the
    // copy spoiled by `spoil` (given the copy's base name).
    std::string spoiledset(const std::string& name, const std::function<void(const std::string&)>& spoil) {
        const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "refinery-plant/refinery";
        const std::string base = dir.file(name);
        for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
            fs::copy_file(from + ext, base + ext, fs::copy_options::overwrite_existing);
        spoil(base);
        return base;
    }

    // What the open project is, as the user and a save see it.
    struct Open {
        decltype(Project::units) units;
        decltype(Project::unittemplates) templates;
        decltype(Project::wastes) wastes;
        decltype(Project::compounds) compounds;
        int unitcount = 0, wastecount = 0;
        std::string name, caption;
        bool operator==(const Open&) const = default;
    };
    Open open() const {
        const Project& p = session->project;
        return Open{p.units,     p.unittemplates, p.wastes,       p.compounds,
                    p.unitcount, p.wastecount,    p.projectname,
                    control<QLabel>(window.get(), "Label8")->text().toStdString()};
    }
};

// Each kind of record a load checks, spoiled in turn, through File > Load
// project and then through the recent-project entry the refused file took.
TEST_F(LoadWhole, TheWindowsLoadsRefuseASetWithAValueOutOfItsRangeWhole) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> spoil;
        std::string said; // after the member's path
    } cases[] = {
        {"the steam stripper with -1 stages",
         [](const std::string& base) { pokerecord<unitrec>(base + ".wwd", 6, [](unitrec& u) { u.cmarea = -1; }); },
         ".wwd record 6: unit 6 (steam stripper): \"stages, count\" (cmarea) value -1 is not above 0"},
        {"a general setting: a wind speed below 0",
         [](const std::string& base) {
             pokerecord<unitrec>(base + ".wwa", generalSettingsTemplate, [](unitrec& u) { u.dissol = -5; });
         },
         ".wwa record 50 (the general settings): field wind speed (dissol) value -5 is negative"},
        {"a waste flow below 0",
         [](const std::string& base) { pokerecord<wasterec>(base + ".www", 2, [](wasterec& w) { w.flow = -20; }); },
         ".www record 2 (waste 1): field flow value -20 is negative"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string base = spoiledset("spoiled" + std::to_string(++n), c.spoil);
        const std::string told =
            "project not loaded: values of " + base + ".wwd are out of their range:\n" + base + c.said;
        loadplant("refinery-plant", "refinery");
        const Open before = open();
        ASSERT_EQ(before.units[6].type, 19);

        headless.messages.shown.clear();
        headless.files.answers = {base + ".wwd"};
        clickmenu("mnufile", "cmdload");
        ASSERT_EQ(said(), std::vector<std::string>{told});
        EXPECT_EQ(headless.messages.shown[0].title, "Load Project Files");
        EXPECT_TRUE(open() == before) << "the project open is kept";

        // The recent list keeps the plant that loaded. A recent entry that
        // names the set (as a load before it was spoiled put it there) is
        // refused alike, and keeps its place.
        auto* recent = control<QAction>(window.get(), "cmdlastfile", 0);
        ASSERT_TRUE(recent && recent->isVisible());
        EXPECT_EQ(recent->text().toStdString().find("spoiled"), std::string::npos) << recent->text().toStdString();
        grlist(*session, base + ".wwd");
        ASSERT_EQ(recent->text().toStdString().find("spoiled" + std::to_string(n)) == std::string::npos, false)
            << recent->text().toStdString();
        headless.messages.shown.clear();
        recent->trigger();
        QApplication::processEvents();
        EXPECT_EQ(said(), std::vector<std::string>{told});
        EXPECT_TRUE(open() == before) << "the project open is kept";
    }

    // The project kept calculates, and a save writes the stripper whole.
    updated();
    const std::string kept = dir.file("kept.wwd");
    headless.files.answers = {kept};
    headless.messages.answers = {platform::Answer::Ok};
    headless.messages.shown.clear();
    clickmenu("mnufile", "cmdsave");
    EXPECT_EQ(said(), std::vector<std::string>{"You may save the project files " + kept + " if you continue."});
    const unitrec stripper = readrecord<unitrec>(kept, 6);
    EXPECT_EQ(stripper.type, 19);
    EXPECT_EQ(stripper.cmarea, 10.0f);
}

// File > "Load a waste set" of a set whose waste 1 flows -20 L/s: the wastes
// and compounds of the open project stay; before, waste 1 was left blank and
// the rest taken.
TEST_F(LoadWhole, AWasteSetWithAWasteOutOfItsRangeIsRefusedWhole) {
    const std::string base = spoiledset("wastes", [](const std::string& b) {
        pokerecord<wasterec>(b + ".www", 2, [](wasterec& w) { w.flow = -20; });
        pokerecord<wasterec>(b + ".www", 3, [](wasterec& w) { w.flow = 99; });
    });
    loadplant("refinery-plant", "refinery");
    const Open before = open();
    ASSERT_NE(before.wastes[2].flow, 99.0f);
    headless.messages.shown.clear();
    headless.files.answers = {base + ".www"};
    clickmenu("mnufile", "cmdloadwasteset");
    ASSERT_EQ(said().size(), 2u);
    EXPECT_EQ(said()[0], "loading waste set");
    EXPECT_EQ(said()[1], "waste set not loaded: values of " + base + ".www are out of their range:\n" + base +
                             ".www record 2 (waste 1): field flow value -20 is negative");
    EXPECT_TRUE(open() == before);
}

} // namespace
} // namespace tarven::app
