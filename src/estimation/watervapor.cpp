#include "estimation/watervapor.h"

#include "estimation/unifacestimates.h"

#include <cmath>

namespace tarven {

double watervaporpressure(double tempC) {
    return std::exp((1.0 / (tempC + 273.16) - 0.00393673) / -0.0001841304);
}

void watervapor(double& T, double& RH, double& y, double& z) {
    if (RH > 1) RH = 1;
    if (T < 0) {
        y = 0.006;
        return;
    }
    if (T >= 100) {
        T = 100;
        y = 1;
        return;
    }
    const double p = watervaporpressure(T) * RH;
    y = p / 760.0;
    z = 2.888e-6 * RH * p / (T + 273.16);
}

namespace {
// The share R / (R + 1) of the compound in the oil. A partition coefficient
// beyond the double range (a log Kow above 308) makes R infinite, and the
// quotient would be no number: the oil then holds all of it.
double oilshare(double R) { return std::isinf(R) && R > 0 ? 1.0 : R / (R + 1.0); }
// fo K / (1 - fo); a stream without oil holds none of the compound in oil,
// whatever K is (0 times an infinite K would be no number).
double oilratio(double fo, double K) { return fo == 0 ? 0.0 : fo * K / (1.0 - fo); }
} // namespace

void oilpartition(EstimationContext& ctx, const Project& project, double& fo, double& K, double& R, double& phi,
                  int unit, double& a, double T) {
    if (unit >= 1 && unit <= maxUnits) {
        const unitrec& u = project.units[static_cast<std::size_t>(unit)];
        fo = oilcontent(u.oil, u.solids, u.sludge, u.wflow);
    }
    koilwater(ctx, project.generalSettings().oilWaterPartitionMethod(), T, ctx.curcompound.number, K);
    if (!(fo > 0.95)) {
        R = oilratio(fo, K);
        phi = oilshare(R);
        a = (1.0 - phi) / (1.0 - fo);
        return;
    }
    if (fo < 1.0) {
        R = oilratio(fo, K);
        phi = oilshare(R);
    } else {
        fo = 1.0;
        R = 99999.0;
        phi = 1.0;
    }
    // The water as a 5 % aqueous phase.
    const double R5 = 0.95 * K / 0.05;
    const double phi5 = oilshare(R5);
    a = (1.0 - phi5) / 0.05;
}

} // namespace tarven
