/*
 * Works out for one compound what steam stripping and two test methods recover, what a Henry's law
 * table says is emitted, and its vapour concentrations. One StandardStripper is computed up front
 * and passed to stripperfraction for each compound. The method fractions and the Antoine
 * completion read ctx.curcompound instead, and a record without Antoine constants needs that
 * completion before its vapour concentrations are worked out.
 */
#include "compoundtools/recovery.h"

#include "compoundtools/dbscan.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "estimation/estimationchain.h"
#include "estimation/unifacestimates.h"
#include "estimation/unitprops.h"
#include "estimation/vaporpressure.h"
#include "treatment/stripper.h"

#include <string_view>

namespace tarven::compoundtools {

namespace {
// Both strings are read in cells of kFeWidth characters, paired by position, so an edit must keep
// each number inside its own five columns.
constexpr std::string_view kFeX = " .00 .0122  0.3    5   21   50  150  550 3500";
constexpr std::string_view kFeY = "  .0  .048   .1  .3  .445  .55  .7   .85  .98";
constexpr int kFeWidth = 5;
constexpr int kReferenceSolvent = -5; // PEG400
constexpr double kMethodTemperature = 70.0;
} // namespace

// An H of 13 lies halfway between the points 5 and 21, which gives 0.3725, halfway between 0.3 and
// 0.445.
float fetable(double H) {
    float fe = 0.0f;
    interpstr(kFeWidth, static_cast<float>(H), fe, kFeX, kFeY);
    return fe;
}

StandardStripper standardstripper(std::vector<double>& parmlist) {
    if (parmlist.size() < 19) parmlist.resize(19);
    parmlist[3] = 95;
    parmlist[4] = 0.04;
    parmlist[6] = 10;
    parmlist[7] = 100;
    parmlist[8] = 25;
    parmlist[9] = 14.7;
    parmlist[12] = 1;
    StandardStripper st;
    steamtable(parmlist, st.rs, st.q, st.stages, st.texit, st.outlet, st.vapour);
    // A q of 0 is kept as an inverse of 0, which stripperfraction turns into a ratio of 0 without
    // dividing.
    st.inverse = st.q != 0.0f ? 1.0f / st.q : 0.0f;
    return st;
}

StandardStripper standardstripper() {
    std::vector<double> parmlist(901);
    return standardstripper(parmlist);
}

std::optional<float> stripperfraction(const StandardStripper& st, const compoundrec& compound, float* stages) {
    float N = 0.0f;
    const float N0 = st.stages;
    tablefactor(compound, N, N0);
    float ratio = st.inverse > 0.0f ? 1.0f / st.inverse : 0.0f;
    float fr = -1.0f;
    stagefactor(compound.k100, fr, N, ratio);
    // Stored before the test of K, so the caller gets the stage count even when no fraction is
    // returned.
    if (stages) *stages = N;
    if (compound.k100 == 0.0f) return std::nullopt;
    return fr;
}

MethodFractions methodfractions(EstimationContext& ctx, int compound, bool structured) {
    MethodFractions m;
    m.structured = structured;
    if (!structured) {
        // Only the text is filled here; both fractions stay 0, so callers must check structured
        // before using them.
        m.corr = CORR25D(ctx.curcompound);
        return m;
    }
    // Both start at 0: the purge estimate leaves them as they were when the
    // engine gives no result, and no earlier compound's value may show.
    double percent = 0.0, factor = 0.0;
    solventactivity(ctx, kMethodTemperature, compound, kReferenceSolvent, percent, factor);
    // A percent of 80 with a factor of 0.5 gives fm305 0.8 and fm25d 0.4.
    m.fm305 = percent / 100.0;
    m.fm25d = fm25dfraction(percent, factor);
    return m;
}

std::string MethodFractions::fm25dtext(const FigureMask* mask) const {
    if (!fm25d) return std::string(kFm25dOver);
    return mask != nullptr ? masked(*mask, *fm25d) : fmtnum(*fm25d);
}

bool antoinecompletion(EstimationContext& ctx, compoundrec& master, bool structured) {
    if (master.antoineb != 0.0f || !structured) return false;
    // This replaces the whole record, so a caller that needs other database values must take them
    // beforehand.
    master = ctx.curcompound;
    EstimationContext copy{master, ctx.mixture, ctx.databases, ctx.worklist, ctx.report, ctx.messages};
    copy.estimatereport = ctx.estimatereport;
    float vp = 0.0f, A = master.antoinea, B = master.antoineb, C = master.antoinec;
    vpfromboil(copy, vp, A, B, C);
    master.vp25 = vp;
    master.antoinea = A;
    master.antoineb = B;
    master.antoinec = C;
    ctx.curcompound.antoinea = A;
    ctx.curcompound.antoineb = B;
    ctx.curcompound.antoinec = C;
    return true;
}

void vapourconcentrations(const compoundrec& compound, double& c40, double& c70) {
    const double T40 = (40.0 - 32.0) * 5.0 / 9.0;
    const double T70 = (70.0 - 32.0) * 5.0 / 9.0;
    const double V = (T40 + 273.16) * (22.4 / 28.32) / 298.0;
    double p40 = 0.0, p70 = 0.0;
    vpantoine(compound, T40, p40);
    vpantoine(compound, T70, p70);
    c40 = 1000.0 * compound.mw * p40 / V;
    c70 = 1000.0 * compound.mw * p70 / V;
}

bool excludedclass(const compoundrec& compound) {
    // The size test protects the second character; an empty code is not excluded, and case
    // matters.
    const std::string& c = compound.classcode;
    return (c.size() > 1 && c[1] == 'R') || c.starts_with("sur");
}

std::string recoveryheading(bool estimates) {
    std::string line = columnline(110, {{1, "Compound name"}, {kFrColumn, "fr"}, {kFm25dColumn, "fm25D"},
                                        {kFm305Column, "fm305"}, {kFeColumn, estimates ? "fe(est)" : "fe"},
                                        {kCasColumn, "CAS"}});
    if (estimates) {
        writecolumn(line, kHlColumn, "HL (y/x)");
        writecolumn(line, kK1Column, "K1");
    }
    // Without the estimate columns the heading ends at CAS, not in blanks up to column 110.
    return trimtail(line);
}

} // namespace tarven::compoundtools
