// The parameter database as the data tool builds it: what the tool refuses,
// and what the shipped collect.cwp must hold for start-up and the defaults.
#include "core/defaults.h"
#include "core/paramdb.h"
#include "tarven-data/generator.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarven::datagen {
void generateCollectFile(const Context& ctx);
}

namespace tarven {
namespace {

using testing::Scratch;

const char* const kParamHeader = "record\tcaption\tlow\tdefault\thigh\ttext1\ttext2\tsource\n";
const char* const kListHeader = "record\tcaption\tpositions\tsource\n";

// Runs the generator on the sources given; the error text, or "" on success.
std::string build(Scratch& s, std::initializer_list<std::pair<const char*, std::string>> sources) {
    const std::string src = s.folder("src");
    const std::string out = s.folder("out");
    for (const auto& [name, text] : sources) s.write(std::string("src/") + name, text);
    datagen::Context ctx{src, out, s.folder("bin"), s.folder("work")};
    try {
        datagen::generateCollectFile(ctx);
    } catch (const datagen::DataError& e) {
        return e.what();
    }
    return "";
}

TEST(CollectSources, BuildsRecordsAndLists) {
    Scratch s;
    const std::string error = build(s, {
        {"collect_a.tsv", std::string(kParamHeader) + "# a comment\n7\twind speed, cm/s\t0\t450\t0\tover the units\t&H101\tdesign value\n"},
        {"collect_b.tsv", std::string(kListHeader) + "401\topen U drain\t0 7 0 7\tmodel table\n"},
    });
    ASSERT_EQ(error, "");
    ParamDatabase db;
    ASSERT_TRUE(db.open(s.file("out/")));
    EXPECT_EQ(db.count(), 700);
    EXPECT_EQ(db.record(7).caption.trimmed(), "wind speed, cm/s");
    EXPECT_EQ(db.record(7).defaultvalue, 450.0f);
    EXPECT_EQ(db.record(7).text2.trimmed(), "&H101");
    EXPECT_EQ(db.record(401).text1.trimmed(), "  0  7  0  7");
    EXPECT_EQ(listposition(db.record(401).text1, 2), 7);
    EXPECT_EQ(db.record(8), paramrec{}); // records nobody defines are blank
}

TEST(CollectSources, RefusesConflictsAndDanglingLists) {
    struct Case {
        const char* what;
        std::string a, b;
        const char* says;
    } cases[] = {
        {"a record defined twice",
         std::string(kParamHeader) + "5\tx\t0\t1\t0\t\t\tsrc\n",
         std::string(kParamHeader) + "5\ty\t0\t2\t0\t\t\tsrc\n", "already defined at"},
        {"a list naming an undefined record",
         std::string(kParamHeader) + "5\tx\t0\t1\t0\t\t\tsrc\n",
         std::string(kListHeader) + "402\tcovered trench\t0 5 6\tsrc\n", "names record 6"},
        {"a list naming a list record",
         std::string(kParamHeader) + "5\tx\t0\t1\t0\t\t\tsrc\n",
         std::string(kListHeader) + "400\tgeneral\t5\tsrc\n401\tdrain\t400\tsrc\n", "list record"},
        {"a list record outside 399 to 462",
         std::string(kParamHeader) + "5\tx\t0\t1\t0\t\t\tsrc\n",
         std::string(kListHeader) + "463\tnothing\t5\tsrc\n", "463"},
        {"a caption too long",
         std::string(kParamHeader) + "5\t" + std::string(41, 'c') + "\t0\t1\t0\t\t\tsrc\n", "", "41 characters"},
        {"a list too long",
         std::string(kParamHeader) + "5\tx\t0\t1\t0\t\t\tsrc\n",
         std::string(kListHeader) + "401\tdrain\t" + std::string(21 * 2, ' ').replace(0, 42, "5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 ") + "\tsrc\n",
         "21 positions"},
        {"a row without its source", std::string(kParamHeader) + "5\tx\t0\t1\t0\t\t\t\n", "", "where its values come from"},
        {"a record number past the file", std::string(kParamHeader) + "701\tx\t0\t1\t0\t\t\tsrc\n", "", "701"},
    };
    for (const auto& c : cases) {
        Scratch s;
        std::string error = c.b.empty() ? build(s, {{"collect_a.tsv", c.a}})
                                        : build(s, {{"collect_a.tsv", c.a}, {"collect_b.tsv", c.b}});
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": \"" << error << "\"";
        EXPECT_NE(error.find("collect_"), std::string::npos) << c.what << ": the message names the source";
        EXPECT_FALSE(std::filesystem::exists(s.file("out/collect.cwp"))) << c.what;
    }
}

// The shipped database: every list names defined records and every unit type
// of the main window's list has a name.
TEST(ShippedCollectFile, ListsNameDefinedRecordsAndEveryTypeHasAName) {
    ParamDatabase db;
    ASSERT_TRUE(db.open(TARVEN_BUILD_DATA_DIR));
    ASSERT_EQ(db.count(), 700);
    for (long n : {399L, 400L}) {
        for (int i = 1; i <= 20; ++i) {
            const int p = listposition(db.record(n).text1, i);
            ASSERT_GE(p, 1) << "record " << n << " position " << i;
            EXPECT_FALSE(db.record(p).caption.trimmed().empty()) << "record " << n << " names " << p;
        }
    }
    for (long t = 1; t <= 62; ++t) {
        const paramrec type = db.record(400 + t);
        EXPECT_FALSE(type.caption.trimmed().empty()) << "type " << t;
        for (int i = 1; i <= 20; ++i) {
            const int p = listposition(type.text1, i);
            if (p >= 1) {
                EXPECT_FALSE(db.record(p).caption.trimmed().empty()) << "type " << t << " position " << i;
            }
        }
    }
    for (long t = 1; t <= 15; ++t)
        EXPECT_GE(listposition(db.record(400 + t).text1, 2), 1) << "collection type " << t << " has its list";
    const auto names = readunittypelist(db);
    ASSERT_EQ(names.size(), 55u);
    EXPECT_EQ(names[0].substr(0, 12), "open U drain");

    // The general settings come out usable: at least one pass and one
    // air-flow call, and the routing count the calculation takes for 0.
    auto project = std::make_unique<Project>();
    std::vector<double> parmlist(901);
    std::int16_t worktype = 0;
    DefaultsWork w{*project, db, parmlist, worktype, names};
    resetdefaults(w);
    const auto g = project->generalSettings();
    EXPECT_GE(g.systemPasses(), 1);
    EXPECT_GE(g.convergenceCalls(), 1);
    EXPECT_EQ(g.routingPasses(), 200);
    EXPECT_EQ(std::string(project->unittemplates[7].name), "default open colle");
    EXPECT_EQ(project->unittemplates[7].open, 1);
}

// The vent link's property sheet captions its design air flow (`cmr`) in the
// fourth row; the link takes no defaults, so nothing else is listed.
TEST(ShippedCollectFile, VentLinkListsItsDesignAirFlow) {
    ParamDatabase db;
    ASSERT_TRUE(db.open(TARVEN_BUILD_DATA_DIR));
    const paramrec link = db.record(416);
    EXPECT_EQ(link.caption.trimmed(), "vent link");
    EXPECT_EQ(listposition(link.text1, 4), 65);
    for (int i : {1, 2, 3, 5}) EXPECT_EQ(listposition(link.text1, i), 0) << i;
    const paramrec flow = db.record(65);
    EXPECT_EQ(flow.caption.trimmed(), "design air flow of the link, cm3/s");
    EXPECT_EQ(flow.defaultvalue, 0.0f);
    EXPECT_EQ(flow.low, 0.0f);
    EXPECT_EQ(flow.high, 0.0f);
    EXPECT_EQ(flow.text1.trimmed(), "gas above it leaves to air at its start unit; 0 takes all");
}

} // namespace
} // namespace tarven
