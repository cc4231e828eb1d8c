// The parameter database as the data tool builds it: what the tool refuses,
// and what the shipped collect.cwp must hold for start-up and the defaults.
#include "core/defaults.h"
#include "core/fieldranges.h"
#include "core/paramdb.h"
#include "core/projectfiles.h"
#include "tarven-data/generator.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>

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

// The kinds of range a row's caption says its values have: a code or a
// choice (a model, a mode, a method, a flag "(1)") any finite number where
// no model reads it, else 0 or 1, a whole code or the code's own range (a
// basin's cover); a gauge pressure above a full vacuum; a switch's threshold
// not negative; a design ventilation velocity (whose sign gives the air's
// way) a signed measure; a value the model works out takes any finite number; the steam supplied
// to a stripper, from 0 psig (the supply steam table starts there); the
// stripper's stages, above 0; a value stored with a unit that the model
// does not read has the range of what it is (a ratio, a temperature); a fraction, porosity or
// share from 0 to 1; a percentage; the pH; a temperature of water, air, the
// vent gas or a stripper's column; a count; a water
// flow in L/s; a concentration in ppm; and every other (a length, width,
// depth, diameter, slope, area, volume, time, rate, density, factor) a
// measure, not negative and bounded.
std::set<FieldRange> captionranges(std::string caption) {
    std::transform(caption.begin(), caption.end(), caption.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto has = [&](const char* w) { return caption.find(w) != std::string::npos; };
    using R = FieldRange;
    if (has("(computed)") || has("not used")) return {R::Any};
    if (caption == "steam pressure, psig") return {R::Measure};
    if (caption == "stages, count") return {R::Positive};
    if (caption.starts_with("open to the air") || has("sealed against air")) return {R::Flag};
    if (caption == "ph") return {R::PH};
    if (has("relative humidity")) return {R::RelativeHumidity};
    if (caption.starts_with("wind speed")) return {R::WindSpeed};
    // A gauge pressure lies above a full vacuum; a switch's threshold is
    // not negative.
    if (has("psig")) return {R::Any, R::GaugePressure};
    if (has("switch")) return {R::Any, R::Measure};
    if (has("ventilation velocity")) return {R::SignedMeasure};
    for (const char* code : {"code", "option", "mode", "choice", "class", "method", "kind (", "cover (", "model (",
                             "plug flow", "solids settle", "(1)", "(1 = yes)", "(1 = on)", "record", "source (",
                             "soil handling", "flow pattern", "wind angle", "storage type", "mixing ("})
        if (has(code)) return {R::Any, R::Flag, R::Code, R::CodeTo2, R::CodeTo4, R::CodeTo15, R::Cover};
    if (caption.starts_with("water temperature")) return {R::WaterTemperature};
    if (caption.starts_with("air temperature")) return {R::AirTemperature};
    if (has("temperature change") || has("rise that doubles")) return {R::Measure};
    // The condenser's exit gas over its condensate, and its cooling water:
    // water, whose vapour pressure the model takes from 0 to 100 C.
    if (caption == "exit temperature, c" || caption == "cooling-water temperature, c") return {R::WaterTemperature};
    // The gas the vent links bring; a steam stripper's column water, up to
    // the end of its steam table; the wind, outside air.
    if (caption.starts_with("entering gas temperature")) return {R::GasTemperature};
    if (caption == "feed temperature, c" || caption == "wastewater inlet temperature, c" ||
        caption == "temperature, c (stored)")
        return {R::ColumnTemperature};
    if (caption.starts_with("temperature of the wind")) return {R::AirTemperature};
    if (has("temperature")) return {R::Temperature};
    if (has("fraction") || has("(0 to 1)") || has("porosity") || has("reflection factor")) return {R::Fraction};
    if (has("%")) return {R::Percent};
    if (caption == "channel height, m") return {R::ChannelHeight};
    // A pipe or channel of no size is none (a pressure conduit, which runs
    // full and passes no air, may have any).
    if (caption == "pipe radius, cm") return {R::PipeSize, R::Measure};
    if (caption == "channel width, m") return {R::PipeSize};
    // A count: of identical units, aerators, stages, animals, barns, roof
    // columns; the drains that share a flow may be a share of one.
    if (has("number of drains")) return {R::Measure};
    if (has("count") || caption.starts_with("number of") || caption.starts_with("animals per") || has("columns nc"))
        return {R::MeasureCount};
    if (has("ppm")) return {R::Ppm};
    if (has(", l/s")) return {R::Flow};
    return {R::Measure};
}

// Every row of every unit type's property sheet that names a parameter
// record (a row a model reads) has the range its caption gives it in the one
// table, and that range holds the record's default and the ends of its
// expected range: a unit made of the defaults is taken.
TEST(ShippedCollectFile, EveryRowAModelReadsHasTheRangeOfItsMeaning) {
    ParamDatabase db;
    ASSERT_TRUE(db.open(TARVEN_BUILD_DATA_DIR));
    int rows = 0;
    for (int t = 1; t <= 62; ++t) {
        const paramrec type = db.record(400 + t);
        if (type.caption.trimmed() == "reserved") continue;
        const auto fields = unitsheetfields(t);
        for (int i = 2; i <= static_cast<int>(fields.size()); ++i) {
            const int p = listposition(type.text1, i);
            if (p < 1) continue;
            ++rows;
            const paramrec r = db.record(p);
            const std::string caption(r.caption.trimmed());
            const std::string field(fields[static_cast<std::size_t>(i - 1)]);
            const FieldRange range = unitfieldrange(t, field);
            SCOPED_TRACE("type " + std::to_string(t) + " row " + std::to_string(i) + " (" + field + ") record " +
                         std::to_string(p) + " \"" + caption + "\": " + fieldrangetext(range));
            EXPECT_TRUE(captionranges(caption).contains(range));
            EXPECT_EQ(fieldvalueproblem(r.defaultvalue, range), "") << "the default " << r.defaultvalue;
            for (const float end : {r.low, r.high}) {
                if (end != 0) {
                    EXPECT_EQ(fieldvalueproblem(end, range), "") << "an end of the expected range " << end;
                }
            }
        }
    }
    EXPECT_GT(rows, 600); // the lists were read
}

} // namespace
} // namespace tarven
