// Units > "Reconnect units" and "Add a line" on the shipped plants, brought
// in by the sheet imports and loaded from their sets, driven through the
// menus: every unit keeps its start and end unit and Update its figures.
// Before, Reconnect looked for a unit's downstream unit on its own sheet
// only and made every line to another sheet an exit (the municipal works'
// manhole 3 ended at itself, and the clarifiers, basin and outfall carried
// nothing), ended the meat packer's links to the odour control at
// themselves and turned two links to the water recycle; "Add a line" ran
// it over every unit. A change the places on the sheet do ask for is
// listed, and Cancel puts it back.
#include "plantwindowsfixture.h"
#include "session/projectcommands.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace tarven::app::reconnecttable {
namespace {

// Each unit's type, start unit and end unit.
struct Link {
    int type, start, end;
    bool operator==(const Link&) const = default;
};

class ReconnectTable : public PlantWindowsFixture {
protected:
    std::vector<Link> links() const {
        std::vector<Link> out;
        for (int n = 1; n <= session->project.unitcount; ++n) {
            const unitrec& u = session->project.units[static_cast<std::size_t>(n)];
            out.push_back({u.type, u.startunit, u.endunit});
        }
        return out;
    }
    // Every compound calculated by Update: units 1 to `units`' figures.
    std::map<std::string, std::vector<float>> everycompound(int units) {
        std::vector<int> all(static_cast<std::size_t>(units));
        std::iota(all.begin(), all.end(), 1);
        return compoundfigures(all);
    }
    void importsheets(const std::string& base) {
        headless.files.answers = {base + ".unt", base + ".cmp", base + ".was"};
        for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"})
            tarven::testing::control<QAction>(window.get(), item)->trigger();
        QTest::mouseClick(mainbutton("Command6"), Qt::LeftButton);
    }
};

struct Plant {
    const char* what;
    std::function<void()> bring;
};

TEST_F(ReconnectTable, ReconnectAndAddALineKeepEveryPlant) {
    const std::string examples = TARVEN_EXAMPLES_DIR, fixtures = TARVEN_FACILITY_FIXTURES;
    const std::vector<Plant> plants = {
        {"the municipal works imported", [&, this] { importsheets(examples + "municipal/municipal"); }},
        {"the process plant imported", [&, this] { importsheets(examples + "process/process"); }},
        {"the meat packer imported", [&, this] { importsheets(fixtures + "meat-packing/meat"); }},
        {"the meat packer loaded from its set", [this] { loadplant("meat-packing", "meat"); }},
        {"the refinery imported", [&, this] { importsheets(fixtures + "refinery-plant/hand"); }},
        {"the refinery loaded from its set", [this] { loadplant("refinery-plant", "refinery"); }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        headless.messages.answers.clear();
        // The plant before, not saved, is let go.
        if (projectchanged(*session)) headless.messages.answers = {platform::Answer::No};
        clickmenu("mnufile", "cmdnew");
        plant.bring();
        const int units = session->project.unitcount;
        ASSERT_GT(units, 0);
        const std::vector<Link> before = links();
        const auto figures = everycompound(units);

        // Reconnect: nothing to change, nothing said.
        headless.messages.shown.clear();
        clickmenu("mnuunits", "cmdrecon");
        EXPECT_EQ(said(), std::vector<std::string>{});
        EXPECT_TRUE(links() == before);
        expectsamefigures(figures, everycompound(units));

        // "Add a line" from the last exit to a lone exit laid far off on its
        // sheet: the line joins the two, and nothing else changes.
        int exit = 0;
        for (int n = 1; n <= units; ++n) {
            const unitrec& u = session->project.units[static_cast<std::size_t>(n)];
            if (u.type == 46 && u.endunit == n) exit = n;
        }
        ASSERT_NE(exit, 0);
        const int sheet = session->project.units[static_cast<std::size_t>(exit)].sheet;
        window->sheet().Label6Click(sheet - 1);
        unitrec& lone = place(units + 1, 46, 9000, 9000, 9000, 9000);
        lone.sheet = static_cast<std::int16_t>(sheet);
        const std::vector<Link> laid = links();
        rangedialog("cmdaddline", -1, {exit, units + 1, 46});
        ASSERT_EQ(session->project.unitcount, units + 2) << (said().empty() ? "" : said().back());
        std::vector<Link> expected = laid;
        expected[static_cast<std::size_t>(exit - 1)].end = units + 2;
        expected[static_cast<std::size_t>(units)].start = units + 2;
        expected.push_back({46, exit, units + 1});
        EXPECT_TRUE(links() == expected);
        expectsamefigures(figures, everycompound(units));
    }
}

// The meat packer's vent link DS-1 air to OC (28) laid anew on sheet 2 so
// that its end lies on MH-7's start: Reconnect turns its end there, says so
// naming both units, and Cancel puts it back to the odour control.
TEST_F(ReconnectTable, AChangeThePlacesAskForIsListedAndCancelPutsItBack) {
    loadplant("meat-packing", "meat");
    Project& p = session->project;
    int link = 0, mh7 = 0;
    for (int n = 1; n <= p.unitcount; ++n) {
        const std::string name(p.units[static_cast<std::size_t>(n)].name.trimmed());
        if (name == "DS-1 air to OC") link = n;
        if (name == "MH-7") mh7 = n;
    }
    ASSERT_NE(link, 0);
    ASSERT_NE(mh7, 0);
    unitrec& l = p.units[static_cast<std::size_t>(link)];
    ASSERT_EQ(l.sheet, p.units[static_cast<std::size_t>(mh7)].sheet);
    const int oc = l.endunit;
    ASSERT_NE(oc, link);
    l.xend = static_cast<std::int16_t>(p.units[static_cast<std::size_t>(mh7)].xstart + 40);
    l.yend = static_cast<std::int16_t>(p.units[static_cast<std::size_t>(mh7)].ystart - 40);
    const Project before = p;
    for (const platform::Answer answer : {platform::Answer::Cancel, platform::Answer::Ok}) {
        SCOPED_TRACE(answer == platform::Answer::Ok ? "OK" : "Cancel");
        session->project = before;
        headless.messages.shown.clear();
        headless.messages.answers = {answer};
        clickmenu("mnuunits", "cmdrecon");
        ASSERT_EQ(said().size(), 1u);
        EXPECT_EQ(said()[0], "One unit's links changed as the places on the sheets link the units:\n- " +
                                 before.unitcalled(link) + " now ends at " + before.unitcalled(mh7) +
                                 ", no longer at " + before.unitcalled(oc) +
                                 "\nOK keeps these links. Cancel puts every unit back as it was.");
        if (answer == platform::Answer::Cancel) {
            EXPECT_TRUE(session->project.units == before.units);
        } else {
            EXPECT_EQ(session->project.units[static_cast<std::size_t>(link)].endunit, mh7);
            for (int n = 1; n <= p.unitcount; ++n) {
                const std::size_t k = static_cast<std::size_t>(n);
                if (n != link) {
                    EXPECT_TRUE(session->project.units[k] == before.units[k]) << n;
                }
            }
        }
    }
}

} // namespace
} // namespace tarven::app::reconnecttable
