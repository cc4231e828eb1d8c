/*
 * Reads livestock data records from the parameter database, lets site entries in the project
 * replace some of their values, and keeps the nitrogen state that the unit models share. A lookup
 * fills three values for the caller and six numbers in the parameter list, prints what the
 * database holds, then applies the site entries on top. The animal and temperature functions are
 * built on that lookup. The six parameter list elements are shared, so a caller must take what it
 * needs from them before the next lookup overwrites them.
 */
#include "livestock/datarecords.h"

#include "core/numtext.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace tarven {

namespace {

constexpr int kOverrideWaste = 80;       // wastes 80 to 83: animal values
constexpr int kOverrideMarker = 100;     // the compound whose entry in waste 80 switches them on
// Compared for exact equality; a whole number of this size has an exact float form, so the
// comparison holds.
constexpr float kOverrideOn = 61407;
constexpr int kOverrideCompound = 30;    // compound 30 + animal code
constexpr int kHydrolysisWaste = 98;     // compounds 30 to 32: the values of record 579

struct Kind {
    std::string_view prefix, kind;
};
// Each prefix ends in its colon and none begins another, so the order of the rows does not matter.
// Only the last row has a kind that differs from its prefix word.
constexpr std::array<Kind, 7> kKinds{{{"rate:", "rate"},
                                      {"waste:", "waste"},
                                      {"solids:", "solids"},
                                      {"fertil:", "fertil"},
                                      {"manure:", "manure"},
                                      {"storage:", "storage"},
                                      {"conv:", "conversion"}}};

double& element(Calc& c, int k) { return c.parmlist[static_cast<std::size_t>(k)]; }

float siteentry(const Project& p, int waste, int compound) {
    return p.wastes[static_cast<std::size_t>(waste)].conc[static_cast<std::size_t>(compound)];
}

// Label + fmtnum(value) + unit text, one line each.
void valuelines(NitrogenWork& w, std::initializer_list<std::pair<std::string_view, double>> rows,
                std::string_view unit) {
    for (const auto& [label, value] : rows) w.report.printline(std::string(label) + fmtnum(value) + std::string(unit));
}

// Takes the numbers from the parameter list, so the lookup must have filled elements 300 to 304
// first. It does not test printdetails itself; the caller does.
void kindlines(NitrogenWork& w, std::string_view kind, double low, double def, double high) {
    Calc& c = w.calc;
    const double e300 = element(c, 300), e301 = element(c, 301), e302 = element(c, 302), e303 = element(c, 303),
                 e304 = element(c, 304);
    const std::string_view nh3 = "% of Nitrogen as NH3";
    if (kind == "rate" || kind == "solids") {
        valuelines(w,
                   {{"NH3 rate ", low}, {"NO rate  ", def}, {"N2O rate ", high}, {"N2 rate  ", e300},
                    {"NO2 rate ", e301}, {"CH4 rate ", e302}, {"H2S rate ", e303}, {"CO2 rate ", e304}},
                   kind == "rate" ? " ng/m2-s" : " ug N/kg-hr");
    } else if (kind == "waste") {
        valuelines(w, {{"Nitrogen  ", low}}, " lb N/yr/1000 lb animal, - for lb N/animal-year");
        valuelines(w, {{"urea      ", def}}, " fraction N as urea");
        valuelines(w, {{"uric acid ", high}}, " fraction N as uric acid");
        valuelines(w, {{"lb waste/lb animal/day = ", e300}}, "");
    } else if (kind == "fertil") {
        valuelines(w,
                   {{"urea surface ", low}, {"urea plowed ", def}, {"NH3 plowed ", high}, {"(NH3)2SO4  ", e300},
                    {"(NH3)2PO4  ", e301}, {"(NH3)NO3   ", e302}, {"(NH3)other ", e303}},
                   nh3);
    } else if (kind == "manure") {
        valuelines(w, {{"slurry ", low}, {"trailing hose ", def}, {"deep injection ", high}, {"solids ", e300}}, nh3);
    } else if (kind == "storage") {
        valuelines(w,
                   {{"cattle ", low}, {"swine ", def}, {"hens ", high}, {"poultry ", e300},
                    {"horse and sheep ", e301}, {"furred animal ", e302}},
                   nh3);
    } else if (kind == "conversion") {
        valuelines(w,
                   {{"deg. C for doubling rate ", low},
                    {"fraction N converted per hour from urea ", def},
                    {"fraction N converted per hour from uric acid ", high}},
                   "");
    }
}

// One site value: replaces `target` when its entry is above 0.
template <class T>
void sitevalue(NitrogenWork& w, int waste, int compound, T& target, std::string_view label, std::string_view unit) {
    // The negated test also turns away a NaN entry. Zero means no entry, so a site cannot set a
    // value to 0 or to a negative one this way.
    const float v = siteentry(w.project, waste, compound);
    if (!(v > 0)) return;
    target = v;
    nitrogenstep(w, std::string(label) + fmtnum(target) + std::string(unit));
}

void sitevalues(NitrogenWork& w, long record, float& low, float& def, float& high) {
    const Project& p = w.project;
    if (siteentry(p, kOverrideWaste, kOverrideMarker) != kOverrideOn) return;
    // Records 549 to 564 map to compounds 30 to 45. Animal code 7 is record 556, and its four
    // entries are compound 37 in wastes 80 to 83.
    const long c = record - datarecord::wasteBase;
    if (c >= 0 && c <= 15) {
        const int k = kOverrideCompound + static_cast<int>(c);
        sitevalue(w, kOverrideWaste, k, low, "User Specified Nitrogen  ", " lb N/yr/1000 lb animal, - for lb N/animal-year");
        sitevalue(w, kOverrideWaste + 1, k, def, "User Specified urea      ", " fraction N as urea");
        sitevalue(w, kOverrideWaste + 2, k, high, "User Specified uric acid ", " fraction N as uric acid");
        // Goes into the same element that animaldatalookup reads once the lookup is back, which is
        // how the site's waste figure reaches the caller.
        sitevalue(w, kOverrideWaste + 3, k, element(w.calc, datarecord::parmNumbers),
                  "User Specified lb waste/lb animal/day = ", "");
    }
    // Record 579 lies 30 above the waste base, outside the range tested above, so one record never
    // takes both sets of entries.
    if (record == datarecord::hydrolysis) {
        sitevalue(w, kHydrolysisWaste, kOverrideCompound, low, "deg. C for doubling rate ", "");
        sitevalue(w, kHydrolysisWaste, kOverrideCompound + 1, def, "fraction N converted per hour from urea ", "");
        sitevalue(w, kHydrolysisWaste, kOverrideCompound + 2, high, "fraction N converted per hour from uric acid ", "");
    }
}

} // namespace

// The result holds references into the engine and must not outlive it; what is written through it
// changes the engine's own project and calculation.
NitrogenWork nitrogenwork(Engine& e) { return NitrogenWork{e.project, e.calc, e.databases.params, e.report}; }

void nitrogenstep(NitrogenWork& w, std::string_view text) {
    if (w.report.printdetails == 1) w.report.printline(text);
}

// Starts from a default state and copies back what has to survive. A field added to the state is
// therefore cleared for each unit unless it is also copied here.
void resetnitrogen(Calc& calc) {
    NitrogenState& s = calc.nitrogenstate;
    NitrogenState fresh;
    fresh.nh3loading = s.nh3loading;
    fresh.totalwasteflow = s.totalwasteflow;
    fresh.solidsmass = s.solidsmass;
    fresh.ammoniaflag = s.ammoniaflag;
    s = fresh;
    // The factor lives in the parameter list, not in the nitrogen state, so it needs its own
    // reset; 1 leaves the rates unchanged.
    element(calc, datarecord::parmConversionFactor) = 1;
}

void lookupdatarecord(NitrogenWork& w, long record, float& low, float& def, float& high, std::string& kind) {
    Calc& c = w.calc;
    // Returns before touching the three values, the kind or the parameter list, so the caller
    // keeps whatever it passed in.
    if (record <= 0) {
        nitrogenstep(w, "***********WARNING********");
        nitrogenstep(w, "Data in database is not available. Change the inputs.");
        return;
    }
    c.datarecord = w.params.record(record);
    const paramrec& r = c.datarecord;
    low = r.low;
    def = r.defaultvalue;
    high = r.high;
    const std::string numbers = r.text2.str();
    // The start is capped at the text length because substr throws beyond it. A text of 25
    // characters gives two full columns, one of five characters and three empty ones.
    for (std::size_t i = 0; i < 6; ++i)
        element(c, datarecord::parmNumbers + static_cast<int>(i)) =
            leadingnumber(std::string_view(numbers).substr(std::min(numbers.size(), 10 * i), 10));

    kind.clear();
    const std::string caption = r.caption.str();
    for (const Kind& k : kKinds)
        if (caption.starts_with(k.prefix)) {
            kind = k.kind;
            break;
        }

    if (w.report.printdetails == 1) {
        if (kind.empty()) return;
        Report& rep = w.report;
        rep.printline("______specified in data base_____");
        rep.printline(caption + "  record no." + numtext(record));
        rep.printline(r.text1.str());
        // Prints the database values, so it has to run before the site entries replace them.
        kindlines(w, kind, low, def, high);
    }
    sitevalues(w, record, low, def, high);
    nitrogenstep(w, "  ");
}

void animaldatalookup(NitrogenWork& w, int animalcode, double& nitrogen, double& wastefactor) {
    NitrogenState& s = w.calc.nitrogenstate;
    // The lookup works on floats while the state holds doubles. Starting from the current values
    // means a lookup that returns early hands them back unchanged, apart from rounding to float.
    float n = static_cast<float>(nitrogen), urea = static_cast<float>(s.ureafraction),
          uric = static_cast<float>(s.uricfraction);
    std::string kind;
    lookupdatarecord(w, datarecord::wasteBase + animalcode, n, urea, uric, kind);
    nitrogen = n;
    s.ureafraction = urea;
    s.uricfraction = uric;
    wastefactor = element(w.calc, datarecord::parmNumbers);
}

std::optional<double> doublingfactor(double D, double T) {
    // A rise of 0 makes the span 0, and -298 makes it infinite; both would leave no usable E. A
    // NaN rise fails the finite test.
    const double span = 1.0 / 298 - 1.0 / (298 + D);
    if (!(span != 0) || !std::isfinite(span)) return std::nullopt;
    // Chosen so that the factor is 1 at 25 C and 2 at 25 + D: with D = 10, T = 35 gives 1/308 in
    // both terms and exp(ln 2).
    const double E = std::log(2.0) / span;
    // One exponent: a small rise would overflow the two factors apart.
    return std::exp(E * (1.0 / 298 - 1.0 / (273 + T)));
}

void conversiontempfactor(NitrogenWork& w, double T) {
    float low = 0, def = 0, high = 0;
    std::string kind;
    // Only the low value is used, but the lookup also replaces parameter list elements 300 to 305
    // and the stored record, so numbers from an earlier lookup must be read before this call.
    lookupdatarecord(w, datarecord::conversion, low, def, high, kind);
    const std::optional<double> f = doublingfactor(low, T);
    if (!f) nitrogenstep(w, "No doubling temperature is given: the conversion rates are not corrected for temperature.");
    element(w.calc, datarecord::parmConversionFactor) = f.value_or(1.0);
}

} // namespace tarven
