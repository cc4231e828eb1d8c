// The molar volume of an ideal gas, one value for the whole program: the
// air-flow network, the vent links, the headspace stages and the treatment
// models all count gas in the same moles, so that what one part hands on in
// mol/s another takes in at the same volume.
#pragma once

namespace tarven {

// cm3 that one mole of an ideal gas fills at 0 C and 1 atm.
inline constexpr double gasMolarVolume = 22400;
// The absolute temperature of 0 C in the gas volumes, K.
inline constexpr double gasZeroC = 273;

// Moles of gas in 1 cm3 at T C and 1 atm.
inline double gasmolarity(double T) { return gasZeroC / gasMolarVolume / (T + gasZeroC); }

// The volume at `to` C of the gas that fills `volume` at `from` C (the same
// moles): where gas of one temperature meets gas of another, each is counted
// at the temperature where they meet. A temperature at or below absolute
// zero holds no volume to scale: the volume stays as given.
inline double gasvolumeat(double volume, double from, double to) {
    const double a = from + gasZeroC, b = to + gasZeroC;
    return a > 0 && b > 0 ? volume * b / a : volume;
}

} // namespace tarven
