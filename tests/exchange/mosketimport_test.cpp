// The predecessor project import command and its conversion log, headless,
// on fixture .cwd/.ccc pairs with scripted dialogs.
#include "exchange/mosketimport.h"

#include "../session/sessionfixture.h"
#include "core/wastegrid.h"
#include "engine/driver.h"
#include "engine/sums.h"
#include "engine/unitparms.h"
#include "mosketitems.h"
#include "support/numberneighbours.h"
#include "session/projectcommands.h"

#include <filesystem>
#include <fstream>
#include <limits>

namespace tarven::exchange {
namespace {

namespace fs = std::filesystem;

// What an import may change.
bool sameMosketimport(const Project& a, const Project& b) {
    return a.units == b.units && a.unitcount == b.unitcount && a.unittemplates == b.unittemplates &&
           a.wastes == b.wastes && a.wastecount == b.wastecount && a.compounds == b.compounds && a.sysdesc == b.sysdesc;
}

compoundrec companionrecord(std::int16_t number, const std::string& name, char mark = ' ', float factor = 0) {
    compoundrec r;
    r.number = number;
    r.name = name;
    r.name.resize(40, ' ');
    r.tail = std::string("     ") + ' ' + mark;
    r.tempfactor = factor;
    return r;
}

std::vector<std::string> split(const std::string& text, const std::string& by) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(by, start)) != std::string::npos; start = at + by.size())
        out.push_back(text.substr(start, at - start));
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

class MosketImport : public testing::SessionTest {
public:
    void SetUp() override {
        SessionTest::SetUp();
        refreshgrid(view().grid(), {});
        // Three compounds from the master database (95 benzene).
        items.results[44] = 3;
        items.results[111] = 95;
        items.results[112] = 95;
        items.results[113] = 0;
        items.results[131] = 1;
        items.results[132] = 2;
        items.results[133] = 3;
        items.parms[841] = 3; // no version fix-ups
        items.parms[321] = 400;
        items.parms[322] = 21;
        items.parms[323] = 0.03f;
        items.parms[324] = 500;
        items.parms[325] = 60;
        // Collection line: a type-1 element (kind 27 with value 13 = 1) and
        // two manholes (kind 25), flows growing only by their own inflows.
        items.element(16, {{0, 27}, {1, 1}, {13, 1}, {6, 0.001f}, {10, 0.001f}, {2, 18}});
        items.element(17, {{0, 25}, {1, 1}, {6, 0.002f}, {10, 0.003f}});
        items.element(18, {{0, 25}, {1, 1}, {6, 0.001f}, {10, 0.004f}});
        // Plant: three parallel clarifiers (kind 21), then a kind-5 unit.
        items.element(1, {{0, 21}, {1, 3}, {2, 7.5f}});
        items.element(2, {{0, 5}, {1, 1}});
    }
    // Writes the pair and answers the next file dialog with it.
    std::string pair(const std::string& name, const std::vector<compoundrec>& companion) {
        d.write(name + ".cwd", items.text());
        Bytes bytes;
        for (const compoundrec& r : companion) {
            Bytes one = packCompound(r);
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        if (!companion.empty()) d.write(name + ".ccc", bytes);
        headless.files.answers.push_back(d.file(name + ".cwd"));
        return d.file(name + ".cwd");
    }
    MosketImportEnd import() {
        return cmdmosketimp(*s, log, [this] { ++sheet1; });
    }
    void addcompounds(int n) {
        for (int i = 1; i <= n; ++i) {
            s->project.compounds[i] = companionrecord(static_cast<std::int16_t>(i), "own " + std::to_string(i));
            view().compoundlist.append(s->project.compounds[i].name);
        }
    }
    // A new session and the fixture's items, no companion file and no
    // message or file answer left: the start of one case of a table.
    void freshcase() {
        s = std::make_unique<Session>(headless.platform());
        items = FileItems{};
        SetUp();
        headless.messages.shown.clear();
        headless.files.answers.clear();
        fs::remove_all(d.file("plant.ccc"));
    }
    std::string logtext() const { return testing::readFile(work(mosketLogName)); }
    std::string lastmessage() const {
        return headless.messages.shown.empty() ? std::string() : headless.messages.shown.back().text;
    }
    Project& p() { return s->project; }
    testing::TempDir& dir() { return d; }

    FileItems items;
    MosketLogState log;
    int sheet1 = 0;
};

TEST_F(MosketImport, CancelledDialogMakesOnlyTheEndActions) {
    addcompounds(2);
    const Project before = p();
    EXPECT_EQ(import(), MosketImportEnd::Cancelled);
    ASSERT_EQ(headless.files.asked.size(), 1u);
    EXPECT_EQ(headless.files.asked[0].title, "Open MOSKET files");
    EXPECT_EQ(headless.files.asked[0].defaultExtension, "cwd");
    EXPECT_EQ(headless.messages.shown.size(), 1u) << "the opening message only";
    EXPECT_EQ(headless.messages.shown[0].title, "");
    EXPECT_EQ(view().compoundlist.selected, 0);
    EXPECT_EQ(sheet1, 1);
    EXPECT_EQ(s->window.currentsheet, 1);
    EXPECT_TRUE(sameMosketimport(p(), before));
}

TEST_F(MosketImport, EmptyProjectGetsTheCompoundsInflowsAndSettings) {
    items.title = "\"A title that is well over forty characters long\"";
    const std::string path = pair("plant", {companionrecord(0, "zero"), companionrecord(2000, "too far"),
                                            companionrecord(7, "marked", 'x', 12.5f)});
    p().wastes[2].temp = 17;
    p().wastes[2].solids = 9;
    p().wastes[2].name = "kept";
    p().wastes[1].flow = 5;
    EXPECT_EQ(import(), MosketImportEnd::Imported) << lastmessage();
    EXPECT_EQ(p().sysdesc.maintitle.str(), "A title that is well over forty characte");
    // Record numbers 95, 95, 0: the first two from the master database (the
    // companion's numbers 0 and 2000 do not count), the third from the
    // companion record, whose mark gives 12.5 ppm.
    EXPECT_NE(p().compounds[1].name.find("benzene"), std::string::npos);
    EXPECT_NE(p().compounds[2].name.find("benzene"), std::string::npos);
    EXPECT_EQ(p().compounds[3].name.substr(0, 6), "marked");
    EXPECT_EQ(p().compounds[3].tempfactor, 0);
    EXPECT_EQ(view().compoundlist.entries.size(), 3u);
    EXPECT_EQ(view().grid().text(wasteGridFieldRows + 3, 0).substr(0, 6), "marked");
    // Waste 1 has a flow: the inflows go to wastes 2 and 3.
    const wasterec& collection = p().wastes[2];
    const wasterec& plant = p().wastes[3];
    EXPECT_FLOAT_EQ(collection.flow, 1);
    for (int k : {1, 3, 50, 100}) EXPECT_FLOAT_EQ(collection.conc[k], 0.000001f);
    EXPECT_EQ(collection.temp, 17);
    EXPECT_EQ(collection.solids, 9);
    EXPECT_EQ(collection.name.trimmed(), "kept");
    EXPECT_FLOAT_EQ(plant.flow, 30);
    EXPECT_EQ(plant.dissolved, 500);
    EXPECT_EQ(plant.solids, 60);
    EXPECT_EQ(plant.conc[1], 1);
    EXPECT_EQ(plant.conc[2], 2);
    EXPECT_EQ(plant.conc[3], 12.5f);
    EXPECT_EQ(p().generalSettings().windSpeed(), 400);
    EXPECT_EQ(p().generalSettings().record().temp, 21);
    EXPECT_GE(p().wastecount, 3);
    EXPECT_GT(p().unitcount, 0);
    EXPECT_EQ(view().compoundlist.selected, 0);
    EXPECT_EQ(sheet1, 1);
}

TEST_F(MosketImport, CompoundsFollowTheProjectsOwnAndReadTheirCompanionRecords) {
    addcompounds(5);
    const auto own = p().compounds;
    items.results[111] = 0;
    items.results[112] = 0;
    compoundrec first = companionrecord(12, "first");
    first.hl = 1000; // the largest Henry's law constant a compound may have
    pair("plant", {first, companionrecord(0, "not counted"), companionrecord(13, "upper", 'X', 9)});
    p().compounds[7] = companionrecord(44, "slot seven");
    for (int w = 1; w <= 3; ++w) p().wastes[w].flow = 1;
    ASSERT_EQ(import(), MosketImportEnd::Imported) << lastmessage();
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(p().compounds[i], own[i]);
    EXPECT_EQ(p().compounds[6].name.substr(0, 5), "first");
    EXPECT_FLOAT_EQ(p().compounds[6].hl, 1000);
    EXPECT_EQ(p().compounds[7].name.substr(0, 10), "slot seven") << "record 0 and companion number 0";
    EXPECT_EQ(p().compounds[8].name.substr(0, 5), "upper");
    // Wastes 4 and 5; an upper-case X is no mark.
    EXPECT_FLOAT_EQ(p().wastes[4].flow, 1);
    EXPECT_FLOAT_EQ(p().wastes[5].flow, 30);
    EXPECT_EQ(p().wastes[5].conc[8], 3);
    EXPECT_EQ(view().compoundlist.entries.size(), 8u);
}

TEST_F(MosketImport, RefusalsLeaveTheProjectAsItWas) {
    // Each refusal says why and what to do.
    struct Case {
        const char* what;
        std::function<void(MosketImport&)> setup;
        const char* expected;
        const char* todo;
    } cases[] = {
        {"every waste in use",
         [](MosketImport& t) {
             for (int w = 1; w <= lastWaste; ++w) t.p().wastes[w].flow = 1;
         },
         "free wastes",
         "Make room in this project (set the flow of wastes it does not use to 0 in the waste grid), or choose "
         "File > \"New project\" first, then import the file again"},
        {"98 compounds and 5 more",
         [](MosketImport& t) {
             t.addcompounds(98);
             t.items.results[44] = 5;
         },
         "compounds",
         "Make room in this project (remove compounds it does not need from its compound list), or choose "
         "File > \"New project\" first, then import the file again"},
        {"a return line to element 16",
         [](MosketImport& t) { t.items.element(1, {{18, 0.01f}, {19, 16}}); },
         "element",
         "the file is not imported. Correct value 19 of element 1 (the plant element its flow returns to) in the "
         "file"},
        {"a companion file that is a folder", [](MosketImport& t) { t.dir().folder("plant.ccc"); }, "plant.ccc",
         "put the one the predecessor program saved there, or remove what stands in its place"},
    };
    for (const auto& c : cases) {
        freshcase();
        c.setup(*this);
        const Project before = p();
        pair("plant", {});
        EXPECT_EQ(import(), MosketImportEnd::Failed) << c.what;
        EXPECT_TRUE(sameMosketimport(p(), before)) << c.what;
        EXPECT_EQ(lastmessage().rfind("error loading MOSKET file: ", 0), 0u) << c.what << ": " << lastmessage();
        EXPECT_NE(lastmessage().find(c.expected), std::string::npos) << c.what << ": " << lastmessage();
        EXPECT_NE(lastmessage().find(c.todo), std::string::npos) << c.what << ": " << lastmessage();
        EXPECT_EQ(sheet1, 0) << c.what;
    }
}

TEST_F(MosketImport, ValuesOutOfRangeAreRefusedNamingFileElementFieldAndValue) {
    compoundrec infinite = companionrecord(7, "infinite");
    infinite.hl = std::numeric_limits<float>::infinity();
    compoundrec insoluble = companionrecord(7, "insoluble");
    insoluble.hl = 2000;
    struct Case {
        const char* what;
        std::function<void(MosketImport&)> setup;
        std::vector<compoundrec> companion;
        std::string expected; // after the path
    } cases[] = {
        {"a count of parallel units beyond any int",
         [](MosketImport& t) { t.items.element(1, {{1, 1e30f}}); }, {},
         " element 1: field value 1 value 1.00000002e+30 is more parallel units than a project holds (400)"},
        {"a negative diameter of a collection element",
         [](MosketImport& t) { t.items.element(17, {{8, -2}}); }, {},
         " element 17: field value 8 value -2 is negative"},
        {"an opening code no code can be",
         [](MosketImport& t) { t.items.element(18, {{13, 1e31f}}); }, {},
         " element 18: field value 13 value 9.99999985e+30 is not a code"},
        {"a negative plant inflow", [](MosketImport& t) { t.items.parms[323] = -1; }, {},
         ": field parmlist(323) value -1 is negative"},
        // The wind speed, held to the general settings' range.
        {"a negative wind", [](MosketImport& t) { t.items.parms[321] = -5; }, {},
         ": field parmlist(321) (wind speed) value -5 is negative"},
        {"a wind beyond the highest gust on record", [](MosketImport& t) { t.items.parms[321] = 1e30f; }, {},
         ": field parmlist(321) (wind speed) value 1.00000002e+30 is above 11300 cm/s (113 m/s), the highest surface "
         "wind gust on record"},
        {"a compound record number beyond any record",
         [](MosketImport& t) { t.items.results[111] = 1e30f; }, {},
         ": field resultlist(111) value 1.00000002e+30 is not a compound database record number"},
        {"a negative concentration", [](MosketImport& t) { t.items.results[132] = -3; }, {},
         ": field resultlist(132) value -3 is negative"},
        // Area times vent factor: finite values whose product is not.
        {"a vent flow beyond single precision",
         [](MosketImport& t) { t.items.element(17, {{3, 3e38f}, {4, 3e38f}}); }, {},
         ", element 17, unit 3: field vent value -inf is not a finite number"},
        {"a companion record with an infinite constant", [](MosketImport&) {}, {companionrecord(0, "kept"), infinite},
         "plant.ccc record 2: field hl value inf is not a finite number"},
        {"a companion record with a Henry's law constant above the largest", [](MosketImport&) {},
         {companionrecord(0, "kept"), insoluble},
         "plant.ccc record 2: field hl value 2000 is above 1000 atm-m3/mol (55555000 y/x), the largest Henry's law "
         "constant the treatment models take"},
        // What a plant element sends on (value 18, m3/s) against the 0.03
        // m3/s of the plant inflow; element 1 makes three parallel units.
        {"a negative return to element 1",
         [](MosketImport& t) { t.items.element(2, {{18, -5000}, {19, 1}}); }, {},
         " element 2: field value 18 value -5000 is negative"},
        {"a negative flow sent on to nothing",
         [](MosketImport& t) { t.items.element(1, {{18, -0.001f}}); }, {},
         " element 1: field value 18 value -0.00100000005 is negative"},
        {"a negative return from an element that does not exist",
         [](MosketImport& t) { t.items.element(9, {{18, -0.001f}, {19, 1}}); }, {},
         " element 9: field value 18 value -0.00100000005 is negative"},
        {"more sent on than the plant receives",
         [](MosketImport& t) { t.items.element(1, {{18, 5000}, {19, 2}}); }, {},
         " element 1: field value 18 value 5000 is more than the 0.03 m3/s the element receives"},
        // Its own return does not count as received: 3e35 m3/s back to
        // element 1 is more than element 2 gets from the plant.
        {"an absurd return to element 1",
         [](MosketImport& t) { t.items.element(2, {{18, 3e35f}, {19, 1}}); }, {},
         " element 2: field value 18 value 2.99999992e+35 is more than the 0.03 m3/s the element receives"},
        {"a return larger than the flow the element receives",
         [](MosketImport& t) { t.items.element(2, {{18, 0.031f}, {19, 1}}); }, {},
         " element 2: field value 18 value 0.0309999995 is more than the 0.03 m3/s the element receives"},
        {"a flow sent on by an element that does not exist",
         [](MosketImport& t) { t.items.element(3, {{18, 0.001f}}); }, {},
         " element 3: field value 18 value 0.00100000005 is sent on by an element that does not exist"},
        {"more taken off before element 1 than the plant receives",
         [](MosketImport& t) { t.items.parms[18] = 0.04f; }, {},
         ": field parmlist(18) value 0.0399999991 is more than the 0.03 m3/s of the plant inflow"},
    };
    for (const auto& c : cases) {
        freshcase();
        c.setup(*this);
        const Project before = p();
        const std::string path = pair("plant", c.companion);
        EXPECT_EQ(import(), MosketImportEnd::Failed) << c.what;
        EXPECT_TRUE(sameMosketimport(p(), before)) << c.what;
        const std::string named = c.companion.empty() ? path + c.expected : d.file(c.expected);
        // What to correct, and where.
        const std::string again = " (or in the project the predecessor program saved it from, saving it again), then "
                                  "import the file again";
        std::string todo = "; the file is not imported. Correct that value in plant.cwd" + again;
        if (!c.companion.empty()) todo = "; the file is not imported. Correct record 2 in plant.ccc" + again;
        else if (c.expected.rfind(", element 17, unit", 0) == 0)
            todo = "; the file is not imported. The import works that field out from the values of element 17: "
                   "correct them in the file" + again;
        else if (c.expected.rfind(" element ", 0) == 0)
            todo = "; the file is not imported. Correct that value of" + c.expected.substr(0, c.expected.find(':')) +
                   " in plant.cwd" + again;
        EXPECT_EQ(lastmessage(), "error loading MOSKET file: " + named + todo) << c.what;
        EXPECT_EQ(sheet1, 0) << c.what;
    }
}

// Every number item is read whole and judged as read, before any flow is
// figured from it: the sewer's inflow (element 16's value 6, m3/s) of a
// text, or too small for single precision, is refused naming the item and
// nothing is imported; the neighbours that are numbers are taken exactly.
TEST_F(MosketImport, TheSewerInflowItemIsReadWholeAndJudgedAsRead) {
    const int slot = MosketFile::slot(16, 6);
    const std::string item = "item " + std::to_string(mosketResultSlots + 10 + slot) + ": ";
    struct Case {
        std::string text;
        float flow;       // L/s of the collection inflow when taken
        std::string said; // after the item; empty when taken
    };
    std::vector<Case> cases = {
        {"0", 0.0f, ""},
        {"-0", 0.0f, ""},
        {"", 0.0f, ""},
        {" 0.5 ", 500.0f, ""},
        {"1e17", 1e17f * 1000.0f, ""},
        // A NUL is shown as its code: it does not end the message.
        {std::string("1\0", 2), 0, "\"1\\x00\" is not a number"},
        {"1e39", 0, "\"1e39\" is beyond single precision"},
    };
    for (const std::string& t : testing::nonumbertexts) cases.push_back({t, 0, "\"" + t + "\" is not a number"});
    for (const auto& t : testing::toosmalltexts) cases.push_back({t.text, 0, "\"" + t.text + "\" " + testing::toosmallwhy});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        freshcase();
        items.parmtexts[slot] = c.text;
        const Project before = p();
        const int shown = sheet1;
        const std::string path = pair("plant", {});
        if (c.said.empty()) {
            ASSERT_EQ(import(), MosketImportEnd::Imported) << lastmessage();
            // Waste 1 is free: it takes the collection inflow.
            EXPECT_EQ(p().wastes[1].flow, c.flow);
            continue;
        }
        EXPECT_EQ(import(), MosketImportEnd::Failed);
        EXPECT_TRUE(sameMosketimport(p(), before));
        EXPECT_EQ(lastmessage(), "error loading MOSKET file: " + path + ", " + item + c.said +
                                     "; the file is not imported. Correct " + item.substr(0, item.size() - 2) +
                                     " (items are separated by commas or line ends; a text stands in double quotes) "
                                     "in plant.cwd (or in the project the predecessor program saved it from, saving "
                                     "it again), then import the file again");
        EXPECT_EQ(sheet1, shown);
    }
}

TEST_F(MosketImport, FlowsSentOnWithinWhatTheElementsReceiveAreImported) {
    // The flows of the exit splits in the order the builders make them:
    // element 1's splits, element 2's splits, then the return lines'.
    struct Case {
        const char* what;
        std::function<void(MosketImport&)> setup;
        std::vector<float> splits; // L/s
    } cases[] = {
        // Element 2 returns 10 L/s to element 1: 40 L/s over its three units.
        {"a return to element 1", [](MosketImport& t) { t.items.element(2, {{18, 0.01f}, {19, 1}}); },
         {40.0f / 3, 40.0f / 3, 10}},
        // A return of all the element receives, 30 L/s and its own 30 L/s.
        {"a return as large as the plant inflow", [](MosketImport& t) { t.items.element(2, {{18, 0.03f}, {19, 1}}); },
         {20, 20, 30}},
        // Element 1 sends all it receives out of the plant: element 2's two
        // units get nothing.
        {"all sent on", [](MosketImport& t) { t.items.element(1, {{18, 0.03f}}); t.items.element(2, {{1, 2}}); },
         {10, 10, 0}},
    };
    for (const auto& c : cases) {
        freshcase();
        c.setup(*this);
        pair("plant", {});
        ASSERT_EQ(import(), MosketImportEnd::Imported) << c.what << ": " << lastmessage();
        std::vector<float> splits;
        for (int u = 1; u <= p().unitcount; ++u)
            if (p().units[u].type == 47) splits.push_back(p().units[u].twastef);
        ASSERT_EQ(splits.size(), c.splits.size()) << c.what;
        for (std::size_t k = 0; k < splits.size(); ++k) EXPECT_NEAR(splits[k], c.splits[k], 1e-4) << c.what << " " << k;
    }
}

// The predecessor project shipped in examples/mosket, made from the municipal
// example: its sewer as the collection line, its plant as the plant.
TEST_F(MosketImport, TheShippedExampleBringsTheMunicipalSewerAndPlant) {
    const std::string example = std::string(TARVEN_EXAMPLES_DIR) + "mosket/municipal.cwd";
    headless.files.answers.push_back(example);
    ASSERT_EQ(cmdprocessmoskettab(*s, log, [this] { ++sheet1; }), MosketImportEnd::Imported) << lastmessage();
    EXPECT_EQ(p().sysdesc.maintitle.trimmed(), "Municipal sewer and plant");

    // The opening, manhole 1, the side addition where the lateral's 10 L/s
    // join, manholes 2 and 3 on sheet 1; the plant's three units on sheet 2.
    struct Unit {
        const char* name;
        int type, sheet, end;
    } expected[] = {{"upstream opening.", 10, 1, 2},   {"manhole 1", 5, 1, 4},      {"side addition", 12, 1, 4},
                    {"manhole 2", 5, 1, 5},           {"manhole 3", 5, 1, 5},      {"primary clarifier", 32, 2, 7},
                    {"aeration basin", 28, 2, 8},     {"secondary clarifie", 32, 2, 8}};
    ASSERT_EQ(p().unitcount, 8);
    for (int u = 1; u <= 8; ++u) {
        const Unit& e = expected[u - 1];
        EXPECT_EQ(p().units[u].name.trimmed(), e.name) << u;
        EXPECT_EQ(p().units[u].type, e.type) << u;
        EXPECT_EQ(p().units[u].sheet, e.sheet) << u;
        EXPECT_EQ(p().units[u].endunit, e.end) << u;
    }
    EXPECT_FLOAT_EQ(p().units[3].twastef, 10);
    EXPECT_FLOAT_EQ(p().units[2].rad, 19.05f);
    EXPECT_FLOAT_EQ(p().units[2].leng, 12192);
    EXPECT_FLOAT_EQ(p().units[2].cmarea, 45.6f);

    // The plant's parameters are those of its units in the municipal sheet
    // (values 2 to 17 of a treatment unit's line), but the basin's last,
    // which the predecessor file holds as the flow sent on (none).
    std::map<std::string, std::vector<std::string>> sheet;
    for (const std::string& line : split(testing::readFile(std::string(TARVEN_EXAMPLES_DIR) +
                                                           "municipal/municipal.unt"), "\n"))
        if (const auto f = split(line, "\t"); f.size() > 28) sheet[f[10].substr(0, 18)] = f;
    for (int u = 6; u <= 8; ++u) {
        const unitrec& unit = p().units[u];
        const auto& f = sheet.at(std::string(unit.name.trimmed()));
        std::vector<std::vector<std::string>> texts;
        unitparmtexts(unit, texts);
        for (int row = 2; row <= 17; ++row)
            EXPECT_FLOAT_EQ(std::stof(texts[row][1]), std::stof(f[static_cast<std::size_t>(10 + row - 1)]))
                << unit.name.str() << " row " << row;
        EXPECT_EQ(unit.rsv4, 0) << unit.name.str();
    }

    // The inflows: 40 L/s into the sewer; the plant takes both municipal
    // wastes together, 50 L/s, each compound as the two mix: chloroform
    // (40 x 0.01 + 10 x 0.05) / 50 = 0.018 ppm, and so on.
    EXPECT_FLOAT_EQ(p().wastes[1].flow, 40);
    EXPECT_EQ(p().units[2].waste, 1);
    EXPECT_FLOAT_EQ(p().wastes[2].flow, 50);
    EXPECT_EQ(p().units[6].waste, 2);
    const float mixed[] = {0.018f, 0.014f, 0.014f, 0.036f, 0.6f, 23};
    for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(p().wastes[2].conc[i], mixed[i - 1]) << i;

    // The companion file holds the shipped database's records of the six
    // compounds, as the import takes them (make_mosket.py writes it anew).
    const int records[] = {38, 156, 148, 150, 592, 75};
    for (int i = 1; i <= 6; ++i) {
        compoundrec master = s->databases.compounds.master(records[i - 1]);
        master.tempfactor = 0;
        EXPECT_EQ(p().compounds[i], master) << "compound " << i << " against record " << records[i - 1];
    }
    EXPECT_EQ(p().generalSettings().windSpeed(), 335.3f);

    // The imported project calculates: chloroform enters the primary
    // clarifier with the plant inflow, 50 L/s x 0.018 mg/L = 0.9 mg/s.
    Engine e = s->engine();
    calccompounds(e, 1);
    EXPECT_NEAR(balanceofunit(p(), s->calc, 6).entering, 0.0009, 0.0009 * 1e-4);

    // One log line per unit made from an element, in the order made, and
    // the line of what the import did to the vent design mode.
    const auto lines = split(logtext(), "\r\n");
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1].rfind(example + "\t 50\t 0\t 0\t 335.3\t 5\tmanhole 1         \t25\t", 0), 0u) << lines[1];
    EXPECT_EQ(lines[8], example +
                            "\tThe project's vent design mode (File > \"specify convergence parameters\") was set to 2 "
                            "(it was 0). Vent design mode 2 takes unit 1 (upstream opening.) as the free node of the "
                            "air-flow network and imposes every other unit's vent flow from its design velocity.\t");
}

// The shipped example imported through the File menu and calculated as
// Update calculates it: the air flows of its sewer converge, and every
// compound's shares (emitted, biodegraded, sent to control, at the exits)
// add up to 1.
TEST_F(MosketImport, TheShippedExampleCalculatesWithItsAirFlowsConverged) {
    headless.files.answers.push_back(std::string(TARVEN_EXAMPLES_DIR) + "mosket/municipal.cwd");
    ASSERT_EQ(import(), MosketImportEnd::Imported) << lastmessage();
    headless.messages.shown.clear();
    Engine e = s->engine();
    const int count = view().compoundlist.count();
    ASSERT_EQ(count, 6);
    CompoundSums sums;
    setsums(e, sums, count, SumsThreads{1});
    for (const auto& m : headless.messages.shown) EXPECT_EQ(m.text.find("did not converge"), std::string::npos) << m.text;
    for (int i = 1; i <= count; ++i) {
        const compoundsumrec r = sums.sums(i);
        ASSERT_GT(r.sumWaste, 0) << i;
        EXPECT_NEAR(static_cast<double>(r.sumEmis) + r.sumRemov + r.sumExit + r.sumcontrol, 1.0, 1e-4) << i;
    }
    // Manhole 1 (unit 2) takes in the air its 40 L/s of water displace.
    EXPECT_FLOAT_EQ(p().units[2].vent, 40000);
}

TEST_F(MosketImport, SaveAndLoadKeepBothInflowWastes) {
    pair("plant", {});
    ASSERT_EQ(import(), MosketImportEnd::Imported) << lastmessage();
    ASSERT_TRUE(saveproject(*s, work("saved.wwd")));
    Project loaded;
    int compounds = 0;
    ASSERT_FALSE(readprojectset(work("saved.wwd"), loaded, compounds));
    EXPECT_FLOAT_EQ(loaded.wastes[1].flow, 1);
    EXPECT_FLOAT_EQ(loaded.wastes[2].flow, 30);
}

TEST_F(MosketImport, LogHoldsOneLinePerStoredUnit) {
    const std::string path = pair("one", {});
    ASSERT_EQ(cmdprocessmoskettab(*s, log, {}), MosketImportEnd::Imported) << lastmessage();
    const std::string text = logtext();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(text.size() - 3), "\t\r\n");
    auto lines = split(text, "\r\n");
    // Four collection units (the opening and three elements), three parallel
    // clarifiers and the kind-5 unit; no pipes or splits. Then the line of
    // the vent design mode: the path and what the import did.
    ASSERT_EQ(lines.size(), 9u) << text;
    const auto note = split(lines.back(), "\t");
    ASSERT_EQ(note.size(), 2u) << lines.back();
    EXPECT_EQ(note[0], path);
    EXPECT_EQ(note[1].rfind("The project's vent design mode", 0), 0u) << note[1];
    lines.pop_back();
    std::vector<std::vector<std::string>> fields;
    for (const auto& l : lines) {
        fields.push_back(split(l, "\t"));
        EXPECT_EQ(fields.back().size(), 25u) << l;
        EXPECT_EQ(l.back(), '\t');
    }
    for (const auto& f : fields) {
        EXPECT_EQ(f[0], path);
        EXPECT_EQ(f[1], " 30");
        EXPECT_EQ(f[2], " 500");
        EXPECT_EQ(f[3], " 60");
        EXPECT_EQ(f[4], " 400");
    }
    // The opening: type 10, its 18-character name.
    EXPECT_EQ(fields[0][5], " 10");
    EXPECT_EQ(fields[0][6], "upstream opening. ");
    // The type-1 element: temp second, pH last; a clarifier: leng second.
    auto plain = [](float v) { return numtext(v).substr(1); };
    EXPECT_EQ(fields[1][5], " 1");
    EXPECT_EQ(fields[1][7], plain(p().units[2].temp));
    EXPECT_EQ(fields[1][24], plain(p().units[2].pH));
    for (int i = 4; i <= 6; ++i) {
        EXPECT_EQ(fields[i][5], " 41");
        EXPECT_EQ(fields[i][7], "7.5");
    }
    EXPECT_EQ(fields[7][5], " 32");
}

TEST_F(MosketImport, LogCollectsEveryLaterImportOfTheRun) {
    pair("one", {});
    ASSERT_EQ(cmdprocessmoskettab(*s, log, {}), MosketImportEnd::Imported);
    const std::string second = pair("two", {});
    ASSERT_EQ(cmdprocessmoskettab(*s, log, {}), MosketImportEnd::Imported);
    const std::string third = pair("three", {});
    ASSERT_EQ(import(), MosketImportEnd::Imported) << lastmessage();
    // Eight unit lines and the line of the vent design mode per import.
    const auto lines = split(logtext(), "\r\n");
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(split(lines[9], "\t")[0], second);
    EXPECT_EQ(split(lines[18], "\t")[0], third);
}

TEST_F(MosketImport, FirstUseEmptiesAnOldLogAndAnUnwritableOneStopsTheCommand) {
    d.write("work/MOSKET inputs.txt", "older run\r\n");
    EXPECT_EQ(cmdprocessmoskettab(*s, log, {}), MosketImportEnd::Cancelled);
    EXPECT_EQ(logtext(), "");
    EXPECT_TRUE(log.on);

    MosketLogState fresh;
    fs::remove(work(mosketLogName));
    fs::create_directory(work(mosketLogName));
    d.write(std::string("work/") + mosketLogName + "/inside", "x");
    headless.messages.shown.clear();
    EXPECT_EQ(cmdprocessmoskettab(*s, fresh, {}), MosketImportEnd::Failed);
    EXPECT_FALSE(fresh.on);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_NE(lastmessage().find(mosketLogName), std::string::npos);
    // What to do about it.
    EXPECT_NE(lastmessage().find("Remove or rename what stands at that path, or make the work folder one you may "
                                 "write in, then choose the command again."),
              std::string::npos)
        << lastmessage();
    EXPECT_TRUE(headless.files.asked.size() == 1u) << "no dialog after the refusal";
}

} // namespace
} // namespace tarven::exchange
