// Which unit fields the calculation reads, against the one table of their
// ranges (unitfieldrange): on the harness's generated networks (a waste into
// the unit, a vent link from it, a water diversion, a gas stream brought to
// it), every field a unit type's sheet stores into is given other values in
// turn and the whole calculation run again. A field that changes a figure
// (a result slot of any unit, a value the calculation leaves in a unit
// record, a row of the nitrogen table) is read, and must have a range; a
// field left "any number" must change none. The value fields no sheet row
// of the type shows must change none either: what the calculation needs of
// them (a treatment unit's water temperature, the flows) it works out
// itself, whichever path left the stored value.
#include "modelharness.h"

#include "core/fieldranges.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/projectfiles.h"
#include "engine/unitparms.h"
#include "unitinput/sheetstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::testing::fieldreads {
namespace {

HarnessWorld& readsworld() {
    static std::unique_ptr<HarnessWorld> w = std::make_unique<HarnessWorld>();
    return *w;
}

// Every figure a calculation leaves: the numeric result slots and the value
// fields of units 1 to `units` (but field `skip` of unit `skipunit`, which
// the probe set), the nitrogen table; a calculation that threw leaves its
// message alone.
struct Figures {
    std::vector<std::uint64_t> bits;
    std::string thrown;
    bool operator==(const Figures&) const = default;
};

std::uint64_t bitsof(double v) {
    // Every NaN is one figure, and -0 is 0.
    if (std::isnan(v)) return 1;
    if (v == 0) return 0;
    return std::bit_cast<std::uint64_t>(v);
}

// Every figure a calculation leaves, by name and value (`named` false:
// values alone).
void eachfigure(const Session& s, int skipunit, std::string_view skip, bool named,
                const std::function<void(std::string, double)>& take) {
    const Calc& calc = s.calc;
    const Project& p = s.project;
    auto name = [&](int n, std::string_view what) {
        return named ? "unit " + std::to_string(n) + " " + std::string(what) : std::string();
    };
    for (int n = 1; n <= p.unitcount; ++n) {
        for (const ResultSlot& slot : resultslots())
            if (slot.kind == SlotKind::Single || slot.kind == SlotKind::Double)
                take(name(n, slot.name), slotvalue(calc.unitresults[static_cast<std::size_t>(n)], slot.slot));
        unitrec u = p.units[static_cast<std::size_t>(n)];
        for (std::string_view field : {"temp", "oil", "solids", "slope", "wflow", "leng", "rad", "cmr", "cmdrop",
                                       "cmarea", "vent", "uvent", "csecth", "csectl", "depth", "dp", "rsv5", "rsv6",
                                       "rsv1", "rsv2", "rsv3", "rsv4", "dissol", "pH", "sludge", "twastef", "fra"})
            if (!(n == skipunit && field == skip)) take(name(n, field), *unitsinglevalue(u, field));
    }
    for (const NitrogenRow& row : calc.nitrogentable)
        for (double v : row) take(named ? "a nitrogen row" : std::string(), v);
}

Figures figuresof(Session& s, int skipunit, std::string_view skip) {
    Figures f;
    eachfigure(s, skipunit, skip, false, [&](const std::string&, double v) { f.bits.push_back(bitsof(v)); });
    return f;
}

// Figures by name and value.
using Named = std::vector<std::pair<std::string, double>>;

// The figures two calculations differ in (the first few), for a failure.
std::string difference(const Named& a, const Named& b) {
    std::string out;
    int shown = 0;
    for (std::size_t k = 0; k < a.size() && k < b.size() && shown < 6; ++k)
        if (bitsof(a[k].second) != bitsof(b[k].second)) {
            out += "\n  " + a[k].first + ": " + numtext(a[k].second) + " against " + numtext(b[k].second);
            ++shown;
        }
    return out;
}

// The case of seed k of the type, built, its unit under test changed by
// `change`, and calculated in vent design mode `mode`; its figures but field
// `skip` of the unit under test (empty: every one), by name too when `named`
// is given.
Figures calculated(HarnessWorld& w, int type, std::uint64_t seed, int mode,
                   const std::function<void(unitrec&)>& change, std::string_view skip, Named* named) {
    std::mt19937_64 rng;
    HarnessCase c = drawcase(type, seed, rng);
    w.build(c, rng);
    Session& s = w.session();
    s.project.generalSettings().venttargetmode() = static_cast<std::int16_t>(mode);
    change(s.project.units[static_cast<std::size_t>(HarnessWorld::unitUnder)]);
    s.road.steps.checkbalance = false;
    Figures f;
    try {
        Engine e = s.engine();
        totalcalculate(e);
    } catch (const std::exception& x) {
        f.thrown = x.what();
        return f;
    }
    const int skipunit = skip.empty() ? 0 : HarnessWorld::unitUnder;
    f = figuresof(s, skipunit, skip);
    f.thrown = s.calc.stopnote;
    if (named) {
        named->clear();
        eachfigure(s, skipunit, skip, true, [&](std::string n, double v) { named->emplace_back(std::move(n), v); });
    }
    return f;
}

// The case calculated in vent design mode `mode` with field `field` of the
// unit under test at `value` (none: as drawn); its figures but that field.
Figures runwith(HarnessWorld& w, int type, std::uint64_t seed, int mode, std::string_view field, const float* value,
                Named* named = nullptr) {
    auto change = [&](unitrec& u) {
        if (!value) return;
        if (float* at = unitsinglevalue(u, field)) *at = *value;
        else if (field == "open") u.open = static_cast<std::int16_t>(*value);
        else if (field == "openi") u.openi = static_cast<std::int16_t>(*value);
        else if (field == "openo") u.openo = static_cast<std::int16_t>(*value);
        else if (field == "vflag") u.vflag = static_cast<std::int16_t>(*value);
    };
    return calculated(w, type, seed, mode, change, field, named);
}

// The values a probe gives a field: a 0, a fraction, whole numbers small and
// large, a negative.
constexpr float probevalues[] = {0.0f, 0.37f, 1.0f, 3.0f, 250.0f, -2.0f};

// The fields of the sheet of type `type` that store a value (all but the
// name), each once.
std::vector<std::string_view> valuefields(int type) {
    std::vector<std::string_view> out;
    for (std::string_view f : unitsheetfields(type))
        if (f != "name") out.push_back(f);
    return out;
}

// The value fields of the record that no row of the type's sheet shows:
// they travel with the project, and what the calculation needs of them it
// works out itself (a treatment unit's water temperature from its row 2,
// the flows from the routing, the air flows from the network).
std::vector<std::string_view> hiddenfields(int type) {
    static constexpr std::string_view all[] = {
        "temp",   "oil",   "solids", "slope", "wflow", "leng",   "rad",   "cmr",    "cmdrop", "cmarea",
        "vent",   "uvent", "csecth", "csectl", "depth", "dp",    "rsv5",  "rsv6",   "rsv1",   "rsv2",
        "rsv3",   "rsv4",  "dissol", "pH",    "sludge", "twastef", "fra", "open",   "openi",  "openo",
        "vflag"};
    const std::span<const std::string_view> shown = unitsheetfields(type);
    std::vector<std::string_view> out;
    for (std::string_view f : all)
        if (std::find(shown.begin(), shown.end(), f) == shown.end()) out.push_back(f);
    return out;
}

class FieldReads : public ::testing::TestWithParam<int> {};

// The vent design modes a type's case is calculated in: the air-flow network
// imposes a collection unit's vent flow from its design velocity in modes 1
// and 2 only.
std::vector<int> designmodes(int type) {
    if (type >= 1 && type <= 15) return {0, 1, 2};
    return {0};
}

// Every field left "any number" changes no figure of any case, in any vent
// design mode: no model, no air-flow step reads it. (TARVEN_HARNESS_CASES
// sets the cases per type.)
TEST_P(FieldReads, AFieldOfAnyNumberChangesNoFigure) {
    const int type = GetParam();
    HarnessWorld& w = readsworld();
    ASSERT_TRUE(w.ready);
    const long cases = envnumber("TARVEN_HARNESS_CASES", 6);
    for (std::string_view field : valuefields(type)) {
        if (unitfieldrange(type, field) != FieldRange::Any) continue;
        // The conduit model code of a collection unit has a check of its own
        // (any whole code: 1 municipal, 3 turbulent, another the trench).
        if (field == "rsv5" && !conduitcodeproblem(type, 1e6).empty()) continue;
        std::string changes;
        for (const int mode : designmodes(type))
            for (long k = 0; k < cases && changes.empty(); ++k) {
                const std::uint64_t seed = 20261216ULL * 1000003ULL + static_cast<std::uint64_t>(type) * 7919ULL +
                                           static_cast<std::uint64_t>(k);
                const Figures base = runwith(w, type, seed, mode, field, nullptr);
                for (const float v : probevalues)
                    if (runwith(w, type, seed, mode, field, &v) != base) {
                        changes = "at " + std::to_string(v) + " (case " + std::to_string(k) + ", vent design mode " +
                                  std::to_string(mode) + ")";
                        break;
                    }
            }
        EXPECT_EQ(changes, "") << "type " << type << " field " << field
                               << " is any number, yet changing it changes a figure";
    }
}

// A value field no sheet row of the type shows changes no figure: the
// calculation reads none of them before it has written it, whichever path
// (the sheets, the type's defaults, a sweep, a load) left the value there.
TEST_P(FieldReads, AFieldNoSheetRowShowsChangesNoFigure) {
    const int type = GetParam();
    HarnessWorld& w = readsworld();
    ASSERT_TRUE(w.ready);
    const long cases = envnumber("TARVEN_HARNESS_CASES", 3);
    const std::vector<std::string_view> fields = hiddenfields(type);
    std::vector<std::string> changes(fields.size());
    for (const int mode : designmodes(type))
        for (long k = 0; k < cases; ++k) {
            const std::uint64_t seed = 20261216ULL * 1000003ULL + static_cast<std::uint64_t>(type) * 7919ULL +
                                       static_cast<std::uint64_t>(k);
            for (std::size_t f = 0; f < fields.size(); ++f) {
                if (!changes[f].empty()) continue;
                Named a, b;
                const Figures base = runwith(w, type, seed, mode, fields[f], nullptr, &a);
                for (const float v : probevalues)
                    if (runwith(w, type, seed, mode, fields[f], &v, &b) != base) {
                        changes[f] = "at " + std::to_string(v) + " (case " + std::to_string(k) +
                                     ", vent design mode " + std::to_string(mode) + "):" +
                                     (b.empty() ? std::string() : difference(a, b));
                        break;
                    }
            }
        }
    for (std::size_t f = 0; f < fields.size(); ++f)
        EXPECT_EQ(changes[f], "") << "type " << type << " field " << fields[f]
                                  << " is shown by no sheet row, yet changing it changes a figure";
}

// The figures of the case's network calculated with the unit under test as
// `unit` (every field of every unit among them).
Figures calculatedwith(HarnessWorld& w, int type, std::uint64_t seed, const unitrec& unit, Named* named = nullptr) {
    return calculated(w, type, seed, 0, [&](unitrec& u) { u = unit; }, "", named);
}

// Unit `u` stored through its property sheet with the rows it shows, row
// `row` (0: none) holding `text` in place of its own.
unitrec storedthroughsheet(unitrec u, int row = 0, const std::string& text = {}) {
    std::vector<std::vector<std::string>> cells;
    unitparmtexts(u, cells);
    std::vector<std::string> texts;
    for (int r = 1; r <= 19; ++r) texts.push_back(r == row ? text : cells[static_cast<std::size_t>(r)][1]);
    unitinput::storesheettexts(u, unitinput::storemodefortype(u.type), texts, 19);
    return u;
}

// A treatment unit calculates on the same temperature whichever path its
// values came by: laid and left on its type's defaults (which the
// calculation gives it), or those values stored through its sheet; its
// temperature row set where a sweep, the optimizer or a unit window sets it
// (the parameter field alone), or typed into its sheet.
TEST(UnitTemperature, EveryPathItsValuesComeByGivesTheSameFigures) {
    HarnessWorld& w = readsworld();
    ASSERT_TRUE(w.ready);
    Session& s = w.session();
    for (const int type : registeredtypes()) {
        if (type < 17 || type == 19 || (type >= 46 && type <= 50) || type == 57) continue;
        SCOPED_TRACE("type " + std::to_string(type));
        const std::uint64_t seed = 20261216ULL * 1000003ULL + static_cast<std::uint64_t>(type) * 7919ULL;
        std::mt19937_64 rng;
        HarnessCase c = drawcase(type, seed, rng);
        w.build(c, rng);
        // Laid and never edited: the calculation gives it its defaults.
        unitrec laid;
        laid.type = static_cast<std::uint8_t>(type);
        laid.name = "laid";
        laid.endunit = HarnessWorld::exitUnit;
        laid.waste = 1;
        Named a, b;
        const Figures ondefaults = calculatedwith(w, type, seed, laid, &a);
        const unitrec defaults = s.project.units[static_cast<std::size_t>(HarnessWorld::unitUnder)];
        EXPECT_TRUE(ondefaults == calculatedwith(w, type, seed, storedthroughsheet(defaults), &b))
            << "on its defaults, and stored through its sheet unchanged:" << difference(a, b);
        // The temperature row, where row 2 holds it.
        const bool row2temperature = type == 17 || (type >= 21 && type <= 45) || type > 50;
        if (!row2temperature) continue;
        unitrec swept = storedthroughsheet(defaults);
        *treatmentfield(swept, 2) = swept.leng + 12.5f;
        const Figures bysweep = calculatedwith(w, type, seed, swept, &a);
        EXPECT_TRUE(bysweep == calculatedwith(w, type, seed, storedthroughsheet(defaults, 2, numtext(swept.leng)), &b))
            << "its temperature row set as a sweep sets it, and typed into its sheet:" << difference(a, b);
    }
}

// Values out of range `range`, each with its bounds: below its low end (0
// itself where the range lies above 0), above its high end, between the two
// values of a flag, a fraction of a whole number.
std::vector<double> outside(FieldRange range) {
    const RangeBounds b = fieldrangebounds(range);
    std::vector<double> out;
    if (std::isfinite(b.low)) out.push_back(b.lowopen ? b.low : b.low - std::max(1.0, std::fabs(b.low)));
    if (std::isfinite(b.high)) out.push_back(b.high * 2 + 1);
    if (range == FieldRange::Flag) out.push_back(0.5);
    if (range == FieldRange::Count || range == FieldRange::MeasureCount) out.push_back(1.5);
    return out;
}

// Every field of every unit type that has a range: a value outside it is
// refused by the check every path takes (the units sheet, a load and a
// save, the property sheet's OK, the sweep, a unit range file, the
// predecessor import), named by the unit, the caption of the row the user
// types it into and the value.
TEST(FieldRanges, AValueOutsideItsRangeIsRefusedNamingUnitCaptionAndValue) {
    HarnessWorld& w = readsworld();
    ASSERT_TRUE(w.ready);
    const ParamDatabase& params = w.session().databases.params;
    for (int type = 1; type <= 62; ++type) {
        for (std::string_view field : valuefields(type)) {
            const FieldRange range = unitfieldrange(type, field);
            if (range == FieldRange::Any) continue;
            for (const double v : outside(range)) {
                SCOPED_TRACE("type " + std::to_string(type) + " field " + std::string(field) + " value " +
                             refusednumber(v));
                unitrec u;
                u.type = static_cast<std::uint8_t>(type);
                u.name = "probe";
                if (float* at = unitsinglevalue(u, field)) *at = static_cast<float>(v);
                else if (field == "open") u.open = static_cast<std::int16_t>(v);
                else if (field == "openi") u.openi = static_cast<std::int16_t>(v);
                else if (field == "openo") u.openo = static_cast<std::int16_t>(v);
                // A flag stores whole numbers: 0.5 enters as typed, which the
                // sheets judge before they round (wholerowproblem).
                if (range == FieldRange::Flag && v != std::floor(v)) {
                    EXPECT_NE(fieldvalueproblem(v, range), "");
                    continue;
                }
                const std::vector<RefusedValue> refused = unitrecrefusals(u);
                const auto r = std::find_if(refused.begin(), refused.end(),
                                            [&](const RefusedValue& x) { return x.field == field; });
                ASSERT_NE(r, refused.end());
                const std::string caption = unitfieldcaption(params, type, field);
                const std::string told = unitrefusaltext(u, 7, *r, &params);
                const std::string named = caption.empty() ? "field " + std::string(field)
                                                          : "\"" + caption + "\" (" + std::string(field) + ")";
                EXPECT_EQ(told.rfind("unit 7 (probe): " + named + " value " + refusednumber(r->value) + " ", 0), 0u)
                    << told;
            }
        }
    }
}

// A collection unit's design ventilation velocity at the ends of its range
// (either way, up to 1e9 ft/min) in vent design modes 1 and 2, where the
// air-flow network imposes the vent flows from it: each case calculates
// with its balance checked, or stops as it does at an ordinary 300 ft/min
// (a layout whose imposed air has no way out), never on the value itself.
TEST(FieldRanges, ADesignVelocityAtTheEndsOfItsRangeCalculatesAsAnOrdinaryOne) {
    HarnessWorld& w = readsworld();
    ASSERT_TRUE(w.ready);
    const RangeBounds b = fieldrangebounds(unitfieldrange(5, "rsv4"));
    ASSERT_EQ(b.low, -largestMeasure);
    ASSERT_EQ(b.high, largestMeasure);
    // The stop note of the case with every collection unit's velocity at v.
    const auto stopat = [&](int type, std::uint64_t seed, int mode, float v) {
        std::mt19937_64 rng;
        HarnessCase c = drawcase(type, seed, rng);
        w.build(c, rng);
        Session& s = w.session();
        s.project.generalSettings().venttargetmode() = static_cast<std::int16_t>(mode);
        for (int n = 1; n <= s.project.unitcount; ++n)
            if (s.project.units[static_cast<std::size_t>(n)].type < 16) s.project.units[static_cast<std::size_t>(n)].rsv4 = v;
        try {
            Engine e = s.engine();
            totalcalculate(e);
        } catch (const std::exception& x) {
            return std::string("threw ") + x.what();
        }
        return s.calc.stopnote;
    };
    const long cases = envnumber("TARVEN_HARNESS_CASES", 4);
    for (int type = 1; type <= 15; ++type)
        for (const int mode : {1, 2})
            for (long k = 0; k < cases; ++k) {
                const std::uint64_t seed = 77ULL + static_cast<std::uint64_t>(type) * 7919ULL + static_cast<std::uint64_t>(k);
                for (const float sign : {-1.0f, 1.0f}) {
                    SCOPED_TRACE("type " + std::to_string(type) + " mode " + std::to_string(mode) + " case " +
                                 std::to_string(k) + " sign " + std::to_string(sign));
                    const std::string ordinary = stopat(type, seed, mode, sign * 300.0f);
                    const std::string end = stopat(type, seed, mode, sign * static_cast<float>(b.high));
                    EXPECT_EQ(end.rfind("threw", 0), std::string::npos) << end;
                    EXPECT_EQ(end.empty(), ordinary.empty()) << "at 1e9 ft/min: " << end << "\nat 300: " << ordinary;
                }
            }
}

std::string readsname(const ::testing::TestParamInfo<int>& info) { return "type" + std::to_string(info.param); }

// Every unit type, those without a model among them (the air-flow network
// takes the collection types whether a model calculates them or not).
std::vector<int> everytype() {
    std::vector<int> out;
    for (int t = 1; t <= 62; ++t) out.push_back(t);
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryType, FieldReads, ::testing::ValuesIn(everytype()), readsname);

} // namespace
} // namespace tarven::testing::fieldreads
