#include "treatment/storagevapour.h"

#include <algorithm>

namespace tarven {

namespace {

constexpr double kMmHgPerAtm = 760.0;
constexpr double kMillion = 1000000.0;
// Molecular weight the storage models give a compound without one.
constexpr double kMissingMw = 80.0;

} // namespace

StoredVapour storedvapour(double C, double a, double phi, double foil, double HL, double VP, double MW,
                          double MWliq, bool oilyabove95) {
    if (MW == 0) MW = kMissingMw;
    MWliq = std::max(MWliq, kWaterLiquidMw);
    const double pure = std::max(VP * kPsiaPerAtm / kMmHgPerAtm, 0.0);
    StoredVapour v;
    if (foil == 0 || MWliq == kWaterLiquidMw) {
        v.aqueous = true;
        v.p = std::clamp(a * C * HL * kPsiaPerAtm / MW, 0.0, pure);
        return v;
    }
    // The concentration in the oil takes the oil share once; it cannot pass
    // the pure compound.
    const double coil = std::clamp(oilyabove95 && foil > 0.95 ? C / foil : C * phi / foil, 0.0, kMillion);
    const double moles = coil / MW;
    const double all = (kMillion - coil) / MWliq + moles;
    v.x = all > 0 ? std::clamp(moles / all, 0.0, 1.0) : 0.0;
    v.p = std::clamp(v.x * pure, 0.0, pure);
    return v;
}

} // namespace tarven
