/*
 * Estimates the gas that a layer of wet solids makes and loses, and writes the result as text. The
 * calculation turns carbon and sulfur conversion into a gas volume per volume of layer and second,
 * and takes both the burst interval and the buildup time from that one sum. A quantity whose
 * denominator is 0 stays empty with a reason beside it, and the report prints the reason in place
 * of the number. The report needs the input the calculation used, because it reads area, vent
 * rate, entrainment, methane share and retention again.
 */
#include "livestock/bubbleburst.h"

#include "core/columnline.h"
#include "core/numtext.h"

#include <algorithm>
#include <cmath>

namespace tarven {

namespace {

constexpr double molarVolumeCm3 = 24400;
constexpr double molarVolumeM3 = 0.0244;
constexpr double carbonMass = 12;
constexpr double sulfurMass = 32;
constexpr double h2sMass = 34;
constexpr double co2Mass = 44;
constexpr double waterMass = 18;

const char* const noGas = "the gas rate is 0 (no carbon conversion and no H2S generation)";

// "(x ppmv gas)": x parts per million of gas in the vent air that carries
// `moles` mol/h of a compound at `ventrate` m3/h.
std::string ppmv(double moles, double ventrate) {
    if (ventrate == 0) return "(no ppmv gas value: the vent rate is 0)";
    // Moles of gas over moles of air, both per hour: 100 mol/h in 2440 m3/h is 100 over 100000,
    // printed as 1000 ppmv.
    return "(" + fmtnum(1000000 * moles / (ventrate / molarVolumeM3)) + " ppmv gas)";
}

} // namespace

BubbleBurstResult bubbleburstcalc(BubbleBurstInput& in, double henrylaw) {
    BubbleBurstResult r;
    r.henry = 55555 * henrylaw;
    // Done before anything uses the depth, so a zero volume further down can be blamed on the area
    // alone.
    if (in.depth == 0) in.depth = 0.1;
    r.excess = in.solids * (in.density - 1);
    const double carbon = in.solids * in.carbonrate / 3600 * carbonMass / 14;
    r.carbonflux = carbon * in.depth * 100 * 3600 * 10000;
    const double carbongas = carbon / carbonMass * molarVolumeCm3;
    // Micrograms of H2S per cm3 and second, the same number as grams per m3. That is why the gas
    // volume below divides by 1000000 while the release multiplies by m3 directly.
    const double generation = in.h2srate * in.sulfur * in.solids * h2sMass / sulfurMass;
    const double h2sgas = generation / 1000000 / h2sMass * molarVolumeCm3;
    const double gas = carbongas + h2sgas;
    const double volume = in.depth * in.area;

    if (in.entrainment == 0)
        r.intervalwhy = "the gas entrainment factor is 0";
    else if (gas == 0)
        r.intervalwhy = noGas;
    else
        r.interval = r.excess / gas / in.entrainment;

    r.release = generation * volume;

    // Generation and volume cancel out of the formula, which leaves 24400 / (18 x henry x gas);
    // they are still tested because a zero would give 0/0. With henry 200 and gas 0.000001 the
    // time is about 6.8 million seconds.
    if (generation == 0)
        r.buildupwhy = "the H2S generation is 0 (total sulfur, H2S rate constant or solids)";
    else if (r.henry == 0)
        r.buildupwhy = "the Henry's law constant of hydrogen sulfide (compound record 592) is 0";
    else if (gas == 0)
        r.buildupwhy = noGas;
    else if (volume == 0)
        r.buildupwhy = "the area of the surface is 0";
    else
        r.buildup = ((generation * volume / gas / volume) / 1000000) / (r.henry * waterMass / molarVolumeCm3) *
                    1000000 / generation;
    return r;
}

BubbleBurstResult bubbleburstcalc(const CompoundDatabases& compounds, BubbleBurstInput& in) {
    compoundrec h2s;
    compounds.readMaster(h2sRecord, h2s);
    return bubbleburstcalc(in, h2s.hl);
}

std::string bubbleburstreport(const BubbleBurstInput& in, const BubbleBurstResult& r) {
    std::string t;
    auto line = [&t](const std::string& s) { t += s + "\n"; };

    if (r.buildup)
        line("The equil. H2S buildup time is " + fmtnum(*r.buildup) + " sec  (" + fmtnum(*r.buildup / 3600) + " hr)");
    else
        line("The equil. H2S buildup time has no value: " + r.buildupwhy);

    const double q = r.release;
    line("The average release rate is " + fmtnum(q) + " g/sec (" + fmtnum(3600 * q) + " g/hr) " +
         ppmv(q / h2sMass * 3600, in.ventrate));
    const double qmin = (1 - in.entrainment) * q;
    line("The minimum long term release rate is " + fmtnum(qmin) + " g/sec (" + fmtnum(3600 * qmin) + " g/hr) " +
         ppmv(qmin / h2sMass * 3600, in.ventrate));

    // The carbon's gas counted by its moles of carbon.
    const double fc = r.carbonflux;
    line("The carbon emission rate is " + fmtnum(fc) + " g/m2-hr (" + fmtnum(in.area * fc / 1000) + " kg/hr) " +
         ppmv(fc / carbonMass * in.area, in.ventrate));
    const double share = 1 - in.methane;
    const double fd = share * co2Mass / carbonMass;
    line("The carbon dioxide (" + maskfigure(share, "##%") + ") rate is " + fmtnum(fd * fc) + " g/m2-hr (" +
         fmtnum(in.area * fd * fc / 1000) + " kg/hr)");

    // Two lines are written here as well, so the text keeps its seven lines when there is no
    // interval.
    if (!r.interval) {
        line("The burst frequency has no value: " + r.intervalwhy);
        line("Uniform bursts: no value, the burst frequency has none");
        return t;
    }
    const double p = *r.interval;
    line("The burst frequency is " + fmtnum(p) + " sec  (" + fmtnum(p / 3600) + " hr)");
    if (p == 0) {
        line("Uniform bursts: no value, the burst interval is 0 (no solids, or a wet density of 1 g/cc)");
        return t;
    }
    const double n = 3600 * in.retention / p;
    // The negated test also stops a NaN interval, and the finite check a count that overflowed;
    // neither may reach the integer conversion below.
    if (!(p > 0) || !std::isfinite(n)) {
        line("Uniform bursts: no value, the burst interval is below 0 (a wet density below 1 g/cc) or the count "
             "of bursts has none");
        return t;
    }
    line("Uniform bursts " + fmtnum(n));

    auto burst = [&](double k) {
        const double hours = k * p / 3600;
        std::string rate = "no value";
        // The release grows linearly with the time elapsed until the buildup time is reached, then
        // stays at the average rate.
        if (r.buildup) rate = fmtnum(3600 * q * std::clamp(3600 * hours / *r.buildup, 0.0, 1.0));
        line(numtext(std::floor(k)) + "  " + fmtnum(hours) + " hrs.  g/hr= " + rate);
    };
    // The first bursts (five of them when there are more than ten), then
    // the last six of the retention time, each burst once.
    const int first = n > 10 ? 5 : static_cast<int>(std::floor(n));
    for (int k = 1; k <= first; ++k) burst(k);
    // The tail starts no earlier than the burst after the first group. A count of 20.5 gives 1 to
    // 5, then 15.5 to 20.5 labelled 15 to 20; a count of 7.5 gives 1 to 7 and no tail, as 8 is
    // past the end.
    const double from = std::max(n - 5, first + 1.0);
    for (int i = 0; i <= 5 && from + i <= n; ++i) burst(from + i);
    return t;
}

} // namespace tarven
