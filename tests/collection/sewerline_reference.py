#!/usr/bin/env python3
"""Independent working of the sewer line that tests/collection/sewerbalance_test.cpp
checks ("A line of equilibrium stages").

Three covered manholes in a line; the third vents to the air and its line is
closed (it ends at an exit without headspace). Waste 1 (2 L/s, 10 mg/L)
falls into manhole 1, waste 2 (1 L/s, 20 mg/L) into manhole 2; each drop
draws its own flow of outside air in through the opening (2000 and
1000 cm3/s), which goes down the lines: 2000 cm3/s along line 1, 3000 along
line 2, out through manhole 3's opening. Every contact of water and air is
one equilibrium stage (y = K x in mole fractions, K the Henry's law constant
in atm-m3/mol times 55555 mol/m3 of water). Nothing is lost at the drops.

Because every stage is at equilibrium, the water and the air that leave
line 2 are at equilibrium with all 0.04 g/s the two wastes brought: the
air takes K N / (K N + L) of it, N the air of line 2 and L the water
(mol/s), and manhole 3 sends it to the air. The water line 1 hands to
manhole 2 is what the drop at manhole 1 leaves in its water.
"""

HL = 0.0055          # atm-m3/mol at 25 C
K = HL * 55555       # y/x
T = 25.0


def molar_air(cm3_per_s):
    """mol/s of air at T, the molar volume 22.4 L at 273 K."""
    return cm3_per_s * 1e-6 * (273 / 0.0224) / (T + 273)


def air_share(air_cm3, water_L):
    N = molar_air(air_cm3)
    L = water_L * 1000 / 18.0
    return K * N / (K * N + L)


load1, load2 = 2 * 10 / 1000, 1 * 20 / 1000     # g/s
delivered1 = load1 * (1 - air_share(2000, 2))     # water of line 1 into manhole 2
emitted = (load1 + load2) * air_share(3000, 3)  # vented at manhole 3
print(f"water from line 1 into manhole 2  {delivered1:.6e} g/s")
print(f"emitted at manhole 3              {emitted:.6e} g/s")
print(f"leaving in the water              {load1 + load2 - emitted:.6e} g/s")
