// The vapour pressure of the compound over a stored liquid as the storage-type
// models (floating-roof tank, container loading) work it out: Henry's law in
// an aqueous liquid, Raoult's law in the oil of an oily one. Pressures are in
// psia (14.7 psia and 760 mmHg to the atmosphere).
#pragma once

namespace tarven {

inline constexpr double kPsiaPerAtm = 14.7;

// The liquid molecular weight that marks water (the aqueous matrix); a
// lighter liquid counts as water.
inline constexpr double kWaterLiquidMw = 18.0;

struct StoredVapour {
    double p = 0;         // partial pressure of the compound, psia, 0 or more
    double x = 0;         // mole fraction of the compound in the oil, 0 to 1
    bool aqueous = false; // worked out by Henry's law
};

// The compound's partial pressure over the liquid.
//   C      concentration in the liquid, mg/L (ppmw)
//   a      the oil partition's aqueous-phase factor of Henry's law
//   phi    the share of the compound in the oil
//   foil   the oil's mass fraction of the liquid
//   HL     Henry's law constant at the liquid's temperature, atm-m3/mol
//   VP     vapour pressure of the pure compound, mmHg
//   MW     molecular weight of the compound (0 counts as 80)
//   MWliq  molecular weight of the liquid (below 18 counts as 18)
//   oilyabove95  above an oil fraction of 0.95 the liquid counts as all
//                oil: the concentration in the oil is then C / foil
// Without oil, or in a liquid of molecular weight 18, the liquid is aqueous:
// p = a C HL 14.7 / MW. Otherwise the compound's concentration in the oil,
// C phi / foil (held within 0 and 1e6 ppmw), gives its mole fraction in the
// oil among the liquid's molecules and p = x VP 14.7 / 760. Either way p
// lies between 0 and the pure compound's vapour pressure.
StoredVapour storedvapour(double C, double a, double phi, double foil, double HL, double VP, double MW,
                          double MWliq, bool oilyabove95);

} // namespace tarven
