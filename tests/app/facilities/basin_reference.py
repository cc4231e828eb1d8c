#!/usr/bin/env python3
"""Independent shares stripped by the air of the example units.

Air blown through a completely mixed basin leaves the water in equilibrium
with it. Per unit volume of water the air carries H G / Q of the compound
(H the dimensionless Henry's constant, concentration in the gas over that in
the water; G the air and Q the water flow), and the water leaving carries 1,
so the air takes

    f = H G / Q / (1 + H G / Q)

of what enters. The basin's open surface adds a little to this, never takes
from it. H comes from the Henry volatility on the mole-fraction scale at
298.15 K that data/src/compounds_master.tsv holds (the number the build
ships): H = Hxp / (c_w R T), c_w = 997.05 / 18.01528 kmol/m3 (water at
25 C), R = 8.314462618 J/(mol K).

The process facility's basin: G / Q = 0.09 / 0.012 = 7.5 at 25 C; the
municipal one's: 0.375 / 0.05 = 7.5 at 25 C. The process facility's drain
hubs and lift station vent the air their water displaces, as much air as
water (G / Q = 1), in equilibrium with the water at 25 C.

Run: python3 tests/app/facilities/basin_reference.py  (from the repository root)
The printed values are the ones facilities_test.cpp expects.
"""
import csv
import os

HERE = os.path.dirname(os.path.abspath(__file__))
MASTER = os.path.join(HERE, "..", "..", "..", "data", "src", "compounds_master.tsv")

R = 8.314462618
T = 298.15
CW = 997.05 / 18.01528 * 1000.0  # mol/m3
# (facility, units, air per water, compounds)
CASES = [
    ("process", "basin", 7.5, ["benzene", "toluene", "ethylbenzene", "m-xylene", "chloroform"]),
    ("municipal", "basin", 7.5, ["chloroform", "trichloroethylene", "tetrachloroethylene", "toluene"]),
    ("process", "hubs and lift station", 1.0, ["benzene", "toluene", "ethylbenzene", "m-xylene", "chloroform"]),
]


def henry():
    with open(MASTER, newline="") as f:
        lines = [l for l in f if not l.startswith("#") and l.strip()]
    return {r["name"]: float(r["henry_Hxp_Pa"]) for r in csv.DictReader(lines, delimiter="\t") if r["henry_Hxp_Pa"]}


def main():
    hxp = henry()
    for facility, units, ratio, names in CASES:
        for name in names:
            h = hxp[name] / (CW * R * T)
            a = h * ratio
            print(f'{facility}\t{units}\t{name}\tH {h:.4f}\tstripped {a / (1 + a):.4f}')


if __name__ == "__main__":
    main()
