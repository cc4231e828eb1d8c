#include "livestock/receptor.h"

#include "core/mapposition.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "treatment/dispersion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace tarven {

namespace {

// The circle constant of the plume, as the program has always written it.
constexpr double piPlume = 3.141592;
constexpr double degreesPerRadian = 180 / piPlume;
// Twice the mixing height (m): the plume's images lie at multiples of it.
constexpr double imageSpacing = 2000;
constexpr int imagePairs = 10;
// Sub-sources along each side of a source's square.
constexpr int gridSide = 10;

// The columns of the source table and of the compound table.
constexpr long sourceColumns[6] = {1, 25, 40, 55, 65, 85};
constexpr long compoundColumns[6] = {1, 40, 50, 60, 70, 78};

const char* const sciMask = "0.00E+00";
const std::string underline(42, '_');

bool isunit(int n) { return n >= 1 && n <= lastResultUnit; }

// The least wind a plume is carried by, m/s.
constexpr double calmFloor = 0.01;

ReceptorWeather weatherof(const ReceptorWork& w, const unitrec& r) {
    return receptorweather(r, w.project.generalSettings().windSpeed());
}

double& element(Calc& c, int k) { return c.parmlist[static_cast<std::size_t>(k)]; }

// Where a point lies from a source point: the distance D (m), the bearing B
// of the receptor from the point (degrees clockwise from north), and the
// downwind and crosswind distances x and y; a receptor 90 degrees or more
// off the wind gets x = 0 and y = -1. dx is the receptor's west coordinate
// less the point's, dy its north coordinate less the point's.
struct PlumeOffset {
    double distance = 0;
    double bearing = 0;
    double x = 0;
    double y = -1;
};

PlumeOffset offset(double dx, double dy, double windangle) {
    PlumeOffset p;
    p.distance = std::sqrt(dy * dy + dx * dx);
    if (dx == 0)
        p.bearing = dy < 0 ? 180 : 0; // due south, else due north (or on the point)
    else if (dx < 0)
        p.bearing = 90 - std::atan(dy / -dx) * degreesPerRadian;
    else
        p.bearing = 270 - std::atan(dy / -dx) * degreesPerRadian;
    // The smaller angle between the wind and the bearing, 0 to 180 degrees.
    double w = std::fmod(std::fabs(windangle - p.bearing), 360.0);
    if (w > 180) w = 360 - w;
    if (w < 90) {
        p.x = p.distance * std::cos(w / degreesPerRadian);
        p.y = p.distance * std::sin(w / degreesPerRadian);
    }
    return p;
}

// The unit's emission height (m): a stored value above 1000 stands for that
// value less 1000.
double sourceheight(const resultrec& r) {
    double h = r.srcheight;
    if (h > 1000) h -= 1000;
    return h;
}

// The concentration (g/m3) at the receptor from a point source of q g/s at
// height h, x m downwind and y m crosswind. A plume without width or depth
// there adds nothing and counts in `flat`.
double plume(const PlumeSpread& spread, const ReceptorWeather& wx, double q, double h, double x, double y,
             int& flat) {
    double sy = 0, sz = 0;
    spread.dispersion(x, wx.stability, sy, sz);
    if (!(sy > 0) || !(sz > 0)) {
        ++flat;
        return 0;
    }
    const double g = std::fabs(wx.height - h);
    auto term = [sz](double v) { return std::exp(-0.5 * (v / sz) * (v / sz)); };
    double vertical = term(g);
    for (int n = 1; n <= imagePairs; ++n) {
        // Beyond 40 sigma both images of this pair and of every later one
        // add exactly 0 (exp(-800) is below the smallest double).
        if (imageSpacing * n - g > 40 * sz) break;
        vertical += term(imageSpacing * n - g) + term(imageSpacing * n + g);
    }
    // The ground reflects the plume as an image source below it, wherever
    // the plume has spread to.
    vertical += wx.reflection * term(wx.height + h);
    const double crosswind = std::exp(-0.5 * (y / sy) * (y / sy));
    return crosswind * q * vertical / (2 * piPlume * wx.wind * sy * sz);
}

// Lines 2 to 10 of both headings: the title, the project, the receptor,
// its place and its weather, with the wind speed and stability as given.
void weatherlines(ReceptorWork& w, const unitrec& r, const std::string& wind, const std::string& stability,
                  const ReceptorWeather& wx, int receptor) {
    Report& rep = w.report;
    rep.printline(w.project.sysdesc.maintitle.str());
    rep.printline(w.projectlabel);
    rep.printline("Name of the receptor: " + r.name.str());
    std::string latitude, longitude;
    unitlatlong(w.project, receptor, latitude, longitude);
    rep.printline("Location of receptor: " + std::string(" y= ") + latitude + "; x= " + longitude);
    rep.printline("Wind speed (10 m,m/s): " + wind);
    rep.printline("Wind angle from north (degrees clockwise): " + numtext(r.cmr));
    rep.printline("Stability of the wind: " + stability);
    rep.printline("Reflection factor: " + numtext(static_cast<float>(wx.reflection)));
    rep.printline("Temperature of the wind: " + numtext(r.rad) + " deg.C");
}

void sourceheading(ReceptorWork& w, int receptor) {
    Calc& c = w.calc;
    element(c, 30) = 0;
    element(c, 31) = 0;
    c.receptorfactors.fill(0);
    Report& rep = w.report;
    // Only a report being built gets the heading; a readout only sums.
    if (rep.printdetails != 1) return;
    rep.reportcount = 0;
    rep.pagetable().clear();
    const unitrec& r = w.project.units[static_cast<std::size_t>(receptor)];
    const ReceptorWeather wx = weatherof(w, r);
    rep.printline("RECEPTOR concentrations   " + w.date + "   " + w.time);
    weatherlines(w, r, numtext(static_cast<float>(wx.wind)), numtext(wx.stability), wx, receptor);
    if (wx.calm) rep.printline("The wind is taken at the calm floor of 0.01 m/s.");
    rep.printline("Compound: " + c.curcompound.name);
    const long* p = sourceColumns;
    rep.printcols(p[0], "Source", p[1], "Rate", p[2], "Concent.", p[3], "Angle", p[4], "Distances  ", p[5],
                  "width height");
    rep.printcols(p[0], "  ", p[1], "(g/s)", p[2], "(ug/m3)", p[3], "(deg)", p[4], " (m)     (y perp)", p[5],
                  "(m)   (m)");
}

void sourceclosing(ReceptorWork& w) {
    Report& rep = w.report;
    rep.printline(underline);
    const long* p = sourceColumns;
    rep.printcols(p[0], "Sum of sources.......  ", p[1], maskfigure(element(w.calc, 31), sciMask), p[2],
                  maskfigure(element(w.calc, 30), sciMask), p[3], "", p[4], " ", p[5], "");
    rep.printline("#");
}

void sourcerow(ReceptorWork& w, int source, int receptor) {
    Calc& c = w.calc;
    const Project& project = w.project;
    const unitrec& r = project.units[static_cast<std::size_t>(receptor)];
    const ReceptorWeather wx = weatherof(w, r);
    double total = element(c, 30);
    double rates = element(c, 31);

    float xs = 0, ys = 0, xr = 0, yr = 0;
    unitposition(project, source, xs, ys);
    unitposition(project, receptor, xr, yr);
    const PlumeOffset whole = offset(static_cast<double>(xr) - xs, static_cast<double>(yr) - ys, wx.angle);

    const resultrec& s = c.unitresults[static_cast<std::size_t>(source)];
    const double e = s.e;
    const double side = std::sqrt(std::max(static_cast<double>(s.area), 0.0));
    const double h = sourceheight(s);
    // The unit's factor comes from where it lies, at a rate of 1 g/s, so
    // that a unit counts for every compound it emits, this one or not.
    const double q = 1.0 / (gridSide * gridSide);
    double factor = 0; // ug/m3 per g/s
    int flat = 0;   // sub-sources whose plume has no width at the receptor
    for (int i = 1; i <= gridSide; ++i) {
        for (int j = 1; j <= gridSide; ++j) {
            const double x = xs + (j - 5.5) * side / gridSide;
            const double y = ys + (i - 5.5) * side / gridSide;
            const PlumeOffset p = offset(xr - x, yr - y, wx.angle);
            if (p.x > 0) factor += 1000000 * plume(w.spread, wx, q, h, p.x, p.y, flat);
        }
    }
    total += factor * e;
    c.receptorfactors[static_cast<std::size_t>(source)] += factor;
    if (w.report.printdetails == 1 && e > 0) {
        const long* p = sourceColumns;
        w.report.printcols(p[0], numtext(source) + ". " + project.units[static_cast<std::size_t>(source)].name.str(),
                           p[1], maskfigure(s.e, sciMask), p[2], maskfigure(total, sciMask), p[3],
                           maskfigure(whole.bearing, "#0.000"), p[4],
                           maskfigure(whole.x, sciMask) + " " + maskfigure(whole.y, sciMask), p[5],
                           maskfigure(side, "#0.000 ") + maskfigure(h, "#0.000"));
        if (flat > 0 && e > 0)
            w.report.printline("   " + std::to_string(flat) +
                               " of its 100 parts add nothing: the dispersion table gives their plume no width there.");
    }
    rates += e;
    element(c, 30) = total;
    element(c, 31) = rates;
}

} // namespace

ReceptorWeather receptorweather(const unitrec& r, double generalwind) {
    ReceptorWeather wx;
    const double wind = (r.leng > 0 ? static_cast<double>(r.leng) : generalwind) / 100;
    wx.calm = !(wind >= calmFloor);
    wx.wind = wx.calm ? calmFloor : wind;
    wx.angle = r.cmr;
    // The dispersion table has classes 1 to 6; a class between two is taken
    // to the nearer one.
    const double k = r.cmdrop;
    wx.stability = k >= 1 && k <= 6 ? static_cast<int>(roundhalfeven(k)) : 4;
    wx.height = r.cmarea;
    wx.reflection = r.vent <= -0.2f ? 1.0 : static_cast<double>(r.vent);
    return wx;
}

void receptorsource(ReceptorWork& w, int source, int receptor) {
    if (source == receptorClosing) {
        sourceclosing(w);
        return;
    }
    if (!isunit(receptor)) return;
    if (source == receptorHeading)
        sourceheading(w, receptor);
    else if (isunit(source))
        sourcerow(w, source, receptor);
}

void DatabaseSpread::dispersion(double x, int stability, double& sigmay, double& sigmaz) const {
    tarven::dispersion(databases_.dispersion, x, stability, sigmay, sigmaz);
}

namespace {

// A spread that notes the first distance at which it gave a plume no width.
class WatchedSpread final : public PlumeSpread {
public:
    explicit WatchedSpread(const PlumeSpread& spread) : spread_(spread) {}
    void dispersion(double x, int stability, double& sigmay, double& sigmaz) const override {
        spread_.dispersion(x, stability, sigmay, sigmaz);
        if (!(sigmay > 0) && !(flat > 0)) flat = x;
    }
    mutable double flat = 0; // m downwind; 0 while every plume had a width

private:
    const PlumeSpread& spread_;
};

} // namespace

void receptorsourcestep(Engine& e, std::int16_t& source, std::int16_t& receptor) {
    const DatabaseSpread table(e.databases);
    const WatchedSpread spread(table);
    ReceptorWork w{e.project, e.calc, e.report, spread, {}, {}, {}};
    receptorsource(w, source, receptor);
    if (spread.flat > 0 && isunit(source) && e.calc.unitresults[static_cast<std::size_t>(source)].e > 0)
        roadmessageonce(e, "receptor plume without width",
                        "The plume of unit" + numtext(source) + " has no width" + " at receptor" + numtext(receptor) +
                            " (" + fmtnum(spread.flat) + " m downwind): it adds nothing there.",
                        "TARVEN");
}

void receptoroverall(ReceptorWork& w, OdourWork& odour, int selector, int receptor) {
    Report& rep = w.report;
    const long* p = compoundColumns;
    if (selector == receptorClosing) {
        rep.printline("#");
        rep.newpage(rep.reportcount);
        if (odour.showreport) odour.showreport();
        return;
    }
    if (!isunit(receptor)) return;
    const unitrec& r = w.project.units[static_cast<std::size_t>(receptor)];
    if (selector == receptorHeading) {
        rep.printline("#");
        rep.printline("RECEPTOR overall concentrations and odor  " + w.date + "   " + w.time);
        weatherlines(w, r, numtext(r.leng / 100.0f), numtext(r.cmdrop), weatherof(w, r), receptor);
        rep.printcols(p[0], "compound", p[1], "Rate", p[2], "Concent.", p[3], "threshold", p[4], "Ratio  ", p[5], "");
        rep.printcols(p[0], "  ", p[1], "(g/s)", p[2], "(ug/m3)", p[3], "(mg/m3)", p[4], " ", p[5], "");
        return;
    }

    const Calc& c = w.calc;
    double sumrate = 0, sumconc = 0, sumratio = 0;
    const int count = std::clamp(odour.compoundcount, 0, lastCompound);
    const int columns = odour.sums.columns();
    for (int k = 1; k <= count; ++k) {
        const compoundrec& compound = w.project.compounds[static_cast<std::size_t>(k)];
        double threshold = 0;
        std::string description(compoundfield::code1Width, ' ');
        compoundrec record;
        if (compound.number >= 1 && odour.compounds.readExtended(compound.number, record)) {
            const ExtendedCompoundData data = extendedFromRecord(record);
            threshold = data.odourthreshold;
            description = data.odour;
        }
        double rate = 0, conc = 0;
        for (int col = 1; col <= columns; ++col) {
            const int u = odour.sums.unit(col);
            if (!isunit(u)) continue;
            // Every emitting unit's rate counts, upwind ones too.
            const double e = odour.sums.rate(k, col);
            rate += e;
            const double g = c.receptorfactors[static_cast<std::size_t>(u)];
            if (g > 0) conc += g * e;
        }
        // A compound without a threshold has no ratio: the row says so
        // rather than show it as without smell.
        const bool known = threshold > 0;
        const double ratio = known ? conc / 1000 / threshold : 0;
        sumrate += rate;
        sumconc += conc;
        sumratio += ratio;
        if (conc > 0)
            rep.printcols(p[0], compound.name, p[1], maskfigure(rate, sciMask), p[2], maskfigure(conc, sciMask), p[3],
                          known ? maskfigure(threshold, sciMask) : std::string(), p[4],
                          known ? maskfigure(ratio, "#0.00#") : std::string(), p[5],
                          !known ? std::string("no threshold") : ratio < 0.001 ? std::string("no smell") : description);
    }
    rep.printline(underline);
    rep.printcols(p[0], "Sum of compounds...  ", p[1], maskfigure(sumrate, sciMask), p[2], maskfigure(sumconc, sciMask),
                  p[3], "", p[4], maskfigure(sumratio, "#0.00"), p[5], "");
    rep.printline("#");
}

void receptorreport(ReceptorWork& w, OdourWork& odour, int receptor) {
    if (!isunit(receptor)) return;
    // The sums may calculate every compound, which the step lines must not see.
    odour.sums.refresh(odour.compoundcount);
    w.report.printdetails = 1;
    receptorsource(w, receptorHeading, receptor);
    const int n = std::clamp<int>(w.project.unitcount, 0, maxUnits);
    // Every unit's factor, for the compounds it emits; rows for the units
    // that emit this one.
    for (int i = 1; i <= n; ++i) receptorsource(w, i, receptor);
    receptorsource(w, receptorClosing, 0);
    receptoroverall(w, odour, receptorHeading, receptor);
    receptoroverall(w, odour, 1, receptor);
    w.report.printdetails = 0;
    receptoroverall(w, odour, receptorClosing, 0);
}

} // namespace tarven
