// The project file set on disk: what a save writes, what a load gives back,
// and what damaged, short or missing members and failing writes do.
#include "core/projectfiles.h"
#include "core/fieldranges.h"
#include "core/textutil.h"
#include "core/compoundrec.h"

#include "core/records.h"
#include "support/numberneighbours.h"
#include "support/projectfixture.h"
#include "support/tempdir.h"
#include "support/temperaturefields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <filesystem>
#include <random>
#include <sys/resource.h>

namespace tarven {
namespace {

using testing::readFile;
using testing::sampleCompound;
using testing::sampleProject;
using testing::sampleUnit;
using testing::TempDir;

namespace fs = std::filesystem;

const char* const kMembers[] = {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"};

// Every member's bytes, by extension.
std::map<std::string, std::string> setBytes(const std::string& base) {
    std::map<std::string, std::string> out;
    for (const char* ext : kMembers) out[ext] = readFile(base + ext);
    return out;
}

// Writes a fixture file quickly (no sync to the disk).
void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Writes unit record n of a unit or template file over what it holds.
template <class R>
void poke(const std::string& path, long n, const R& r) {
    Bytes rec(R::recordLength);
    pack(r, rec);
    RecordFile f;
    ASSERT_TRUE(f.open(path, R::recordLength));
    ASSERT_TRUE(f.write(n, rec));
}

std::unique_ptr<Project> load(const std::string& wwd, int* compounds = nullptr) {
    auto p = std::make_unique<Project>();
    int n = 0;
    const auto fault = readprojectset(wwd, *p, n);
    EXPECT_FALSE(fault) << (fault ? fault->step + ": " + fault->fault.description() : "");
    if (compounds) *compounds = n;
    return p;
}

TEST(ProjectFiles, ASetReadsBackEveryFieldAndWritesTheSameBytesAgain) {
    TempDir d;
    auto p = sampleProject(3, true, 7, 100);
    p->wastes[100].name = "the hundredth";
    p->commentowners[1] = 3;
    p->unitcomments[1] = "pump, north side\r\nsecond line with \"quotes\"";
    p->commentowners[40] = 12;
    p->unitcomments[40] = "last slot";
    const std::string wwd = d.file("plant.wwd");
    ASSERT_FALSE(writeprojectset(*p, 7, wwd));

    // 3 units and the optimization record: 4 unit records.
    EXPECT_EQ(readFile(wwd).size(), 4 * unitrec::recordLength);
    EXPECT_EQ(readFile(d.file("plant.www")).size(), 101 * wasterec::recordLength);
    EXPECT_EQ(readFile(d.file("plant.wwa")).size(), 50 * unitrec::recordLength);
    EXPECT_EQ(readFile(d.file("plant.ccc")).size(), 7 * kCompoundRecLength);

    int compounds = 0;
    auto q = load(wwd, &compounds);
    EXPECT_EQ(compounds, 7);
    EXPECT_EQ(q->unitcount, 3);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(q->units[n], p->units[n]) << n;
    EXPECT_EQ(q->units[optimizeElement], p->units[optimizeElement]);
    EXPECT_TRUE(q->hasOptimizeRecord());
    for (int t = 1; t <= lastTemplate; ++t) EXPECT_EQ(q->unittemplates[t], p->unittemplates[t]) << t;
    EXPECT_EQ(q->sysdesc, p->sysdesc);
    EXPECT_EQ(q->wastecount, 100);
    for (int w = 0; w <= 100; ++w) EXPECT_EQ(q->wastes[w], p->wastes[w]) << w;
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(q->compounds[c], p->compounds[c]) << c;
    EXPECT_EQ(q->unitcomments, p->unitcomments);
    EXPECT_EQ(q->commentowners, p->commentowners);

    // Two more cycles give the same bytes and keep wastecount.
    const auto first = setBytes(d.file("plant"));
    for (int cycle = 0; cycle < 2; ++cycle) {
        ASSERT_FALSE(writeprojectset(*q, compounds, d.file("copy.wwd")));
        EXPECT_EQ(setBytes(d.file("copy")), first);
        q = load(d.file("copy.wwd"), &compounds);
        EXPECT_EQ(q->wastecount, 100);
    }
    // No temporary file stays behind.
    for (const auto& e : fs::directory_iterator(d.path()))
        EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
}

TEST(ProjectFiles, UnitsAndTheOptimizationRecord) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> types; // units 1..n, 0 a free number
        bool optimize;                   // an optimization record after them
        bool lastNamedOptimize;          // the highest unit is named "optimize"
        int records;                     // in the .wwd
        int unitcount;                   // after the load
        bool element401;                 // the load finds the optimization record
    } cases[] = {
        {"three units and the record", {3, 5, 16}, true, false, 4, 3, true},
        {"no units, only the record", {}, true, false, 1, 0, true},
        {"the highest unit named optimize", {3, 5, 111}, false, true, 3, 2, true},
        {"free numbers between units", {3, 0, 0, 5}, false, false, 4, 4, false},
        {"free numbers and the record", {3, 0, 5}, true, false, 4, 3, true},
    };
    for (const Case& c : cases) {
        TempDir d;
        auto p = std::make_unique<Project>();
        for (std::size_t i = 0; i < c.types.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            if (c.types[i] != 0) p->units[n] = sampleUnit(n, c.types[i]);
        }
        p->unitcount = static_cast<std::int16_t>(c.types.size());
        if (c.lastNamedOptimize) p->units[p->unitcount].name = "optimize";
        if (c.optimize) p->units[optimizeElement] = testing::optimizeRecord();
        ASSERT_FALSE(writeprojectset(*p, 0, d.file("u.wwd"))) << c.what;
        EXPECT_EQ(readFile(d.file("u.wwd")).size(), c.records * unitrec::recordLength) << c.what;

        auto q = load(d.file("u.wwd"));
        EXPECT_EQ(q->unitcount, c.unitcount) << c.what;
        EXPECT_EQ(q->hasOptimizeRecord(), c.element401) << c.what;
        for (int n = 1; n <= q->unitcount; ++n) EXPECT_EQ(q->units[n].type, c.types[n - 1]) << c.what << " unit " << n;
    }
}

TEST(ProjectFiles, FourHundredUnitsKeepTheirOptimizationRecord) {
    TempDir d;
    auto p = sampleProject(400, true, 0, 0);
    ASSERT_FALSE(writeprojectset(*p, 0, d.file("big.wwd")));
    auto q = load(d.file("big.wwd"));
    EXPECT_EQ(q->unitcount, 400);
    EXPECT_EQ(q->units[400], p->units[400]);
    EXPECT_EQ(q->units[optimizeElement], p->units[optimizeElement]);
}

TEST(ProjectFiles, TheBaseNameDropsOnlyTheFileNamesExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/work/my.data/plant.wwd", "/work/my.data/plant"},
        {"/work/my.data/plant", "/work/my.data/plant"},
        {"/work/plant.v2.wwd", "/work/plant.v2"},
        {"plant.wwd", "plant"},
        {"/work/.wwd", "/work/"},
        {"/work/my project", "/work/my project"},
    };
    for (const auto& [path, base] : cases) EXPECT_EQ(projectbase(path), base) << path;

    TempDir d;
    const std::string folder = d.folder("my.data");
    auto p = sampleProject(1, false, 1, 1);
    ASSERT_FALSE(writeprojectset(*p, 1, folder + "plant.wwd"));
    for (const char* ext : kMembers) EXPECT_TRUE(fs::exists(folder + "plant" + ext)) << ext;
}

TEST(ProjectFiles, AFactorIsKeptOnlyWhereItsFlagIs11) {
    TempDir d;
    auto p = sampleProject(0, false, 3, 0);
    p->compounds[1].factorflag = 11;
    p->compounds[2].factorflag = 12;
    p->compounds[3].factorflag = 0;
    for (int c = 1; c <= 3; ++c) p->compounds[c].tempfactor = 1.07f;
    ASSERT_FALSE(writeprojectset(*p, 3, d.file("f.wwd")));
    auto q = load(d.file("f.wwd"));
    EXPECT_FLOAT_EQ(q->compounds[1].tempfactor, 1.07f);
    EXPECT_FLOAT_EQ(q->compounds[2].tempfactor, 1.046f);
    EXPECT_FLOAT_EQ(q->compounds[3].tempfactor, 1.046f);

    // A waste set read without the rule keeps every factor.
    auto r = std::make_unique<Project>();
    int n = 0;
    ASSERT_FALSE(readcompoundfile(d.file("f.ccc"), *r, false, n));
    EXPECT_FLOAT_EQ(r->compounds[3].tempfactor, 1.07f);
}

// A set whose compounds hold values no compound can have (written by hand
// or by another program): the compound file is read as it stands, and the
// compound's check names each such value by its field (a Henry's law
// constant above its bound, a negative or missing molecular weight, a
// negative diffusivity or Kmax); a 0 where a value above 0 belongs is a
// property not given, as the database holds many.
TEST(ProjectFiles, CompoundValuesAreReadAsTheyStandAndNamedByTheirField) {
    TempDir d;
    auto p = sampleProject(0, false, 4, 0);
    p->compounds[4].hl = 0.005f;
    ASSERT_FALSE(writeprojectset(*p, 4, d.file("h.wwd")));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* field;
        float value;
        const char* why; // empty: no refusal
    } cases[] = {
        {"hl", 1001, "is above 1000 atm-m3/mol (55555000 y/x), the largest Henry's law constant the treatment models take"},
        {"hl", -5, "is negative"},
        {"mw", -78, "is not above 0"},
        {"mw", nan, "is not a finite number"},
        {"dl", -1, "is not above 0"},
        {"kmax", -1, "is negative"},
        {"logkow", std::numeric_limits<float>::infinity(), "is not a finite number"},
        {"mw", 0, ""},
        {"dv", 0, ""},
        {"logkow", -3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        compoundrec rec = p->compounds[1];
        *compoundvalue(rec, c.field) = c.value;
        std::string ccc = readFile(d.file("h.ccc"));
        const Bytes b = packCompound(rec);
        ccc.replace(0, b.size(), reinterpret_cast<const char*>(b.data()), b.size());
        put(d.file("h.ccc"), ccc);
        auto q = std::make_unique<Project>();
        int n = 0;
        std::vector<std::string> refused;
        ASSERT_FALSE(readprojectset(d.file("h.wwd"), *q, n, SetAccess{}, &refused));
        EXPECT_EQ(n, 4);
        EXPECT_TRUE(refused.empty());
        compoundrec got = q->compounds[1];
        EXPECT_EQ(std::memcmp(compoundvalue(got, c.field), &c.value, sizeof(float)), 0) << "not as it stands";
        const std::vector<RefusedValue> named = compoundrecrefusals(got);
        if (*c.why == 0) {
            EXPECT_TRUE(named.empty());
            continue;
        }
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named[0].field, c.field);
        EXPECT_EQ(named[0].why, c.why);
        EXPECT_EQ(compoundrecproblem(got, "compound 1"), refusedvaluetext("compound 1", c.field, c.value, c.why));
    }
}

TEST(ProjectFiles, WastesOfSetsWrittenBeforeCountFromTheRecords) {
    // A waste file with one record more than its highest waste (as every save
    // writes it) gives that highest waste; a file without records leaves the count.
    TempDir d;
    auto p = sampleProject(0, false, 0, 0);
    Bytes three;
    for (int w = 0; w < 3; ++w) {
        Bytes rec(wasterec::recordLength);
        pack(testing::sampleWaste(w), rec);
        three.insert(three.end(), rec.begin(), rec.end());
    }
    d.write("w3.www", three);
    p->wastecount = 55;
    p->wastes[99].code = "VOC";
    ASSERT_FALSE(readwastefile(d.file("w3.www"), *p));
    EXPECT_EQ(p->wastecount, 2);
    EXPECT_EQ(p->wastes[2].name, testing::sampleWaste(2).name);
    EXPECT_EQ(p->wastes[99].code.trimmed(), "");

    d.write("empty.www", std::string());
    ASSERT_FALSE(readwastefile(d.file("empty.www"), *p));
    EXPECT_EQ(p->wastecount, 2);
}

// Records with values out of their range are not taken: the load goes on,
// the unit, template or waste keeps what it had, and each refusal names the
// file, record, field and value.
TEST(ProjectFiles, RecordsWithValuesOutOfRangeAreRefusedByName) {
    TempDir d;
    auto p = sampleProject(3, true, 2, 4);
    const float inf = std::numeric_limits<float>::infinity();
    p->units[2].rad = inf;                                 // a manhole radius of 1e39 saved
    p->unittemplates[5].slope = std::numeric_limits<float>::quiet_NaN();
    p->wastes[1].flow = -20;                               // cancels another waste's load
    p->wastes[3].solids = inf;
    p->units[1].type = 2;                                  // a covered trench whose conduit
    p->units[1].rsv5 = 1e31f;                              // model code no code can be
    // A save refuses such values: the set is written without them and they
    // are put in afterwards, as a set of another writer may hold them.
    auto clean = sampleProject(3, true, 2, 4);
    ASSERT_FALSE(writeprojectset(*clean, 2, d.file("bad.wwd")));
    poke(d.file("bad.wwd"), 1, p->units[1]);
    poke(d.file("bad.wwd"), 2, p->units[2]);
    poke(d.file("bad.wwa"), 5, p->unittemplates[5]);
    unitrec windy = clean->unittemplates[generalSettingsTemplate];
    windy.dissol = -5; // a wind of -5 cm/s: less emitted than with none
    poke(d.file("bad.wwa"), generalSettingsTemplate, windy);
    poke(d.file("bad.www"), 2, p->wastes[1]);
    poke(d.file("bad.www"), 4, p->wastes[3]);

    auto q = std::make_unique<Project>();
    const unitrec blank = q->units[2];
    const unitrec blanktemplate = q->unittemplates[5];
    int n = 0;
    std::vector<std::string> refused;
    ASSERT_FALSE(readprojectset(d.file("bad.wwd"), *q, n, {}, &refused));
    ASSERT_EQ(refused.size(), 6u);
    EXPECT_EQ(refused[0], d.file("bad.wwd") + " record 1: unit 1 (unit 1): field rsv5 value 9.99999985e+30 is not a conduit model code "
                                              "(1 municipal, 3 turbulent, another whole number the trench model)");
    EXPECT_EQ(refused[1], d.file("bad.wwd") + " record 2: unit 2 (unit 2): field rad value inf is not a finite number");
    EXPECT_EQ(refused[2].rfind(d.file("bad.wwa") + " record 5: field slope value ", 0), 0u) << refused[2];
    EXPECT_EQ(refused[3], d.file("bad.wwa") + " record 50 (the general settings): field wind speed (dissol) value -5 "
                                              "is negative");
    EXPECT_EQ(refused[4], d.file("bad.www") + " record 2 (waste 1): field flow value -20 is negative");
    EXPECT_EQ(refused[5], d.file("bad.www") + " record 4 (waste 3): field solids value inf is not a finite number");
    EXPECT_EQ(q->unittemplates[generalSettingsTemplate], Project().unittemplates[generalSettingsTemplate]);
    EXPECT_EQ(q->units[1], blank);
    EXPECT_EQ(q->units[2], blank);
    EXPECT_EQ(q->units[3], p->units[3]);
    EXPECT_EQ(q->unittemplates[5], blanktemplate);
    EXPECT_EQ(q->wastes[1], Project().wastes[1]);
    EXPECT_EQ(q->wastes[2], p->wastes[2]);
    EXPECT_EQ(q->wastecount, p->wastecount);
}

// Every value of the general settings set 1 out of the range of what it
// holds but a finite temperature (taken at the nearest value within its
// range, said) is refused by a load, named by its caption and field (the record is
// not taken, and the callers refuse the set whole): the weather, the values the collection units take from
// them (the water temperature, the pipe radius, the waste flow, the opening,
// vent and line measures, the slope) and those the models read (roughness,
// friction factor, J trap period, the wind's share). Before, a water
// temperature of -274 C and a pipe radius of 0 loaded, and every unit's
// sheet refused them. The signed design ventilation and the reserved
// settings take any finite value; settings never filled (mark 0, every
// field 0) load as they are.
TEST(ProjectFiles, TheGeneralSettingsLoadRefusesEachValueOutOfItsRange) {
    struct Case {
        const char* field;
        float value;
        const char* said; // empty: taken
        // A temperature beyond its range is taken at the nearest value
        // within, as the units' are, and the load says so; NaN: refused.
        float taken = std::numeric_limits<float>::quiet_NaN();
        const char* takenas = nullptr; // as the load prints it, where not as refusednumber prints `taken`
    };
    const float nearestabove = std::nextafter(-273.0f, 0.0f);
    const Case cases[] = {
        {"temp", -274, "water temperature (temp) value -274 is not a water temperature from 0 to 100 C", 0},
        {"temp", 101, "water temperature (temp) value 101 is not a water temperature from 0 to 100 C", 100},
        {"temp", 0, ""},
        {"temp", 100, ""},
        {"rad", -1, "pipe radius (rad) value -1 is not above 0: a pipe or channel of no size carries no water"},
        {"rad", 0, "pipe radius (rad) value 0 is not above 0: a pipe or channel of no size carries no water"},
        {"rad", -0.0f, "pipe radius (rad) value -0 is not above 0: a pipe or channel of no size carries no water"},
        {"rad", 1e-3f, ""},
        {"rad", 2e9f, "pipe radius (rad) value 2e+09 is above 1e+09, more than any unit holds"},
        {"twastef", -1, "total waste flow (twastef) value -1 is negative"},
        {"cmarea", -1, "opening area (cmarea) value -1 is negative"},
        {"cmr", -1, "vent radius (cmr) value -1 is negative"},
        {"cmdrop", -1, "vent height (cmdrop) value -1 is negative"},
        {"leng", 2e9f, "length of a line (leng) value 2e+09 is above 1e+09, more than any unit holds"},
        {"slope", -0.01f, "slope (slope) value -0.00999999978 is negative"},
        {"rsv3", -1, "roughness (rsv3) value -1 is negative"},
        {"dp", -1, "J trap oscillation period (dp) value -1 is negative"},
        {"fra", -1, "friction factor of vents and headspaces (fra) value -1 is negative"},
        {"rsv4", 1.5f, "share of the wind on a falling waste (rsv4) value 1.5 is not a fraction from 0 to 1"},
        {"rsv4", 1, ""},
        {"vent", -5, ""},
        {"uvent", -5, ""},
        {"vent", -2e9f, "design ventilation of trenches (vent) value -2e+09 is below -1e+09, more than any unit holds"},
        {"uvent", 1e30f, "design ventilation of manholes (uvent) value 1.00000002e+30 is above 1e+09, more than any unit holds"},
        {"rsv1", -7, ""},
        // The air temperature above -273 C, the coldest the models hold
        // (absolute zero and just above it were taken); a value that is no
        // number.
        {"solids", -273.15f, "air temperature (solids) value -273.149994 is not above -273 C, the coldest the models hold",
         nearestabove},
        {"solids", -273.1f, "air temperature (solids) value -273.100006 is not above -273 C, the coldest the models hold",
         nearestabove},
        {"solids", -273, "air temperature (solids) value -273 is not above -273 C, the coldest the models hold",
         nearestabove},
        {"solids", 60, "air temperature (solids) value 60 is above 56.7 C, the highest air temperature on record", 56.7f,
         "56.7"},
        {"solids", -272.99f, ""},
        {"solids", -0.0f, ""},
        {"solids", 0, ""},
        {"solids", 56.7f, ""},
        {"solids", std::numeric_limits<float>::quiet_NaN(), "air temperature (solids) value nan is not a finite number"},
        {"solids", std::numeric_limits<float>::infinity(), "air temperature (solids) value inf is not a finite number"},
    };
    auto clean = sampleProject(3, true, 2, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        TempDir d;
        ASSERT_FALSE(writeprojectset(*clean, 2, d.file("plant.wwd")));
        unitrec general = clean->unittemplates[generalSettingsTemplate];
        *unitsinglevalue(general, c.field) = c.value;
        poke(d.file("plant.wwa"), generalSettingsTemplate, general);
        auto q = std::make_unique<Project>();
        int n = 0;
        std::vector<std::string> refused, mended;
        SetAccess access;
        access.mended = &mended;
        ASSERT_FALSE(readprojectset(d.file("plant.wwd"), *q, n, access, &refused));
        if (*c.said == 0) {
            EXPECT_TRUE(refused.empty()) << refused.front();
            EXPECT_TRUE(mended.empty());
            EXPECT_EQ(q->unittemplates[generalSettingsTemplate], general);
        } else if (!std::isnan(c.taken)) {
            EXPECT_TRUE(refused.empty()) << refused.front();
            ASSERT_EQ(mended.size(), 1u);
            const std::string end = c.taken == nearestabove ? "; taken as -272.999969, the nearest value within its range"
                                                            : "; taken as " +
                                                                  (c.takenas ? std::string(c.takenas) : refusednumber(c.taken)) +
                                                                  ", the nearest end of its range";
            EXPECT_EQ(mended[0], d.file("plant.wwa") + " record 50 (the general settings): field " + c.said + end);
            unitrec taken = general;
            *unitsinglevalue(taken, c.field) = c.taken;
            EXPECT_EQ(q->unittemplates[generalSettingsTemplate], taken);
        } else {
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_EQ(refused[0], d.file("plant.wwa") + " record 50 (the general settings): field " + c.said);
            EXPECT_EQ(q->unittemplates[generalSettingsTemplate], Project().unittemplates[generalSettingsTemplate]);
        }
    }
    // Settings never filled: every field 0, the pipe radius too.
    TempDir d;
    auto blank = sampleProject(3, true, 2, 4);
    blank->unittemplates[generalSettingsTemplate] = unitrec();
    ASSERT_FALSE(writeprojectset(*blank, 2, d.file("plant.wwd")));
    auto q = std::make_unique<Project>();
    int n = 0;
    std::vector<std::string> refused;
    ASSERT_FALSE(readprojectset(d.file("plant.wwd"), *q, n, {}, &refused));
    EXPECT_TRUE(refused.empty()) << refused.front();
}

// A save refuses a unit or waste value that a load would refuse (an
// optimization record with a fraction agitated of minus infinity, a unit
// area that is no number, a template's infinite radius, a conduit model
// code no code can be, a waste's negative dissolved solids), naming the record, field and value, and leaves the set on disk as it
// was. Such values were written without a word and refused by the next load.
TEST(ProjectFiles, ASaveRefusesAUnitValueThatALoadWouldRefuse) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::function<void(Project&)> spoil;
        const char* member; // the file named
        std::string said;   // the start of the fault's reason
    };
    const std::vector<Case> cases = {
        {[&](Project& p) { p.units[optimizeElement].pH = -inf; }, ".wwd",
         "the optimization settings (record 4): field pH value -inf is not a finite number; a load would refuse it"},
        {[](Project& p) { p.units[2].cmarea = std::numeric_limits<float>::quiet_NaN(); }, ".wwd",
         "unit 2 (unit 2): field cmarea value nan is not a finite number"},
        {[&](Project& p) { p.unittemplates[7].rad = inf; }, ".wwa", "unit template 7: field rad value inf"},
        {[](Project& p) {
             p.units[3].type = 4;
             p.units[3].rsv5 = 1e31f;
         },
         ".wwd", "unit 3 (unit 3): field rsv5 value 9.99999985e+30 is not a conduit model code"},
        // A waste with negative dissolved solids was written, and the next
        // load left the whole waste blank.
        {[](Project& p) { p.wastes[1].dissolved = -5; }, ".www",
         "waste 1: field dissolved value -5 is negative; a load would refuse it"},
        {[&](Project& p) { p.wastes[2].flow = inf; }, ".www", "waste 2: field flow value inf is not a finite number"},
        {[](Project& p) { p.wastes[0].conc[2] = -1; }, ".www", "waste 0: field conc(2) value -1 is negative"},
        // The general settings hold what the air can have, by the range
        // each field has wherever it enters.
        // The general settings hold what the air can have, by the range
        // each field has wherever it enters, named by their captions.
        {[](Project& p) { p.generalSettings().windSpeed() = -5; }, ".wwa",
         "unit template 50 (the general settings): field wind speed (dissol) value -5 is negative; a load would "
         "refuse it"},
        {[](Project& p) { p.generalSettings().windSpeed() = 1e30f; }, ".wwa",
         "unit template 50 (the general settings): field wind speed (dissol) value 1.00000002e+30 is above 11300 cm/s "
         "(113 m/s), the highest surface wind gust on record"},
        {[](Project& p) { p.generalSettings().relativeHumidity() = 150; }, ".wwa",
         "unit template 50 (the general settings): field relative humidity (oil) value 150 is not a relative "
         "humidity from 0 to 100 %"},
        {[](Project& p) { p.generalSettings().airTemperature() = -300; }, ".wwa",
         "unit template 50 (the general settings): field air temperature (solids) value -300 is not above -273 C, "
         "the coldest the models hold"},
        {[](Project& p) { p.generalSettings().airTemperature() = 57; }, ".wwa",
         "unit template 50 (the general settings): field air temperature (solids) value 57 is above 56.7 C, the "
         "highest air temperature on record"},
        // The water temperature and the pipe radius the collection units
        // take from the general settings, held to their units' ranges.
        {[](Project& p) { p.unittemplates[generalSettingsTemplate].temp = -274; }, ".wwa",
         "unit template 50 (the general settings): field water temperature (temp) value -274 is not a water "
         "temperature from 0 to 100 C; a load would refuse it"},
        {[](Project& p) { p.unittemplates[generalSettingsTemplate].temp = 101; }, ".wwa",
         "unit template 50 (the general settings): field water temperature (temp) value 101 is not a water "
         "temperature from 0 to 100 C"},
        {[](Project& p) { p.unittemplates[generalSettingsTemplate].rad = -1; }, ".wwa",
         "unit template 50 (the general settings): field pipe radius (rad) value -1 is not above 0: a pipe or "
         "channel of no size carries no water"},
        {[](Project& p) { p.unittemplates[generalSettingsTemplate].rad = 0; }, ".wwa",
         "unit template 50 (the general settings): field pipe radius (rad) value 0 is not above 0"},
        // The steam stripper's steam pressure, psig.
        {[](Project& p) {
             p.units[3].type = 19;
             p.units[3].leng = 1;    // trays estimated
             p.units[3].cmarea = 10; // stages
             p.units[3].vent = -20;
         },
         ".wwd", "unit 3 (unit 3): field vent value -20 is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        TempDir d;
        auto p = sampleProject(3, true, 2, 4);
        ASSERT_FALSE(writeprojectset(*p, 2, d.file("plant.wwd")));
        const auto before = setBytes(d.file("plant"));
        c.spoil(*p);
        const auto fault = writeprojectset(*p, 2, d.file("plant.wwd"));
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->number, refusedValueFault);
        EXPECT_EQ(fault->file, d.file("plant") + c.member);
        EXPECT_EQ(fault->reason.rfind(c.said, 0), 0u) << fault->reason;
        EXPECT_EQ(setBytes(d.file("plant")), before);
    }
}

// Each parameter of a unit lies in the range of its row for the unit's
// type: an oil-water separator's (type 21) oil-film fraction from 0 to 1 and
// its length, width and vent air not negative, a barn's (type 52) animals a
// whole count and their mass not negative, a diversion's split fraction 0
// to 1 (a temperature: see ATemperatureBeyondItsRange... below). A load refuses such a unit by
// record, field and value, and a save refuses to write it. A value of -0.5
// made the separator emit a negative load that the reports printed as a result.
TEST(ProjectFiles, UnitValuesOutOfTheRangeOfTheirTypeAreRefusedByLoadAndSave) {
    struct Case {
        int type;
        float unitrec::*field;
        float value;
        const char* said; // empty: taken
    };
    const Case cases[] = {
        {21, &unitrec::csecth, -0.5f, "field csecth value -0.5 is not a fraction from 0 to 1"},
        {21, &unitrec::csecth, 10.0f, "field csecth value 10 is not a fraction from 0 to 1"},
        {21, &unitrec::cmr, -1.0f, "field cmr value -1 is negative"},
        {21, &unitrec::cmdrop, -1.0f, "field cmdrop value -1 is negative"},
        {21, &unitrec::vent, -1.0f, "field vent value -1 is negative"},
        {52, &unitrec::rad, -1.0f, "field rad value -1 is negative"},
        {52, &unitrec::rad, 2.5f, "field rad value 2.5 is not a whole number"},
        {52, &unitrec::cmr, -1.0f, "field cmr value -1 is negative"},
        {26, &unitrec::uvent, -5.0f, "field uvent value -5 is negative"},
        {47, &unitrec::rsv4, 1.5f, "field rsv4 value 1.5 is not a fraction from 0 to 1"},
        // A dimension whose derived cross-section no single holds: a hub's
        // pipe radius of 1e30 cm (3.141592 x 1.00000002e30 squared cm2), a
        // channel 1e37 m wide (in cm). The calculation wrote figures from
        // an infinite section, and only the save refused the set.
        {16, &unitrec::rad, 1e30f,
         "field rad value 1.00000002e+30 gives a cross-section beyond single precision (3.14159209e+60 cm2)"},
        // A measure of a unit lies from 0 to 1e9 (in its field's unit), so
        // that what the models derive from it stays finite: the pipe radius
        // and channel width whose sections overflowed, a separator's kl, a
        // tank's diameter, a channel taller than any trench's.
        {3, &unitrec::rad, 1e30f, "field rad value 1.00000002e+30 is above 1e+09, more than any unit holds"},
        {1, &unitrec::rad, 1e37f, "field rad value 9.99999993e+36 is above 1e+09, more than any unit holds"},
        {2, &unitrec::rsv1, 1.5f, "field rsv1 value 1.5 is not a channel height from 0 to 1.22 m"},
        {2, &unitrec::rsv1, 1.22f, ""},
        {4, &unitrec::rad, 1e9f, ""},
        // A pipe or channel of no size is none.
        {5, &unitrec::rad, 0.0f, "field rad value 0 is not above 0: a pipe or channel of no size carries no water"},
        {2, &unitrec::rad, -0.0f, "field rad value -0 is not above 0: a pipe or channel of no size carries no water"},
        {4, &unitrec::rad, 1.5e9f, "field rad value 1.5e+09 is above 1e+09, more than any unit holds"},
        {21, &unitrec::rad, 1e30f, "field rad value 1.00000002e+30 is above 1e+09, more than any unit holds"},
        {34, &unitrec::uvent, 1e30f, "field uvent value 1.00000002e+30 is above 1e+09, more than any unit holds"},
        // The meanings of the other rows: a slope, an oil molecular weight,
        // a count of identical units, a percentage, a pH. (Temperatures:
        // ATemperatureBeyondItsRange... below.)
        {5, &unitrec::slope, -1.0f, "field slope value -1 is negative"},
        {21, &unitrec::csectl, -1.0f, "field csectl value -1 is negative"},
        {22, &unitrec::rsv5, 2.5f, "field rsv5 value 2.5 is not a whole number"},
        {34, &unitrec::dp, 101.0f, "field dp value 101 is not a percentage from 0 to 100 %"},
        {26, &unitrec::pH, 15.0f, "field pH value 15 is not a pH from 0 to 14"},
        // A steam stripper's steam pressure (psig): no supply below the
        // atmosphere's pressure, nor beyond the measures; its stages, above
        // 0; the ratio and temperature it keeps.
        {19, &unitrec::vent, -20.0f, "field vent value -20 is negative"},
        {19, &unitrec::vent, -1.0f, "field vent value -1 is negative"},
        {19, &unitrec::vent, 1.5e9f, "field vent value 1.5e+09 is above 1e+09, more than any unit holds"},
        {19, &unitrec::vent, 100.0f, ""},
        {19, &unitrec::cmarea, 0.0f, "field cmarea value 0 is not above 0"},
        {19, &unitrec::cmarea, -1.0f, "field cmarea value -1 is not above 0"},
        {19, &unitrec::cmarea, 1.0f, ""},
        {19, &unitrec::cmdrop, -1.0f, "field cmdrop value -1 is negative"},
        {3, &unitrec::twastef, 1e30f, "field twastef value 1.00000002e+30 is above 1e+20 L/s"},
        // In range, or a field the type's model does not bound.
        {21, &unitrec::csecth, 1.0f, ""},
        {52, &unitrec::rad, 40.0f, ""},
        {5, &unitrec::csecth, -0.5f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.said);
        TempDir d;
        auto p = sampleProject(2, false, 1, 1);
        unitrec& u = p->units[2];
        u = unitrec();
        u.name = "separator";
        u.type = static_cast<std::uint8_t>(c.type);
        u.leng = u.temp = 20;
        // A collection unit has a pipe or channel: a channel 0.5 m wide.
        if (c.type >= 1 && c.type <= 15) u.rad = c.type <= 2 ? 0.5f : 10.16f;
        // A steam stripper has stages; its row 2 is the trays option.
        if (c.type == 19) {
            u.cmarea = 10;
            u.leng = 1;
        }
        const unitrec good = u;
        ASSERT_FALSE(writeprojectset(*p, 1, d.file("s.wwd")));
        u.*c.field = c.value;
        const std::string said = c.said;
        const auto fault = writeprojectset(*p, 1, d.file("s.wwd"));
        EXPECT_EQ(static_cast<bool>(fault), !said.empty());
        if (fault) {
            EXPECT_EQ(fault->reason, "unit 2 (separator): " + said + "; a load would refuse it");
        }
        poke(d.file("s.wwd"), 2, u);
        auto q = std::make_unique<Project>();
        int n = 0;
        std::vector<std::string> refused;
        ASSERT_FALSE(readprojectset(d.file("s.wwd"), *q, n, {}, &refused));
        if (said.empty()) {
            EXPECT_TRUE(refused.empty());
            EXPECT_EQ(q->units[2], u);
        } else {
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_EQ(refused[0], d.file("s.wwd") + " record 2: unit 2 (separator): " + said);
            EXPECT_NE(q->units[2], u);
        }
        EXPECT_NE(good, u);
    }
}

// A temperature beyond what its model holds is refused by a save, naming the
// unit or waste and the field; a stored set that holds one (an earlier
// release took any temperature up to 1e9 C: a stripper's feed of 140 C, a
// condenser's exit of 1e8 C) still loads, with the temperature taken at the
// nearest end of its range and the load saying so. A value that is no number
// is refused as before: the set is not taken.
TEST(ProjectFiles, ATemperatureBeyondItsRangeIsRefusedBySaveAndTakenAtItsNearestEndByALoad) {
    using tarven::testing::TemperatureOwner;
    for (const tarven::testing::TemperatureField& f : tarven::testing::temperatureFields) {
        if (f.owner != TemperatureOwner::Unit && f.owner != TemperatureOwner::Waste) continue;
        const bool unit = f.owner == TemperatureOwner::Unit;
        for (const double v : {f.low, f.low - 0.01, -273.1, f.high + 0.01, 1e30, -1e30, 140.0,
                               static_cast<double>(NAN)}) {
            const bool finite = std::isfinite(v);
            const bool below = f.lowopen ? v <= f.low : v < f.low;
            const bool beyond = !finite || below || v > f.high;
            if (!beyond) continue;
            const float held = static_cast<float>(v);
            // An open end is no value of the range: the nearest single within
            // it (-272.999969 for -273).
            const double end = below && f.lowopen ? std::nextafter(static_cast<float>(f.low), INFINITY)
                               : below        ? f.low
                                              : f.high;
            const std::string nearest = below && f.lowopen ? ", the nearest value within its range"
                                                           : ", the nearest end of its range";
            SCOPED_TRACE(std::string(f.what) + " " + refusednumber(held));
            TempDir d;
            auto p = sampleProject(2, false, 1, 2);
            unitrec& u = p->units[2];
            u = unitrec();
            u.name = "hot";
            u.type = static_cast<std::uint8_t>(f.type == 0 ? 5 : f.type);
            u.temp = 20;
            u.leng = u.type == 18 ? 0.0f : 20.0f;
            if (u.type <= 15) u.rad = 10.16f;
            if (u.type == 19) {
                u.cmarea = 10;
                u.leng = 1;
            }
            float* field = unit ? unitsinglevalue(u, f.field) : &p->wastes[2].temp;
            ASSERT_NE(field, nullptr);
            ASSERT_FALSE(writeprojectset(*p, 1, d.file("s.wwd")));
            *field = held;
            const std::string why = !finite ? "is not a finite number" : below ? f.below : f.above;
            const auto fault = writeprojectset(*p, 1, d.file("s.wwd"));
            ASSERT_TRUE(fault);
            EXPECT_NE(fault->reason.find(f.field), std::string::npos) << fault->reason;
            EXPECT_NE(fault->reason.find(why), std::string::npos) << fault->reason;
            if (unit) poke(d.file("s.wwd"), 2, u);
            else poke(d.file("s.www"), 3, p->wastes[2]);
            auto q = std::make_unique<Project>();
            int n = 0;
            std::vector<std::string> refused, mended;
            SetAccess access;
            access.mended = &mended;
            ASSERT_FALSE(readprojectset(d.file("s.wwd"), *q, n, access, &refused));
            const float loaded = unit ? *unitsinglevalue(q->units[2], f.field) : q->wastes[2].temp;
            if (!finite) {
                ASSERT_EQ(refused.size(), 1u);
                EXPECT_NE(refused[0].find(why), std::string::npos) << refused[0];
                EXPECT_TRUE(mended.empty());
                continue;
            }
            EXPECT_TRUE(refused.empty());
            ASSERT_EQ(mended.size(), 1u);
            const std::string said =
                (unit ? d.file("s.wwd") + " record 2: unit 2 (hot): field " + f.field
                      : d.file("s.www") + " record 3 (waste 2): field temp") +
                " value " + refusednumber(held) + " " + why + "; taken as " + refusednumber(end) + nearest;
            EXPECT_EQ(mended[0], said);
            EXPECT_EQ(loaded, static_cast<float>(end));
            // The rest of the unit or waste is as stored.
            if (unit) {
                unitrec expected = u;
                *unitsinglevalue(expected, f.field) = static_cast<float>(end);
                EXPECT_EQ(q->units[2], expected);
            }
        }
    }
}

// A waste's solids, oil, dissolved solids and concentrations are ppm of the
// water (at most a million), its flow at most largestFlow: 3.4e38 fits the
// field, but the loads computed from it became infinite.
TEST(ProjectFiles, WasteValuesThatMakeInfiniteLoadsAreRefused) {
    struct Case {
        float wasterec::*field;
        const char* said;
    } cases[] = {{&wasterec::dissolved, "field dissolved value 3.39999995e+38 is above 1000000 ppm (all of the water)"},
                 {&wasterec::solids, "field solids value 3.39999995e+38 is above 1000000 ppm (all of the water)"},
                 {&wasterec::flow, "field flow value 3.39999995e+38 is above 1e+20 L/s"}};
    for (const Case& c : cases) {
        wasterec w = testing::sampleWaste(1);
        EXPECT_EQ(wasterecproblem(w, "waste 1"), "");
        w.*c.field = 3.4e38f;
        EXPECT_EQ(wasterecproblem(w, "waste 1"), std::string("waste 1: ") + c.said);
    }
    wasterec w = testing::sampleWaste(1);
    w.conc[4] = 1e6f;
    EXPECT_EQ(wasterecproblem(w, "w"), "");
    w.conc[4] = 1.5e6f;
    EXPECT_EQ(wasterecproblem(w, "w"), "w: field conc(4) value 1500000 is above 1000000 ppm (all of the water)");
}

TEST(ProjectFiles, MissingShortAndOverfullMembersAreRefusedWithTheirStep) {
    TempDir d;
    auto p = sampleProject(2, false, 2, 2);
    ASSERT_FALSE(writeprojectset(*p, 2, d.file("s.wwd")));
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string_view step;
        int number;
    } cases[] = {
        {"no .wwd", [&] { fs::remove(d.file("s.wwd")); }, loadstep::units, 53},
        {"no .wwt", [&] { fs::remove(d.file("s.wwt")); }, loadstep::system, 53},
        {"a short .wwt", [&] { fs::resize_file(d.file("s.wwt"), 700); }, loadstep::system, 62},
        {"no .ccc", [&] { fs::remove(d.file("s.ccc")); }, loadstep::compounds, 53},
        {"401 compounds", [&] { d.write("s.ccc", Bytes(401 * kCompoundRecLength, 0x20)); }, loadstep::compounds, 9},
        {"no .wwa", [&] { fs::remove(d.file("s.wwa")); }, loadstep::templates, 53},
        {"no .www", [&] { fs::remove(d.file("s.www")); }, loadstep::wastes, 53},
    };
    const auto good = setBytes(d.file("s"));
    for (const Case& c : cases) {
        for (const auto& [ext, bytes] : good) d.write(std::string("s") + ext, bytes);
        c.damage();
        auto q = std::make_unique<Project>();
        int n = 0;
        const auto fault = readprojectset(d.file("s.wwd"), *q, n);
        ASSERT_TRUE(fault) << c.what;
        EXPECT_EQ(fault->step, c.step) << c.what;
        EXPECT_EQ(fault->fault.number, c.number) << c.what;
        EXPECT_NE(fault->fault.description().find(d.path()), std::string::npos) << c.what;
    }
    // A load creates nothing.
    fs::remove(d.file("s.wwd"));
    auto q = std::make_unique<Project>();
    int n = 0;
    EXPECT_TRUE(readprojectset(d.file("s.wwd"), *q, n));
    EXPECT_FALSE(fs::exists(d.file("s.wwd")));
}

TEST(ProjectFiles, TrailingPartRecordsAndDamagedBytesNeverCrashTheReader) {
    TempDir d;
    auto p = sampleProject(5, true, 4, 6);
    ASSERT_FALSE(writeprojectset(*p, 4, d.file("z.wwd")));
    const auto good = setBytes(d.file("z"));
    std::mt19937 random(12345);
    for (int round = 0; round < 100; ++round) {
        for (const auto& [ext, bytes] : good) put(d.file(std::string("z") + ext), bytes);
        // Cut one member short and scribble over another.
        const std::string cut = kMembers[random() % 6];
        std::string text = good.at(cut);
        text.resize(random() % (text.size() + 1));
        put(d.file("z" + cut), text);
        const std::string scribble = kMembers[random() % 6];
        std::string other = readFile(d.file("z" + scribble));
        for (int i = 0; i < 20 && !other.empty(); ++i) other[random() % other.size()] = static_cast<char>(random());
        put(d.file("z" + scribble), other);

        auto q = std::make_unique<Project>();
        int n = 0;
        readprojectset(d.file("z.wwd"), *q, n);
        EXPECT_GE(q->unitcount, 0);
        EXPECT_LE(q->unitcount, maxUnits);
        EXPECT_GE(q->wastecount, 0);
        EXPECT_LE(q->wastecount, lastWaste);
        EXPECT_LE(n, lastCompound);
    }
}

TEST(ProjectFiles, CompoundsLeftOutTakeTheirConcentrationsWithThem) {
    TempDir d;
    auto p = sampleProject(0, false, 4, 2);
    p->compounds[2].number = -1;
    for (int w = 0; w <= 2; ++w)
        for (int k = 1; k <= 100; ++k) p->wastes[w].conc[k] = static_cast<float>(k);
    ASSERT_FALSE(writeprojectset(*p, 4, d.file("neg.wwd")));
    int n = 0;
    auto q = load(d.file("neg.wwd"), &n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(q->compounds[1].name, p->compounds[1].name);
    EXPECT_EQ(q->compounds[2].name, p->compounds[3].name);
    EXPECT_EQ(q->compounds[3].name, p->compounds[4].name);
    for (int w = 0; w <= 2; ++w) {
        EXPECT_EQ(q->wastes[w].conc[1], 1.0f);
        EXPECT_EQ(q->wastes[w].conc[2], 3.0f);
        EXPECT_EQ(q->wastes[w].conc[3], 4.0f);
        EXPECT_EQ(q->wastes[w].conc[99], 100.0f); // the rest move up one place
        EXPECT_EQ(q->wastes[w].conc[100], 0.0f);
    }
}

TEST(ProjectFiles, CommentsReadAtMostFortyEntriesAndStopWhereTheFileEnds) {
    auto p = std::make_unique<Project>();
    p->unitcomments[3] = "kept";
    p->commentowners[3] = 9;
    readcommentstext("4,\"a, b\"\n7,plain text\r\n", *p);
    EXPECT_EQ(p->commentowners[1], 4);
    EXPECT_EQ(p->unitcomments[1], "a, b");
    EXPECT_EQ(p->commentowners[2], 7);
    EXPECT_EQ(p->unitcomments[2], "plain text");
    EXPECT_EQ(p->unitcomments[3], "kept"); // a shorter file leaves the other slots
    EXPECT_EQ(p->commentowners[3], 9);

    std::string many;
    for (int k = 1; k <= 45; ++k) many += std::to_string(k) + ",\"c" + std::to_string(k) + "\"\r\n";
    readcommentstext(many, *p);
    EXPECT_EQ(p->unitcomments[40], "c40");

    // An owner is read whole: one that is no one number owns the comment no
    // unit (once "12abc" gave it to unit 12); blanks around it are allowed.
    std::string owners;
    std::vector<std::string> nonumbers = {"abc", "1e39x", std::string("3\0", 2)};
    for (const std::string& t : tarven::testing::nonumbertexts) nonumbers.push_back(t);
    for (const std::string& t : nonumbers) owners += t + ",\"x\"\r\n";
    owners += " 12 ,\"y\"\r\n";
    readcommentstext(owners, *p);
    for (std::size_t k = 1; k <= nonumbers.size(); ++k) EXPECT_EQ(p->commentowners[k], 0) << nonumbers[k - 1];
    EXPECT_EQ(p->commentowners[nonumbers.size() + 1], 12);

    // An entry without its text ends the reading.
    auto q = std::make_unique<Project>();
    readcommentstext("5", *q);
    EXPECT_EQ(q->commentowners[1], 0);

    // No file: the slots stay.
    readcommentsfile("/nonexistent/x.comments", *p);
    EXPECT_EQ(p->unitcomments[40], "c40");
}

// A write that fails partway: the last good set stays whole and no
// temporary member is left.
class FailingWrite : public ::testing::Test {
protected:
    void SetUp() override {
        auto p = sampleProject(3, true, 5, 100);
        ASSERT_FALSE(writeprojectset(*p, 5, d.file("good.wwd")));
        before = setBytes(d.file("good"));
        changed = sampleProject(4, false, 6, 100);
        changed->wastes[1].name = "changed";
    }
    void expectOldSetWhole() {
        EXPECT_EQ(setBytes(d.file("good")), before);
        for (const auto& e : fs::directory_iterator(d.path()))
            EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
    }
    TempDir d;
    std::map<std::string, std::string> before;
    std::unique_ptr<Project> changed;
};

TEST_F(FailingWrite, AFullDiskAtTheThirdMember) {
    // Files may grow to 20000 bytes: the units (4 records) and the system
    // record fit, the wastes (101 records of 490 bytes) do not.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 20000;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto fault = writeprojectset(*changed, 6, d.file("good.wwd"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->file, d.file("good.www"));
    EXPECT_EQ(fault->number, 61);
    expectOldSetWhole();
}

TEST_F(FailingWrite, AFolderWhereAMemberGoes) {
    fs::remove(d.file("good.comments"));
    fs::create_directory(d.file("good.comments"));
    before.erase(".comments");
    const auto fault = writeprojectset(*changed, 6, d.file("good.wwd"));
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->file, d.file("good.comments"));
    for (const auto& [ext, bytes] : before) EXPECT_EQ(readFile(d.file("good" + ext)), bytes) << ext;
    for (const auto& e : fs::directory_iterator(d.path()))
        EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
}

TEST_F(FailingWrite, AFolderThatIsMissingOrIsAFile) {
    auto fault = writeprojectset(*changed, 6, d.file("missing/plant.wwd"));
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->number, 76);
    EXPECT_EQ(fault->file, d.file("missing/plant.wwd"));
    fault = writeprojectset(*changed, 6, d.file("good.wwt/plant.wwd"));
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->number, 76);
    expectOldSetWhole();
}

TEST_F(FailingWrite, AChosenNameThatIsAnotherMembersName) {
    const auto fault = writeprojectset(*changed, 6, d.file("good.www"));
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->file, d.file("good.www"));
    expectOldSetWhole();
}

} // namespace
} // namespace tarven

namespace tarven {
namespace {

// The image of what the user enters sees every row of a unit's sheet and
// none of what a calculation leaves in the records: each case changes one
// field of a unit of one type (or one waste) and says whether the entered
// image changes. The image of the records sees every change.
// The comparison with an image taken before, record by record: a change in
// any part of the records (a unit, a waste, a compound, a template, the
// comments), or an image longer or shorter than the records give, is not
// the same; the records unchanged are.
TEST(ProjectImage, TheRecordsAreTheImageOnlyWhileNothingInThemChanged) {
    const auto project = std::make_unique<Project>();
    Project& p = *project;
    p.unitcount = 2;
    p.units[1].type = 21;
    p.units[1].endunit = 2;
    p.units[2].type = 46;
    p.units[2].endunit = 2;
    const auto image = projectimage(p);
    EXPECT_TRUE(isprojectimage(p, image));
    auto longer = image;
    longer.push_back(0);
    EXPECT_FALSE(isprojectimage(p, longer));
    EXPECT_FALSE(isprojectimage(p, std::vector<std::uint8_t>(image.begin(), image.end() - 1)));
    EXPECT_FALSE(isprojectimage(p, {}));
    const struct {
        const char* what;
        std::function<void(Project&)> edit;
    } edits[] = {
        {"a unit's field", [](Project& q) { q.units[1].depth = 2; }},
        {"a unit more", [](Project& q) { q.unitcount = 3; }},
        {"a waste's strength", [](Project& q) { q.wastes[1].conc[1] = 5; }},
        {"a compound's property", [](Project& q) { q.compounds[1].mw = 78; }},
        {"a unit template", [](Project& q) { q.unittemplates[22].depth = 3; }},
        {"a comment", [](Project& q) { q.unitcomments[1] = "note"; }},
        {"the same value again", [](Project& q) { q.units[1].type = 21; }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        auto edited = std::make_unique<Project>(p);
        e.edit(*edited);
        const bool same = std::string(e.what) == "the same value again";
        EXPECT_EQ(isprojectimage(*edited, image), same);
        EXPECT_EQ(projectimage(*edited) == image, same);
    }
}

TEST(ProjectImage, EntriesSeeTheSheetsRowsAndNotWhatACalculationDerives) {
    struct Case {
        int type;
        const char* field;
        bool entered;
    };
    const Case cases[] = {
        // A manhole: its rows, and the flows and air states the network keeps.
        {5, "temp", true},     {5, "twastef", true}, {5, "cmr", true},     {5, "rsv5", true},
        {5, "openi", true},    {5, "pH", true},      {5, "wflow", false},  {5, "vent", false},
        {5, "uvent", false},   {5, "csecth", false}, {5, "csectl", false}, {5, "depth", false},
        {5, "dp", false},      {5, "fra", false},    {5, "vflag", false},  {5, "oil", false},
        // An open quiescent surface: vent air and oil-film fraction are rows.
        {21, "leng", true},    {21, "vent", true},   {21, "uvent", true},  {21, "csecth", true},
        {21, "rsv4", true},    {21, "twastef", false}, {21, "wflow", false}, {21, "sludge", false},
        {21, "solids", false}, {21, "dissol", false},
        // A barn: the model's total waste flow.
        {52, "rad", true},     {52, "twastef", false},
        // A vent link shows its design air flow alone.
        {16, "cmr", true},     {16, "uvent", false}, {16, "rsv3", false},  {16, "rsv4", false},
        // A gas-phase unit shows its removal efficiency alone.
        {20, "leng", true},    {20, "vent", false},  {20, "uvent", false}, {20, "temp", false},
        // A condenser's row 7 is reserved: its model keeps its vent gas there.
        {18, "vent", false},   {18, "cmr", true},
        // A covered channel is open and a pressure conduit sealed, whatever
        // their rows hold; a manhole's rows hold what the user says.
        {7, "open", false},    {14, "openi", false}, {14, "openo", false}, {7, "openi", true},
        {5, "open", true},     {5, "openo", true},
        // A water diversion: target flow and fractions.
        {47, "twastef", true}, {47, "rsv4", true},   {47, "rsv5", true},   {47, "vent", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.field);
        const auto project = std::make_unique<Project>();
        Project& p = *project;
        unitrec& u = p.units[1];
        u.type = static_cast<std::uint8_t>(c.type);
        u.endunit = 1;
        p.unitcount = 1;
        // The rows the parameter database names for these types; the
        // others count every row of their layout.
        SheetRows rows;
        rows.named[16] = 1u << 4;
        rows.named[20] = 1u << 2;
        rows.named[18] = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 8);
        const auto records = projectimage(p), entries = projectimage(p, 0, ImageOf::Entries, rows);
        const std::string f = c.field;
        if (f == "openi") u.openi = 3;
        else if (f == "openo") u.openo = 1;
        else if (f == "open") u.open = 1;
        else if (f == "vflag") u.vflag = 2;
        else {
            float* fields[] = {&u.temp,  &u.twastef, &u.cmr,   &u.rsv5,  &u.pH,    &u.wflow,  &u.vent,
                               &u.uvent, &u.csecth,  &u.csectl, &u.depth, &u.dp,    &u.fra,    &u.oil,
                               &u.leng,  &u.rsv4,    &u.sludge, &u.solids, &u.dissol, &u.rad,  &u.rsv3};
            const char* names[] = {"temp",  "twastef", "cmr",    "rsv5",   "pH",     "wflow", "vent",
                                   "uvent", "csecth",  "csectl", "depth",  "dp",     "fra",   "oil",
                                   "leng",  "rsv4",    "sludge", "solids", "dissol", "rad",   "rsv3"};
            bool set = false;
            for (std::size_t k = 0; k < std::size(names); ++k)
                if (f == names[k]) *fields[k] = 0.25f, set = true;
            ASSERT_TRUE(set);
        }
        EXPECT_NE(projectimage(p), records);
        // The comparison without an image built says the same.
        EXPECT_FALSE(isprojectimage(p, records));
        EXPECT_TRUE(isprojectimage(p, projectimage(p)));
        EXPECT_EQ(projectimage(p, 0, ImageOf::Entries, rows) != entries, c.entered);
    }

    // A vent link's design flow is the user's. What a run finds the link
    // carries it keeps in the link's carried flow, which is no entry, so a
    // run that wrote its figure over the typed flow would read as work. A
    // record the calculation fills in (fillunit) is no entry either; a flow
    // typed over it is, and so is the same flow typed on a new link of the
    // number.
    {
        const auto project = std::make_unique<Project>();
        Project& p = *project;
        auto lay = [&p](float flow) {
            p.units[1].type = 16;
            p.units[1].endunit = 1;
            p.units[1].cmr = flow;
        };
        p.unitcount = 1;
        // The link's sheet names its design flow alone (as the parameter
        // database does).
        SheetRows rows;
        rows.named[16] = 1u << 4;
        const auto entries = [&p, &rows] { return projectimage(p, 0, ImageOf::Entries, rows); };
        lay(300);
        const auto typed = entries();
        const auto records = projectimage(p);
        p.units[1].uvent = 250;
        EXPECT_NE(projectimage(p), records);
        EXPECT_EQ(entries(), typed);
        p.units[1].cmr = 250;
        EXPECT_NE(entries(), typed);

        p.clearUnit(1);
        lay(0);
        const auto blank = entries();
        unitrec filled = p.units[1];
        filled.cmr = 250;
        p.fillunit(1, filled);
        EXPECT_EQ(p.units[1].cmr, 250);
        EXPECT_EQ(entries(), blank);
        p.units[1].cmr = 300;
        EXPECT_NE(entries(), blank);
        p.clearUnit(1);
        lay(250);
        EXPECT_NE(entries(), blank);
    }

    // A unit laid and never edited takes its type's defaults at every
    // calculation, and a template its defaults once: what they hold then is
    // not entered. Moving the unit is, also after the next fill; so is a
    // value typed over the defaults.
    {
        const auto project = std::make_unique<Project>();
        Project& p = *project;
        p.units[1].type = 21;
        p.units[1].endunit = 1;
        p.units[1].xstart = 100;
        p.unitcount = 1;
        const auto laid = projectimage(p, 0, ImageOf::Entries);
        auto defaults = [&p] {
            unitrec d = p.units[1];
            d.name = "def.open quiescent";
            d.leng = 25;
            d.cmr = 20;
            return d;
        };
        p.fillunit(1, defaults());
        unitrec general = p.unittemplates[generalSettingsTemplate];
        general.stat1 = 1;
        general.leng = 0.5f;
        p.filltemplate(generalSettingsTemplate, general);
        p.units[1].wflow = 3; // what the calculation derives
        EXPECT_EQ(projectimage(p, 0, ImageOf::Entries), laid);
        p.units[1].xstart = 200;
        const auto moved = projectimage(p, 0, ImageOf::Entries);
        EXPECT_NE(moved, laid);
        p.fillunit(1, defaults());
        EXPECT_EQ(projectimage(p, 0, ImageOf::Entries), moved);
        p.units[1].cmr = 30;
        EXPECT_NE(projectimage(p, 0, ImageOf::Entries), moved);
        p.units[1].cmr = 20;
        p.unittemplates[generalSettingsTemplate].leng = 0.7f;
        EXPECT_NE(projectimage(p, 0, ImageOf::Entries), moved);
    }

    // Wastes: the fraction the drop gives off, and a waste a floating-roof
    // tank claimed, are the calculation's; a flow is entered.
    const auto project = std::make_unique<Project>();
    Project& p = *project;
    const auto entries = projectimage(p, 0, ImageOf::Entries);
    p.wastes[3].dropfraction = 0.5f;
    p.wastes[99].name = "VOC007";
    p.wastes[99].code = "VOC";
    p.wastes[99].flow = 2;
    EXPECT_EQ(projectimage(p, 0, ImageOf::Entries), entries);
    p.wastes[98].name = "VOC 12"; // no claimed name: entered
    EXPECT_NE(projectimage(p, 0, ImageOf::Entries), entries);
    p.wastes[98].name = "";
    p.wastes[79].name = "VOC007"; // below the slots the tanks claim
    p.wastes[79].code = "VOC";
    EXPECT_NE(projectimage(p, 0, ImageOf::Entries), entries);
    p.wastes[79] = p.wastes[0];
    p.wastes[3].flow = 1;
    EXPECT_NE(projectimage(p, 0, ImageOf::Entries), entries);
}

} // namespace
} // namespace tarven
