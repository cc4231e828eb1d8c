// A facility's figures depend on the project alone: an Update after any edit
// (a unit's type changed, a property changed, a unit pasted, deleted or
// renumbered) gives what the same project saved and loaded in a new session
// gives, and the first Update after a load gives what a second one gives.
// Every unit's whole result record is compared, for every project compound.
#include "facilityrun.h"
#include "mainwindowfixture.h"

#include "core/defaults.h"
#include "core/projectfiles.h"
#include "engine/resultrec.h"
#include "session/projectcommands.h"
#include "sheet/unitdefaults.h"
#include "sheet/unitranges.h"
#include "support/windowtest.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

namespace tarven::testing::freshfigures {

std::size_t slot(int i) { return static_cast<std::size_t>(i); }

// The result records of units 1 to unitcount after an Update of each project
// compound in turn (or of compound 1 alone).
using Figures = std::vector<std::vector<resultrec>>;

int compoundcount(const Project& p) {
    int n = 0;
    while (n < lastCompound && p.compounds[slot(n + 1)].number != 0) ++n;
    return n;
}

std::vector<resultrec> unitfigures(const Session& s) {
    return {s.calc.unitresults.begin() + 1, s.calc.unitresults.begin() + 1 + s.project.unitcount};
}

Figures updateeach(Session& s, bool all = true) {
    Figures f;
    const int last = all ? compoundcount(s.project) : 1;
    for (int c = 1; c <= last; ++c) {
        updatewith(s, c);
        f.push_back(unitfigures(s));
    }
    return f;
}

// Where two sets of figures differ: compound, unit and field of each
// difference (at most a few), or nothing when they are equal.
std::string differences(const Figures& a, const Figures& b) {
    if (a.size() != b.size()) return "compounds " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    // A unit deleted last leaves its number in the project until it is
    // saved: the units both hold are compared.
    std::ostringstream out;
    int shown = 0;
    for (std::size_t c = 0; c < a.size(); ++c) {
        for (std::size_t u = 0; u < std::min(a[c].size(), b[c].size()); ++u) {
            if (a[c][u] == b[c][u]) continue;
            for (const ResultSlot& sl : resultslots()) {
                const double x = slotvalue(a[c][u], sl.slot), y = slotvalue(b[c][u], sl.slot);
                if (x != y && shown++ < 8)
                    out << "compound " << c + 1 << " unit " << u + 1 << " " << sl.name << ": " << x << " and " << y
                        << "\n";
            }
            if (a[c][u].divslots != b[c][u].divslots && shown++ < 8)
                out << "compound " << c + 1 << " unit " << u + 1 << " diversion slots\n";
        }
    }
    return out.str();
}

// A program started on an empty project that loads the set `path` by name.
struct Loaded {
    FacilityRun run{""};
    Session& s = *run.s;
    bool ok = false;
    explicit Loaded(const std::string& path) {
        run.headless.messages.answers = {platform::Answer::Ok};
        s.project.loadname = path;
        s.project.loadbyname = 1;
        ok = cmdload(s);
    }
};

// The figures the project of `s` gives when it is saved and loaded by a new
// program.
Figures savedandloaded(Session& s, const std::string& folder, bool all = true) {
    const std::string path = folder + "saved.wwd";
    if (!saveproject(s, path)) {
        ADD_FAILURE() << "not saved";
        return {};
    }
    Loaded fresh(path);
    EXPECT_TRUE(fresh.ok);
    return updateeach(fresh.s, all);
}

// "Change unit" to type t, as a pick in the unit-type list makes it.
void changetype(Session& s, int n, int t) {
    unitrec& u = s.project.units[slot(n)];
    if (u.type == t) return;
    u.type = static_cast<std::uint8_t>(t);
    u.stat1 = 0;
    DefaultsWork w = s.defaults();
    showtypedefaults(w, n);
}

// A drain hub laid by hand as unit n, from the type's default record, ending
// at unit `end` and fed by waste `waste`.
void layhub(Project& p, int n, int end, int waste) {
    unitrec& u = p.units[slot(n)];
    u = p.unittemplates[3];
    u.type = 3;
    u.name = "hub laid by hand";
    u.sheet = 1;
    u.stat1 = 1;
    u.endunit = static_cast<std::int16_t>(end);
    u.waste = static_cast<std::int16_t>(waste);
    const unitrec& down = p.units[slot(end)];
    u.xstart = static_cast<std::int16_t>(down.xstart - 600);
    u.ystart = static_cast<std::int16_t>(down.ystart + 900);
    u.xend = down.xstart;
    u.yend = down.ystart;
    if (p.unitcount < n) p.unitcount = static_cast<std::int16_t>(n);
}

// The process example with two drain hubs laid by hand: 13 (washdown) ends
// at 12, which ends at the oil-water separator, unit 7.
void withhandhubs(Session& s) {
    layhub(s.project, 12, 7, 0);
    layhub(s.project, 13, 12, 2);
}

void paste(Session& s, int from, int to) {
    s.window.selectedunit = static_cast<std::int16_t>(from);
    sheet::copyunit(s);
    sheet::pasteunitparms(s, to);
}

struct Edit {
    std::string what;
    std::function<void(Session&)> edit;
};

// Each edit on the project as `start` leaves it, after an Update of every
// compound: Update after the edit against the saved and loaded project.
void expecteditsequalsavedandloaded(const std::function<std::unique_ptr<FacilityRun>()>& start,
                                    const std::vector<Edit>& edits, bool all = true) {
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        const std::unique_ptr<FacilityRun> run = start();
        ASSERT_TRUE(run && run->s);
        Session& s = *run->s;
        updateeach(s, all);
        e.edit(s);
        const Figures edited = updateeach(s, all);
        EXPECT_EQ(differences(edited, savedandloaded(s, run->work, all)), "");
    }
}

std::unique_ptr<FacilityRun> example(const std::string& name) {
    auto run = std::make_unique<FacilityRun>(name);
    EXPECT_EQ(run->status, 0) << run->file("auto.err");
    return run;
}

std::unique_ptr<FacilityRun> refineryplant() {
    auto run = std::make_unique<FacilityRun>("");
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "refinery-plant/refinery";
    for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
        std::filesystem::copy_file(from + ext, run->work + "refinery" + ext);
    run->headless.messages.answers = {platform::Answer::Ok};
    run->s->project.loadname = run->work + "refinery.wwd";
    run->s->project.loadbyname = 1;
    EXPECT_TRUE(cmdload(*run->s));
    return run;
}

TEST(FreshFigures, EveryEditOfTheProcessExampleGivesTheFiguresOfItsSavedAndLoadedProject) {
    auto delete_ = [](int n) {
        return [n](Session& s) {
            Engine e = s.engine();
            EXPECT_TRUE(sheet::deleteunit(e, n).ok());
        };
    };
    auto renumber = [](int a, int b) {
        return [a, b](Session& s) { EXPECT_TRUE(sheet::renumberunits(s.project, a, b).ok()); };
    };
    const std::vector<Edit> edits = {
        {"hub 12 changed to a steam stripper",
         [](Session& s) {
             withhandhubs(s);
             updateeach(s);
             changetype(s, 12, 19);
         }},
        {"the separator changed to a steam stripper", [](Session& s) { changetype(s, 7, 19); }},
        {"the basin changed to a storage tank", [](Session& s) { changetype(s, 8, 34); }},
        {"the lift station changed to a manhole", [](Session& s) { changetype(s, 6, 5); }},
        {"the property sheet of the basin: 35 C", [](Session& s) { s.project.units[8].temp = 35; }},
        {"the trench pasted onto manhole 1", [](Session& s) { paste(s, 3, 4); }},
        {"drain hub B deleted", delete_(2)},
        {"hand hub 13 deleted", [&](Session& s) {
             withhandhubs(s);
             updateeach(s);
             delete_(13)(s);
         }},
        {"the trench and the basin renumbered", renumber(3, 8)},
        {"the first hub and the outfall renumbered", renumber(1, 10)},
        {"the lift station and the separator renumbered", renumber(6, 7)},
    };
    expecteditsequalsavedandloaded([] { return example("process"); }, edits);
}

// Unit 12, a drain hub laid by hand below another (13), changed to every
// type a unit can take: only compound 1.
TEST(FreshFigures, AHubChangedToEveryTypeGivesTheFiguresOfItsSavedAndLoadedProject) {
    std::vector<Edit> edits;
    for (int t = 1; t <= 62; ++t) {
        if (t == 3 || t == 16 || (t >= 47 && t <= 50)) continue;
        edits.push_back({"hub 12 changed to type " + std::to_string(t), [t](Session& s) {
                             withhandhubs(s);
                             updateeach(s, false);
                             changetype(s, 12, t);
                         }});
    }
    expecteditsequalsavedandloaded([] { return example("process"); }, edits, false);
}

TEST(FreshFigures, EveryEditOfTheRefineryPlantGivesTheFiguresOfItsSavedAndLoadedProject) {
    const std::vector<Edit> edits = {
        {"the stripper changed to an open surface", [](Session& s) { changetype(s, 6, 21); }},
        {"the separator changed to a steam stripper", [](Session& s) { changetype(s, 5, 19); }},
        {"the lift station changed to a manhole", [](Session& s) { changetype(s, 3, 5); }},
        {"the property sheet of the tank: 30 C", [](Session& s) { s.project.units[7].temp = 30; }},
        {"the separator pasted onto the tank", [](Session& s) { paste(s, 5, 7); }},
        {"the link to the tank deleted",
         [](Session& s) {
             Engine e = s.engine();
             EXPECT_TRUE(sheet::deleteunit(e, 13).ok());
         }},
        {"the lift station and the clarifier renumbered",
         [](Session& s) { EXPECT_TRUE(sheet::renumberunits(s.project, 3, 8).ok()); }},
        {"the stripper and the link to the separator renumbered",
         [](Session& s) { EXPECT_TRUE(sheet::renumberunits(s.project, 6, 12).ok()); }},
    };
    expecteditsequalsavedandloaded(refineryplant, edits);
}

// Load a set, Update each compound once, then once more: the same figures,
// and the same unit records.
void expectfirstupdateaslater(const std::string& set) {
    Loaded l(set);
    ASSERT_TRUE(l.ok);
    const Figures first = updateeach(l.s);
    const std::vector<std::uint8_t> records = projectimage(l.s.project);
    const Figures second = updateeach(l.s);
    EXPECT_EQ(differences(first, second), "");
    EXPECT_TRUE(records == projectimage(l.s.project)) << "the second Update changed the unit records";
}

TEST(FreshFigures, TheFirstUpdateAfterALoadGivesTheFiguresOfTheSecond) {
    for (const char* name : {"process", "municipal", "farm"}) {
        SCOPED_TRACE(name);
        const auto run = example(name);
        const std::string set = run->work + "example.wwd";
        ASSERT_TRUE(saveproject(*run->s, set));
        expectfirstupdateaslater(set);
    }
    for (const char* fixture : {"refinery-plant/refinery", "pharma-plant/pharma", "hand-laid-plant/myplant"}) {
        SCOPED_TRACE(fixture);
        TempDir d;
        const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + fixture;
        for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
            std::filesystem::copy_file(from + ext, d.file(std::string("plant") + ext));
        expectfirstupdateaslater(d.file("plant.wwd"));
    }
}

// The pharma plant's condenser (unit 10) sends its condensate to the exit,
// unit 11: the first Update after the load routes it there.
TEST(FreshFigures, ThePharmaCondensateReachesItsExitOnTheFirstUpdate) {
    LaidPlant plant("pharma-plant", "pharma");
    ASSERT_TRUE(plant.load());
    plant.update(1);
    const unitrec& exit = plant.s.project.units[11];
    const resultrec& r = plant.s.calc.unitresults[11];
    EXPECT_GT(exit.wflow, 0);
    EXPECT_FLOAT_EQ(exit.wflow, plant.s.project.units[10].twastef);
    EXPECT_GT(r.cin, 0);
}

} // namespace tarven::testing::freshfigures

namespace tarven::app {
namespace {

using tarven::testing::control;

// Through the window: the process example imported, two drain hubs laid as
// 12 and 13, Update; the pop-up's "Change unit" on 12 and a steam stripper
// picked in the unit-type list; Update. A new program that loads the saved
// project gives the same figures.
class ChangeUnitWindowTest : public MainWindowFixture {};

TEST_F(ChangeUnitWindowTest, AStripperInPlaceOfAHubGivesTheFiguresOfTheSavedProject) {
    click(3000, 3000);
    importfacility("process");
    tarven::testing::freshfigures::withhandhubs(*session);
    headless.messages.answers = {};
    update();
    QGroupBox* popup = popupof(12);
    ASSERT_TRUE(popup);
    QTest::mouseClick(control<QPushButton>(popup, "Command4"), Qt::LeftButton);
    auto* list = control<QListWidget>(window.get(), "List1");
    ASSERT_TRUE(list && list->isVisible());
    QListWidgetItem* stripper = list->item(18); // type 19
    list->scrollToItem(stripper);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(stripper).center());
    ASSERT_EQ(session->project.units[12].type, 19);
    update();
    const tarven::testing::freshfigures::Figures shown{tarven::testing::freshfigures::unitfigures(*session)};
    EXPECT_EQ(tarven::testing::freshfigures::differences(shown, tarven::testing::freshfigures::savedandloaded(*session, sets.path(), false)), "");
}

// Units > "Renumber a line" on the process example, the trench and the
// basin (3 and 8), then Update: the figures of the saved project loaded by a
// new program.
TEST_F(ChangeUnitWindowTest, RenumberedUnitsGiveTheFiguresOfTheSavedProject) {
    click(3000, 3000);
    importfacility("process");
    headless.messages.answers = {};
    update();
    control<QAction>(window.get(), "cmdrenumber", 0)->trigger();
    for (const auto& [box, text] : {std::pair{"Text4", "3"}, std::pair{"Text5", "8"}}) {
        auto* t = control<QLineEdit>(window.get(), box);
        ASSERT_TRUE(t);
        t->selectAll();
        QTest::keyClicks(t, QString::fromLatin1(text));
    }
    QTest::mouseClick(control<QPushButton>(window.get(), "Command21"), Qt::LeftButton);
    ASSERT_EQ(session->project.units[3].type, 26);
    ASSERT_EQ(session->project.units[8].type, 2);
    update();
    const tarven::testing::freshfigures::Figures shown{tarven::testing::freshfigures::unitfigures(*session)};
    EXPECT_EQ(tarven::testing::freshfigures::differences(
                  shown, tarven::testing::freshfigures::savedandloaded(*session, sets.path(), false)),
              "");
}

} // namespace
} // namespace tarven::app
