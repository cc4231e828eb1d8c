// The design defaults of the shipped collect.cwp: the records that the table of
// typical design values (data/src/design_values.tsv) fills, checked against
// that table and against values worked out by hand from its rows, and what a
// new project's general settings and collection templates get from them.
#include "core/defaults.h"
#include "core/paramdb.h"
#include "tarven-data/tsv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tarven {
namespace {

const std::string kSources = TARVEN_DATA_SOURCE_DIR;

// The source column of every parameter record of the general and collection
// sources, by record number.
std::map<long, std::string> recordSources() {
    std::map<long, std::string> out;
    for (const char* name : {"collect_general.tsv", "collect_collection.tsv"}) {
        const datagen::TsvTable table = datagen::TsvTable::read(kSources + name);
        for (const auto& row : table.rows()) out[row.integer("record", 1, 700)] = row.text("source");
    }
    return out;
}

// The rows of the design table by key.
std::map<std::string, datagen::TsvRow> designRows() {
    static const datagen::TsvTable table = datagen::TsvTable::read(kSources + "design_values.tsv", {"key", "typical"});
    std::map<std::string, datagen::TsvRow> out;
    for (const auto& row : table.rows()) out.emplace(row.text("key"), row);
    return out;
}

// The keys of the design-table rows that a source text names.
std::vector<std::string> namedKeys(const std::string& source) {
    static const std::regex named("design_values\\.tsv ([a-z0-9_]+)");
    std::vector<std::string> keys;
    for (std::sregex_iterator it(source.begin(), source.end(), named), end; it != end; ++it) keys.push_back((*it)[1]);
    return keys;
}

// A table value as the single-precision field stores it; an empty cell is 0.
float stored(const datagen::TsvRow& row, const char* column) {
    return row.empty(column) ? 0.0f : static_cast<float>(row.number(column));
}

class ShippedDefaults : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.open(TARVEN_BUILD_DATA_DIR)); }
    ParamDatabase db;
    const std::map<long, std::string> sources = recordSources();
    const std::map<std::string, datagen::TsvRow> design = designRows();
};

// Records with their values worked out by hand from the table rows, in the
// record's unit; a range end the table does not give is stored as 0.
TEST_F(ShippedDefaults, RecordsTakeTheTableValuesAndNameTheirRow) {
    struct Case {
        long record;
        const char* key;
        float def, low, high;
    } cases[] = {
        // Wind: annual mean 7.5 mph x 44.704 = 335.28 cm/s; August 6.0 mph = 268.2, April 8.9 mph = 397.9.
        {10, "wind_speed_example_site", 335.3f, 268.2f, 397.9f},
        // Default slope: 0.40 ft per 100 ft for the 8-in sewer; 48-in and larger 0.0003, 4-in 1.00 ft per 100 ft.
        {12, "sewer_slope", 0.004f, 0.0003f, 0.01f},
        // The collection slope record spans sewers and drains: high end 1/4 in per ft = 0.25 / 12 = 0.0208.
        {53, "sewer_slope", 0.004f, 0.0003f, 0.0208f},
        // Vent: at most 10.2 cm (4 in) across, radius 5.1 cm; at least 90 cm long.
        {3, "vent_radius", 5.1f, 0.0f, 5.1f},
        {44, "vent_radius", 5.1f, 0.0f, 5.1f},
        {45, "vent_height", 90.0f, 90.0f, 0.0f},
        // Pipe radius: 8-in sewer, 8 x 2.54 / 2 = 10.16 cm; 6-in exceptions 7.62 cm.
        {15, "sewer_pipe_radius", 10.16f, 7.62f, 0.0f},
        // Line length: manholes at most 400 ft = 12192 cm apart (350 ft = 10668, 600 ft = 18288).
        {11, "sewer_line_length", 12192.0f, 10668.0f, 18288.0f},
        // Floor-drain outlet of 3 in: pi x (3 x 2.54 / 2)^2 = 45.6 cm2 (2 in 20.3, 4 in 81.1).
        {2, "drain_opening_area", 45.6f, 20.3f, 81.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("record " + std::to_string(c.record));
        const paramrec r = db.record(c.record);
        EXPECT_EQ(r.defaultvalue, c.def);
        EXPECT_EQ(r.low, c.low);
        EXPECT_EQ(r.high, c.high);
        ASSERT_TRUE(sources.count(c.record));
        const auto keys = namedKeys(sources.at(c.record));
        ASSERT_FALSE(keys.empty()) << sources.at(c.record);
        EXPECT_EQ(keys.front(), c.key);
        ASSERT_TRUE(design.count(c.key));
        EXPECT_EQ(stored(design.at(c.key), "typical"), c.def);
    }
}

// The pipe hydraulics read the roughness as a Fanning friction factor (the
// normal depth and the friction slope S = f v2 P / (2 g A)); the table gives
// Manning's n. Equating S = n2 v2 / R^(4/3) with S = f v2 / (2 g R) gives
// f = 2 g n2 / R^(1/3). For the default 8-in pipe flowing full, R = D / 4 =
// 0.0508 m, R^(1/3) = 0.37036: n 0.013 gives 2 x 9.80665 x 0.000169 / 0.37036
// = 0.0089499; n 0.010 gives 0.0052958 and n 0.015 gives 0.0119155.
TEST_F(ShippedDefaults, RoughnessIsTheFrictionFactorOfTheDefaultPipe) {
    const paramrec r = db.record(13);
    EXPECT_NEAR(r.defaultvalue, 0.0089499, 5e-7);
    EXPECT_NEAR(r.low, 0.0052958, 5e-5);
    EXPECT_NEAR(r.high, 0.0119155, 5e-5);

    // The same from the table's n and the shipped pipe radius.
    const datagen::TsvRow& n = design.at("pipe_roughness_manning_n");
    const double R = db.record(15).defaultvalue / 2.0 / 100.0; // full pipe: D / 4 = r / 2, in m
    auto f = [&](const char* column) { return 2.0 * 9.80665 * std::pow(n.number(column), 2) / std::cbrt(R); };
    EXPECT_NEAR(r.defaultvalue, f("typical"), 5e-6);
    EXPECT_NEAR(r.low, f("low"), 5e-5);
    EXPECT_NEAR(r.high, f("high"), 5e-5);

    const std::string& source = sources.at(13);
    EXPECT_EQ(namedKeys(source), std::vector<std::string>{"pipe_roughness_manning_n"});
    EXPECT_NE(source.find("derived"), std::string::npos) << source;
    EXPECT_NE(source.find("Fanning"), std::string::npos) << source;
}

// Every row a source names exists; a source naming one row without saying
// otherwise (no bracket after the key) took the row's values unchanged.
TEST_F(ShippedDefaults, EveryNamedRowExistsAndPlainRowsAreCopiedExactly) {
    int plain = 0;
    for (const auto& [record, source] : sources) {
        SCOPED_TRACE("record " + std::to_string(record));
        const auto keys = namedKeys(source);
        for (const auto& key : keys) EXPECT_TRUE(design.count(key)) << key;
        if (keys.size() != 1 || !source.starts_with("design_values.tsv " + keys[0] + ":")) continue;
        ++plain;
        const datagen::TsvRow& row = design.at(keys[0]);
        const paramrec r = db.record(record);
        EXPECT_EQ(r.defaultvalue, stored(row, "typical"));
        EXPECT_EQ(r.low, stored(row, "low"));
        EXPECT_EQ(r.high, stored(row, "high"));
    }
    EXPECT_GT(plain, 0);
    // No record holds a manhole diameter, so that row fills nothing.
    for (const auto& [record, source] : sources) {
        const auto keys = namedKeys(source);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "manhole_inside_diameter"), 0) << "record " << record;
    }
}

// A new project: the general settings and the manhole's template as the
// defaults loader fills them from the shipped file.
TEST_F(ShippedDefaults, ANewProjectGetsTheDesignValues) {
    auto project = std::make_unique<Project>();
    std::vector<double> parmlist(901);
    std::int16_t worktype = 0;
    const auto names = readunittypelist(db);
    DefaultsWork w{*project, db, parmlist, worktype, names};
    resetdefaults(w);

    const auto g = project->generalSettings();
    EXPECT_EQ(g.windSpeed(), 335.3f);
    EXPECT_EQ(g.airTemperature(), 21.4f);
    EXPECT_EQ(g.relativeHumidity(), 74.0f);
    EXPECT_EQ(g.defaultSlope(), 0.004f);
    EXPECT_EQ(g.roughness(), 0.00895f);
    // The air-flow convergence moves the pressures: the settings the
    // air-flow tests converge with (tests/collection/sewerunits.h).
    EXPECT_EQ(g.convergenceInitialStep(), 1.0f);
    EXPECT_EQ(g.convergenceIncrement(), 1e-5f);
    EXPECT_EQ(g.convergenceIterations(), 20);
    EXPECT_EQ(g.convergenceCalls(), 1000);
    EXPECT_EQ(g.convergenceTolerance(), 1.0f);

    // The manhole (type 5) takes its opening, vent and line from the general
    // settings: a 3-in opening, the 4-in vent 90 cm high, and an 8-in sewer
    // 400 ft long at its minimum slope. No record holds the manhole's own diameter.
    const unitrec& manhole = project->unittemplates[5];
    EXPECT_EQ(manhole.cmarea, 45.6f);
    EXPECT_EQ(manhole.cmr, 5.1f);
    EXPECT_EQ(manhole.cmdrop, 90.0f);
    EXPECT_EQ(manhole.rad, 10.16f);
    EXPECT_EQ(manhole.leng, 12192.0f);
    EXPECT_EQ(manhole.slope, 0.004f);

    // The J trap and the sealed headspace unit take their own opening record,
    // which stays 0: they have no opening unless one is given.
    EXPECT_EQ(project->unittemplates[11].cmarea, 0.0f);
    EXPECT_EQ(project->unittemplates[12].cmarea, 0.0f);
    EXPECT_EQ(project->unittemplates[12].cmr, 5.1f);
}

} // namespace
} // namespace tarven
